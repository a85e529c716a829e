// Building named script calls for the map page.
#include "mapcore/javascript_ni/JSInvokerScript.h"

#include <cstdio>

#include "mapcore/javascript_ni/MapTextEscape.h"

namespace Map::core {

void JSInvokerScript::Begin(const char* name) {
    str = "javascript:";
    str += name ? name : "";
}

void JSInvokerScript::Append(int n) {
    std::snprintf(ch, sizeof ch, "%d", n);
    str += ch;
}

void JSInvokerScript::Append(double d) {
    const int length = std::snprintf(ch, sizeof ch, "%f", d);
    if (length < 0 || size_t(length) >= sizeof ch) {
        complete = false;
        return;
    }
    str += ch;
}

void JSInvokerScript::Append(const char* code) {
    str += code ? code : "";
}

void JSInvokerScript::Append(Quoted quoted) {
    str += '\'';
    str += EscapeCallText(quoted.text ? quoted.text : "");
    str += '\'';
}

JSInvokerScript::JSInvokerScript(const char* name) {
    Begin(name);
}

JSInvokerScript::JSInvokerScript(const char* name, int n) {
    Build(name, n);
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan) {
    Build(name, lat, lan);
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan, int zoom) {
    Build(name, lat, lan, zoom);
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan, const char* drag,
                                 const char* bounce, const char* url, const char* popup) {
    Build(name, lat, lan, drag, bounce, Quoted{url}, Quoted{popup});
}

JSInvokerScript::JSInvokerScript(const char* name, const char* a, const char* b) {
    Build(name, a, b);
}

JSInvokerScript::JSInvokerScript(const char* name, double fromLat, double fromLng, double toLat,
                                 double toLng) {
    Build(name, fromLat, fromLng, toLat, toLng);
}

}  // namespace Map::core
