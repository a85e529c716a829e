// The system dialogs' bitmap font: 5 x 8 pixel glyphs of the printable ASCII characters,
// capitals 7 rows high with one row below for descenders.
#pragma once

#include <cstdint>

namespace kivhost::commondialog {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;
constexpr int kCapHeight = 7;
constexpr unsigned kFirstGlyph = 0x20;
constexpr unsigned kLastGlyph = 0x7E;

// The rows of a character's glyph; a character outside the font shows as '?'.
const uint8_t* GlyphRows(char c);

}  // namespace kivhost::commondialog
