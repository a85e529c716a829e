/*
 * Paints each texture into a buffer that starts fully transparent, so whatever a painter leaves
 * alone stays see-through. MakeTexture picks the painter by index. Title and caption go through
 * Text, which turns block letters into Fill rectangles; the digits use Fill directly, and the
 * others work from each pixel's position.
 */
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
const int kSegmentCentre[7][2] = {{9, 6}, {14, 18}, {14, 45}, {9, 57}, {3, 45}, {3, 18}, {9, 32}};

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Letters of a 3 x 5 block font, rows from the top; '#' is lit.
struct Glyph {
    char c;
    const char* rows[5];
};
const Glyph kGlyphs[] = {
    {'A', {"###", "#.#", "###", "#.#", "#.#"}}, {'C', {"###", "#..", "#..", "#..", "###"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'G', {"###", "#..", "#.#", "#.#", "###"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {"###", "#..", "###", "..#", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'Y', {"#.#", "#.#", "###", ".#.", ".#."}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
};

void Fill(TextureImage& t, int x0, int y0, int w, int h, uint32_t color) {
    // Clipping to the image drops the parts of a rectangle that lie outside instead of writing out
    // of bounds.
    for (int y = std::max(0, y0); y < std::min<int>(t.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(t.width, x0 + w); ++x)
            t.pixels[size_t(y) * t.width + x] = color;
}

// Text centred in the band [top, top + 5 * cell), each font pixel a cell-sized block.
void Text(TextureImage& t, const char* text, int top, int cell, uint32_t color) {
    const int count = int(std::strlen(text));
    // A letter advances four cells, three of glyph and one of gap, and the last gap is not
    // counted: CINDER at cell 8 is 23 * 8 = 184 wide and starts at x = 36.
    int x = (int(t.width) - (count * 4 - 1) * cell) / 2;
    for (const char* p = text; *p; ++p, x += 4 * cell) {
        for (const Glyph& g : kGlyphs) {
            // A character with no glyph, such as the space in GAME OVER, draws nothing but still
            // takes its four cells.
            if (g.c != *p) continue;
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if (g.rows[r][c] == '#')
                        Fill(t, x + c * cell, top + r * cell, cell, cell, color);
        }
    }
}

TextureImage Blank(uint32_t w, uint32_t h) {
    return TextureImage{w, h, std::vector<uint32_t>(w * h, 0)};
}

TextureImage Title() {
    TextureImage t = Blank(256, 128);
    Text(t, "CINDER", 24, 8, 0xFFFF8020);
    Text(t, "START", 88, 4, kWhite);
    return t;
}

TextureImage Caption() {
    TextureImage t = Blank(256, 192);
    const char* rows[4] = {"READY", "GO!", "GAME OVER", "HITS"};
    // Each line has a 48-pixel band: 9 above, 30 of letters and 9 below.
    for (int i = 0; i < 4; ++i) Text(t, rows[i], 48 * i + 9, 6, kWhite);
    return t;
}

TextureImage Scope() {
    TextureImage t = Blank(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The middle of a 32-pixel side lies between pixels 15 and 16, hence 15.5 and the
            // two-pixel-wide cross. The ring covers distances of 10.5 to 13.5, clear of the cross,
            // which ends before 9.
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            if (std::fabs(d - 12.0f) < 1.5f || ((x == 15 || x == 16) && d < 9.0f) ||
                ((y == 15 || y == 16) && d < 9.0f))
                t.pixels[y * 32 + x] = 0xFF40FF40;
        }
    return t;
}

// Dark water with lighter diagonal ripples, tiling seamlessly.
TextureImage Ground() {
    TextureImage t = Blank(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            const double a = 2 * 3.141592653589793 / 128;
            // The factors 2 and 3 are whole, so both waves complete full periods in 128 pixels and
            // meet at the edges. w stays within 0..1, giving red 60 to 180 and green 10 to 40.
            const double w = 0.5 + 0.25 * std::sin(a * 2 * x) + 0.25 * std::sin(a * 3 * (x + y));
            const uint32_t r = uint32_t(60 + 120 * w), g = uint32_t(10 + 30 * w);
            t.pixels[y * 128 + x] = 0xFF000000u | (r << 16) | (g << 8) | 8;
        }
    return t;
}

TextureImage Moon() {
    TextureImage t = Blank(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x - 63.5f, y - 63.5f) / 60.0f;
            // Pixels beyond the 60-pixel radius stay transparent; inside, shade falls from about
            // 255 at the centre to 195 at the rim.
            if (d > 1.0f) continue;
            const uint32_t shade = uint32_t(255 - 60 * d * d);
            t.pixels[y * 128 + x] = 0xFF000000u | (shade << 16) | (shade << 8) | (shade * 3 / 4);
        }
    return t;
}

TextureImage Digits() {
    TextureImage t = Blank(256, 64);
    // Each segment as a rectangle around its centre: horizontal ones wide, vertical ones tall.
    for (int d = 0; d < 10; ++d)
        for (int k = 0; k < 7; ++k) {
            if (!(kDigitSegments[d] >> k & 1)) continue;
            const bool horizontal = k == 0 || k == 3 || k == 6;
            // Segment 0 of digit 2 is centred at x = 36 + 9 = 45 and fills x 39 to 50, y 4 to 8.
            const int cx = 18 * d + kSegmentCentre[k][0], cy = kSegmentCentre[k][1];
            if (horizontal)
                Fill(t, cx - 6, cy - 2, 12, 5, kWhite);
            else
                Fill(t, cx - 2, cy - 11, 5, 22, kWhite);
        }
    return t;
}

}  // namespace

TextureImage MakeTexture(TextureIndex which) {
    switch (which) {
        case kTexTitle:
            return Title();
        case kTexCaption:
            return Caption();
        case kTexScope:
            return Scope();
        case kTexGround:
            return Ground();
        case kTexMoon:
            return Moon();
        case kTexDigits:
            return Digits();
        default:
            // kTexCount or a value outside the enum yields one transparent pixel, not an empty
            // image.
            return Blank(1, 1);
    }
}
