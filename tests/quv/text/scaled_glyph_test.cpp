// Caption and scaled glyphs: code conversion, scaled metrics, resampled drawing and blending.
#include <gtest/gtest.h>

#include "font_fixture.h"
#include "graphics/pgf_font/font_internal.h"

namespace {

using fonttest::Buffer8;
using fonttest::PatternGlyph;

// Follows a character code and a size ID to drawn pixels, starting with the bare conversion of
// caption codes, which needs no font. The other tests share a fixture that writes a two-glyph font
// to memory and opens it: one glyph has uneven metrics that show how scaling rounds, the other is
// a solid square whose pixels show how colours blend. Drawing tests put position and pixel format
// into a buffer's record, draw, and read the bytes back. The last test also opens a font from the
// library's list and reads a flag kept in the library instance.
TEST(CaptionCodeTest, ConvertsToFullAndHalfWidthForms) {
    struct Case {
        uint16_t code;
        bool half;
        uint16_t drawn;
        // No row sets both flags. A code with a half-width form of its own switches to it (0x30A2
        // to 0xFF71), a letter or ideograph keeps its full-width code and is marked for halving,
        // and the brackets and the exclamation mark get neither flag but a shift to the left.
        bool nativeHalf, halving;
        // In 64ths of a pixel: -640 moves the opening bracket ten pixels left, -64 the closing one
        // a single pixel.
        int32_t xOffset64;
    } cases[] = {
        {0x0041, false, 0xFF21, false, false, 0},   {0x005C, false, 0xFFE5, false, false, 0},
        {0x0020, false, 0x3000, false, false, 0},   {0x0041, true, 0xFF21, false, true, 0},
        {0x30A2, true, 0xFF71, true, false, 0},     {0x30A2, false, 0x30A2, false, false, 0},
        {0xFF71, false, 0x30A2, false, false, 0},   {0xFF71, true, 0xFF71, true, false, 0},
        {0x3008, true, 0x3008, false, false, -640}, {0x3009, true, 0x3009, false, false, -64},
        {0xFF01, true, 0xFF01, false, false, -320}, {0x3008, false, 0x3008, false, false, 0},
        {0x4E00, true, 0x4E00, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " half " << c.half);
        kivfont::AribChar a = kivfont::ConvertAribCode(c.code, c.half);
        EXPECT_EQ(a.code, c.drawn);
        EXPECT_EQ(a.nativeHalf, c.nativeHalf);
        EXPECT_EQ(a.halving, c.halving);
        EXPECT_EQ(a.xOffset64, c.xOffset64);
    }
}

class ScaledGlyphTest : public fonttest::FontLibTest {
protected:
    void SetUp() override {
        fonttest::FontLibTest::SetUp();
        pgfgen::Font font;
        pgfgen::Glyph wide = PatternGlyph(0x41, 15, 3);
        // An odd offset and an odd width do not halve evenly, so the direction of rounding shows
        // in the results; the advance of 1000 divides without a rest.
        wide.image.left = -3;
        wide.advance[0] = 1000;
        pgfgen::Glyph solid = PatternGlyph(0xFF21, 4, 4);
        solid.image.pixels.assign(16, 15);
        solid.image.left = 0;
        font.glyphs = {wide, solid};
        id_ = OpenMemory(pgfgen::Write(font).bytes);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // font.
        ASSERT_NE(id_, nullptr);
    }
    KivFont_t_fontId id_ = nullptr;
};

TEST_F(ScaledGlyphTest, MetricsScaleAwayFromZero) {
    struct Case {
        int32_t id;
        uint32_t width;
        int32_t left, advance;
    } cases[] = {
        {0, 8, -2, 500}, {2, 12, -3, 750}, {4, 15, -3, 1000}, {-5, 8, -2, 500}, {9, 15, -3, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KivFont_t_charInfo info;
        ASSERT_EQ(kivFontGetCharInfo_for_NF(id_, 0x41, &info, c.id), 0);
        EXPECT_EQ(info.bitmapWidth, c.width);
        EXPECT_EQ(info.bitmapLeft, c.left);
        EXPECT_EQ(info.glyphMetrics.horizontalAdvance64, c.advance);
        KivFont_t_irect rect;
        ASSERT_EQ(kivFontGetCharImageRect_for_NF(id_, 0x41, &rect, c.id), 0);
        EXPECT_EQ(rect.width, c.width);
    }
    KivFont_t_fontInfo info;
    ASSERT_EQ(kivFontGetFontInfo_for_NF(id_, &info, 0), 0);
    // Values of the whole font follow the same scale: at ID 0 the size halves, and the widest
    // glyph, 15 pixels, counts as 8.
    EXPECT_FLOAT_EQ(info.fontStyleInfo.hSize, 10.125f / 2);
    EXPECT_EQ(info.maxGlyphBitmapWidth, 8);
}

TEST_F(ScaledGlyphTest, ScaledGlyphsBlendOneColourIntoSixteenAndThirtyTwoBitPixels) {
    const KivFont_t_Color3 colour = {255, 128, 8};
    Buffer8 wide(8, 8, KIV_FONT_USERIMAGE_DIRECT32);
    wide.rec.pixelFormat = 2;
    // Marks the fourth byte of each pixel, so the check for 77 below proves that this call blends
    // three channels and leaves the fourth alone.
    for (size_t i = 3; i < wide.pixels.size(); i += 4) wide.pixels[i] = 77;
    wide.rec.xPos64 = 2 * 64;
    wide.rec.yPos64 = 1 * 64;
    ASSERT_EQ(kivFontGetCharGlyphImage_for_NF(id_, 0xFF21, &wide.rec, 0, 0, 8, 8, 4, &colour), 0);
    // Column 3 of row 2, four bytes a pixel. The pen is at x 2 and the solid glyph is 4 wide with
    // no left offset, so column 3 lies within it and shows the plain colour.
    const uint8_t* inside = &wide.pixels[(2 * 8 + 3) * 4];
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 128);
    EXPECT_EQ(inside[2], 8);
    EXPECT_EQ(inside[3], 77);
    EXPECT_EQ(wide.pixels[0], 0);
    Buffer8 narrow(8, 8);
    narrow.rec.pixelFormat = 0;
    narrow.rec.bytesPerLine = 16;
    narrow.pixels.assign(128, 0);
    // Assigning may move the bytes, so the record has to take the pointer afterwards.
    narrow.rec.buffer = narrow.pixels.data();
    ASSERT_EQ(kivFontGetCharGlyphImage_for_NF(id_, 0xFF21, &narrow.rec, 0, 0, 8, 8, 4, &colour), 0);
    uint32_t pixel = narrow.pixels[2 * 16 + 2] | narrow.pixels[2 * 16 + 3] << 8;
    // Each channel keeps its top five bits, with red lowest: 255 >> 3 is 31, 128 >> 3 is 16 and 8
    // >> 3 is 1.
    EXPECT_EQ(pixel, 31u | 16u << 5 | 1u << 10);
    // An empty region is a success with nothing to draw, while a missing colour is an argument
    // error.
    EXPECT_EQ(kivFontGetCharGlyphImage_for_NF(id_, 0xFF21, &narrow.rec, 0, 0, 0, 8, 4, &colour), 0);
    EXPECT_EQ(kivFontGetCharGlyphImage_for_NF(id_, 0xFF21, &narrow.rec, 0, 0, 8, 8, 4, nullptr),
              KIV_FONT_ERROR_ARG);
}

TEST_F(ScaledGlyphTest, CaptionGlyphsBlendForeAndBackColours) {
    const KivFont_t_Color4 fore = {200, 100, 50, 255}, back = {10, 20, 30, 40};
    Buffer8 buffer(32, 32, KIV_FONT_USERIMAGE_DIRECT32);
    buffer.rec.xPos64 = 4 * 64;
    buffer.rec.yPos64 = 24 * 64;
    // 'A' becomes U+FF21 (the solid 4 × 4 glyph), drawn at its full size (ID 4).
    ASSERT_EQ(kivFontGetCharGlyphImage_forARIB(id_, 'A', &buffer.rec, 0, 1, &fore, &back, 0), 0);
    int painted = 0;
    for (size_t i = 0; i < buffer.pixels.size(); i += 4)
        if (buffer.pixels[i + 3] == 255) ++painted;
    // The back colour's alpha is 40, so 255 marks pixels fully covered by the fore colour. The
    // glyph has 4 × 4 = 16 of them; the upper bound of 5 × 5 leaves room for one more row and
    // column from resampling.
    EXPECT_GE(painted, 16);
    EXPECT_LE(painted, 25);
    EXPECT_EQ(buffer.pixels[0], 0);  // outside the glyph's region
    struct Bad {
        int32_t size, mode;
        uint32_t format;
        bool colours;
    } bad[] = {
        {3, 0, 4, true}, {-1, 0, 4, true}, {0, 4, 4, true}, {0, 0, 2, true}, {0, 0, 4, false}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(testing::Message() << b.size << " " << b.mode << " " << b.format);
        buffer.rec.pixelFormat = b.format;
        EXPECT_EQ(kivFontGetCharGlyphImage_forARIB(id_, 'A', &buffer.rec, 0, b.size,
                                                   b.colours ? &fore : nullptr, &back, b.mode),
                  KIV_FONT_ERROR_ARG);
    }
}

TEST_F(ScaledGlyphTest, TheSmallestSizeOfTheKoreanEntrySetsTheBrightnessFlag) {
    KivFont_t_error err;
    KivFont_t_fontId korean = kivFontOpen(lib_, 17, 1, &err);
    ASSERT_NE(korean, nullptr);
    auto* lib = static_cast<kivfont::LibInstance*>(lib_);
    const KivFont_t_Color3 colour = {255, 255, 255};
    Buffer8 buffer(16, 16, KIV_FONT_USERIMAGE_DIRECT32);
    struct Case {
        KivFont_t_fontId font;
        int32_t id;
        uint32_t flag;
    } cases[] = {{korean, 0, 1}, {korean, 1, 0}, {id_, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Neither expected value is 7, so a 0 afterwards was written by the call and is not left
        // over.
        lib->flag0 = 7;
        ASSERT_EQ(
            kivFontGetCharGlyphImage_for_NF(c.font, 0x41, &buffer.rec, 0, 0, 16, 16, c.id, &colour),
            0);
        EXPECT_EQ(lib->flag0, c.flag);
    }
}

}  // namespace
