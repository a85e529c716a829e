// The debug font's glyphs as text art ("#" ink, "." blank; 8 columns by 18 rows each) and
// their packed form: one 16-bit word a row, bit 0 the leftmost column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace debugfont {

constexpr int kColumns = 8;
constexpr int kRows = 18;
constexpr int kFirstChar = 32;
constexpr int kNumChars = 95;

using GlyphRows = std::array<std::string, kRows>;

// Reads the glyph blocks of a text-art file: a line "glyph N" (N the character code, 32 to 126,
// in order) followed by 18 lines of 8 "#" or "." characters. Other lines are comments. False
// with a message in `error` when a block is missing or malformed.
bool ParseGlyphArt(const std::string& text, std::vector<GlyphRows>* glyphs, std::string* error);

// The 1710 row words, glyph after glyph, top row first.
std::vector<uint16_t> PackGlyphs(const std::vector<GlyphRows>& glyphs);

}  // namespace debugfont
