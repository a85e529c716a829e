/*
 * Builds 4x4 transforms for column vectors, then inverts, tests and repairs them. Perspective goes
 * through Frustum and Scale through Translation_x_Scale, so a change to the inner builder reaches
 * both. The three inverses trade generality for work: inverse eliminates on all four rows,
 * inverse3 treats the upper-left block alone, and inverse1 relies on the block being a pure
 * rotation. isCoordSys leaves the code of its failed check in the shared global coord_sys_error,
 * which GetCoordSysError turns into text, so the name has to be read before the next isCoordSys
 * call.
 */
#include "math/hux/matrix.h"

#include <cmath>
#include <utility>

#include "std/stdc/kiv_quv_math.h"

namespace quv::math {

namespace math_matrix {

unsigned int coord_sys_error = 0;

namespace {
struct CoordSysCheckName {
    unsigned int bit;
    char const* name;
};
// The bits must match the codes isCoordSys passes to fail; a code without an entry here yields no
// name.
constexpr CoordSysCheckName kCoordSysCheckNames[] = {
    {0x1, "MAT_X_NAN"},
    {0x2, "MAT_Y_NAN"},
    {0x4, "MAT_Z_NAN"},
    {0x8, "MAT_W_NAN"},
    {0x10, "NOT_RIGHT_HANDED"},
    {0x20, "X_NOT_UNIT_LENGTH"},
    {0x40, "Y_NOT_UNIT_LENGTH"},
    {0x80, "Z_NOT_UNIT_LENGTH"},
    {0x100, "XY_NOT_PERPENDICULAR"},
    {0x200, "YZ_NOT_PERPENDICULAR"},
    {0x400, "ZX_NOT_PERPENDICULAR"},
    {0x800, "WW_NOT_1"},
    {0x1000, "LAST_ROW_NOT_0001"},
};
}  // namespace

quv::string GetCoordSysError() {
    quv::string names;
    for (auto const& check : kCoordSysCheckNames)
        if (coord_sys_error & check.bit) names += check.name;
    return names;
}

}  // namespace math_matrix

matrix matrix::Scale(v3 s) {
    return Translation_x_Scale(v3(0.0f, 0.0f, 0.0f), s);
}

// The scale acts first and the translation is not scaled: t = (10, 0, 0) and s = (2, 2, 2) take
// the point (1, 0, 0) to (12, 0, 0).
matrix matrix::Translation_x_Scale(v3 t, v3 s) {
    return matrix(v4(s.extract_x(), 0, 0, 0), v4(0, s.extract_y(), 0, 0),
                  v4(0, 0, s.extract_z(), 0), t.xyz1());
}

// Angles are in radians. A positive quarter turn takes y to z here, z to x in RotationY and x to y
// in RotationZ.
matrix matrix::RotationX(float a) {
    float c = kiv_quv_cosf(a), s = kiv_quv_sinf(a);
    return matrix(v4::_1000(), v4(0, c, s, 0), v4(0, -s, c, 0), v4::_0001());
}

matrix matrix::RotationY(float a) {
    float c = kiv_quv_cosf(a), s = kiv_quv_sinf(a);
    return matrix(v4(c, 0, -s, 0), v4::_0100(), v4(s, 0, c, 0), v4::_0001());
}

matrix matrix::RotationZ(float a) {
    float c = kiv_quv_cosf(a), s = kiv_quv_sinf(a);
    return matrix(v4(c, s, 0, 0), v4(-s, c, 0, 0), v4::_0010(), v4::_0001());
}

// The view looks down -z, and n and f are positive distances. Depth after the divide by w = -z
// runs from -1 at the near plane to 1 at the far one: with n = 1 and f = 3 the z row is -2z - 3,
// so z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
matrix matrix::Frustum(float l, float r, float b, float t, float n, float f) {
    return matrix(v4(2 * n / (r - l), 0, 0, 0), v4(0, 2 * n / (t - b), 0, 0),
                  v4((r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1),
                  v4(0, 0, -2 * f * n / (f - n), 0));
}

matrix matrix::Ortho(float l, float r, float b, float t, float n, float f) {
    return matrix(v4(2 / (r - l), 0, 0, 0), v4(0, 2 / (t - b), 0, 0), v4(0, 0, 2 / (n - f), 0),
                  v4(-(r + l) / (r - l), -(t + b) / (t - b), (f + n) / (n - f), 1));
}

// The z components are passed on as near and far distances, not coordinates: min z = 1 and max z =
// 3 cover z from -1 down to -3.
matrix matrix::Ortho(v3 min, v3 max) {
    return Ortho(min.extract_x(), max.extract_x(), min.extract_y(), max.extract_y(),
                 min.extract_z(), max.extract_z());
}

// fovy is the full vertical angle, hence the half in the tangent; aspect is width over height. A
// right angle with n = 1 and aspect 2 gives a near window of -2..2 by -1..1.
matrix matrix::Perspective(float fovy, float aspect, float n, float f) {
    float t = n * kiv_quv_tanf(fovy * 0.5f);
    return Frustum(-aspect * t, aspect * t, -t, t, n, f);
}

// The result is d * I - light * transpose(ground), with d the dot product of the two. A point on
// the plane is merely scaled by d, which the divide by w removes, and the light itself maps to
// zero.
matrix matrix::Shadow(v4 ground, v4 light) {
    float d = ground.dot(light).f();
    matrix result;
    for (int column = 0; column < 4; ++column) {
        result[column] = -light * ground.at(column);
        result[column].set_at(column, result[column].at(column) + d);
    }
    return result;
}

// The axes and the eye become columns unchanged, so the result takes camera space to world space;
// use its inverse as a view matrix. The eye needs w = 1 to act as a position.
matrix matrix::LookAt(v4 eye, v4 center, v4 up, float epsilon) {
    v4 x, y, z;
    // Without a view direction, up is taken over as the y axis without scaling, so it must already
    // have unit length.
    if (eye == center) {
        x = up.anyPerp();
        y = up;
        z = x.cross(up);
    } else {
        z = (eye - center).unit();
        if (std::fabs(up.dot(z).f()) > epsilon) {
            // The up vector runs along the view direction: any perpendicular will do.
            y = z.anyPerp();
            x = y.cross(z);
        } else {
            x = up.cross(z).unit();
            y = z.cross(x);
        }
    }
    return matrix(x, y, z, eye);
}

matrix matrix::transpose() const {
    matrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result[r].set_at(c, m(r, c));
    return result;
}

float matrix::determinant3() const {
    return _x_col.xyz().dot(_y_col.xyz().cross(_z_col.xyz())).f();
}

// Row operations that turn the left half of [M | I] into the identity turn the right half into the
// inverse. Swaps cover all eight columns to keep both halves in step.
matrix matrix::inverse() const {
    // [M | I], row by row.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m(r, c);
            a[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    auto swap_rows = [&a](int r0, int r1) {
        for (int c = 0; c < 8; ++c) std::swap(a[r0][c], a[r1][c]);
    };
    for (int p = 0; p < 3; ++p) {
        // Bubble the largest entry up from the bottom; on a tie the upper row stays.
        for (int r = 3; r > p; --r)
            if (std::fabs(a[r][p]) > std::fabs(a[r - 1][p])) swap_rows(r, r - 1);
        // The largest entry has just been moved here, so a zero means the rest of the column is
        // zero too and no pivot exists.
        if (a[p][p] == 0.0f) return Identity();
        for (int r = p + 1; r < 4; ++r) {
            float factor = a[r][p] / a[p][p];
            for (int c = p; c < 4; ++c) a[r][c] -= factor * a[p][c];
            for (int c = 4; c < 8; ++c)
                if (a[p][c] != 0.0f) a[r][c] -= factor * a[p][c];
        }
    }
    // The last pivot has no lower row to swap with and is tested by itself before the division
    // below.
    if (a[3][3] == 0.0f) return Identity();
    // Working upwards, each row is scaled to a pivot of 1 before it clears its column in the rows
    // above.
    for (int p = 3; p >= 0; --p) {
        float scale = 1.0f / a[p][p];
        for (int c = 0; c < 8; ++c) a[p][c] *= scale;
        for (int r = 0; r < p; ++r) {
            float factor = a[r][p];
            for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[p][c];
        }
    }
    matrix result;
    for (int c = 0; c < 4; ++c) result[c] = v4(a[0][4 + c], a[1][4 + c], a[2][4 + c], a[3][4 + c]);
    return result;
}

matrix matrix::inverse3() const {
    float det = determinant3();
    if (det == 0.0f) return Identity();
    v3 x = _x_col.xyz(), y = _y_col.xyz(), z = _z_col.xyz();
    // The rows of the inverse are the cross products of the column pairs over the determinant.
    float inv = 1.0f / det;
    v3 row0 = y.cross(z) * inv, row1 = z.cross(x) * inv, row2 = x.cross(y) * inv;
    matrix result = matrix(row0.xyz0(), row1.xyz0(), row2.xyz0(), v4::_0001()).transpose();
    result._w_col = v4::_0001();
    return result;
}

// The inverse of x -> R * x + t is x -> transpose(R) * x - transpose(R) * t. A quarter turn about
// z with t = (1, 0, 0) gets the translation (0, 1, 0), which brings t back to the origin. Scale or
// shear in the block makes the result wrong.
matrix matrix::inverse1() const {
    v3 t = _w_col.xyz();
    v3 r0(m(0, 0), m(1, 0), m(2, 0)), r1(m(0, 1), m(1, 1), m(2, 1)), r2(m(0, 2), m(1, 2), m(2, 2));
    // Columns of the transposed block are the rows of the source block.
    v3 c0(r0.extract_x(), r1.extract_x(), r2.extract_x());
    v3 c1(r0.extract_y(), r1.extract_y(), r2.extract_y());
    v3 c2(r0.extract_z(), r1.extract_z(), r2.extract_z());
    v4 w(-r0.dot(t), -r1.dot(t), -r2.dot(t), v1(1.0f));
    return matrix(c0.xyz0(), c1.xyz0(), c2.xyz0(), w);
}

// Checks run in a fixed order and stop at the first failure, so one bit at most is set and later
// defects stay unreported.
bool matrix::isCoordSys(float epsilon) const {
    using math_matrix::coord_sys_error;
    coord_sys_error = 0;
    auto fail = [](unsigned int bit) {
        coord_sys_error = bit;
        return false;
    };
    auto not_unit = [epsilon](v4 column) { return std::fabs(column.len().f() - 1.0f) > epsilon; };
    auto perpendicular = [epsilon](v4 a, v4 b) { return epsilon > std::fabs(a.dot(b).f()); };
    if (!_x_col.isAn()) return fail(0x1);
    if (!_y_col.isAn()) return fail(0x2);
    if (!_z_col.isAn()) return fail(0x4);
    if (!_w_col.isAn()) return fail(0x8);
    // Written as a negated comparison so that a not-a-number product fails as well.
    if (!(_z_col.dot(_x_col.cross(_y_col)).f() > 0.0f)) return fail(0x10);
    if (not_unit(_x_col)) return fail(0x20);
    if (not_unit(_y_col)) return fail(0x40);
    if (not_unit(_z_col)) return fail(0x80);
    if (!perpendicular(_x_col, _y_col)) return fail(0x100);
    if (!perpendicular(_y_col, _z_col)) return fail(0x200);
    if (!perpendicular(_z_col, _x_col)) return fail(0x400);
    // The last row is compared exactly; epsilon applies just to lengths and right angles.
    if (_w_col.extract_w() != 1.0f) return fail(0x800);
    if (_x_col.extract_w() != 0.0f || _y_col.extract_w() != 0.0f || _z_col.extract_w() != 0.0f)
        return fail(0x1000);
    return true;
}

// The x column keeps its direction, z is made perpendicular to x and y, and y is rebuilt from
// both, so y absorbs the correction. The x and y columns must not be zero or parallel. The w
// column is kept as it is.
matrix matrix::fixedCoordSys() const {
    v4 x = _x_col.unit();
    v4 z = x.cross(_y_col).unit();
    v4 y = z.cross(x);
    return matrix(x, y, z, _w_col);
}

}  // namespace quv::math
