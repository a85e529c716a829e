// The button base: the press machine and its callback order per input, readiness, the rear
// panel, repeat settings, the state tint and its flash, the forward draw pass, grab end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/draw_part_fixture.h"
#include "button_fixture.h"
#include "widget/core/touch_tap_listener.h"
#include "widget/w_button_base.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::ButtonBase;
using quv::ui::Event;
using quv::ui::Widget;
namespace ui = quv::ui;

using B = ButtonBase;

// One input to the button: a touch (port, slot), a key or a gesture, by event type.
struct Input {
    enum Kind { TOUCH, KEY, GESTURE, DISABLE, ENABLE, REPEAT, PRESSOVER } kind;
    uint32_t type = 0;
    uint32_t port = 0;
};
Input Touch(uint32_t type, uint32_t port = 0) {
    return {Input::TOUCH, type, port};
}
Input Key(uint32_t type) {
    return {Input::KEY, type};
}
Input Gesture(uint32_t type) {
    return {Input::GESTURE, type};
}

class ButtonBaseTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        button = new ButtonBase(scene, nullptr);
        RunFrame();
        ASSERT_EQ(button->m_state, Widget::STATE_READY);
        Listen(button, B::CB_BTN_NORMAL, B::CB_BTN_MULTI_TAP);
    }
    void Apply(const Input& in) {
        switch (in.kind) {
            case Input::TOUCH:
                SendTouch(button, in.type, in.port);
                break;
            case Input::KEY: {
                Event e(in.type, button, Event::ROUTE_FORWARD, ui::EV_KEYCODE_ENTER, 0, 0, 0, 0);
                button->HandleKeycodeEvent(&e);
                break;
            }
            case Input::GESTURE:
                SendGesture(button, in.type);
                break;
            case Input::DISABLE:
                button->Disable();
                break;
            case Input::ENABLE:
                button->Enable();
                break;
            case Input::REPEAT:
                button->EnableRepeat(0, 0);
                break;
            case Input::PRESSOVER:
                button->SetButtonMode(B::BTN_MODE_PRESSOVER);
                break;
        }
        RunCallbacks();
    }
    ButtonBase* button = nullptr;
};

TEST_F(ButtonBaseTest, StateTableGivesCallbacksInOrderAndTheFinalState) {
    const Input press = Touch(ui::EV_TOUCH_PRESS), disable = {Input::DISABLE},
                enable = {Input::ENABLE}, repeat = {Input::REPEAT}, pressover = {Input::PRESSOVER};
    struct Row {
        const char* name;
        std::vector<Input> inputs;
        std::vector<int32_t> codes;
        B::ButtonState state;
    } rows[] = {
        {"press", {press}, {B::CB_BTN_PRESS}, B::ST_BTN_PRESS},
        {"tap",
         {press, Gesture(ui::EV_GESTURE_TAP)},
         {B::CB_BTN_PRESS, B::CB_BTN_DECIDE, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"release alone", {press, Touch(ui::EV_TOUCH_RELEASE)}, {B::CB_BTN_PRESS}, B::ST_BTN_PRESS},
        {"rear panel", {Touch(ui::EV_TOUCH_PRESS, 1)}, {}, B::ST_BTN_NORMAL},
        {"slide off, basic",
         {press, Gesture(ui::EV_GESTURE_TAP_OUT)},
         {B::CB_BTN_PRESS, B::CB_BTN_PRESS_OUT},
         B::ST_BTN_PRESS_OUT},
        {"slide back, basic",
         {press, Gesture(ui::EV_GESTURE_TAP_OUT), Touch(ui::EV_TOUCH_OVER)},
         {B::CB_BTN_PRESS, B::CB_BTN_PRESS_OUT, B::CB_BTN_PRESS},
         B::ST_BTN_PRESS},
        {"over a normal button, basic", {Touch(ui::EV_TOUCH_OVER)}, {}, B::ST_BTN_NORMAL},
        {"tap-out of a normal button, basic",
         {Gesture(ui::EV_GESTURE_TAP_OUT)},
         {},
         B::ST_BTN_NORMAL},
        {"slide off, press-over",
         {pressover, press, Gesture(ui::EV_GESTURE_TAP_OUT)},
         {B::CB_BTN_PRESS, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"slide on, press-over",
         {pressover, Touch(ui::EV_TOUCH_OVER)},
         {B::CB_BTN_PRESS},
         B::ST_BTN_PRESS},
        {"long press",
         {press, Gesture(ui::EV_GESTURE_LONG_PRESS)},
         {B::CB_BTN_PRESS, B::CB_BTN_LONG_PRESS, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"long press with repeat",
         {repeat, press, Gesture(ui::EV_GESTURE_LONG_PRESS)},
         {B::CB_BTN_PRESS, B::CB_BTN_LONG_PRESS},
         B::ST_BTN_PRESS_REPEAT},
        {"repeat and its end",
         {repeat, press, Gesture(ui::EV_GESTURE_LONG_PRESS),
          Gesture(ui::EV_GESTURE_LONG_PRESS_REPEAT), Gesture(ui::EV_GESTURE_LONG_PRESS_REPEAT_END)},
         {B::CB_BTN_PRESS, B::CB_BTN_LONG_PRESS, B::CB_BTN_PRESS_REPEAT, B::CB_BTN_PRESS_REPEAT_END,
          B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"multi-tap",
         {Gesture(ui::EV_GESTURE_MULTI_TAP)},
         {B::CB_BTN_MULTI_TAP, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"flick resets",
         {press, Gesture(ui::EV_GESTURE_FLICK)},
         {B::CB_BTN_PRESS, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"touch abort",
         {press, Touch(ui::EV_TOUCH_ABORT)},
         {B::CB_BTN_PRESS, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"enter key",
         {Key(ui::EV_KEYCODE_PRESS), Key(ui::EV_KEYCODE_RELEASE)},
         {B::CB_BTN_PRESS},
         B::ST_BTN_PRESS},
        {"disabled ignores touch and key",
         {disable, disable, press, Key(ui::EV_KEYCODE_PRESS)},
         {B::CB_BTN_DISABLE},
         B::ST_BTN_DISABLE},
        {"disabled still answers gestures",
         {disable, Gesture(ui::EV_GESTURE_TAP)},
         {B::CB_BTN_DISABLE, B::CB_BTN_DECIDE, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
        {"enable a normal button", {enable}, {}, B::ST_BTN_NORMAL},
        {"enable a disabled button",
         {disable, enable},
         {B::CB_BTN_DISABLE, B::CB_BTN_NORMAL},
         B::ST_BTN_NORMAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        button->DestroyWidget();
        button = new ButtonBase(scene, nullptr);
        RunFrame();
        Listen(button, B::CB_BTN_NORMAL, B::CB_BTN_MULTI_TAP);
        for (const Input& in : row.inputs) Apply(in);
        EXPECT_EQ(Codes(), row.codes);
        EXPECT_EQ(button->GetButtonState(), row.state);
    }
}

TEST_F(ButtonBaseTest, APressWhilePreparingRaisesButKeepsTheNormalState) {
    button->m_state = Widget::STATE_PREPARE;
    Apply(Touch(ui::EV_TOUCH_PRESS));
    EXPECT_EQ(Codes(), std::vector<int32_t>{B::CB_BTN_PRESS});
    EXPECT_EQ(button->GetButtonState(), B::ST_BTN_NORMAL);
    // Disabling is no pressed state: it is taken while preparing.
    Apply({Input::DISABLE});
    EXPECT_EQ(button->GetButtonState(), B::ST_BTN_DISABLE);
}

TEST_F(ButtonBaseTest, OtherKeysAreRefusedAfterTheFocusStep) {
    Event e(ui::EV_KEYCODE_PRESS, button, Event::ROUTE_FORWARD, ui::EV_KEYCODE_A, 0, 0, 0, 0);
    EXPECT_EQ(button->HandleKeycodeEvent(&e), -1);
    RunCallbacks();
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonBaseTest, EnableRepeatWithZerosStoresTheDefaults) {
    button->EnableRepeat(0x10000, 0);  // only the low 16 bits count
    EXPECT_EQ(button->m_repeat_begin, 300);
    EXPECT_EQ(button->m_repeat_msec, 50);
    EXPECT_TRUE(button->m_gesture_enable & Widget::GESTURE_TYPE_LONG_PRESS_REPEAT);
    button->EnableRepeat(120, 40);
    EXPECT_EQ(button->m_repeat_begin, 120);
    EXPECT_EQ(button->m_repeat_msec, 40);
}

TEST_F(ButtonBaseTest, APressHandsTheButtonsOwnLongPressSettingsToItsListener) {
    struct Row {
        const char* name;
        bool lpregion;
        uint32_t gestures;
        uint32_t duration;  // what the long-press listener holds after the press
        bool region;
    } const rows[] = {
        {"mask defaults", true, Widget::GESTURE_TYPE_LONG_PRESS, 500, true},
        {"own duration", false, Widget::GESTURE_TYPE_LONG_PRESS, 700, false},
        {"own duration with repeat", false, Widget::GESTURE_TYPE_LONG_PRESS_REPEAT, 700, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* b = new ButtonBase(scene, nullptr);
        b->SetSize_core(v4(100, 50, 0, 0), 0);
        RunFrame();
        b->m_gesture_enable |= row.gestures;
        b->m_enable_lpregion = row.lpregion;
        b->m_duration_msec = 700;
        SendTouch(b, ui::EV_TOUCH_PRESS);
        auto* input =
            static_cast<quv::inputdevice::InputGestureListener*>(env->m_touch_front_listener.get());
        ASSERT_NE(input, nullptr);
        auto listener = input->GetGestureListener(0, ui::Environment::GESTURE_PRIO_LONG_PRESS, b);
        auto* lp = dynamic_cast<ui::TouchLongPressListener*>(listener.get());
        ASSERT_NE(lp, nullptr);
        EXPECT_EQ(lp->m_lp_param.m_press_duration, row.duration);
        EXPECT_EQ(lp->m_lp_param.m_repeat_interval, 50u);
        EXPECT_EQ(ui::TouchGestureListener::HasRegion(lp->m_lp_param.m_region), row.region);
        b->remove_touch_gesture_mask(0, 0, 0xFFFFFFFFu);  // the slot is free for the next row
    }
}

TEST_F(ButtonBaseTest, GrabEndReturnsAPressedButtonToNormal) {
    Apply(Touch(ui::EV_TOUCH_PRESS));
    Apply(Gesture(ui::EV_GESTURE_TAP_OUT));
    Codes();
    button->m_gesture_touch_id = 0;
    button->m_gesture_pad_id = 0;
    button->UpdateGrab(true);
    RunCallbacks();
    EXPECT_EQ(Codes(), std::vector<int32_t>{B::CB_BTN_NORMAL});
    EXPECT_EQ(button->GetButtonState(), B::ST_BTN_NORMAL);
    EXPECT_EQ(button->m_gesture_touch_id, B::kNoId);
    EXPECT_EQ(button->m_gesture_pad_id, B::kNoId);
}

TEST_F(ButtonBaseTest, TintFollowsTheStateAndTheRepeatFlashRelaxes) {
    auto* part = quv_ui_test::AddPart(*button, false);
    quv::graph::DrawInfo info;
    auto drawn = [&] {
        button->OnDraw(info);
        return part->colors.back();
    };
    auto near = [](const v4& a, const v4& b) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.at(i), b.at(i), 1e-5f) << i;
    };
    near(drawn(), v4(1, 1, 1, 1));
    button->Disable();
    near(drawn(), v4(0.5f, 0.5f, 0.5f, 0.5f));
    button->Enable();
    button->EnableRepeat(0, 0);
    Apply(Touch(ui::EV_TOUCH_PRESS));
    near(drawn(), v4(0, 0.4f, 0.4f, 1));
    Apply(Gesture(ui::EV_GESTURE_LONG_PRESS));
    ASSERT_EQ(button->GetButtonState(), B::ST_BTN_PRESS_REPEAT);
    near(drawn(), v4(0, 0.4f, 0.4f, 1));       // t = 5/5
    near(drawn(), v4(0.1f, 0.46f, 0.46f, 1));  // t = 4/5
    for (int i = 0; i < 3; ++i) drawn();
    near(drawn(), v4(0.5f, 0.7f, 0.7f, 1));  // relaxed, stays
    near(drawn(), v4(0.5f, 0.7f, 0.7f, 1));
    Apply(Gesture(ui::EV_GESTURE_LONG_PRESS_REPEAT));
    near(drawn(), v4(0, 0.4f, 0.4f, 1));
    button->m_meta_a_sum = 0.5f;
    button->m_show_a_sum = 0.5f;
    Apply(Gesture(ui::EV_GESTURE_TAP));
    near(drawn(), v4(1, 1, 1, 0.25f));
}

TEST_F(ButtonBaseTest, ForwardPartsAreDrawnLast) {
    std::vector<quv_ui_test::RecordingObj*> order;
    auto* a = quv_ui_test::AddPart(*button, false);
    auto* b = quv_ui_test::AddPart(*button, false);
    auto* c = quv_ui_test::AddPart(*button, false);
    button->m_draw_parts[0].draw_forward = true;
    for (auto* p : {a, b, c}) p->order = &order;
    quv::graph::DrawInfo info;
    button->OnDraw(info);
    EXPECT_EQ(order, (std::vector<quv_ui_test::RecordingObj*>{b, c, a}));
}

TEST_F(ButtonBaseTest, StringsAndTexturesNeedTheirPart) {
    quv::wstring text;
    quv::graph::SurfacePtr surface;
    EXPECT_EQ(button->SetString(u"x", 0), -1);
    EXPECT_EQ(button->GetString(text, 0), -1);
    EXPECT_EQ(button->SetTexture(surface, 0, 0), -1);
    quv_ui_test::AddPart(*button, false);
    EXPECT_EQ(button->SetString(u"x", 0), -1);  // not a text object
    EXPECT_EQ(button->SetTexture(surface, 0, 0), 0);
    EXPECT_EQ(button->GetTexture(surface, 0, 0), 0);
}

TEST_F(ButtonBaseTest, SyncedPartsTakeTheWidgetSize) {
    auto* synced = quv_ui_test::AddPart(*button, false);
    auto* own = quv_ui_test::AddPart(*button, false);
    button->m_draw_parts[0].sync_size = true;
    button->SetSize(v4(120, 40, 0, 0));
    EXPECT_EQ(synced->GetSize().extract_x(), 120.0f);
    EXPECT_EQ(own->GetSize().extract_x(), 0.0f);
    EXPECT_TRUE(button->IsInherit(ButtonBase::TypeName()));
    EXPECT_TRUE(button->IsInherit(Widget::TypeName()));
}

}  // namespace
}  // namespace quv_widget_test
