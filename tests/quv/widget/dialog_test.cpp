// Dialog: hit by touches itself, consuming point and touch events, and the parts table.
#include <gtest/gtest.h>

#include "widget/w_dialog.h"

namespace quv_widget_test {
namespace {

using quv::IDParam;
using quv::ui::Dialog;
using quv::ui::Event;
using quv::ui::Widget;

// Checks how a dialog takes input and how its numbered parts resolve to widgets. Events go
// straight to the handlers, once to the dialog and once to a plain Box, its base class, so that
// the hit mode and the consuming show up as the dialog's own. For the parts, SetPartsList ties
// numbers to ids, and GetPartsWidget finds the widget with that id below the dialog.
TEST(Dialog, ConsumesPointAndTouchEventsAndIsHitItself) {
    Dialog dialog(nullptr);
    quv::ui::Box box(nullptr, nullptr);
    EXPECT_EQ(dialog.m_hit_detect_mode, Widget::HIT_DETECT_BOX);
    EXPECT_EQ(box.m_hit_detect_mode, Widget::HIT_DETECT_PASSTHROUGH);
    for (uint32_t type : {quv::ui::EV_TOUCH_PRESS, quv::ui::EV_POINT_PRESS}) {
        SCOPED_TRACE(type);
        Event e(type, &dialog, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        if (type == quv::ui::EV_TOUCH_PRESS)
            dialog.HandleTouchEvent(&e);
        else
            dialog.HandlePointEvent(&e);
        EXPECT_TRUE(e.IsConsume());
        EXPECT_FALSE(e.IsIgnore());
        Event passing(type, &box, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        if (type == quv::ui::EV_TOUCH_PRESS)
            box.HandleTouchEvent(&passing);
        else
            box.HandlePointEvent(&passing);
        EXPECT_FALSE(passing.IsConsume());
    }
    EXPECT_TRUE(dialog.IsInherit(quv::ui::Box::TypeName()));
}

TEST(Dialog, PartsTable) {
    Dialog dialog(nullptr);
    Widget* group = new Widget(&dialog, nullptr);
    Widget* deep = new Widget(group, nullptr);
    deep->m_name = IDParam("b");
    Widget* other = new Widget(&dialog, nullptr);
    other->m_name = IDParam("c");
    // The row numbered 0 ends a table. Number 1 has an id that no widget carries.
    const Dialog::PartsList first[] = {{1, IDParam("a")}, {2, IDParam("c")}, {0, IDParam()}};
    const Dialog::PartsList second[] = {{2, IDParam("b")}, {0, IDParam()}};
    dialog.SetPartsList(first);
    EXPECT_EQ(dialog.GetPartsWidget(2), other);
    dialog.SetPartsList(second);
    EXPECT_EQ(dialog.GetPartsWidget(2), deep);     // the later id, found at any depth
    EXPECT_EQ(dialog.GetPartsWidget(1), nullptr);  // no widget has that id
    EXPECT_EQ(dialog.GetPartsWidget(3), nullptr);
    // A number that is in no table gives the empty id.
    EXPECT_EQ(dialog.GetPartsWidgetId(3), IDParam(""));
    // The 0 ends the table even though its id is set, so this call adds nothing, and the entries
    // given earlier stay in force.
    const Dialog::PartsList empty[] = {{0, IDParam("x")}};
    dialog.SetPartsList(empty);
    EXPECT_EQ(dialog.GetPartsWidget(2), deep);
}

}  // namespace
}  // namespace quv_widget_test
