// Surface buffers: level layout, allocation and the GPU records over the memory.
#include "graphics/arl/gxm/surface_buffer_object.h"

namespace quv::graph::arl {

// Turns a pixel format, a size and a set of flags into a chain of mip levels in one memory block,
// then describes that block to the GPU as a colour surface, a depth surface or a texture.
// maybe_alloc has to come first, because the init methods read the sizes, strides and offsets it
// stores. They write into records owned by the caller, and those records hold the block's address,
// so they must be made again after a new layout.
unsigned BytesPerPixel(ImageMode mode) {
    // Zero means the mode has no byte size per pixel here, as with the block-compressed DXT modes;
    // load_dds relies on that to refuse a picture before any layout is made.
    switch (mode) {
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_ARGB8888:
        case ImageMode_BGRA8888:
        case ImageMode_depth32:
        case ImageMode_A32FP:
            return 4;
        case ImageMode_WZYX16FP:
            return 8;
        case ImageMode_WZYX32FP:
            return 16;
        case ImageMode_A8:
        case ImageMode_L8:
            return 1;
        case ImageMode_depth16:
        case ImageMode_A16FP:
            return 2;
        default:
            return 0;
    }
}

SurfaceBufferObject::SurfaceBufferObject(quv::common::SharedPtr<VramAllocator> alloc)
    : m_buffer(new VramBufferObject(std::move(alloc))) {}

void SurfaceBufferObject::maybe_alloc(ImageMode format, unsigned width, unsigned height,
                                      SurfaceFlags flags, int mipcount) {
    // The strictest use decides the row alignment. 8, 32 and 64 divide one another, so the largest
    // also satisfies the smaller ones.
    unsigned align = 0;
    if (flags.IsSet(COLOR_SURFACE)) align = 32;
    if (flags.IsSet(STENCILDEPTH_SURFACE) && align < 32) align = 32;
    if (flags.IsSet(TEXTURE) && align < 8) align = 8;
    if (flags.IsSet(PALETTE) && align < 64) align = 64;
    m_descr.m_width = width;
    // Rounds the row up to the alignment in pixels, not bytes: a texture 100 wide with alignment 8
    // gets (100 + 7) / 8 * 8 = 104, and as a colour surface with alignment 32 it gets 128.
    m_descr.m_stride = align ? (width + align - 1) / align * align : width;
    m_descr.m_height = height;
    m_descr.m_flags = flags;
    m_descr.m_mipcount = mipcount;
    const unsigned bpp = BytesPerPixel(format);
    uint64_t total = 0;
    for (int i = 0; i < mipcount && i < int(MAX_MIPS); ++i) {
        // Levels lie one after another, each halving stride and height. With stride 104, height 64
        // and 4 bytes per pixel, level 0 takes 26624 bytes at offset 0, level 1 is 52 by 32 and
        // takes 6656 bytes at 26624, and level 2 starts at 33280.
        MipmapDescr& d = m_mipmap_descr[i];
        // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test on i.
        d.m_stride = i < 32 ? m_descr.m_stride >> i : 0;
        d.m_height = i < 32 ? m_descr.m_height >> i : 0;
        d.m_data_offset = uint32_t(total);
        d.m_data_size = d.m_stride * d.m_height * bpp;
        total += d.m_data_size;
    }
    if (!m_buffer || total > 0xFFFFFFFFu) return;
    // A block that is already large enough is kept, so a smaller layout reuses the same memory and
    // address.
    if (!m_buffer->Address() || m_buffer->m_size < total) m_buffer->Allocate(uint32_t(total));
}

void SurfaceBufferObject::initColorSurface(KivGxmColorSurface& surface, ImageMode format,
                                           const SurfaceFlags& flags, unsigned level) {
    uint32_t colour_format;
    if (format == ImageMode_RGBA8888) {
        colour_format = KIV_GXM_COLOR_FORMAT_U8U8U8U8_ABGR;
    } else if (format == ImageMode_A8) {
        colour_format = KIV_GXM_COLOR_FORMAT_U8_A;
    } else {
        // Only the two modes above can be colour surfaces; for others the record is left
        // untouched.
        return;
    }
    if (level >= MAX_MIPS) return;
    const MipmapDescr& d = m_mipmap_descr[level];
    uint8_t* data = static_cast<uint8_t*>(Address());
    // Level 0 starts at offset 0 and needs no addition; a null address stays null for every level.
    if (data && level > 0) data += d.m_data_offset;
    uint32_t type = KIV_GXM_COLOR_SURFACE_LINEAR;
    // When several layout flags are set the first match wins: linear, then tiled, then swizzled.
    // With none set the surface is linear.
    if (flags.IsSet(COLOR_SURFACE_LINEAR)) {
        type = KIV_GXM_COLOR_SURFACE_LINEAR;
    } else if (flags.IsSet(COLOR_SURFACE_TILED)) {
        type = KIV_GXM_COLOR_SURFACE_TILED;
    } else if (flags.IsSet(COLOR_SURFACE_SWIZZLED)) {
        type = KIV_GXM_COLOR_SURFACE_SWIZZLED;
    }
    const uint32_t scale = flags.IsSet(COLOR_SURFACE_SCALE_NONE)             ? 0u
                           : flags.IsSet(COLOR_SURFACE_SCALE_MSAA_DOWNSCALE) ? 1u
                                                                             : 0u;
    const uint32_t output = flags.IsSet(COLOR_SURFACE_OUTPUT_REGISTER_SIZE_32BIT)   ? 0u
                            : flags.IsSet(COLOR_SURFACE_OUTPUT_REGISTER_SIZE_64BIT) ? 1u
                                                                                    : 0u;
    // The stride is passed as the width too, so the surface covers the padding pixels: 104 rather
    // than 100 in a level 0 padded to 104.
    kivGxmColorSurfaceInit(&surface, colour_format, type, scale, output, d.m_stride, d.m_height,
                           d.m_stride, data);
}

void SurfaceBufferObject::initDepthStencilSurface(KivGxmDepthStencilSurface& surface,
                                                  ImageMode format, const SurfaceFlags& flags) {
    uint32_t depth_format;
    if (format == ImageMode_depth32) {
        depth_format = KIV_GXM_DEPTH_STENCIL_FORMAT_DF32;
    } else if (format == ImageMode_depth16) {
        depth_format = KIV_GXM_DEPTH_STENCIL_FORMAT_D16;
    } else {
        return;
    }
    const uint32_t type =
        flags.IsSet(STENCILDEPTH_SURFACE_LINEAR)  ? KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR
        : flags.IsSet(STENCILDEPTH_SURFACE_TILED) ? KIV_GXM_DEPTH_STENCIL_SURFACE_TILED
                                                  : KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR;
    // Uses the stride of the whole layout and the start of the block, so the record covers level
    // 0. Both accepted formats hold depth alone, and no stencil memory is passed.
    kivGxmDepthStencilSurfaceInit(&surface, depth_format, type, m_descr.m_stride, Address(),
                                  nullptr);
    kivGxmDepthStencilSurfaceSetForceStoreMode(
        &surface, flags.IsSet(STENCILDEPTH_SURFACE_FORCE_STORE) ? 4u : 0u);
    kivGxmDepthStencilSurfaceSetForceLoadMode(
        &surface, flags.IsSet(STENCILDEPTH_SURFACE_FORCE_LOAD) ? 2u : 0u);
}

void SurfaceBufferObject::initTextureSurface(KivGxmTexture& texture, ImageMode format,
                                             const SurfaceFlags& flags) {
    const KivGxmTextureFormat f = get_texture_format(format);
    const void* data = Address();
    const uint32_t w = m_descr.m_width, h = m_descr.m_height, mips = uint32_t(m_descr.m_mipcount);
    // One layout flag must be set or the record stays as it was; alloc_buffer ensures this by
    // falling back to linear.
    if (flags.IsSet(TEXTURE_SWIZZLED)) {
        kivGxmTextureInitSwizzled(&texture, data, f, w, h, mips);
    } else if (flags.IsSet(TEXTURE_LINEAR)) {
        kivGxmTextureInitLinear(&texture, data, f, w, h, mips);
    } else if (flags.IsSet(TEXTURE_LINEAR_STRIDED)) {
        kivGxmTextureInitLinearStrided(&texture, data, f, w, h, w * BytesPerPixel(format));
    } else if (flags.IsSet(TEXTURE_TILED)) {
        kivGxmTextureInitTiled(&texture, data, f, w, h, mips);
    }
}

KivGxmTextureFormat SurfaceBufferObject::get_texture_format(ImageMode format) {
    // Covers fewer modes than BytesPerPixel: depth16, for instance, has a byte size and a depth
    // surface format but yields 0 here.
    switch (format) {
        case ImageMode_L8:
            return KIV_GXM_TEXTURE_FORMAT_U8_1RRR;
        case ImageMode_A8:
            return KIV_GXM_TEXTURE_FORMAT_U8_R000;
        case ImageMode_A16FP:
            return KIV_GXM_TEXTURE_FORMAT_F16_R000;
        case ImageMode_ARGB8888:
        case ImageMode_BGRA8888:
            return KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB;
        case ImageMode_RGBA8888:
            return KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR;
        case ImageMode_A32FP:
            return KIV_GXM_TEXTURE_FORMAT_F32M_R000;
        case ImageMode_depth32:
            return KIV_GXM_TEXTURE_FORMAT_F32M_111R;
        default:
            return 0;
    }
}

}  // namespace quv::graph::arl
