// The rotate and flip kernels and their pixel movers for 8-, 16- and 32-bit pixels.
#include "misc/image/filter/rotate_flip.h"

#include <cstdint>

#include "std/stdc/kiv_quv_stdio.h"

// The source position of destination pixel (x, y) of a W x H destination.
template <class T>
bool _Rotate(T dst, T src, int dstpitch, int srcpitch, quv::image::ImageExtent ext, ImageMode mode,
             quv::image::ImageRotateType type) {
    using namespace quv::image;
    // T must point to pixels of this size, which ByPixelWidth arranges. Pitches become steps in
    // pixels, so they should be multiples of the pixel size.
    int bytes = int(ImageAttribute::GetPixelSize(mode) / 8);
    int dstep = dstpitch / bytes, sstep = srcpitch / bytes;
    int W = ext.w, H = ext.h;
    // The range test relies on the half turn lying between the two quarter turns in the
    // enumeration. It runs before any pixel is written.
    if (type < ImageRotateType_Degree90 || type > ImageRotateType_Degree270) {
        kiv_quv_printf("ImageRotateType is unknown\n");
        return false;
    }
    // The loop walks the destination, so each of its pixels is written exactly once. Source and
    // destination must not overlap, since a pixel could be overwritten before it is read.
    for (int y = 0; y < H; ++y) {
        T row = dst + ptrdiff_t(y) * dstep;
        for (int x = 0; x < W; ++x) {
            // For the quarter turns the source is H wide and W high. With W = 2 and H = 3,
            // Degree90 fills (0, 0) from source (0, 1), the bottom left corner, which is a
            // clockwise turn; Degree270 fills it from (2, 0), the top right.
            int sx, sy;
            if (type == ImageRotateType_Degree90)
                sx = y, sy = W - 1 - x;
            else if (type == ImageRotateType_Degree180)
                sx = W - 1 - x, sy = H - 1 - y;
            else
                sx = H - 1 - y, sy = x;
            row[x] = src[ptrdiff_t(sy) * sstep + sx];
        }
    }
    return true;
}

// Source and destination have the same extent here; pitches are handled as in _Rotate, and the
// buffers must likewise be separate.
template <class T>
bool _Flip(T dst, T src, int dstpitch, int srcpitch, quv::image::ImageExtent ext, ImageMode mode,
           quv::image::ImageFlipType type) {
    using namespace quv::image;
    int bytes = int(ImageAttribute::GetPixelSize(mode) / 8);
    int dstep = dstpitch / bytes, sstep = srcpitch / bytes;
    if (type != ImageFlipType_LeftRight && type != ImageFlipType_TopButtom) {
        kiv_quv_printf("ImageFlipType is unknown\n");
        return false;
    }
    for (int y = 0; y < ext.h; ++y) {
        T row = dst + ptrdiff_t(y) * dstep;
        for (int x = 0; x < ext.w; ++x) {
            bool lr = type == ImageFlipType_LeftRight;
            // Just one coordinate is mirrored: in a row 5 wide, LeftRight fills x = 0 from column
            // 4 and leaves the middle column 2 in place.
            int sx = lr ? ext.w - 1 - x : x, sy = lr ? y : ext.h - 1 - y;
            row[x] = src[ptrdiff_t(sy) * sstep + sx];
        }
    }
    return true;
}

namespace quv::image::filter {

namespace {

// Runs `mover` on the pixel width of the mode.
template <class Mover>
bool ByPixelWidth(ImageBuffer* dstimage, const ImageBuffer* srcimage, ImageExtent ext,
                  ImageMode mode, ImageFormat format, const char* name, Mover mover) {
    // ext is the destination's extent, so for a quarter turn this measures the turned image.
    if (!dstimage || !dstimage->buff ||
        dstimage->size < ImageAttribute::CalcMemSize(ext.w, ext.h, 1, 1, mode, format)) {
        kiv_quv_printf("argument error in %s\n", name);
        return false;
    }
    void* d = dstimage->buff;
    void* s = srcimage->buff;
    // Moving pixels depends on their width only, so the mover gets pointers of an unsigned type of
    // that width.
    switch (mode) {
        case ImageMode_XBGR0565:
        case ImageMode_ABGR1555:
        case ImageMode_ABGR4444:
        case ImageMode_index16:
            return mover(static_cast<uint16_t*>(d), static_cast<uint16_t*>(s));
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_index32:
            return mover(static_cast<uint32_t*>(d), static_cast<uint32_t*>(s));
        case ImageMode_index8:
            return mover(static_cast<uint8_t*>(d), static_cast<uint8_t*>(s));
        // Two of these pixels share a byte, which the movers, stepping by whole elements, cannot
        // address.
        case ImageMode_index4:
            kiv_quv_printf("format unsupported in %s\n", name);
            return false;
        default:
            kiv_quv_printf("format unsuppoted in %s\n", name);
            return false;
    }
}

}  // namespace

bool Rotate(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
            ImageExtent ext, ImageMode mode, ImageFormat format, ImageRotateType type) {
    // The generic lambda is instantiated once for each pointer type, which is how T of _Rotate
    // gets chosen. Capturing by reference is fine because the mover runs before this call returns.
    return ByPixelWidth(dstimage, srcimage, ext, mode, format, "Rotate", [&](auto d, auto s) {
        return _Rotate(d, s, dstpitch, srcpitch, ext, mode, type);
    });
}

bool Flip(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format, ImageFlipType type) {
    return ByPixelWidth(dstimage, srcimage, ext, mode, format, "Flip", [&](auto d, auto s) {
        return _Flip(d, s, dstpitch, srcpitch, ext, mode, type);
    });
}

}  // namespace quv::image::filter
