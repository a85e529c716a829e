// Writes emoji image font files: the header, the image table, and each image's compressed
// header block (patterns and palette) followed by its compressed patterns.
#pragma once

#include <cstdint>
#include <vector>

namespace emojigen {

struct Pattern {
    std::vector<uint8_t> indices;  // width × height palette indices
    int16_t showDelay = 0;         // 10 ms units
    uint8_t transFlag = 0, transIndex = 0;
};

struct Image {
    uint16_t code = 0;
    int16_t width = 0, height = 0;
    int8_t colorType = 4;          // 3: RGB entries, 4: RGBA entries
    std::vector<uint8_t> palette;  // colorType bytes per entry
    int16_t totalDelay = 0;
    std::vector<Pattern> patterns;
};

struct Written {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> tableOffsets;  // each image's 16-byte record
};

Written Write(const std::vector<Image>& images, int16_t version = 256);

}  // namespace emojigen
