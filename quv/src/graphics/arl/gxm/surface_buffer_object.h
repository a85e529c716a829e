// The storage of a texture, render buffer or depth buffer: one block of graphics memory laid
// out as a chain of mip levels, and the GPU records initialised over it.
#pragma once

#include <kiv/gxm.h>

#include "graphics/arl/gxm/vram_allocator.h"

namespace quv::graph::arl {

enum SurfaceFlagsBits : unsigned {
    READ = 0,
    WRITE = 1,
    PALETTE = 2,
    TEXTURE = 3,
    TEXTURE_LINEAR = 4,
    TEXTURE_LINEAR_STRIDED = 5,
    TEXTURE_TILED = 6,
    TEXTURE_SWIZZLED = 7,
    TEXTURE_ALLOC_MIPMAPS = 8,
    COLOR_SURFACE = 9,
    COLOR_SURFACE_LINEAR = 10,
    COLOR_SURFACE_TILED = 11,
    COLOR_SURFACE_SWIZZLED = 12,
    COLOR_SURFACE_SCALE_NONE = 13,
    COLOR_SURFACE_SCALE_MSAA_DOWNSCALE = 14,
    COLOR_SURFACE_OUTPUT_REGISTER_SIZE_32BIT = 15,
    COLOR_SURFACE_OUTPUT_REGISTER_SIZE_64BIT = 16,
    STENCILDEPTH_SURFACE = 17,
    STENCILDEPTH_SURFACE_LINEAR = 18,
    STENCILDEPTH_SURFACE_TILED = 19,
    STENCILDEPTH_SURFACE_FORCE_STORE = 20,
    STENCILDEPTH_SURFACE_FORCE_LOAD = 21,
};

using SurfaceFlags = quv::common::EnumFlag<SurfaceFlagsBits, unsigned int>;

class SurfaceBufferObject {
public:
    struct Descr {
        uint32_t m_width = 0;
        uint32_t m_stride = 0;  // pixels per row
        uint32_t m_height = 0;
        SurfaceFlags m_flags;
        int32_t m_mipcount = 0;
    };
    struct MipmapDescr {
        uint32_t m_stride = 0;
        uint32_t m_height = 0;
        uint32_t m_data_offset = 0;
        uint32_t m_data_size = 0;
    };

    explicit SurfaceBufferObject(quv::common::SharedPtr<VramAllocator> alloc);

    // Lays out the levels; memory is allocated when there is none yet, and again when the new
    // layout needs more than the block held (the old block is never overrun).
    void maybe_alloc(ImageMode format, unsigned width, unsigned height, SurfaceFlags flags,
                     int mipcount);
    SurfaceFlags getFlags() const { return m_descr.m_flags; }
    void* Address() const { return m_buffer ? m_buffer->Address() : nullptr; }

    void initColorSurface(KivGxmColorSurface& surface, ImageMode format, const SurfaceFlags& flags,
                          unsigned level);
    void initDepthStencilSurface(KivGxmDepthStencilSurface& surface, ImageMode format,
                                 const SurfaceFlags& flags);
    void initTextureSurface(KivGxmTexture& texture, ImageMode format, const SurfaceFlags& flags);
    static KivGxmTextureFormat get_texture_format(ImageMode format);

    Descr m_descr;
    quv::common::SharedPtr<VramBufferObject> m_buffer;
    MipmapDescr m_mipmap_descr[MAX_MIPS];
};

}  // namespace quv::graph::arl
