// One named script call built as a "javascript:" address, in seven forms by argument. Numbers
// are written with "%d" or "%f"; the texts that stand between apostrophes are escaped.
#pragma once

#include <cstdint>
#include <string>

namespace Map::core {

class JSInvokerScript {
public:
    explicit JSInvokerScript(const char* name);
    JSInvokerScript(const char* name, int n);
    JSInvokerScript(const char* name, double lat, double lan);
    JSInvokerScript(const char* name, double lat, double lan, int zoom);
    JSInvokerScript(const char* name, double lat, double lan, const char* drag, const char* bounce,
                    const char* url, const char* popup);
    // `a` and `b` are script code of the caller's, inserted as they are.
    JSInvokerScript(const char* name, const char* a, const char* b);
    JSInvokerScript(const char* name, double fromLat, double fromLng, double toLat, double toLng);

    const std::string& Text() const { return str; }
    // False when a number did not fit the scratch field: the call is not to be sent.
    bool IsComplete() const { return complete; }

private:
    void Begin(const char* name);
    void Open();
    void Close();
    void Number(int n);
    void Number(double d);
    void Quoted(const char* text);

    std::string str;
    char ch[24] = {};
    bool complete = true;
};

}  // namespace Map::core
