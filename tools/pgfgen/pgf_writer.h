// Writes bitmap font files (versions 2 and 3, and any version number for tests) from glyph
// descriptions: metric palettes, packed character maps, shadows, jamo lists, composed glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pgfgen {

struct Region {
    uint16_t start;
    uint16_t num;
};

struct Image {
    uint32_t width = 0, height = 0;
    int32_t left = 0, top = 0;
    std::vector<uint8_t> pixels;  // width × height levels 0 to 15, row after row
    int compressMode = 0;         // 0: the shorter of 1 and 2 (0 for an empty image)
};

struct Glyph {
    uint16_t code = 0;
    Image image;
    // 26.6 metrics: {horizontal, vertical} pairs, rectangle {width, height}.
    int32_t rect[2] = {0, 0};
    int32_t bearingX[2] = {0, 0};
    int32_t bearingY[2] = {0, 0};
    int32_t advance[2] = {0, 0};
    uint32_t kinsokuL = 0, kinsokuR = 0, category = 0;
    std::vector<uint16_t> components;  // a composed glyph's component codes
    uint32_t shadowIndex = 0;
    bool hasShadow = false;  // the shadow record behind this glyph's record
    Image shadow;
};

struct Font {
    uint16_t version = 3;
    uint32_t charSizeH64 = 648, charSizeV64 = 648;
    uint32_t hResolution64 = 8192, vResolution64 = 8192;
    std::string familyName, styleName;
    uint16_t blockBoundary = 4;
    uint8_t padding = 4;  // of every packed table
    // Which metrics (bit 0 rectangle, 1 bearing X, 2 bearing Y, 3 advance) use palettes.
    uint32_t paletteMask = 0xF;
    uint16_t startCode = 0, endCode = 0;  // both 0: from the glyphs
    std::vector<Region> packing;          // version 3: the regions character map 0 covers
    std::vector<Region> jamo;
    std::vector<uint16_t> shadowOwners;  // shadow index n → the code holding shadow image n
    uint16_t numMaxJamoPair = 0;
    std::vector<Glyph> glyphs;
};

struct Written {
    std::vector<uint8_t> bytes;
    uint64_t dataOffset = 0;
    std::map<uint16_t, uint64_t> recordOffset;  // code → its glyph record
};

Written Write(const Font& font);

// Writes `value` as a field of `width` bits at bit position `bit`, growing the buffer.
void PutBits(std::vector<uint8_t>& out, uint64_t bit, uint32_t width, uint32_t value);
// The run-length stream of an image in mode 1 (rows) or 2 (columns), as nibbles.
std::vector<uint8_t> EncodeRle(const Image& image, int mode);

}  // namespace pgfgen
