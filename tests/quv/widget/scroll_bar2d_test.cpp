// The two-axis scroll bar: the slider's size and corner per value, clamping per axis (NaN as
// 0), the drag with its callbacks, a press on the base and refused arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "button_fixture.h"
#include "widget/w_scroll_bar2d.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::Event;
using quv::ui::ScrollBar2d;
using quv::ui::Widget;
namespace ui = quv::ui;

class ScrollBar2dTest : public ButtonFixture {
protected:
    // The base SetUp runs first because it provides the scene. With these numbers the slider is
    // 100 x 100 (400 * 250 / 1000 and 200 * 250 / 500), and values run to 750 in x and 250 in y.
    void SetUp() override {
        ButtonFixture::SetUp();
        bar = new ScrollBar2d(scene, nullptr);
        bar->SetSize(v4(400, 200, 0, 0));
        ASSERT_EQ(bar->SetMaxValue(v2(1000, 500)), 0);
        ASSERT_EQ(bar->SetVisibleAmount(v2(250, 250)), 0);
        Listen(bar, ScrollBar2d::CB_SCROLLBAR2D_CHANGED, ScrollBar2d::CB_SCROLLBAR2D_DRAG_END);
    }
    Widget* Slider() { return bar->GetChild(0); }
    v4 SliderPos() { return Slider()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)); }
    // Calls the drag handler directly. The phase is in `type`; the event is a DRAG_MOVE with zero
    // values each time, so a test sets the drag distance by moving the slider itself before the
    // call.
    void Drag(int32_t type) {
        Event e(ui::EV_GESTURE_DRAG_MOVE, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        ScrollBar2d::OnDragSliderEvent(type, bar, &e, bar);
        RunCallbacks();
    }
    ScrollBar2d* bar = nullptr;
};

TEST_F(ScrollBar2dTest, SliderSizeAndCornerFollowTheValue) {
    EXPECT_TRUE(Slider()->GetSize(Widget::GET_CURRENT) == v4(100, 100, 0, 0));
    // Positions are centres measured from the bar's centre with y upwards: -200 + 50 = -150 and
    // 100 - 50 = 50.
    EXPECT_FLOAT_EQ(SliderPos().at(0), -150.0f);  // upper left at (0, 0)
    EXPECT_FLOAT_EQ(SliderPos().at(1), 50.0f);
    bar->SetValue(v2(750, 250), false);
    EXPECT_FLOAT_EQ(SliderPos().at(0), 150.0f);  // lower right
    EXPECT_FLOAT_EQ(SliderPos().at(1), -50.0f);
    // Each axis is clamped by itself: NaN gives 0 in x, while 9999 in y stops at 500 - 250 = 250.
    bar->SetValue(v2(NAN, 9999), false);
    EXPECT_EQ(bar->GetValue().extract_x(), 0.0f);
    EXPECT_EQ(bar->GetValue().extract_y(), 250.0f);
    // One bad axis is enough to refuse the whole pair, though the other would pass alone.
    EXPECT_EQ(bar->SetMaxValue(v2(10, 0)), ScrollBar2d::kInvalidArg);
    EXPECT_EQ(bar->SetVisibleAmount(v2(NAN, 5)), ScrollBar2d::kInvalidArg);
    EXPECT_TRUE(bar->IsInherit(ScrollBar2d::TypeName()));
}

TEST_F(ScrollBar2dTest, DraggingBy40InXGivesAHundredAndReportsIt) {
    Drag(Widget::CB_GESTURE_DRAG_BEGIN);
    // From -150 to -110 is 40 of the 300 units of travel (400 - 100), and 40 / 300 * 750 = 100.
    // The y stays at 50, which is value 0.
    Slider()->SetPos(v4(-110, 50, 0, 1));
    Drag(Widget::CB_GESTURE_DRAG_MOVE);
    EXPECT_NEAR(bar->GetValue().extract_x(), 100.0f, 1e-3f);
    EXPECT_NEAR(bar->GetValue().extract_y(), 0.0f, 1e-3f);
    Drag(Widget::CB_GESTURE_DRAG_MOVE);  // no change: nothing raised
    // An abort closes the drag with the same DRAG_END code, so a listener gets an end for each
    // begin.
    Drag(Widget::CB_GESTURE_DRAG_ABORT);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{ScrollBar2d::CB_SCROLLBAR2D_DRAG_BEGIN,
                                             ScrollBar2d::CB_SCROLLBAR2D_CHANGED,
                                             ScrollBar2d::CB_SCROLLBAR2D_DRAG_END}));
}

TEST_F(ScrollBar2dTest, APressOnTheBaseIsConsumed) {
    Event e(ui::EV_TOUCH_PRESS, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    bar->HandleTouchEvent(&e);
    EXPECT_TRUE(e.IsConsume());
}

}  // namespace
}  // namespace quv_widget_test
