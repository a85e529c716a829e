// Texture formats and their conversion to what the GL samples: texel layouts, palettes, block
// compression and YUV are decoded on the CPU into plain rows.
#pragma once

#include <kiv/gxm.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gxm/memory_layout.h"

namespace kivhost::gxm {

enum class TexelKind {
    kRgba8,
    kBgra8,
    kU8,
    kU16,
    kF16,
    kF32,
    kDxt1,
    kDxt3,
    kDxt5,
    kP4,
    kP8,
    kYvu420P2,
    kYuv420P3,
    kRefused
};

struct FormatInfo {
    TexelKind kind;
    // Bytes of one element: a pixel, or a 4x4 block for the DXT kinds (0 for P4 and YUV).
    uint32_t element_bytes;
    // Where the decoded red channel and the constants go: GL swizzle of R, G, B, A.
    std::array<int, 4> swizzle;
};

// The format's description, or kind kRefused for formats this library cannot show.
FormatInfo LookupFormat(KivGxmTextureFormat format);
bool IsBlockFormat(TexelKind kind);

struct DecodedLevel {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> texels;
};

// Rows ready for glTexImage2D: internal format, format, type and the levels.
struct DecodedTexture {
    uint32_t gl_internal_format = 0, gl_format = 0, gl_type = 0;
    std::array<int, 4> swizzle{};
    std::vector<DecodedLevel> levels;
};

// Bytes of texel memory the record reads (all its levels), for change detection.
size_t TextureDataSize(const KivGxmTexture& texture);
// Decodes every level; a refused format or a missing palette decodes to one magenta texel.
void DecodeTexture(const KivGxmTexture& texture, DecodedTexture* decoded);

// One DXT block (8 bytes for DXT1, 16 for DXT3/5) into 16 RGBA texels in row order.
void DecodeDxtBlock(TexelKind kind, const uint8_t* block, uint8_t rgba[64]);
// BT.601 limited-range YUV to RGBA.
void YuvToRgba(int y, int u, int v, uint8_t rgba[4]);

}  // namespace kivhost::gxm
