// The steps of a drag and a pinch: moving on the parent's plane with quantisation and limits,
// resizing from the grabbed edge, and pinching to a new size and position.
#include <gtest/gtest.h>

#include "expect_v4.h"
#include "grab_fixture.h"

namespace {

using quv::math::v3;
using quv::math::v4;
using quv::ui::DragInfo;
using quv::ui::HitInfo;
using quv::ui::Widget;
using quv_ui_test::ExpectNearV4;

class DragStepTest : public quv_ui_test::GrabTest {
protected:
    // Grabs at the widget's centre and sets up the parent-plane drag of the first finger.
    void GrabCentre() {
        ASSERT_EQ(Press(0, 0, 0), 0);
        DragInfo d;
        ASSERT_EQ(w->AdjustDragPlane(w->m_drag_mode, Record(), env->GetTouchInfo(0), &d), 0);
        ASSERT_EQ(w->RenewDragInfo(0, &d), 0);
    }
    int32_t MoveTo(float x, float y, v3* left = nullptr) {
        return w->DoDragMove(Record(), Touch(0, x, y), 1.0f, left);
    }
    // A resize grabbed on the front face at local (x, 0) of a flat widget.
    void GrabForResize(uint32_t mode, float x) {
        w->SetSize_core(v4(100, 50, 0, 0), 0);
        w->SetDragMode(mode);
        HitInfo h;
        h.m_pos_local = v4(x, 0, 0, 1);
        h.m_norm_local = v4(0, 0, -1, 0);
        h.m_size_widget = w->GetSize(0);
        h.m_align_widget = w->m_align_offs;
        float wx = w->GetWorldPos().extract_x();
        ASSERT_EQ(w->Grab_core(0, Touch(0, wx + x, 0), &h), 0);
    }
    // Two fingers at x1 and x2 on a flat widget of `size` at the origin, ready to pinch.
    void GrabPinch(v4 size, float x1, float x2) {
        w->SetSize_core(size, 0);
        w->SetPinchMode(Widget::PINCH_RESIZE_KEEPASPECT);
        ASSERT_EQ(Press(0, x1, 0), 0);
        ASSERT_EQ(SecondFinger(1, x2, 0), 0);
        DragInfo d;
        ASSERT_EQ(w->AdjustPinchPlane(0, Record(), env->GetTouchInfo(1), &d), 0);
        ASSERT_EQ(w->RenewDragInfo(1, &d), 0);
    }
};

TEST_F(DragStepTest, MoveKeepsTheGrabbedPointUnderTheFinger) {
    GrabCentre();
    EXPECT_EQ(MoveTo(30, -12), 0);
    ExpectNearV4(w->m_pos, 30, -12, 0, 1);
    EXPECT_EQ(w->DoDragRotate(Record(), env->GetTouchInfo(0)), 0);
    EXPECT_EQ(w->DoDragRotate(nullptr, env->GetTouchInfo(0)), -1);
    ExpectNearV4(w->m_pos, 30, -12, 0, 1);
    w->SetDragMode(Widget::DRAG_MOVE);  // the bare kind moves nothing
    EXPECT_EQ(MoveTo(50, 0), -1);
    ExpectNearV4(w->m_pos, 30, -12, 0, 1);
}

TEST_F(DragStepTest, MoveQuantisedOnOneAxis) {
    w->m_drag_quantize_x = 10;
    GrabCentre();
    struct Row {
        float x, y, want_x, want_y;
    } rows[] = {{14, 3.4f, 10, 3}, {15, 0, 20, 0}, {-15, 0, -10, 0}, {-16, 0, -20, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(MoveTo(r.x, r.y), 0);
        ExpectNearV4(w->m_pos, r.want_x, r.want_y, 0, 1);
    }
}

TEST_F(DragStepTest, MoveStopsAtTheLimitWithTheLeftover) {
    w->SetDragMax(50, 10000, 10000);
    GrabCentre();
    v3 left(0, 0, 0);
    EXPECT_EQ(MoveTo(80, 5, &left), 1);
    ExpectNearV4(w->m_pos, 50, 5, 0, 1);
    EXPECT_NEAR(left.extract_x(), -30, 1e-3f);
    EXPECT_NEAR(left.extract_y(), 0, 1e-3f);
}

TEST_F(DragStepTest, ResizeFromTheGrabbedEdge) {
    struct Row {
        const char* name;
        uint32_t align_x;
        uint32_t mode;
        float travel_x, travel_y;
        v4 size;
    } rows[] = {
        {"centred: twice the travel", Widget::ALIGN_CENTER, Widget::DRAG_RESIZE_X, 10, 0,
         v4(120, 50, 0, 0)},
        {"left aligned: the travel", Widget::ALIGN_LEFT, Widget::DRAG_RESIZE_X, 10, 0,
         v4(110, 50, 0, 0)},
        // Candidate (150, 60, 0): the largest ratio, 1.5, scales the whole size.
        {"keep aspect", Widget::ALIGN_CENTER, Widget::DRAG_RESIZE_XYZ_KEEPASPECT, 25, 5,
         v4(150, 75, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->SetAlign(r.align_x, Widget::ALIGN_NONE, Widget::ALIGN_NONE);
        GrabForResize(r.mode, 50);
        float wx = w->GetWorldPos().extract_x();
        EXPECT_EQ(w->DoDragResize(Record(), Touch(0, wx + 50 + r.travel_x, r.travel_y)), 0);
        ExpectNearV4(w->GetSize(0), r.size.extract_x(), r.size.extract_y(), r.size.extract_z(), 0);
        w->GrabRelease_core(-1, false);
        Drain();
    }
}

TEST_F(DragStepTest, PinchScalesAndKeepsTheFingersOnTheWidget) {
    struct Row {
        const char* name;
        v4 start, size;
        float centre_x;
    } rows[] = {
        {"doubling", v4(100, 50, 0, 0), v4(200, 100, 0, 0), 20},
        // (1200, 600, 0) is over the maximum 1000: divided by 1.2.
        {"clamped to the maximum", v4(600, 300, 0, 0), v4(1000, 500, 0, 0), 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->SetPos_core(v4(0, 0, 0, 1), 0);
        GrabPinch(r.start, -20, 20);
        EXPECT_EQ(w->DoPinchMove(Record(), nullptr, nullptr), 0);  // unchanged fingers
        ExpectNearV4(w->GetSize(0), r.start.extract_x(), r.start.extract_y(), 0, 0);
        Touch(1, 60, 0);  // the finger distance doubles
        EXPECT_EQ(w->DoPinchMove(Record(), nullptr, nullptr), 0);
        ExpectNearV4(w->GetSize(0), r.size.extract_x(), r.size.extract_y(), 0, 0);
        // The centre that keeps each grabbed point under its finger, averaged over both.
        EXPECT_NEAR(w->m_pos.extract_x(), r.centre_x, 1e-2f);
        w->GrabRelease_core(-1, false);
        Drain();
    }
}

TEST_F(DragStepTest, PinchPositionLimits) {
    struct Row {
        const char* name;
        bool limits;
        int32_t result;
        float x, leftover;
    } rows[] = {
        {"at the drag limit", true, 1, 10, -10},
        // A rotate-only drag has no limits: the position stays free, not pinned to zero.
        {"without drag limits", false, 0, 20, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->m_drag_minmax.reset();
        w->SetDragMode(r.limits ? Widget::DRAG_MOVE_PLANE_PARENT_XY : Widget::DRAG_ROTATE);
        if (r.limits) w->SetDragMax(10, 10000, 10000);
        w->SetPos_core(v4(0, 0, 0, 1), 0);
        GrabPinch(v4(100, 50, 0, 0), -20, 20);
        Touch(1, 60, 0);
        v3 left(0, 0, 0);
        EXPECT_EQ(w->DoPinchMove(Record(), nullptr, &left), r.result);
        EXPECT_NEAR(w->m_pos.extract_x(), r.x, 1e-2f);
        EXPECT_NEAR(left.extract_x(), r.leftover, 1e-2f);
        w->GrabRelease_core(-1, false);
        Drain();
    }
}

}  // namespace
