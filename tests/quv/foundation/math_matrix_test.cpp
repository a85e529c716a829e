/*
 * Checks the 4x4 matrix class against values worked out by hand: its memory layout and product
 * order, the builder functions, the inverses and the test for a proper coordinate system. Expected
 * matrices are written as four columns, and results that involve rounding are compared within a
 * tolerance. Several cases pin down what degenerate input gives, such as the identity for a matrix
 * without an inverse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/hux/matrix.h"
#include "math_test_util.h"

using namespace quv::math;
using quv::math::testing::ExpectMatrixNear;
using quv::math::testing::ExpectV4Near;

namespace {

// Takes the columns in memory order, so the last argument holds the translation.
matrix Columns(v4 x, v4 y, v4 z, v4 w) {
    return matrix(x, y, z, w);
}

TEST(MathMatrix, LayoutAndProductConvention) {
    EXPECT_EQ(sizeof(matrix), 64u);
    EXPECT_EQ(alignof(matrix), 16u);
    matrix t = matrix::Translation(v3(1, 2, 3));
    // Index 12 is the first element of the fourth column: three columns of four floats come before
    // it.
    EXPECT_EQ(t.float_ptr()[12], 1.0f);
    EXPECT_EQ(t * v4(0, 0, 0, 1), v4(1, 2, 3, 1));
    EXPECT_EQ(matrix::Identity() * v4(5, 6, 7, 8), v4(5, 6, 7, 8));
    matrix s = matrix::Scale(v3(2, 3, 4));
    EXPECT_EQ(t * s, matrix::Translation_x_Scale(v3(1, 2, 3), v3(2, 3, 4)));
    // A * B applies B first: scaling then translating moves (1, 1, 1) to (3, 5, 7).
    EXPECT_EQ((t * s) * v4(1, 1, 1, 1), v4(3, 5, 7, 1));
    matrix m = t;
    m *= s;
    EXPECT_EQ(m, t * s);
}

TEST(MathMatrix, Builders) {
    // Some rows can be checked by hand. For Frustum with near 1 and far 3, the z terms are
    // -(3+1)/(3-1) = -2 and -2*3*1/(3-1) = -3. For Perspective, half of the right angle has
    // tangent 1, so the top is 1 and the aspect of 2 makes the right edge 2.
    struct Case {
        char const* name;
        matrix actual, expected;
    } cases[] = {
        {"Frustum", matrix::Frustum(-1, 1, -1, 1, 1, 3),
         Columns(v4(1, 0, 0, 0), v4(0, 1, 0, 0), v4(0, 0, -2, -1), v4(0, 0, -3, 0))},
        {"Ortho", matrix::Ortho(0, 960, 0, 544, -1, 1),
         Columns(v4(2.0f / 960, 0, 0, 0), v4(0, 2.0f / 544, 0, 0), v4(0, 0, -1, 0),
                 v4(-1, -1, 0, 1))},
        {"OrthoV3", matrix::Ortho(v3(0, 0, -1), v3(960, 544, 1)),
         matrix::Ortho(0, 960, 0, 544, -1, 1)},
        {"Perspective", matrix::Perspective(HALFPI, 2.0f, 1, 3),
         matrix::Frustum(-2, 2, -1, 1, 1, 3)},
        {"RotationX", matrix::RotationX(HALFPI),
         Columns(v4(1, 0, 0, 0), v4(0, 0, 1, 0), v4(0, -1, 0, 0), v4(0, 0, 0, 1))},
        {"RotationY", matrix::RotationY(HALFPI),
         Columns(v4(0, 0, -1, 0), v4(0, 1, 0, 0), v4(1, 0, 0, 0), v4(0, 0, 0, 1))},
        {"RotationZ", matrix::RotationZ(HALFPI),
         Columns(v4(0, 1, 0, 0), v4(-1, 0, 0, 0), v4(0, 0, 1, 0), v4(0, 0, 0, 1))},
        // Onto the plane y = 0 from a directional light straight above.
        {"Shadow", matrix::Shadow(v4(0, 1, 0, 0), v4(0, 1, 0, 0)),
         Columns(v4(1, 0, 0, 0), v4(0, 0, 0, 0), v4(0, 0, 1, 0), v4(0, 0, 0, 1))},
        {"Transpose", matrix::Translation(v3(1, 2, 3)).transpose(),
         Columns(v4(1, 0, 0, 1), v4(0, 1, 0, 2), v4(0, 0, 1, 3), v4(0, 0, 0, 1))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A tolerance is needed because the cosine of HALFPI is not exactly zero in floats.
        ExpectMatrixNear(c.actual, c.expected, 1e-6f);
    }
}

TEST(MathMatrix, LookAtAndFallbacks) {
    // LookAt returns the camera's placement and not its inverse: the last column is the eye
    // itself, and z points from the centre back to the eye. With up along the view, (1, 0, 0)
    // serves as the y axis instead; with the eye at the centre, the axes are those of the
    // identity.
    struct Case {
        v4 eye, center, up;
        matrix expected;
    } cases[] = {
        {v4(0, 0, 5, 1), v4(0, 0, 0, 1), v4(0, 1, 0, 0),
         Columns(v4(1, 0, 0, 0), v4(0, 1, 0, 0), v4(0, 0, 1, 0), v4(0, 0, 5, 1))},
        // Up along the view direction.
        {v4(0, 5, 0, 1), v4(0, 0, 0, 1), v4(0, 1, 0, 0),
         Columns(v4(0, 0, 1, 0), v4(1, 0, 0, 0), v4(0, 1, 0, 0), v4(0, 5, 0, 1))},
        // Eye at the centre.
        {v4(1, 1, 1, 1), v4(1, 1, 1, 1), v4(0, 1, 0, 0),
         Columns(v4(1, 0, 0, 0), v4(0, 1, 0, 0), v4(0, 0, 1, 0), v4(1, 1, 1, 1))},
    };
    for (auto const& c : cases)
        ExpectMatrixNear(matrix::LookAt(c.eye, c.center, c.up, 0.9999f), c.expected, 1e-6f);
    // A slanted view without round numbers, so its axes are only checked for forming a valid
    // coordinate system.
    matrix view = matrix::LookAt(v4(3, 4, 5, 1), v4(0, 0, 0, 1), v4(0, 1, 0, 0), 0.9999f);
    EXPECT_TRUE(view.isCoordSys(1e-5f)) << matrix::getCoordSysError();
}

TEST(MathMatrix, Inverses) {
    ExpectMatrixNear(matrix::Scale(v3(2, 4, 8)).inverse(), matrix::Scale(v3(0.5f, 0.25f, 0.125f)));
    matrix zero_column = matrix::Identity();
    // A zero column leaves no inverse, and the result is the identity rather than infinities or
    // NaN.
    zero_column.set_y(v4(0.0f));
    EXPECT_EQ(zero_column.inverse(), matrix::Identity());
    EXPECT_EQ(matrix::Zero().inverse(), matrix::Identity());

    matrix singular_block = matrix::Translation(v3(4, 5, 6));
    // Makes z equal to x, so the 3x3 block is singular although no column is zero. The translation
    // does not appear in the result either.
    singular_block.set_z(v4(1, 0, 0, 0));
    EXPECT_EQ(singular_block.inverse3(), matrix::Identity());

    // A general matrix needing row swaps: the product with its inverse is the identity.
    matrix m = Columns(v4(0, 2, 1, 0), v4(1, 0, 3, 0), v4(4, 1, 0, 1), v4(1, 2, 3, 1));
    ExpectMatrixNear(m * m.inverse(), matrix::Identity());
    ExpectMatrixNear(m.inverse() * m, matrix::Identity());

    matrix affine =
        matrix::Translation(v3(7, 8, 9)) * matrix::RotationY(0.4f) * matrix::Scale(v3(2, 3, 4));
    // Inverts the 3x3 block alone and leaves the last column at (0, 0, 0, 1), so the product below
    // leaves the translation out.
    matrix inv3 = affine.inverse3();
    EXPECT_EQ(inv3.w(), v4::_0001());
    ExpectMatrixNear(inv3 * matrix::RotationY(0.4f) * matrix::Scale(v3(2, 3, 4)),
                     matrix::Identity());
    // The rotation has determinant 1, so the scale factors remain: 2 * 3 * 4 = 24.
    EXPECT_NEAR(affine.determinant3(), 24.0f, 1e-4f);

    // Built from rotations and a translation without scale, the kind of matrix on which inverse1
    // has to agree with the general inverse.
    matrix rigid =
        matrix::Translation(v3(1, -2, 3)) * matrix::RotationZ(0.7f) * matrix::RotationX(-0.3f);
    ExpectMatrixNear(rigid.inverse1() * rigid, matrix::Identity());
    ExpectMatrixNear(rigid.inverse1(), rigid.inverse());
}

TEST(MathMatrix, CoordSysCheck) {
    struct Case {
        matrix m;
        // The message expected after the check; when its first character is zero, the matrix
        // should pass.
        char const* error;
    } mirrored{Columns(v4(-1, 0, 0, 0), v4(0, 1, 0, 0), v4(0, 0, 1, 0), v4(0, 0, 0, 1)),
               "NOT_RIGHT_HANDED"};
    matrix nan_w = matrix::Identity();
    nan_w.set_w(v4(0, NAN, 0, 1));
    // The y axis keeps unit length, as 0.36 + 0.64 = 1, so the length test passes; its dot product
    // with x is 0.6, which the perpendicular test reports.
    matrix skewed = Columns(v4(1, 0, 0, 0), v4(0.6f, 0.8f, 0, 0), v4(0, 0, 1, 0), v4(0, 0, 0, 1));
    matrix ww = matrix::Identity();
    ww.set_w(v4(0, 0, 0, 2));
    matrix last_row = matrix::Identity();
    // The first three components still have length 1. The 0.5 raises the four-component length to
    // about 1.118, so the error is reported as one of length.
    last_row.set_x(v4(1, 0, 0, 0.5f));
    Case cases[] = {
        {matrix::Identity(), ""},
        {matrix::Scale(v3(2, 1, 1)), "X_NOT_UNIT_LENGTH"},
        mirrored,
        {nan_w, "MAT_W_NAN"},
        {skewed, "XY_NOT_PERPENDICULAR"},
        {ww, "WW_NOT_1"},
        {last_row, "X_NOT_UNIT_LENGTH"},
    };
    for (auto const& c : cases) {
        bool ok = c.m.isCoordSys(0.001f);
        EXPECT_EQ(ok, c.error[0] == 0) << c.error;
        // The message comes from state shared by all matrices and describes the latest isCoordSys
        // call, so it has to be read before the next one.
        EXPECT_EQ(matrix::getCoordSysError(), c.error);
    }
    // Depends on the order of the table: a new last row would change this value.
    EXPECT_EQ(math_matrix::coord_sys_error, 0x20u);  // the last case's bit

    matrix fixed = skewed.fixedCoordSys();
    EXPECT_TRUE(fixed.isCoordSys(1e-5f)) << matrix::getCoordSysError();
    // The repair keeps the x axis as it was, so the skewed y axis is the one that has to move.
    ExpectV4Near(fixed.x(), v4(1, 0, 0, 0));
}

}  // namespace
