// The JPEG adapter: the scale choice, colour, gray and four-component files byte for byte
// against the library's own decode, sub-rectangles at the edges, cut data and library errors.
#include <gtest/gtest.h>

#include "image_test_util.h"
#include "jpeg_reference.h"
#include "misc/image/image/image_jpg.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// Replaces the first marker `from` (0xFF from) by `to`.
void PatchMarker(std::vector<uint8_t>* bytes, uint8_t from, uint8_t to) {
    // Testing i + 1 against the size, not i against size - 1, keeps an empty vector from wrapping
    // the unsigned bound.
    for (size_t i = 0; i + 1 < bytes->size(); ++i)
        if ((*bytes)[i] == 0xFF && (*bytes)[i + 1] == from) {
            (*bytes)[i + 1] = to;
            return;
        }
    // Without this failure a missing marker would leave the file intact, and the caller would test
    // an undamaged JPEG.
    ADD_FAILURE() << "no marker " << int(from);
}

}  // namespace

// A denominator qualifies when request * denominator fits in the sub-rectangle on both axes, and
// the answer is the sub-rectangle divided by it, rounded up. For 1001x801 and a request of
// 125x100, 8 fits because 1000 <= 1001 and 800 <= 801, and the answer is 126x101. For a request of
// 300x100 from 1000x800, 4 would need 1200 columns, so 2 is taken. If even full size is too small,
// as with 40 columns for a request of 50, the denominator stays 1 and nothing is enlarged.
TEST(ImageJpgTest, RequestResPicksTheLargestLibraryScaleThatStillCovers) {
    struct Row {
        ImageExtent original;
        ImageRect sub;  // empty: the whole image
        ImageExtent request;
        int denom;
        ImageExtent answer;
    } rows[] = {
        {{1000, 800}, {}, {250, 200}, 4, {250, 200}},
        {{1000, 800}, {}, {300, 100}, 2, {500, 400}},
        {{1001, 801}, {}, {125, 100}, 8, {126, 101}},
        {{640, 480}, {}, {1280, 960}, 1, {640, 480}},
        {{640, 480}, {}, {640, 480}, 1, {640, 480}},
        {{1000, 1000}, ImageRect({100, 100}, {200, 200}), {50, 50}, 4, {50, 50}},
        {{1000, 1000}, ImageRect({100, 100}, {40, 300}), {50, 50}, 1, {40, 300}},
        {{1000, 1000}, ImageRect({0, 0}, {999, 999}), {999, 999}, 1, {999, 999}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.original.w << "x" << r.original.h << " to "
                                        << r.request.w << "x" << r.request.h);
        ImageJpg jpg;
        ImageRect sub = r.sub.IsEmpty() ? ImageRect(r.original) : r.sub;
        ImageExtent answer;
        ASSERT_TRUE(jpg.RequestRes(r.original, sub, r.request, &answer));
        EXPECT_EQ(jpg.GetScaleDenom(), r.denom);
        EXPECT_EQ(answer, r.answer);
    }
    ImageJpg jpg;
    ImageExtent answer;
    // A zero in the original size, the request or the sub-rectangle is refused, one case for each.
    EXPECT_FALSE(jpg.RequestRes({0, 10}, ImageRect({10, 10}), {5, 5}, &answer));
    EXPECT_FALSE(jpg.RequestRes({10, 10}, ImageRect({10, 10}), {5, 0}, &answer));
    EXPECT_FALSE(jpg.RequestRes({10, 10}, ImageRect({10, 0}), {5, 5}, &answer));
}

TEST(ImageJpgTest, EveryKindDecodesAsTheLibraryDoesAtEveryScale) {
    for (const char* d : {"jpeg 64x40", "jpeg 64x40 color=gray", "jpeg 64x40 color=cmyk",
                          "jpeg 64x40 progressive=1", "jpeg 64x40 quality=50"}) {
        for (int denom : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << d << " 1/" << denom);
            auto g = Make(d);
            imagetest::JpegPixels ref = imagetest::ReferenceJpeg(g.bytes, denom);
            ImagePtr image = imagetest::OpenMemory(g);
            ASSERT_TRUE(image);
            // Asking for exactly the size of the reference makes the adapter settle on the same
            // denominator: 64x40 at 1/8 is 8x5, which leaves no further resizing that could change
            // bytes.
            ASSERT_TRUE(image->SetDecExtent({ref.width, ref.height}));
            std::vector<uint8_t> rgba = imagetest::Rgba(*image);
            EXPECT_EQ(rgba, ref.rgba);
            // A failed EXPECT does not stop the test, so the vector may be empty here and has to
            // be checked before it is indexed.
            if (std::string(d).find("gray") != std::string::npos && !rgba.empty()) {
                EXPECT_TRUE(rgba[0] == rgba[1] && rgba[1] == rgba[2]);
            }
        }
    }
}

// The window starts at the sub-rectangle's origin divided by the denominator, rounded down, and
// its size is rounded up. In the second row 27,13 becomes 13,6 and 13x11 becomes 7x6, which ends
// exactly at the 20x12 edge of the halved image. The denominator there is 2 and not 4 because 3 *
// 4 = 12 exceeds the 11 rows, although 11 / 4 rounded up would give 3.
TEST(ImageJpgTest, SubRectanglesAtTheRightAndBottomStayInsideTheScaledImage) {
    auto g = Make("jpeg 40x24");
    struct Row {
        ImageRect sub;
        ImageExtent request;
        ImageRect window;  // of the scaled reference
        int denom;
    } rows[] = {
        {ImageRect({30, 16}, {10, 8}), {10, 8}, ImageRect({30, 16}, {10, 8}), 1},
        {ImageRect({27, 13}, {13, 11}), {3, 3}, ImageRect({13, 6}, {7, 6}), 2},
        {ImageRect({33, 17}, {7, 7}), {1, 1}, ImageRect({8, 4}, {2, 2}), 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.sub.origin.x << "," << r.sub.origin.y);
        ImageJpg jpg;
        quv::BufferPtr buffer =
            quv::UnmanagedBuffer::Create(g.bytes.data(), unsigned(g.bytes.size()));
        ImageAttribute attr;
        ImageArray images, cluts;
        ASSERT_TRUE(jpg.SetAttribute(buffer, &attr, &images, &cluts));
        // The source size has to be saved before m_extent is overwritten with the scaled answer
        // below. SetSize then works from the final extent, and Alloc must come before the load
        // that fills the buffer.
        attr.m_originalextent = attr.m_extent;
        attr.m_subrect = r.sub;
        ImageExtent answer;
        ASSERT_TRUE(jpg.RequestRes(attr.m_originalextent, r.sub, r.request, &answer));
        EXPECT_EQ(jpg.GetScaleDenom(), r.denom);
        attr.m_extent = answer;
        images.SetSize(attr);
        ASSERT_TRUE(images.Alloc());
        ASSERT_TRUE(jpg.LoadImageFromBuffer(buffer, &attr, &images, &cluts, nullptr, nullptr));
        imagetest::JpegPixels ref = imagetest::ReferenceJpeg(g.bytes, r.denom);
        // Reads the rows as tightly packed, 4 bytes per pixel, so the pitch must equal the
        // answer's width times 4.
        std::vector<uint8_t> got(
            static_cast<uint8_t*>(images.GetBuffer(0)->buff),
            static_cast<uint8_t*>(images.GetBuffer(0)->buff) + size_t(answer.w) * answer.h * 4);
        EXPECT_EQ(got,
                  imagetest::CropRgba(ref.rgba, ref.width, r.window.origin.x, r.window.origin.y,
                                      r.window.extent.w, r.window.extent.h));
    }
}

TEST(ImageJpgTest, DataCutInsideTheScanCompletesTheImage) {
    auto g = Make("jpeg 64x64");
    // Two thirds of the file still holds the headers, so the open succeeds and the cut falls in
    // the coded data. The JPEG library treats a premature end as a warning and fills in the rest,
    // so the test checks the size of the result, 64 * 64 * 4 bytes, and not its pixels.
    g.bytes.resize(g.bytes.size() * 2 / 3);
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::Rgba(*image).size(), 64u * 64 * 4);
}

TEST(ImageJpgTest, LibraryErrorsBecomeErrorWords) {
    struct Row {
        const char* what;
        uint8_t from, to;
        int32_t error;
    } rows[] = {
        {"unsupported frame", 0xC0, 0xC5, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"unknown marker", 0xDB, 0x02, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"scan without frame", 0xC0, 0xE5, KIV_QUV_ERROR_IMAGE_UNKNOWN},
    };
    // Each row changes one marker code and leaves the segment's bytes alone. In the last row the
    // frame header becomes an application segment, which the library skips, so the scan arrives
    // with no frame declared.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto g = Make("jpeg 16x16");
        PatchMarker(&g.bytes, r.from, r.to);
        Image::SetErrorType(0);
        EXPECT_FALSE(imagetest::OpenMemory(g));
        EXPECT_EQ(Image::GetErrorType(), r.error);
    }
    // These two bytes are enough for format detection, so the refusal has to come from reading the
    // header.
    std::vector<uint8_t> soi_only = {0xFF, 0xD8};
    EXPECT_FALSE(Image::Open(soi_only.data(), soi_only.size()));
}
