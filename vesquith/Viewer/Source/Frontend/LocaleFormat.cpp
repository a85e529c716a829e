// Single-conversion locale formatting, bounded.
#include "Frontend/LocaleFormat.h"

#include <cstring>

// Copies the text before the first conversion, the value and the remaining text through one
// bounded helper; a null format gives an empty text and true.
bool FormatLocaleText(char* out, unsigned size, const char* format, const char* conversion,
                      const char* value) {
    if (!out || size == 0) return false;
    unsigned used = 0;
    bool cut = false;
    auto put = [&](const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            // One byte stays free for the terminator: with size 4, three bytes are stored and a
            // fourth sets cut.
            if (used + 1 >= size) {
                cut = true;
                return;
            }
            out[used++] = text[i];
        }
    };
    const char* at = format ? std::strstr(format, conversion) : nullptr;
    if (format) {
        const size_t head = at ? static_cast<size_t>(at - format) : std::strlen(format);
        put(format, head);
        if (at) {
            if (value) put(value, std::strlen(value));
            const char* rest = at + std::strlen(conversion);
            put(rest, std::strlen(rest));
        }
    }
    out[used] = '\0';
    return !cut;
}
