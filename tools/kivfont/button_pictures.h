// The pad's buttons as glyph pictures for the bytes 0x10-0x1B that stand for them in texts:
// four arrows, the four face symbols, SELECT and START pills and the L and R triggers.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace kivfont {

// A glyph's coverage: `left` from the pen, `top` above the baseline, rows from the top.
struct Coverage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Up, down, left, right, circle, cross, square, triangle, select, start, L, R.
constexpr uint32_t kFirstPadButton = 0x10;
constexpr uint32_t kPadButtonCount = 12;

inline bool IsPadButton(uint32_t codePoint) {
    return codePoint >= kFirstPadButton && codePoint < kFirstPadButton + kPadButtonCount;
}

// Draws a pad button as tall as the face's capitals at `pixelSize`, shifted right by
// phase / phases of a pixel (phases 1, 2 or 4), and gives its advance in whole pixels. The
// labels are set in the face itself, which is left at `pixelSize`. False when the face has
// no capital H to measure or cannot set a label.
bool DrawPadButton(FT_Face face, int pixelSize, uint32_t codePoint, int phase, int phases,
                   Coverage* out, int* advance);

}  // namespace kivfont
