// Gesture listeners that widgets attach: made once per slot and kept, set up by the gesture
// bits, shared for drag and pinch, removed by mask, and handed parameters.
#include <gtest/gtest.h>

#include "env_fixture.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "test_scene.h"
#include "widget/core/pad_gesture_listener.h"
#include "widget/core/touch_drag_pinch_listener.h"
#include "widget/core/touch_tap_listener.h"
#include "widget/core/widget.h"

namespace {

using quv::inputdevice::GestureListener;
using quv::inputdevice::GestureListenerPtr;
using quv::inputdevice::InputGestureListener;
using quv::math::v4;
using quv::ui::Environment;
using quv::ui::Widget;

class GestureApplyTest : public quv_ui_test::EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        scene = new quv_ui_test::TestScene;
        env->RegisterScene(0, scene, nullptr);
        w = new Widget(scene);
        w->SetSize_core(v4(100, 50, 0, 0), 0);
    }
    void TearDown() override {
        GestureListener::DelUserDataList(w);
        env->Term();
        EnvFixture::TearDown();
    }
    InputGestureListener* Front() {
        return static_cast<InputGestureListener*>(env->m_touch_front_listener.get());
    }
    InputGestureListener* Rear() {
        return static_cast<InputGestureListener*>(env->m_touch_back_listener.get());
    }
    GestureListener* At(InputGestureListener* input, uint32_t slot, int32_t prio) {
        return input->GetGestureListener(slot, prio, w).get();
    }
    quv_ui_test::TestScene* scene = nullptr;
    Widget* w = nullptr;
};

TEST_F(GestureApplyTest, APressArmsEachListenerOnce) {
    const uint32_t type = Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_LONG_PRESS;
    w->apply_touch_gesture_mask(0, 2, type);
    GestureListener* tap = At(Front(), 2, Environment::GESTURE_PRIO_TAP);
    GestureListener* lp = At(Front(), 2, Environment::GESTURE_PRIO_LONG_PRESS);
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(At(Front(), 2, Environment::GESTURE_PRIO_MOCHI), nullptr);
    w->apply_touch_gesture_mask(0, 2, type);
    EXPECT_EQ(At(Front(), 2, Environment::GESTURE_PRIO_TAP), tap);
    EXPECT_EQ(At(Front(), 2, Environment::GESTURE_PRIO_LONG_PRESS), lp);
    // The rear port has listeners of its own.
    w->apply_touch_gesture_mask(1, 2, Widget::GESTURE_TYPE_MOCHI);
    EXPECT_NE(At(Rear(), 2, Environment::GESTURE_PRIO_MOCHI), nullptr);
    EXPECT_EQ(At(Front(), 2, Environment::GESTURE_PRIO_MOCHI), nullptr);
}

TEST_F(GestureApplyTest, TypeBitsSetTapCountAndPressDuration) {
    struct Row {
        const char* name;
        uint32_t type;
        uint32_t taps, duration;
    } rows[] = {
        {"tap", Widget::GESTURE_TYPE_TAP, 1, 500},
        {"tap and multi-tap", Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_MULTI_TAP, 2, 500},
        {"long press", Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_LONG_PRESS, 1, 500},
        {"long press with repeat",
         Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_LONG_PRESS |
             Widget::GESTURE_TYPE_LONG_PRESS_REPEAT,
         1, 300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->apply_touch_gesture_mask(0, 0, r.type);
        auto* tap =
            dynamic_cast<quv::ui::TouchTapListener*>(At(Front(), 0, Environment::GESTURE_PRIO_TAP));
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(tap->m_tap_count_max, r.taps);
        if (auto* lp = dynamic_cast<quv::ui::TouchLongPressListener*>(
                At(Front(), 0, Environment::GESTURE_PRIO_LONG_PRESS))) {
            EXPECT_EQ(lp->m_lp_param.m_press_duration, r.duration);
        }
        w->ApplyPadGesture(0, r.type, nullptr);
        auto* pad_tap = dynamic_cast<quv::ui::PadTapListener*>(
            At(static_cast<InputGestureListener*>(env->m_pad_listener.get()), 0,
               Environment::GESTURE_PRIO_TAP));
        ASSERT_NE(pad_tap, nullptr);
        EXPECT_EQ(pad_tap->m_tap_count_max, r.taps);
    }
}

TEST_F(GestureApplyTest, ASecondFingerJoinsTheDragPinchListener) {
    w->apply_touch_gesture_mask(0, 0, Widget::GESTURE_TYPE_DRAG);
    auto* first = dynamic_cast<quv::ui::TouchDragPinchListener*>(
        At(Front(), 0, Environment::GESTURE_PRIO_DRAG_PINCH));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_active_max, 1u);
    w->apply_touch_gesture_mask(0, 3, Widget::GESTURE_TYPE_DRAG_PINCH);
    EXPECT_EQ(At(Front(), 3, Environment::GESTURE_PRIO_DRAG_PINCH), first);
    EXPECT_EQ(first->m_active_max, 2u);
    EXPECT_TRUE(first->IsAttached(0));
    EXPECT_TRUE(first->IsAttached(3));
}

TEST_F(GestureApplyTest, RemovalKeepsRegionTracking) {
    w->apply_touch_gesture_mask(0, 1, 0xFF);
    w->remove_touch_gesture_mask(0, 1, 0xFF);
    Front()->update_gesture_delete(1);
    for (int32_t prio : {Environment::GESTURE_PRIO_TAP, Environment::GESTURE_PRIO_LONG_PRESS,
                         Environment::GESTURE_PRIO_DRAG_PINCH, Environment::GESTURE_PRIO_MOCHI}) {
        SCOPED_TRACE(prio);
        EXPECT_EQ(At(Front(), 1, prio), nullptr);
    }
    EXPECT_NE(At(Front(), 1, Environment::GESTURE_PRIO_REGION_TRACK), nullptr);
    w->remove_touch_gesture_mask(2, 1, 0xFF);  // no such port: nothing happens
    w->remove_touch_gesture_mask(0, 8, 0xFF);
}

TEST_F(GestureApplyTest, ApplyTouchGestureHandsTheMainListener) {
    // Mochi alone names no listener: attached, but nothing returned.
    EXPECT_FALSE(w->ApplyTouchGesture(0, 0, Widget::GESTURE_TYPE_MOCHI, nullptr));
    EXPECT_NE(At(Front(), 0, Environment::GESTURE_PRIO_MOCHI), nullptr);
    quv::ui::TouchTapListener::Param param;
    param.m_tap_duration = 123;
    GestureListenerPtr l =
        w->ApplyTouchGesture(0, 0, Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_MOCHI, &param);
    auto* tap = dynamic_cast<quv::ui::TouchTapListener*>(l.get());
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->m_tap_param.m_tap_duration, 123u);
    EXPECT_FALSE(w->ApplyTouchGesture(2, 0, Widget::GESTURE_TYPE_TAP, nullptr));
    Widget lonely;
    EXPECT_FALSE(lonely.ApplyTouchGesture(0, 0, Widget::GESTURE_TYPE_TAP, nullptr));
}

TEST_F(GestureApplyTest, TheRegionFollowsTheWidget) {
    w->apply_touch_gesture_mask(0, 0, Widget::GESTURE_TYPE_TAP);
    auto* tap =
        dynamic_cast<quv::ui::TouchTapListener*>(At(Front(), 0, Environment::GESTURE_PRIO_TAP));
    ASSERT_NE(tap, nullptr);
    quv::math::rect before = tap->m_tap_param.m_region;
    w->SetPos_core(v4(200, 100, 0, 1), 0);
    w->apply_touch_gesture_mask(0, 0, Widget::GESTURE_TYPE_TAP);
    EXPECT_NE(tap->m_tap_param.m_region, before);
    EXPECT_EQ(tap->m_tap_param.m_region,
              quv::inputdevice::touchscreen::ConvertRegionCenterToTopleft(w->CalcHitRect(), 0));
}

TEST_F(GestureApplyTest, PressesArmTheEnabledGestures) {
    w->m_gesture_enable = Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_MOCHI;
    auto touch_press = [](uint32_t port, uint32_t slot) {
        return quv::ui::Event(quv::ui::EV_TOUCH_PRESS, nullptr, 0, slot | 0xA0000 | port << 20, 0,
                              0, 0, 0);
    };
    quv::ui::Event rear = touch_press(1, 4);
    EXPECT_EQ(w->HandleTouchEvent(&rear), 0);
    EXPECT_NE(At(Rear(), 4, Environment::GESTURE_PRIO_MOCHI), nullptr);
    EXPECT_EQ(At(Rear(), 4, Environment::GESTURE_PRIO_TAP), nullptr);  // rear: mochi only
    quv::ui::Event front = touch_press(0, 4);
    w->HandleTouchEvent(&front);
    EXPECT_NE(At(Front(), 4, Environment::GESTURE_PRIO_TAP), nullptr);
    EXPECT_NE(At(Front(), 4, Environment::GESTURE_PRIO_MOCHI), nullptr);

    auto* pad = static_cast<InputGestureListener*>(env->m_pad_listener.get());
    quv::ui::Event enter(quv::ui::EV_KEYCODE_PRESS, nullptr, 0, quv::ui::EV_KEYCODE_ENTER, 0, 0, 0,
                         0);
    EXPECT_EQ(w->HandleKeycodeEvent(&enter), 0);
    EXPECT_EQ(At(pad, 0, Environment::GESTURE_PRIO_TAP), nullptr);  // enter never arms
    quv::ui::Event up(quv::ui::EV_KEYCODE_PRESS, nullptr, 0, quv::ui::EV_KEYCODE_UP, 0, 0, 0, 0);
    w->HandleKeycodeEvent(&up);
    EXPECT_NE(At(pad, 0, Environment::GESTURE_PRIO_TAP), nullptr);
}

}  // namespace
