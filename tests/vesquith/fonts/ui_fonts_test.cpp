// The UI archive's fonts as the reader draws them: every printable character of each font,
// looked up, placed and sampled from its sheet as a print does, is the glyph its outline fonts
// draw for that character at the font's size; what a font lacks is its own missing-glyph mark;
// the fonts hold the characters of titles in every script the reader shows.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "font_files.h"

namespace {

using fonttest::Bytes;

struct UiFont {
    std::string name, outline, fallback;  // fallback "-" for none
    int pixelSize = 0;
    std::vector<uint32_t> codePoints;
};

// The rows of the archive's font table
// ("name|outline|size|line|sheet|characters|kind|fallback").
std::vector<UiFont> UiFonts() {
    std::vector<UiFont> fonts;
    std::istringstream rows(KIV_UI_FONTS);
    std::string row;
    while (rows >> row) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '|');) fields.push_back(cell);
        EXPECT_EQ(fields.size(), 8u) << row;
        if (fields.size() < 8) continue;
        UiFont font{fields[0], fields[1], fields[7], std::stoi(fields[2]), {}};
        EXPECT_TRUE(kivfont::ParseRanges(fields[5], &font.codePoints)) << row;
        fonts.push_back(font);
    }
    return fonts;
}

Bytes ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A glyph picture: coverage rows from the top, placed from the pen and the baseline.
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<int> alpha;
};

// What the outline font draws for its glyph (unhinted, as the fonts are made).
Picture SourceGlyph(FT_Face face, FT_UInt index) {
    Picture picture;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return picture;
    FT_Bitmap const& bitmap = face->glyph->bitmap;
    picture = {
        face->glyph->bitmap_left, face->glyph->bitmap_top, int(bitmap.width), int(bitmap.rows), {}};
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            picture.alpha.push_back(bitmap.buffer[row * bitmap.pitch + column]);
    return picture;
}

class UiFontsTest : public fonttest::FontFixture {
protected:
    // The font the archive's build laid out under that name, loaded and ready.
    std::unique_ptr<Font> LoadUiFont(std::string const& name) {
        const std::string base = std::string(KIV_UI_FONT_FILES) + "/" + name;
        const Bytes config = ReadFile(base + ".fnt"), sheetFile = ReadFile(base + "_b.dds");
        EXPECT_FALSE(config.empty() || sheetFile.empty()) << base;
        if (config.empty() || sheetFile.empty()) return nullptr;
        std::unique_ptr<Font> font(m_fonts->Request(Loaded(config), Loaded(sheetFile)));
        EXPECT_TRUE(font && font->IsReady());
        if (!font || !font->IsReady()) return nullptr;
        return font;
    }

    // The reader's print of one character: its two corners as WriteArray gives them, the
    // quad's pixels sampled bilinearly from the sheet at their centres, as the GPU does.
    Picture Printed(Font const& font, Texture const& sheet, uint32_t codePoint) {
        char buffer[8] = {};
        String text(buffer, sizeof buffer);
        text.Append(codePoint);
        GlyphVertex corners[2];
        constexpr int kPenX = 100, kBaseline = 100;
        Picture picture;
        if (font.WriteArray(kPenX, kBaseline, 0xFFFFFFFF, text, corners, 2) != 1) return picture;
        const int screenHeight = Font::kScreenHeight;
        const int x0 = int(corners[0].x), x1 = int(corners[1].x);
        const int top = screenHeight - int(corners[0].y), bottom = screenHeight - int(corners[1].y);
        picture = {x0 - kPenX, top - kBaseline, x1 - x0, top - bottom, {}};
        const TextureMetaData& meta = sheet.GetMetaData();
        auto texel = [&](int x, int y) {
            x = std::clamp(x, 0, meta.width - 1);
            y = std::clamp(y, 0, meta.height - 1);
            return double(uint8_t(meta.data[4 * (size_t(y) * meta.width + x) + 3]));
        };
        for (int row = 0; row < picture.height; ++row)
            for (int column = 0; column < picture.width; ++column) {
                double u =
                    corners[0].u + (column + 0.5) / picture.width * (corners[1].u - corners[0].u);
                double v =
                    corners[0].v + (row + 0.5) / picture.height * (corners[1].v - corners[0].v);
                double tx = u * meta.width - 0.5, ty = v * meta.height - 0.5;
                int ix = int(std::floor(tx)), iy = int(std::floor(ty));
                double fx = tx - ix, fy = ty - iy;
                double value = (texel(ix, iy) * (1 - fx) + texel(ix + 1, iy) * fx) * (1 - fy) +
                               (texel(ix, iy + 1) * (1 - fx) + texel(ix + 1, iy + 1) * fx) * fy;
                picture.alpha.push_back(int(std::lround(value)));
            }
        return picture;
    }
};

// The outline fonts of a table row at its size, the first one first.
class Outlines {
public:
    Outlines(FT_Library library, UiFont const& ui) {
        for (std::string const& name : {ui.outline, ui.fallback}) {
            if (name == "-") continue;
            FT_Face face;
            const std::string path = std::string(KIV_UI_FONT_SOURCES) + "/" + name;
            EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
            if (!face) continue;
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(ui.pixelSize));
            m_faces.push_back(face);
        }
    }
    ~Outlines() {
        for (FT_Face face : m_faces) FT_Done_Face(face);
    }
    bool Ready() const { return !m_faces.empty(); }
    FT_Face First() const { return m_faces.front(); }
    // The first font that has the character, and its glyph there; null when none has it.
    FT_Face Find(uint32_t codePoint, FT_UInt* index) const {
        for (FT_Face face : m_faces)
            if ((*index = FT_Get_Char_Index(face, codePoint)) != 0) return face;
        return nullptr;
    }

private:
    std::vector<FT_Face> m_faces;
};

void ExpectSame(Picture const& printed, Picture const& source) {
    ASSERT_EQ(printed.width, source.width);
    ASSERT_EQ(printed.height, source.height);
    EXPECT_EQ(printed.left, source.left);
    EXPECT_EQ(printed.top, source.top);
    int differing = 0;
    for (size_t i = 0; i < source.alpha.size(); ++i)
        differing += std::abs(printed.alpha[i] - source.alpha[i]) > 1;
    EXPECT_EQ(differing, 0) << "pixels unlike the outline font's glyph";
}

TEST_F(UiFontsTest, EveryPrintableCharacterIsTheGlyphOfItsOutlineFonts) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::vector<UiFont> fonts = UiFonts();
    ASSERT_EQ(fonts.size(), 5u);
    for (UiFont const& ui : fonts) {
        SCOPED_TRACE(ui.name);
        std::unique_ptr<Font> font = LoadUiFont(ui.name);
        ASSERT_TRUE(font);
        Outlines outlines(library, ui);
        ASSERT_TRUE(outlines.Ready());
        int compared = 0, fromFallback = 0;
        for (uint32_t codePoint : ui.codePoints) {
            FT_UInt index = 0;
            // The mark (0) is no character of a text: the next test prints it.
            FT_Face face = codePoint ? outlines.Find(codePoint, &index) : nullptr;
            if (!face) continue;  // in none of the font's sources
            const Picture source = SourceGlyph(face, index);
            if (source.alpha.empty()) continue;  // blanks draw nothing
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << codePoint);
            ExpectSame(Printed(*font, *font->Sheet(), codePoint), source);
            ++compared;
            fromFallback += face != outlines.First();
        }
        EXPECT_GT(compared, 0);
        if (ui.fallback != "-") {
            EXPECT_GT(fromFallback, 0) << "nothing drawn from the fallback";
        }
    }
    FT_Done_FreeType(library);
}

// A character no font has, in each font that has a mark, prints the first outline font's
// missing-glyph mark (its glyph 0) and never "?".
TEST_F(UiFontsTest, ACharacterTheFontLacksPrintsItsMissingGlyphMark) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    constexpr uint32_t kUnassigned = 0x0378;  // a gap in the Greek block
    for (UiFont const& ui : UiFonts()) {
        SCOPED_TRACE(ui.name);
        std::unique_ptr<Font> font = LoadUiFont(ui.name);
        ASSERT_TRUE(font);
        ASSERT_TRUE(font->GetCharacters().count(Font::kMissingGlyph)) << "the font has no mark";
        Outlines outlines(library, ui);
        ASSERT_TRUE(outlines.Ready());
        ASSERT_FALSE(font->GetCharacters().count(kUnassigned));
        const Picture mark = SourceGlyph(outlines.First(), 0);
        ASSERT_FALSE(mark.alpha.empty());
        ExpectSame(Printed(*font, *font->Sheet(), kUnassigned), mark);
    }
    FT_Done_FreeType(library);
}

// Titles and summaries as comics write them, and the reader's own texts in Russian: every
// character is one of the font's own, in each font that shows them.
TEST_F(UiFontsTest, TitleFontsHoldEveryCharacterOfTitlesInTheirScripts) {
    const char* const titles[] = {
        "Ève à Paris — 東京",
        "日本語のテキスト, emoji ☕",
        "“Quoted” ‘so’ … – «là» €5 ™",
        "Łódź, Říčany, Ærøskøbing, İstanbul, Đà Nẵng",
        "Οδύσσεια",
        "Ночная гавань, ёлка",
        "カタカナ、ひらがな。「漢字」！",
    };
    for (UiFont const& ui : UiFonts()) {
        if (ui.fallback == "-") continue;  // not a font of titles
        SCOPED_TRACE(ui.name);
        std::unique_ptr<Font> font = LoadUiFont(ui.name);
        ASSERT_TRUE(font);
        for (const char* title : titles) {
            SCOPED_TRACE(title);
            String text(title, unsigned(std::strlen(title) + 1));
            const void* cursor = text.Begin();
            while (unsigned codePoint = text.Advance(cursor))
                EXPECT_TRUE(font->GetCharacters().count(codePoint))
                    << "U+" << std::hex << codePoint << " is not in the font";
        }
    }
}

}  // namespace
