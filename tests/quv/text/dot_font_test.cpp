// The Chinese dot font: its GB18030-order lookup, fixed metrics, emboldened glyphs and shadow.
#include <gtest/gtest.h>

#include "font_fixture.h"
#include "graphics/pgf_font/libGB18030Font/gb18030.h"

namespace {

using fonttest::Buffer8;

// Checks the Chinese dot font at two levels: the lookup that turns a code into a glyph's byte
// address, and the font calls that report metrics and draw glyphs and shadows. The lookup has to
// be started with Init before any query and ended with Exit, and repeating either call gives an
// error. The font tests open a font from a hand-made glyph or from the system, then compare the
// pixels painted into a buffer.
TEST(GB18030LookupTest, AddressesFollowTheTableOrder) {
    EXPECT_EQ(kivGB18030FontGetAdrs(0x4E00, nullptr, nullptr), -2);  // not started
    KivGB18030FontConfig config = {36, {}, nullptr};
    ASSERT_EQ(kivGB18030FontInit(&config), 0);
    EXPECT_EQ(kivGB18030FontInit(&config), -3);
    // The address is the glyph number times the 36 bytes given in the configuration. U+9FA5 lies
    // 20901 places after U+4E00, so its glyph is 7326 + 20901 = 28227 and its address 1016172.
    // Codes between the covered ranges, such as U+00A5, give -7.
    struct Case {
        uint16_t code;
        int result;
        int32_t glyph;
    } cases[] = {{0x00A4, 0, 0},     {0x00A5, -7, 0},    {0x00A8, 0, 2},
                 {0x3400, 0, 744},   {0x4E00, 0, 7326},  {0x9FA5, 0, 7326 + 0x9FA5 - 0x4E00},
                 {0xFF01, 0, 28327}, {0xFF5E, 0, 28420}, {0xFF5F, -7, 0},
                 {0x0041, -7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int32_t address = -1, type = -1;
        EXPECT_EQ(kivGB18030FontGetAdrs(c.code, &address, &type), c.result);
        if (c.result == 0) {
            EXPECT_EQ(address, c.glyph * 36);
            EXPECT_EQ(type, 0);
        }
    }
    int32_t address;
    // Once the lookup has started, a missing address pointer is an error of its own. Before that,
    // the same null pointer gave -2, so the started state is checked first.
    EXPECT_EQ(kivGB18030FontGetAdrs(0x4E00, nullptr, &address), -4);
    EXPECT_EQ(kivGB18030FontExit(), 0);
    EXPECT_EQ(kivGB18030FontExit(), -2);
}

class DotFontTest : public fonttest::FontLibTest {};

TEST_F(DotFontTest, GlyphsAreEmboldenedRightAndDown) {
    // Glyph 0 (U+00A4): row 0 one pixel at the left, row 1 pixels 0 and 2.
    std::vector<uint8_t> bytes(36, 0);
    // A row of 16 pixels takes two bytes with the leftmost pixel in the top bit, so bytes[2]
    // begins row 1.
    bytes[0] = 0x80;
    bytes[2] = 0xA0;
    // The font is opened over this memory, so the fixture holds the bytes and the pointer is taken
    // from its copy.
    held_.push_back(bytes);
    KivFont_t_error err;
    KivFont_t_fontId id = kivFontOpenUserMemory_ChineseFont(lib_, held_.back().data(), 36, &err);
    ASSERT_NE(id, nullptr);
    // The 36 bytes make 18 rows, and spreading downwards needs a 19th.
    Buffer8 buffer(16, 19);
    ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x00A4, &buffer.rec), 0);
    // Packs a row into 16 bits with the leftmost pixel as 0x8000, counting only pixels at full
    // intensity.
    auto row = [&](int y) {
        uint32_t bits = 0;
        for (int x = 0; x < 16; ++x)
            if (buffer.at(x, y) == 255) bits |= 0x8000u >> x;
        return bits;
    };
    EXPECT_EQ(row(0), 0xC000u);            // 0x8000 spreads right
    EXPECT_EQ(row(1), 0xB000u | 0xC000u);  // 0xA000 keeps its gap; row 0 spreads down
    // Only row 1's own spread, 0xB000, comes down. The pixel that row 1 received from row 0 is not
    // passed on, or this row would be 0xF000.
    EXPECT_EQ(row(2), 0xB000u);
    EXPECT_EQ(row(3), 0u);
    // A glyph beyond the data cannot be read.
    EXPECT_EQ(kivFontGetCharGlyphImage(id, 0x4E00, &buffer.rec), KIV_FONT_ERROR_FILESEEK);
}

TEST_F(DotFontTest, TheSystemDotFontAnswersWithFixedMetrics) {
    KivFont_t_error err;
    KivFont_t_fontId streamed = kivFontOpen_ChineseFont(lib_, 0, 0, &err);
    KivFont_t_fontId memory = kivFontOpen_ChineseFont(lib_, 5, 1, &err);
    ASSERT_TRUE(streamed && memory);
    // Both ways of opening the font must give identical answers.
    for (KivFont_t_fontId id : {streamed, memory}) {
        KivFont_t_charInfo info;
        ASSERT_EQ(kivFontGetCharInfo(id, 0x4E2D, &info), 0);
        EXPECT_EQ(info.bitmapWidth, 16u);
        EXPECT_EQ(info.bitmapHeight, 19u);
        EXPECT_EQ(info.bitmapTop, 16);
        // Metrics ending in 64 are in 64ths of a pixel: 1088 / 64 is an advance of 17 pixels, and
        // -480 / 64 is a bearing of -7.5.
        EXPECT_EQ(info.glyphMetrics.horizontalAdvance64, 1088);
        EXPECT_EQ(info.glyphMetrics.verticalBearingX64, -480);
        ASSERT_EQ(kivFontGetShadowInfo(id, 0x4E2D, &info), 0);
        EXPECT_EQ(info.bitmapWidth, 13u);
        EXPECT_EQ(info.bitmapLeft, -2);
        EXPECT_EQ(info.bitmapTop, 9);
        KivFont_t_irect rect;
        ASSERT_EQ(kivFontGetShadowImageRect(id, 0, &rect), 0);
        EXPECT_EQ(rect.height, 15);
        KivFont_t_fontInfo font;
        ASSERT_EQ(kivFontGetFontInfo(id, &font), 0);
        EXPECT_EQ(font.numChars, 28427u);
        EXPECT_EQ(font.maxIGlyphMetrics.descender64, -139);
        EXPECT_FLOAT_EQ(font.maxFGlyphMetrics.width, 1161 / 64.0f);
        EXPECT_FLOAT_EQ(font.fontStyleInfo.hSize, 10.125f);
        EXPECT_EQ(font.pixelDepth, 1);
        EXPECT_EQ(kivFontIsElement(id, 0x4E2D), 1);
        EXPECT_EQ(kivFontIsElement(id, 0x0041), 0);
        // A missing code draws U+FF3F; the same in both modes.
        Buffer8 missing(16, 19), lowLine(16, 19), ideograph(16, 19);
        ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x0041, &missing.rec), 0);
        ASSERT_EQ(kivFontGetCharGlyphImage(id, 0xFF3F, &lowLine.rec), 0);
        ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x4E2D, &ideograph.rec), 0);
        EXPECT_EQ(missing.pixels, lowLine.pixels);
        EXPECT_GT(std::count(ideograph.pixels.begin(), ideograph.pixels.end(), 255), 20);
        // The shadow pattern, converted to grey levels; nothing for spaces or 32-bit buffers.
        Buffer8 shadow(13, 15), space(13, 15), wide(13, 15, KIV_FONT_USERIMAGE_DIRECT32);
        ASSERT_EQ(kivFontGetShadowGlyphImage(id, 0x4E2D, &shadow.rec), 0);
        // The value is rounded to one of 16 levels and stretched to 0 to 255: (188 + 8) >> 4 is
        // 12, and 12 * 17 is 204.
        EXPECT_EQ(shadow.at(6, 6), ((188 + 8) >> 4) * 17);
        EXPECT_EQ(shadow.at(0, 0), 0);
        ASSERT_EQ(kivFontGetShadowGlyphImage(id, 0x3000, &space.rec), 0);
        // The call returns 0 although nothing is painted, so the return code alone does not show
        // that a glyph was drawn.
        ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x4E2D, &wide.rec), 0);
        EXPECT_EQ(space.pixels, std::vector<uint8_t>(space.pixels.size(), 0));
        EXPECT_EQ(wide.pixels, std::vector<uint8_t>(wide.pixels.size(), 0));
    }
}

}  // namespace
