/*
 * Converts between quaternions, matrices and axis-angle form, and supplies the product, logarithm,
 * exponential and interpolation. toMatrix and inverse divide by the squared length and so accept
 * any non-zero quaternion, while toAxisAngle, log and Slerp read cosines straight from the
 * components and need unit length. The logarithm holds half the rotation angle times the axis,
 * which exp takes back to a rotation.
 */
#include "math/hux/quaternion.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "std/stdc/kiv_quv_math.h"

namespace quv::math {

namespace {
// The epsilon the matrix conversion passes on (bits 0x38D1B717).
constexpr float kToMatrixEpsilon = 0.0001f;
}  // namespace

matrix::matrix(quaternion const& q) : matrix(q.toMatrix(kToMatrixEpsilon)) {}

quaternion::quaternion(matrix const& mat) {
    auto m = [&mat](int r, int c) { return mat[c].at(r); };
    float trace = m(0, 0) + m(1, 1) + m(2, 2);
    // With a positive trace w is large enough to divide by. Otherwise the largest diagonal element
    // picks the component to solve first, which keeps the divisor away from zero: a half turn
    // about x has the diagonal 1, -1, -1, so i = 0, s = 2 and x = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        float w = s * 0.5f;
        s = 0.5f / s;
        _val = v4((m(2, 1) - m(1, 2)) * s, (m(0, 2) - m(2, 0)) * s, (m(1, 0) - m(0, 1)) * s, w);
        return;
    }
    int i = 0;
    if (m(1, 1) > m(0, 0)) i = 1;
    if (m(2, 2) > m(i, i)) i = 2;
    // Cyclic successors keep (i, j, k) in right-handed order, on which the sign of w depends.
    constexpr int next[3] = {1, 2, 0};
    int j = next[i], k = next[j];
    float s = std::sqrt((m(i, i) - m(j, j) - m(k, k)) + 1.0f);
    v4 q;
    q.set_at(i, s * 0.5f);
    s = 0.5f / s;
    q.set_w((m(k, j) - m(j, k)) * s);
    q.set_at(j, (m(j, i) + m(i, j)) * s);
    q.set_at(k, (m(k, i) + m(i, k)) * s);
    _val = q;
}

matrix quaternion::toMatrix(float) const {
    // The unturned rotation most widgets keep: the products below give exactly the identity,
    // every zero positive.
    if (std::bit_cast<std::array<uint32_t, 4>>(_val.mVec) ==
        std::array<uint32_t, 4>{0u, 0u, 0u, 0x3F800000u})
        return matrix::Identity();
    float n = norm().f();
    if (n == 0.0f) return matrix::Identity();
    // Dividing by the squared length cancels any scale: (0, 0, 2, 2) has n = 8 and s = 0.25,
    // giving the same quarter turn about z as its unit form.
    float s = 2.0f / n;
    float x = _val.extract_x(), y = _val.extract_y(), z = _val.extract_z(), w = _val.extract_w();
    float xs = x * s, ys = y * s, zs = z * s;
    return matrix(v4(1 - y * ys - z * zs, x * ys + w * zs, x * zs - w * ys, 0),
                  v4(x * ys - w * zs, 1 - x * xs - z * zs, y * zs + w * xs, 0),
                  v4(x * zs + w * ys, y * zs - w * xs, 1 - x * xs - y * ys, 0), v4::_0001());
}

// The angle lies between 0 and 2 pi, so q and -q give different pairs for one rotation. Without a
// vector part the axis is arbitrary and z is reported with angle 0.
void quaternion::toAxisAngle(v3& axis, float& angle) const {
    v3 vector_part = _val.xyz();
    float l = vector_part.len().f();
    if (l > 0.0f) {
        angle = 2.0f * kiv_quv_acosf(clamp(_val.extract_w(), -1.0f, 1.0f));
        axis = vector_part * (1.0f / l);
    } else {
        axis = v3(0.0f, 0.0f, 1.0f);
        angle = 0.0f;
    }
}

quaternion quaternion::inverse() const {
    float n = norm().f();
    return quaternion(-_val.extract_x() / n, -_val.extract_y() / n, -_val.extract_z() / n,
                      _val.extract_w() / n);
}

quaternion quaternion::log(float epsilon) const {
    float w = _val.extract_w();
    if (std::fabs(w) < 1.0f) {
        float angle = kiv_quv_acosf(clamp(w, -1.0f, 1.0f));
        float sn = kiv_quv_sinf(angle);
        // Close to the identity angle / sn tends to 1, so the fallback below returns the vector
        // part unscaled.
        if (std::fabs(sn) >= epsilon) return quaternion((_val * (angle / sn)).xyz0());
    }
    return quaternion(_val.xyz0());
}

// The w of the input is ignored. A vector part of (0, 0, pi/4) gives (0, 0, 0.7071, 0.7071), a
// quarter turn about z.
quaternion quaternion::exp(float epsilon) const {
    v3 vector_part = _val.xyz();
    float a = vector_part.len().f();
    float sn = kiv_quv_sinf(a);
    if (std::fabs(sn) > epsilon) vector_part = vector_part * (sn / a);
    return quaternion(vector_part.xyz0().insert_w(kiv_quv_cosf(a)));
}

quaternion quaternion::Slerp(quaternion q0i, quaternion q1i, float t, float epsilon) {
    if (t == 0.0f) return q0i;
    if (t == 1.0f) return q1i;
    v4 q0 = q0i._val;
    // q and -q are the same rotation; flipping the sign on a negative dot product takes the
    // shorter arc and keeps the angle within a quarter turn.
    v4 q1 = q1i._val.dot(q0).f() < 0.0f ? -q1i._val : q1i._val;
    float angle = kiv_quv_acosf(clamp(q1.dot(q0).f(), -1.0f, 1.0f));
    // Leaves before the division by a sine close to zero.
    if (angle < epsilon) return q0i;
    float inv = 1.0f / kiv_quv_sinf(angle);
    float c0 = kiv_quv_sinf((1.0f - t) * angle) * inv;
    float c1 = kiv_quv_sinf(angle * t) * inv;
    return quaternion(q1 * c1 + q0 * c0);
}

// For unit quaternions the product applies o first, as with matrices. The cross product makes the
// order matter: swapping the operands flips its sign.
quaternion quaternion::operator*(quaternion const& o) const {
    v3 a = _val.xyz(), b = o._val.xyz();
    float aw = _val.extract_w(), bw = o._val.extract_w();
    v3 vector_part = b * aw + a * bw + a.cross(b);
    return quaternion(vector_part.xyz0().insert_w(aw * bw - a.dot(b).f()));
}

}  // namespace quv::math
