// Fast scans of the compact form for its marker bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace FpXmlBytes {

// Byte tests on one byte, and on 16 bytes at a time where the machine has them (0xFF in every
// byte that passes).
inline bool BytesEqual(unsigned char x, char c) {
    return x == static_cast<unsigned char>(c);
}
inline bool BytesUpTo(unsigned char x, unsigned char limit) {
    return x <= limit;
}
#if defined(__SSE2__)
inline __m128i BytesEqual(__m128i x, char c) {
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(c));
}
inline __m128i BytesUpTo(__m128i x, unsigned char limit) {
    return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(char(limit))), x);
}
#endif

// The first byte from `from` whose value is below `limit` (at most 0x80) and, with
// `nonZero`, not 0; sixteen bytes at a time with byte-wise compares where the machine has
// them, then eight at a time with exact per-byte masks (no carries between bytes), each
// taking the lowest flagged byte.
inline char* FirstLowByte(char* from, char* end, unsigned limit, bool nonZero) {
    char* p = from;
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i low = BytesUpTo(x, static_cast<unsigned char>(limit - 1));
        if (nonZero) low = _mm_andnot_si128(BytesEqual(x, '\0'), low);
        if (const int hits = _mm_movemask_epi8(low)) return p + __builtin_ctz(unsigned(hits));
        p += 16;
    }
#endif
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    const uint64_t below =
        kLow7 - 0x0101010101010101ull * (limit - 1);  // + this sets bit 7 at >= limit
    while (end - p >= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        uint64_t hits = ~(x | ((x & kLow7) + below)) & kHigh;
        if (nonZero) hits &= ((x & kLow7) + kLow7) | x;
        if (hits) {
            if constexpr (std::endian::native == std::endian::little)
                return p + (__builtin_ctzll(hits) >> 3);
            break;
        }
        p += 8;
    }
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < limit && (!nonZero || c != 0)) return p;
    }
    return nullptr;
}

}  // namespace FpXmlBytes
