// Gaussian blur and unsharp mask over RGBA8888, each through one packed intermediate image.
#include "misc/image/filter/blur_sharpen.h"

#include <cmath>

#include "misc/image/filter/row_loops.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image::filter {

namespace {

// Accepts RGBA8888 only and measures the destination for ext. The source and both pitches are not
// examined, so the caller must supply ones that cover ext.
bool CheckArguments(const ImageBuffer* dstimage, ImageExtent ext, ImageMode mode,
                    ImageFormat format, const char* name) {
    if (!dstimage || !dstimage->buff || mode != ImageMode_RGBA8888 ||
        dstimage->size < ImageAttribute::CalcMemSize(ext.w, ext.h, 1, 1, mode, format)) {
        kiv_quv_printf("argument error in %s\n", name);
        return false;
    }
    return true;
}

uint8_t ClampChannel(double v) {
    // Written as a negation so that NaN also gives 0. Values in range are truncated, 254.9 to 254.
    if (!(v > 0.0)) return 0;
    if (v > 255.0) return 255;
    return uint8_t(v);
}

// One pass of the blur along a line of n pixels `step` bytes apart.
void BlurLine(const uint8_t* in, int in_step, uint8_t* out, int out_step, int n, int range,
              const double* g) {
    for (int x = 0; x < n; ++x) {
        double total = 0, sum[4] = {0, 0, 0, 0};
        // The window is cut off at the ends of the line instead of reading outside it: with n = 5
        // and range = 2, pixel 0 uses pixels 0 to 2.
        int lo = x - range < 0 ? 0 : x - range, hi = x + range >= n ? n - 1 : x + range;
        for (int k = lo; k <= hi; ++k) {
            // The weights are symmetric, so g is indexed by distance and holds range + 1 entries.
            double w = g[k > x ? k - x : x - k];
            const uint8_t* p = in + ptrdiff_t(k) * in_step;
            total += w;
            for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
        }
        uint8_t* o = out + ptrdiff_t(x) * out_step;
        // Dividing by the weights actually used keeps the brightness near the ends, where part of
        // the window is missing.
        for (int c = 0; c < 4; ++c) o[c] = ClampChannel(sum[c] / total);
    }
}

// A reflected neighbour index, kept inside the image also when a side is 1 pixel long.
int Reflect(int i, int n) {
    // For n = 4, -1 becomes 1 and 4 becomes 3. For n = 1, -1 becomes 1 and then 0.
    if (i < 0) i = -i;
    if (i >= n) i = 2 * n - 1 - i;
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

}  // namespace

// Blurs the rows into a packed work image, then the columns of that into the destination. Two line
// passes cost about 2 * (2 * range + 1) samples a pixel instead of the square of the window. The
// first pass has read the whole source before the second writes anything.
bool Blur(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format, float sigma,
          memory::HeapAllocator* allocator) {
    if (!CheckArguments(dstimage, ext, mode, format, "Blur")) return false;
    // A sigma that is not positive spreads nothing: the image is copied.
    if (!(sigma > 0.0f)) {
        Loop32dw32dw(dstimage->buff, srcimage->buff, dstpitch, srcpitch, ext, ImageCopyObj());
        return true;
    }
    float r = sigma * 3.0f;
    int longest = ext.w > ext.h ? ext.w : ext.h;
    // Three sigmas each way, truncated: sigma 1.5 gives 4. The cap is applied to the float,
    // because converting one too large for int is undefined, and a window wider than the image
    // would add no pixels.
    int range = r >= float(longest) ? longest : int(r);
    auto* work = static_cast<uint8_t*>(MemAlloc(allocator, size_t(ext.w) * ext.h * 4));
    auto* g = static_cast<double*>(MemAlloc(allocator, sizeof(double) * size_t(range + 1)));
    if (!work || !g) {
        kiv_quv_printf("memory allocation error in %s\n", "Blur");
        // One allocation may have succeeded where the other failed, so both are handed back.
        MemFree(allocator, work);
        MemFree(allocator, g);
        return false;
    }
    // The factor in front cancels in BlurLine's division, and only the ratios count: for sigma 1,
    // g[1] / g[0] is about 0.61.
    for (int i = 0; i <= range; ++i)
        g[i] = (1.0f / (std::sqrt(6.2831855f) * sigma)) *
               std::pow(2.7182817f, -float(i * i) / (2.0f * sigma * sigma));
    auto* src = static_cast<const uint8_t*>(srcimage->buff);
    auto* dst = static_cast<uint8_t*>(dstimage->buff);
    for (int y = 0; y < ext.h; ++y)
        BlurLine(src + ptrdiff_t(y) * srcpitch, 4, work + ptrdiff_t(y) * ext.w * 4, 4, ext.w, range,
                 g);
    // Here a step along the line is one packed row of work on the input side and dstpitch on the
    // output side.
    for (int x = 0; x < ext.w; ++x)
        BlurLine(work + ptrdiff_t(x) * 4, ext.w * 4, dst + ptrdiff_t(x) * 4, dstpitch, ext.h, range,
                 g);
    MemFree(allocator, work);
    MemFree(allocator, g);
    return true;
}

// Builds a 3x3 weighted average in work, then pushes each colour channel away from that average by
// amount times the difference.
bool Sharpen(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
             ImageExtent ext, ImageMode mode, ImageFormat format, float amount, int threshold,
             memory::HeapAllocator* allocator) {
    if (!CheckArguments(dstimage, ext, mode, format, "Sharpen")) return false;
    auto* work = static_cast<uint8_t*>(MemAlloc(allocator, size_t(ext.w) * ext.h * 4));
    if (!work) {
        kiv_quv_printf("memory allocation error in %s\n", "Sharpen");
        return false;
    }
    auto* src = static_cast<const uint8_t*>(srcimage->buff);
    auto at = [&](int x, int y) { return src + ptrdiff_t(y) * srcpitch + ptrdiff_t(x) * 4; };
    for (int y = 0; y < ext.h; ++y) {
        for (int x = 0; x < ext.w; ++x) {
            uint8_t* w = work + (ptrdiff_t(y) * ext.w + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // The centre counts 4 and the eight neighbours 1 each, 12 in all, so a flat area
                // keeps its value and the quotient never exceeds 255.
                int sum = 4 * at(x, y)[c];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy) sum += at(Reflect(x + dx, ext.w), Reflect(y + dy, ext.h))[c];
                w[c] = uint8_t(sum / 12);
            }
        }
    }
    auto* dst = static_cast<uint8_t*>(dstimage->buff);
    for (int y = 0; y < ext.h; ++y) {
        for (int x = 0; x < ext.w; ++x) {
            const uint8_t* s = at(x, y);
            const uint8_t* w = work + (ptrdiff_t(y) * ext.w + x) * 4;
            uint8_t* o = dst + ptrdiff_t(y) * dstpitch + ptrdiff_t(x) * 4;
            for (int c = 0; c < 3; ++c) {
                int d = int(s[c]) - int(w[c]);
                // Small differences, such as noise, are left alone. With threshold 4 and amount
                // 0.5, a source of 100 over an average of 88 differs by 12 and becomes 106.
                if ((d < 0 ? -d : d) <= threshold) {
                    o[c] = s[c];
                    continue;
                }
                float v = float(s[c]) + amount * float(d);
                o[c] = !(v > 0.0f) ? 0 : v >= 255.0f ? 255 : uint8_t(int(v));
            }
            o[3] = s[3];  // the blur pass has no alpha to compare with: the source alpha stays
        }
    }
    MemFree(allocator, work);
    return true;
}

}  // namespace quv::image::filter
