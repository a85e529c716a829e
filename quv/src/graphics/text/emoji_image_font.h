// The emoji image font file: header, image table, compressed header blocks (palette and
// patterns) and compressed pattern pixels, with the limits a reader checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quv::graph::emoji {

constexpr int16_t c_formatVersion = 256;
constexpr size_t kFileHeaderSize = 8;
constexpr size_t kImageInfoSize = 16;
constexpr size_t kImageHeaderSize = 6;
constexpr size_t kPatternInfoSize = 12;
constexpr int kMaxColors = 256;

struct FileHeader {
    int16_t version;
    int16_t count;
    int32_t offset;
};

struct ImageInfo {
    int32_t offset;  // header block
    int16_t len;     // compressed length
    int16_t size;    // decompressed length
    uint16_t code;
    int16_t width;
    int16_t height;
    int16_t attr;
};

struct PatternInfo {
    int32_t offset;  // pixel data
    int16_t len;     // compressed length
    int16_t showDelay;
    uint8_t transFlag;
    uint8_t transIndex;
};

// A decompressed header block: patterns and the palette as RGBA8888 words (bytes r, g, b, a).
struct ImageHeader {
    int16_t colorCount = 0;
    int8_t colorType = 0;
    int8_t patternCount = 0;
    int16_t totalDelay = 0;
    std::vector<PatternInfo> patterns;
    std::vector<uint32_t> palette;
};

FileHeader ParseFileHeader(const uint8_t* p);
ImageInfo ParseImageInfo(const uint8_t* p);
// 0, or TextResult_Error when the block breaks the format's limits: at least one pattern,
// 1 to 256 colours of type 3 or 4, a block that holds the patterns and the palette.
int ParseImageHeader(const uint8_t* block, size_t size, ImageHeader* out);

}  // namespace quv::graph::emoji
