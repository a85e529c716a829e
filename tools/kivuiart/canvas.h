// An RGBA picture with the few plain shapes the UI art is drawn from, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivuiart {

// 0xAARRGGBB, the order people write colours in.
using Argb = uint32_t;

class Canvas {
public:
    Canvas(int width, int height, Argb fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Argb At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }

    // Rectangles are [x0, x1) × [y0, y1), rows counted from the top; clipped to the picture.
    void Fill(int x0, int y0, int x1, int y1, Argb colour);
    // A rectangle with corners of `radius` rounded off (anti-aliased edge).
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Argb colour);
    // A ring (`thickness` > 0) or a disc (`thickness` <= 0) centred on (cx, cy).
    void Circle(float cx, float cy, float radius, float thickness, Argb colour);
    // A filled triangle.
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Argb colour);
    // A line of `width` from (ax, ay) to (bx, by).
    void Line(float ax, float ay, float bx, float by, float width, Argb colour);
    // Top-to-bottom blend from `top` to `bottom` over the whole picture.
    void VerticalGradient(Argb top, Argb bottom);
    // Left-to-right blend of the alpha channel from `left` to `right`, colour kept.
    void HorizontalAlpha(uint8_t left, uint8_t right);
    // The same from the top row to the bottom one.
    void VerticalAlpha(uint8_t top, uint8_t bottom);

    // The part [x, x + width) × [y, y + height) as a picture of its own.
    Canvas Crop(int x, int y, int width, int height) const;

    // False with a message when the file cannot be written.
    bool WritePng(const std::string& path, std::string* error) const;

private:
    // The alpha from `from` to `to` along the rows (downwards) or the columns.
    void LinearAlpha(uint8_t from, uint8_t to, bool downwards);
    // Blends `colour` over the pixel with `coverage` (0..1) of its alpha.
    void Blend(int x, int y, Argb colour, float coverage);

    int m_width, m_height;
    std::vector<Argb> m_pixels;
};

}  // namespace kivuiart
