// The decoder strategies: whole, cropped, scaled and both, through the streaming (PNG),
// whole-image (BMP index) and reduced-resolution (JPEG) paths; cancel, memory and retries.
#include <gtest/gtest.h>

#include "image_test_util.h"
#include "jpeg_reference.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/image/filter/resize.h"
#include "misc/image/filter/zoom.h"

using namespace quv::image;
using imagetest::Make;

namespace {

struct Request {
    const char* name;
    ImageRect sub;     // empty: the whole image
    ImageExtent size;  // 0 x 0: the sub-rectangle's size
};

// A 40 x 24 source; every request of the table.
const Request kRequests[] = {
    {"whole", ImageRect(), {}},
    {"crop", ImageRect({5, 3}, {20, 10}), {}},
    {"scale", ImageRect(), {20, 12}},
    {"both", ImageRect({4, 2}, {32, 16}), {16, 8}},
};

ImagePtr OpenWith(imggen::Generated& g, const Request& r) {
    ImagePtr image = imagetest::OpenMemory(g);
    if (!image) return image;
    // An empty rectangle or a zero width stands for a default, made explicit here: crop asks for
    // 20 x 10 at (5, 3) and no size, so it is decoded at 20 x 10.
    ImageRect sub = r.sub.IsEmpty() ? ImageRect(image->GetOriginalExtent()) : r.sub;
    ImageExtent size = r.size.w ? r.size : sub.extent;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // image.
    EXPECT_TRUE(image->SetDecSubRect(sub));
    EXPECT_TRUE(image->SetDecExtent(size, ImageResizeType_NearestNeighbor));
    return image;
}

// What the streaming path gives: the box lists of the nearest-neighbour type over the pixels.
std::vector<uint8_t> ZoomedRgba(const std::vector<uint8_t>& rgba, int w, int h, ImageExtent out) {
    std::vector<uint8_t> dst(size_t(out.w) * out.h * 4);
    EXPECT_TRUE(ZoomRGBA8888(dst.data(), const_cast<uint8_t*>(rgba.data()), out.w * 4, w * 4,
                             {w, h}, ImageMode_RGBA8888, out, ImageResizeType_NearestNeighbor,
                             nullptr));
    return dst;
}

// What the whole-image path gives for index pixels: nearest-neighbour sampling.
std::vector<uint8_t> NearestIndices(std::vector<uint8_t> src, int w, int h, ImageExtent out) {
    std::vector<uint8_t> dst(size_t(out.w) * out.h);
    ImageBuffer d{dst.data(), uint32_t(dst.size())}, s{src.data(), uint32_t(src.size())};
    EXPECT_TRUE(filter::Resize(&d, &s, out.w, w, {w, h}, ImageMode_index8, ImageFormat_None, out,
                               ImageResizeType_NearestNeighbor, nullptr));
    return dst;
}

std::vector<uint8_t> CropBytes(const std::vector<uint8_t>& v, int width, ImageRect r, int bpp) {
    // The rectangle must lie inside the image; no bound is checked. For the crop request on RGBA
    // the first row starts at (3 * 40 + 5) * 4 = 500 and 80 bytes are taken from each row.
    std::vector<uint8_t> out;
    for (int y = r.origin.y; y < r.origin.y + r.extent.h; ++y)
        out.insert(out.end(), v.begin() + (size_t(y) * width + r.origin.x) * bpp,
                   v.begin() + (size_t(y) * width + r.origin.x + r.extent.w) * bpp);
    return out;
}

}  // namespace

TEST(ImageStrategyTest, StreamingPngCropsAndScalesLikeTheZoom) {
    auto g = Make("png 40x24 color=rgba");
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.name);
        ImagePtr image = OpenWith(g, r);
        ImageRect sub = image->GetSubRect();
        std::vector<uint8_t> cropped = CropBytes(g.rgba, 40, sub, 4);
        // Cropping comes before scaling, so pixels just outside the rectangle have no part in the
        // scaled edge.
        std::vector<uint8_t> expected =
            r.size.w ? ZoomedRgba(cropped, sub.extent.w, sub.extent.h, r.size) : cropped;
        EXPECT_EQ(imagetest::Rgba(*image), expected);
    }
}

// Indices must be sampled, not averaged: the mean of two indices would name a palette entry with
// no relation to either colour. The palette itself has to come through crop and resize unchanged.
TEST(ImageStrategyTest, WholeImageBmpCropsAndResizesItsIndices) {
    auto g = Make("bmp 40x24 bits=8");
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.name);
        ImagePtr image = OpenWith(g, r);
        ImageRect sub = image->GetSubRect();
        std::vector<uint8_t> cropped = CropBytes(g.indices, 40, sub, 1);
        std::vector<uint8_t> expected =
            r.size.w ? NearestIndices(cropped, sub.extent.w, sub.extent.h, r.size) : cropped;
        EXPECT_EQ(imagetest::Rows(*image, size_t(image->GetExtent().w)), expected);
        ImageBuffer clut = image->ToCLUTBuffer();
        ASSERT_EQ(clut.size, 1024u);
        EXPECT_EQ(std::memcmp(clut.buff, g.palette.data(), 1024), 0);
    }
}

TEST(ImageStrategyTest, JpegDecodesAtTheLibraryScaleOfTheRequest) {
    auto g = Make("jpeg 40x24");
    struct Expect {
        int denom;
        // In pixels of the reduced picture: the request at (4, 2) of 32 x 16 halves to (2, 1) of
        // 16 x 8. Its size is exactly half, so the library's own scale does all the work.
        ImageRect window;  // of the scaled reference decode
    } expects[] = {{1, ImageRect({0, 0}, {40, 24})},
                   {1, ImageRect({5, 3}, {20, 10})},
                   {2, ImageRect({0, 0}, {20, 12})},
                   {2, ImageRect({2, 1}, {16, 8})}};
    // Entry i of expects belongs to entry i of kRequests, so a new request needs an entry here at
    // the same place and a higher count.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kRequests[i].name);
        ImagePtr image = OpenWith(g, kRequests[i]);
        imagetest::JpegPixels ref = imagetest::ReferenceJpeg(g.bytes, expects[i].denom);
        ImageRect w = expects[i].window;
        EXPECT_EQ(imagetest::Rgba(*image), imagetest::CropRgba(ref.rgba, ref.width, w.origin.x,
                                                               w.origin.y, w.extent.w, w.extent.h));
    }
}

TEST(ImageStrategyTest, CancelOnTheThirdLineFailsAndFreesTheArrays) {
    for (const char* d : {"png 40x24", "bmp 40x24 bits=24", "jpeg 40x24", "bmp 40x24 bits=8"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        // 13 x 7 is no whole fraction of 40 x 24, so scaling is under way too when the cancel
        // comes.
        ASSERT_TRUE(image->SetDecExtent({13, 7}));
        imagetest::CancelAt cancel{3};
        image->SetDecodeCancelFunc(imagetest::CancelAt::Poll, &cancel);
        Image::SetErrorType(0);
        EXPECT_EQ(image->ToBuffer().buff, nullptr);
        EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
        // Exactly three, so no decoder polls again once it has been told to stop.
        EXPECT_EQ(cancel.calls, 3);
        EXPECT_TRUE(image->GetImage()->IsEmpty());
        EXPECT_TRUE(image->GetCLUT()->IsEmpty());
        // A retry without the callback equals a fresh load.
        image->SetDecodeCancelFunc(nullptr, nullptr);
        ImagePtr fresh = imagetest::OpenMemory(g);
        ASSERT_TRUE(fresh->SetDecExtent({13, 7}));
        // The requested size survives the failed decode, so the retry needs no new setup.
        EXPECT_EQ(image->GetExtent(), (ImageExtent{13, 7}));
        EXPECT_EQ(imagetest::Rows(*image, 13), imagetest::Rows(*fresh, 13));
    }
}

TEST(ImageStrategyTest, BottomUpFilesSkipTheRowsBelowTheSubRectangle) {
    for (const char* d : {"bmp 30x20 bits=24", "bmp 30x20 bits=24 topdown=1"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        // The sub-rectangle is 6 of 20 rows: 0 is the top, 14 ends at the last row, 7 has rows to
        // skip on both sides. A bottom-up file stores row 19 first, so for 0 it has 14 rows to
        // pass over before the first one wanted.
        for (int y : {0, 7, 14}) {
            SCOPED_TRACE(y);
            ImagePtr image = imagetest::OpenMemory(g);
            ASSERT_TRUE(image->SetDecSubRect(ImageRect({3, y}, {20, 6})));
            ASSERT_TRUE(image->SetDecExtent({20, 6}));
            EXPECT_EQ(imagetest::Rgba(*image), imagetest::Crop(g, 3, y, 20, 6));
        }
    }
}

TEST(ImageStrategyTest, RunningOutOfMemoryReportsItAndLeavesTheArraysEmpty) {
    quv::memory::HeapAllocator heap(nullptr, 64 * 1024, "ImageStrategyTest");
    for (const char* d : {"png 200x200", "bmp 200x200 bits=8", "jpeg 200x200"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        // At 4 bytes a pixel the 150 x 150 result needs 90000 bytes, more than the heap's 65536.
        // The index BMP result is just 22500, so there the failure also depends on the memory
        // taken while decoding.
        ImagePtr image = Image::Open(g.bytes.data(), g.bytes.size(), &heap);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->SetDecExtent({150, 150}));
        Image::SetErrorType(0);
        EXPECT_EQ(image->ToBuffer().buff, nullptr);
        EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        EXPECT_TRUE(image->GetImage()->IsEmpty());
    }
}
