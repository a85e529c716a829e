// The slide bar: clamped values and the slider and bar they place, the stepped drag with its
// callbacks, keys at and inside the ends, touch modes, label texts and places.
#include <gtest/gtest.h>

#include <string>

#include "button_fixture.h"
#include "widget/w_slide_bar.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::SlideBar;
using quv::ui::Widget;
namespace ui = quv::ui;

struct Label : Widget {
    using Widget::Widget;
    // Narrows character by character, which is enough for the digits these tests compare.
    int32_t SetString(const quv::wstring& text, int32_t) override {
        m_text = std::string(text.begin(), text.end());
        return 0;
    }
    std::string m_text;
};

class SlideBarTest : public ButtonFixture {
protected:
    // A slider 20 wide in a bar 200 wide leaves 180 of travel, so its centre runs from -90 to 90.
    // Listening starts after the first frame, once sizes are settled.
    void SetUp() override {
        ButtonFixture::SetUp();
        bar = new SlideBar(scene, nullptr);
        slider()->SetSize(v4(20, 20, 0, 0));
        bar->SetSize(v4(200, 20, 0, 0));
        RunFrame();
        Listen(bar, SlideBar::CB_SLIDEBAR_CHANGED, SlideBar::CB_SLIDEBAR_DRAG_END);
    }
    // These two accessors rely on the child order: the track is child 0 and the slider child 1.
    Widget* slider() { return bar->GetChild(1); }
    Widget* track() { return bar->GetChild(0); }
    float X(Widget* w) { return w->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(0); }
    float Width(Widget* w) { return w->GetSize(Widget::GET_CURRENT).at(0); }
    void Drag(int32_t type) {
        Event e(quv::ui::EV_GESTURE_DRAG_MOVE, slider(), Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        // Unlike the event's sender, which is the slider, the user data must be the bar: the
        // static handler has no other way to be given it.
        SlideBar::OnDragSliderEvent(type, slider(), &e, bar);
        RunCallbacks();
    }
    // Returns whether the bar consumed the key. Callbacks are not run here, so a test that checks
    // for them must call RunCallbacks itself.
    bool Key(uint32_t type, uint32_t key) {
        Event e(type, bar, Event::ROUTE_FORWARD, key, 0, 0, 0, 0);
        bar->HandleKeycodeEvent(&e);
        return e.IsConsume();
    }
    SlideBar* bar = nullptr;
};

TEST_F(SlideBarTest, ValuesAreClampedAndPlaceSliderAndBar) {
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_FLOAT_EQ(X(slider()), -90.0f);
    // The default range ends at 100, so 150 is clamped to it. The track starts at the left edge,
    // -100, and reaches the slider's centre at 90, hence the width of 190.
    bar->SetValue(150, false);
    EXPECT_EQ(bar->GetValue(), 100);
    EXPECT_FLOAT_EQ(X(slider()), 90.0f);
    EXPECT_FLOAT_EQ(X(track()), -100.0f);
    EXPECT_FLOAT_EQ(Width(track()), 190.0f);
    bar->SetValue(-3, true);
    EXPECT_EQ(bar->GetValue(), 0);
    // The second argument of SetValue asked for an animated move, so the slider needs some frames
    // to arrive, though GetValue gives the new value at once.
    for (int i = 0; i < 12; ++i) RunFrame();
    EXPECT_FLOAT_EQ(X(slider()), -90.0f);
    EXPECT_EQ(bar->SetMaxValue(0), SlideBar::kInvalidArg);
    bar->SetValue(40, false);
    // Lowering the maximum pulls the current value down with it, from 40 to 10.
    ASSERT_EQ(bar->SetMaxValue(10), 0);
    EXPECT_EQ(bar->GetValue(), 10);
}

TEST_F(SlideBarTest, DragStepsTheValueAndTheEndSendsTheSliderToIt) {
    bar->SetMaxValue(10);
    Drag(Widget::CB_GESTURE_DRAG_BEGIN);
    // With a maximum of 10, x 45 is (45 + 90) / 180 * 10 = 7.5, which rounds to 8. The track
    // follows the slider itself, not the step: 45 + 100 = 145.
    slider()->SetPos(v4(45, 0, 0, 1));
    Drag(Widget::CB_GESTURE_DRAG_MOVE);
    EXPECT_EQ(bar->GetValue(), 8);
    EXPECT_FLOAT_EQ(Width(track()), 145.0f);
    // x 46 gives about 7.56, again step 8, so this move raises no second CHANGED.
    slider()->SetPos(v4(46, 0, 0, 1));  // still step 8
    Drag(Widget::CB_GESTURE_DRAG_MOVE);
    Drag(Widget::CB_GESTURE_DRAG_END);
    EXPECT_EQ(Codes(),
              (std::vector<int32_t>{SlideBar::CB_SLIDEBAR_DRAG_BEGIN, SlideBar::CB_SLIDEBAR_CHANGED,
                                    SlideBar::CB_SLIDEBAR_DRAG_END}));
    // After the end the slider glides to the exact place of step 8, -90 + 8 * 18 = 54, and the
    // track to 154.
    for (int i = 0; i < 12; ++i) RunFrame();
    EXPECT_NEAR(X(slider()), 54.0f, 1e-3f);
    EXPECT_NEAR(Width(track()), 154.0f, 1e-3f);
    Drag(Widget::CB_GESTURE_DRAG_BEGIN);
    Drag(Widget::CB_GESTURE_DRAG_ABORT);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().code, SlideBar::CB_SLIDEBAR_DRAG_END);
    // An aborted drag is told apart by the 1 in the first value of its DRAG_END.
    EXPECT_EQ(log.back().d[0], 1);
}

TEST_F(SlideBarTest, KeysStepAndHeldKeysStayConsumedAtTheEnds) {
    // At an end, a fresh press outward is left unconsumed, but a repeat is consumed, so a key held
    // until the end does not start acting elsewhere. Inside the range both step by one. A release
    // is never taken in these rows.
    struct Row {
        int32_t start;
        uint32_t type, key;
        int32_t value;
        bool consumed;
    } rows[] = {
        {5, ui::EV_KEYCODE_PRESS, ui::EV_KEYCODE_LEFT, 4, true},
        {0, ui::EV_KEYCODE_PRESS, ui::EV_KEYCODE_LEFT, 0, false},
        {0, ui::EV_KEYCODE_REPEAT, ui::EV_KEYCODE_LEFT, 0, true},
        {100, ui::EV_KEYCODE_PRESS, ui::EV_KEYCODE_RIGHT, 100, false},
        {100, ui::EV_KEYCODE_REPEAT, ui::EV_KEYCODE_RIGHT, 100, true},
        {99, ui::EV_KEYCODE_REPEAT, ui::EV_KEYCODE_RIGHT, 100, true},
        {5, ui::EV_KEYCODE_RELEASE, ui::EV_KEYCODE_RIGHT, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start * 10 + static_cast<int>(row.key));
        bar->SetValue(row.start, false);
        EXPECT_EQ(Key(row.type, row.key), row.consumed);
        EXPECT_EQ(bar->GetValue(), row.value);
    }
    // Anything the keys had queued would reach the log here, so the empty check means something.
    RunCallbacks();
    EXPECT_TRUE(Codes().empty());  // keys raise nothing
}

TEST_F(SlideBarTest, APressOnTheBaseIsTakenOnlyInTouchModeAll) {
    for (auto mode : {SlideBar::TOUCH_MODE_ALL, SlideBar::TOUCH_MODE_SLIDER}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(bar->SetTouchMode(mode), 0);
        Event e(ui::EV_TOUCH_PRESS, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        bar->HandleTouchEvent(&e);
        // In slider mode the press on the base is left for others to handle.
        EXPECT_EQ(e.IsConsume(), mode == SlideBar::TOUCH_MODE_ALL);
    }
    EXPECT_EQ(bar->SetTouchMode(static_cast<SlideBar::TouchMode>(2)), SlideBar::kInvalidArg);
}

TEST_F(SlideBarTest, LabelsShowValueEndsAndSitByTheirParts) {
    Label& on_slider = *new Label(scene, nullptr);
    Label& low = *new Label(scene, nullptr);
    Label& high = *new Label(scene, nullptr);
    bar->SetValue(37, false);
    ASSERT_EQ(bar->AttachLabelWidget(&on_slider, SlideBar::LABEL_SLIDER), 0);
    RunFrame();  // the move under the slider is a queued tree change
    EXPECT_EQ(on_slider.GetParent(), slider());
    bar->AttachLabelWidget(&low, SlideBar::LABEL_MIN);
    // The position mode may be set before the label is attached; it is applied to the label when
    // it arrives.
    bar->SetLabelPosMode(SlideBar::LABEL_POS_MODE_UP, SlideBar::LABEL_MAX);
    bar->AttachLabelWidget(&high, SlideBar::LABEL_MAX);
    EXPECT_EQ(on_slider.m_text, "37");
    EXPECT_EQ(low.m_text, "0");
    EXPECT_EQ(high.m_text, "100");
    // The low label ends 5 left of the bar's edge at -100, so it is right-aligned there. The high
    // one, in the UP mode, sits on the right edge, its bottom 5 above the bar's top at 10.
    EXPECT_EQ(low.m_pos.at(0), -105.0f);
    EXPECT_EQ(low.m_align_x, Widget::ALIGN_RIGHT);
    EXPECT_EQ(high.m_pos.at(0), 100.0f);
    EXPECT_EQ(high.m_pos.at(1), 15.0f);
    EXPECT_EQ(high.m_align_x, Widget::ALIGN_RIGHT);
    EXPECT_EQ(high.m_align_y, Widget::ALIGN_BOTTOM);
    // In manual mode the bar no longer writes this label's text but raises a callback that names
    // the label. The begin and the move each raise one, though the slider has not moved.
    bar->SetLabelMode(SlideBar::LABEL_MODE_MANUAL, SlideBar::LABEL_SLIDER);
    int asked = 0;
    bar->AddEventCallback(
        SlideBar::CB_SLIDEBAR_IMMEDIATE_UPDATE_LABEL,
        [](int32_t, ui::Handler*, Event* e, void* data) {
            EXPECT_EQ(e->GetValue(0), SlideBar::LABEL_SLIDER);
            ++*static_cast<int*>(data);
        },
        &asked);
    Drag(Widget::CB_GESTURE_DRAG_BEGIN);
    Drag(Widget::CB_GESTURE_DRAG_MOVE);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(bar->AttachLabelWidget(&low, static_cast<SlideBar::LabelId>(3)),
              SlideBar::kInvalidArg);
    ASSERT_EQ(bar->DetachLabelWidget(SlideBar::LABEL_SLIDER), 0);
    EXPECT_EQ(bar->GetLabelWidget(SlideBar::LABEL_SLIDER), nullptr);
}

}  // namespace
}  // namespace quv_widget_test
