// Decoding and encoding of single code points in UTF-8 and UTF-16, shared by the length
// queries and the conversions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::ces {

// A decoded code point and the number of source units it took; units 0 means malformed input.
struct Decoded {
    char32_t code_point;
    uint32_t units;
};

// Decodes one UTF-8 sequence from at most `available` bytes (available > 0).
inline Decoded decode_utf8(const uint8_t* s, uint32_t available) {
    uint8_t lead = s[0];
    if (lead < 0x80) return {lead, 1};
    uint32_t length;
    char32_t min_value, cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min_value = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min_value = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min_value = 0x10000, cp = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (available < length) return {0, 0};
    for (uint32_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min_value || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}

// Decodes one UTF-16 code point from at most `available` units (available > 0).
inline Decoded decode_utf16(const char16_t* s, uint32_t available) {
    char16_t first = s[0];
    if (first < 0xD800 || first > 0xDFFF) return {first, 1};
    if (first >= 0xDC00 || available < 2 || s[1] < 0xDC00 || s[1] > 0xDFFF) return {0, 0};
    return {0x10000 + ((char32_t(first - 0xD800) << 10) | char32_t(s[1] - 0xDC00)), 2};
}

inline uint32_t utf16_units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}
inline uint32_t utf8_bytes(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

inline char16_t* encode_utf16(char32_t cp, char16_t* out) {
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

inline uint8_t* encode_utf8(char32_t cp, uint8_t* out) {
    if (cp < 0x80) {
        *out++ = static_cast<uint8_t>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<uint8_t>(0xC0 | (cp >> 6));
        *out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<uint8_t>(0xE0 | (cp >> 12));
        *out++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<uint8_t>(0xF0 | (cp >> 18));
        *out++ = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace kiv::ces
