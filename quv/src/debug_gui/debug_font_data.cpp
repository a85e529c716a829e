// Unpacking of the built-in debug font and its per-glyph texture coordinates.
#include "debug_gui/debug_font_data.h"

namespace quv::graph::debug_gui::embedded_debug_font {

// Both sizes are 0 until decompress has run, so anything derived from them has to wait for it.
int FONT_WIDTH = 0;
int FONT_HEIGHT = 0;
const math::v2 QUAD[4] = {math::v2(0, 0), math::v2(1, 0), math::v2(1, 1), math::v2(0, 1)};
Char char_data[NUM_CHARS];

void decompress(std::vector<unsigned char>& pixels) {
    FONT_WIDTH = 512;
    FONT_HEIGHT = 64;
    // Filling with 255 first leaves white whatever no glyph cell overwrites: 56 cells of 9 pixels
    // end at column 504 and 3 bands of 18 rows end at row 54.
    pixels.assign(size_t(FONT_WIDTH) * FONT_HEIGHT, 255);
    const int per_band = FONT_WIDTH / CHAR_WIDTH;
    const int bands = FONT_HEIGHT / CHAR_HEIGHT;
    const math::v2 texel(1.0f / FONT_WIDTH, 1.0f / FONT_HEIGHT);
    const math::v2 cell = math::v2(CHAR_WIDTH, CHAR_HEIGHT) * texel;
    // The cells run left to right, 56 to a band: glyph 60 lands in band 1, column 4, at x0 = 36,
    // y0 = 18.
    for (int g = 0; g < NUM_CHARS && g < per_band * bands; ++g) {
        const int x0 = CHAR_WIDTH * (g % per_band);
        const int y0 = CHAR_HEIGHT * (g / per_band);
        for (int k = 0; k < CHAR_HEIGHT; ++k) {
            const uint16_t word = COMPRESSED_FONT_DATA[CHAR_HEIGHT * g + CHAR_HEIGHT - 1 - k];
            for (int j = 0; j < CHAR_WIDTH; ++j) {
                const int x = x0 + j, y = y0 + k;
                if (x >= FONT_WIDTH || y >= FONT_HEIGHT) continue;
                // Column 0 of a cell stays blank as a gap between letters; bits 0 to 7 of the word
                // fill columns 1 to 8.
                const bool ink = j > 0 && ((word >> (j - 1)) & 1);
                pixels[size_t(y) * FONT_WIDTH + x] = ink ? 255 : 0;
            }
        }
        const math::v2 origin = math::v2(float(x0), float(y0)) * texel;
        Char& c = char_data[g];
        c._uv0 = origin + QUAD[0] * cell;
        c._uv1 = origin + QUAD[1] * cell;
        c._uv2 = origin + QUAD[2] * cell;
        c._uv3 = origin + QUAD[3] * cell;
    }
}

int GetFontPixel(char c, int x, int y) {
    // The signed cast turns bytes from 128 up negative whether or not the platform's char is
    // signed, so the range test rejects them before they can index the table.
    const int code = static_cast<signed char>(c);
    if (code < 32 || code > 126) return 0;
    // Beyond the 16 bits of a row word or the 18 rows of a glyph there is no ink.
    if (x < 0 || x >= COMPRESSED_FONT_DATA_WIDTH || y < 0 || y >= CHAR_HEIGHT) return 0;
    return (COMPRESSED_FONT_DATA[(code - 32) * CHAR_HEIGHT + y] >> x) & 1;
}

}  // namespace quv::graph::debug_gui::embedded_debug_font
