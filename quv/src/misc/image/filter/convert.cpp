// The mode conversion kernel over the conversion row loops. Block compression is not done.
#include "misc/image/filter/convert.h"

#include "misc/image/filter/row_loops.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image::filter {

namespace {

// Writes 32-bit pixels from any source mode the switch lists. Each failure returns before a pixel
// is written.
bool ConvertMode32(ImageBuffer* dstimage, const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                   int dstpitch, int srcpitch, ImageExtent ext, ImageMode mode, ImageFormat format,
                   ImageMode dstmode) {
    // The size is computed for dstmode, since a 16-bit or indexed source grows on its way to 32
    // bits. srcimage is dereferenced without a test, so the caller must pass a valid one.
    if (!dstimage || !dstimage->buff ||
        dstimage->size < ImageAttribute::CalcMemSize(ext.w, ext.h, 1, 1, dstmode, format)) {
        kiv_quv_printf("argument error in %s\n", "_ConvertMode32");
        return false;
    }
    ImageConvertObj1 table;
    // A null table is acceptable here: only the indexed modes look colours up, and they are turned
    // away below when the palette or its buffer is missing.
    table.SetCLUT(srcclut ? static_cast<const uint32_t*>(srcclut->buff) : nullptr);
    void* out = dstimage->buff;
    const void* in = srcimage->buff;
    bool indexed = mode == ImageMode_index4 || mode == ImageMode_index8;
    if (indexed && (!srcclut || !srcclut->buff)) {
        kiv_quv_printf("format unsupported in %s\n", "_ConvertMode32");
        return false;
    }
    // The row loop is chosen by the source pixel's width, and the object passed to it does the
    // conversion of a single pixel.
    switch (mode) {
        case ImageMode_XBGR0565:
            Loop16w32b(out, in, dstpitch, srcpitch, ext, ImageConvertObj2());
            return true;
        case ImageMode_ABGR1555:
            Loop16w32b(out, in, dstpitch, srcpitch, ext, ImageConvertObj3());
            return true;
        case ImageMode_ABGR4444:
            Loop16w32b(out, in, dstpitch, srcpitch, ext, ImageConvertObj4());
            return true;
        // Both 32-bit modes are copied without reordering channels, and dstmode does not alter
        // that.
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
            Loop32dw32dw(out, in, dstpitch, srcpitch, ext, ImageCopyObj());
            return true;
        case ImageMode_index4:
            Loop4b32dw(out, in, dstpitch, srcpitch, ext, table);
            return true;
        case ImageMode_index8:
            Loop8b32dw(out, in, dstpitch, srcpitch, ext, table);
            return true;
        default:
            kiv_quv_printf("format unsupported in %s\n", "_ConvertMode32");
            return false;
    }
}

}  // namespace

// Dispatches on the destination mode. Only the two 32-bit ones lead to a conversion; DXT5 gets a
// branch of its own to log the call's arguments before failing, and other modes fail with just the
// short message.
bool ConvertMode(ImageBuffer* dstimage, const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                 int dstpitch, int srcpitch, ImageExtent ext, ImageMode mode, ImageFormat format,
                 ImageMode dstmode) {
    if (dstmode == ImageMode_ABGR8888 || dstmode == ImageMode_RGBA8888)
        return ConvertMode32(dstimage, srcimage, srcclut, dstpitch, srcpitch, ext, mode, format,
                             dstmode);
    if (dstmode == ImageMode_DXT5) {
        kiv_quv_printf(
            "dstimage = 0x%p, srcimage = 0x%p, srcclut = 0x%p, dstpitch = %d, srcpitch = %d, "
            "ext = (%d, %d), mode = %d, format = %d\n",
            static_cast<void*>(dstimage), static_cast<const void*>(srcimage),
            static_cast<const void*>(srcclut), dstpitch, srcpitch, ext.w, ext.h, mode, format);
        // Nothing compresses to DXT5 here: a success would hand out unwritten pixels.
        kiv_quv_printf("format unsupported in %s\n", "ConvertMode");
        return false;
    }
    kiv_quv_printf("format unsupported in %s\n", "ConvertMode");
    return false;
}

}  // namespace quv::image::filter
