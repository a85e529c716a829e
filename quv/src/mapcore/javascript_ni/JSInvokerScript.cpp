// Building named script calls for the map page.
#include "mapcore/javascript_ni/JSInvokerScript.h"

#include <cstdio>

#include "mapcore/javascript_ni/MapTextEscape.h"

namespace Map::core {

// Assembles a script call piece by piece in one string. Each constructor starts with Begin, and
// those that take arguments write them between Open and Close, adding the commas themselves. A
// double too long for the scratch field is left out and marks the call incomplete while later
// pieces are still appended, so the text is usable only when IsComplete is true.
void JSInvokerScript::Begin(const char* name) {
    str = "javascript:";
    str += name ? name : "";
}

void JSInvokerScript::Open() {
    str += '(';
}

void JSInvokerScript::Close() {
    str += ");";
}

void JSInvokerScript::Number(int n) {
    std::snprintf(ch, sizeof ch, "%d", n);
    str += ch;
}

void JSInvokerScript::Number(double d) {
    const int length = std::snprintf(ch, sizeof ch, "%f", d);
    // Six decimals and the point take 7 of the 23 usable characters: 1e15 just fits, 1e16 does
    // not.
    if (length < 0 || size_t(length) >= sizeof ch) {
        complete = false;
        return;
    }
    str += ch;
}

void JSInvokerScript::Quoted(const char* text) {
    str += '\'';
    // Null becomes '' so that the arguments after it keep their places.
    str += EscapeCallText(text ? text : "");
    str += '\'';
}

JSInvokerScript::JSInvokerScript(const char* name) {
    Begin(name);
}

JSInvokerScript::JSInvokerScript(const char* name, int n) {
    Begin(name);
    Open();
    Number(n);
    Close();
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan) {
    Begin(name);
    Open();
    Number(lat);
    str += ',';
    Number(lan);
    Close();
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan, int zoom) {
    Begin(name);
    Open();
    Number(lat);
    str += ',';
    Number(lan);
    str += ',';
    // Written as an integer: name f with 1.5, 2 and 8 gives javascript:f(1.500000,2.000000,8);
    Number(zoom);
    Close();
}

JSInvokerScript::JSInvokerScript(const char* name, double lat, double lan, const char* drag,
                                 const char* bounce, const char* url, const char* popup) {
    Begin(name);
    Open();
    Number(lat);
    str += ',';
    Number(lan);
    str += ',';
    // `drag` and `bounce` go in without apostrophes or escaping, so the page reads them as script,
    // such as true, not as strings.
    str += drag ? drag : "";
    str += ',';
    str += bounce ? bounce : "";
    str += ',';
    Quoted(url);
    str += ',';
    Quoted(popup);
    Close();
}

JSInvokerScript::JSInvokerScript(const char* name, const char* a, const char* b) {
    Begin(name);
    Open();
    str += a ? a : "";
    str += ',';
    str += b ? b : "";
    Close();
}

JSInvokerScript::JSInvokerScript(const char* name, double fromLat, double fromLng, double toLat,
                                 double toLng) {
    Begin(name);
    Open();
    Number(fromLat);
    str += ',';
    Number(fromLng);
    str += ',';
    Number(toLat);
    str += ',';
    Number(toLng);
    Close();
}

}  // namespace Map::core
