// Nearest-neighbour samplers, the resize dispatch and the box reductions.
#include "misc/image/filter/resize.h"

#include <emmintrin.h>

#include "misc/image/filter/zoom.h"
#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Source column of every destination column; null (with the layer's out-of-memory word)
// when the table cannot be had.
int32_t* ColumnTable(ImageExtent ext, ImageExtent dstext, memory::HeapAllocator* allocator) {
    // One int32_t for each destination column. The caller owns the table and hands it back with
    // MemFree on the same allocator.
    auto* table = static_cast<int32_t*>(MemAlloc(allocator, sizeof(int32_t) * size_t(dstext.w)));
    if (!table) {
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return nullptr;
    }
    // Sampling at pixel centres keeps the choice symmetric. Shrinking 8 columns to 4 gives step 2
    // and columns 1, 3, 5, 7; stretching 2 to 4 gives step 0.5 and columns 0, 0, 1, 1.
    float step = float(ext.w) / float(dstext.w);
    for (int x = 0; x < dstext.w; ++x) table[x] = int32_t((float(x) + 0.5f) * step);
    return table;
}

// The vertical twin of ColumnTable, worked out row by row instead of stored. The result never
// falls as y grows, so equal source rows are always neighbours and the samplers need to remember
// only the last one.
int32_t SourceRow(int y, ImageExtent ext, ImageExtent dstext) {
    return int32_t((float(y) + 0.5f) * (float(ext.h) / float(dstext.h)));
}

}  // namespace

}  // namespace quv::image

// Nearest-neighbour sampling of T-sized pixels; a row whose source row repeats is a copy of
// the row before.
template <class T>
bool _Zoom(T dst, T src, int dstpitch, int srcpitch, quv::image::ImageExtent ext, ImageMode mode,
           quv::image::ImageExtent dstext, quv::image::ImageResizeType,
           quv::memory::HeapAllocator* allocator) {
    using namespace quv::image;
    // T is a pointer type, and its pixel size must agree with the mode, which the switch in Resize
    // sees to. A mode under 8 bits a pixel would make bytes 0 and the divisions below undefined.
    int bytes = int(ImageAttribute::GetPixelSize(mode) / 8);
    int dstep = dstpitch / bytes, sstep = srcpitch / bytes;
    int32_t* table = ColumnTable(ext, dstext, allocator);
    if (!table) return false;
    // No source row is -1, so row 0 is always sampled and the copy below never reaches back before
    // the start of dst.
    int32_t previous = -1;
    for (int y = 0; y < dstext.h; ++y) {
        T row = dst + ptrdiff_t(y) * dstep;
        int32_t sy = SourceRow(y, ext, dstext);
        if (sy == previous) {
            // Only the dstext.w pixels are copied; padding at the end of the destination row keeps
            // its old bytes.
            kiv_quv_memcpy(row, row - dstep, size_t(dstext.w) * sizeof(*dst));
            continue;
        }
        previous = sy;
        T in = src + ptrdiff_t(sy) * sstep;
        // Pixels are moved as whole units, so index values and packed colours come through
        // unchanged.
        for (int x = 0; x < dstext.w; ++x) row[x] = in[table[x]];
    }
    MemFree(allocator, table);
    return true;
}

namespace quv::image {

namespace {

// The 4-bit counterpart of _Zoom. Two pixels share a byte, so rows are addressed in bytes by the
// pitch itself and single pixels are picked out by nibble.
bool Zoom4(unsigned char* dst, const unsigned char* src, int dstpitch, int srcpitch,
           ImageExtent ext, ImageExtent dstext, memory::HeapAllocator* allocator) {
    int32_t* table = ColumnTable(ext, dstext, allocator);
    if (!table) return false;
    int32_t previous = -1;
    for (int y = 0; y < dstext.h; ++y) {
        unsigned char* row = dst + ptrdiff_t(y) * dstpitch;
        int32_t sy = SourceRow(y, ext, dstext);
        if (sy == previous) {
            // The whole pitch is copied, which includes the last, half-used byte of an odd width.
            kiv_quv_memcpy(row, row - dstpitch, size_t(dstpitch));
            continue;
        }
        previous = sy;
        const unsigned char* in = src + ptrdiff_t(sy) * srcpitch;
        for (int x = 0; x < dstext.w; ++x) {
            int s = table[x];
            // Even columns sit in the low nibble and odd ones in the high nibble: in a byte 0x5A,
            // pixel 0 is 0xA and pixel 1 is 0x5.
            unsigned v = (s & 1) ? in[s / 2] >> 4 : in[s / 2] & 0x0F;
            // Each write replaces one nibble and keeps its neighbour, so an even and an odd x
            // together fill a byte. On a sampled row of odd width, the last high nibble keeps what
            // the buffer held.
            unsigned char& out = row[x / 2];
            out = (x & 1) ? static_cast<unsigned char>((out & 0x0F) | (v << 4))
                          : static_cast<unsigned char>((out & 0xF0) | v);
        }
    }
    MemFree(allocator, table);
    return true;
}

}  // namespace

namespace filter {

// Nearest-neighbour goes by pixel width to _Zoom or Zoom4; every other type goes to the filtered
// zoom. False means a refused argument or mode, or a failed allocation.
bool Resize(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
            ImageExtent ext, ImageMode mode, ImageFormat format, ImageExtent dstext,
            ImageResizeType type, memory::HeapAllocator* allocator) {
    // The destination must exist and hold a whole dstext image of this mode and format before
    // either buffer is used.
    if (!dstimage || !dstimage->buff ||
        dstimage->size < ImageAttribute::CalcMemSize(dstext.w, dstext.h, 1, 1, mode, format)) {
        kiv_quv_printf("format unsupported in %s\n", "Resize");
        return false;
    }
    void* dst = dstimage->buff;
    void* src = srcimage->buff;
    if (type == ImageResizeType_NearestNeighbor) {
        // Sampling never looks inside a pixel, so modes are grouped by width alone: 16, 32 or 8
        // bits, with 4-bit indices apart because they have no addressable pixel.
        switch (mode) {
            case ImageMode_XBGR0565:
            case ImageMode_ABGR1555:
            case ImageMode_ABGR4444:
            case ImageMode_index16:
                return _Zoom(static_cast<uint16_t*>(dst), static_cast<uint16_t*>(src), dstpitch,
                             srcpitch, ext, mode, dstext, type, allocator);
            case ImageMode_ABGR8888:
            case ImageMode_RGBA8888:
            case ImageMode_index32:
                return _Zoom(static_cast<uint32_t*>(dst), static_cast<uint32_t*>(src), dstpitch,
                             srcpitch, ext, mode, dstext, type, allocator);
            case ImageMode_index8:
                return _Zoom(static_cast<uint8_t*>(dst), static_cast<uint8_t*>(src), dstpitch,
                             srcpitch, ext, mode, dstext, type, allocator);
            case ImageMode_index4:
                return Zoom4(static_cast<unsigned char*>(dst), static_cast<unsigned char*>(src),
                             dstpitch, srcpitch, ext, dstext, allocator);
            default:
                kiv_quv_printf("format unsuppoted in %s\n", "Resize");
                return false;
        }
    }
    // The filters blend pixels byte by byte, which has meaning only for four 8-bit channels.
    // Blended indices or packed 5-6-5 values would be unrelated colours.
    if (mode != ImageMode_ABGR8888 && mode != ImageMode_RGBA8888) {
        kiv_quv_printf("format unsuppoted in %s\n", "Resize");
        return false;
    }
    // An unknown resize type gets this far and is turned down by SetFilter, which comes back here
    // as false.
    return ZoomRGBA8888(dst, src, dstpitch, srcpitch, ext, mode, dstext, type, allocator);
}

namespace {

// Each byte of an output pixel: the mean of an n x n block of source pixels, truncated.
template <int n>
void BoxReduce(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth,
               int srcheight) {
    // Whole blocks only: a 7-pixel row halved gives 3 pixels, and the seventh source column is
    // never read. Leftover rows are dropped in the same way.
    int width = srcwidth / n, height = srcheight / n;
    auto* out = static_cast<unsigned char*>(dstbuf);
    auto* in = static_cast<const unsigned char*>(srcbuf);
    for (int y = 0; y < height; ++y, out += dstpitch, in += ptrdiff_t(n) * srcpitch) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < n; ++dy)
                    for (int dx = 0; dx < n; ++dx)
                        sum += in[ptrdiff_t(dy) * srcpitch + (x * n + dx) * 4 + c];
                // Division cuts off the fraction: bytes 1, 2, 2, 2 add up to 7 and give 1. The
                // vector kernels must truncate too, or the result would depend on buffer
                // alignment.
                out[x * 4 + c] = static_cast<unsigned char>(sum / (n * n));
            }
        }
    }
}

// The vector form of the same rule, 16 source bytes a row a step; the sums fit 16 bits.
bool Aligned16(const void* p, int pitch) {
    // The pitch is tested along with the pointer so that every row starts on a 16-byte boundary,
    // not just the first.
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0 && (pitch & 15) == 0;
}

// Picks the path, not the result: the vector and scalar forms give the same bytes.
template <int n>
bool VectorPathFits(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth) {
    // For n = 2 and a 6-pixel row the pitch must be at least 32: (6 / 2) * 8 = 24, rounded up to a
    // multiple of 16.
    return Aligned16(dstbuf, dstpitch) && Aligned16(srcbuf, srcpitch) &&
           srcpitch >= (((srcwidth / n) * 8 + 15) & ~15);
}

// Writes one output row from two source rows; width counts output pixels, each taking 8 bytes from
// either row.
void HalfRowsSse2(uint8_t* out, const uint8_t* row0, const uint8_t* row1, int width) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + x * 8));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + x * 8));
        // Bytes are widened to 16 bits before adding, since four of them can reach 1020. lo then
        // holds the vertical sums of two neighbouring source pixels, hi those of the next two.
        __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        // Shifting by 8 bytes lays the right pixel's four channels over the left one's, so the low
        // half becomes the full 2 x 2 sum. The upper half is leftover and is ignored by the
        // unpacklo_epi64 below.
        lo = _mm_add_epi16(lo, _mm_srli_si128(lo, 8));
        hi = _mm_add_epi16(hi, _mm_srli_si128(hi, 8));
        __m128i sum = _mm_srli_epi16(_mm_unpacklo_epi64(lo, hi), 2);
        // Exactly 8 bytes, two pixels, are stored, so the last pair does not write past width.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 4), _mm_packus_epi16(sum, zero));
    }
    // At most one pixel is left, when width is odd. It is done in plain code with the same
    // truncation.
    for (; x < width; ++x)
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = uint8_t(
                (row0[x * 8 + c] + row0[x * 8 + 4 + c] + row1[x * 8 + c] + row1[x * 8 + 4 + c]) /
                4);
}

// Writes one output row from four source rows. An output pixel takes 16 bytes, four source pixels,
// from each of them.
void QuarterRowsSse2(uint8_t* out, const uint8_t* in, int srcpitch, int width) {
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < width; ++x) {
        __m128i sum = zero;
        for (int r = 0; r < 4; ++r) {
            __m128i v = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(in + ptrdiff_t(r) * srcpitch + x * 16));
            // Each row adds pixels 0 and 2 in the low half and 1 and 3 in the high half. After
            // four rows a lane is at most 8 * 255 = 2040.
            sum = _mm_add_epi16(
                sum, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
        }
        // Folding the halves together completes the 16-pixel sum, at most 4080, and the shift by 4
        // divides it by 16.
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 4);
        int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, zero));
        kiv_quv_memcpy(out + x * 4, &packed, 4);
    }
}

// Argument checks shared by the two ImageBuffer overloads; name only labels the message. Only
// RGBA8888 is accepted here.
template <int n>
bool BoxReduceChecked(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch,
                      int srcpitch, ImageExtent ext, ImageMode mode, const char* name) {
    // The size needed is that of a tightly packed result: a 10 x 6 source at n = 4 needs 2 * 1 * 4
    // = 8 bytes. The product is taken in 64 bits so that large extents do not wrap.
    if (!dstimage || !dstimage->buff ||
        dstimage->size < uint64_t(ext.w / n) * uint64_t(ext.h / n) * 4 ||
        mode != ImageMode_RGBA8888) {
        kiv_quv_printf("argument error in %s\n", name);
        return false;
    }
    if (n == 2)
        ResizeHalf(dstimage->buff, srcimage->buff, dstpitch, srcpitch, ext.w, ext.h);
    else
        ResizeQuarter(dstimage->buff, srcimage->buff, dstpitch, srcpitch, ext.w, ext.h);
    return true;
}

}  // namespace

// Raw form without argument checks: the caller vouches for both buffers, 4-byte pixels and pitches
// in bytes. The destination receives srcwidth / 2 by srcheight / 2 pixels.
void ResizeHalf(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth,
                int srcheight) {
    if (!VectorPathFits<2>(dstbuf, srcbuf, dstpitch, srcpitch, srcwidth))
        return BoxReduce<2>(dstbuf, srcbuf, dstpitch, srcpitch, srcwidth, srcheight);
    auto* out = static_cast<uint8_t*>(dstbuf);
    auto* in = static_cast<const uint8_t*>(srcbuf);
    for (int y = 0; y < srcheight / 2; ++y, out += dstpitch, in += ptrdiff_t(2) * srcpitch)
        HalfRowsSse2(out, in, in + srcpitch, srcwidth / 2);
}

bool ResizeHalf(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                ImageExtent ext, ImageMode mode) {
    return BoxReduceChecked<2>(dstimage, srcimage, dstpitch, srcpitch, ext, mode, "ResizeHalf");
}

// Works like the raw ResizeHalf with blocks of 4 x 4, so a source under 4 pixels wide or high
// writes nothing.
void ResizeQuarter(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth,
                   int srcheight) {
    if (!VectorPathFits<4>(dstbuf, srcbuf, dstpitch, srcpitch, srcwidth))
        return BoxReduce<4>(dstbuf, srcbuf, dstpitch, srcpitch, srcwidth, srcheight);
    auto* out = static_cast<uint8_t*>(dstbuf);
    auto* in = static_cast<const uint8_t*>(srcbuf);
    for (int y = 0; y < srcheight / 4; ++y, out += dstpitch, in += ptrdiff_t(4) * srcpitch)
        QuarterRowsSse2(out, in, srcpitch, srcwidth / 4);
}

bool ResizeQuarter(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                   ImageExtent ext, ImageMode mode) {
    return BoxReduceChecked<4>(dstimage, srcimage, dstpitch, srcpitch, ext, mode, "ResizeQuarter");
}

}  // namespace filter

}  // namespace quv::image
