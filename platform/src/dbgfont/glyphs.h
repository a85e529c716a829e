// The debug font's 8 x 8 glyphs of the printable ASCII characters.
#pragma once

#include <cstdint>

namespace kivhost::dbgfont {

constexpr int kGlyphSize = 8;
constexpr int kFirstGlyph = 0x20;
constexpr int kLastGlyph = 0x7E;

// Eight rows, top first; bit b of a row is ink in column b from the left. Null for characters
// without a glyph.
const uint8_t* GlyphRows(unsigned char c);

}  // namespace kivhost::dbgfont
