// Fast scans of the compact form for its marker bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace FpXmlBytes {

// The first byte from `from` whose value is below `limit` (at most 0x80) and, with
// `nonZero`, not 0; eight bytes at a time with exact per-byte masks (no carries between
// bytes), then the lowest flagged byte.
inline char* FirstLowByte(char* from, char* end, unsigned limit, bool nonZero) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    const uint64_t below =
        kLow7 - 0x0101010101010101ull * (limit - 1);  // + this sets bit 7 at >= limit
    char* p = from;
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
