// Image operations over inline pixel tables: acceptance, conversion rules, rotate and flip,
// blur and sharpen, edges and transparency, and the element loop's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "image_test_util.h"
#include "misc/image/filter/image_operation.h"

using namespace quv::image;

namespace {

// Entry i is {i, 2i, 7, 255}, so a converted index can be checked by hand: index 9 becomes 9, 18,
// 7, 255. The doubled byte wraps from entry 128 on, but the first byte still tells all 256 entries
// apart.
std::vector<uint8_t> Palette(int entries) {
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i) p.insert(p.end(), {uint8_t(i), uint8_t(i * 2), 7, 255});
    return p;
}

// A raw image of the mode over `pixels` (and a palette for the index modes).
ImagePtr Raw(ImageMode mode, ImageExtent e, std::vector<uint8_t> pixels) {
    std::vector<uint8_t> clut = Palette(mode == ImageMode_index4 ? 16 : 256);
    bool indexed = mode == ImageMode_index4 || mode == ImageMode_index8;
    return Image::CreateFromBuffer(pixels.data(), pixels.size(), indexed ? clut.data() : nullptr,
                                   indexed ? clut.size() : 0, e, mode);
}

std::vector<uint8_t> Bytes(Image& image, size_t bytes_per_pixel) {
    return imagetest::Rows(image, size_t(image.GetExtent().w) * bytes_per_pixel);
}

std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i + 1);
    return v;
}

}  // namespace

// Runs each operation on each mode and takes a null result as refusal. After the table come single
// refusals caused by an argument rather than the mode, then a DXT5 conversion driven by hand
// through Init and LoadImage.
TEST(ImageOperationTest, AcceptanceByOperationAndMode) {
    using Op = std::function<ImagePtr(const Image&)>;
    struct Row {
        const char* name;
        Op op;
        std::vector<ImageMode> accepted;
    } rows[] = {
        {"copy",
         [](const Image& i) { return i.Copy(); },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index4, ImageMode_index8}},
        {"copy with edge",
         [](const Image& i) { return i.CopyWithEdge(1); },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index4, ImageMode_index8}},
        {"fade", [](const Image& i) { return i.FadeWithEdge(); }, {ImageMode_RGBA8888}},
        {"transparentize",
         [](const Image& i) { return i.Transparentize(0.5f); },
         {ImageMode_RGBA8888}},
        {"blur", [](const Image& i) { return i.Blur(1.0f); }, {ImageMode_RGBA8888}},
        {"sharpen", [](const Image& i) { return i.Sharpen(1.0f, 0); }, {ImageMode_RGBA8888}},
        {"flip",
         [](const Image& i) { return i.Flip(ImageFlipType_LeftRight); },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index8}},
        {"rotate",
         [](const Image& i) { return i.Rotate(ImageRotateType_Degree90); },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index8}},
        {"resize nearest",
         [](const Image& i) {
             return i.Resize({3, 3}, ImageResizeType_NearestNeighbor);
         },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index4, ImageMode_index8}},
        {"resize linear",
         [](const Image& i) {
             return i.Resize({3, 3}, ImageResizeType_Linear);
         },
         {ImageMode_RGBA8888}},
        {"convert",
         [](const Image& i) { return i.ConvertMode(ImageMode_RGBA8888); },
         {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444, ImageMode_ABGR8888,
          ImageMode_RGBA8888, ImageMode_index4, ImageMode_index8}},
    };
    const ImageMode modes[] = {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444,
                               ImageMode_ABGR8888, ImageMode_RGBA8888, ImageMode_index4,
                               ImageMode_index8};
    for (const Row& r : rows) {
        for (ImageMode mode : modes) {
            SCOPED_TRACE(testing::Message() << r.name << " mode " << mode);
            // The largest mode needs 4 * 2 * 4 = 32 bytes; the 16-bit modes use 16 of them, index8
            // uses 8 and index4 uses 4. One sequence therefore serves all the modes.
            ImagePtr source = Raw(mode, {4, 2}, Sequence(32));
            ASSERT_TRUE(source);
            ImagePtr result = r.op(*source);
            bool accepted =
                std::find(r.accepted.begin(), r.accepted.end(), mode) != r.accepted.end();
            EXPECT_EQ(static_cast<bool>(result), accepted);
            if (result) {
                EXPECT_NE(result->ToBuffer().buff, nullptr);
            }
        }
    }
    ImagePtr rgba = Raw(ImageMode_RGBA8888, {2, 2}, Sequence(16));
    EXPECT_FALSE(rgba->Rotate(ImageRotateType(4)));
    EXPECT_FALSE(rgba->ConvertMode(ImageMode_XBGR0565));
    EXPECT_FALSE(rgba->Resize({0, 3}, ImageResizeType_NearestNeighbor));
    // Width and height would be 2 + 2 * 2^30 = 2^31 + 2. At 4 bytes a pixel a row is 2^33 + 8
    // bytes, which cut to 32 bits reads as 8, a believable but far too small size.
    EXPECT_FALSE(rgba->CopyWithEdge(0x40000000u));  // a destination past 32 bits
    // The DXT5 description is accepted, but nothing compresses: no unwritten pixels go out.
    ImageConvertModeDXT5 dxt5;
    ImageAttribute attr;
    ImageArray images, cluts;
    ASSERT_TRUE(rgba->Load());
    ASSERT_TRUE(
        dxt5.Init(rgba->GetAttribute(), rgba->GetImage(), rgba->GetCLUT(), &attr, &images, &cluts));
    EXPECT_EQ(attr.GetMode(), ImageMode_DXT5);
    EXPECT_FALSE(dxt5.LoadImage(rgba->GetAttribute(), rgba->GetImage(), rgba->GetCLUT(), &attr,
                                &images, &cluts));
    EXPECT_TRUE(images.IsEmpty());
}

TEST(ImageOperationTest, ConversionRulesPerMode) {
    struct Row {
        ImageMode mode;
        ImageExtent extent;
        // A 16-bit pixel is stored low byte first: {0x34, 0x12} is 0x1234. Its nibbles, taken from
        // the lowest, are doubled into 0x44, 0x33, 0x22 and the alpha 0x11.
        std::vector<uint8_t> pixels;
        // Alpha is 255 where the mode has none, as in XBGR0565. In ABGR1555 the top bit decides
        // it: 0x7FFF has all colour bits but not that one and gives white with alpha 0, while
        // 0x8000 gives opaque black.
        std::vector<uint8_t> rgba;
    } rows[] = {
        {ImageMode_XBGR0565, {2, 1}, {0xFF, 0xFF, 0x00, 0x00}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {ImageMode_ABGR1555, {2, 1}, {0xFF, 0x7F, 0x00, 0x80}, {255, 255, 255, 0, 0, 0, 0, 255}},
        {ImageMode_ABGR4444,
         {2, 1},
         {0x34, 0x12, 0x00, 0xF0},
         {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 255}},
        {ImageMode_ABGR8888, {1, 1}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // A 3-pixel index4 row: the third pixel is the low nibble of the second byte.
        {ImageMode_index4, {3, 1}, {0x21, 0x03}, {1, 2, 7, 255, 2, 4, 7, 255, 3, 6, 7, 255}},
        {ImageMode_index8, {2, 1}, {5, 9}, {5, 10, 7, 255, 9, 18, 7, 255}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        ImagePtr source = Raw(r.mode, r.extent, r.pixels);
        ASSERT_TRUE(source);
        ImagePtr rgba = source->ConvertMode(ImageMode_ABGR8888);
        ASSERT_TRUE(rgba);
        // The request named ABGR8888, yet the result reports RGBA8888. The {1, 2, 3, 4} row shows
        // that the byte order is not changed on the way.
        EXPECT_EQ(rgba->GetMode(), ImageMode_RGBA8888);
        EXPECT_EQ(rgba->GetCLUTArraySize(), (ImagePoint{0, 0}));
        EXPECT_EQ(Bytes(*rgba, 4), r.rgba);
    }
    ImagePtr index4 = Raw(ImageMode_index4, {3, 1}, {0x21, 0x03});
    // Zero bytes a pixel makes the row length zero, so nothing is returned. The next check asks
    // for 2 bytes: three 4-bit pixels rounded up, with the high nibble of the last byte unused.
    EXPECT_EQ(Bytes(*index4->Copy(), 0).size(), 0u);
    EXPECT_EQ(imagetest::Rows(*index4->Copy(), 2), (std::vector<uint8_t>{0x21, 0x03}));
}

TEST(ImageOperationTest, RotateAndFlipMovePixelsInEveryWidth) {
    // 3 x 2 source, pixels numbered 1..6 row by row.
    struct Row {
        const char* name;
        std::function<ImagePtr(const Image&)> op;
        ImageExtent extent;
        // Source pixel numbers in destination order. The source rows are 1 2 3 and 4 5 6; a
        // clockwise quarter turn puts the left column, read upwards, in the first row, giving 4 1,
        // then 5 2 and 6 3.
        std::vector<int> order;
    } rows[] = {
        {"90",
         [](const Image& i) { return i.Rotate(ImageRotateType_Degree90); },
         {2, 3},
         {4, 1, 5, 2, 6, 3}},
        {"180",
         [](const Image& i) { return i.Rotate(ImageRotateType_Degree180); },
         {3, 2},
         {6, 5, 4, 3, 2, 1}},
        {"270",
         [](const Image& i) { return i.Rotate(ImageRotateType_Degree270); },
         {2, 3},
         {3, 6, 2, 5, 1, 4}},
        {"left-right",
         [](const Image& i) { return i.Flip(ImageFlipType_LeftRight); },
         {3, 2},
         {3, 2, 1, 6, 5, 4}},
        {"top-bottom",
         [](const Image& i) { return i.Flip(ImageFlipType_TopButtom); },
         {3, 2},
         {4, 5, 6, 1, 2, 3}},
        {"none",
         [](const Image& i) { return i.Rotate(ImageRotateType_None); },
         {3, 2},
         {1, 2, 3, 4, 5, 6}},
    };
    struct Width {
        ImageMode mode;
        size_t bytes;
    } widths[] = {{ImageMode_index8, 1}, {ImageMode_XBGR0565, 2}, {ImageMode_RGBA8888, 4}};
    for (const Row& r : rows) {
        for (const Width& w : widths) {
            SCOPED_TRACE(testing::Message() << r.name << " mode " << w.mode);
            std::vector<uint8_t> pixels;
            // Byte b of pixel i is 16i + b: pixel 3 at four bytes is 48, 49, 50, 51. Bytes swapped
            // inside a pixel therefore show up as well as pixels in the wrong place.
            for (int i = 1; i <= 6; ++i)
                for (size_t b = 0; b < w.bytes; ++b) pixels.push_back(uint8_t(i * 16 + b));
            ImagePtr source = Raw(w.mode, {3, 2}, pixels);
            ImagePtr moved = r.op(*source);
            ASSERT_TRUE(moved);
            ASSERT_TRUE(moved->SetPitchAlign(16));  // rows wider than their pixels
            EXPECT_EQ(moved->GetExtent(), r.extent);
            std::vector<uint8_t> expected;
            for (int i : r.order)
                for (size_t b = 0; b < w.bytes; ++b) expected.push_back(uint8_t(i * 16 + b));
            EXPECT_EQ(Bytes(*moved, w.bytes), expected);
        }
    }
    ImagePtr index8 = Raw(ImageMode_index8, {3, 2}, Sequence(6));
    ImagePtr turned = index8->Rotate(ImageRotateType_Degree90);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->GetMode(), ImageMode_index8);
    EXPECT_EQ(std::memcmp(turned->ToCLUTBuffer().buff, index8->ToCLUTBuffer().buff, 1024), 0);
}

TEST(ImageOperationTest, BlurSpreadsInsideTheImageAndSigmaZeroCopies) {
    // One opaque white pixel in the middle of transparent black.
    std::vector<uint8_t> dot(5 * 5 * 4, 0);
    std::fill(dot.begin() + 12 * 4, dot.begin() + 13 * 4, 255);
    ImagePtr source = Raw(ImageMode_RGBA8888, {5, 5}, dot);
    std::vector<uint8_t> blurred = Bytes(*source->Blur(0.5f), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(blurred[12 * 4 + c], blurred[12 * 4]);      // all four bytes alike
        // Pixels 11 and 13 are the left and right neighbours of the centre; pixel 0 lies two
        // columns and two rows away, out of reach.
        EXPECT_EQ(blurred[11 * 4 + c], blurred[13 * 4 + c]);  // symmetric
        EXPECT_EQ(blurred[0 * 4 + c], 0);                     // range 1 at sigma 0.5
    }
    EXPECT_GT(blurred[11 * 4], 0);
    EXPECT_LT(blurred[12 * 4], 255);
    // A row of equal pixels stays equal up to its ends.
    std::vector<uint8_t> flat(7 * 1 * 4, 90);
    // If samples beyond the ends counted as zero, the outer pixels would drop below 90.
    EXPECT_EQ(Bytes(*Raw(ImageMode_RGBA8888, {7, 1}, flat)->Blur(3.0f), 4), flat);
    // NAN makes an ordinary comparison such as sigma <= 0 false, so it needs a case of its own.
    // All three must return a copy, not null.
    for (float sigma : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(sigma);
        ImagePtr copy = source->Blur(sigma);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Bytes(*copy, 4), dot);
    }
    // A range worked out from a sigma of 1e30 does not fit an integer, yet the call must still end
    // with pixels.
    EXPECT_TRUE(Raw(ImageMode_RGBA8888, {1, 1}, {1, 2, 3, 4})->Blur(1e30f)->ToBuffer().buff);
}

TEST(ImageOperationTest, SharpenClampsAndKeepsAlpha) {
    std::vector<uint8_t> pixels(3 * 3 * 4);
    for (size_t i = 0; i < 9; ++i) {
        uint8_t v = i == 4 ? 200 : 100;
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = v;
        // Alpha runs from 10 to 18, different in each pixel, so sharpening it or taking it from a
        // neighbour would show.
        pixels[i * 4 + 3] = uint8_t(10 + i);
    }
    // Threshold 0 lets each difference through. The centre differs from its blurred value by 67,
    // so 200 becomes 267 before the clamp, while the threshold of 100 used further down is larger
    // than 67 and leaves it alone.
    std::vector<uint8_t> out = Bytes(*Raw(ImageMode_RGBA8888, {3, 3}, pixels)->Sharpen(1.0f, 0), 4);
    EXPECT_EQ(out[4 * 4], 255);  // 200 + (200 - 133) clamped
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(out[i * 4 + 3], pixels[i * 4 + 3]);
    // Below the threshold nothing changes.
    EXPECT_EQ(Bytes(*Raw(ImageMode_RGBA8888, {3, 3}, pixels)->Sharpen(1.0f, 100), 4), pixels);
    std::vector<uint8_t> flat(4 * 2 * 4, 77);
    EXPECT_EQ(Bytes(*Raw(ImageMode_RGBA8888, {4, 2}, flat)->Sharpen(2.0f, 0), 4), flat);
    // Sides of one pixel read no neighbour outside the image.
    for (ImageExtent e : {ImageExtent{1, 1}, ImageExtent{1, 5}, ImageExtent{5, 1}}) {
        SCOPED_TRACE(e.w * 10 + e.h);
        // With one value all over, a sample taken outside or a weight lost at an edge would move
        // the result away from 50.
        std::vector<uint8_t> line(size_t(e.w) * e.h * 4, 50);
        EXPECT_EQ(Bytes(*Raw(ImageMode_RGBA8888, e, line)->Sharpen(1.0f, 0), 4), line);
    }
}

TEST(ImageOperationTest, EdgesFadesAndTransparency) {
    std::vector<uint8_t> two = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ImagePtr parent = Raw(ImageMode_RGBA8888, {2, 2}, two);  // outlives its operations
    ImagePtr edged = parent->CopyWithEdge(2);
    ASSERT_TRUE(edged);
    EXPECT_EQ(edged->GetExtent(), (ImageExtent{6, 6}));
    std::vector<uint8_t> e = Bytes(*edged, 4);
    auto px = [&](int x, int y) {
        return std::vector<uint8_t>(&e[(y * 6 + x) * 4], &e[(y * 6 + x) * 4 + 4]);
    };
    EXPECT_EQ(px(2, 2), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(px(3, 3), (std::vector<uint8_t>{13, 14, 15, 16}));
    // An edge pixel repeats the nearest source pixel with its first byte set to 0. The top left
    // corner therefore comes from 1, 2, 3, 4 and reads 0, 2, 3, 4.
    EXPECT_EQ(px(0, 0), (std::vector<uint8_t>{0, 2, 3, 4}));
    EXPECT_EQ(px(5, 0), (std::vector<uint8_t>{0, 6, 7, 8}));
    EXPECT_EQ(px(0, 5), (std::vector<uint8_t>{0, 10, 11, 12}));
    EXPECT_EQ(px(5, 5), (std::vector<uint8_t>{0, 14, 15, 16}));
    EXPECT_EQ(px(1, 2), (std::vector<uint8_t>{0, 2, 3, 4}));

    std::vector<uint8_t> nine(3 * 3 * 4, 200);
    std::vector<uint8_t> faded = Bytes(*Raw(ImageMode_RGBA8888, {3, 3}, nine)->FadeWithEdge(), 4);
    // Pixel 4 is the centre of the 3 x 3 and the only one not on the border, so it alone keeps its
    // alpha.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(faded[i * 4 + 3], i == 4 ? 200 : 0) << i;
    struct Alpha {
        float alpha;
        // 0.5 * 255 = 127.5 is cut to 127, not rounded up. Values outside 0 to 1 are clamped and
        // NAN gives 0. The byte replaces the old alpha instead of scaling it: 1.0 gives 255
        // although the source has 200.
        uint8_t byte;
    } alphas[] = {{0.5f, 127}, {1.5f, 255}, {-0.2f, 0}, {NAN, 0}, {1.0f, 255}};
    for (const Alpha& a : alphas) {
        SCOPED_TRACE(a.alpha);
        std::vector<uint8_t> t =
            Bytes(*Raw(ImageMode_RGBA8888, {3, 3}, nine)->Transparentize(a.alpha), 4);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(t[i * 4 + 3], a.byte);
        EXPECT_EQ(t[0], 200);
    }
    // An index8 image with a 16-entry table cannot be converted for an edge.
    std::vector<uint8_t> pixels = {1, 2, 3, 4};
    std::vector<uint8_t> small = Palette(16);
    ImagePtr short_table =
        Image::CreateFromBuffer(pixels.data(), 4, small.data(), 64, {2, 2}, ImageMode_index8);
    EXPECT_FALSE(short_table);  // the raw source itself asks for 256 entries
}

TEST(ImageOperationTest, AFailedFrameStopsTheLoopAndEmptiesTheDestination) {
    ImageAttribute attr;
    attr.m_mode = ImageMode_RGBA8888;
    attr.m_order = ImageOrder_Linear;
    attr.m_extent = attr.m_originalextent = {2, 2};
    attr.m_clip = attr.m_subrect = ImageRect(attr.m_extent);
    attr.m_pitchalign = attr.m_heightalign = 1;
    ImageArray images, cluts;
    // One by three gives the frames 0 to 2. Sizes are set before Alloc, which is given no other
    // source for them.
    ASSERT_TRUE(images.Init(1, 3));
    images.SetSize(attr);
    ASSERT_TRUE(images.Alloc());
    // Frame 1 of 0..2 loses its pixels.
    quv::image::MemFree(nullptr, images.GetBuffer(1)->buff);
    // Cleared after the free, since the array would otherwise keep a pointer to released memory
    // and the flip would read it.
    images.GetBuffer(1)->buff = nullptr;
    ImageFlip flip(ImageFlipType_LeftRight);
    ImageAttribute dstattr;
    ImageArray dstimages, dstcluts;
    ASSERT_TRUE(flip.Init(&attr, &images, &cluts, &dstattr, &dstimages, &dstcluts));
    EXPECT_FALSE(flip.LoadImage(&attr, &images, &cluts, &dstattr, &dstimages, &dstcluts));
    EXPECT_TRUE(dstimages.IsEmpty());
    // Frame 0 had valid pixels and may already have an output when frame 1 fails; that output must
    // be gone too, though the three slots can still be asked for.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dstimages.GetBuffer(i)->buff, nullptr);
}
