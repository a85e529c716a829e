/*
 * Checks the vector types and scalar helpers, above all the edge behaviour that callers can come
 * to depend on: lane indexes out of range, reversed clamp bounds, ties, signed zero and NaN.
 * Results that floats hold exactly are compared with EXPECT_EQ, and rounded ones with a small
 * tolerance. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/algorithm.h"
#include "math/roots.h"
#include "math/vector.h"

using namespace quv::math;

namespace {

void ExpectNear(v4 actual, v4 expected, float tolerance = 1e-6f) {
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(actual.at(lane), expected.at(lane), tolerance) << "lane " << lane;
}

TEST(MathVector, LayoutAndConstants) {
    EXPECT_EQ(sizeof(v1), 16u);
    EXPECT_EQ(alignof(v1), 16u);
    EXPECT_EQ(sizeof(v2), 8u);
    EXPECT_EQ(sizeof(v3), 16u);
    EXPECT_EQ(sizeof(v4), 16u);
    EXPECT_EQ(alignof(v4), 16u);
    // Comparing bits pins the constants to one exact float; a neighbouring value would fail.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PI), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(HALFPI), 0x3FC90FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(TWICEPI), 0x40C90FDBu);
    EXPECT_EQ(v3(1.0f, 2.0f, 3.0f).mVec[3], 0.0f);
    EXPECT_EQ(v4::_0001(), v4(0, 0, 0, 1));
    EXPECT_EQ(v2::_01(), v2(0.0f, 1.0f));
}

TEST(MathVector, AccessAndSwizzles) {
    v4 v(1, 2, 3, 4);
    EXPECT_EQ(v.at(3), 4.0f);
    EXPECT_EQ(v.at(7), 4.0f);
    EXPECT_EQ(v.at(-1), 4.0f);
    EXPECT_EQ(v.float_ptr()[2], 3.0f);
    EXPECT_EQ(v.wzyx(), v4(4, 3, 2, 1));
    EXPECT_EQ(v.zwxy(), v4(3, 4, 1, 2));
    EXPECT_EQ(v.yxwz(), v4(2, 1, 4, 3));
    // The swizzles that take an argument replace the named lanes and keep the rest, here w = 4.
    EXPECT_EQ(v.xyz(v3(7, 8, 9)), v4(7, 8, 9, 4));
    EXPECT_EQ(v.zw(v2(5.0f, 6.0f)), v4(1, 2, 5, 6));
    EXPECT_EQ(v.xy01(), v4(1, 2, 0, 1));
    EXPECT_EQ(v4(v2(1.0f, 2.0f), v2(3.0f, 4.0f)), v);
    EXPECT_EQ(v2(v2i{3, -4}), v2(3.0f, -4.0f));
    // An index past the end lands on w. Masking with 3 would not do: 9 & 3 is 1, which would write
    // y.
    v.set_at(9, 0.5f);
    EXPECT_EQ(v.extract_w(), 0.5f);
}

TEST(MathVector, ScalarHelpers) {
    // With reversed bounds the upper one wins, as it is applied last: 5 raised to at least 3 stays
    // 5, then lowered to at most 1 gives 1. The other order would give 3.
    EXPECT_EQ(clamp(5, 3, 1), 1);
    EXPECT_EQ(clamp(2, 1, 3), 2);
    EXPECT_EQ(max(2, 2, 1), 2);
    EXPECT_EQ(min(3u, 1u, 2u), 1u);
    EXPECT_EQ(log2(1), 0);
    // The logarithm rounds down: 512 <= 1000 < 1024 gives 9.
    EXPECT_EQ(log2(1000), 9);
    EXPECT_EQ(ge_power_of_2(5), 8u);
    EXPECT_EQ(ge_power_of_2(8), 8u);
    EXPECT_EQ(ge_power_of_2(1), 1u);
    // The reference forms: min gives the second argument on a tie, max the first.
    const float a = 1.0f, b = 1.0f, c = 2.0f;
    // The values are equal, so just the addresses tell which argument was returned.
    EXPECT_EQ(&quv::min(a, b), &b);
    EXPECT_EQ(&quv::max(a, b), &a);
    EXPECT_EQ(&quv::min(a, c), &a);
    EXPECT_EQ(&quv::max(a, c), &c);
    EXPECT_EQ(quv::max(1u, 0x80000000u), 0x80000000u);  // unsigned comparison

    RealRoots<2> roots;
    EXPECT_FALSE(roots[1].m_valid);
    EXPECT_EQ(roots[0].m_value.f(), 0.0f);

    unsigned int seed = 1;
    // The seed is passed by reference and advanced by the call, so one seed variable carries the
    // whole sequence.
    float r = rand1(seed);
    EXPECT_EQ(seed, 16807u);
    EXPECT_GE(r, -1.0f);
    EXPECT_LT(r, 1.0f);
}

// A vector has endlessly many perpendiculars; the axis cases pin which one is chosen, sign
// included.
TEST(MathVector, AnyPerpTieRules) {
    EXPECT_EQ(v4(1, 0, 0, 0).anyPerp(), v4(0, -1, 0, 0));
    EXPECT_EQ(v4(0, 0, 1, 0).anyPerp(), v4(-1, 0, 0, 0));
    v4 slanted(1, 2, 3, 0);
    EXPECT_NEAR(dot3(slanted.anyPerp(), slanted), 0.0f, 1e-6f);
    EXPECT_TRUE(slanted.anyPerp().isUnit(1e-6f));
}

// The negative x axis gives -PI, not PI, and so does the zero vector. The positive x axis gives a
// zero with its sign bit set, which EXPECT_NEAR cannot tell from +0, hence the signbit check.
TEST(MathVector, Angle) {
    struct Case {
        v2 v;
        float angle;
    } cases[] = {{v2(0.0f, 1.0f), HALFPI},
                 {v2(0.0f, -1.0f), -HALFPI},
                 {v2(-1.0f, 0.0f), -PI},
                 {v2(1.0f, 1.0f), PI / 4},
                 {v2(0.0f, 0.0f), -PI}};
    for (auto const& c : cases) EXPECT_NEAR(c.v.angle(), c.angle, 1e-6f);
    EXPECT_TRUE(std::signbit(v2(1.0f, 0.0f).angle()));
    v2 r = v2::Rotation(HALFPI);
    EXPECT_NEAR(r.extract_x(), 0.0f, 1e-6f);
    EXPECT_NEAR(r.extract_y(), 1.0f, 1e-6f);
}

TEST(MathVector, ProductsAndLengths) {
    // The w lane comes from the first operand, 5, and takes no part in the product.
    EXPECT_EQ(cross3(v4(1, 0, 0, 5), v4(0, 1, 0, 9)), v4(0, 0, 1, 5));
    EXPECT_EQ(v3(1, 0, 0).cross(v3(0, 1, 0)), v3(0, 0, 1));
    EXPECT_EQ(v4(1, 2, 3, 4).dot(v4(1, 1, 1, 1)).f(), 10.0f);
    EXPECT_EQ(dot3(v4(1, 2, 3, 4), v4(1, 1, 1, 1)), 6.0f);
    EXPECT_EQ(v4(0.0f).len().f(), 0.0f);
    EXPECT_EQ(v2(3.0f, 4.0f).len().f(), 5.0f);
    // isAn() is false once a lane is NaN. A zero vector has no direction, so its unit() fails the
    // check and callers must rule out length 0 first.
    EXPECT_FALSE(v4(0.0f).unit().isAn());
    // Here w counts towards the length: sqrt(9 + 16) = 5, giving 3/5 and 4/5.
    ExpectNear(v4(0, 3, 0, 4).unit(), v4(0, 0.6f, 0, 0.8f));
    ExpectNear(normalize3(v4(0, 3, 4, 0)), v4(0, 0.6f, 0.8f, 0));
    EXPECT_TRUE(v4(1, 0, 0, 0).isUnit(0.0f));
    EXPECT_FALSE(v4(1.1f, 0, 0, 0).isUnit(0.05f));
    EXPECT_FALSE(v4(1, NAN, 0, 0).isAn());
}

TEST(MathVector, ArithmeticAndClamp) {
    v4 a(1, -2, 3, -4);
    EXPECT_EQ(a + 1.0f, v4(2, -1, 4, -3));
    EXPECT_EQ(a * v1(2.0f), v4(2, -4, 6, -8));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a.kiv_quv_abs(), v4(1, 2, 3, 4));
    EXPECT_EQ(a.clamp(v4(0.0f), v4(2.0f)), v4(1, 0, 2, 0));
    // Rounds towards minus infinity: -1.5 gives -2, where truncation would give -1.
    EXPECT_EQ(v4(1.5f, -1.5f, 0, 2).floor(), v4(1, -2, 0, 2));
    v2 b(6.0f, 8.0f);
    b /= 2.0f;
    EXPECT_EQ(b, v2(3.0f, 4.0f));
    EXPECT_EQ(v1(4.0f).sqrt().f(), 2.0f);
    // The same rule as the scalar clamp: the upper bound, 1, wins over a larger lower bound.
    EXPECT_EQ(v1(2.0f).clamp(v1(3.0f), v1(1.0f)).f(), 1.0f);
    EXPECT_TRUE(v1(0.0f).isNull());
}

}  // namespace
