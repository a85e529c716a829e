// Brand look-ups and the visual sample entry's checks.
#include "Mp4/Mp4Atoms.h"

#include <cstring>

// Compares brands byte for byte and checks the fixed fields of a visual sample entry, each after a
// size test.
bool Mp4FtypAtom::HasMajorBrand(unsigned int const* brand) const {
    return IsValid() && brand && std::memcmp(m_data, brand, 4) == 0;
}

bool Mp4FtypAtom::HasCompatibleBrand(unsigned int const* brand) const {
    if (!IsValid() || !brand) return false;
    // An incomplete last brand is dropped: 18 bytes give (18 - 8) / 4 = 2.
    const unsigned count = (m_size - 8) / 4;
    for (unsigned i = 0; i < count; ++i)
        if (std::memcmp(m_data + 8 + 4 * i, brand, 4) == 0) return true;
    return false;
}

bool Mp4StsdAtom::VisualSampleEntry::IsValid() const {
    if (!Readable()) return false;
    for (int i = 0; i < 16; ++i)
        if (m_data[i] != 0) return false;
    // Both resolutions must be 72.0 in 16.16 fixed point, with one frame per sample and 24-bit
    // depth.
    return mp4_detail::Be32(m_data + 20) == 0x00480000 &&
           mp4_detail::Be32(m_data + 24) == 0x00480000 && mp4_detail::Be16(m_data + 32) == 1 &&
           mp4_detail::Be16(m_data + 66) == 24 && mp4_detail::Be16(m_data + 68) == 0xFFFF;
}
