// CRC tables built at compile time and the table-driven CRC-32 loop shared by both CRC units.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FwCrcTables {

// Most-significant-bit-first table of the polynomial 0x1021 (entry 1 is 0x1021).
constexpr std::array<uint16_t, 256> MakeCrc16Table() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = uint16_t(crc);
    }
    return table;
}

// Reflected table of 0xEDB88320 (entry 1 is 0x77073096).
constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

// Slice-by-16 tables derived from the byte table: slice k advances a byte k positions further.
using Slices = std::array<std::array<uint32_t, 256>, 16>;
constexpr Slices MakeSlices(const std::array<uint32_t, 256>& byteTable) {
    Slices slices{};
    slices[0] = byteTable;
    for (int k = 1; k < 16; ++k)
        for (int i = 0; i < 256; ++i)
            slices[k][i] = (slices[k - 1][i] >> 8) ^ byteTable[slices[k - 1][i] & 0xFF];
    return slices;
}

// The CRC-32 register over bytes, sixteen at a time, still one table read per byte.
inline uint32_t UpdateCrc32(uint32_t crc, const unsigned char* p, size_t size, const Slices& t) {
    auto load = [](const unsigned char* q) {
        uint32_t v;
        std::memcpy(&v, q, 4);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        return v;
    };
    while (size >= 16) {
        const uint32_t a = load(p) ^ crc, b = load(p + 4), c = load(p + 8), d = load(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
        p += 16;
        size -= 16;
    }
    while (size--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

}  // namespace FwCrcTables
