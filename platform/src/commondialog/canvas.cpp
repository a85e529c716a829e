// Drawing into a program's colour surface for the system dialogs.
#include "commondialog/canvas.h"

#include <algorithm>

namespace kivhost::commondialog {

// Writes colours straight into the caller's surface, four bytes a pixel. Box and Text draw through
// Fill, whose clipping lets them take places partly or wholly outside the surface; Darken goes
// over the visible pixels itself.
void Canvas::Fill(Rect r, Rgba c) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, width_);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, height_);
    for (int y = y0; y < y1; ++y) {
        // The stride counts pixels, hence the factor 4 on the whole offset.
        uint8_t* p = pixels_ + (size_t(y) * stride_ + x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void Canvas::Box(Rect r, int edge, Rgba border, Rgba fill) {
    Fill(r, border);
    Fill({r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge}, fill);
}

void Canvas::Darken() {
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = pixels_ + size_t(y) * stride_ * 4;
        // Columns from width up to stride are left alone, as is the alpha byte.
        for (int x = 0; x < width_; ++x, p += 4)
            for (int c = 0; c < 3; ++c) p[c] >>= 1;
    }
}

void Canvas::Text(int x, int y, std::string_view text, int scale, Rgba c) {
    for (char ch : text) {
        // Bit 4 of a row is the leftmost of the 5 columns.
        const uint8_t* rows = GlyphRows(ch);
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col)
                if (rows[row] >> (kGlyphWidth - 1 - col) & 1)
                    Fill({x + col * scale, y + row * scale, scale, scale}, c);
        x += CharWidth(scale);
    }
}

}  // namespace kivhost::commondialog
