// Pad button pictures: shapes and labels sampled eight times a pixel each way, then averaged.
#include "button_pictures.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>

namespace kivfont {

namespace {

// Samples a pixel each way: a multiple of every phase count, so a phase moves whole samples.
constexpr int kScale = 8;
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;

struct Point {
    double x, y;
};

double SegmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double OutlineDistance(Point p, std::vector<Point> const& polygon) {
    double distance = HUGE_VAL;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        distance = std::min(distance, SegmentDistance(p, polygon[j], polygon[i]));
    return distance;
}

bool InPolygon(Point p, std::vector<Point> const& polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Point a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// Signed distance to the box of half sizes (hx, hy) around c whose corners have radius r.
double RoundBoxDistance(Point p, Point c, double hx, double hy, double r) {
    double qx = std::abs(p.x - c.x) - hx + r, qy = std::abs(p.y - c.y) - hy + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Sets the face so that its capitals are `cap` samples tall: a character size in 1/64 point
// at 72 dpi is one in 1/64 pixel, so fractional sizes stay exact.
bool SetCapHeight(FT_Face face, double capRatio, double cap) {
    return FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(cap / capRatio * 64)), 72, 72) == 0;
}

// The width in samples of a label whose capitals are `cap` samples tall; negative on failure.
double LabelWidth(FT_Face face, double capRatio, std::string const& text, double cap) {
    if (!SetCapHeight(face, capRatio, cap)) return -1;
    FT_Pos width = 0;
    for (char c : text) {
        if (FT_Load_Char(face, FT_ULong(c), kLoadFlags)) return -1;
        width += face->glyph->advance.x;
    }
    return width / 64.0;
}

// The samples of one picture, in pixels with y up from the baseline; the phase shifts the
// drawing right by part of a pixel.
class Canvas {
public:
    Canvas(int width, int height, double shift)
        : m_width(width * kScale),
          m_height(height * kScale),
          m_shift(shift),
          m_samples(size_t(m_width) * size_t(m_height), 0.0f) {}

    template <class Inside>
    void Fill(Inside const& inside) {
        for (int row = 0; row < m_height; ++row)
            for (int col = 0; col < m_width; ++col)
                if (inside(Point{(col + 0.5) / kScale - m_shift, (m_height - row - 0.5) / kScale}))
                    m_samples[size_t(row) * m_width + col] = 1.0f;
    }

    // Cuts a label, its capitals `cap` pixels tall, centred on `centre`, out of the drawing.
    bool CutLabel(FT_Face face, double capRatio, std::string const& text, double cap,
                  Point centre) {
        double width = LabelWidth(face, capRatio, text, cap * kScale);
        if (width < 0) return false;
        FT_Pos pen = std::lround(((centre.x + m_shift) * kScale - width / 2) * 64);
        FT_Pos const baseline = std::lround((centre.y - cap / 2) * kScale * 64);
        for (char c : text) {
            if (FT_Load_Char(face, FT_ULong(c), kLoadFlags)) return false;
            FT_GlyphSlot slot = face->glyph;
            FT_Pos const advance = slot->advance.x;
            FT_Outline_Translate(&slot->outline, pen, baseline);
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;
            FT_Bitmap const& bitmap = slot->bitmap;
            for (int r = 0; r < int(bitmap.rows); ++r)
                for (int x = 0; x < int(bitmap.width); ++x) {
                    int row = m_height - slot->bitmap_top + r, col = slot->bitmap_left + x;
                    if (row < 0 || row >= m_height || col < 0 || col >= m_width) continue;
                    float ink = bitmap.buffer[r * bitmap.pitch + x] / 255.0f;
                    m_samples[size_t(row) * m_width + col] *= 1.0f - ink;
                }
            pen += advance;
        }
        return true;
    }

    Coverage Resolve(int left, int top) const {
        Coverage out{left, top, m_width / kScale, m_height / kScale, {}};
        out.pixels.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float sum = 0;
                for (int row = y * kScale; row < (y + 1) * kScale; ++row)
                    for (int col = x * kScale; col < (x + 1) * kScale; ++col)
                        sum += m_samples[size_t(row) * m_width + col];
                out.pixels[size_t(y) * out.width + x] =
                    uint8_t(std::lround(255.0f * sum / float(kScale * kScale)));
            }
        return out;
    }

private:
    int m_width, m_height;
    double m_shift;
    std::vector<float> m_samples;
};

// An arrow pointing up in the unit square, and turned a quarter at a time.
std::vector<Point> Arrow(int quarterTurns, Point centre, double half) {
    std::vector<Point> up = {{0, 1},      {1, 0},     {0.38, 0}, {0.38, -1},
                             {-0.38, -1}, {-0.38, 0}, {-1, 0}};
    for (Point& p : up) {
        for (int i = 0; i < quarterTurns; ++i) p = {-p.y, p.x};
        p = {centre.x + p.x * half, centre.y + p.y * half};
    }
    return up;
}

// The face's measures at the pixel size: capital height to pixel size, the pictures' height
// (the capitals', whole pixels) and the width of their lines (the face's stems, a little
// lighter, so that a bold face gets bold buttons).
struct Measures {
    double capRatio;
    int height;
    double stroke;
};

bool Draw(FT_Face face, Measures const& measures, uint32_t codePoint, int phase, int phases,
          Coverage* out, int* advance) {
    double const capRatio = measures.capRatio, stroke = measures.stroke;
    int const height = measures.height;
    double const h = height;
    // Whole shapes keep a tenth of a pixel off the picture's edges.
    double const half = h / 2 - 0.1, mid = half - stroke / 2;
    int const button = int(codePoint - kFirstPadButton);
    static char const* const kLabels[] = {"SELECT", "START", "L", "R"};
    double const labelCap = button < 10 ? h * 0.5 : h * 0.62;
    int width = height;
    if (button >= 8) {
        double labelWidth = LabelWidth(face, capRatio, kLabels[button - 8], labelCap * kScale);
        if (labelWidth < 0) return false;
        width = std::max(height, int(std::lround(labelWidth / kScale + h * 0.8)));
    }
    Canvas canvas(width + (phases > 1 ? 1 : 0), height, double(phase) / phases);
    Point const c{width / 2.0, h / 2};
    switch (button) {
        case 0:  // up, down, left, right
        case 1:
        case 2:
        case 3: {
            static int const kTurns[] = {0, 2, 1, 3};
            std::vector<Point> arrow = Arrow(kTurns[button], c, half);
            canvas.Fill([&](Point p) { return InPolygon(p, arrow); });
            break;
        }
        case 4:  // circle
            canvas.Fill([&](Point p) {
                return std::abs(std::hypot(p.x - c.x, p.y - c.y) - mid) <= stroke / 2;
            });
            break;
        case 5: {  // cross: its arms reach as far as the circle's ring looks
            double a = mid * 0.8;
            canvas.Fill([&](Point p) {
                return std::min(SegmentDistance(p, {c.x - a, c.y - a}, {c.x + a, c.y + a}),
                                SegmentDistance(p, {c.x - a, c.y + a}, {c.x + a, c.y - a})) <=
                       stroke / 2;
            });
            break;
        }
        case 6: {  // square, a little smaller than the circle so that they look alike
            double a = mid * 0.85;
            canvas.Fill([&](Point p) {
                return std::abs(std::max(std::abs(p.x - c.x), std::abs(p.y - c.y)) - a) <=
                       stroke / 2;
            });
            break;
        }
        case 7: {  // triangle, point up
            double side = std::min(2 * mid, 2 * mid * 2 / std::sqrt(3.0));
            double rise = side * std::sqrt(3.0) / 2, base = c.y - rise / 2;
            std::vector<Point> triangle = {
                {c.x, base + rise}, {c.x + side / 2, base}, {c.x - side / 2, base}};
            canvas.Fill([&](Point p) { return OutlineDistance(p, triangle) <= stroke / 2; });
            break;
        }
        default: {  // SELECT and START pills, the L and R triggers: labels cut out of keys
            double radius = button < 10 ? half : h * 0.28;
            canvas.Fill([&](Point p) {
                return RoundBoxDistance(p, c, width / 2.0 - 0.1, half, radius) <= 0;
            });
            if (!canvas.CutLabel(face, capRatio, kLabels[button - 8], labelCap, c)) return false;
            break;
        }
    }
    int const gap = std::max(2, int(std::lround(h * 0.25)));
    *out = canvas.Resolve(gap / 2, height);
    *advance = width + gap;
    return true;
}

}  // namespace

bool DrawPadButton(FT_Face face, int pixelSize, uint32_t codePoint, int phase, int phases,
                   Coverage* out, int* advance) {
    if (!IsPadButton(codePoint) || phases < 1 || kScale % phases ||
        FT_Get_Char_Index(face, 'H') == 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) ||
        FT_Load_Char(face, 'H', kLoadFlags))
        return false;
    double const capHeight = face->glyph->metrics.horiBearingY / 64.0;
    if (capHeight <= 0) return false;
    Measures measures{capHeight / pixelSize, std::max(3, int(std::lround(capHeight))), 0};
    double stem = measures.height * 0.13;
    if (FT_Get_Char_Index(face, 'I') && FT_Load_Char(face, 'I', kLoadFlags) == 0)
        stem = face->glyph->metrics.width / 64.0;
    measures.stroke = std::clamp(stem * 0.85, 1.0, measures.height * 0.2);
    bool drawn = Draw(face, measures, codePoint, phase, phases, out, advance);
    return FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0 && drawn;
}

}  // namespace kivfont
