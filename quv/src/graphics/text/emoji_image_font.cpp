// Parsing of the emoji image font's little-endian records.
#include "graphics/text/emoji_image_font.h"

#include "graphics/text/text_result.h"

namespace quv::graph::emoji {

namespace {

int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
int32_t S32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

FileHeader ParseFileHeader(const uint8_t* p) {
    return {S16(p), S16(p + 2), S32(p + 4)};
}

ImageInfo ParseImageInfo(const uint8_t* p) {
    return {S32(p), S16(p + 4), S16(p + 6), U16(p + 8), S16(p + 10), S16(p + 12), S16(p + 14)};
}

int ParseImageHeader(const uint8_t* block, size_t size, ImageHeader* out) {
    if (size < kImageHeaderSize) return TextResult_Error;
    out->colorCount = S16(block);
    out->colorType = static_cast<int8_t>(block[2]);
    out->patternCount = static_cast<int8_t>(block[3]);
    out->totalDelay = S16(block + 4);
    if (out->patternCount < 1 || out->colorCount < 1 || out->colorCount > kMaxColors)
        return TextResult_Error;
    // Other colour types carry no palette this reader knows; their pictures stay empty.
    const size_t entry = out->colorType == 3 || out->colorType == 4 ? out->colorType : 0;
    const size_t paletteAt = kImageHeaderSize + kPatternInfoSize * out->patternCount;
    if (paletteAt + entry * out->colorCount > size) return TextResult_Error;
    out->patterns.clear();
    for (int i = 0; i < out->patternCount; ++i) {
        const uint8_t* p = block + kImageHeaderSize + kPatternInfoSize * i;
        out->patterns.push_back({S32(p), S16(p + 4), S16(p + 6), p[8], p[9]});
    }
    out->palette.assign(entry ? out->colorCount : 0, 0);
    for (size_t i = 0; i < out->palette.size(); ++i) {
        const uint8_t* c = block + paletteAt + entry * i;
        uint32_t alpha = entry == 4 ? c[3] : 255;
        out->palette[i] = c[0] | c[1] << 8 | c[2] << 16 | alpha << 24;
    }
    return 0;
}

}  // namespace quv::graph::emoji
