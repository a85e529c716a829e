// The demo's built-in 8 x 8 font: glyph 0 is blank, 1 to 26 the letters A to Z. Byte n of a
// glyph is pixel row n from the top; bit k is pixel column k from the left.
#pragma once

#include <cstdint>

constexpr int kGlyphCount = 27;

extern const uint8_t (&font_data)[kGlyphCount][8];
