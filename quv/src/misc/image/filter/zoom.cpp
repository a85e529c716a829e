// Filter kernels, contribution lists and the two passes of the filtered zoom.
#include "misc/image/filter/zoom.h"

#include <emmintrin.h>

#include <cmath>

#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

namespace filter_kernel {

// Open at one end so that a sample midway between two pixels takes only one: for centre 1.5, pixel
// 1 has t = 0.5 and counts, pixel 2 has t = -0.5 and does not.
float box_filter(float t) {
    return (t > -0.5f && t <= 0.5f) ? 1.0f : 0.0f;
}

float triangle_filter(float t) {
    float a = std::fabs(t);
    return a < 1.0f ? 1.0f - a : 0.0f;
}

float bell_filter(float t) {
    float a = std::fabs(t);
    if (a < 0.5f) return 0.75f - a * a;
    if (a < 1.5f) return 0.5f * (a - 1.5f) * (a - 1.5f);
    return 0.0f;
}

float hermit_filter(float t) {
    float a = std::fabs(t);
    return a < 1.0f ? (2.0f * a - 3.0f) * a * a + 1.0f : 0.0f;
}

// Two cubic pieces that meet at a = 1 with the value 1/6 and fall to 0 at a = 2.
float b_spline_filter(float t) {
    float a = std::fabs(t);
    if (a < 1.0f) return 0.5f * a * a * a - a * a + 0.6666667f;
    if (a < 2.0f) return (2.0f - a) * (2.0f - a) * (2.0f - a) * 0.16666667f;
    return 0.0f;
}

// The pieces meet at a = 1 with about 0.056. The outer one dips below zero, about -0.035 at a =
// 1.5, so a weighted sum can leave 0 .. 255.
float mitchell_filter(float t) {
    float a = std::fabs(t);
    if (a < 1.0f) return (7.0f * a * a * a - 12.0f * a * a + 5.3333335f) / 6.0f;
    if (a < 2.0f) return (-2.3333333f * a * a * a + 12.0f * a * a - 20.0f * a + 10.666667f) / 6.0f;
    return 0.0f;
}

namespace {
float sinc(float x) {
    // The limit at zero, where the quotient would be 0 / 0.
    if (x == 0.0f) return 1.0f;
    x *= 3.1415927f;
    return std::sin(x) / x;
}
}  // namespace

// A sinc faded out by a wider sinc that reaches 0 at a = 3. It has negative parts, such as about
// -0.135 at a = 1.5.
float lanczos3_filter(float t) {
    float a = std::fabs(t);
    return a < 3.0f ? sinc(a) * sinc(a / 3.0f) : 0.0f;
}

}  // namespace filter_kernel

// Gives the kernel and the distance from the centre over which InitZoom gathers pixels. An unknown
// type leaves both outputs untouched.
bool SetFilter(ImageResizeType type, float (**filter)(float), float* support) {
    using namespace filter_kernel;
    switch (type) {
        case ImageResizeType_NearestNeighbor:
        case ImageResizeType_BoxFilter:
            *filter = box_filter, *support = 0.5f;
            return true;
        case ImageResizeType_Linear:
            *filter = triangle_filter, *support = 1.0f;
            return true;
        case ImageResizeType_BellFilter:
            *filter = bell_filter, *support = 1.0f;
            return true;
        case ImageResizeType_HermitFilter:
            *filter = hermit_filter, *support = 1.0f;
            return true;
        case ImageResizeType_B_SplineFilter:
            *filter = b_spline_filter, *support = 2.0f;
            return true;
        case ImageResizeType_MitchellFilter:
            *filter = mitchell_filter, *support = 2.0f;
            return true;
        case ImageResizeType_Lanczos3Filter:
            *filter = lanczos3_filter, *support = 3.0f;
            return true;
        default:
            kiv_quv_printf("filter unsuppoted in %s\n", "SetFilter");
            return false;
    }
}

// Builds, for each output position along one axis, the list of source pixels and weights that make
// it up. The caller releases the result with EndZoom and the same out_length; null means that
// nothing is left to free.
CLIST* InitZoom(int in_length, int out_length, ImageResizeType type,
                memory::HeapAllocator* allocator) {
    float (*kernel)(float) = nullptr;
    float support = 0;
    if (!SetFilter(type, &kernel, &support)) return nullptr;
    auto* table = static_cast<CLIST*>(MemAlloc(allocator, sizeof(CLIST) * size_t(out_length)));
    if (!table) {
        kiv_quv_printf("contrib allocation failed in %s\n", "InitZoom");
        return nullptr;
    }
    // Every entry is cleared first because EndZoom walks the whole table, even when a later
    // allocation fails and only some lists have been filled.
    for (int i = 0; i < out_length; ++i) table[i] = CLIST{0, nullptr};
    float scale = float(out_length) / float(in_length);
    // When shrinking, the kernel is stretched by 1 / scale so that every source pixel under it
    // counts; when enlarging it keeps its own width.
    bool shrink = scale < 1.0f;
    float width = shrink ? support / scale : support;
    float fscale = shrink ? 1.0f / scale : 1.0f;
    // A span of 2 * width holds at most floor(2 * width) + 1 whole positions, so this leaves slack
    // for rounding: width 2 needs 5 and gets 7.
    size_t room = size_t(2.0f * width + 2.0f) + 1;
    for (int i = 0; i < out_length; ++i) {
        CLIST& list = table[i];
        list.p = static_cast<CONTRIB*>(MemAlloc(allocator, sizeof(CONTRIB) * room));
        if (!list.p) {
            kiv_quv_printf("contrib allocation failed in %s\n", "InitZoom");
            EndZoom(table, out_length, allocator);
            return nullptr;
        }
        // Maps the centre of output pixel i to source coordinates. Shrinking 4 to 2 with the
        // triangle filter, i = 0 gives centre 0.5, width 2, and positions -1 to 2 with weights
        // 0.125, 0.375, 0.375, 0.125.
        float center = (float(i) + 0.5f) / scale - 0.5f;
        int left = int(std::ceil(center - width));
        int right = int(std::floor(center + width));
        float total = 0;
        for (int j = left; j <= right && size_t(list.n) < room; ++j) {
            float weight =
                shrink ? kernel((center - float(j)) / fscale) / fscale : kernel(center - float(j));
            // Positions outside the image repeat its edge pixel, so one pixel may appear several
            // times in a list. In the example above, -1 and 0 both become pixel 0.
            int k = j < 0 ? 0 : (j >= in_length ? in_length - 1 : j);
            // The position is stored as a byte offset for 4-byte pixels, ready to be added to a
            // base address.
            list.p[list.n++] = CONTRIB{k * 4, weight};
            total += weight;
        }
        // Scaling the weights to a sum of 1 keeps flat areas at their brightness.
        if (total != 0.0f)
            for (int k = 0; k < list.n; ++k) list.p[k].weight /= total;
    }
    return table;
}

void EndZoom(CLIST* contrib, int out_length, memory::HeapAllocator* allocator) {
    if (!contrib) return;
    for (int i = 0; i < out_length; ++i) {
        MemFree(allocator, contrib[i].p);
        contrib[i].p = nullptr;
    }
    MemFree(allocator, contrib);
}

namespace {

// The four channel sums of one output pixel, each in single precision in list order, clamped
// to 0 .. 255 (a NaN gives 0) and truncated: the four channels side by side in one vector.
inline void Accumulate(const unsigned char* base, const CLIST& list, unsigned char* out) {
    const __m128i zero = _mm_setzero_si128();
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < list.n; ++k) {
        int bytes;
        // memcpy reads exactly four bytes and needs no alignment, so the last pixel of a buffer
        // can be read.
        __builtin_memcpy(&bytes, base + list.p[k].pixel, 4);
        __m128i px = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(px), _mm_set1_ps(list.p[k].weight)));
    }
    // Operand order matters: _mm_max_ps returns its second operand when either is NaN, which is
    // what yields 0. Clamping has to come before the integer conversion and packing.
    sum = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    __m128i v = _mm_cvttps_epi32(sum);
    int packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, zero), zero));
    __builtin_memcpy(out, &packed, 4);
}

}  // namespace

// Filters one source row into one line of the work buffer. in_memheight is the byte distance
// between work columns, and out_org moves backwards by it for each x.
void DoZoomX(const unsigned char* in_org, unsigned char* out_org, int out_width, int in_memheight,
             const CLIST* contrib) {
    for (int x = 0; x < out_width; ++x)
        Accumulate(in_org, contrib[x], out_org - ptrdiff_t(x) * in_memheight);
}

// Filters work columns, each stored as a contiguous run of in_height pixels, so the lists' byte
// offsets apply just as they do along a row in DoZoomX.
void DoZoomY(int in_height, int out_height, int out_mempitch, const unsigned char* in_org,
             int out_width, void* dst, const CLIST* contrib) {
    auto* out = static_cast<unsigned char*>(dst);
    // Blocks of columns, so that every output row is written in runs rather than a pixel a row.
    constexpr int kBlock = 16;
    for (int k0 = 0; k0 < out_width; k0 += kBlock) {
        int k1 = k0 + kBlock < out_width ? k0 + kBlock : out_width;
        for (int r = 0; r < out_height; ++r) {
            unsigned char* row = out + ptrdiff_t(r) * out_mempitch;
            // Run k holds image column out_width - 1 - k, because DoZoomX stored the columns
            // backwards; writing to the mirrored position restores their order.
            for (int k = k0; k < k1; ++k)
                Accumulate(in_org + ptrdiff_t(k) * in_height * 4, contrib[r],
                           row + ptrdiff_t(out_width - 1 - k) * 4);
        }
    }
}

// Runs the horizontal pass into a work buffer and the vertical pass from there into dst. dst is
// first written by DoZoomY, so any failure leaves it untouched.
bool ZoomRGBA8888(void* dst, const void* src, int dstpitch, int srcpitch, ImageExtent ext,
                  ImageMode, ImageExtent dstext, ImageResizeType type,
                  memory::HeapAllocator* allocator) {
    CLIST* lists = InitZoom(ext.w, dstext.w, type, allocator);
    if (!lists) {
        kiv_quv_printf("contrib allocation failed in %s\n", "ZoomRGBA8888");
        return false;
    }
    // One 4-byte pixel for each source row and destination column, computed in 64 bits before the
    // multiplication can overflow.
    uint64_t work_size = uint64_t(ext.h) * uint64_t(dstext.w) * 4;
    auto* work = static_cast<unsigned char*>(MemAlloc(allocator, size_t(work_size)));
    if (!work) {
        kiv_quv_printf("tmpbuf allocation failed in %s\n", "ZoomRGBA8888");
        EndZoom(lists, dstext.w, allocator);
        return false;
    }
    const auto* in = static_cast<const unsigned char*>(src);
    ptrdiff_t stride = ptrdiff_t(ext.h) * 4;
    // Work is turned on its side, with source rows running along memory. For 2 source rows and 3
    // output columns the stride is 8, so row 1 starts at 2 * 8 + 4 = 20 and its columns go to
    // offsets 20, 12 and 4.
    for (int y = 0; y < ext.h; ++y)
        DoZoomX(in + ptrdiff_t(y) * srcpitch, work + (dstext.w - 1) * stride + 4 * y, dstext.w,
                int(stride), lists);
    // The horizontal lists are released with the width they were built for before the variable is
    // reused; the vertical ones are counted by dstext.h.
    EndZoom(lists, dstext.w, allocator);
    lists = InitZoom(ext.h, dstext.h, type, allocator);
    if (!lists) {
        kiv_quv_printf("contrib allocation failed in %s\n", "ZoomRGBA8888");
        MemFree(allocator, work);
        return false;
    }
    DoZoomY(ext.h, dstext.h, dstpitch, work, dstext.w, dst, lists);
    EndZoom(lists, dstext.h, allocator);
    MemFree(allocator, work);
    return true;
}

}  // namespace quv::image
