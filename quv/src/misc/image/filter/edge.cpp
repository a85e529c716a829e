// Copy with edge, fade with edge and transparentize.
#include "misc/image/filter/edge.h"

#include "misc/image/filter/row_loops.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image::filter {

namespace {

// The size is always computed for RGBA8888, whatever the source mode, because the filters here
// write 4 bytes a pixel.
bool CheckRgbaDestination(const ImageBuffer* dstimage, ImageExtent ext, ImageFormat format,
                          const char* name) {
    if (!dstimage || !dstimage->buff ||
        dstimage->size <
            ImageAttribute::CalcMemSize(ext.w, ext.h, 1, 1, ImageMode_RGBA8888, format)) {
        kiv_quv_printf("argument error in %s\n", name);
        return false;
    }
    return true;
}

uint8_t* Pixel(void* base, int pitch, int x, int y) {
    // The casts make the products ptrdiff_t, so a large image does not overflow int.
    return static_cast<uint8_t*>(base) + ptrdiff_t(y) * pitch + ptrdiff_t(x) * 4;
}

}  // namespace

// Converts the source to 32 bits and surrounds it with a border extlines pixels wide. ext is the
// full destination, border included, so the source window is smaller: ext 20x12 with extlines 2
// reads 16x8 pixels. The inner image is written first because the border is built from the
// destination's own pixels.
bool CopyWithEdge(ImageBuffer* dstimage, const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                  int dstpitch, int srcpitch, ImageExtent ext, ImageMode mode, ImageFormat format,
                  unsigned extlines) {
    if (!CheckRgbaDestination(dstimage, ext, format, "CopyWithEdge")) return false;
    int e = int(extlines);
    ImageExtent inner{ext.w - 2 * e, ext.h - 2 * e};
    // The border must leave at least one inner pixel to repeat.
    if (inner.w < 1 || inner.h < 1) {
        kiv_quv_printf("argument error in %s\n", "CopyWithEdge");
        return false;
    }
    ImageConvertObj1 table;
    table.SetCLUT(srcclut ? static_cast<const uint32_t*>(srcclut->buff) : nullptr);
    void* out = dstimage->buff;
    const void* in = srcimage->buff;
    bool indexed = mode == ImageMode_index4 || mode == ImageMode_index8;
    if (indexed && (!srcclut || !srcclut->buff)) {
        kiv_quv_printf("format unsupported in %s\n", "CopyWithEdge");
        return false;
    }
    // The border code below relies on the inner image starting at (extlines, extlines) in the
    // destination.
    switch (mode) {
        case ImageMode_XBGR0565:
            Loop16w32b_WithEdge(out, in, dstpitch, srcpitch, inner, ImageConvertObj2(), extlines);
            break;
        case ImageMode_ABGR1555:
            Loop16w32b_WithEdge(out, in, dstpitch, srcpitch, inner, ImageConvertObj3(), extlines);
            break;
        case ImageMode_ABGR4444:
            Loop16w32b_WithEdge(out, in, dstpitch, srcpitch, inner, ImageConvertObj4(), extlines);
            break;
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
            Loop32dw32dw_WithEdge(out, in, dstpitch, srcpitch, inner, ImageCopyObj(), extlines);
            break;
        case ImageMode_index4:
            Loop4b32dw_WithEdge(out, in, dstpitch, srcpitch, inner, table, extlines);
            break;
        case ImageMode_index8:
            Loop8b32dw_WithEdge(out, in, dstpitch, srcpitch, inner, table, extlines);
            break;
        default:
            kiv_quv_printf("format unsupported in %s\n", "CopyWithEdge");
            return false;
    }
    // Without a border there is nothing to add, and the row e - 1 used below would lie above the
    // image.
    if (e == 0) return true;
    // Side borders repeat the row's outermost inner pixels with byte 0 cleared.
    for (int y = e; y < e + inner.h; ++y) {
        // Only the inner rows are handled here. With e = 2 and inner.w = 16, columns 0 and 1 copy
        // column 2, and columns 18 and 19 copy column 17.
        for (int x = 0; x < e; ++x) {
            kiv_quv_memcpy(Pixel(out, dstpitch, x, y), Pixel(out, dstpitch, e, y), 4);
            Pixel(out, dstpitch, x, y)[0] = 0;
            kiv_quv_memcpy(Pixel(out, dstpitch, e + inner.w + x, y),
                           Pixel(out, dstpitch, e + inner.w - 1, y), 4);
            Pixel(out, dstpitch, e + inner.w + x, y)[0] = 0;
        }
    }
    // Copies a row over its full width, so the side borders must be finished first: the corners
    // are filled from them.
    auto repeat_row = [&](int to, int from, bool clear) {
        kiv_quv_memcpy(Pixel(out, dstpitch, 0, to), Pixel(out, dstpitch, 0, from),
                       size_t(ext.w) * 4);
        if (clear)
            for (int x = 0; x < ext.w; ++x) Pixel(out, dstpitch, x, to)[0] = 0;
    };
    // The row next to the image is copied from it and cleared. The rows further out then copy that
    // row, byte 0 already being 0: for e = 3, row 2 comes from row 3, and rows 0 and 1 from row 2.
    repeat_row(e - 1, e, true);
    for (int y = 0; y < e - 1; ++y) repeat_row(y, e - 1, false);
    int bottom = e + inner.h;
    repeat_row(bottom, bottom - 1, true);
    // The bottom mirrors this, working outwards from the first row below the inner image.
    for (int y = bottom + 1; y < ext.h; ++y) repeat_row(y, bottom, false);
    return true;
}

// Copies the image and sets the alpha of its outermost ring of pixels to 0, leaving their colour
// as it was. ext must be at least 1x1, since the first and last row and column are written
// unconditionally.
bool FadeWithEdge(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                  ImageExtent ext, ImageMode mode, ImageFormat format) {
    if (mode != ImageMode_RGBA8888) {
        kiv_quv_printf("argument error in %s\n", "FadeWithEdge");
        return false;
    }
    if (!CheckRgbaDestination(dstimage, ext, format, "FadeWithEdge")) return false;
    void* out = dstimage->buff;
    Loop32dw32dw(out, srcimage->buff, dstpitch, srcpitch, ext, ImageCopyObj());
    for (int x = 0; x < ext.w; ++x) {
        Pixel(out, dstpitch, x, 0)[3] = 0;
        Pixel(out, dstpitch, x, ext.h - 1)[3] = 0;
    }
    // The corners are set a second time here, which changes nothing.
    for (int y = 0; y < ext.h; ++y) {
        Pixel(out, dstpitch, 0, y)[3] = 0;
        Pixel(out, dstpitch, ext.w - 1, y)[3] = 0;
    }
    return true;
}

// Copies the image and gives every pixel the same alpha. The value replaces the source alpha and
// is not multiplied with it.
bool Transparentize(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                    ImageExtent ext, ImageMode mode, ImageFormat format, float alpha) {
    if (mode != ImageMode_RGBA8888) {
        kiv_quv_printf("argument error in %s\n", "Transparentize");
        return false;
    }
    if (!CheckRgbaDestination(dstimage, ext, format, "Transparentize")) return false;
    void* out = dstimage->buff;
    Loop32dw32dw(out, srcimage->buff, dstpitch, srcpitch, ext, ImageCopyObj());
    // The range is tested on the float before the conversion to an integer, which truncates: 0.5
    // gives 127.5 and is stored as 127, while 1.0 and above give 255.
    float scaled = alpha * 255.0f;
    // A NaN alpha gives 0, as below the range.
    uint8_t a = !(scaled > 0.0f) ? 0 : scaled >= 255.0f ? 255 : uint8_t(int(scaled));
    for (int y = 0; y < ext.h; ++y)
        for (int x = 0; x < ext.w; ++x) Pixel(out, dstpitch, x, y)[3] = a;
    return true;
}

}  // namespace quv::image::filter
