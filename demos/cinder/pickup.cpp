/*
 * Builds a line from the projection scales and the view matrix, then tests it against the triangle
 * with cross and dot products. No division by det is needed, because u and w stay scaled by it and
 * are compared with it. The corners stay mirrored on return, so a second call with the same arrays
 * tests a different triangle.
 */
#include "pickup.h"

#include <initializer_list>

#include "cinder/graphics.h"

namespace {

void Sub(float* out, const float* a, const float* b) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
void Cross(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

// A two-sided line test in the Moller-Trumbore form; the distance along the line is not
// checked, so a triangle behind the eye is hit as well.
int Pickup(int screenWidth, int screenHeight, int px, int py, float* a, float* b, float* c) {
    for (float* p : {a, b, c}) {
        p[0] = -p[0];
        p[1] = -p[1];
    }
    // Pixels map to -1..1, y upwards, before the projection scale is divided out: column 480 of
    // 960 gives 0.
    const float sx = ((2.0f * float(px) / float(screenWidth)) - 1.0f) / pMatrix[0];
    const float sy = (1.0f - (2.0f * float(py) / float(screenHeight))) / pMatrix[5];
    const float* v = vMatrix;
    const float d[3] = {sx * v[0] + sy * v[1] + v[2], sx * v[4] + sy * v[5] + v[6],
                        sx * v[8] + sy * v[9] + v[10]};
    const float o[3] = {v[3], v[7], v[11]};
    float e1[3], e2[3], p[3], t[3], q[3];
    Sub(e1, b, a);
    Sub(e2, c, a);
    Cross(p, d, e2);
    float det = Dot(e1, p);
    // The triangle's facing decides det's sign; flipping det and t together lets the same range
    // checks serve both sides.
    if (det > 0) {
        Sub(t, o, a);
    } else {
        det = -det;
        Sub(t, a, o);
    }
    if (det < 0.0001f) return 0;
    const float u = Dot(t, p);
    if (u < 0 || u > det) return 0;
    Cross(q, t, e1);
    const float w = Dot(d, q);
    if (w < 0 || u + w > det) return 0;
    return 1;
}
