// The system font files the build renders: every list entry opens and draws its scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "font_fixture.h"

namespace {

using fonttest::Buffer8;

// Opens the 18 entries of the font list by index, compares each opened font with its list entry,
// and judges by the amount of ink whether sample characters are really drawn.
class SystemFontsTest : public fonttest::FontLibTest {};

// Draws one character into a fresh buffer and counts the pixels above 128, so a blank glyph gives
// 0. A failed draw is recorded without ending the test, since a function that returns a value
// cannot use the fatal assertions.
int Ink(KivFont_t_fontId id, KivFont_t_charCode code) {
    Buffer8 buffer(40, 40);
    buffer.rec.xPos64 = 4 * 64;
    buffer.rec.yPos64 = 4 * 64;
    EXPECT_EQ(kivFontGetCharGlyphImage(id, code, &buffer.rec), 0);
    return static_cast<int>(std::count_if(buffer.pixels.begin(), buffer.pixels.end(),
                                          [](uint8_t v) { return v > 128; }));
}

TEST_F(SystemFontsTest, EveryListEntryOpensAndDrawsItsScripts) {
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("KIV_ROOT")) / "vs0/data/font/pgf";
    for (int index = 0; index < 18; ++index) {
        SCOPED_TRACE(index);
        KivFont_t_fontStyleInfo entry;
        ASSERT_EQ(kivFontGetFontInfoByIndexNumber(lib_, &entry, index), 0);
        if (index > 0) {
            EXPECT_LT(std::filesystem::file_size(folder / entry.fileName), 256u * 1024);
        }
        KivFont_t_error err;
        KivFont_t_fontId id = kivFontOpen(lib_, index, index == 0 ? 0 : 1, &err);
        ASSERT_NE(id, nullptr) << std::hex << err;
        KivFont_t_fontInfo info;
        ASSERT_EQ(kivFontGetFontInfo(id, &info), 0);
        EXPECT_FLOAT_EQ(info.fontStyleInfo.hSize, entry.hSize);
        EXPECT_FLOAT_EQ(info.fontStyleInfo.hResolution, 128.0f);
        if (index == 0) {
            // Hiragana, katakana, kanji, full-width Latin and Greek; the other entries are tried
            // with plain and accented Latin and Cyrillic, and must not contain the hiragana
            // 0x3042.
            for (KivFont_t_charCode code : {0x3042, 0x30AB, 0x6F22, 0xFF21, 0x03A9})
                EXPECT_GT(Ink(id, code), 5) << code;
        } else {
            for (KivFont_t_charCode code : {0x41, 0xE9, 0x416, 0x44F})
                EXPECT_GT(Ink(id, code), 3) << code;
            EXPECT_EQ(kivFontIsElement(id, 0x3042), 0);
        }
        kivFontClose(id);
    }
}

}  // namespace
