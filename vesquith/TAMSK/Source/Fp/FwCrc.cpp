// CRC-16/AUG-CCITT, CRC-32 and the name CRC of the framework base.
#include "Fp/FwCrc.h"

#include <cstring>

#include "Fp/FwCrcTables.h"

// Computes the checksums from tables built at compile time; the header's extern declarations give
// both byte tables external linkage, which constexpr alone would not.
constexpr std::array<uint16_t, 256> crctab = FwCrcTables::MakeCrc16Table();
constexpr std::array<uint32_t, 256> crctab32 = FwCrcTables::MakeCrc32Table();

namespace {
constexpr FwCrcTables::Slices kSlices = FwCrcTables::MakeSlices(crctab32);
}

uint16_t FwCrc16(const void* data, unsigned size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Empty data returns this start value unchanged.
    unsigned crc = 0x1D0F;
    for (unsigned i = 0; i < size; ++i)
        crc = ((crc << 8) ^ crctab[((crc >> 8) ^ p[i]) & 0xFF]) & 0xFFFF;
    return uint16_t(crc);
}

uint32_t FwCrc32(const void* data, unsigned size) {
    // For empty data the inversion undoes the start value and the result is 0.
    return ~FwCrcTables::UpdateCrc32(0xFFFFFFFFu, static_cast<const unsigned char*>(data), size,
                                     kSlices);
}

uint32_t FwCrc32String(const char* text) {
    // Null and empty text both give 0, so FwHashedString maps both to 0xFFFFFFFF, its default key.
    if (!text) return 0;
    return FwCrc32(text, unsigned(std::strlen(text)));
}
