// Vector types, the projection and view builders, and ints from description values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Fp/FwMath.h"

namespace {

// The point goes in as a row vector with w 1, so the matrix's translation applies. The result is
// not divided by w; callers that test a perspective matrix compare against w themselves.
FwVector4 Apply(const FwMatrix44& m, float x, float y, float z) {
    return MulVectorMatrix(FwVector4(x, y, z, 1), m);
}

// Lane 3 of an FwVector answers z, here 3, and not the w that GetVector4 supplies. That w is 0 for
// a vector and 1 for a point, which decides whether a translation moves it.
TEST(FwMathTest, VectorLanes) {
    FwVector v(1, 2, 3);
    EXPECT_EQ(v.Lane(3), 3.0f);
    EXPECT_EQ(v.GetVector4().w, 0.0f);
    EXPECT_EQ(FwPoint(1, 2, 3).GetVector4().w, 1.0f);
    // X cross Y gives plus Z, which fixes the sign convention; swapped operands would give minus
    // Z.
    FwVector z = Cross(FwVector(1, 0, 0), FwVector(0, 1, 0));
    EXPECT_EQ(z.X(), 0.0f);
    EXPECT_EQ(z.Y(), 0.0f);
    EXPECT_EQ(z.Z(), 1.0f);
}

// Near and far are distances along minus z, hence the negated z arguments. In the second row
// bottom is 272 and top is 0, so y 272 maps to -1 and y 0 maps to 1. An orthographic matrix leaves
// w at 1, so the lanes can be compared without a divide.
TEST(FwMathTest, OrthoMapsTheBoxToClipSpaceAndAReversedYPointsDown) {
    struct Row {
        float left, right, bottom, top, near, far;
    } rows[] = {{0, 480, 0, 272, -1, 1}, {0, 480, 272, 0, 1, 100}, {-5, 5, -2, 2, 0.5f, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.top);
        FwMatrix44 m;
        Fw::Ortho(m, r.left, r.right, r.bottom, r.top, r.near, r.far);
        EXPECT_NEAR(Apply(m, r.left, r.bottom, -r.near).x, -1, 1e-5);
        EXPECT_NEAR(Apply(m, r.right, r.bottom, -r.near).x, 1, 1e-5);
        EXPECT_NEAR(Apply(m, r.left, r.bottom, -r.near).y, -1, 1e-5);
        EXPECT_NEAR(Apply(m, r.left, r.top, -r.near).y, 1, 1e-5);
        EXPECT_NEAR(Apply(m, 0, 0, -r.near).z, -1, 1e-5);
        EXPECT_NEAR(Apply(m, 0, 0, -r.far).z, 1, 1e-5);
    }
}

TEST(FwMathTest, PerspectiveAndFrustumPutNearAndFarAtMinusAndPlusW) {
    FwMatrix44 perspective, frustum, infinite;
    Fw::Perspective(perspective, 1.0f, 16.0f / 9.0f, 0.5f, 200.0f);
    Fw::Frustum(frustum, -1, 1, -1, 1, 0.5f, 200.0f);
    // The overload without a far distance puts the far plane at infinity. Depth over w then
    // approaches 1 without reaching it: with near at 0.5 and a point 1e6 away, the ratio is 1 -
    // 1/1e6.
    Fw::Perspective(infinite, 1.0f, 1.0f, 0.5f);
    for (const FwMatrix44* m : {&perspective, &frustum}) {
        FwVector4 near = Apply(*m, 0.1f, 0.1f, -0.5f), far = Apply(*m, 3, 3, -200.0f);
        EXPECT_NEAR(near.z, -near.w, 1e-4);
        // The tolerance is wider than at the near plane because z and w are about 200 here, where
        // float steps are coarser.
        EXPECT_NEAR(far.z, far.w, 1e-2);
    }
    FwVector4 near = Apply(infinite, 0, 0, -0.5f), distant = Apply(infinite, 0, 0, -1e6f);
    EXPECT_NEAR(near.z, -near.w, 1e-5);
    EXPECT_NEAR(distant.z / distant.w, 1.0f, 1e-5);
    // The angle is the full vertical field of view in radians, so the scale uses half of it: 1 /
    // tan(0.5) is about 1.83.
    EXPECT_NEAR(perspective.row[1].y, 1.0f / std::tan(0.5f), 1e-5);
}

TEST(FwMathTest, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
    FwTransform t;
    Fw::LookAt(t, FwPoint(0, 0, 10), FwPoint(0, 0, 0), FwVector(0, 1, 0));
    // The second point lies one unit above the eye, not above the target, so it must land at y 1.
    // The target is 10 units ahead and lands at z -10.
    FwVector4 target = Apply(t.matrix, 0, 0, 0), up = Apply(t.matrix, 0, 1, 10);
    EXPECT_NEAR(target.z, -10, 1e-5);
    EXPECT_NEAR(up.y, 1, 1e-5);
    // From the x axis the view must also rotate: a translation alone would leave the target at x
    // -3 instead of z -3.
    Fw::LookAt(t, FwPoint(3, 0, 0), FwPoint(0, 0, 0), FwVector(0, 1, 0));
    FwVector4 eye = Apply(t.matrix, 3, 0, 0), ahead = Apply(t.matrix, 0, 0, 0);
    EXPECT_NEAR(eye.x, 0, 1e-5);
    EXPECT_NEAR(eye.z, 0, 1e-5);
    EXPECT_NEAR(ahead.z, -3, 1e-5);
}

}  // namespace

// Description values of any size become ints without undefined behaviour: saturated at the
// int range, NaN as 0, everything inside truncated as a plain conversion truncates.
TEST(FwMathTest, FloatToIntSaturatesAtTheIntRange) {
    // INT32_MAX has no exact float; the nearest is 2147483648, one past the range, so that row
    // must saturate. -2147483648 is exactly INT32_MIN and is in range. Truncation goes towards
    // zero, so -41.9 becomes -41 and not -42.
    struct Row {
        float value;
        int expected;
    } rows[] = {{0.0f, 0},
                {41.9f, 41},
                {-41.9f, -41},
                {21111111111.0f, INT32_MAX},
                {-5555555552.0f, INT32_MIN},
                {2147483648.0f, INT32_MAX},
                {-2147483648.0f, INT32_MIN},
                {std::numeric_limits<float>::infinity(), INT32_MAX},
                {-std::numeric_limits<float>::infinity(), INT32_MIN},
                {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(FwFloatToInt(row.value), row.expected);
    }
}
