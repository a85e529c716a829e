// Hit detection of widgets against touch lines: the gates, the bounding sphere, the turned box
// and its entry face, and the line and plane geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "expect_v4.h"
#include "widget/core/environment_records.h"
#include "widget/core/event.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::HitInfo;
using quv::ui::Widget;
using quv_ui_test::ExpectNearV4;

// A touch at (x, y) on the focus plane z = 0, seen from a camera 1000 in front of it.
struct Line {
    v4 cam, touch;
};
// The camera point shares x and y with the touch, so the line runs parallel to z and crosses a
// face that looks along z at exactly (x, y).
Line TouchAt(float x, float y) {
    return {v4(x, y, -1000, 1), v4(x, y, 0, 1)};
}

Event TouchPress() {
    return Event(quv::ui::EV_TOUCH_PRESS, Event::MODE_BROADCAST, 0, 0, 0, 0, 0, 0);
}

struct HitFixture : ::testing::Test {
    // The half extents are 50, 25 and 5, so the bounding sphere has a radius of sqrt(2500 + 625 +
    // 25), about 56.1. The tests choose their touch points around these numbers.
    HitFixture() { w.SetSize_core(v4(100, 50, 10, 0), 0); }
    int32_t Detect(uint32_t mode, const Line& l, HitInfo* h, uint32_t mask = quv::ui::EV_TOUCH) {
        Event e = TouchPress();
        // HitDetect_core takes the touch point before the camera point, while CalcHitBoxToLine
        // takes the camera first. Both are v4, so the compiler does not notice a swap.
        return w.HitDetect_core(mode, &e, mask, l.touch, l.cam, h);
    }
    Widget w;
};

TEST_F(HitFixture, GatesAndResultByCategory) {
    // Comparisons with NaN are false, so the alpha gate has to let a widget through on a passed
    // test; rejecting on "alpha below 0.95" would let NaN in.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        uint32_t mode;
        bool activated;
        float alpha;
        uint32_t mask;
        // 1 is a hit whose event category is in the mask, 2 a hit whose category is not, and 0 a
        // miss. The record is filled for both kinds of hit.
        int32_t expected;
    } rows[] = {
        {"box, touch enabled", Widget::HIT_DETECT_BOX, true, 1.0f, quv::ui::EV_TOUCH, 1},
        {"box, touch not in mask", Widget::HIT_DETECT_BOX, true, 1.0f, quv::ui::EV_POINT, 2},
        {"alpha at the gate", Widget::HIT_DETECT_BOX, true, 0.95f, quv::ui::EV_TOUCH, 1},
        {"alpha below the gate", Widget::HIT_DETECT_BOX, true, 0.94f, quv::ui::EV_TOUCH, 0},
        {"alpha not a number", Widget::HIT_DETECT_BOX, true, nan, quv::ui::EV_TOUCH, 0},
        {"not activated", Widget::HIT_DETECT_BOX, false, 1.0f, quv::ui::EV_TOUCH, 0},
        {"sphere", Widget::HIT_DETECT_SPHERE, true, 1.0f, quv::ui::EV_TOUCH, 1},
        {"passthrough", Widget::HIT_DETECT_PASSTHROUGH, true, 1.0f, quv::ui::EV_TOUCH, 0},
        {"always fail", Widget::HIT_DETECT_ALWAYSFAIL, true, 1.0f, quv::ui::EV_TOUCH, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w.m_activated = r.activated;
        // The summed alpha is written directly, so the gate sees exactly 0.95 or 0.94 without any
        // show or parent calculation in between.
        w.m_show_a_sum = r.alpha;
        HitInfo h;
        EXPECT_EQ(Detect(r.mode, TouchAt(0, 0), &h, r.mask), r.expected);
        EXPECT_EQ(h.m_widget, r.expected > 0 ? &w : nullptr);
        EXPECT_EQ(h.m_is_hit, r.expected > 0 ? 1u : 0u);
    }
}

TEST_F(HitFixture, SphereRecordsTheClosestPointOfTheLine) {
    // The line runs along the z axis, so its closest point to the centre (10, 20, 0) is the
    // origin, about 22.4 away and inside the sphere. The local position is that point minus the
    // centre, (-10, -20, 0).
    w.SetPos_core(v4(10, 20, 0, 1), 0);
    HitInfo h;
    ASSERT_EQ(Detect(Widget::HIT_DETECT_SPHERE, TouchAt(0, 0), &h), 1);
    ExpectNearV4(h.m_pos_world, 0, 0, 0, 1);
    ExpectNearV4(h.m_pos_local, -10, -20, 0, 0);
    ExpectNearV4(h.m_pos_widget, 10, 20, 0, 1);
    // 63 from the centre against a half diagonal of 56: a miss that clears the record.
    EXPECT_EQ(Detect(Widget::HIT_DETECT_SPHERE, TouchAt(70, 0), &h), 0);
    EXPECT_EQ(h.m_is_hit, 0u);
    EXPECT_EQ(h.m_widget, nullptr);
}

// The point (52, 10) is about 53 from the centre, inside the sphere, but past the half width of
// 50. Turned by 45 degrees, (30, 30) lies 42.4 along the long axis and 0 across it, a hit; (30,
// -30) lies 42.4 across, against a half height of 10, a miss.
TEST_F(HitFixture, BoxHitOnlyInsideItsOutline) {
    struct Row {
        const char* name;
        float turn_deg;
        v4 size;
        Line line;
        int32_t expected;
    } rows[] = {
        {"inside the corner of a straight box", 0, v4(100, 50, 10, 0), TouchAt(48, 24), 1},
        {"past its edge, inside the sphere", 0, v4(100, 50, 10, 0), TouchAt(52, 10), 0},
        {"along the long axis of a turned box", 45, v4(100, 20, 10, 0), TouchAt(30, 30), 1},
        {"inside the turned box's bounding rectangle only", 45, v4(100, 20, 10, 0),
         TouchAt(30, -30), 0},
        {"a slanted line along the straight box's diagonal",
         0,
         v4(100, 50, 10, 0),
         {v4(0, 0, -1000, 1), v4(-40, -20, 0, 1)},
         1},
        {"a line without direction", 0, v4(100, 50, 10, 0), {v4(0, 0, -1, 1), v4(0, 0, -1, 1)}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Dividing by 360 and not 180 gives half the angle in radians, as a quaternion needs: 45
        // degrees becomes about 0.393. The sine goes into z and the cosine into w, a turn about
        // the z axis.
        float half = r.turn_deg * 3.14159265f / 360.0f;
        w.SetQuat_core(quv::math::quaternion(0, 0, std::sin(half), std::cos(half)), 0);
        w.SetSize_core(r.size, 0);
        HitInfo h;
        // The record starts out as a hit, so a miss passes only if HitDetect_core clears it.
        h.m_is_hit = 1;
        h.m_widget = &w;
        EXPECT_EQ(Detect(Widget::HIT_DETECT_BOX, r.line, &h), r.expected);
        EXPECT_EQ(h.m_is_hit, r.expected ? 1u : 0u);
        EXPECT_EQ(h.m_widget, r.expected ? &w : nullptr);
    }
}

TEST_F(HitFixture, EntryFaceFacesTheLineStart) {
    struct Row {
        const char* name;
        Line line;
        v4 normal, world;
    } rows[] = {
        {"front face, camera on -z", TouchAt(0, 0), v4(0, 0, -1, 0), v4(0, 0, -5, 1)},
        {"back face, camera on +z",
         {v4(10, 5, 1000, 1), v4(10, 5, 0, 1)},
         v4(0, 0, 1, 0),
         v4(10, 5, 5, 1)},
        // Parallel to the z and y faces inside their slabs: only the x face is tried.
        {"along x", {v4(-1000, 3, 2, 1), v4(0, 3, 2, 1)}, v4(-1, 0, 0, 0), v4(-50, 3, 2, 1)},
    };
    // With the widget at the origin and not turned, world and local axes agree, so the expected
    // points can be read from the half extents: the front face is at z = -5 and the left one at x
    // = -50.
    w.SetPos_core(v4(0, 0, 0, 1), 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HitInfo h;
        ASSERT_EQ(w.CalcHitBoxToLine(w.GetHitBoxSize(0), r.line.cam, r.line.touch, &h), 1);
        // The normal is a direction and has w = 0, while the hit point below has w = 1. It points
        // back towards the start of the line, so moving the camera to +z flips it.
        ExpectNearV4(h.m_norm_local, r.normal.extract_x(), r.normal.extract_y(),
                     r.normal.extract_z(), 0);
        ExpectNearV4(h.m_pos_world, r.world.extract_x(), r.world.extract_y(), r.world.extract_z(),
                     1);
        EXPECT_EQ(h.m_is_hit, 1u);
    }
}

TEST_F(HitFixture, CrossedBoxWithoutANearFaceInRange) {
    struct Row {
        const char* name;
        v4 pos;
    } rows[] = {
        {"box far beyond the focus plane", v4(0, 0, 10000, 1)},
        {"camera inside the box", v4(0, 0, -1000, 1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The face turned to the camera is at z = 9995 for the first box and at z = -1005, behind
        // the camera, for the second. Neither gives a usable entry point, though the line crosses
        // both boxes.
        w.SetPos_core(r.pos, 0);
        HitInfo h;
        Line l = TouchAt(0, 0);
        EXPECT_EQ(w.CalcHitBoxToLine(w.GetHitBoxSize(0), l.cam, l.touch, &h), -1);
        // Without a record no entry point is needed and the crossing alone counts, so the same
        // call gives 1. HitDetect_core, which wants the point, turns the -1 into a miss.
        EXPECT_EQ(w.CalcHitBoxToLine(w.GetHitBoxSize(0), l.cam, l.touch, nullptr), 1);
        EXPECT_EQ(Detect(Widget::HIT_DETECT_BOX, l, &h), 0);
    }
}

TEST_F(HitFixture, PointToLineAndPlaneDistances) {
    // The two points only fix the line, they do not end it: the point at z = -500, far outside
    // them, is still at distance 0 and is its own closest point.
    v4 a(0, 0, -10, 1), b(0, 0, 10, 1);
    HitInfo h;
    // On the line (the zero normal stays zero) and at its second point: distance 0.
    EXPECT_EQ(w.CalcDistPointToLine(v4(0, 0, -500, 1), a, b, &h), 0.0f);
    ExpectNearV4(h.m_pos_world, 0, 0, -500, 1);
    EXPECT_EQ(w.CalcDistPointToLine(b, a, b, nullptr), 0.0f);
    // The sign of the distance is left open, so only its size is compared: sqrt(9 + 16) = 5.
    EXPECT_NEAR(std::fabs(w.CalcDistPointToLine(v4(3, 4, 0, 1), a, b, &h)), 5.0f, 1e-4f);
    ExpectNearV4(h.m_pos_world, 0, 0, 0, 1);

    // The normal has length 2. With a last argument of 0 it is brought to unit length and the
    // distance is 5; with 1 it is used as given and the result is 5 * 2 = 10.
    EXPECT_NEAR(Widget::CalcDistPointToPlane(v4(0, 0, 0, 1), v4(0, 0, 5, 1), v4(0, 0, 2, 0), 0),
                5.0f, 1e-5f);
    EXPECT_NEAR(Widget::CalcDistPointToPlane(v4(0, 0, 0, 1), v4(0, 0, 5, 1), v4(0, 0, 2, 0), 1),
                10.0f, 1e-5f);
    // A zero normal cannot be brought to unit length; the result has to be 0 and not the NaN of a
    // division by zero.
    EXPECT_EQ(Widget::CalcDistPointToPlane(v4(1, 2, 3, 1), v4(0, 0, 5, 1), v4(0, 0, 0, 0), 0),
              0.0f);
}

TEST_F(HitFixture, LineAgainstPlane) {
    // The offset of 100 in x makes the local and world positions differ, so a mix-up of the two
    // would show.
    w.SetPos_core(v4(100, 0, 0, 1), 0);
    HitInfo h;
    h.m_pos_world = v4(7, 7, 7, 1);
    // Parallel, or no record: -1, record untouched.
    EXPECT_EQ(
        w.CalcHitLineToPlane(v4(0, 0, 0, 1), v4(1, 0, 0, 1), v4(0, 0, 5, 1), v4(0, 0, 1, 0), &h),
        -1);
    ExpectNearV4(h.m_pos_world, 7, 7, 7, 1);
    EXPECT_EQ(w.CalcHitLineToPlane(v4(0, 0, -10, 1), v4(0, 0, -5, 1), v4(0, 0, -20, 1),
                                   v4(0, 0, 1, 0), nullptr),
              -1);
    // The plane lies behind the line's first point: still an intersection.
    EXPECT_EQ(w.CalcHitLineToPlane(v4(0, 0, -10, 1), v4(0, 0, -5, 1), v4(0, 0, -20, 1),
                                   v4(0, 0, 1, 0), &h),
              1);
    // The line's z is -10 + 5t, which reaches the plane at -20 for t = -2, so a negative t is
    // accepted. Taking off the widget's x of 100 gives the local point (-100, 0, -20).
    ExpectNearV4(h.m_pos_world, 0, 0, -20, 1);
    ExpectNearV4(h.m_pos_local, -100, 0, -20, 1);
    ExpectNearV4(h.m_pos_parent, 0, 0, -20, 1);
}

// Parallel lines have endless closest pairs, and the expected one starts at p1. In the skew row
// the first line moves 2 along v1 to the origin and the second moves back 1 along v2 to (0, 0, 5),
// which are 5 apart.
TEST(HitGeometry, ClosestPointsOfTwoLines) {
    struct Row {
        const char* name;
        v4 p1, v1, p2, v2;
        float dist;
        v4 q1, q2;
    } rows[] = {
        {"parallel", v4(0, 0, 0, 1), v4(1, 0, 0, 0), v4(0, 3, 4, 1), v4(2, 0, 0, 0), 5,
         v4(0, 0, 0, 1), v4(0, 3, 4, 1)},
        {"skew", v4(-2, 0, 0, 1), v4(1, 0, 0, 0), v4(0, 1, 5, 1), v4(0, 1, 0, 0), 5, v4(0, 0, 0, 1),
         v4(0, 0, 5, 1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        v4 q1, q2;
        EXPECT_NEAR(Widget::CalcDistLineToLine(r.p1, r.v1, r.p2, r.v2, &q1, &q2), r.dist, 1e-4f);
        ExpectNearV4(q1, r.q1.extract_x(), r.q1.extract_y(), r.q1.extract_z(), 1);
        ExpectNearV4(q2, r.q2.extract_x(), r.q2.extract_y(), r.q2.extract_z(), 1);
        // Both output points may be null; the distance must not depend on them.
        EXPECT_NEAR(Widget::CalcDistLineToLine(r.p1, r.v1, r.p2, r.v2, nullptr, nullptr), r.dist,
                    1e-4f);
    }
}

}  // namespace
