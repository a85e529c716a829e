/*
 * Packs the readable letter drawings into one byte per pixel row while compiling, so the program
 * reads a finished table. MakeFont walks the drawings and sets one bit for each 'X'; font_data
 * then refers to the glyph array inside kFont.
 */
#include "font.h"

namespace {

// Letters drawn 5 x 7 in columns 2 to 6 and rows 0 to 6; 'X' is lit.
constexpr const char* kLetters[26][7] = {
    {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"},
    {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."},
    {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."},
    {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."},
    {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"},
    {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."},
    {".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXXX"},
    {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"},
    {".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {"..XXX", "...X.", "...X.", "...X.", "...X.", "X..X.", ".XX.."},
    {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"},
    {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"},
    {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"},
    {"X...X", "X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X"},
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."},
    {".XXX.", "X...X", "X...X", "X...X", "X.X.X", "X..X.", ".XX.X"},
    {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"},
    {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."},
    {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."},
    {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."},
    {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "X.X.X", ".X.X."},
    {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"},
    {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."},
    {"XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"},
};

struct Font {
    // Seven rows of each glyph are drawn; the eighth byte stays 0.
    uint8_t glyph[kGlyphCount][8];
};

// Letter g goes to glyph g + 1, which leaves glyph 0 blank. A pixel in drawn column col sets bit
// col + 2: the top row of A, ".XXX.", sets bits 3, 4 and 5 and gives 0x38.
constexpr Font MakeFont() {
    // The zero start matters, because the loops only add bits with an OR.
    Font f{};
    for (int g = 0; g < 26; ++g)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kLetters[g][row][col] == 'X') f.glyph[g + 1][row] |= uint8_t(1u << (col + 2));
    return f;
}

// constexpr forces the conversion at compile time, so font_data refers to finished bytes even
// during static initialisation.
constexpr Font kFont = MakeFont();

}  // namespace

// Glyph 0 stays blank.
const uint8_t (&font_data)[kGlyphCount][8] = kFont.glyph;
