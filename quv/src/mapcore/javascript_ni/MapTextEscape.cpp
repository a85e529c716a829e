// Per-layer escaping of user texts sent to the map page.
#include "mapcore/javascript_ni/MapTextEscape.h"

#include <cstdio>

namespace Map::core {

namespace {

void AppendHex(std::string& out, const char* format, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

std::string EscapeJsonText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters; as
        // unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '&' || u < 0x20) {
            AppendHex(out, "\\u%04x", u);
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeScriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        // U+2028 and U+2029 (E2 80 A8 / A9) end a line inside a script string.
        if (u == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Skips the other two bytes of the sequence; the loop's own step passes the first.
            i += 2;
        } else if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            AppendHex(out, "\\x%02x", u);
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeUrlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // One pass over the input, so the `%` of an added %25 is not escaped again: "5%" becomes
        // "5%25".
        if (c == '%') {
            out += "%25";
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeParamText(std::string_view text) {
    return EscapeUrlText(EscapeScriptText(EscapeJsonText(text)));
}

std::string EscapeCallText(std::string_view text) {
    // No JSON layer here, so `"` and `&` pass unchanged.
    return EscapeUrlText(EscapeScriptText(text));
}

}  // namespace Map::core
