// Drawing into a program's colour surface (bytes R, G, B, A; rows `stride` pixels apart):
// filled rectangles, a darkened backdrop and text in the dialogs' bitmap font. Everything
// is clipped to the surface.
#pragma once

#include <cstdint>
#include <string_view>

#include "commondialog/glyphs.h"

namespace kivhost::commondialog {

struct Rgba {
    uint8_t r, g, b, a;
};

struct Rect {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Canvas {
public:
    Canvas(uint8_t* pixels, int width, int height, int stride)
        : pixels_(pixels), width_(width), height_(height), stride_(stride) {}

    void Fill(Rect r, Rgba c);
    // A filled rectangle inside a border `edge` pixels wide.
    void Box(Rect r, int edge, Rgba border, Rgba fill);
    // Halves the colour of every pixel, so that a dialog stands out from the scene.
    void Darken();
    // One line of text with its top left corner at (x, y), each font pixel `scale` wide.
    void Text(int x, int y, std::string_view text, int scale, Rgba c);

    // Advance of one character, and the height of its capitals, at `scale`.
    static constexpr int CharWidth(int scale) { return (kGlyphWidth + 1) * scale; }
    static constexpr int TextHeight(int scale) { return kCapHeight * scale; }

private:
    uint8_t* pixels_;
    int width_, height_, stride_;
};

}  // namespace kivhost::commondialog
