// The debug overlay's built-in font: the packed glyph rows, their unpacking into a 512 x 64
// luminance image and the texture coordinates of each glyph cell.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

// The C library's <limits.h> defines CHAR_WIDTH (the bits of a char) under _GNU_SOURCE; the
// font's cell width takes the name here, so <climits> is included first and its macro dropped.
#undef CHAR_WIDTH

#include "math/vector.h"

namespace quv::graph::debug_gui::embedded_debug_font {

constexpr int COMPRESSED_FONT_DATA_WIDTH = 16;
constexpr int COMPRESSED_FONT_DATA_HEIGHT = 1710;
constexpr int CHAR_WIDTH = 9;
constexpr int CHAR_HEIGHT = 18;
constexpr int NUM_CHARS = 95;

extern int FONT_WIDTH;
extern int FONT_HEIGHT;
extern const math::v2 QUAD[4];
// Glyph after glyph (character 32 + g), 18 words each, top row first; bit b is ink column b.
extern const uint16_t COMPRESSED_FONT_DATA[COMPRESSED_FONT_DATA_HEIGHT];

// Texture coordinates of a glyph cell's corners in the order of QUAD.
struct Char {
    Char() {}
    math::v2 _uv0, _uv1, _uv2, _uv3;
};
extern Char char_data[NUM_CHARS];

// Makes `pixels` the 512 x 64 font image (glyph rows upside down, 255 outside the cells) and
// fills char_data.
void decompress(std::vector<unsigned char>& pixels);

// 1 where pixel x of row y (top 0) of c's glyph is ink; 0 outside the glyph or the characters.
int GetFontPixel(char c, int x, int y);

}  // namespace quv::graph::debug_gui::embedded_debug_font
