// The copy kernel over the plain row loops.
#include "misc/image/filter/copy.h"

#include "misc/image/filter/row_loops.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image::filter {

// Checks the destination against the size of ext in the given mode. The source pointer and the
// pitches are the caller's responsibility.
bool Copy(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format) {
    if (!dstimage || !dstimage->buff ||
        dstimage->size < ImageAttribute::CalcMemSize(ext.w, ext.h, 1, 1, mode, format)) {
        kiv_quv_printf("argument error in %s\n", "Copy");
        return false;
    }
    void* out = dstimage->buff;
    const void* in = srcimage->buff;
    // Only the storage width matters, as the pixels are not interpreted.
    switch (mode) {
        case ImageMode_XBGR0565:
        case ImageMode_ABGR1555:
        case ImageMode_ABGR4444:
        case ImageMode_index16:
            Loop16w16w(out, in, dstpitch, srcpitch, ext, ImageCopyObj());
            return true;
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_index32:
            Loop32dw32dw(out, in, dstpitch, srcpitch, ext, ImageCopyObj());
            return true;
        // DXT1 packs 4x4 pixels into 8 bytes, which is 4 bits a pixel, the same as index4.
        case ImageMode_DXT1:
        case ImageMode_index4:
            Loop4b4b(out, in, dstpitch, srcpitch, ext, ImageCopyObj());
            return true;
        // DXT3 and DXT5 use 16 bytes for 4x4 pixels, one byte a pixel. An 8x8 image therefore
        // takes 64 bytes, just as in index8.
        case ImageMode_DXT3:
        case ImageMode_DXT5:
        case ImageMode_index8:
            Loop8b8b(out, in, dstpitch, srcpitch, ext, ImageCopyObj());
            return true;
        default:
            kiv_quv_printf("format unsupported in %s\n", "Copy");
            return false;
    }
}

}  // namespace quv::image::filter
