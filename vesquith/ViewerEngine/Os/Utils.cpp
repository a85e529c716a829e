// Utils: grouped decimal formatting and ABGR packing.
#include "Os/Utils.h"

#include <kiv/dbgfont.h>

#include <cstring>

// From 0xFFFFFFF0 to 0x10 the counter advances 32 steps; start - end is 0xFFFFFFE0 and its
// complement 0x1F, so the result is 31.
uint32_t Utils::CalcTimeDiff(uint32_t start, uint32_t end) {
    return end >= start ? end - start : ~(start - end);
}

char* Utils::Format(char* buffer, unsigned size, int64_t value) {
    if (!buffer || size == 0) return buffer;
    auto error = [&]() {
        // A buffer of 3 bytes gets "ER", one of 1 byte an empty text.
        const unsigned n = size - 1 < 3 ? size - 1 : 3;
        std::memcpy(buffer, "ERR", n);
        buffer[n] = '\0';
        return buffer;
    };
    const int32_t number = int32_t(uint32_t(uint64_t(value)));
    // Negated as unsigned, so -2147483648 gives 2147483648 without signed overflow.
    uint32_t magnitude = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
    unsigned pos = size - 1;
    buffer[pos] = '\0';
    do {
        // Tested before each group whatever its length, so even "7" needs a buffer of 5 bytes.
        if (pos < 4) return error();  // a group and its comma must fit in front
        // The first digit is written unconditionally, so 0 gives "0". Zeros inside a number stay
        // because the magnitude is still non-zero there: 1000 gives "000", then a comma and "1".
        for (int digit = 0; digit < 3 && (digit == 0 || magnitude); ++digit) {
            buffer[--pos] = Num0To9ToChar(int(magnitude % 10));
            magnitude /= 10;
        }
        if (magnitude) buffer[--pos] = ',';
    } while (magnitude);
    if (number < 0) {
        if (pos < 1) return error();
        buffer[--pos] = '-';
    }
    // The text starts here, usually not at the start of the buffer, so callers must use the
    // returned pointer.
    return buffer + pos;
}

namespace {

// The screen the engine lays out on, in pixels.
constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

}  // namespace

void Utils::PrintAt(float x, float y, uint32_t colour, const char* text) {
    // (0.5, 0.5) becomes pixel (240, 136); fractions of a pixel are dropped.
    kivDbgFontPrint(int32_t(x * kScreenWidth), int32_t(y * kScreenHeight), colour, text);
}

int Utils::ConvertUtf16ToUtf8(char* destination, const uint16_t* source, int length) {
    if (!destination || !source || length <= 0) return 0;
    int written = 0;
    for (const uint16_t* p = source; *p; ++p) {
        uint32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Reading p[1] stays inside the text: at worst it is the terminating 0, which fails
            // the range test.
            if (p[1] < 0xDC00 || p[1] > 0xDFFF) return 0;  // a lead surrogate alone
            // The increment steps over the trail surrogate: 0xD83D 0xDE00 becomes 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return 0;  // a trail surrogate alone
        }
        const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // Equality fails too, which keeps a byte for the terminator: "abc" needs a length of 4.
        if (written + bytes >= length) return 0;  // the text and its terminator must fit
        char* out = destination + written;
        if (bytes == 1) {
            out[0] = char(c);
        } else {
            static const uint8_t kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
            // Filled from the last byte forward, six bits at a time, and the lead byte takes what
            // remains: 0x20AC gives 0xAC, 0x82, then 0xE2 in front.
            for (int i = bytes - 1; i > 0; --i, c >>= 6) out[i] = char(0x80 | (c & 0x3F));
            out[0] = char(kLead[bytes] | c);
        }
        written += bytes;
    }
    destination[written] = 0;
    return written;
}

uint32_t Utils::Colour::Abgr(float a, float b, float g, float r) {
    auto byte = [](float c) {
        c = !(c >= 0.0f) ? 0.0f : c > 1.0f ? 1.0f : c;  // NaN counts as 0
        // Truncated, not rounded: 0.5 becomes 127, which ConvertFromAbgr turns into about 0.498.
        return uint32_t(uint8_t(c * 255.0f));
    };
    return byte(a) << 24 | byte(b) << 16 | byte(g) << 8 | byte(r);
}

void Utils::Colour::ConvertFromAbgr(uint32_t value, float& a, float& b, float& g, float& r) {
    a = float((value >> 24) & 0xFF) / 255.0f;
    b = float((value >> 16) & 0xFF) / 255.0f;
    g = float((value >> 8) & 0xFF) / 255.0f;
    r = float(value & 0xFF) / 255.0f;
}
