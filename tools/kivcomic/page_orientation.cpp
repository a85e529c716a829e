// EXIF orientation: the tag read from a TIFF structure (a JPEG's "Exif" marker, a PNG's eXIf
// chunk; either byte order, every offset checked against the data), and the placement of each
// stored pixel when shown.
#include "page_decoders.h"

#include <cstring>

namespace kivcomic {

unsigned ExifOrientation(const uint8_t* body, size_t size) {
    constexpr size_t kName = 6;  // "Exif\0\0", then the TIFF structure
    if (size < kName || std::memcmp(body, "Exif\0\0", kName) != 0) return 1;
    return TiffOrientation(body + kName, size - kName);
}

unsigned TiffOrientation(const uint8_t* tiff, size_t length) {
    if (length < 8) return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    auto u16 = [&](size_t at) {
        return little ? unsigned(tiff[at]) | unsigned(tiff[at + 1]) << 8
                      : unsigned(tiff[at]) << 8 | unsigned(tiff[at + 1]);
    };
    auto u32 = [&](size_t at) {
        return little ? uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16
                      : uint32_t(u16(at)) << 16 | uint32_t(u16(at + 2));
    };
    if (u16(2) != 42) return 1;
    const uint32_t ifd = u32(4);
    if (ifd > length - 2) return 1;
    const unsigned entries = u16(ifd);
    for (unsigned e = 0; e < entries; ++e) {
        const size_t at = size_t(ifd) + 2 + size_t(e) * 12;
        if (at + 12 > length) return 1;
        if (u16(at) != 0x0112) continue;
        // A SHORT, whose value sits in the first half of the entry's value field.
        const unsigned value = u16(at + 2) == 3 && u32(at + 4) == 1 ? u16(at + 8) : 1;
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

texcodec::Image Orient(texcodec::Image stored, unsigned orientation) {
    if (orientation == 1) return stored;
    const Placement shown = Oriented(stored.width, stored.height, orientation);
    texcodec::Image out{shown.width, shown.height, std::vector<uint8_t>(stored.rgba.size())};
    for (uint32_t y = 0; y < stored.height; ++y)
        for (uint32_t x = 0; x < stored.width; ++x) {
            uint32_t sx, sy;
            shown.Place(x, y, stored.width, stored.height, &sx, &sy);
            std::memcpy(&out.rgba[(size_t(sy) * out.width + sx) * 4],
                        &stored.rgba[(size_t(y) * stored.width + x) * 4], 4);
        }
    return out;
}

Placement Oriented(uint32_t width, uint32_t height, unsigned orientation) {
    return orientation >= 5 ? Placement{height, width, orientation}
                            : Placement{width, height, orientation};
}

void Placement::Place(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* shownX,
                      uint32_t* shownY) const {
    switch (orientation) {
        case 2:  // mirrored left to right
            *shownX = w - 1 - x, *shownY = y;
            break;
        case 3:  // turned half round
            *shownX = w - 1 - x, *shownY = h - 1 - y;
            break;
        case 4:  // mirrored top to bottom
            *shownX = x, *shownY = h - 1 - y;
            break;
        case 5:  // mirrored along the falling diagonal
            *shownX = y, *shownY = x;
            break;
        case 6:  // shown turned a quarter clockwise
            *shownX = h - 1 - y, *shownY = x;
            break;
        case 7:  // mirrored along the rising diagonal
            *shownX = h - 1 - y, *shownY = w - 1 - x;
            break;
        case 8:  // shown turned a quarter anticlockwise
            *shownX = y, *shownY = w - 1 - x;
            break;
        default:
            *shownX = x, *shownY = y;
    }
}

}  // namespace kivcomic
