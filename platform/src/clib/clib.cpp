// The C library services: console printing goes to the debug console.
#include <kiv/clib.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "io/tty.h"

extern "C" {

// Formats C-style text with vsnprintf, for the console or into a caller's buffer, and returns the
// length of the whole text without its terminator, or a negative value on failure.
int kivClibPrintf(const char* format, ...) {
    if (!format) return -1;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args, so a second pass needs this copy.
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return length;
    }
    // Up to 511 characters fit here beside the terminator; longer text is formatted again on the
    // heap.
    if (size_t(length) < sizeof(small)) {
        kivhost::tty::Write(small, size_t(length));
    } else {
        std::vector<char> large(size_t(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        kivhost::tty::Write(large.data(), size_t(length));
    }
    va_end(again);
    return length;
}

int kivClibSnprintf(char* buf, KivSize size, const char* format, ...) {
    if (!format || (!buf && size)) return -1;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buf, size, format, args);
    va_end(args);
    return length;
}

}  // extern "C"
