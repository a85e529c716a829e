// The pixel format every surface and colour table carries, and the GPU texture format of each
// pixel mode.
#pragma once

#include <cstdint>

#include "graphics/arl/gxm/arl_types.h"

namespace quv::graph {

class SurfaceBase {
public:
    static constexpr uint32_t kNoFormat = 0xFFFFFFFF;

    explicit SurfaceBase(ImageMode format = ImageMode_NONE)
        : m_format(format), m_pixel_bits(GetPixelBits(format)) {}
    virtual ~SurfaceBase() = default;

    // log2 of the bits of one pixel; 0 for modes without a fixed pixel size.
    static int32_t GetPixelBits(ImageMode mode);
    // Bytes that n pixels take, rounded up to a whole byte.
    int32_t PixelsToBytes(int32_t n) const { return ((n << m_pixel_bits) + 7) >> 3; }
    // Only to a mode of the same pixel size; 0x80AF2201 otherwise.
    int32_t SetPixelFormat(ImageMode mode);
    ImageMode GetFormat() const { return m_format; }
    // Modes 0 to 32 and the two depth modes; kNoFormat for every other mode.
    static uint32_t ConvertPixelFormat(ImageMode mode);
    uint32_t GetDevicePixelFormat() const { return ConvertPixelFormat(m_format); }

    ImageMode m_format;
    int32_t m_pixel_bits;
};

}  // namespace quv::graph
