// The BMP decoder: depths, compressions and masks; header sizes; damaged and hostile headers.
#include <gtest/gtest.h>

#include <climits>

#include "image_test_util.h"
#include "misc/image/image/image_file_format.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// Opens the header alone to learn which decoding strategy the format picks. The format object
// belongs to the caller and is deleted here; a refused header gives ImageDecoderType_None.
ImageDecoderType DecoderOf(imggen::Generated& g) {
    quv::BufferPtr buffer = quv::UnmanagedBuffer::Create(g.bytes.data(), unsigned(g.bytes.size()));
    ImageAttribute attr;
    ImageArray images, cluts;
    ImageFileFormat* f =
        ImageFileFormat::OpenHeader(buffer, ImageFormat_Bmp, &attr, &images, &cluts);
    if (!f) return ImageDecoderType_None;
    ImageDecoderType type = f->GetDecoderType();
    delete f;
    return type;
}

// Reads 16-bit pixel x of the first row, low byte first, whatever the byte order or alignment of
// the host.
uint16_t Word(Image& image, int x) {
    auto* p = static_cast<const uint8_t*>(image.ToBuffer().buff) + x * 2;
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

// Each description is built into a file, opened and compared with the generator's own pixels. In
// these rows 24 and 32 bits go to RGBA8888 through the SS decoder, palettes stay indexed, and
// 1-bit pictures are widened to 4 bits. At 16 bits the masks decide: those of a known 16-bit mode
// keep it, while FC00,3E0,1F has no match and is expanded to RGBA8888.
TEST(ImageBmpTest, DepthCompressionAndMasksChooseModeAndStrategy) {
    struct Row {
        const char* description;
        ImageMode mode;
        ImageDecoderType decoder;
    } rows[] = {
        {"bmp 7x5 bits=1", ImageMode_index4, ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=4", ImageMode_index4, ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=8", ImageMode_index8, ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=16", ImageMode_ABGR1555, ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=16 compression=3 masks=F800,7E0,1F", ImageMode_XBGR0565,
         ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=16 compression=3 masks=F00,F0,F", ImageMode_ABGR4444,
         ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=16 compression=3 masks=FC00,3E0,1F", ImageMode_RGBA8888,
         ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=24", ImageMode_RGBA8888, ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=32", ImageMode_RGBA8888, ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=32 compression=3 masks=FF,FF00,FF0000", ImageMode_RGBA8888,
         ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=24 header=108", ImageMode_RGBA8888, ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=32 compression=3 header=124 masks=FF0000,FF00,FF", ImageMode_RGBA8888,
         ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=24 header=52", ImageMode_RGBA8888, ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=8 header=56", ImageMode_index8, ImageDecoderType_DefaultDecoder},
        {"bmp 7x5 bits=24 gap=16", ImageMode_RGBA8888, ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=32 compression=3 gap=8 masks=FF,FF00,FF0000", ImageMode_RGBA8888,
         ImageDecoderType_SSDecoder},
        {"bmp 7x5 bits=4 topdown=1", ImageMode_index4, ImageDecoderType_DefaultDecoder},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetMode(), r.mode);
        EXPECT_EQ(DecoderOf(g), r.decoder);
        if (r.mode == ImageMode_RGBA8888) {
            EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
        } else if (r.mode == ImageMode_index8) {
            EXPECT_EQ(imagetest::Rows(*image, 7), g.indices);
        } else if (r.mode == ImageMode_index4) {
            // Seven pixels of 4 bits need 3.5 bytes, so a row takes 4.
            std::vector<uint8_t> rows = imagetest::Rows(*image, 4);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) {
                    uint8_t byte = rows[size_t(y) * 4 + x / 2];
                    // The left pixel of a pair is in the low half of the byte, the reverse of the
                    // order in a BMP file. Pixel 5, for example, is the high half of byte 2.
                    EXPECT_EQ((x & 1) ? byte >> 4 : byte & 15, g.indices[size_t(y) * 7 + x] & 15);
                }
        } else {
            // The 16-bit modes are checked for having pixels at all; their values are covered by
            // the next test.
            EXPECT_NE(image->ToBuffer().buff, nullptr);
        }
    }
}

// Single pixels written straight into the file show where each channel ends up. They start at byte
// 54, after the two headers, or at 66 when three 4-byte masks come between. Pure red 0x7C00
// becomes 0x001F, blue 0x000F in the 4-bit layout becomes 0x0F00, and white 0x7FFF keeps its top
// bit at 0.
TEST(ImageBmpTest, SixteenBitColourModesSwapRedAndBlueWithAlphaZero) {
    struct Row {
        const char* description;
        uint16_t expected;
    } rows[] = {
        {"bmp 1x1 bits=16 set=54:0xFF,55:0x7F", 0x7FFF},
        {"bmp 1x1 bits=16 set=54:0x00,55:0x7C", 0x001F},
        {"bmp 1x1 bits=16 compression=3 masks=F800,7E0,1F set=66:0x00,67:0xF8", 0x001F},
        {"bmp 1x1 bits=16 compression=3 masks=F00,F0,F set=66:0x0F,67:0x00", 0x0F00},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        EXPECT_EQ(Word(*image, 0), r.expected);
    }
}

TEST(ImageBmpTest, PalettesArePaddedWithOpaqueBlack) {
    // A 1-bit row 1, 0, 1: indices 1, 0 and 1, plus the padding bit in the fourth nibble.
    auto g = Make("bmp 3x1 bits=1 clrused=2 set=62:0xA0");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    // The file byte 0xA0 is 1010 0000 in bits. Packed left pixel first into the low half, indices
    // 1 and 0 give 0x01, then 1 and the padding 0 give 0x01 again.
    EXPECT_EQ(imagetest::Rows(*image, 2), (std::vector<uint8_t>{0x01, 0x01}));
    auto four = Make("bmp 4x2 bits=4 clrused=2");
    ImagePtr image4 = imagetest::OpenMemory(four);
    ImageBuffer clut = image4->ToCLUTBuffer();
    // The table has the full 16 entries of 4 bytes even though the file brings two, so any 4-bit
    // index finds a colour.
    ASSERT_EQ(clut.size, 64u);
    auto* c = static_cast<const uint8_t*>(clut.buff);
    // The two entries from the file come first, 8 bytes in all; the other 14 are the padding.
    EXPECT_EQ(std::memcmp(c, four.palette.data(), 8), 0);
    for (int i = 2; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::vector<uint8_t>(c + i * 4, c + i * 4 + 4),
                  (std::vector<uint8_t>{0, 0, 0, 255}));
    }
}

// Bad files fail at one of two points. Some are refused when opened; others open, because their
// header passes, and fail to give pixels. Callers therefore have to check the buffer as well as
// the image.
TEST(ImageBmpTest, DamagedAndHostileHeadersAreRefused) {
    // Some values sit on arithmetic edges: a height of 0x80000000 has no positive counterpart in
    // 32 bits, and 70000 * 70000 is 4.9 billion, more than 32 bits can hold. A palette of 300
    // entries is more than 8-bit pixels can address.
    struct Row {
        const char* description;
        bool opens;  // else the open fails; either way the word below is recorded
        int32_t error;
    } rows[] = {
        {"bmp 4x4 header=12", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biWidth=0", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biWidth=-4", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biHeight=0", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biHeight=0x80000000", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biPlanes=2", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 bits=24 biClrUsed=1", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 biBitCount=2", false, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 cut=30", false, KIV_QUV_ERROR_IMAGE_UNKNOWN},
        {"bmp 4x4 bits=8 compression=1", true, KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT},
        {"bmp 4x4 bits=8 biClrUsed=300", true, KIV_QUV_ERROR_IMAGE_UNKNOWN},
        {"bmp 4x4 bits=8 biClrUsed=0x10000", true, KIV_QUV_ERROR_IMAGE_UNKNOWN},
        {"bmp 4x4 bits=24 cut=101", true, KIV_QUV_ERROR_IMAGE_UNKNOWN},  // one byte short
        {"bmp 4x4 bits=24 biWidth=70000 biHeight=70000", true, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY},
        {"bmp 4x4 bits=8 biWidth=0x7FFFFFFF", true, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        // The error word is shared by all images, so it is cleared to keep the previous row's code
        // from passing for this one.
        Image::SetErrorType(0);
        ImagePtr image = imagetest::OpenMemory(g);
        EXPECT_EQ(static_cast<bool>(image), r.opens);
        if (image) {
            // An image that opened but could not be decoded gives a null buffer and counts as
            // empty.
            EXPECT_EQ(image->ToBuffer().buff, nullptr);
            EXPECT_TRUE(image->GetImage()->IsEmpty());
        }
        // Read last, so that an error recorded by the open or by ToBuffer is seen.
        EXPECT_EQ(Image::GetErrorType(), r.error);
    }
}

// A mask of 0 has no set bit, so a search for its lowest bit needs a stop of its own. The test
// finishing at all is part of what it checks.
TEST(ImageBmpTest, ZeroMasksGiveZeroChannelsAndDecodingEnds) {
    auto g = Make("bmp 3x2 bits=32 compression=3 masks=0,FF00,0");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    std::vector<uint8_t> rgba = imagetest::Rgba(*image);
    ASSERT_EQ(rgba.size(), 24u);
    // Red and blue have no mask and must read 0 in all six pixels, while green keeps its value.
    // Alpha is left unchecked.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rgba[i * 4], 0);
        EXPECT_EQ(rgba[i * 4 + 1], g.rgba[i * 4 + 1]);
        EXPECT_EQ(rgba[i * 4 + 2], 0);
    }
    // The same with 16-bit pixels, where it is enough that decoding produces a buffer.
    auto sixteen = Make("bmp 3x2 bits=16 compression=3 masks=0,3E0,0");
    ImagePtr image16 = imagetest::OpenMemory(sixteen);
    ASSERT_TRUE(image16);
    EXPECT_NE(image16->ToBuffer().buff, nullptr);
}
