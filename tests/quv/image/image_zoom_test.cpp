// Contribution lists, the filtered zoom, nearest-neighbour sampling and the box reductions.
#include <gtest/gtest.h>

#include <vector>

#include "misc/image/filter/resize.h"
#include "misc/image/filter/zoom.h"

using namespace quv::image;

// The zoom works in two stages: InitZoom makes a list of source pixels and weights for each output
// position, and the zoom sums the source along those lists. The tests check the lists and kernels
// by themselves, then the clamped sums, then the paths without a kernel: nearest-neighbour
// sampling and the box reductions by 2 and 4. A plain loop serves as the reference for the
// reductions.
TEST(ImageZoomTest, ContributionListsFollowTheKernelAndClampAtTheEdges) {
    // The pixel is a byte offset into a row of 4-byte pixels, so source pixel 1 appears as 4.
    struct Entry {
        int pixel;
        float weight;
    };
    // Output 0 of the linear 2 to 4 case has its centre at 0.5 / 2 - 0.5 = -0.25 in source pixels.
    // Pixel -1 gets 0.25 and pixel 0 gets 0.75; the first lies outside and is replaced by pixel 0.
    // The two entries stay separate, and their weights still add up to 1.
    struct Row {
        const char* what;
        int in, out;
        ImageResizeType type;
        std::vector<std::vector<Entry>> lists;
    } rows[] = {
        {"box 4 to 2",
         4,
         2,
         ImageResizeType_BoxFilter,
         {{{0, 0.5f}, {4, 0.5f}}, {{8, 0.5f}, {12, 0.5f}}}},
        {"linear 2 to 4",
         2,
         4,
         ImageResizeType_Linear,
         {{{0, 0.25f}, {0, 0.75f}},
          {{0, 0.75f}, {4, 0.25f}},
          {{0, 0.25f}, {4, 0.75f}},
          {{4, 0.75f}, {4, 0.25f}}}},
        {"nearest 3 to 2",
         3,
         2,
         ImageResizeType_NearestNeighbor,
         {{{0, 1.0f}, {4, 0.0f}}, {{4, 0.5f}, {8, 0.5f}}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CLIST* lists = InitZoom(r.in, r.out, r.type, nullptr);
        ASSERT_NE(lists, nullptr);
        for (int i = 0; i < r.out; ++i) {
            SCOPED_TRACE(i);
            std::vector<Entry> got;
            // A zero weight past the expected entries changes no sum and is skipped. Within the
            // expected length it is kept, because the nearest 3 to 2 case lists one.
            for (int k = 0; k < lists[i].n; ++k)
                if (lists[i].p[k].weight != 0.0f || r.lists[i].size() > size_t(k))
                    got.push_back({lists[i].p[k].pixel, lists[i].p[k].weight});
            ASSERT_EQ(got.size(), r.lists[i].size());
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].pixel, r.lists[i][k].pixel);
                EXPECT_FLOAT_EQ(got[k].weight, r.lists[i][k].weight);
            }
        }
        // The number of lists is not stored in them, so the release needs the same output count as
        // InitZoom.
        EndZoom(lists, r.out, nullptr);
    }
    float (*kernel)(float) = nullptr;
    float support = 0;
    EXPECT_FALSE(SetFilter(ImageResizeType_None, &kernel, &support));
    EXPECT_EQ(InitZoom(4, 2, ImageResizeType_None, nullptr), nullptr);
}

TEST(ImageZoomTest, KernelsHaveTheirValuesAtTheKnots) {
    using namespace filter_kernel;
    // At 0.5 the two pieces of the curve meet: 0.75 - 0.25 and 0.5 * (1.5 - 0.5)^2 both give 0.5.
    EXPECT_FLOAT_EQ(bell_filter(0.0f), 0.75f);
    EXPECT_FLOAT_EQ(bell_filter(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(bell_filter(1.5f), 0.0f);
    // One end of the box is open, so a source pixel lying exactly on the border of two outputs is
    // counted once and not twice.
    EXPECT_EQ(box_filter(0.5f), 1.0f);
    EXPECT_EQ(box_filter(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(lanczos3_filter(0.0f), 1.0f);
    // The sine of a rounded pi is not exactly 0, hence the tolerance.
    EXPECT_NEAR(lanczos3_filter(1.0f), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(mitchell_filter(0.0f), 5.3333335f / 6.0f);
}

TEST(ImageZoomTest, FilteredOutputIsClampedNotWrapped) {
    // A black-to-white edge enlarged with Lanczos3 overshoots on both sides.
    std::vector<uint8_t> src = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
    std::vector<uint8_t> dst(16 * 4);
    ASSERT_TRUE(ZoomRGBA8888(dst.data(), src.data(), 64, 16, {4, 1}, ImageMode_RGBA8888, {16, 1},
                             ImageResizeType_Lanczos3Filter, nullptr));
    // Sums below 0 or above 255 would wrap to the far end of the byte.
    for (size_t i = 0; i < 6; ++i) EXPECT_LT(dst[i * 4], 64) << i;
    // The edge falls between outputs 7 and 8. Outputs 6 to 9 lie on the slope and are left
    // unchecked.
    for (size_t i = 10; i < 16; ++i) EXPECT_GT(dst[i * 4], 191) << i;
}

TEST(ImageZoomTest, NearestNeighbourTakesCentredColumnsAndRepeatsRows) {
    struct Row {
        int in_w, out_w;
        std::vector<uint32_t> expected;
    } rows[] = {{2, 3, {10, 11, 11}}, {3, 2, {10, 12}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in_w);
        std::vector<uint32_t> src = {10, 11, 12};
        std::vector<uint32_t> dst(size_t(r.out_w) * 4, 0);
        ImageBuffer d{dst.data(), uint32_t(dst.size() * 4)}, s{src.data(), 12};
        ASSERT_TRUE(filter::Resize(&d, &s, r.out_w * 4, r.in_w * 4, {r.in_w, 1}, ImageMode_RGBA8888,
                                   ImageFormat_None, {r.out_w, 4}, ImageResizeType_NearestNeighbor,
                                   nullptr));
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(
                std::vector<uint32_t>(dst.begin() + y * r.out_w, dst.begin() + (y + 1) * r.out_w),
                r.expected);
    }
    std::vector<uint8_t> small(4);
    ImageBuffer d{small.data(), 4}, s{small.data(), 4};
    // Three rows at a pitch of 4 do not fit in 4 bytes.
    EXPECT_FALSE(filter::Resize(&d, &s, 4, 4, {1, 1}, ImageMode_index8, ImageFormat_None, {3, 3},
                                ImageResizeType_NearestNeighbor, nullptr));
    // The sizes fit here, so the refusal comes from the filter: a blend of two palette indices is
    // not a colour between them.
    EXPECT_FALSE(filter::Resize(&d, &s, 4, 4, {1, 1}, ImageMode_index8, ImageFormat_None, {1, 1},
                                ImageResizeType_Linear, nullptr));
}

TEST(ImageZoomTest, BoxReductionsAverageTheirBlocks) {
    // One channel 10, 11, 12, 13 over a 2 x 2 block: 46 / 4 truncated.
    std::vector<uint8_t> src(3 * 3 * 4, 0);
    src[0] = 10, src[4] = 11, src[12] = 12, src[16] = 13;
    std::vector<uint8_t> dst(4, 0xEE);
    // Half of 3 is 1, so the third column and row belong to no block and are ignored.
    filter::ResizeHalf(dst.data(), src.data(), 4, 12, 3, 3);
    EXPECT_EQ(dst[0], 11);
    ImageBuffer d{dst.data(), 4}, s{src.data(), uint32_t(src.size())};
    EXPECT_TRUE(filter::ResizeHalf(&d, &s, 4, 12, {3, 3}, ImageMode_RGBA8888));
    // The same buffers passed with RGBA8888, so it is the mode that is refused.
    EXPECT_FALSE(filter::ResizeHalf(&d, &s, 4, 12, {3, 3}, ImageMode_ABGR8888));
    ImageBuffer too_small{dst.data(), 3};
    EXPECT_FALSE(filter::ResizeQuarter(&too_small, &s, 4, 12, {4, 4}, ImageMode_RGBA8888));
}

TEST(ImageZoomTest, TheVectorReductionsEqualThePlainRuleAlignedOrNot) {
    // The plain rule: each byte the truncated mean of its n x n block.
    auto plain = [](const uint8_t* src, int srcpitch, int w, int h, int n, uint8_t* dst,
                    int dstpitch) {
        for (int y = 0; y < h / n; ++y)
            for (int x = 0; x < w / n; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Sixteen bytes of 255 sum to 4080, more than a byte holds; the division comes
                    // after the whole sum, so it truncates once.
                    unsigned sum = 0;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx)
                            sum += src[(y * n + dy) * srcpitch + (x * n + dx) * 4 + c];
                    dst[y * dstpitch + x * 4 + c] = uint8_t(sum / (n * n));
                }
    };
    struct Row {
        int w, h, n;
        int shift;  // bytes the buffers start past a 16-byte boundary
    } rows[] = {{64, 8, 2, 0},  {63, 9, 2, 0}, {62, 6, 2, 4},
                {64, 16, 4, 0}, {66, 9, 4, 0}, {32, 8, 4, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " /" << r.n << " +" << r.shift);
        // Both pitches are rounded up to 16 bytes: 63 pixels are 252 bytes and take 256, their 31
        // halves are 124 and take 128.
        int srcpitch = (r.w * 4 + 15) & ~15, dstpitch = ((r.w / r.n) * 4 + 15) & ~15;
        // The spare 32 bytes cover up to 15 to reach a boundary and a shift of up to 8.
        std::vector<uint8_t> src(size_t(srcpitch) * r.h + 32), got(size_t(dstpitch) * r.h + 32, 0),
            want(got.size(), 0);
        // The first term alone repeats after 256 bytes, which would make the rows equal at a pitch
        // of 256. The second adds 34 from one such row to the next, so a mixed-up row shows.
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 131 + (i >> 7) * 17);
        uint8_t* s =
            src.data() + ((16 - (reinterpret_cast<uintptr_t>(src.data()) & 15)) & 15) + r.shift;
        // The offset is worked out for one buffer and used in both, so that equal positions hold
        // equal pixels.
        size_t dst_at = ((16 - (reinterpret_cast<uintptr_t>(got.data()) & 15)) & 15) + r.shift;
        if (r.n == 2)
            filter::ResizeHalf(got.data() + dst_at, s, dstpitch, srcpitch, r.w, r.h);
        else
            filter::ResizeQuarter(got.data() + dst_at, s, dstpitch, srcpitch, r.w, r.h);
        plain(s, srcpitch, r.w, r.h, r.n, want.data() + dst_at, dstpitch);
        // Whole buffers are compared, so a write into the row padding or past the last row fails
        // too.
        EXPECT_EQ(got, want);
    }
}
