// The PNG adapter: colour types, depths and interlacing to modes, palettes with transparency,
// refused palettes, cut data and the line interface's end.
#include <gtest/gtest.h>

#include "image_test_util.h"
#include "misc/image/image/image_file_format.h"
#include "misc/image/image/image_png.h"

using namespace quv::image;
using imagetest::Make;

namespace {

struct Header {
    bool ok;
    ImageAttribute attr;
    ImageDecoderType decoder;
    int32_t flags;
};

Header ReadHeader(imggen::Generated& g) {
    quv::BufferPtr buffer = quv::UnmanagedBuffer::Create(g.bytes.data(), unsigned(g.bytes.size()));
    Header h{};
    ImageArray images, cluts;
    ImageFileFormat* f =
        ImageFileFormat::OpenHeader(buffer, ImageFormat_Png, &h.attr, &images, &cluts);
    h.ok = f != nullptr;
    if (f) {
        h.decoder = f->GetDecoderType();
        // The cast is valid because OpenHeader was asked for ImageFormat_Png. Both values are
        // copied out before the object is deleted, which this function has to do itself.
        h.flags = static_cast<ImagePng*>(f)->GetFlags();
        delete f;
    }
    return h;
}

// The index of pixel x of a decoded row, in either index mode.
int IndexAt(const std::vector<uint8_t>& rows, size_t row_bytes, ImageMode mode, int x, int y) {
    // An index4 byte holds two pixels, the even one in the low nibble: pixel 3 is the high nibble
    // of byte 1.
    uint8_t b = rows[size_t(y) * row_bytes + (mode == ImageMode_index4 ? x / 2 : x)];
    if (mode == ImageMode_index8) return b;
    return (x & 1) ? b >> 4 : b & 15;
}

}  // namespace

TEST(ImagePngTest, ColourTypeDepthAndInterlaceChooseModeAndStrategy) {
    struct Row {
        const char* description;
        // Palette files at depth 2 or 4 stay packed as index4 unless interlaced. Depth 1 and
        // interlaced files of fewer than 8 bits become index8, one byte per pixel, and files
        // without a palette become RGBA8888.
        ImageMode mode;
        // Counted in entries and fixed by the mode: a file with 9 colours still gets 16, one with
        // 200 gets 256.
        uint32_t clutsize;
        // SSDecoder goes with rows that are neither interlaced nor palette; either property alone
        // leads to DefaultDecoder.
        ImageDecoderType decoder;
        // A sum of bits. In this table 4 goes with gray and rgb, 8 with depth 16, 16 with gray and
        // graya, 32 with gray below depth 8, and 2 with palette files widened to index8. Gray at
        // depth 16 thus has 4 + 8 + 16 = 28.
        int32_t flags;
    } rows[] = {
        {"png 5x3 color=gray depth=1", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 52},
        {"png 5x3 color=gray depth=2", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 52},
        {"png 5x3 color=gray depth=4", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 52},
        {"png 5x3 color=gray depth=8", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 20},
        {"png 5x3 color=gray depth=16", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 28},
        {"png 5x3 color=rgb", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 4},
        {"png 5x3 color=rgb depth=16", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 12},
        {"png 5x3 color=rgb interlace=1", ImageMode_RGBA8888, 0, ImageDecoderType_DefaultDecoder,
         4},
        {"png 5x3 color=graya", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 16},
        {"png 5x3 color=graya depth=16", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 24},
        {"png 5x3 color=rgba", ImageMode_RGBA8888, 0, ImageDecoderType_SSDecoder, 0},
        {"png 5x3 color=rgba depth=16 interlace=1", ImageMode_RGBA8888, 0,
         ImageDecoderType_DefaultDecoder, 8},
        {"png 5x3 color=palette depth=1", ImageMode_index8, 256, ImageDecoderType_DefaultDecoder,
         2},
        {"png 5x3 color=palette depth=2", ImageMode_index4, 16, ImageDecoderType_DefaultDecoder, 0},
        {"png 5x3 color=palette depth=2 interlace=1", ImageMode_index8, 256,
         ImageDecoderType_DefaultDecoder, 2},
        {"png 5x3 color=palette depth=4 entries=9", ImageMode_index4, 16,
         ImageDecoderType_DefaultDecoder, 0},
        {"png 5x3 color=palette depth=4 interlace=1", ImageMode_index8, 256,
         ImageDecoderType_DefaultDecoder, 2},
        {"png 5x3 color=palette depth=8 entries=200", ImageMode_index8, 256,
         ImageDecoderType_DefaultDecoder, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        auto g = Make(r.description);
        Header h = ReadHeader(g);
        ASSERT_TRUE(h.ok);
        EXPECT_EQ(h.attr.GetMode(), r.mode);
        EXPECT_EQ(h.attr.GetCLUTSize(), r.clutsize);
        EXPECT_EQ(h.decoder, r.decoder);
        EXPECT_EQ(h.flags, r.flags);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        if (r.mode == ImageMode_RGBA8888) {
            EXPECT_EQ(image->GetMemPitch(0), 20u);
            EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
            continue;
        }
        size_t row_bytes = r.mode == ImageMode_index4 ? 3 : 5;
        EXPECT_EQ(image->GetMemPitch(0), row_bytes);
        std::vector<uint8_t> rows = imagetest::Rows(*image, row_bytes);
        ASSERT_EQ(rows.size(), row_bytes * 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(IndexAt(rows, row_bytes, r.mode, x, y), g.indices[size_t(y) * 5 + x]);
        ImageBuffer clut = image->ToCLUTBuffer();
        ASSERT_EQ(clut.size, r.clutsize * 4);
        EXPECT_EQ(std::memcmp(clut.buff, g.palette.data(), g.palette.size()), 0);
    }
}

TEST(ImagePngTest, TransparencyFillsTheFirstPaletteAlphas) {
    auto g = Make("png 4x4 color=palette depth=4 entries=3 trns=2");
    ImagePtr image = imagetest::OpenMemory(g);
    ASSERT_TRUE(image);
    ImageBuffer clut = image->ToCLUTBuffer();
    ASSERT_EQ(clut.size, 64u);
    auto* c = static_cast<const uint8_t*>(clut.buff);
    EXPECT_EQ(c[3], g.palette[3]);
    EXPECT_EQ(c[7], g.palette[7]);
    EXPECT_NE(c[7], 255);
    // The third colour has no transparency value in the file, so it is opaque. Slots 3 to 15,
    // which the file does not define, become opaque black.
    EXPECT_EQ(c[11], 255);
    for (int i = 3; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::vector<uint8_t>(c + i * 4, c + i * 4 + 4),
                  (std::vector<uint8_t>{0, 0, 0, 255}));
    }
}

// Depth 4 allows 16 colours and depth 1 allows 2. The limit follows the file's depth, not the
// table in memory: depth 1 decodes to index8 with room for 256, yet 3 entries are refused.
TEST(ImagePngTest, PalettesLongerThanTheDepthAllowsAreRefused) {
    for (const char* d :
         {"png 4x4 color=palette depth=4 entries=17", "png 4x4 color=palette depth=1 entries=3"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        // The error value outlasts a call, so it is cleared first; a leftover from an earlier open
        // would otherwise satisfy the check.
        Image::SetErrorType(0);
        EXPECT_FALSE(imagetest::OpenMemory(g));
        EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
    }
    auto library_refuses = Make("png 4x4 color=palette depth=8 entries=257");
    EXPECT_FALSE(imagetest::OpenMemory(library_refuses));
}

TEST(ImagePngTest, DataThatEndsEarlyFailsWithoutAnErrorWord) {
    for (const char* d : {"png 32x32 color=rgba cut=200", "png 32x32 color=palette cut=900",
                          "png 32x32 color=rgb interlace=1 cut=300",
                          "png 32x32 color=palette depth=4 cut=120", "png 32x32 badcrc=1"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        // The header is intact, so opening works; the damage is met when ToBuffer decodes the
        // rows, and no partly filled array may remain.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->ToBuffer().buff, nullptr);
        EXPECT_EQ(Image::GetErrorType(), 0);
        EXPECT_TRUE(image->GetImage()->IsEmpty());
    }
    // 20 bytes end inside the 33 that a PNG's signature and header chunk take, so here the open
    // itself fails.
    auto header_cut = Make("png 32x32 cut=20");
    EXPECT_FALSE(imagetest::OpenMemory(header_cut));
}

TEST(ImagePngTest, ASubRectangleAboveTheLastRowDrainsTheRestAndFinishes) {
    auto g = Make("png 16x16 color=rgb");
    ImagePtr image = imagetest::OpenMemory(g);
    // Rows 1 to 4 are wanted, and rows 5 to 15 are still read after them. The extent equals the
    // rectangle's, so nothing is scaled.
    ASSERT_TRUE(image->SetDecSubRect(ImageRect({2, 1}, {8, 4})));
    ASSERT_TRUE(image->SetDecExtent({8, 4}));
    EXPECT_EQ(imagetest::Rgba(*image), imagetest::Crop(g, 2, 1, 8, 4));
    // The end of an image whose last rows are damaged is read too, and fails.
    auto damaged = Make("png 16x64 color=rgb badcrc=1");
    ImagePtr top = imagetest::OpenMemory(damaged);
    // Just 2 of 64 rows are wanted, yet the bad data behind them fails the whole decode.
    ASSERT_TRUE(top->SetDecSubRect(ImageRect({0, 0}, {16, 2})));
    ASSERT_TRUE(top->SetDecExtent({16, 2}));
    EXPECT_EQ(top->ToBuffer().buff, nullptr);
}
