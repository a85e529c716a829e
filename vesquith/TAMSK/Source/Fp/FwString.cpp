// Bounded copies, appends and formatting that never write past their buffer.
#include "Fp/FwString.h"

#include <cstdio>
#include <cstring>

// Copies, appends, formats and edits character buffers, where size is the whole buffer including
// the terminator. A false result tells the caller that the text was cut or could not be produced.
// FwStrFormat is the variadic front of FwStrFormatArgs, and the memory helpers forward to the C
// library.
bool FwStrCpy(char* destination, const char* source, unsigned size) {
    if (size == 0) return false;
    unsigned i = 0;
    for (; i + 1 < size; ++i) {
        destination[i] = source[i];
        if (source[i] == '\0') return true;
    }
    destination[i] = '\0';
    // With size 4 the loop stops at i = 3: "abc" has its terminator there and gives true, "abcd"
    // has 'd' there, is stored as "abc" and gives false.
    return source[i] == '\0';
}

bool FwStrCat(char* destination, const char* source, unsigned size) {
    if (size == 0) return false;
    const void* terminator = std::memchr(destination, '\0', size);
    // No terminator within size means there is no text to extend; the buffer stays as it was.
    if (!terminator) return false;
    unsigned length = unsigned(static_cast<const char*>(terminator) - destination);
    while (*source && length + 1 < size) destination[length++] = *source++;
    destination[length] = '\0';
    return *source == '\0';
}

bool FwStrFormatArgs(char* buffer, unsigned size, const char* format, va_list arguments) {
    if (size == 0) return false;
    int n = std::vsnprintf(buffer, size, format, arguments);
    // vsnprintf returns the length the full text needs, or a negative value on an error.
    if (n >= 0 && unsigned(n) < size) return true;
    buffer[size - 1] = '\0';
    return false;
}

bool FwStrFormat(char* buffer, unsigned size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    bool fitted = FwStrFormatArgs(buffer, size, format, arguments);
    va_end(arguments);
    return fitted;
}

void FwStrReplace(char* text, char from, char to) {
    // strchr also finds the terminator, so replacing '\0' would lead the search past the end of
    // the text.
    if (from == '\0' || from == to) return;
    for (char* p = std::strchr(text, from); p; p = std::strchr(p + 1, from)) *p = to;
}

void FwMemset(void* destination, unsigned char value, unsigned count) {
    std::memset(destination, value, count);
}
void FwMemsetAligned(void* destination, unsigned char value, unsigned count) {
    std::memset(destination, value, count);
}
void FwMemcpy(void* destination, const void* source, unsigned count) {
    std::memcpy(destination, source, count);
}
void FwMemcpyAligned(void* destination, const void* source, unsigned count) {
    std::memcpy(destination, source, count);
}
// This is a memcpy, so the two ranges must not overlap.
void FwMemcpyAlignedBackwards(void* destination, const void* source, unsigned count) {
    std::memcpy(destination, source, count);
}
