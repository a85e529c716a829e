// Projection matrices (the same sixteen numbers in memory as the GL ones) and the look-at view.
#include "Fp/FwMath.h"

#include <cmath>
#include <cstring>

// Builds projection and view matrices for row vectors, which MulVectorMatrix multiplies from the
// left. The projections expect a view that looks down -z and give depth -1 at the near plane after
// the division by w. LookAt derives its axes with Normalize and Cross, then runs MulVectorMatrix
// on the half-finished matrix to get the translation.
const uint32_t FwVecConsts::kMaskOffW[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0};

FwVector4 FwVector::GetVector4() const {
    float out[4];
    for (int i = 0; i < 4; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &m_lanes[i], 4);
        // The constructor leaves a copy of z in the fourth lane; masking the bits makes w 0
        // whatever that lane holds, NaN included.
        bits &= FwVecConsts::kMaskOffW[i];
        std::memcpy(&out[i], &bits, 4);
    }
    return FwVector4(out[0], out[1], out[2], out[3]);
}

FwVector Normalize(FwVector v) {
    // A zero vector gives an infinite scale and NaN lanes, so v must have a length.
    float scale = powf(v.X() * v.X() + v.Y() * v.Y() + v.Z() * v.Z(), -0.5f);
    return FwVector(v.X() * scale, v.Y() * scale, v.Z() * scale);
}

FwVector Cross(FwVector a, FwVector b) {
    return FwVector(a.Y() * b.Z() - a.Z() * b.Y(), a.Z() * b.X() - a.X() * b.Z(),
                    a.X() * b.Y() - a.Y() * b.X());
}

FwVector4 MulVectorMatrix(FwVector4 v, const FwMatrix44& m) {
    const FwVector4* r = m.row;
    return FwVector4(v.x * r[0].x + v.y * r[1].x + v.z * r[2].x + v.w * r[3].x,
                     v.x * r[0].y + v.y * r[1].y + v.z * r[2].y + v.w * r[3].y,
                     v.x * r[0].z + v.y * r[1].z + v.z * r[2].z + v.w * r[3].z,
                     v.x * r[0].w + v.y * r[1].w + v.z * r[2].w + v.w * r[3].w);
}

namespace Fw {

void Perspective(FwMatrix44& m, float fovY, float aspect, float near, float far) {
    float f = 1.0f / tanf(fovY / 2.0f);
    m.row[0] = FwVector4(f / aspect, 0, 0, 0);
    m.row[1] = FwVector4(0, f, 0, 0);
    // With near 1 and far 3 the depth terms are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z =
    // -3 gives (6 - 3) / 3 = 1.
    m.row[2] = FwVector4(0, 0, (far + near) / (near - far), -1);
    m.row[3] = FwVector4(0, 0, 2 * far * near / (near - far), 0);
}

void Perspective(FwMatrix44& m, float fovY, float aspect, float near) {
    float f = 1.0f / tanf(fovY / 2.0f);
    m.row[0] = FwVector4(f / aspect, 0, 0, 0);
    m.row[1] = FwVector4(0, f, 0, 0);
    // -1 and -2 * near are the limits of the finite depth terms as far grows without bound.
    m.row[2] = FwVector4(0, 0, -1, -1);
    m.row[3] = FwVector4(0, 0, -2 * near, 0);
}

void Frustum(FwMatrix44& m, float left, float right, float bottom, float top, float near,
             float far) {
    m.row[0] = FwVector4(2 * near / (right - left), 0, 0, 0);
    m.row[1] = FwVector4(0, 2 * near / (top - bottom), 0, 0);
    // The off-centre shifts sit in the z row because the division by w = -z cancels the z again; a
    // symmetric window makes them 0.
    m.row[2] = FwVector4((left + right) / (right - left), (bottom + top) / (top - bottom),
                         (far + near) / (near - far), -1);
    m.row[3] = FwVector4(0, 0, 2 * far * near / (near - far), 0);
}

void Ortho(FwMatrix44& m, float left, float right, float bottom, float top, float near, float far) {
    m.row[0] = FwVector4(2 / (right - left), 0, 0, 0);
    m.row[1] = FwVector4(0, 2 / (top - bottom), 0, 0);
    m.row[2] = FwVector4(0, 0, 2 / (near - far), 0);
    m.row[3] = FwVector4(-(left + right) / (right - left), -(bottom + top) / (top - bottom),
                         (far + near) / (near - far), 1);
}

void LookAt(FwTransform& t, FwPoint eye, FwPoint target, FwVector up) {
    // Eye and target must differ and up must not be parallel to z, or Normalize gets a zero
    // vector.
    FwVector z = Normalize(eye - target);
    FwVector x = Normalize(Cross(up, z));
    // Needs no Normalize: z and x are perpendicular unit vectors.
    FwVector y = Cross(z, x);
    FwMatrix44& m = t.matrix;
    m.row[0] = FwVector4(x.X(), y.X(), z.X(), 0);
    m.row[1] = FwVector4(x.Y(), y.Y(), z.Y(), 0);
    m.row[2] = FwVector4(x.Z(), y.Z(), z.Z(), 0);
    // The multiplication below reads this row, so it must be defined first; with w = 0 it adds
    // nothing.
    m.row[3] = FwVector4(0, 0, 0, 0);
    FwVector4 moved = MulVectorMatrix(FwVector4(-eye.X(), -eye.Y(), -eye.Z(), 0), m);
    m.row[3] = FwVector4(moved.x, moved.y, moved.z, 1);
}

}  // namespace Fw
