/*
 * Checks a rectangle that is stored as a centre and a size, with y growing upwards, so the top
 * edge has the larger y. Most tests begin with the 4 x 2 rectangle from Wide(), change one thing
 * and read the edges, centre or size back. The inputs are mostly whole numbers and halves, which
 * floats hold exactly, so results are compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/rect.h"

using quv::math::rect;
using quv::math::v2;
using quv::math::v4;

namespace {

// The 4 x 2 rectangle at the origin.
rect Wide() {
    return rect(0, 0, 4, 2);
}

// A negative size becomes 0 in the constructor and in the setters alike. NaN fails every ordered
// comparison, so the clamp has to be written so that an unordered width also ends at 0.
TEST(MathRect, SizeIsNeverNegative) {
    rect r(0, 0, -4, 3);
    EXPECT_EQ(r.width(), 0.0f);
    EXPECT_EQ(r.height(), 3.0f);
    r.set_width(NAN);
    EXPECT_EQ(r.width(), 0.0f);
    r.set_size(v2(-1.0f, -2.0f));
    EXPECT_EQ(r.size(), v2(0.0f, 0.0f));
}

TEST(MathRect, EdgesAndCorners) {
    rect r = Wide();
    EXPECT_EQ(r.left(), -2.0f);
    EXPECT_EQ(r.right(), 2.0f);
    EXPECT_EQ(r.top(), 1.0f);
    EXPECT_EQ(r.bottom(), -1.0f);
    EXPECT_EQ(r.get_LTRB(), v4(-2, 1, 2, -1));
    EXPECT_EQ(r.get_TLBR(), v4(1, -2, -1, 2));
    EXPECT_EQ(r.get_xywh(), v4(0, 0, 4, 2));
    EXPECT_EQ(r.left_top(), v2(-2.0f, 1.0f));
    EXPECT_EQ(r.right_bottom(), v2(2.0f, -1.0f));
    EXPECT_EQ(r.get_area(), 8.0f);
    EXPECT_EQ(rect::_0011().width(), 1.0f);
}

// The opposite edge stays put and the centre is worked out anew. Left to -4 with right at 2 gives
// width 6 and centre (-4 + 2) / 2 = -1. Left to 5 passes the right edge, so the width stops at 0
// and the centre lands on 2, the fixed edge, not on 5.
TEST(MathRect, MovingEdgesKeepsTheOppositeOne) {
    struct Case {
        void (rect::*setter)(float);
        float value;
        float center_x, center_y, width, height;
    } cases[] = {
        {&rect::set_left, -4, -1, 0, 6, 2},    {&rect::set_left, 5, 2, 0, 0, 2},
        {&rect::set_right, 3, 0.5f, 0, 5, 2},  {&rect::set_right, -9, -2, 0, 0, 2},
        {&rect::set_top, 0, 0, -0.5f, 4, 1},   {&rect::set_top, -3, 0, -1, 4, 0},
        {&rect::set_bottom, 0, 0, 0.5f, 4, 1}, {&rect::set_bottom, 7, 0, 1, 4, 0},
    };
    for (auto const& c : cases) {
        rect r = Wide();
        (r.*c.setter)(c.value);
        EXPECT_EQ(r.get_xywh(), v4(c.center_x, c.center_y, c.width, c.height)) << c.value;
    }
}

TEST(MathRect, AlignKeepsSize) {
    rect r = Wide();
    // Right edge 10 less half the width, 2, puts the centre at 8.
    r.align_right(10);
    EXPECT_EQ(r.center_x(), 8.0f);
    EXPECT_EQ(r.width(), 4.0f);
    r.align_bottom(0);
    EXPECT_EQ(r.center_y(), 1.0f);
    r.move(v2(1.0f, 1.0f));
    EXPECT_EQ(r.center(), v2(9.0f, 2.0f));
}

// Hits exclude the border while containment includes it. Two 2 x 2 squares with centres 2 apart
// just touch (1 + 1 = 2) and do not hit; at 1.9 they overlap.
TEST(MathRect, HitAndContainment) {
    rect a(0, 0, 2, 2);
    EXPECT_FALSE(a.hit(rect(2, 0, 2, 2)));  // touching along an edge
    EXPECT_FALSE(a.hit(rect(2, 2, 2, 2)));  // touching at a corner
    EXPECT_TRUE(a.hit(rect(1.9f, 0, 2, 2)));
    EXPECT_FALSE(a.hit(rect(0, -5, 2, 2)));
    EXPECT_TRUE(a.hit(rect(0, 0, 0.5f, 0.5f)));

    rect w = Wide();
    EXPECT_TRUE(w.is_point_in_rect(2, 1));
    EXPECT_TRUE(w.is_point_in_rect(v2(-2.0f, -1.0f)));
    EXPECT_FALSE(w.is_point_in_rect(2.01f, 0));
    EXPECT_FALSE(w.is_point_in_rect(0, 1.01f));
    // Because borders count as inside, a rectangle contains itself.
    EXPECT_TRUE(w.is_in_rect(w));
    EXPECT_FALSE(w.is_in_rect(rect(0, 0, 4, 1.9f)));
    EXPECT_TRUE(rect(1, 0, 1, 1).is_in_rect(w));
}

TEST(MathRect, CopyAndCompare) {
    rect r = Wide();
    rect copy(r);
    EXPECT_TRUE(copy == r);
    EXPECT_FALSE(copy != r);
    copy.set_center_y(0.5f);
    EXPECT_TRUE(copy != r);
    copy.clear();
    EXPECT_EQ(copy, rect::_0000());
}

}  // namespace
