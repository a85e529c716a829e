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

inline bool is_continuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence from at most `available` bytes (available > 0). Overlong forms,
// encoded surrogates and values above U+10FFFF are malformed.
inline Decoded decode_utf8(const uint8_t* s, uint32_t available) {
    const uint8_t lead = s[0];
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xC2) return {0, 0};
    if (lead < 0xE0) {
        if (available < 2 || !is_continuation(s[1])) return {0, 0};
        return {(char32_t(lead & 0x1F) << 6) | (s[1] & 0x3F), 2};
    }
    if (lead < 0xF0) {
        if (available < 3 || !is_continuation(s[1]) || !is_continuation(s[2])) return {0, 0};
        char32_t cp = (char32_t(lead & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
        return {cp, 3};
    }
    if (lead > 0xF4 || available < 4 || !is_continuation(s[1]) || !is_continuation(s[2]) ||
        !is_continuation(s[3]))
        return {0, 0};
    char32_t cp = (char32_t(lead & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
                  (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return {0, 0};
    return {cp, 4};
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
