// The UI art's picture: shape coverage is sampled on a 4 × 4 grid a pixel, so edges are smooth
// and the same on every run.
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace kivuiart {
namespace {

constexpr int kSamples = 4;

// The cast keeps the low byte after the shift: 24 picks alpha, 16 red, 8 green, 0 blue.
uint8_t Channel(Argb colour, int shift) {
    return uint8_t(colour >> shift);
}

// Coverage of pixel (x, y) by `inside`, from kSamples² points.
template <class Inside>
float Coverage(int x, int y, Inside inside) {
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel both ways, so the result is a
    // multiple of 1/16. A shape over the left half hits 8 points and gives 0.5.
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
    return float(hits) / (kSamples * kSamples);
}

}  // namespace

Canvas::Canvas(int width, int height, Argb fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, fill) {}

void Canvas::Blend(int x, int y, Argb colour, float coverage) {
    // Shapes may loop over pixels outside the picture, because this test drops them before
    // m_pixels is indexed.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
    Argb& pixel = m_pixels[size_t(y) * m_width + x];
    // Source-over blending with colours not premultiplied by alpha. Opaque white at coverage 0.5
    // over opaque black gives out 1 and channels of 127.5, rounded to 0xFF808080. Over a fully
    // transparent pixel the colour stays pure and just the alpha shrinks.
    const float a = Channel(colour, 24) / 255.0f * coverage;
    const float under = Channel(pixel, 24) / 255.0f;
    const float out = a + under * (1 - a);
    Argb result = Argb(std::lround(out * 255)) << 24;
    for (int shift : {16, 8, 0}) {
        // Dividing by out undoes the alpha weighting; when both layers are transparent there is
        // nothing to divide by and the colour becomes 0.
        const float value =
            out > 0 ? (Channel(colour, shift) * a + Channel(pixel, shift) * under * (1 - a)) / out
                    : 0;
        result |= Argb(std::lround(value)) << shift;
    }
    pixel = result;
}

void Canvas::Fill(int x0, int y0, int x1, int y1, Argb colour) {
    // Overwrites pixels, alpha included, with no blending. A rectangle wholly outside ends up with
    // its start at or past its end, so the loops do not run.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width), y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) m_pixels[size_t(y) * m_width + x] = colour;
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, Argb colour) {
    auto inside = [&](float px, float py) {
        if (px < x0 || px >= x1 || py < y0 || py >= y1) return false;
        // Moves the point to the nearest spot of the rectangle shrunk by radius, then tests the
        // distance. For a 10 x 10 rectangle at 0 with radius 3, (1, 1) goes to (3, 3): 8 <= 9 is
        // inside, while (0.5, 0.5) gives 12.5 and is cut off. std::clamp needs ordered bounds, so
        // radius must not exceed half the shorter side.
        const float cx = std::clamp(px, x0 + radius, x1 - radius);
        const float cy = std::clamp(py, y0 + radius, y1 - radius);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
    };
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x)
            Blend(x, y, colour, Coverage(x, y, inside));
}

void Canvas::Circle(float cx, float cy, float radius, float thickness, Argb colour) {
    // Radius 10 with thickness 3 keeps distances from 7 to 10. An inner radius of 0 passes the
    // second test everywhere, which makes the disc.
    const float inner = thickness > 0 ? std::max(0.0f, radius - thickness) : 0.0f;
    auto inside = [&](float px, float py) {
        const float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        return d2 <= radius * radius && d2 >= inner * inner;
    };
    // The extra pixel on each side makes up for int() dropping the fraction; those the shape
    // misses get coverage 0 and Blend skips them.
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
            Blend(x, y, colour, Coverage(x, y, inside));
}

void Canvas::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Argb colour) {
    auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    auto inside = [&](float px, float py) {
        // Each value's sign tells on which side of an edge the point lies. Accepting all three of
        // either sign lets the corners come in clockwise or anticlockwise order.
        const float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                    e2 = edge(cx, cy, ax, ay, px, py);
        return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    };
    const int left = int(std::min({ax, bx, cx})), right = int(std::max({ax, bx, cx})) + 1;
    const int top = int(std::min({ay, by, cy})), bottom = int(std::max({ay, by, cy})) + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) Blend(x, y, colour, Coverage(x, y, inside));
}

void Canvas::Line(float ax, float ay, float bx, float by, float width, Argb colour) {
    const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const float half = width / 2;
    auto inside = [&](float px, float py) {
        // t is the point's projection onto the line, 0 at a and 1 at b. Clamping it measures from
        // the nearer end beyond them, so the ends are round; a line of no length becomes a disc of
        // diameter width.
        float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float qx = ax + t * dx - px, qy = ay + t * dy - py;
        return qx * qx + qy * qy <= half * half;
    };
    const int left = int(std::min(ax, bx) - half) - 1, right = int(std::max(ax, bx) + half) + 1;
    const int top = int(std::min(ay, by) - half) - 1, bottom = int(std::max(ay, by) + half) + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) Blend(x, y, colour, Coverage(x, y, inside));
}

void Canvas::VerticalGradient(Argb top, Argb bottom) {
    for (int y = 0; y < m_height; ++y) {
        // Dividing by the height less one makes the last row exactly bottom; a picture one row
        // high takes top.
        const float t = m_height > 1 ? float(y) / float(m_height - 1) : 0;
        Argb colour = 0;
        for (int shift : {24, 16, 8, 0})
            colour |= Argb(std::lround(Channel(top, shift) * (1 - t) + Channel(bottom, shift) * t))
                      << shift;
        Fill(0, y, m_width, y + 1, colour);
    }
}

void Canvas::HorizontalAlpha(uint8_t left, uint8_t right) {
    LinearAlpha(left, right, false);
}

void Canvas::VerticalAlpha(uint8_t top, uint8_t bottom) {
    LinearAlpha(top, bottom, true);
}

void Canvas::LinearAlpha(uint8_t from, uint8_t to, bool downwards) {
    const int steps = downwards ? m_height : m_width;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const int i = downwards ? y : x;
            // Five steps from 255 to 0 give 255, 191, 128, 64, 0.
            const float t = steps > 1 ? float(i) / float(steps - 1) : 0;
            Argb& pixel = m_pixels[size_t(y) * m_width + x];
            // The old alpha is replaced, not scaled, so soft edges drawn earlier lose theirs.
            pixel = (pixel & 0x00FFFFFFu) | Argb(std::lround(from * (1 - t) + to * t)) << 24;
        }
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
    // Starts fully transparent, and whatever lies past the right or bottom edge stays so: 4
    // columns from x 8 of a picture 10 wide copy two and leave two empty. x and y must be 0 or
    // more.
    Canvas part(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (x + column < m_width && y + row < m_height)
                part.m_pixels[size_t(row) * width + column] = At(x + column, y + row);
    return part;
}

bool Canvas::WritePng(const std::string& path, std::string* error) const {
    // libpng wants bytes in R, G, B, A order, so 0x80FF0000 is stored as FF 00 00 80 on any host.
    std::vector<uint8_t> rgba(m_pixels.size() * 4);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        rgba[i * 4 + 0] = Channel(m_pixels[i], 16);
        rgba[i * 4 + 1] = Channel(m_pixels[i], 8);
        rgba[i * 4 + 2] = Channel(m_pixels[i], 0);
        rgba[i * 4 + 3] = Channel(m_pixels[i], 24);
    }
    // The simplified libpng API needs the struct zeroed and its version set before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(m_width);
    image.height = png_uint_32(m_height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows. The message lives inside image, so it is copied
    // before the struct is freed.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace kivuiart
