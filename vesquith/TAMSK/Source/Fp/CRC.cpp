// CRC on the unit's own copies of the polynomial tables.
#include "Fp/CRC.h"

#include <cstring>

#include "Fp/FwCrcTables.h"

namespace {
constexpr auto crctab = FwCrcTables::MakeCrc16Table();
constexpr FwCrcTables::Slices crctab32 = FwCrcTables::MakeSlices(FwCrcTables::MakeCrc32Table());

uint16_t Update16(unsigned crc, const unsigned char* p, size_t size) {
    while (size--) crc = (crctab[(crc >> 8) & 0xFF] ^ (crc << 8) ^ *p++) & 0xFFFF;
    return uint16_t(crc);
}
}  // namespace

uint16_t CRC::Compute16(void const* data, unsigned int length) {
    return Update16(0, static_cast<const unsigned char*>(data), length);
}

uint16_t CRC::Compute16(char const* text) {
    if (!text) return 0xFFFF;
    return Update16(0xFFFF, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

uint32_t CRC::Compute32(void const* data, unsigned int length) {
    return ~FwCrcTables::UpdateCrc32(0xFFFFFFFFu, static_cast<const unsigned char*>(data), length,
                                     crctab32);
}

uint32_t CRC::Compute32(char const* text) {
    if (!text) return 0;
    return Compute32(text, unsigned(std::strlen(text)));
}
