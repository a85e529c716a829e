// Pixel modes to GPU texture formats.
#include "graphics/surface/hux/surface_format.h"

#include <kiv/gxm.h>

namespace quv::graph {
namespace {

// Answers two questions about a pixel mode: how large a pixel is, as the log2 of its bits, and
// which GPU texture format it has. SurfaceBase stores the first at construction, and surfaces
// shift by it to turn pixels into bytes and back. The format is looked up on demand in two tables
// whose layout follows the numeric values of ImageMode.
constexpr uint32_t kNone = SurfaceBase::kNoFormat;

// Indexed by the mode's own value, so the order and the kNone gaps must stay: RGBA8888 is entry 4
// and BGRA8888 entry 6.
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

// Indexed by mode - 100, which puts depth16 at 0 and depth32 at 1.
const uint32_t s_depth_pixel_format[2] = {KIV_GXM_TEXTURE_FORMAT_U16_000R,
                                          KIV_GXM_TEXTURE_FORMAT_F32M_000R};

}  // namespace

// The result is a shift count: 5 stands for 32 bits, so in PixelsToBytes 10 pixels take 10 << 5 =
// 320 bits, or 40 bytes.
int32_t SurfaceBase::GetPixelBits(ImageMode mode) {
    switch (mode) {
        case ImageMode_DXT1:
        case ImageMode_index4:
            return 2;
        case ImageMode_A8:
        case ImageMode_L8:
        case ImageMode_DXT2:
        case ImageMode_DXT3:
        case ImageMode_DXT4:
        case ImageMode_DXT5:
        case ImageMode_index8:
        case ImageMode_YUV420P2:
        case ImageMode_YUV420P3:
        case ImageMode_PVRT2BPP:
        case ImageMode_PVRT4BPP:
        case ImageMode_PVRTII2BPP:
        case ImageMode_PVRTII4BPP:
            return 3;
        case ImageMode_XBGR0565:
        case ImageMode_ABGR1555:
        case ImageMode_ABGR4444:
        case ImageMode_index16:
        case ImageMode_depth16:
            return 4;
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_ARGB8888:
        case ImageMode_BGRA8888:
        case ImageMode_XCRYCB8888:
        case ImageMode_CRYCBX8888:
        case ImageMode_index32:
        case ImageMode_depth32:
        case ImageMode_A32FP:
            return 5;
        case ImageMode_WZYX16FP:
        case ImageMode_XCRYCB16FP:
            return 6;
        case ImageMode_WZYX32FP:
            return 7;
        default:
            return 0;
    }
}

int32_t SurfaceBase::SetPixelFormat(ImageMode mode) {
    // Equal pixel size keeps m_pixel_bits and sizes computed from it valid: RGBA8888 to BGRA8888
    // passes (5 and 5), RGBA8888 to L8 does not (5 and 3).
    if (GetPixelBits(mode) != m_pixel_bits) return int32_t(0x80AF2201);
    m_format = mode;
    return 0;
}

uint32_t SurfaceBase::ConvertPixelFormat(ImageMode mode) {
    if (mode >= 0 && mode <= 32) return s_pixel_format[mode];
    if (mode == ImageMode_depth16 || mode == ImageMode_depth32)
        return s_depth_pixel_format[mode - 100];
    return kNone;
}

}  // namespace quv::graph
