/*
 * Turns the texels a record describes into levels GL can take, with the matching GL format and
 * channel swizzle. LookupFormat classifies the format, Layout works out how each level sits in
 * memory, and DecodeLevel brings its elements into packed rows before expanding palettes, blocks
 * or 16-bit values; the two YUV formats have a path of their own. TextureDataSize adds up the same
 * layouts that DecodeTexture steps through, so callers can check the memory range before decoding.
 * A record that cannot be decoded becomes a single magenta pixel.
 */
#include "gxm/texture_decode.h"

#include <GLES3/gl32.h>

#include <algorithm>
#include <cstring>

namespace kivhost::gxm {
namespace {

constexpr std::array<int, 4> kIdentity = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
constexpr uint8_t kMagenta[4] = {255, 0, 255, 255};

// Where one level sits in memory. An element is a pixel, or a 4 x 4 block in the block formats;
// the grid is what is stored, padding included, and elems_w by elems_h the part that is used.
struct LevelLayout {
    MemoryOrder order;
    uint32_t width, height;     // pixels
    uint32_t grid_w, grid_h;    // elements of the stored grid (stride x rows)
    uint32_t elems_w, elems_h;  // elements covering the level
    size_t bytes;               // memory the level occupies
    size_t row_bytes;           // linear kinds: bytes of one stored row
};

// Rounds up to a multiple: 100 aligned to 32 is 128, and 128 stays 128. The multiple need not be a
// power of two.
uint32_t Align(uint32_t value, uint32_t to) {
    return (value + to - 1) / to * to;
}

// Strided textures count as linear too; Layout tells them apart by the type itself.
MemoryOrder OrderOf(uint32_t type) {
    if (type == KIV_GXM_TEXTURE_TILED) return MemoryOrder::kTiled;
    if (type == KIV_GXM_TEXTURE_SWIZZLED) return MemoryOrder::kSwizzled;
    return MemoryOrder::kLinear;
}

LevelLayout Layout(const KivGxmTexture& t, const FormatInfo& info, uint32_t level) {
    LevelLayout l{};
    l.order = OrderOf(t.type);
    // Each level halves the one before, but a side stops at 1: a 16 x 2 texture has a level 2 of 4
    // x 1.
    l.width = std::max(1u, t.width >> level);
    l.height = std::max(1u, t.height >> level);
    const bool block = IsBlockFormat(info.kind);
    const uint32_t unit = block ? 4 : 1;
    // A partly covered block is stored whole, so 10 pixels take (10 + 3) / 4 = 3 blocks.
    l.elems_w = (l.width + unit - 1) / unit;
    l.elems_h = (l.height + unit - 1) / unit;
    if (t.type == KIV_GXM_TEXTURE_LINEAR_STRIDED) {
        l.row_bytes = t.byteStride;
        // Some kinds have an element size of 0, and the max keeps the division valid for them.
        l.grid_w = uint32_t(t.byteStride / std::max(1u, info.element_bytes));
    } else if (l.order == MemoryOrder::kLinear) {
        // The stride comes from the top level's aligned width, not from the level's own: a width
        // of 100 gives 104, then 52 and 26, for levels 100, 50 and 25 pixels wide.
        const uint32_t stride_px = std::max(1u, Align(t.width, 8) >> level);
        l.grid_w = block ? std::max(1u, (stride_px + 3) / 4) : stride_px;
        // Four-bit indices pack two pixels to a byte and have no element size to multiply by: a
        // stride of 52 pixels is 26 bytes.
        l.row_bytes = info.kind == TexelKind::kP4 ? (stride_px + 1) / 2
                                                  : size_t(l.grid_w) * info.element_bytes;
    } else if (l.order == MemoryOrder::kTiled) {
        // Tiled grids are padded to 32 elements both ways, so 100 x 40 elements are stored as 128
        // x 64.
        l.grid_w = Align(l.elems_w, 32);
    } else {
        l.grid_w = NextPowerOfTwo(l.elems_w);
    }
    l.grid_h = l.order == MemoryOrder::kTiled      ? Align(l.elems_h, 32)
               : l.order == MemoryOrder::kSwizzled ? NextPowerOfTwo(l.elems_h)
                                                   : l.elems_h;
    if (l.order == MemoryOrder::kLinear) {
        l.bytes = l.row_bytes * l.elems_h;
    } else {
        l.bytes = GridElements(l.order, l.elems_w, l.elems_h, l.grid_w) * info.element_bytes;
    }
    return l;
}

// The YUV formats have one level whatever the record says, and a mip count of 0 counts as 1.
uint32_t LevelCount(const KivGxmTexture& t, const FormatInfo& info) {
    if (info.kind == TexelKind::kYvu420P2 || info.kind == TexelKind::kYuv420P3) return 1;
    return std::max(1u, t.mipCount);
}

// Luma rows are padded to 8 bytes, and both chroma planes have half the rows, rounded up. For 100
// x 50 the pitches are 104 and 56, giving 104 * 50 + 56 * 25 * 2 = 8000 bytes. DecodeYuv derives
// the same pitches and must stay in step.
size_t YuvBytes(const KivGxmTexture& t) {
    const uint32_t pitch = Align(t.width, 8);
    const uint32_t chroma_pitch = Align(pitch >> 1, 8);
    return size_t(pitch) * t.height + size_t(chroma_pitch) * ((t.height + 1) / 2) * 2;
}

void DecodeYuv(const KivGxmTexture& t, bool interleaved, DecodedLevel* out) {
    const auto* src = static_cast<const uint8_t*>(t.data);
    const uint32_t pitch = Align(t.width, 8);
    const uint32_t cp = Align(pitch >> 1, 8);
    const uint8_t* chroma = src + size_t(pitch) * t.height;
    const size_t plane = size_t(cp) * ((t.height + 1) / 2);
    out->texels.resize(size_t(t.width) * t.height * 4);
    for (uint32_t y = 0; y < t.height; ++y) {
        for (uint32_t x = 0; x < t.width; ++x) {
            const int luma = src[size_t(y) * pitch + x];
            // One chroma sample serves a 2 x 2 group of pixels, so pixels (6, 4) and (7, 5) both
            // use sample (3, 2).
            const uint32_t cx = x / 2, cy = y / 2;
            int u, v;
            if (interleaved) {
                // A chroma row of V,U pairs spans two stored rows of the chroma pitch.
                const size_t k = size_t(cx) * 2;
                // At a width of 100 the chroma pitch is 56, so rows of pairs lie 112 bytes apart,
                // room for the 50 pairs of 100 bytes.
                const uint8_t* row = chroma + size_t(cy) * 2 * cp;
                v = row[k];
                u = row[k + 1];
            } else {
                u = chroma[size_t(cy) * cp + cx];
                // In the planar format the whole U plane comes first and V follows it, `plane`
                // bytes later.
                v = chroma[plane + size_t(cy) * cp + cx];
            }
            YuvToRgba(luma, u, v, &out->texels[(size_t(y) * t.width + x) * 4]);
        }
    }
}

// Scales each field so that its largest value reaches 255: five bits of 31 give 255, and 16 gives
// 16 * 255 / 31 = 131.
void Expand565(uint16_t c, int rgb[3]) {
    rgb[0] = ((c >> 11) & 31) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

void DecodeColorBlock(const uint8_t* b, bool allow_three_colour, uint8_t rgba[64]) {
    const uint16_t c0 = uint16_t(b[0] | b[1] << 8), c1 = uint16_t(b[2] | b[3] << 8);
    int p[4][4];
    Expand565(c0, p[0]);
    Expand565(c1, p[1]);
    p[0][3] = p[1][3] = p[2][3] = p[3][3] = 255;
    // The order of the two stored colours chooses the mode: the first one larger means four opaque
    // colours, otherwise three and a transparent black. DXT3 and DXT5 carry alpha separately and
    // pass false to stay with four.
    const bool four = !allow_three_colour || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        if (four) {
            // The two middle colours lie a third of the way from each end: channels 255 and 0 give
            // 170 and 85.
            p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
            p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
        } else {
            p[2][k] = (p[0][k] + p[1][k]) / 2;
            p[3][k] = 0;
        }
    }
    if (!four) p[3][3] = 0;
    const uint32_t bits =
        uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
    for (int i = 0; i < 16; ++i) {
        // Each pixel takes two bits, lowest first, row by row from the top left. A first byte of
        // 0xE4 gives the top row the colours 0, 1, 2 and 3.
        const int* c = p[(bits >> (2 * i)) & 3];
        for (int k = 0; k < 4; ++k) rgba[i * 4 + k] = uint8_t(c[k]);
    }
}

// Expands indices to four-byte palette entries. linear_row is the byte distance between rows: the
// stored pitch for four-bit indices, the packed width for eight-bit ones. The caller has already
// sized out->texels.
void DecodeIndexed(const KivGxmTexture& t, const LevelLayout& l, const uint8_t* linear,
                   size_t linear_row, DecodedLevel* out) {
    const auto* palette = static_cast<const uint8_t*>(t.palette);
    const bool p4 = LookupFormat(t.format).kind == TexelKind::kP4;
    for (uint32_t y = 0; y < l.height; ++y) {
        for (uint32_t x = 0; x < l.width; ++x) {
            uint32_t index;
            if (p4) {
                const uint8_t byte = linear[y * linear_row + x / 2];
                // A byte of 0x2B gives 11 to the even pixel and 2 to the odd one after it.
                index = (x & 1) ? byte >> 4 : byte & 15;  // low nibble first
            } else {
                index = linear[y * linear_row + x];
            }
            std::memcpy(&out->texels[(size_t(y) * l.width + x) * 4], palette + index * 4, 4);
        }
    }
}

void DecodeLevel(const KivGxmTexture& t, const FormatInfo& info, const uint8_t* base,
                 const LevelLayout& l, DecodedLevel* out) {
    out->width = l.width;
    out->height = l.height;
    // Half-byte elements cannot go through the element copies below, which count in whole bytes,
    // so these indices are read where they are stored.
    if (info.kind == TexelKind::kP4) {
        out->texels.resize(size_t(l.width) * l.height * 4);
        DecodeIndexed(t, l, base, l.row_bytes, out);
        return;
    }
    // Bring the stored elements into plain rows first.
    std::vector<uint8_t> linear(size_t(l.elems_w) * l.elems_h * info.element_bytes);
    if (l.order == MemoryOrder::kLinear) {
        for (uint32_t y = 0; y < l.elems_h; ++y) {
            // Only the used elements of each row are copied, which drops the padding up to
            // row_bytes.
            std::memcpy(&linear[size_t(y) * l.elems_w * info.element_bytes], base + y * l.row_bytes,
                        size_t(l.elems_w) * info.element_bytes);
        }
    } else {
        OrderedToLinear(l.order, base, l.grid_w, l.grid_h, linear.data(), l.elems_w, l.elems_h,
                        info.element_bytes);
    }
    if (info.kind == TexelKind::kP8) {
        out->texels.resize(size_t(l.width) * l.height * 4);
        DecodeIndexed(t, l, linear.data(), l.elems_w, out);
        return;
    }
    if (IsBlockFormat(info.kind)) {
        out->texels.resize(size_t(l.width) * l.height * 4);
        uint8_t block[64];
        for (uint32_t by = 0; by < l.elems_h; ++by) {
            for (uint32_t bx = 0; bx < l.elems_w; ++bx) {
                DecodeDxtBlock(info.kind,
                               &linear[(size_t(by) * l.elems_w + bx) * info.element_bytes], block);
                for (uint32_t py = 0; py < 4; ++py) {
                    for (uint32_t px = 0; px < 4; ++px) {
                        const uint32_t x = bx * 4 + px, y = by * 4 + py;
                        // Blocks on the right and bottom edges can reach past the level: 10 pixels
                        // take 3 blocks, 12 columns, and the last two are dropped here.
                        if (x >= l.width || y >= l.height) continue;
                        std::memcpy(&out->texels[(size_t(y) * l.width + x) * 4],
                                    &block[(py * 4 + px) * 4], 4);
                    }
                }
            }
        }
        return;
    }
    if (info.kind == TexelKind::kU16) {
        // Sixteen-bit values are sampled as normalised floats.
        out->texels.resize(size_t(l.width) * l.height * 4);
        for (size_t i = 0; i < size_t(l.width) * l.height; ++i) {
            uint16_t v;
            std::memcpy(&v, &linear[i * 2], 2);
            // 0 becomes 0.0 and 65535 becomes 1.0. The texels grow from two bytes to four,
            // matching the GL_R32F format DecodeTexture sets for this kind.
            const float f = v / 65535.0f;
            std::memcpy(&out->texels[i * 4], &f, 4);
        }
        return;
    }
    // The remaining kinds already have a layout GL takes, so the packed rows are handed over
    // without another copy.
    out->texels = std::move(linear);
}

// Fills in every field, level list included, so a caller can upload the result like a decoded
// texture.
void Magenta(DecodedTexture* decoded) {
    decoded->gl_internal_format = GL_RGBA8;
    decoded->gl_format = GL_RGBA;
    decoded->gl_type = GL_UNSIGNED_BYTE;
    decoded->swizzle = kIdentity;
    decoded->levels.assign(1, DecodedLevel{1, 1, std::vector<uint8_t>(kMagenta, kMagenta + 4)});
}

}  // namespace

// Gives the kind, the bytes per element and, for red, green, blue and alpha in turn, the GL
// channel each is sampled from. The size is 0 where there is no whole-byte element to count:
// four-bit indices, the YUV formats and refused ones.
FormatInfo LookupFormat(KivGxmTextureFormat format) {
    switch (format) {
        case KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR:
            return {TexelKind::kRgba8, 4, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB:
            // The bytes lie in memory as blue, green, red, alpha and are uploaded as RGBA, so red
            // is taken from GL's blue and the reverse; no texel has to be moved.
            return {TexelKind::kBgra8, 4, {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}};
        case KIV_GXM_TEXTURE_FORMAT_U8_1RRR:
            return {TexelKind::kU8, 1, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        case KIV_GXM_TEXTURE_FORMAT_U8_R000:
            return {TexelKind::kU8, 1, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        case KIV_GXM_TEXTURE_FORMAT_U8_R111:
            return {TexelKind::kU8, 1, {GL_ONE, GL_ONE, GL_ONE, GL_RED}};
        case KIV_GXM_TEXTURE_FORMAT_U16_000R:
            return {TexelKind::kU16, 2, {GL_RED, GL_ZERO, GL_ZERO, GL_ZERO}};
        case KIV_GXM_TEXTURE_FORMAT_F16_R000:
            return {TexelKind::kF16, 2, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        case KIV_GXM_TEXTURE_FORMAT_F32M_R000:
            return {TexelKind::kF32, 4, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        case KIV_GXM_TEXTURE_FORMAT_F32M_000R:
            return {TexelKind::kF32, 4, {GL_RED, GL_ZERO, GL_ZERO, GL_ZERO}};
        case KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR:
            return {TexelKind::kDxt1, 8, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_UBC2_ABGR:
            return {TexelKind::kDxt3, 16, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR:
            return {TexelKind::kDxt5, 16, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_P4_ABGR:
            return {TexelKind::kP4, 0, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_P8_ABGR:
            return {TexelKind::kP8, 1, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_YVU420P2_CSC0:
            return {TexelKind::kYvu420P2, 0, kIdentity};
        case KIV_GXM_TEXTURE_FORMAT_YUV420P3_CSC0:
            return {TexelKind::kYuv420P3, 0, kIdentity};
        default:
            return {TexelKind::kRefused, 0, kIdentity};
    }
}

bool IsBlockFormat(TexelKind kind) {
    return kind == TexelKind::kDxt1 || kind == TexelKind::kDxt3 || kind == TexelKind::kDxt5;
}

// Bytes from t.data that decoding may read, over all levels; 0 for a refused format or null data.
// A linear 16 x 16 RGBA texture with two levels takes 1024 + 256 = 1280.
size_t TextureDataSize(const KivGxmTexture& t) {
    const FormatInfo info = LookupFormat(t.format);
    if (info.kind == TexelKind::kRefused || !t.data) return 0;
    if (info.kind == TexelKind::kYvu420P2 || info.kind == TexelKind::kYuv420P3) {
        return YuvBytes(t);
    }
    size_t total = 0;
    for (uint32_t level = 0; level < LevelCount(t, info); ++level) {
        total += Layout(t, info, level).bytes;
    }
    return total;
}

void DecodeTexture(const KivGxmTexture& t, DecodedTexture* decoded) {
    const FormatInfo info = LookupFormat(t.format);
    const bool indexed = info.kind == TexelKind::kP4 || info.kind == TexelKind::kP8;
    // Palette formats cannot be decoded without a palette, and four-bit indices only in the plain
    // linear type, since DecodeLevel reads them row by row in place.
    if (info.kind == TexelKind::kRefused || !t.data || (indexed && !t.palette) ||
        (info.kind == TexelKind::kP4 && t.type != KIV_GXM_TEXTURE_LINEAR)) {
        Magenta(decoded);
        return;
    }
    decoded->swizzle = info.swizzle;
    decoded->gl_internal_format = GL_RGBA8;
    decoded->gl_format = GL_RGBA;
    decoded->gl_type = GL_UNSIGNED_BYTE;
    switch (info.kind) {
        case TexelKind::kU8:
            decoded->gl_internal_format = GL_R8;
            decoded->gl_format = GL_RED;
            break;
        // Sixteen-bit values share the float format because DecodeLevel widens them to 32-bit
        // floats.
        case TexelKind::kU16:
        case TexelKind::kF32:
            decoded->gl_internal_format = GL_R32F;
            decoded->gl_format = GL_RED;
            decoded->gl_type = GL_FLOAT;
            break;
        case TexelKind::kF16:
            decoded->gl_internal_format = GL_R16F;
            decoded->gl_format = GL_RED;
            decoded->gl_type = GL_HALF_FLOAT;
            break;
        default:
            break;
    }
    decoded->levels.clear();
    if (info.kind == TexelKind::kYvu420P2 || info.kind == TexelKind::kYuv420P3) {
        decoded->levels.resize(1);
        decoded->levels[0].width = t.width;
        decoded->levels[0].height = t.height;
        DecodeYuv(t, info.kind == TexelKind::kYvu420P2, &decoded->levels[0]);
        return;
    }
    const auto* base = static_cast<const uint8_t*>(t.data);
    for (uint32_t level = 0; level < LevelCount(t, info); ++level) {
        const LevelLayout l = Layout(t, info, level);
        decoded->levels.emplace_back();
        DecodeLevel(t, info, base, l, &decoded->levels.back());
        // Levels follow one another without a gap, so the step must be the full stored size,
        // padding included.
        base += l.bytes;
    }
}

void DecodeDxtBlock(TexelKind kind, const uint8_t* block, uint8_t rgba[64]) {
    if (kind == TexelKind::kDxt1) {
        DecodeColorBlock(block, true, rgba);
        return;
    }
    // The colour half comes second in these 16-byte blocks. It is decoded first because it sets
    // alpha to 255, which the alpha half then overwrites.
    DecodeColorBlock(block + 8, false, rgba);
    if (kind == TexelKind::kDxt3) {
        for (int i = 0; i < 16; ++i) {
            const int nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
            // 17 spreads four bits over the full range: 15 gives 255 and 8 gives 136.
            rgba[i * 4 + 3] = uint8_t(nibble * 17);
        }
        return;
    }
    const int a0 = block[0], a1 = block[1];
    int a[8] = {a0, a1};
    if (a0 > a1) {
        // Six steps between the ends: 70 and 0 give 60, 50, 40, 30, 20 and 10.
        for (int k = 1; k < 7; ++k) a[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        // When the first value is not the larger, there are four steps, and the last two entries
        // are fixed at 0 and 255: ends of 0 and 50 give 10, 20, 30 and 40.
        for (int k = 1; k < 5; ++k) a[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    // The six index bytes form one 48-bit number, lowest byte first, because the three-bit indices
    // cross byte borders.
    for (int k = 0; k < 6; ++k) bits |= uint64_t(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i) rgba[i * 4 + 3] = uint8_t(a[(bits >> (3 * i)) & 7]);
}

void YuvToRgba(int y, int u, int v, uint8_t rgba[4]) {
    // Luma runs from 16 for black to 235 for white: with chroma at its neutral 128, 235 gives
    // 1.164 * 219 = 254.9, which rounds to 255 in all three channels.
    const float c = 1.164f * float(y - 16);
    const float d = float(u - 128), e = float(v - 128);
    const float rgb[3] = {c + 1.596f * e, c - 0.391f * d - 0.813f * e, c + 2.018f * d};
    for (int k = 0; k < 3; ++k) {
        // The half rounds to nearest. The clamp has to come before the cast, as converting a float
        // outside the range of uint8_t is undefined; a luma of 255 would reach 278.
        rgba[k] = uint8_t(std::clamp(rgb[k] + 0.5f, 0.0f, 255.0f));
    }
    rgba[3] = 255;
}

}  // namespace kivhost::gxm
