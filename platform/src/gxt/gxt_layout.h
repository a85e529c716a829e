// Field access of the texture container layout, shared by the reader and the writer.
#pragma once

#include <kiv/gxm.h>

#include <cstdint>
#include <vector>

namespace kivhost::gxt {

inline uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

inline bool IsPaletted(uint32_t format) {
    return format == KIV_GXM_TEXTURE_FORMAT_P4_ABGR || format == KIV_GXM_TEXTURE_FORMAT_P8_ABGR;
}

// One texture for the writer: its stored texels and, for P4 or P8, its palette (16 or 256
// words of bytes R, G, B, A).
struct TextureEntry {
    uint32_t type = KIV_GXM_TEXTURE_LINEAR;
    uint32_t format = KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR;
    uint16_t width = 0, height = 0, mips = 1;
    std::vector<uint8_t> texels;
    std::vector<uint8_t> palette;
};

// The whole container image of the textures, in order.
std::vector<uint8_t> WriteContainer(const std::vector<TextureEntry>& textures);

}  // namespace kivhost::gxt
