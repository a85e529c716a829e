// Pixel modes to GPU texture formats.
#include "graphics/surface/hux/surface_format.h"

#include <kiv/gxm.h>

namespace quv::graph {
namespace {

constexpr uint32_t kNone = SurfaceBase::kNoFormat;

const uint32_t s_pixel_format[33] = {
    kNone,
    kNone,
    kNone,
    kNone,
    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,  // RGBA8888
    kNone,
    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB,  // BGRA8888
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    KIV_GXM_TEXTURE_FORMAT_U8_R111,    // A8
    KIV_GXM_TEXTURE_FORMAT_U8_1RRR,    // L8
    KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR,  // DXT1
    kNone,
    KIV_GXM_TEXTURE_FORMAT_UBC2_ABGR,  // DXT3
    kNone,
    KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR,  // DXT5
    KIV_GXM_TEXTURE_FORMAT_P4_ABGR,    // index4
    KIV_GXM_TEXTURE_FORMAT_P8_ABGR,    // index8
    kNone,
    kNone,
    kNone,
    kNone,
    KIV_GXM_TEXTURE_FORMAT_YVU420P2_CSC0,  // YUV420P2
    KIV_GXM_TEXTURE_FORMAT_YUV420P3_CSC0,  // YUV420P3
    KIV_GXM_TEXTURE_FORMAT_PVRT2BPP_ABGR,
    KIV_GXM_TEXTURE_FORMAT_PVRT4BPP_ABGR,
    KIV_GXM_TEXTURE_FORMAT_PVRTII2BPP_ABGR,
    KIV_GXM_TEXTURE_FORMAT_PVRTII4BPP_ABGR,
};

const uint32_t s_depth_pixel_format[2] = {KIV_GXM_TEXTURE_FORMAT_U16_000R,
                                          KIV_GXM_TEXTURE_FORMAT_F32M_000R};

}  // namespace

uint32_t SurfaceBase::ConvertPixelFormat(ImageMode mode) {
    if (mode >= 0 && mode <= 32) return s_pixel_format[mode];
    if (mode == ImageMode_depth16 || mode == ImageMode_depth32)
        return s_depth_pixel_format[mode - 100];
    return kNone;
}

}  // namespace quv::graph
