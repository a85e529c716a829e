// Surface memory layout by order, the tiled and swizzled pixel orders, and each page's GPU
// texture record with its filters, wraps and palette.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "graphics/surface/surface.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {
namespace {

// Relies on the DXT modes being neighbours in the ImageMode enum: a mode inserted between DXT1 and
// DXT5 would be laid out in 4 x 4 blocks too.
bool IsDxt(ImageMode m) {
    return m >= ImageMode_DXT1 && m <= ImageMode_DXT5;
}
// The PVRT modes are tested as an enum range as well. In SetMemParam_ they share the larger
// minimum alignment of the DXT modes, but not the rounding to 4-row blocks, which goes by IsDxt
// alone.
bool IsCompressed(ImageMode m) {
    return IsDxt(m) || (m >= ImageMode_PVRT2BPP && m <= ImageMode_PVRTII4BPP);
}
// Works for any positive step, not just powers of two, as long as v is not negative: RoundUp(13,
// 4) is 16 / 4 * 4 = 16. The 64-bit type lets sizes past the int32_t range reach the clamp in
// SetMemParam_ intact.
int64_t RoundUp(int64_t v, int64_t a) {
    return (v + a - 1) / a * a;
}

// Tile side in pixels, both across and down. It has to agree with the rounding to 32 that
// SetMemParam_ applies to tiled surfaces, or ConvertTiledFormat would lay out tiles the page has
// no room for.
constexpr int kTile = 32;

}  // namespace

// Works out one page in steps: the padded size by order, the row stride, then the bytes by surface
// type, rounded up to the alignment. pixel_bits is the log2 of the bits per pixel, so 5 means 32
// bits. mem_align is input and output: the caller's exponent is kept unless it is zero or below
// the minimum of its branch.
void Surface::SetMemParam_(int16_t width, int16_t height, ImageMode format, ImageOrder order,
                           int pixel_bits, int num_level, int line_bytes, SurfaceType surf_type,
                           int16_t& mem_width, int16_t& mem_height, int32_t& stride,
                           int16_t& mem_align, int32_t& page_size) {
    int w = width, h = height;
    // Surfaces with several levels come here even when their order is linear or tiled, because
    // this test is first. The FloorLog2 results serve as sizes in pixels, not as exponents;
    // ConvertSwizzleFormat calls GetN on them to get the exponent.
    if (order == ImageOrder_Swizzle || num_level > 1) {
        w = FloorLog2(width);
        h = FloorLog2(height);
    } else if (order == ImageOrder_Tiled) {
        w = (width + 31) & ~31;
        h = (height + 31) & ~31;
    } else if (order == ImageOrder_Linear) {
        w = (width + 7) & ~7;
    } else {
        // Another order zeroes the two sizes and leaves stride, alignment and page size as the
        // caller passed them. GetPageSize_ starts its page at 0 and so reports 0.
        mem_width = mem_height = 0;
        return;
    }
    // Comes before the stride is derived, so a narrow display surface gets the stride of 512
    // pixels. A given line_bytes still overrides it below.
    if (surf_type == TypeDisplay && w < 512) w = 512;
    const int block = IsDxt(format) ? 4 : 1;
    int64_t row_bytes;
    // A given pitch replaces the padded width: 256 bytes at pixel_bits 5 are 2048 bits, and 2048
    // >> 5 gives 64 pixels. Otherwise the pitch follows from the width, which DXT rounds up to
    // whole blocks, and the + 7 rounds a partial byte up.
    if (line_bytes) {
        w = int(int64_t(line_bytes) * 8 >> pixel_bits);
        row_bytes = line_bytes;
    } else {
        row_bytes = ((RoundUp(w, block) << pixel_bits) + 7) >> 3;
    }
    mem_width = int16_t(w);
    mem_height = int16_t(h);
    stride = int32_t(row_bytes);
    const bool yuv = format == ImageMode_YUV420P2 || format == ImageMode_YUV420P3;
    // The alignment is an exponent throughout: 9 stands for 512 bytes, 3 for 8 and 2 for 4.
    int align = mem_align;
    int64_t bytes;
    if (surf_type == TypeDisplay || (surf_type == TypeScreen && !yuv)) {
        if (align == 0) align = 9;
        bytes = row_bytes * h;
    } else if (yuv) {
        if (surf_type == TypeScreen && align == 0) align = 9;
        if (surf_type != TypeScreen && align < 2) align = 2;
        // Half the picture width rounded up to 8: a width of 100 gives 50, then 56. Copy_YUV420PX
        // computes the same pitch and row counts, so change both together or the planes no longer
        // match the page.
        const int64_t chroma = ((width >> 1) + 7) & ~7;
        bytes = row_bytes * h + (format == ImageMode_YUV420P2 ? int64_t(height) * chroma
                                                              : int64_t(height >> 1) * chroma * 2);
    } else {
        const int min_align = IsCompressed(format) ? 3 : 2;
        if (align < min_align) align = min_align;
        // Each level is charged the full row_bytes of level 0 and just the rows shrink. For 32 x
        // 32 at pixel_bits 5 with three levels that is 128 * (32 + 16 + 8) = 7168 bytes, where
        // halving strides would need 4096 + 1024 + 256 = 5376. DXT rows stop at one block, so h =
        // 8 counts 8 + 4 + 4.
        int64_t rows = RoundUp(h, block), level_h = h, total = rows;
        for (int k = 1; k < num_level; ++k) {
            if (block < level_h) {
                level_h /= 2;
                rows = RoundUp(level_h, block);
            }
            total += rows;
        }
        bytes = row_bytes * total;
    }
    mem_align = int16_t(align);
    // A size past the int32_t range is held at the largest value instead of wrapping to a negative
    // one.
    const int64_t rounded = RoundUp(bytes, int64_t(1) << align);
    page_size = rounded > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(rounded);
}

// Gives the page size without needing a surface, by running SetMemParam_ on throwaway variables.
// Despite its name, align_bytes is passed on as the exponent, so 9 asks for 512 bytes and 0 leaves
// the choice to the surface type.
int32_t Surface::GetPageSize_(SurfaceType surf_type, int width, int height, ImageMode format,
                              ImageOrder order, int num_level, int line_bytes, int align_bytes) {
    int16_t mw = 0, mh = 0, align = int16_t(align_bytes);
    int32_t stride = 0, page = 0;
    SetMemParam_(int16_t(width), int16_t(height), format, order, GetPixelBits(format), num_level,
                 line_bytes, surf_type, mw, mh, stride, align, page);
    return page;
}

// Picks the initializer that matches the memory order, since the record must describe the pixels
// as the copy methods laid them out. An order without one fails before the record is touched. A
// negative library result is returned as it is, a positive one becomes 0.
int32_t Surface::GenTexture(Texture* texture, void* addr) {
    const uint32_t mips =
        (m_format == ImageMode_YUV420P2 || m_format == ImageMode_YUV420P3) && m_num_level == 1
            ? 0
            : uint32_t(m_num_level);
    const uint32_t f = GetDevicePixelFormat();
    int r;
    switch (m_order) {
        case ImageOrder_Linear:
            r = kivGxmTextureInitLinear(texture->gxm, addr, f, uint32_t(m_tex_width),
                                        uint32_t(m_tex_height), mips);
            break;
        case ImageOrder_Swizzle:
            r = kivGxmTextureInitSwizzled(texture->gxm, addr, f, uint32_t(m_tex_width),
                                          uint32_t(m_tex_height), mips);
            break;
        case ImageOrder_Tiled:
            r = kivGxmTextureInitTiled(texture->gxm, addr, f, uint32_t(m_tex_width),
                                       uint32_t(m_tex_height), mips);
            break;
        default:
            kiv_quv_printf("unsupported order type : %d\n", int(m_order));
            return kSurfaceNotSupported;
    }
    return r < 0 ? r : 0;
}

// Writes the settings that the filter and wrap setters merely collect into the current page's
// record. With no pages it returns 0 and leaves the change flag set, so a later call still writes
// them.
int32_t Surface::ActivateTexture() {
    if (m_format != ImageMode_RGBA8888 && m_format != ImageMode_A8 && m_format != ImageMode_L8 &&
        m_format != ImageMode_index4 && m_format != ImageMode_index8) {
        return kSurfaceWrongKind;
    }
    if (!m_tex_pages) return 0;
    KivGxmTexture* record = m_tex_pages[m_page_counter].gxm;
    if (m_texture_param_chenged) {
        kivGxmTextureSetMinFilter(record, m_texture_param.min_filter);
        kivGxmTextureSetMagFilter(record, m_texture_param.mag_filter);
        kivGxmTextureSetMipFilter(record, m_texture_param.mip_filter);
        kivGxmTextureSetUAddrMode(record, m_texture_param.wrap_s);
        kivGxmTextureSetVAddrMode(record, m_texture_param.wrap_t);
    }
    m_texture_param_chenged = false;
    // The bias is outside the change test and is written on each call that gets this far.
    kivGxmTextureSetLodBias(record, m_texture_param.lod_bias);
    return 0;
}

namespace {
// Raises `changed` when the value differs and never lowers it, so a run of setter calls adds up
// until ActivateTexture writes the record and clears the flag.
bool Store(uint32_t& field, uint32_t value, bool& changed) {
    if (field != value) {
        field = value;
        changed = true;
    }
    return true;
}

// The GPU address mode of a wrap, or -1 for a wrap the textures cannot do.
int32_t AddressMode(TextureWrap w) {
    switch (w) {
        case CLAMP:
        case CLAMP_TO_EDGE:
            return KIV_GXM_TEXTURE_ADDR_CLAMP;
        case REPEAT:
            return KIV_GXM_TEXTURE_ADDR_REPEAT;
        case MIRROR:
            return KIV_GXM_TEXTURE_ADDR_MIRROR;
        case MIRROR_CLAMP:
            return KIV_GXM_TEXTURE_ADDR_MIRROR_CLAMP;
        case REPEAT_IGNORE_BORDER:
            return KIV_GXM_TEXTURE_ADDR_REPEAT_IGNORE_BORDER;
        case CLAMP_IGNORE_BORDER:
            return KIV_GXM_TEXTURE_ADDR_CLAMP_IGNORE_BORDER;
        case CLAMP_FULL_BORDER:
            return KIV_GXM_TEXTURE_ADDR_CLAMP_FULL_BORDER;
        case CLAMP_HALF_BORDER:
            return KIV_GXM_TEXTURE_ADDR_CLAMP_HALF_BORDER;
        default:
            return -1;
    }
}
}  // namespace

// The name splits in two: its first half picks point or linear sampling within a level, and its
// ending decides on blending between levels, which just the two _MIPMAP_LINEAR names enable.
// LINEAR_MIPMAP_NEAREST thus stores a linear min filter with the mip filter disabled. An unknown
// value returns before either field changes.
int32_t Surface::SetMinFilter(TextureFilter f) {
    uint32_t min, mip;
    switch (f) {
        case NEAREST:
        case NEAREST_MIPMAP_NEAREST:
            min = KIV_GXM_TEXTURE_FILTER_POINT, mip = KIV_GXM_TEXTURE_MIP_FILTER_DISABLED;
            break;
        case LINEAR:
        case LINEAR_MIPMAP_NEAREST:
            min = KIV_GXM_TEXTURE_FILTER_LINEAR, mip = KIV_GXM_TEXTURE_MIP_FILTER_DISABLED;
            break;
        case NEAREST_MIPMAP_LINEAR:
            min = KIV_GXM_TEXTURE_FILTER_POINT, mip = KIV_GXM_TEXTURE_MIP_FILTER_ENABLED;
            break;
        case LINEAR_MIPMAP_LINEAR:
            min = KIV_GXM_TEXTURE_FILTER_LINEAR, mip = KIV_GXM_TEXTURE_MIP_FILTER_ENABLED;
            break;
        default:
            return kSurfaceBadArgument;
    }
    Store(m_texture_param.min_filter, min, m_texture_param_chenged);
    Store(m_texture_param.mip_filter, mip, m_texture_param_chenged);
    return 0;
}

int32_t Surface::SetMagFilter(TextureFilter f) {
    // Magnification has no choice of levels, so the mipmap names are refused. The check also lets
    // the two-way choice below take anything but NEAREST as LINEAR.
    if (f != NEAREST && f != LINEAR) return kSurfaceBadArgument;
    Store(m_texture_param.mag_filter,
          f == NEAREST ? KIV_GXM_TEXTURE_FILTER_POINT : KIV_GXM_TEXTURE_FILTER_LINEAR,
          m_texture_param_chenged);
    return 0;
}

int32_t Surface::SetWrapS(TextureWrap w) {
    // The mode stays signed until it is tested: as uint32_t the -1 would become 0xFFFFFFFF and be
    // stored as if it were a mode.
    const int32_t mode = AddressMode(w);
    if (mode < 0) return kSurfaceBadArgument;
    Store(m_texture_param.wrap_s, uint32_t(mode), m_texture_param_chenged);
    return 0;
}

int32_t Surface::SetWrapT(TextureWrap w) {
    const int32_t mode = AddressMode(w);
    if (mode < 0) return kSurfaceBadArgument;
    Store(m_texture_param.wrap_t, uint32_t(mode), m_texture_param_chenged);
    return 0;
}

const KivGxmTexture* Surface::GetRawTexture() const {
    return m_tex_pages ? m_tex_pages[m_page_counter].gxm : nullptr;
}

uint32_t Surface::GetRawTextureFormat() const {
    const KivGxmTexture* t = GetRawTexture();
    return t ? kivGxmTextureGetFormat(t) : 0;
}

// Binds the current page to the same unit of the vertex and fragment stages. Without pages
// GetRawTexture gives null and the calls equal those of _internal_unbind. Pending filter and wrap
// changes are not written here, so ActivateTexture has to run first.
void Surface::_internal_bind(KivGxmContext* context, unsigned texunit) const {
    kivGxmSetVertexTexture(context, texunit, GetRawTexture());
    kivGxmSetFragmentTexture(context, texunit, GetRawTexture());
}

void Surface::_internal_unbind(KivGxmContext* context, unsigned texunit) const {
    kivGxmSetVertexTexture(context, texunit, nullptr);
    kivGxmSetFragmentTexture(context, texunit, nullptr);
}

namespace {

// One tile row of 32 pixels; a constant size lets the copy be inlined.
template <size_t kPixel>
void CopyTileRows(uint8_t* dst, const uint8_t* src, size_t src_row, size_t tile_row, int rows) {
    // Copies a full 32 pixels per row, so it suits full-width tiles only; `rows` may be less than
    // 32 at the bottom edge.
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + size_t(r) * tile_row, src + size_t(r) * src_row, kTile * kPixel);
}

// Spreads the low `bits` bits of v to every other bit from bit `first`.
uint32_t Spread(uint32_t v, uint32_t bits, uint32_t first) {
    // With bits = 2, v = 3 gives binary 0101 = 5 from bit 0 and 1010 = 10 from bit 1. Higher bits
    // of v are dropped here and added back by ConvertSwizzleFormat.
    uint32_t out = 0;
    for (uint32_t k = 0; k < bits; ++k) out |= ((v >> k) & 1u) << (2 * k + first);
    return out;
}

template <size_t kElement>
void MoveElement(uint8_t* dst, const uint8_t* src) {
    std::memcpy(dst, src, kElement);
}

// One 4 x 4 group: rows of `row_bytes` from `in` to 16 consecutive elements at `out`. Element k
// has row bits 0 and 2 of k and column bits 1 and 3: row r's four elements land at r's base
// (0, 1, 4, 5) plus 0, 2, 8 and 10.
template <size_t kElement>
void SwizzleGroup(uint8_t* out, const uint8_t* in, size_t row_bytes) {
    // The element at row 2, column 3 lands at 4 + 10 = 14.
    for (int r = 0; r < 4; ++r) {
        const uint8_t* row = in + size_t(r) * row_bytes;
        uint8_t* o = out + size_t((r & 1) | ((r & 2) << 1)) * kElement;
        MoveElement<kElement>(o, row);
        MoveElement<kElement>(o + 2 * kElement, row + kElement);
        MoveElement<kElement>(o + 8 * kElement, row + 2 * kElement);
        MoveElement<kElement>(o + 10 * kElement, row + 3 * kElement);
    }
}

#if defined(__SSE2__)
// 32-bit elements: rows 0 and 1 interleave into elements 0-3 and 8-11, rows 2 and 3 into 4-7
// and 12-15.
template <>
void SwizzleGroup<4>(uint8_t* out, const uint8_t* in, size_t row_bytes) {
    // Neither pointer has to be 16-byte aligned, hence the unaligned loads and stores. The low
    // interleave of rows 0 and 1 yields r0[0], r1[0], r0[1], r1[1], which are the elements 0 to 3
    // of the general version.
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + row_bytes));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * row_bytes));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * row_bytes));
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_unpacklo_epi32(r0, r1));
    _mm_storeu_si128(o + 1, _mm_unpacklo_epi32(r2, r3));
    _mm_storeu_si128(o + 2, _mm_unpackhi_epi32(r0, r1));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(r2, r3));
}
#endif

// Elements of a W x H grid into the swizzled order: row i's part of the index from `row_part`,
// column j's from `col_part`. Aligned 4 x 4 groups are 16 consecutive destination elements
// read as four 4-element runs of the rows.
template <size_t kElement>
void Swizzle(uint8_t* dst, const uint8_t* src, int w, int h, uint32_t c,
             const std::vector<uint32_t>& row_part, const std::vector<uint32_t>& col_part) {
    const size_t row_bytes = size_t(w) * kElement;
    // Groups need two interleaved bits per axis; with a smaller c, 4 x 4 neighbours are not 16
    // consecutive elements and the single loop moves them all. For w = h = 6 and c = 2, one group
    // covers rows and columns 0 to 3 and the loop moves the other 20 elements.
    const int grouped_h = c >= 2 ? h & ~3 : 0, grouped_w = c >= 2 ? w & ~3 : 0;
    for (int i = 0; i < grouped_h; i += 4) {
        for (int j = 0; j < grouped_w; j += 4) {
            // With i and j multiples of 4, the low four bits of the index are zero, so this is the
            // start of the group's 16 elements.
            uint8_t* out = dst + size_t(row_part[size_t(i)] | col_part[size_t(j)]) * kElement;
            const uint8_t* in = src + size_t(i) * row_bytes + size_t(j) * kElement;
            SwizzleGroup<kElement>(out, in, row_bytes);
        }
    }
    for (int i = 0; i < h; ++i) {
        for (int j = (i < grouped_h ? grouped_w : 0); j < w; ++j) {
            MoveElement<kElement>(
                dst + size_t(row_part[size_t(i)] | col_part[size_t(j)]) * kElement,
                src + size_t(i) * row_bytes + size_t(j) * kElement);
        }
    }
}

}  // namespace

// Cuts the linear picture into tiles of 32 x 32 pixels, each stored as 32 consecutive short rows.
// Source rows are taken as packed at the byte width of `width`. Pixels smaller than a byte are
// refused, since the copy moves whole bytes.
int32_t Surface::ConvertTiledFormat(uint8_t* dst, const uint8_t* src, int width, int height) const {
    if (!dst || !src || m_pixel_bits < 3) return kSurfaceWrongKind;
    const size_t pixel = size_t(1) << (m_pixel_bits - 3);
    // At pixel_bits 5 a pixel is 4 bytes, a tile row 128 and a tile 4096.
    const size_t tile_row = kTile * pixel, tile = kTile * tile_row;
    const size_t src_row = size_t(PixelsToBytes(width));
    const int tiles_per_row = m_tex_width / kTile;
    for (int ty = 0; ty * kTile < height; ++ty) {
        const int rows = height - ty * kTile < kTile ? height - ty * kTile : kTile;
        for (int tx = 0; tx * kTile < width; ++tx) {
            // At the right edge the run is cut short: a width of 100 leaves 100 - 96 = 4 pixels
            // for the fourth tile, and the rest of that tile is not written.
            const int run = width - tx * kTile < kTile ? width - tx * kTile : kTile;
            // Tiles are counted by the texture width, not the picture width. With m_tex_width 128
            // there are 4 per row, so at 4 bytes a pixel the tile at ty = 1, tx = 2 starts at (4 +
            // 2) * 4096 = 24576.
            uint8_t* out = dst + (size_t(ty) * size_t(tiles_per_row) + size_t(tx)) * tile;
            const uint8_t* in = src + size_t(ty) * kTile * src_row + size_t(tx) * tile_row;
            if (run == kTile && pixel == 4) {
                CopyTileRows<4>(out, in, src_row, tile_row, rows);
                continue;
            }
            for (int r = 0; r < rows; ++r)
                std::memcpy(out + size_t(r) * tile_row, in + size_t(r) * src_row,
                            size_t(run) * pixel);
        }
    }
    return 0;
}

// Reorders whole elements: a pixel for the 32-bit formats, a 4 x 4 block of 8 or 16 bytes for DXT.
// A 64 x 64 DXT1 picture is thus handled as a 16 x 16 grid of 8-byte elements. Source rows are
// read as packed.
int32_t Surface::ConvertSwizzleFormat(uint8_t* dst, const uint8_t* src, int width,
                                      int height) const {
    size_t element;
    int w = width, h = height;
    if (m_format == ImageMode_RGBA8888 || m_format == ImageMode_BGRA8888) {
        element = 4;
    } else if (m_format == ImageMode_DXT1) {
        element = 8, w = width / 4, h = height / 4;
    } else if (m_format == ImageMode_DXT3 || m_format == ImageMode_DXT5) {
        element = 16, w = width / 4, h = height / 4;
    } else {
        return kSurfaceNotSupported;
    }
    if (!dst || !src || w <= 0 || h <= 0) return 0;
    const uint32_t wp = uint32_t(FloorLog2(w)), hp = uint32_t(FloorLog2(h));
    const uint32_t c = uint32_t(GetN(wp < hp ? wp : hp));
    const uint32_t wbits = uint32_t(GetN(wp)), hbits = uint32_t(GetN(hp));
    // Row i: its low c bits at even positions, its bits above log2(Wp) shifted up by c; the
    // column likewise at odd positions with log2(Hp).
    std::vector<uint32_t> row_part(static_cast<size_t>(h)), col_part(static_cast<size_t>(w));
    // The index is the OR of a row part and a column part that share no bits, so two short tables
    // replace the bit work per element. For w = 4, h = 8, c is 2: row 5 gives 1 from its low bits
    // and 4 << 2 = 16 from the rest, column 3 gives 10, and the element goes to 27 of 0 to 31.
    for (uint32_t i = 0; i < uint32_t(h); ++i)
        row_part[i] = Spread(i, c, 0) | (i >> wbits << wbits) << c;
    for (uint32_t j = 0; j < uint32_t(w); ++j)
        col_part[j] = Spread(j, c, 1) | (j >> hbits << hbits) << c;
    if (element == 4) {
        Swizzle<4>(dst, src, w, h, c, row_part, col_part);
    } else if (element == 8) {
        Swizzle<8>(dst, src, w, h, c, row_part, col_part);
    } else {
        Swizzle<16>(dst, src, w, h, c, row_part, col_part);
    }
    return 0;
}

// Takes linear blocks for one level, whose size is found by halving the picture size down to no
// less than 1. Block order is then left to ConvertSwizzleFormat.
int32_t Surface::Copy_DXTC(int page, const uint8_t* src, ImageOrder src_order, int level) {
    uint8_t* dst = GetPagePtr(page, level);
    if (!dst) return kSurfaceNoMemory;
    if (src_order != ImageOrder_Linear) return kSurfaceWrongKind;
    int w = m_width, h = m_height;
    for (int k = 0; k < level; ++k) {
        w = w / 2 ? w / 2 : 1;
        h = h / 2 ? h / 2 : 1;
    }
    const int32_t r = ConvertSwizzleFormat(dst, src, w, h);
    return r < 0 ? r : 0;
}

}  // namespace quv::graph
