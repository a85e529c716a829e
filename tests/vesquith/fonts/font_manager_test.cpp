// The font manager: the built-in default font, fonts loaded from files and for the archive
// manager (completions in either order), sheet names, and a sheet rendered by kivfont.
#include <gtest/gtest.h>

#include <cmath>

#include "Resources/AsyncLoader.h"
#include "font_files.h"
#include "memory_loader.h"

namespace {

using fonttest::Bytes;
using fonttest::ConfigWriter;

// The font has one character, 'A', with right u 0.5 and bottom v 0.75. On a 16x16 sheet the patch
// takes one texel off each, giving 0.4375 and 0.6875, which the load tests look for.
Bytes SmallConfig() {
    ConfigWriter writer(14, 0);
    writer.Add({'A', 9, 0, 0, 4, 6, true, {}, 0.25f, 0.5f, 0.5f, 0.75f});
    return writer.Finish();
}

class FontManagerTest : public fonttest::FontFixture {};

TEST_F(FontManagerTest, TheDefaultFontIsReadyFromTheStart) {
    Font* font = m_fonts->GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetLineHeight(), 16);
    EXPECT_EQ(font->GetSubPixelExponent(), 0u);
    EXPECT_EQ(font->Sheet()->GetMetaData().width, 256);
    EXPECT_EQ(font->Sheet()->GetMetaData().height, 128);
    // Codes 32 to 126 are the printable ASCII characters; each must be in the font itself, since a
    // missing one would otherwise be drawn by a substitute.
    for (unsigned c = 32; c < 127; ++c) EXPECT_EQ(font->GetCharacters().count(c), 1u) << c;
    FwVector2 size;
    // The length counts the terminating zero: five letters and one more byte.
    font->GetExtent(String("Hello", 6), size);
    EXPECT_GT(size.x, 20.0f);
    // A second manager gets the same font: the built-in sheet is reordered only in a copy.
    m_fonts = std::make_unique<FontManager>();
    // The assignment constructs the new manager before it destroys the old one, so both exist for
    // a moment.
    EXPECT_TRUE(m_fonts->GetDefaultFont()->IsReady());
    uint8_t const* pixels =
        reinterpret_cast<uint8_t const*>(m_fonts->GetDefaultFont()->Sheet()->GetMetaData().data);
    EXPECT_EQ(pixels[0], 0xFF);  // white, as stored
}

TEST_F(FontManagerTest, SheetNamesComeFromTheConfigurationName) {
    char name[32];
    EXPECT_TRUE(FontManager::MakeSheetName("ui/menu.fnt", name, sizeof name));
    EXPECT_STREQ(name, "ui/menu_b.dds");
    // The shortest name that works: taking off its four characters leaves an empty stem.
    EXPECT_TRUE(FontManager::MakeSheetName(".fnt", name, sizeof name));
    EXPECT_STREQ(name, "_b.dds");
    EXPECT_FALSE(FontManager::MakeSheetName("fnt", name, sizeof name));  // would underflow
    EXPECT_FALSE(FontManager::MakeSheetName("menu.fnt", name, 10));      // no room
    // A null sheet name asks for a made one, and three characters are too few to make it from, so
    // there is no font.
    EXPECT_EQ(m_fonts->Request("abc", nullptr), nullptr);
}

TEST_F(FontManagerTest, AFontLoadedFromFilesBecomesReadyAndPatched) {
    testing_support::MemoryLoader files;
    files.Add("menu.fnt", SmallConfig());
    files.Add("menu_b.dds", fonttest::Sheet(16, 16));
    files.Add("other.dds", fonttest::Sheet(16, 16));
    // Declared after the files it points to, so it is destroyed before them.
    AsyncLoader loader(&files);
    // The cast gives both list elements one type; a bare nullptr beside a string literal would not
    // compile here.
    for (const char* sheet : {static_cast<const char*>(nullptr), "other.dds"}) {
        SCOPED_TRACE(sheet ? sheet : "made name");
        std::unique_ptr<Font> font(m_fonts->Request("menu.fnt", sheet));
        ASSERT_TRUE(font);
        font->WaitForLoad();
        EXPECT_TRUE(font->IsReady());
        EXPECT_EQ(font->GetLineHeight(), 14);
        EXPECT_FLOAT_EQ(font->GetCharacters().at('A').u[1], 0.5f - 1 / 16.0f);
    }
    // Dropped before its loads complete: the completions find nothing.
    for (int i = 0; i < 5; ++i) delete m_fonts->Request("menu.fnt", nullptr);
}

TEST_F(FontManagerTest, ArchiveCompletionsInEitherOrderPatchOnce) {
    for (bool configFirst : {true, false}) {
        SCOPED_TRACE(configFirst ? "configuration first" : "sheet first");
        Resource** config = nullptr;
        Resource** sheet = nullptr;
        char sheetName[16];
        // The call hands back two holders, one per resource, and writes the sheet's name; the test
        // then plays the archive manager by completing each holder itself.
        std::unique_ptr<Font> font(m_fonts->CreateForLoad(config, sheet, sheetName,
                                                          sizeof sheetName, "menu.fnt", nullptr));
        ASSERT_TRUE(font);
        ASSERT_NE(config, nullptr);
        ASSERT_NE(sheet, nullptr);
        EXPECT_STREQ(sheetName, "menu_b.dds");
        // Each completion gets its own buffer from the engine's allocator, which is handed to the
        // callback and not freed here.
        auto complete = [](Resource** holder, Bytes const& bytes) {
            char* data = static_cast<char*>(
                FwMem::CallAllocCallback(unsigned(bytes.size()), 16, nullptr, 0));
            std::memcpy(data, bytes.data(), bytes.size());
            ResourceManager::LoadArcMgrCallback(1, false, data, unsigned(bytes.size()), holder);
        };
        if (configFirst) complete(config, SmallConfig());
        complete(sheet, fonttest::Sheet(16, 16));
        // The sheet alone does not make the font ready: its configuration must have arrived too.
        EXPECT_EQ(font->IsReady(), configFirst);
        if (!configFirst) complete(config, SmallConfig());
        EXPECT_TRUE(font->IsReady());
        // A second patch would show here as 0.5 - 2/16 = 0.375 instead of 0.4375.
        EXPECT_FLOAT_EQ(font->GetCharacters().at('A').u[1], 0.5f - 1 / 16.0f);
        EXPECT_FLOAT_EQ(font->GetCharacters().at('A').v[1], 0.75f - 1 / 16.0f);
    }
    Resource** config = nullptr;
    Resource** sheet = nullptr;
    char small[8];
    EXPECT_EQ(m_fonts->CreateForLoad(config, sheet, small, sizeof small, "menu.fnt", nullptr),
              nullptr);  // "menu_b.dds" does not fit
    // The refused call leaves the holder as it was, null.
    EXPECT_EQ(config, nullptr);
    // A bounded copy of a given name: "longer." names no texture class, so no font.
    EXPECT_EQ(m_fonts->CreateForLoad(config, sheet, small, sizeof small, "menu.fnt", "longer.dds"),
              nullptr);
    // Seven characters and the terminator fill the eight bytes; the name is written even though
    // the call returns no font.
    EXPECT_STREQ(small, "longer.");
    std::unique_ptr<Font> named(
        m_fonts->CreateForLoad(config, sheet, small, sizeof small, "menu.fnt", "g.dds"));
    ASSERT_TRUE(named);
    EXPECT_STREQ(small, "g.dds");
    // A completion with the flag set and no data reports a failed load. The font object survives
    // it, but stays unready.
    ResourceManager::LoadArcMgrCallback(1, true, nullptr, 0, config);
    ResourceManager::LoadArcMgrCallback(1, true, nullptr, 0, sheet);
    EXPECT_FALSE(named->IsReady());
    EXPECT_TRUE(named->Sheet()->HasLoadFailed());
}

TEST_F(FontManagerTest, PrintedGlyphsCoverTheirInkInTheSheet) {
    kivfont::Options options;
    // The outline font is read from the system at run time, so the test needs it installed at this
    // path.
    options.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    options.pixelSize = 14;
    options.lineHeight = 18;
    // Exponent 1 gives each glyph two phases, half a pixel apart, and counts advances in half
    // pixels.
    options.exponent = 1;
    options.sheetWidth = 256;
    options.sheetHeight = 64;
    kivfont::ParseRanges("65-90", &options.codePoints);
    // The pair's value replaces A's advance before V and must come through the build unchanged.
    options.kerning.push_back({'A', 'V', 3});
    kivfont::Font built;
    std::string error;
    ASSERT_TRUE(kivfont::Build(options, &built, &error)) << error;
    std::unique_ptr<Font> font(m_fonts->Request(Loaded(built.config), Loaded(built.sheet)));
    ASSERT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetCharacters().size(), 26u);
    EXPECT_EQ(font->GetCharacters().at('A').kerning.at('V'), 3);
    // Every glyph's rectangle holds ink, and the texels around it none.
    Texture& sheet = *font->Sheet();
    // Alpha is the last of a texel's four bytes, and 256 is the sheet's width: x 2, y 1 reads byte
    // 4 * 258 + 3 = 1035.
    auto alphaAt = [&](int x, int y) {
        return uint8_t(sheet.GetMetaData().data[4 * (size_t(y) * 256 + x) + 3]);
    };
    for (auto const& [codePoint, c] : font->GetCharacters()) {
        SCOPED_TRACE(codePoint);
        for (int phase = 0; phase < 2; ++phase) {
            // Each phase has two entries in u and v, left or top first, so phase 1 starts at index
            // 2. Rounding turns the fraction back into a whole texel.
            int left = int(std::lround(c.u[2 * phase] * 256)),
                top = int(std::lround(c.v[2 * phase] * 64));
            int ink = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) ink += alphaAt(left + x, top + y) > 0;
            EXPECT_GT(ink, 0);
            // Reads the row just above the rectangle, from one texel left of it to one texel
            // right. This relies on glyphs lying at least one texel in from the sheet's top and
            // left edges.
            for (int x = -1; x <= c.width; ++x) EXPECT_EQ(alphaAt(left + x, top - 1), 0);
        }
    }
    // Twenty-six letters of 14 pixels, twice each for the phases, cannot fit in 16x16, so the
    // build must fail and say why.
    options.sheetWidth = options.sheetHeight = 16;
    EXPECT_FALSE(kivfont::Build(options, &built, &error));
    EXPECT_NE(error.find("do not fit"), std::string::npos);
}

}  // namespace
