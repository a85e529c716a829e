// debugfont: makes the debug overlay's built-in font.
//   debugfont render FONT.ttf -o ART.txt    renders the 95 printable characters into text art
//   debugfont compile ART.txt -o OUT.cpp    writes the packed row-word table as C++ source
//   debugfont compile ART.txt --dump        prints the 1710 row words, one a line
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "glyph_art.h"

namespace {

using namespace debugfont;

// Pixel size and baseline that fit a monospace face's ink into 8 x 18 cells.
constexpr int kPixelHeight = 14;
// Cell rows count down from 0 at the top, so a glyph whose bitmap_top is 10 starts at row 13 - 10
// = 3.
constexpr int kBaselineRow = 13;

// Writes the blocks in the order ParseGlyphArt demands. A character that fails to load still gets
// a block, all blank, so the count stays at 95.
int Render(const std::string& font, const std::string& out_path) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, font.c_str(), 0, &face)) {
        std::cerr << "debugfont: cannot open " << font << "\n";
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelHeight);
    std::ofstream out(out_path);
    // Neither heading line starts with "glyph ", so the parser skips them as comments.
    out << "Debug overlay font: 95 glyphs of 8 x 18 pixels, \"#\" ink, \".\" blank.\n"
        << "Rendered by tools/debugfont from " << font << ", then touched up by hand.\n\n";
    for (int c = kFirstChar; c < kFirstChar + kNumChars; ++c) {
        GlyphRows rows;
        // Blank rows must already be full width, since the parser rejects a row of any other
        // length.
        rows.fill(std::string(kColumns, '.'));
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int left = face->glyph->bitmap_left;
            const int top = kBaselineRow - face->glyph->bitmap_top;
            for (unsigned y = 0; y < bm.rows; ++y) {
                for (unsigned x = 0; x < bm.width; ++x) {
                    // A mono bitmap holds eight pixels a byte, leftmost in the high bit, with
                    // pitch bytes to a row. Pixel x = 10 is in byte 1 under mask 0x20.
                    const unsigned char byte = bm.buffer[y * bm.pitch + x / 8];
                    if (!(byte & (0x80 >> (x % 8)))) continue;
                    const int col = left + int(x), row = top + int(y);
                    // Ink that falls outside the cell is dropped, which also keeps both indices in
                    // range.
                    if (col >= 0 && col < kColumns && row >= 0 && row < kRows) rows[row][col] = '#';
                }
            }
        }
        out << "glyph " << c << "\n";
        for (const std::string& row : rows) out << row << "\n";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out ? 0 : 1;
}

int Compile(const std::string& art_path, const std::string& out_path, bool dump) {
    std::ifstream in(art_path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<GlyphRows> glyphs;
    std::string error;
    // The stream is tested first, so a file that did not open is reported as "cannot read" and
    // never parsed.
    if (!in || !ParseGlyphArt(text.str(), &glyphs, &error)) {
        std::cerr << "debugfont: " << art_path << ": " << (in ? error : "cannot read") << "\n";
        return 1;
    }
    const std::vector<uint16_t> words = PackGlyphs(glyphs);
    // A dump returns before any output file is opened, so out_path may be empty here.
    if (dump) {
        for (uint16_t w : words) std::printf("0x%04x\n", w);
        return 0;
    }
    std::ofstream out(out_path);
    out << "// Made by debugfont from the debug font's text art; not to be edited.\n"
        << "#include \"debug_gui/debug_font_data.h\"\n\n"
        << "namespace quv::graph::debug_gui::embedded_debug_font {\n\n"
        << "const uint16_t COMPRESSED_FONT_DATA[COMPRESSED_FONT_DATA_HEIGHT] = {\n";
    for (size_t i = 0; i < words.size(); ++i) {
        char word[16];
        // Eight columns fill only the low byte of a word, so two hex digits are enough.
        std::snprintf(word, sizeof word, "0x%02x,", words[i]);
        // Eighteen words a line puts one glyph on each source line. Word 0 gets the indent and
        // word 17 the line break.
        out << (i % 18 == 0 ? "    " : " ") << word << (i % 18 == 17 ? "\n" : "");
    }
    out << "};\n\n}  // namespace quv::graph::debug_gui::embedded_debug_font\n";
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: debugfont render FONT.ttf -o ART.txt | debugfont compile ART.txt (-o OUT.cpp | "
        "--dump)\n";
    // Argument positions are fixed. Anything else falls through to the usage text and exit code 2,
    // while failed work exits with 1.
    if (argc == 5 && std::string(argv[1]) == "render" && std::string(argv[3]) == "-o") {
        return Render(argv[2], argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "compile" && std::string(argv[3]) == "-o") {
        return Compile(argv[2], argv[4], false);
    }
    if (argc == 4 && std::string(argv[1]) == "compile" && std::string(argv[3]) == "--dump") {
        return Compile(argv[2], "", true);
    }
    std::cerr << usage;
    return 2;
}
