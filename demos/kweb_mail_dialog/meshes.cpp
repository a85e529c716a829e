#include "meshes.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.14159265f;

struct Point {
    float x, y, z;
};

Point Sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point Normalised(Point p) {
    const float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return l > 0 ? Point{p.x / l, p.y / l, p.z / l} : p;
}

// Point of the lathe profile (radius r, height y) at segment angle a.
Point Lathe(float r, float y, float a) {
    return {r * std::cos(a), y, r * std::sin(a)};
}

// A triangle with its face normal (counter-clockwise seen from the side it faces).
MeshVertex* Facet(MeshVertex* out, Point a, Point b, Point c) {
    const Point u = Sub(b, a), v = Sub(c, a);
    const Point n =
        Normalised({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
    for (Point p : {a, b, c}) *out++ = {p.x, p.y, p.z, n.x, n.y, n.z};
    return out;
}

// A triangle whose normals are its points' directions from the centre (a round surface).
MeshVertex* Smooth(MeshVertex* out, Point a, Point b, Point c) {
    for (Point p : {a, b, c}) {
        const Point n = Normalised(p);
        *out++ = {p.x, p.y, p.z, n.x, n.y, n.z};
    }
    return out;
}

}  // namespace

void MakeUfoMesh(MeshVertex* out) {
    // Profile from the bottom centre over the rim to the top of the dome.
    const float radius[5] = {0.0f, 0.45f, 1.0f, 0.5f, 0.0f};
    const float height[5] = {-0.3f, -0.22f, 0.0f, 0.14f, 0.45f};
    constexpr int kSegments = 24;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
        for (int k = 0; k < 4; ++k) {
            const Point p00 = Lathe(radius[k], height[k], a0),
                        p01 = Lathe(radius[k], height[k], a1);
            const Point p10 = Lathe(radius[k + 1], height[k + 1], a0);
            const Point p11 = Lathe(radius[k + 1], height[k + 1], a1);
            if (k == 0) {
                out = Facet(out, p00, p11, p10);  // bottom cap: p00 is the centre
            } else if (k == 3) {
                out = Facet(out, p00, p01, p10);  // dome cap: p10 is the top
            } else {
                out = Facet(out, p00, p01, p11);
                out = Facet(out, p00, p11, p10);
            }
        }
    }
}

void MakeStarMesh(MeshVertex* out) {
    const float lat[4] = {kPi / 2, 0.47f, -0.47f, -kPi / 2};
    constexpr int kSegments = 5;
    auto point = [&](int ring, int s) {
        const float a = 2 * kPi * s / kSegments;
        return Point{std::cos(lat[ring]) * std::cos(a), std::sin(lat[ring]),
                     std::cos(lat[ring]) * std::sin(a)};
    };
    for (int s = 0; s < kSegments; ++s) {
        out = Smooth(out, point(0, s), point(1, s + 1), point(1, s));
        out = Smooth(out, point(1, s), point(1, s + 1), point(2, s + 1));
        out = Smooth(out, point(1, s), point(2, s + 1), point(2, s));
        out = Smooth(out, point(2, s), point(2, s + 1), point(3, s));
    }
}
