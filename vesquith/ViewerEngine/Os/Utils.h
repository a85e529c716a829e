// Small utilities of the engine: time differences, grouped numbers, debug text, packed colours.
#pragma once

#include <cstdint>

class Utils {
public:
    // end - start; across a wrap the complement of (start - end), one short of the wrapped value.
    static uint32_t CalcTimeDiff(uint32_t start, uint32_t end);
    static char Num0To9ToChar(int n) { return char('0' + n); }
    // The value right-aligned at the buffer's end with "," between groups of three digits;
    // "ERR" (cut to the buffer) when it does not fit. Never writes past size bytes.
    static char* Format(char* buffer, unsigned size, int64_t value);
    // Debug text at (x, y) given as fractions of the screen, queued for the frame.
    static void PrintAt(float x, float y, uint32_t colour, const char* text);
    // Zero-terminated UTF-16 in native order to UTF-8 of at most length bytes with its
    // terminator; the bytes written, or 0 (nothing usable) for an empty text, an unpaired
    // surrogate or a text that does not fit.
    static int ConvertUtf16ToUtf8(char* destination, const uint16_t* source, int length);

    // Colours are 32-bit ABGR: alpha in the top byte, red in the low byte.
    class Colour {
    public:
        static uint32_t Abgr(float a, float b, float g, float r);  // components clamped to 0..1
        static void ConvertFromAbgr(uint32_t value, float& a, float& b, float& g, float& r);
    };
};
