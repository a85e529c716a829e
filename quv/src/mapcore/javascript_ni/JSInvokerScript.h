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
    // A text the page receives as a script string: escaped and between apostrophes.
    struct Quoted {
        const char* text;
    };
    // "javascript:" + name + "(" + the arguments separated by commas + ");".
    template <typename... Args>
    void Build(const char* name, const Args&... args) {
        Begin(name);
        str += '(';
        const char* separator = "";
        ((str += separator, Append(args), separator = ","), ...);
        str += ");";
    }
    void Begin(const char* name);
    void Append(int n);
    void Append(double d);
    // Script code of the caller's, as it is.
    void Append(const char* code);
    void Append(Quoted quoted);

    std::string str;
    char ch[24] = {};
    bool complete = true;
};

}  // namespace Map::core
