// The TIFF adapter: photometric and samples to modes, size limits, strips, tiles, palettes,
// files at an offset, streamed sub-rectangles and cancelling.
#include <gtest/gtest.h>

#include "../../common/device_folder.h"
#include "image_test_util.h"

using namespace quv::image;
using imagetest::Make;

// Each test has the generator build a TIFF from a short text description, opens it through the
// image layer and compares the decoded rows with the pixels, indices or palette the generator
// returned beside the bytes. Opening and decoding are separate steps with separate refusals: a bad
// header gives an empty pointer, while a failed decode gives a null buffer from an image that did
// open. Both report through one shared error type, which the tests set to 0 before a step whose
// error code they check.
TEST(ImageTifTest, PhotometricAndSamplesChooseTheMode) {
    struct Row {
        const char* description;
        ImageMode mode;  // ImageMode_NONE: refused
    } rows[] = {
        {"tiff 9x7 photometric=2 samples=3", ImageMode_RGBA8888},
        {"tiff 9x7 photometric=2 samples=4", ImageMode_RGBA8888},
        {"tiff 9x7 photometric=1 samples=1", ImageMode_RGBA8888},
        {"tiff 9x7 photometric=0 samples=1", ImageMode_RGBA8888},
        {"tiff 9x7 photometric=1 samples=1 bits=1", ImageMode_RGBA8888},
        {"tiff 9x7 photometric=3 samples=1 bits=8", ImageMode_index8},
        {"tiff 9x7 photometric=3 samples=1 bits=4", ImageMode_index4},
        {"tiff 9x7 photometric=3 samples=1 bits=2", ImageMode_NONE},
        {"tiff 9x7 photometric=2 samples=1", ImageMode_NONE},
        {"tiff 9x7 photometric=4 samples=1", ImageMode_NONE},
        {"tiff 9x7 photometric=1 samples=3", ImageMode_NONE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        // The error type keeps its value between calls, so without this reset an error from an
        // earlier row could satisfy the check for a refused one.
        Image::SetErrorType(0);
        ImagePtr image = imagetest::OpenMemory(g);
        EXPECT_EQ(static_cast<bool>(image), r.mode != ImageMode_NONE);
        if (!image) {
            EXPECT_NE(Image::GetErrorType(), 0);
            continue;
        }
        EXPECT_EQ(image->GetMode(), r.mode);
        if (r.mode == ImageMode_RGBA8888) {
            EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
        } else if (r.mode == ImageMode_index8) {
            // One byte holds one index, so a row is 9 bytes. The palette is compared whole: 256
            // entries of 4 bytes are 1024.
            EXPECT_EQ(imagetest::Rows(*image, 9), g.indices);
            EXPECT_EQ(std::memcmp(image->ToCLUTBuffer().buff, g.palette.data(), 1024), 0);
        } else {
            // Nine 4-bit pixels need four and a half bytes, so a row is 5. The even pixel sits in
            // the low half of its byte and the odd one in the high half: x = 3 reads the high half
            // of byte 1. The spare high half of byte 4 is not compared.
            std::vector<uint8_t> rows4 = imagetest::Rows(*image, 5);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x) {
                    uint8_t b = rows4[size_t(y) * 5 + x / 2];
                    EXPECT_EQ((x & 1) ? b >> 4 : b & 15, g.indices[size_t(y) * 9 + x]);
                }
            // Sixteen entries of 4 bytes.
            EXPECT_EQ(image->ToCLUTBuffer().size, 64u);
        }
    }
}

TEST(ImageTifTest, SidesUpTo16383AndStripsLongerThanTheImage) {
    // A single row reaches the limit on a side while the image stays small; one pixel more is
    // refused at the open.
    auto wide = Make("tiff 16383x1 photometric=1 samples=1");
    EXPECT_TRUE(imagetest::OpenMemory(wide));
    auto too_wide = Make("tiff 16384x1 photometric=1 samples=1");
    Image::SetErrorType(0);
    EXPECT_FALSE(imagetest::OpenMemory(too_wide));
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
    // The strip declares 100 rows but the image has 6, so the decoder must stop at the image
    // height.
    auto long_strips = Make("tiff 10x6 rowsperstrip=100");
    ImagePtr image = imagetest::OpenMemory(long_strips);
    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::Rgba(*image), long_strips.rgba);
}

// RGB and RGBA strips are decoded straight into the image rows and widened there (four pixels a
// step, the rest one by one); grey goes through the RGBA reader. Every strip height, a last
// strip cut short included, and every row width gives the same pixels.
TEST(ImageTifTest, StripsOfEveryHeightGiveThePixels) {
    // Width 13 is three steps of four and one pixel over, 8 leaves no rest and 3 has no full step.
    // Eleven rows in strips of 4 split as 4, 4 and 3; five rows in strips of 2 as 2, 2 and 1.
    for (const char* d :
         {"tiff 13x11 rowsperstrip=1", "tiff 13x11 rowsperstrip=4", "tiff 8x3 rowsperstrip=3",
          "tiff 3x5 rowsperstrip=2", "tiff 1x1 rowsperstrip=1",
          "tiff 13x11 photometric=2 samples=4 rowsperstrip=1",
          "tiff 13x11 photometric=2 samples=4 rowsperstrip=4",
          "tiff 13x11 photometric=1 samples=1 rowsperstrip=4"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
    }
}

TEST(ImageTifTest, TilesCoverTheImageUpToItsEdges) {
    // None of these sides is a multiple of its tile, so the last tiles are cut: 100 is 64 and 36,
    // and 40 x 20 in tiles of 16 leaves a last column 8 wide and a last row 4 high.
    for (const char* d : {"tiff 100x100 tile=64", "tiff 100x100 photometric=3 bits=8 tile=64",
                          "tiff 40x20 photometric=3 bits=4 tile=16"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        if (image->GetMode() == ImageMode_RGBA8888)
            EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
        else if (image->GetMode() == ImageMode_index8)
            EXPECT_EQ(imagetest::Rows(*image, size_t(g.width)), g.indices);
        else
            EXPECT_NE(image->ToBuffer().buff, nullptr);
    }
    auto big_tile = Make("tiff 2048x16 tile=2048 tileh=16");
    ImagePtr image = imagetest::OpenMemory(big_tile);
    ASSERT_TRUE(image);
    Image::SetErrorType(0);
    // The tile width is refused at the decode and not at the open, so a caller that has an image
    // must still test the buffer for null.
    EXPECT_EQ(image->ToBuffer().buff, nullptr);
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
}

TEST(ImageTifTest, PalettesOfEightOrSixteenBitEntries) {
    for (const char* d : {"tiff 6x4 photometric=3 bits=8", "tiff 6x4 photometric=3 bits=8 map16=1",
                          "tiff 6x4 photometric=3 bits=4 map16=1"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        ImageBuffer clut = image->ToCLUTBuffer();
        // The sizes must agree before the compare below, which reads that many bytes from both
        // sides.
        ASSERT_EQ(clut.size, g.palette.size());
        EXPECT_EQ(std::memcmp(clut.buff, g.palette.data(), clut.size), 0);
    }
}

TEST(ImageTifTest, AFileAtAnOffsetReadsItsOwnDirectories) {
    kivtest::DeviceFolder folder("image_tif");
    auto g = Make("tiff 24x16 rowsperstrip=5");
    auto padded = Make("tiff 24x16 rowsperstrip=5 pad=1001");
    std::string path =
        folder.Write("at.bin", std::string(padded.bytes.begin(), padded.bytes.end()));
    // The directory offsets inside the file count from its own start, so the reader has to add
    // 1001 to each position. The length is that of the file without padding.
    ImagePtr image = Image::Open(path.c_str(), nullptr, ImageFormat_None, 1001, g.bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
    // Streamed to a sub-rectangle and a smaller size through the line interface.
    ImagePtr streamed = Image::Open(path.c_str(), nullptr, ImageFormat_None, 1001, g.bytes.size());
    // Rows 7 to 12 begin in the middle of the strip of rows 5 to 9 and end inside the next one, so
    // the reader must skip rows in one strip and stop early in another. The extent equals the
    // rectangle, so no pixel is scaled and a plain crop is the expected result.
    ASSERT_TRUE(streamed->SetDecSubRect(ImageRect({3, 7}, {12, 6})));
    ASSERT_TRUE(streamed->SetDecExtent({12, 6}));
    EXPECT_EQ(imagetest::Rgba(*streamed), imagetest::Crop(g, 3, 7, 12, 6));
}

TEST(ImageTifTest, ACancelAtOnceReadsNoStrip) {
    for (const char* d : {"tiff 20x20", "tiff 20x20 tile=16", "tiff 20x20 photometric=3 bits=8"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        imagetest::CancelAt cancel{1};
        // With n = 1 the first poll already answers yes. The image is given the address of the
        // local, which therefore has to be alive during the decode.
        image->SetDecodeCancelFunc(imagetest::CancelAt::Poll, &cancel);
        Image::SetErrorType(0);
        EXPECT_EQ(image->ToBuffer().buff, nullptr);
        EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
    }
}

// Our writer puts the directory after the pixels, so a file cut anywhere has lost it: the open
// refuses the file with an error rather than decode what is left.
TEST(ImageTifTest, CutDataFailsCleanly) {
    for (const char* d : {"tiff 20x20 cut=300", "tiff 20x20 tile=16 cut=500", "tiff 20x20 cut=9"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        Image::SetErrorType(0);
        EXPECT_FALSE(imagetest::OpenMemory(g));
        EXPECT_NE(Image::GetErrorType(), 0);
    }
}
