// The touch scroll bar: page scrolling by 80 % of the visible amount with its clamp and its
// repeat from the 15th move, the manual and off modes, the slider drag and a second finger.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "widget/core/environment_records.h"
#include "widget/w_scroll_bar_touch.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::ScrollBarTouch;
using quv::ui::Widget;
namespace ui = quv::ui;

class ScrollBarTouchTest : public ButtonFixture {
protected:
    // The slider is 200 * 100 / 1000 = 20 long, so its centre travels 180, from y 90 at value 0 to
    // y -90 at value 900. A page is 80.
    void SetUp() override {
        ButtonFixture::SetUp();
        bar = new ScrollBarTouch(scene, nullptr);
        bar->SetSize(v4(8, 200, 0, 0));
        bar->SetMaxValue(1000);
        bar->SetVisibleAmount(100);
        Listen(bar, ScrollBarTouch::CB_SCROLLBAR_CHANGED, ScrollBarTouch::CB_SCROLLBAR_DRAG_END);
        Listen(bar, ScrollBarTouch::CB_SCROLLBAR_IMMEDIATE_PAGE_SCROLL,
               ScrollBarTouch::CB_SCROLLBAR_IMMEDIATE_PAGE_SCROLL);
    }
    // A touch of `type` on the bar (or on `hit`) at local y by the finger in `slot`.
    bool Touch(uint32_t type, float y, uint32_t slot = 0, Widget* hit = nullptr) {
        // The event carries only the slot; the widget hit and the local position come from the
        // environment's record for that slot. It must therefore be filled before the handler runs.
        ui::HitInfo* info = env->GetHitInfo(static_cast<int>(slot));
        info->m_widget = hit ? hit : bar;
        info->m_pos_local = v4(0, y, 0, 1);
        Event e(type, bar, Event::ROUTE_FORWARD, slot, 0, 0, 0, 0);
        bar->HandleTouchEvent(&e);
        RunCallbacks();
        return e.IsConsume();
    }
    // The handler takes the new value from where the slider stands, so tests move the slider
    // before sending a move.
    void Drag(int32_t type) {
        Event e(ui::EV_GESTURE_DRAG_MOVE, bar, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        ScrollBarTouch::OnDragSliderEvent(type, bar, &e, bar);
        RunCallbacks();
    }
    Widget* Slider() { return bar->GetChild(0); }
    ScrollBarTouch* bar = nullptr;
};

TEST_F(ScrollBarTouchTest, APressBesideTheSliderScrollsAPageAndClampsAtTheEnd) {
    // At value 0 the slider covers y 80 to 100, so -50 lies below it and the page goes towards
    // higher values.
    EXPECT_TRUE(Touch(ui::EV_TOUCH_PRESS, -50));
    EXPECT_EQ(bar->GetValue(), 80.0f);
    Touch(ui::EV_TOUCH_RELEASE, -50);
    EXPECT_EQ(Codes(), std::vector<int32_t>{ScrollBarTouch::CB_SCROLLBAR_CHANGED});
    // From 850 a full page would give 930, which is clamped to 900. The slider then covers y -100
    // to -80, so the next press at -95 hits it and moves nothing.
    bar->SetValue(850, false);
    Touch(ui::EV_TOUCH_PRESS, -95);
    Touch(ui::EV_TOUCH_RELEASE, -95);
    EXPECT_EQ(bar->GetValue(), 900.0f);
    Touch(ui::EV_TOUCH_PRESS, -95);  // the slider covers it now
    Touch(ui::EV_TOUCH_RELEASE, -95);
    EXPECT_EQ(bar->GetValue(), 900.0f);
    EXPECT_EQ(Codes().size(), 1u);
    // With the slider at the bottom, y 90 is well away from it and would page back towards 0. The
    // hit widget decides here, not the position.
    Touch(ui::EV_TOUCH_PRESS, 90, 0, Slider());  // a press on the slider never page-scrolls
    Touch(ui::EV_TOUCH_RELEASE, 90);
    EXPECT_EQ(bar->GetValue(), 900.0f);
}

TEST_F(ScrollBarTouchTest, AHeldFingerRepeatsFromTheFifteenthMove) {
    Touch(ui::EV_TOUCH_PRESS, -95);
    EXPECT_EQ(bar->GetValue(), 80.0f);
    // The press has scrolled once already. Fourteen moves add nothing, the fifteenth adds a page,
    // and after it each further move by the same finger adds another.
    for (int i = 0; i < 14; ++i) Touch(ui::EV_TOUCH_MOVE, -95);
    EXPECT_EQ(bar->GetValue(), 80.0f);
    Touch(ui::EV_TOUCH_MOVE, -95);
    EXPECT_EQ(bar->GetValue(), 160.0f);
    // A move from slot 1 neither scrolls nor ends the hold of slot 0, whose next move goes on to
    // 240.
    Touch(ui::EV_TOUCH_MOVE, -95, 1);  // another finger: left alone
    EXPECT_EQ(bar->GetValue(), 160.0f);
    Touch(ui::EV_TOUCH_MOVE, -95);
    EXPECT_EQ(bar->GetValue(), 240.0f);
}

TEST_F(ScrollBarTouchTest, ManualModeReportsTheDirectionAndOffModeOnlyConsumes) {
    // At 450 the slider is centred on y 0 and covers -10 to 10, so a press at 80 is above it and
    // asks for the low direction.
    bar->SetValue(450, false);
    ASSERT_EQ(bar->SetPageScrollMode(ScrollBarTouch::PAGE_SCROLL_MODE_MANUAL), 0);
    Touch(ui::EV_TOUCH_PRESS, 80);
    Touch(ui::EV_TOUCH_RELEASE, 80);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, ScrollBarTouch::CB_SCROLLBAR_IMMEDIATE_PAGE_SCROLL);
    EXPECT_EQ(log[0].d[0], ScrollBarTouch::PAGE_SCROLL_DIR_LOW);
    // In manual mode the bar reports the request and leaves its value alone; scrolling is up to
    // the listener.
    EXPECT_EQ(bar->GetValue(), 450.0f);
    log.clear();
    ASSERT_EQ(bar->SetPageScrollMode(ScrollBarTouch::PAGE_SCROLL_MODE_OFF), 0);
    EXPECT_TRUE(Touch(ui::EV_TOUCH_PRESS, 80));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bar->SetPageScrollMode(static_cast<ScrollBarTouch::PageScrollMode>(3)),
              ScrollBarTouch::kInvalidArg);
}

TEST_F(ScrollBarTouchTest, DraggingTheSliderDownBy40Gives200) {
    EXPECT_TRUE(bar->IsInherit(ui::ScrollBar::TypeName()));
    Drag(Widget::CB_GESTURE_DRAG_BEGIN);
    // 40 of the 180 units of travel, times the range of 900, gives 200.
    Slider()->SetPos(v4(0, 50, 0, 1));  // from y 90
    Drag(Widget::CB_GESTURE_DRAG_MOVE);
    EXPECT_FLOAT_EQ(bar->GetValue(), 200.0f);
    Drag(Widget::CB_GESTURE_DRAG_ABORT);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].code, ScrollBarTouch::CB_SCROLLBAR_DRAG_BEGIN);
    EXPECT_EQ(log[1].code, ScrollBarTouch::CB_SCROLLBAR_CHANGED);
    EXPECT_EQ(log[2].code, ScrollBarTouch::CB_SCROLLBAR_DRAG_END);
    // The first value of DRAG_END is 1 when the drag was aborted.
    EXPECT_EQ(log[2].d[0], 1);
}

}  // namespace
}  // namespace quv_widget_test
