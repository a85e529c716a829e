// The touch progress bar: the dragged fore value carried as a float, DRAG_END keeping the
// value, the limit behind the back bar, the slider label's texts and a press on the bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "button_fixture.h"
#include "widget/w_progress_bar_touch.h"
#include "widget/w_progress_bar_touch_param.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::ProgressBar;
using quv::ui::ProgressBarTouch;
using quv::ui::Widget;
namespace ui = quv::ui;

struct Label : Widget {
    using Widget::Widget;
    int32_t SetString(const quv::wstring& text, int32_t) override {
        m_text = std::string(text.begin(), text.end());
        return 0;
    }
    std::string m_text;
};

// Callback data travels as 32-bit words that hold the float's bits. They must be copied, not cast:
// 65.0f arrives as 0x42820000, which a cast would turn into 1115815936.
float Bits(int32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

class ProgressBarTouchTest : public ButtonFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, since the bar is built with its scene.
        ButtonFixture::SetUp();
        bar = new ProgressBarTouch(scene, nullptr);
        bar->SetSize(v4(200, 20, 0, 0));
        RunFrame();
        // The two codes are the ends of a range: DRAG_MOVE reaches the log as well without being
        // named here. Listening starts after the first frame, so the log holds nothing from
        // setting up.
        Listen(bar, ProgressBarTouch::CB_PROGRESSBAR_CHANGED,
               ProgressBarTouch::CB_PROGRESSBAR_DRAG_END);
    }
    // The slider comes last among the bar's children.
    Widget* Slider() { return bar->m_children.back(); }
    void DragTo(int32_t type, float x) {
        // The slider is moved before the handler is called, because the handler takes the value
        // from the slider's place; the event's own coordinates stay 0. The event is a DRAG_MOVE
        // throughout, and only `type` tells the handler which stage of the drag it is in.
        Slider()->SetPos(v4(x, 0, 0, 1));
        Event e(ui::EV_GESTURE_DRAG_MOVE, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        ProgressBarTouch::OnDragSliderEvent(type, bar, &e, bar);
        // Delivers the callbacks the handler raised, so the log can be read as soon as DragTo
        // returns.
        RunCallbacks();
    }
    ProgressBarTouch* bar = nullptr;
};

TEST_F(ProgressBarTouchTest, DragSetsTheForeValueAndTheEndKeepsIt) {
    ASSERT_NE(Slider(), nullptr);
    DragTo(Widget::CB_GESTURE_DRAG_BEGIN, 0);
    // Drops what the beginning of the drag logged, so the indices below count from the first move.
    log.clear();
    // The centre of the bar stands for half the range, so x = 30 gives (30 / 200 + 0.5) x 100 =
    // 65.
    DragTo(Widget::CB_GESTURE_DRAG_MOVE, 30);
    EXPECT_EQ(bar->GetValue(ProgressBar::BAR_FORE), 65.0f);
    DragTo(Widget::CB_GESTURE_DRAG_MOVE, 30);  // same place: no CHANGED
    // The end reports the value at its own place, (50 / 200 + 0.5) x 100 = 75, but does not store
    // it: the bar keeps the 65 of the last move.
    DragTo(Widget::CB_GESTURE_DRAG_END, 50);
    EXPECT_EQ(bar->GetValue(ProgressBar::BAR_FORE), 65.0f);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].code, ProgressBarTouch::CB_PROGRESSBAR_DRAG_MOVE);
    EXPECT_EQ(Bits(log[0].d[0]), 65.0f);
    EXPECT_EQ(log[1].code, ProgressBarTouch::CB_PROGRESSBAR_CHANGED);
    EXPECT_EQ(log[2].code, ProgressBarTouch::CB_PROGRESSBAR_DRAG_MOVE);
    EXPECT_EQ(log[3].code, ProgressBarTouch::CB_PROGRESSBAR_DRAG_END);
    EXPECT_EQ(Bits(log[3].d[0]), 75.0f);
    EXPECT_EQ(log[3].d[1], 0);
}

TEST_F(ProgressBarTouchTest, LimitedSliderStopsAtTheBackBar) {
    bar->SetBarMode(ProgressBar::BAR_MODE_DOUBLE);
    bar->SetValue(40, false, ProgressBar::BAR_BACK);
    ASSERT_EQ(bar->SetSliderMode(ProgressBarTouch::SLIDER_MODE_LIMITED_BY_BACK), 0);
    v4 max;
    Slider()->GetDragMax(max);
    // A back value of 40 stops the slider at x = -20. In normal mode it may travel to the right
    // edge, half the width of 200.
    EXPECT_FLOAT_EQ(max.at(0), 200 * (0.4f - 0.5f));
    ASSERT_EQ(bar->SetSliderMode(ProgressBarTouch::SLIDER_MODE_NORMAL), 0);
    Slider()->GetDragMax(max);
    EXPECT_FLOAT_EQ(max.at(0), 100.0f);
    // The mode limits only the slider's travel. Dragged to the far right it asks for 100, yet in
    // double mode the fore value is still held at the back value.
    DragTo(Widget::CB_GESTURE_DRAG_BEGIN, 100);
    EXPECT_EQ(bar->GetValue(ProgressBar::BAR_FORE), 40.0f);  // held by the back value
    EXPECT_EQ(bar->SetSliderMode(static_cast<ProgressBarTouch::SliderMode>(2)),
              ProgressBar::kInvalidArg);
}

TEST_F(ProgressBarTouchTest, SliderLabelShowsDuringTheDrag) {
    struct Row {
        ProgressBar::LabelMode mode;
        const char* text;
    } rows[] = {{ProgressBar::LABEL_MODE_PERCENTAGE, "42%"}, {ProgressBar::LABEL_MODE_VALUE, "42"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Label& label = *new Label(scene, nullptr);
        ASSERT_EQ(bar->AttachLabelSliderWidget(&label), 0);
        EXPECT_EQ(label.m_show_alpha, 0.0f);
        bar->SetLabelSliderMode(row.mode);
        // The slider stands at x = -14.2, a value of 42.9. Both texts cut it to 42, and the value
        // text has no maximum after it, unlike the bar's own label.
        DragTo(Widget::CB_GESTURE_DRAG_BEGIN, 200 * (0.429f - 0.5f));
        EXPECT_EQ(label.m_text, row.text);
        EXPECT_EQ(label.m_show_alpha, 1.0f);
        // An abort has to hide the label just as a normal end of the drag would, or it would stay
        // on screen.
        DragTo(Widget::CB_GESTURE_DRAG_ABORT, 0);
        EXPECT_EQ(label.m_show_alpha, 0.0f);
        bar->DetachLabelSliderWidget();
    }
}

TEST_F(ProgressBarTouchTest, APressIsConsumedUnlessADragRuns) {
    Event press(ui::EV_TOUCH_PRESS, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    bar->HandleTouchEvent(&press);
    EXPECT_TRUE(press.IsConsume());
    // Begins a drag and leaves it running. The first press was consumed with no drag under way;
    // this time the bar must let the press pass.
    DragTo(Widget::CB_GESTURE_DRAG_BEGIN, 0);
    Event again(ui::EV_TOUCH_PRESS, bar, Event::ROUTE_FORWARD, 1, 0, 0, 0, 0);
    bar->HandleTouchEvent(&again);
    EXPECT_FALSE(again.IsConsume());
    EXPECT_FALSE(bar->IsEnableEvent(ui::EV_FOCUS));
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST_F(ProgressBarTouchTest, TheTouchSetGivesTheSliderSettings) {
    quv::ui::ProgressBarTouchParam param;
    param.m_sliderMode = ProgressBarTouch::SLIDER_MODE_LIMITED_BY_BACK;
    param.m_sliderSize = quv::math::v3(12, 12, 0);
    param.m_labelSliderMargin = 7;
    param.Attach(bar);
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(bar->GetSliderMode(), ProgressBarTouch::SLIDER_MODE_LIMITED_BY_BACK);
    EXPECT_EQ(Slider()->GetSize(Widget::GET_CURRENT).at(0), 12.0f);
    EXPECT_EQ(bar->GetLabelSliderMargin(), 7.0f);
    // Reading into a fresh set proves that the size came from the slider itself. The touch bar
    // lists 3 textures, one more than the plain progress bar's 2.
    quv::ui::ProgressBarTouchParam read;
    read.Attach(bar);
    ASSERT_EQ(read.Get(), 0);
    EXPECT_EQ(read.m_sliderSize.extract_x(), 12.0f);
    EXPECT_EQ(read.m_textureList.size(), 3u);
    param.Attach(nullptr);
    read.Attach(nullptr);
    EXPECT_EQ(quv::ui::ProgressBarTouchStyleParam().m_children.size(), 8u);
    EXPECT_STREQ(quv::ui::g_factoryProgressBarTouch.m_name, "progressbar_touch");
}

}  // namespace
}  // namespace quv_widget_test
