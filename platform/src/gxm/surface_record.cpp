// Colour and depth-stencil surface records and render targets: CPU-only, any thread (a clip
// set on the record of an open scene also reaches that scene).
#include <kiv/gxm.h>

#include "gxm/open_scenes.h"
#include "gxm/render_target.h"

#include <new>

extern "C" {

// The caller owns the new target and gives it back through kivGxmDestroyRenderTarget. A refused
// call leaves *target as it was, but a failed allocation sets it to null.
int kivGxmCreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags,
                             KivGxmRenderTarget** target) {
    if (!target) return KIV_GXM_ERROR_INVALID_POINTER;
    // Both sides must be from 1 to 4096, the same range kivGxmColorSurfaceInit takes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    *target = new (std::nothrow) KivGxmRenderTarget{width, height};
    return *target ? 0 : KIV_GXM_ERROR_OUT_OF_MEMORY;
}

int kivGxmDestroyRenderTarget(KivGxmRenderTarget* target) {
    if (!target) return KIV_GXM_ERROR_INVALID_POINTER;
    delete target;
    return 0;
}

// Everything is checked before the record is written, so a failed call leaves the old contents
// whole. The record keeps only the address of the pixels; the memory stays the caller's.
int kivGxmColorSurfaceInit(KivGxmColorSurface* surface, uint32_t format, uint32_t type,
                           uint32_t scaleMode, uint32_t outputRegisterSize, uint32_t width,
                           uint32_t height, uint32_t strideInPixels, void* data) {
    if (!surface || !data) return KIV_GXM_ERROR_INVALID_POINTER;
    const bool format_known =
        format == KIV_GXM_COLOR_FORMAT_U8U8U8U8_ABGR || format == KIV_GXM_COLOR_FORMAT_U8_A;
    const bool type_known = type == KIV_GXM_COLOR_SURFACE_LINEAR ||
                            type == KIV_GXM_COLOR_SURFACE_TILED ||
                            type == KIV_GXM_COLOR_SURFACE_SWIZZLED;
    // A stride below the width would make rows overlap: for a width of 960, a stride of 960 passes
    // and 959 is refused.
    if (!format_known || !type_known || width == 0 || height == 0 || width > 4096 ||
        height > 4096 || strideInPixels < width) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    *surface = KivGxmColorSurface{data,  format, type,           scaleMode, outputRegisterSize,
                                  width, height, strideInPixels, 0,         0,
                                  width, height};
    return 0;
}

void kivGxmColorSurfaceSetClip(KivGxmColorSurface* surface, uint32_t xMin, uint32_t yMin,
                               uint32_t xMax, uint32_t yMax) {
    if (!surface) return;
    surface->clipMinX = xMin;
    surface->clipMinY = yMin;
    surface->clipMaxX = xMax;
    surface->clipMaxY = yMax;
    // The record is updated first because the open scenes are given only its address, and have to
    // find the new bounds there.
    kivhost::gxm::ApplyClipToOpenScenes(surface);
}

// One of the two addresses may be null, for depth without stencil or the reverse, but not both.
// Force load starts disabled, so AttachDepthStencil asks for a clear each scene until the mode is
// changed.
int kivGxmDepthStencilSurfaceInit(KivGxmDepthStencilSurface* surface, uint32_t format,
                                  uint32_t type, uint32_t strideInSamples, void* depthData,
                                  void* stencilData) {
    if (!surface) return KIV_GXM_ERROR_INVALID_POINTER;
    if (!depthData && !stencilData) return KIV_GXM_ERROR_INVALID_POINTER;
    *surface = KivGxmDepthStencilSurface{depthData,
                                         stencilData,
                                         format,
                                         type,
                                         strideInSamples,
                                         KIV_GXM_DEPTH_STENCIL_FORCE_LOAD_DISABLED,
                                         KIV_GXM_DEPTH_STENCIL_FORCE_STORE_DISABLED,
                                         1};
    return 0;
}

// The record is zeroed, so its enabled field is 0 and AttachDepthStencil attaches no buffer for
// it.
int kivGxmDepthStencilSurfaceInitDisabled(KivGxmDepthStencilSurface* surface) {
    if (!surface) return KIV_GXM_ERROR_INVALID_POINTER;
    *surface = KivGxmDepthStencilSurface{};
    return 0;
}

// With KIV_GXM_DEPTH_STENCIL_FORCE_LOAD_ENABLED a scene goes on from the buffer's earlier
// contents; with another value it begins with a clear. A null record is ignored, as there is no
// result to report it.
void kivGxmDepthStencilSurfaceSetForceLoadMode(KivGxmDepthStencilSurface* surface, uint32_t mode) {
    if (surface) surface->forceLoadMode = mode;
}

void kivGxmDepthStencilSurfaceSetForceStoreMode(KivGxmDepthStencilSurface* surface, uint32_t mode) {
    if (surface) surface->forceStoreMode = mode;
}

}  // extern "C"
