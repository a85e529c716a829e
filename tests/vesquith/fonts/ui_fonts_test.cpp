// The UI archive's fonts as the reader draws them: every printable character of each font,
// looked up, placed and sampled from its sheet as a print does, is the glyph its outline font
// draws for that character at the font's size.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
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
    std::string name, outline;
    int pixelSize = 0;
    std::vector<uint32_t> codePoints;
};

// The rows of the archive's font table ("name|outline|size|line|sheet|characters|kind").
std::vector<UiFont> UiFonts() {
    std::vector<UiFont> fonts;
    std::istringstream rows(KIV_UI_FONTS);
    std::string row;
    while (rows >> row) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '|');) fields.push_back(cell);
        if (fields.size() < 6) continue;
        UiFont font{fields[0], fields[1], std::stoi(fields[2]), {}};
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

// What the outline font draws for the character (unhinted, as the fonts are made).
Picture SourceGlyph(FT_Face face, uint32_t codePoint) {
    Picture picture;
    if (FT_Load_Char(face, codePoint, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ||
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

TEST_F(UiFontsTest, EveryPrintableCharacterIsTheGlyphOfItsOutlineFont) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::vector<UiFont> fonts = UiFonts();
    ASSERT_EQ(fonts.size(), 5u);
    for (UiFont const& ui : fonts) {
        SCOPED_TRACE(ui.name);
        const std::string base = std::string(KIV_UI_FONT_FILES) + "/" + ui.name;
        const Bytes config = ReadFile(base + ".fnt"), sheetFile = ReadFile(base + "_b.dds");
        ASSERT_FALSE(config.empty() || sheetFile.empty()) << base;
        std::unique_ptr<Font> font(m_fonts->Request(Loaded(config), Loaded(sheetFile)));
        ASSERT_TRUE(font && font->IsReady());
        FT_Face face;
        ASSERT_EQ(
            FT_New_Face(library, (std::string(KIV_UI_FONT_SOURCES) + "/" + ui.outline).c_str(), 0,
                        &face),
            0);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(ui.pixelSize));
        int compared = 0;
        for (uint32_t codePoint : ui.codePoints) {
            if (!FT_Get_Char_Index(face, codePoint)) continue;  // not in the font's source
            const Picture source = SourceGlyph(face, codePoint);
            if (source.alpha.empty()) continue;  // blanks draw nothing
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << codePoint);
            const Picture printed = Printed(*font, *font->Sheet(), codePoint);
            ASSERT_EQ(printed.width, source.width);
            ASSERT_EQ(printed.height, source.height);
            EXPECT_EQ(printed.left, source.left);
            EXPECT_EQ(printed.top, source.top);
            int differing = 0;
            for (size_t i = 0; i < source.alpha.size(); ++i)
                differing += std::abs(printed.alpha[i] - source.alpha[i]) > 1;
            EXPECT_EQ(differing, 0) << "pixels unlike the outline font's glyph";
            ++compared;
        }
        EXPECT_GT(compared, 0);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

}  // namespace
