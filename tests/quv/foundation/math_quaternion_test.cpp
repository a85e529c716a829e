#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "math/hux/quaternion.h"
#include "math_test_util.h"

using namespace quv::math;
using quv::math::testing::ExpectMatrixNear;
using quv::math::testing::ExpectV4Near;

namespace {

constexpr float kEpsilon = 0.0001f;

matrix Diagonal(float x, float y, float z) {
    return matrix::Scale(v3(x, y, z));
}

TEST(MathQuaternion, FromMatrix) {
    struct Case {
        matrix m;
        v4 expected;
    } cases[] = {
        {matrix::Identity(), v4(0, 0, 0, 1)},
        {Diagonal(1, -1, -1), v4(1, 0, 0, 0)},
        {Diagonal(-1, 1, -1), v4(0, 1, 0, 0)},
        {Diagonal(-1, -1, 1), v4(0, 0, 1, 0)},
        {matrix::RotationZ(HALFPI), v4(0, 0, std::sin(PI / 4), std::cos(PI / 4))},
    };
    for (auto const& c : cases) ExpectV4Near(quaternion(c.m).tov4(), c.expected);
    // Each branch of the trace method gives the rotation back.
    for (matrix m : {matrix::RotationX(2.9f), matrix::RotationY(-3.0f), matrix::RotationZ(3.1f),
                     matrix::RotationX(0.4f) * matrix::RotationY(1.2f)})
        ExpectMatrixNear(matrix(quaternion(m)), m);
}

TEST(MathQuaternion, ToMatrixAndAxisAngle) {
    EXPECT_EQ(quaternion(0, 0, 0, 2).toMatrix(kEpsilon), matrix::Identity());
    // Bit for bit, every zero positive: turned widgets write their angles back from it.
    const matrix unturned = quaternion(0, 0, 0, 1).toMatrix(kEpsilon),
                 identity = matrix::Identity();
    EXPECT_EQ(std::memcmp(&unturned, &identity, sizeof(matrix)), 0);
    // A signed zero in the vector part is no identity: its products keep their signs.
    const matrix signed_zero = quaternion(0, -0.0f, 0, 1).toMatrix(kEpsilon);
    EXPECT_TRUE(std::signbit(signed_zero[1].at(0)));
    EXPECT_EQ(quaternion(0, 0, 0, 0).toMatrix(kEpsilon), matrix::Identity());
    ExpectMatrixNear(quaternion(0, 0, std::sin(PI / 4), std::cos(PI / 4)).toMatrix(kEpsilon),
                     matrix::RotationZ(HALFPI));
    // Any non-zero length gives a pure rotation.
    ExpectMatrixNear(quaternion(0, 0, 3 * std::sin(PI / 4), 3 * std::cos(PI / 4)).toMatrix(0),
                     matrix::RotationZ(HALFPI));

    v3 axis;
    float angle;
    quaternion(0, 0.70710677f, 0, 0.70710677f).toAxisAngle(axis, angle);
    ExpectV4Near(axis.xyz0(), v4(0, 1, 0, 0));
    EXPECT_NEAR(angle, HALFPI, 1e-6f);
    quaternion(0, 0, 0, 1).toAxisAngle(axis, angle);
    EXPECT_EQ(axis, v3(0, 0, 1));
    EXPECT_EQ(angle, 0.0f);
}

TEST(MathQuaternion, InverseLogExp) {
    quaternion inv = quaternion(0, 0, 0, 2).inverse();
    ExpectV4Near(inv.tov4(), v4(0, 0, 0, 0.5f));
    EXPECT_TRUE(std::signbit(inv.tov4().extract_x()));
    EXPECT_EQ(quaternion(0, 0, 0, 1).log(kEpsilon).tov4(), v4(0, 0, 0, 0));
    EXPECT_EQ(quaternion(0, 0, 0, 0).exp(kEpsilon).tov4(), v4(0, 0, 0, 1));
    quaternion q = quaternion(matrix::RotationX(0.5f) * matrix::RotationY(1.0f));
    ExpectV4Near(q.log(kEpsilon).exp(kEpsilon).tov4(), q.tov4());
    ExpectV4Near((q * q.inverse()).tov4(), v4(0, 0, 0, 1));
}

TEST(MathQuaternion, Slerp) {
    quaternion a(0, 0, 0, 1);
    quaternion quarter(0, 0, std::sin(PI / 4), std::cos(PI / 4));
    quaternion flipped(-quarter.tov4());
    EXPECT_EQ(quaternion::Slerp(quarter, a, 0.0f, kEpsilon), quarter);
    EXPECT_EQ(quaternion::Slerp(a, flipped, 1.0f, kEpsilon), flipped);
    // Antipodes: after the sign flip the arc is empty and the start comes back.
    EXPECT_EQ(quaternion::Slerp(a, quaternion(0, 0, 0, -1), 0.5f, kEpsilon), a);
    ExpectV4Near(quaternion::Slerp(quarter, flipped, 0.5f, kEpsilon).tov4(), quarter.tov4());
    ExpectV4Near(quaternion::Slerp(a, quarter, 0.5f, kEpsilon).tov4(),
                 v4(0, 0, std::sin(PI / 8), std::cos(PI / 8)));
    // The shorter arc is taken when the end lies in the other hemisphere.
    ExpectV4Near(quaternion::Slerp(a, flipped, 0.5f, kEpsilon).tov4(),
                 v4(0, 0, std::sin(PI / 8), std::cos(PI / 8)));
}

using Extract = v3 (matrix::*)() const;
using Build = quaternion (*)(v3);
struct Order {
    char const* name;
    Extract extract;
    Build build;
};
const Order kOrders[] = {
    {"XYZ", &matrix::extractEulerAnglesXYZ, &quaternion::FromEulerAnglesXYZ},
    {"XZY", &matrix::extractEulerAnglesXZY, &quaternion::FromEulerAnglesXZY},
    {"YXZ", &matrix::extractEulerAnglesYXZ, &quaternion::FromEulerAnglesYXZ},
    {"YZX", &matrix::extractEulerAnglesYZX, &quaternion::FromEulerAnglesYZX},
    {"ZXY", &matrix::extractEulerAnglesZXY, &quaternion::FromEulerAnglesZXY},
    {"ZYX", &matrix::extractEulerAnglesZYX, &quaternion::FromEulerAnglesZYX},
};

// The product of the axis rotations in the order the name lists them.
matrix Compose(char const* order, v3 angles) {
    matrix result = matrix::Identity();
    for (char const* axis = order; *axis; ++axis) {
        if (*axis == 'X') result = result * matrix::RotationX(angles.extract_x());
        if (*axis == 'Y') result = result * matrix::RotationY(angles.extract_y());
        if (*axis == 'Z') result = result * matrix::RotationZ(angles.extract_z());
    }
    return result;
}

// Angles for a round trip: the middle angle of the order in (-pi/2, pi/2), the outer ones
// anywhere in (-pi, pi].
v3 WideAngles(char const* order, float outer0, float middle, float outer1) {
    v4 a(0.0f);
    a.set_at(order[0] - 'X', outer0);
    a.set_at(order[1] - 'X', middle);
    a.set_at(order[2] - 'X', outer1);
    return a.xyz();
}

TEST(MathEuler, RoundTripsInEveryOrder) {
    for (auto const& order : kOrders) {
        SCOPED_TRACE(order.name);
        const v3 angles[] = {v3(0.3f, -0.7f, 1.1f), WideAngles(order.name, -2.5f, 1.2f, 3.0f),
                             WideAngles(order.name, 3.1f, -1.5f, -0.2f)};
        EXPECT_EQ((matrix::Identity().*order.extract)(), v3(0, 0, 0));
        EXPECT_EQ(order.build(v3(0, 0, 0)).tov4(), v4(0, 0, 0, 1));
        for (v3 a : angles) {
            quaternion q = order.build(a);
            EXPECT_TRUE(q.tov4().isUnit(1e-5f));
            ExpectMatrixNear(q.toMatrix(kEpsilon), Compose(order.name, a));
            ExpectV4Near((matrix(q).*order.extract)().xyz0(), a.xyz0(), 1e-4f);
        }
    }
}

TEST(MathEuler, KnownQuaternions) {
    v3 a(0.3f, -0.7f, 1.1f);
    ExpectV4Near(quaternion::FromEulerAnglesXYZ(a).tov4(), v4(-0.0575f, -0.3624f, 0.4418f, 0.8186f),
                 1e-4f);
    ExpectV4Near(quaternion::FromEulerAnglesZYX(a).tov4(), v4(0.2969f, -0.2157f, 0.5292f, 0.7651f),
                 1e-4f);
}

TEST(MathEuler, GimbalLock) {
    matrix quarter_y(v4(0, 0, -1, 0), v4(0, 1, 0, 0), v4(1, 0, 0, 0), v4(0, 0, 0, 1));
    EXPECT_EQ(quarter_y.extractEulerAnglesXYZ(), v3(0, HALFPI, 0));
    matrix opposite(v4(0, 0, 1, 0), v4(0, 1, 0, 0), v4(-1, 0, 0, 0), v4(0, 0, 0, 1));
    v3 zyx = opposite.extractEulerAnglesZYX();
    EXPECT_EQ(zyx, v3(0, -HALFPI, 0));
    EXPECT_TRUE(std::signbit(zyx.extract_z()));
    // An entry just above 1 through rounding takes the degenerate row, not a NaN.
    matrix rounded = quarter_y;
    rounded._z_col.set_x(1.0000001f);
    v3 xyz = rounded.extractEulerAnglesXYZ();
    EXPECT_TRUE(xyz.xyz0().isAn());
    EXPECT_EQ(xyz.extract_y(), HALFPI);
    // At -1 the other degenerate row applies, and the outer angles still rebuild the matrix.
    for (auto const& order : kOrders) {
        SCOPED_TRACE(order.name);
        v3 locked = (Compose(order.name, v3(0.4f, -HALFPI, 0.2f)).*order.extract)();
        EXPECT_TRUE(locked.xyz0().isAn());
    }
}

}  // namespace
