/*
 * Works on 4 x 4 float matrices stored by columns and applied to column vectors. The transform
 * builders multiply the given matrix on the right, so the transform added last acts first on a
 * vector, and a chain normally starts from LoadIdentity. A small matrix stack saves and restores
 * copies in storage lent by the caller. That stack is shared by the whole program and has no
 * locking.
 */
#include "matrix.h"

#include <cmath>
#include <cstring>

namespace {

// Borrowed from the caller of SetMatrixStack, so it must stay valid as long as matrices are pushed
// and popped.
float (*s_stack_ptr)[16] = nullptr;
int32_t s_stack_num = 0;
int32_t s_stack_max = 0;

// out <- a x b through a temporary, so out may be a or b.
void MulMatrix(float* out, const float* a, const float* b) {
    float t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // Row r, column c is element r + 4 * c, which puts a translation in elements 12 to 14.
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r + 4 * k] * b[k + 4 * c];
            t[r + 4 * c] = sum;
        }
    std::memcpy(out, t, sizeof t);
}

// Post-multiplies M by the matrix whose non-zero elements the caller filled in.
void PostMultiply(float* m, const float* t) {
    MulMatrix(m, m, t);
}

void Normalise(float* v) {
    const float r = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r == 0.0f) return;
    v[0] *= r;
    v[1] *= r;
    v[2] *= r;
}

// out must not be a or b, since earlier results would overwrite inputs that are still to be read.
void Cross(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The rotation in the plane of axes i and j (0 x, 1 y, 2 z): R[i][i] = R[j][j] = c,
// R[i][j] = -s, R[j][i] = s, in row-major terms.
void Rotate(float* m, int i, int j, float angle) {
    float t[16];
    LoadIdentity(t);
    const float c = std::cos(angle), s = std::sin(angle);
    t[i + 4 * i] = c;
    t[j + 4 * j] = c;
    // For RotateZ (i = 0, j = 1) this is element 4 and the next is element 1, so a quarter turn
    // takes the x axis to the y axis.
    t[i + 4 * j] = -s;
    t[j + 4 * i] = s;
    PostMultiply(m, t);
}

}  // namespace

void LoadIdentity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// m becomes m x b, so b acts on a vector before the old m does.
void MultMatrix(float* m, const float* b) {
    MulMatrix(m, m, b);
}

// Computes c x b x a: a acts first, c last. Both steps use temporaries, so out may be any of the
// inputs.
void Mult3Matrix(float* out, const float* a, const float* b, const float* c) {
    float t[16];
    MulMatrix(t, b, a);
    MulMatrix(out, c, t);
}

void CopyMatrix(float* dst, const float* src) {
    std::memmove(dst, src, 16 * sizeof(float));
}

void RotateX(float* m, float angle) {
    Rotate(m, 1, 2, angle);
}
// Ry has +s at row 0, column 2: the plane (z, x).
void RotateY(float* m, float angle) {
    // Naming z before x gives +s at element 8, so a positive quarter turn takes z to x.
    Rotate(m, 2, 0, angle);
}
void RotateZ(float* m, float angle) {
    Rotate(m, 0, 1, angle);
}

// Same result as multiplying by a translation matrix, but only the last column changes, so no
// temporary is needed. The offset is measured along m's own axes.
void Translate(float* m, const float* v) {
    for (int r = 0; r < 4; ++r) m[r + 12] += m[r] * v[0] + m[r + 4] * v[1] + m[r + 8] * v[2];
}

// Leaves row 3 alone, which equals the full product while that row is 0 in the first three
// columns, as in matrices built from rotations, translations and scales.
void Scale(float* m, const float* v) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m[r + 4 * c] *= v[c];
}

// fovy is in radians, and near and far must differ. Depth -near maps to -1 and -far to 1: with 1
// and 100, z = -100 gives about 102.02 - 2.02 = 100, divided by w = 100.
void Perspective(float* m, float fovy, float aspect, float near, float far) {
    const float f = std::cos(fovy / 2) / std::sin(fovy / 2);
    float p[16] = {};
    p[0] = f / aspect;
    p[5] = f;
    p[10] = (far + near) / (near - far);
    p[11] = -1.0f;
    p[14] = 2 * far * near / (near - far);
    PostMultiply(m, p);
}

// Maps the box to -1 to 1 on each axis: with left 0 and right 960, x = 0 gives -1 and x = 960
// gives 1. Opposite edges must differ.
void Ortho(float* m, float left, float right, float bottom, float top, float near, float far) {
    const float a = 1 / (right - left), b = 1 / (top - bottom), d = 1 / (far - near);
    float o[16] = {};
    o[0] = 2 * a;
    o[5] = 2 * b;
    o[10] = -2 * d;
    o[12] = -a * (left + right);
    o[13] = -b * (bottom + top);
    o[14] = -d * (far + near);
    o[15] = 1.0f;
    PostMultiply(m, o);
}

void Frustum(float* m, float left, float right, float bottom, float top, float near, float far) {
    float f[16] = {};
    f[0] = 2 * near / (right - left);
    f[5] = 2 * near / (top - bottom);
    // Both offsets are 0 when the edges are symmetric, and the matrix then has the same form as in
    // Perspective.
    f[8] = (left + right) / (right - left);
    f[9] = (bottom + top) / (top - bottom);
    f[10] = -(far + near) / (far - near);
    f[11] = -1.0f;
    f[14] = -2 * far * near / (far - near);
    PostMultiply(m, f);
}

void LookAt(float* m, const float* eye, const float* centre, const float* up) {
    // Points from the target back to the eye, because the view looks along -z. The eye must differ
    // from the centre, and up must not be parallel to this direction.
    float f[3] = {eye[0] - centre[0], eye[1] - centre[1], eye[2] - centre[2]};
    Normalise(f);
    float s[3], u[3];
    Cross(s, up, f);
    Cross(u, f, s);
    Normalise(s);
    Normalise(u);
    float r[16] = {};
    for (int k = 0; k < 3; ++k) {
        // The axes go in as rows, which makes this the inverse of the camera's rotation; the
        // translation by -eye then acts before it.
        r[4 * k] = s[k];
        r[4 * k + 1] = u[k];
        r[4 * k + 2] = f[k];
    }
    r[15] = 1.0f;
    PostMultiply(m, r);
    const float back[3] = {-eye[0], -eye[1], -eye[2]};
    Translate(m, back);
}

// Divides by w and returns a point with w = 1, so (2, 4, 6, 2) becomes (1, 2, 3, 1). A w of 0 is
// replaced by 1. out may be v.
void MultMatrixVector(float* out, const float* m, const float* v) {
    float p[4];
    for (int r = 0; r < 4; ++r)
        p[r] = m[r] * v[0] + m[r + 4] * v[1] + m[r + 8] * v[2] + m[r + 12] * v[3];
    const float w = p[3] != 0.0f ? p[3] : 1.0f;
    out[0] = p[0] / w;
    out[1] = p[1] / w;
    out[2] = p[2] / w;
    out[3] = 1.0f;
}

void MultVectorScalar(float* out, const float* v, float s) {
    for (int i = 0; i < 4; ++i) out[i] = v[i] * s;
}

// Builds the matrix of cofactors and divides it by the determinant, which must not be 0; a scale
// of 0 on an axis, for example, has no inverse. Results collect in inv first, so out may be src.
void InverseMatrix(float* out, const float* src) {
    float m[16];
    std::memcpy(m, src, sizeof m);
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expanded along the first column; one reciprocal.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const float r = 1.0f / det;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * r;
}

// Also empties the stack, so matrices pushed earlier can no longer be popped.
void SetMatrixStack(float (*storage)[16], int32_t capacity) {
    s_stack_ptr = storage;
    s_stack_max = capacity;
    s_stack_num = 0;
}

void PushMatrix(const float* m) {
    // A push on a full stack is dropped. Its matching pop would then return an earlier matrix, so
    // nesting must stay within the capacity.
    if (s_stack_num >= s_stack_max) return;
    CopyMatrix(s_stack_ptr[s_stack_num++], m);
}

void PopMatrix(float* m) {
    // Popping an empty stack leaves m as it was.
    if (s_stack_num == 0) return;
    CopyMatrix(m, s_stack_ptr[--s_stack_num]);
}
