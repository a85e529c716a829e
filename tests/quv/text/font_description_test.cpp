// Exact fonts from text descriptions: the tool's description read through the library, and
// descriptions that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "font_description.h"
#include "font_fixture.h"

namespace {

class FontDescriptionTest : public fonttest::FontLibTest {};

TEST_F(FontDescriptionTest, TheDescribedFontReadsAsDescribed) {
    std::string out = std::string(std::getenv("KIV_ROOT")) + "/host0/described_" +
                      std::to_string(getpid()) + ".pgf";
    std::string command =
        std::string(KIV_PGFGEN) + " --describe " + KIV_TEXT_TEST_DATA + "/described.font -o " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(out.c_str());
    KivFont_t_fontId id = OpenMemory(bytes);
    ASSERT_NE(id, nullptr);
    struct Case {
        uint16_t code;
        bool element;
        uint16_t width, height;
    } cases[] = {
        {0x41, true, 3, 2}, {0x45, false, 0, 0}, {0x1101, true, 2, 3}, {0xAC00, true, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(kivFontIsElement(id, c.code), c.element ? 1 : 0);
        KivFont_t_irect rect = {};
        ASSERT_EQ(kivFontGetCharImageRect(id, c.code, &rect), 0);
        if (c.element) {
            EXPECT_EQ(rect.width, c.width);
            EXPECT_EQ(rect.height, c.height);
        }
    }
    KivFont_t_charInfo shadow;
    ASSERT_EQ(kivFontGetShadowInfo(id, 0x42, &shadow), 0);
    EXPECT_EQ(shadow.bitmapWidth, 2u);  // 'A' owns the shadow 'B' shares
    EXPECT_EQ(shadow.glyphMetrics.horizontalAdvance64, 128);
}

TEST(FontDescriptionErrorsTest, BadDescriptionsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"version three\n", "line 1: version needs a number"},
        {"glyph 0041 w=2 h=1 pixels=F\n", "line 1: pixels must give w x h hexadecimal levels"},
        {"\nglyph 0041 w=1 h=1 pixels=G\n", "line 2: pixels must be hexadecimal"},
        {"composed AC00 w=1 h=1\n", "line 1: composed needs parts"},
        {"damage cut 4\n", "line 1: damage truncate N or damage byte OFFSET VALUE"},
        {"frobnicate\n", "line 1: unknown directive frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_TRUE(pgfgen::WriteDescribedFont(c.text, &error).empty());
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    std::vector<uint8_t> cut =
        pgfgen::WriteDescribedFont("glyph 0041 w=1 h=1 pixels=F\ndamage truncate 64\n", &error);
    EXPECT_EQ(cut.size(), 0x64u);
    std::vector<uint8_t> flipped =
        pgfgen::WriteDescribedFont("glyph 0041 w=1 h=1 pixels=F\ndamage byte 8 4\n", &error);
    ASSERT_GT(flipped.size(), 8u);
    EXPECT_EQ(flipped[8], 4);  // the version field
}

}  // namespace
