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

// Slice-by-8 tables derived from the byte table: slice k advances a byte k positions further.
using Slices = std::array<std::array<uint32_t, 256>, 8>;
constexpr Slices MakeSlices(const std::array<uint32_t, 256>& byteTable) {
    Slices slices{};
    slices[0] = byteTable;
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i)
            slices[k][i] = (slices[k - 1][i] >> 8) ^ byteTable[slices[k - 1][i] & 0xFF];
    return slices;
}

// The CRC-32 register over bytes, eight at a time, still one table read per byte.
inline uint32_t UpdateCrc32(uint32_t crc, const unsigned char* p, size_t size,
                            const Slices& slices) {
    while (size >= 8) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            low = __builtin_bswap32(low);
            high = __builtin_bswap32(high);
        }
        low ^= crc;
        crc = slices[7][low & 0xFF] ^ slices[6][(low >> 8) & 0xFF] ^ slices[5][(low >> 16) & 0xFF] ^
              slices[4][low >> 24] ^ slices[3][high & 0xFF] ^ slices[2][(high >> 8) & 0xFF] ^
              slices[1][(high >> 16) & 0xFF] ^ slices[0][high >> 24];
        p += 8;
        size -= 8;
    }
    while (size--) crc = (crc >> 8) ^ slices[0][(crc ^ *p++) & 0xFF];
    return crc;
}

}  // namespace FwCrcTables
