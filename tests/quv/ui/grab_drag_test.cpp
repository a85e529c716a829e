// Grab, drag and pinch of widgets: default limits, the life of a grab, fingers joining and
// leaving, aborts, and the gesture events at the front of the queue.
#include <gtest/gtest.h>

#include <vector>

#include "expect_v4.h"
#include "grab_fixture.h"

namespace {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::GrabInfo;
using quv::ui::HitInfo;
using quv::ui::TouchInfo;
using quv::ui::Widget;
using quv_ui_test::ExpectEvents;
using quv_ui_test::ExpectNearV4;
using quv_ui_test::GrabTest;
using quv_ui_test::GrabWidget;

TEST(GrabLimits, DefaultLimitsByMode) {
    Widget w;
    v4 lo, hi;
    w.GetPinchMin(lo);
    w.GetPinchMax(hi);
    ExpectNearV4(lo, 20, 20, 0, 0);
    ExpectNearV4(hi, 1000, 1000, 1000, 0);
    w.GetDragMax(hi);
    ExpectNearV4(hi, 0, 0, 0, 0);
    w.SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
    w.SetDragMode(Widget::DRAG_RESIZE_XY);  // keeps the limits that exist
    w.GetDragMin(lo);
    w.GetDragMax(hi);
    ExpectNearV4(lo, -10000, -10000, -10000, 0);
    ExpectNearV4(hi, 10000, 10000, 10000, 0);
    for (uint32_t mode : {Widget::DRAG_ROTATE, Widget::DRAG_MANUAL}) {
        Widget other;
        other.SetDragMode(mode);
        EXPECT_EQ(other.m_drag_minmax, nullptr);
    }
    Widget resized;
    resized.SetDragMode(Widget::DRAG_RESIZE);
    resized.GetDragMin(lo);
    ExpectNearV4(lo, 20, 20, 0, 0);
}

TEST_F(GrabTest, PressThenReleaseGrabsDragsAndLetsGo) {
    env->EventSubPushBack(Event(quv::ui::EV_TOUCH_MOVE, w, 0, 0, 0, 0, 0, 0));
    env->GetEventQueue()->PushBack(Event(quv::ui::EV_TOUCH_MOVE, w, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(Press(0, 10, 5), 0);
    EXPECT_TRUE(w->IsGrabbed());
    EXPECT_EQ(w->m_dragged, 0);
    EXPECT_EQ(env->EventSubNum(), 0);  // pending sub-routed events dropped
    EXPECT_EQ(env->GetGrabbedWidgetByTouch(0), w);
    ExpectNearV4(Record()->m_hit1_info.m_pos_local, 10, 5, -5, 1);
    // The begin event goes in front of what was queued.
    ExpectEvents(Drain(), {{quv::ui::EV_GESTURE_DRAG_BEGIN, 0}, {quv::ui::EV_TOUCH_MOVE, 0}});
    EXPECT_EQ(Press(0, 10, 5), 0);  // the same touch again: nothing new
    EXPECT_TRUE(Drain().empty());

    EXPECT_EQ(w->GrabRelease_core(0, false), 0);
    ExpectEvents(Drain(), {{quv::ui::EV_GESTURE_DRAG_END, 0xFF}});
    EXPECT_FALSE(w->IsGrabbed());
    EXPECT_EQ(env->GetGrabbedWidgetByTouch(0), nullptr);
    EXPECT_EQ(w->grab_calls, (std::vector<bool>{false, false}));
}

TEST_F(GrabTest, SecondFingerPinchesOnlyOnTheBox) {
    ASSERT_EQ(Press(0, -20, 0), 0);
    EXPECT_EQ(SecondFinger(1, 200, 0), -1);  // off the hit box
    EXPECT_FALSE(w->IsPinched());
    ASSERT_EQ(SecondFinger(1, 30, 0), 0);
    EXPECT_EQ(w->m_pinched, 1);
    // The first finger is taken again on its drag plane (the default one, z = 0), the second
    // lies on the front face.
    ExpectNearV4(Record()->m_pinch_vec, 50, 0, -5, 0);
    ExpectNearV4(Record()->m_pinch_size, 100, 50, 10, 0);
    EXPECT_EQ(Record()->m_touch_binded, 3u);
    EXPECT_EQ(SecondFinger(2, 0, 0), 0);  // a third finger is ignored
    EXPECT_EQ(w->m_pinched, 1);
    ExpectEvents(Drain(),
                 {{quv::ui::EV_GESTURE_PINCH_BEGIN, 0}, {quv::ui::EV_GESTURE_DRAG_BEGIN, 0}});

    // The first finger lifts: the second one drags on, no drag end.
    EXPECT_EQ(w->GrabRelease_core(0, false), 0);
    ExpectEvents(Drain(), {{quv::ui::EV_GESTURE_PINCH_END, 0}});
    EXPECT_EQ(w->m_dragged, 1);
    EXPECT_EQ(w->m_pinched, -1);
    EXPECT_TRUE(w->IsGrabbed());
    EXPECT_EQ(Record()->m_touch1_id, 1);
    EXPECT_EQ(Record()->m_touch_binded, 2u);
    EXPECT_EQ(w->GrabRelease_core(1, false), 0);
    ExpectEvents(Drain(), {{quv::ui::EV_GESTURE_DRAG_END, 0xFF}});
    EXPECT_FALSE(w->IsGrabbed());
}

TEST_F(GrabTest, Aborts) {
    struct Row {
        const char* name;
        bool pinch;
        std::vector<std::pair<uint32_t, uint32_t>> events;
        std::vector<bool> grab_calls;
    } rows[] = {
        {"drag alone: the end event, the abort reaches the grab",
         false,
         {{quv::ui::EV_GESTURE_DRAG_END, 0xFF}},
         {false, true}},
        {"during a pinch: both abort",
         true,
         {{quv::ui::EV_GESTURE_DRAG_ABORT, 1}, {quv::ui::EV_GESTURE_PINCH_ABORT, 1}},
         {false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->grab_calls.clear();
        ASSERT_EQ(Press(0, -20, 0), 0);
        if (r.pinch) {
            ASSERT_EQ(SecondFinger(1, 30, 0), 0);
        }
        Drain();
        if (r.pinch)
            EXPECT_EQ(w->DragRelease_core(-1, true), 0);
        else
            EXPECT_EQ(w->GrabRelease_core(-1, true), 0);
        ExpectEvents(Drain(), r.events);
        EXPECT_EQ(w->grab_calls, r.grab_calls);
        EXPECT_FALSE(w->IsDragged());
        EXPECT_FALSE(w->IsPinched());
        w->GrabRelease_core(-1, false);
        Drain();
    }
}

TEST_F(GrabTest, ReleasingOneFingerKeepsTheGrabWhileAnotherDrags) {
    ASSERT_EQ(Press(0, -20, 0), 0);
    ASSERT_EQ(SecondFinger(1, 30, 0), 0);
    EXPECT_EQ(w->GrabRelease_core(1, false), 0);
    EXPECT_TRUE(w->IsGrabbed());
    EXPECT_EQ(w->m_dragged, 0);
    EXPECT_EQ(w->grab_calls, (std::vector<bool>{false}));
}

TEST_F(GrabTest, ATouchHeldByAnotherWidgetMovesOver) {
    auto* other = new GrabWidget(scene);
    ASSERT_EQ(Press(0, 0, 0), 0);
    ASSERT_EQ(other->Grab_core(0, env->GetTouchInfo(0), nullptr), 0);
    EXPECT_FALSE(w->IsGrabbed());
    EXPECT_EQ(w->grab_calls, (std::vector<bool>{false, false}));
    EXPECT_EQ(env->GetGrabbedWidgetByTouch(0), other);
}

TEST_F(GrabTest, GrabPointFoundFromTheCamera) {
    // Without a camera the grab point cannot be found: no drag starts.
    scene->has_camera = false;
    ASSERT_EQ(w->Grab_core(0, Touch(0, 0, 0), nullptr), 0);
    EXPECT_TRUE(w->IsGrabbed());
    EXPECT_FALSE(w->IsDragged());
    EXPECT_EQ(w->Drag(0), -1);
    EXPECT_TRUE(Drain().empty());
    // With one, the ray from the camera through the widget's centre meets the front face.
    scene->has_camera = true;
    w->SetPos_core(v4(30, 20, 0, 1), 0);
    EXPECT_EQ(w->Drag(0), 0);
    EXPECT_EQ(w->m_dragged, 0);
    ExpectNearV4(Record()->m_hit1_info.m_pos_local, -30 * 0.005f, -20 * 0.005f, -5, 1);
}

TEST_F(GrabTest, ResizeRecordByAlignment) {
    struct Row {
        const char* name;
        uint32_t align_x;
        v4 offset;
    } rows[] = {
        // Centred: both edges move, so the grab's distance counts twice.
        {"centred", Widget::ALIGN_NONE, v4(20, 50, 0, 0)},
        {"left aligned", Widget::ALIGN_LEFT, v4(10, 50, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->SetAlign(r.align_x, Widget::ALIGN_NONE, Widget::ALIGN_NONE);
        w->SetDragMode(Widget::DRAG_RESIZE_XY);
        HitInfo h = HitAt(40 + w->GetWorldPos().extract_x(), 0);
        ASSERT_EQ(w->Grab_core(0, Touch(0, 0, 0), &h), 0);
        ExpectNearV4(Record()->m_drag1_info.m_normal, r.offset.extract_x(), r.offset.extract_y(),
                     r.offset.extract_z(), 0);
        w->GrabRelease_core(-1, false);
        Drain();
    }
}

TEST(GrabLookAt, FrameOfEyeAndUp) {
    quv::math::matrix m;
    v4 eye(0, 0, 2, 5), up(0, 3, 0, 7);
    quv::ui::calc_lookat_mat(eye, up, m);
    EXPECT_EQ(eye.extract_w(), 0.0f);
    ExpectNearV4(m.x(), 1, 0, 0, 0);
    ExpectNearV4(m.y(), 0, 1, 0, 0);
    ExpectNearV4(m.z(), 0, 0, 1, 0);
    v4 zero(0, 0, 0, 0);
    quv::ui::calc_lookat_mat(zero, up, m);
    ExpectNearV4(m.z(), 0, 0, 0, 0);
    ExpectNearV4(m.w(), 0, 0, 0, 1);
}

TEST_F(GrabTest, DestroyingADraggedWidgetFreesItsGrab) {
    ASSERT_EQ(Press(0, -20, 0), 0);
    ASSERT_EQ(SecondFinger(1, 30, 0), 0);
    Drain();
    w->DestroyWidget();
    EXPECT_EQ(env->GetGrabbedWidgetByTouch(0), nullptr);
    EXPECT_EQ(env->GetGrabbedWidgetByTouch(1), nullptr);
    EXPECT_FALSE(w->IsGrabbed());
    EXPECT_EQ(w->grab_calls, (std::vector<bool>{false, false}));
}

}  // namespace
