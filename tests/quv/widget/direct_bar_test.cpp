// The direct bar: entries from a comma list, the cell layout, press, slide, decide, sliding
// off and back, the finger's slot, cells clamped at the edges and a bar without entries.
#include <gtest/gtest.h>

#include <string>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "widget/core/environment_records.h"
#include "widget/w_direct_bar.h"
#include "widget/w_direct_bar_param.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::DirectBar;
using quv::ui::Event;
namespace ui = quv::ui;

// Drives a direct bar, a column of cells filled from a comma list, with hand-made touch events and
// checks the cell hit, the state and the logged callbacks. SetUp makes the bar 200 high with four
// entries, so a cell is 50 high, and local y runs from 100 at the top, where cell 0 is, down to
// -100. Touch stores the finger's position, sends the event and runs the queued callbacks, which
// fill the log. W widens text one char at a time, so it suits ASCII only.
quv::wstring W(const char* s) {
    return quv::wstring(s, s + std::char_traits<char>::length(s));
}

class DirectBarTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        bar = new DirectBar(scene, nullptr);
        bar->SetSize(v4(40, 200, 0, 0));
        ASSERT_GE(bar->SetString(W("A,B,C,D"), DirectBar::OBJ_LABEL), 0);
        Listen(bar, DirectBar::CB_DIRECT_BAR_DECIDE, DirectBar::CB_DIRECT_BAR_DRAG_OUT);
    }
    // A touch of `type` at local y by the finger in `slot` (bits 0-3 of the detail).
    void Touch(uint32_t type, float y, uint32_t slot = 0) {
        // The bar takes the position from the environment's hit info for the finger's slot and not
        // from the event, so it has to be written before the event is handled.
        env->GetHitInfo(static_cast<int>(slot))->m_pos_local = v4(0, y, 0, 1);
        Event e(type, bar, Event::ROUTE_FORWARD, slot, 0, 0, 0, 0);
        bar->HandleTouchEvent(&e);
        RunCallbacks();
    }
    float BalloonAlpha() { return bar->GetDrawObj(DirectBar::OBJ_BALLOON)->GetColor().at(3); }
    DirectBar* bar = nullptr;
};

TEST_F(DirectBarTest, PressSlideAndDecide) {
    // At y = 60 the finger is 100 - 60 = 40 below the top, and 40 / 50 falls in cell 0, whose
    // centre is at 100 - 25 = 75. Touching down raises no callback: the log further down starts
    // with the slide into cell 1.
    Touch(ui::EV_TOUCH_PRESS, 60);
    EXPECT_EQ(bar->GetHitNum(), 0);
    EXPECT_EQ(bar->GetDirectBarState(), DirectBar::ST_DBAR_DRAG);
    EXPECT_FLOAT_EQ(bar->GetDrawObj(DirectBar::OBJ_BALLOON)->GetPos().extract_y(), 75.0f);
    Touch(ui::EV_TOUCH_MOVE, 55);  // same cell: nothing
    Touch(ui::EV_TOUCH_MOVE, 20);
    EXPECT_EQ(bar->GetHitNum(), 1);
    // The balloon fades in over several frames, but the release takes its alpha to 0 at once, with
    // no frame in between.
    for (int i = 0; i < 6; ++i) RunFrame();
    EXPECT_FLOAT_EQ(BalloonAlpha(), 1.0f);
    Touch(ui::EV_TOUCH_RELEASE, 20);
    EXPECT_EQ(BalloonAlpha(), 0.0f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, DirectBar::CB_DIRECT_BAR_PRESS);
    EXPECT_EQ(log[0].d[0], 1);
    EXPECT_EQ(log[1].code, DirectBar::CB_DIRECT_BAR_DECIDE);
    EXPECT_EQ(log[1].d[0], 1);
}

TEST_F(DirectBarTest, SlidingOffCancelsUntilTheFingerComesBack) {
    Touch(ui::EV_TOUCH_PRESS, 60);
    Touch(ui::EV_TOUCH_OUT, 60);
    EXPECT_EQ(bar->GetHitNum(), -1);
    Touch(ui::EV_TOUCH_RELEASE, 60);  // lifted outside: nothing
    Touch(ui::EV_TOUCH_PRESS, 60);
    Touch(ui::EV_TOUCH_OUT, 60);
    Touch(ui::EV_TOUCH_OVER, 60);
    // Sliding out set the hit cell to -1, so cell 0 counts as new although y has not changed, and
    // the move raises CB_DIRECT_BAR_PRESS.
    Touch(ui::EV_TOUCH_MOVE, 60);  // the cell left before is entered again
    EXPECT_EQ(Codes(), (std::vector<int32_t>{DirectBar::CB_DIRECT_BAR_DRAG_OUT,
                                             DirectBar::CB_DIRECT_BAR_DRAG_OUT,
                                             DirectBar::CB_DIRECT_BAR_PRESS}));
    bar->UpdateGrab(true);  // not grabbed any more
    EXPECT_EQ(bar->GetDirectBarState(), DirectBar::ST_DBAR_NORMAL);
}

TEST_F(DirectBarTest, TheFingerIsTheTouchSlotAndEdgesGiveTheEndCells) {
    Touch(ui::EV_TOUCH_PRESS, 150, 1);  // above the top edge, finger in slot 1
    EXPECT_EQ(bar->GetHitNum(), 0);
    // On the bottom edge the distance from the top is 200, and 200 / 50 = 4 is one past the end,
    // so it is held to the last cell, 3.
    Touch(ui::EV_TOUCH_RELEASE, -100, 1);  // on the bottom edge
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].d[0], 3);
}

TEST_F(DirectBarTest, LayoutSpacesTheLinesOneCellApart) {
    auto* label = static_cast<quv::graph::TextObj*>(bar->GetDrawObj(DirectBar::OBJ_LABEL));
    // Half the line space of 28, downwards. That space and the line itself together fill a cell of
    // 200 / 4 = 50, which is also the balloon's height.
    EXPECT_FLOAT_EQ(label->GetPos().extract_y(), -14.0f);
    float space = 0;
    label->GetLayoutAttribute(quv::graph::TextLayoutAttribute_LineSpace, space);
    EXPECT_FLOAT_EQ(space, 28.0f);
    EXPECT_FLOAT_EQ(bar->GetDrawObj(DirectBar::OBJ_BALLOON)->GetSize().extract_y(), 50.0f);
    quv::wstring text;
    ASSERT_GE(bar->GetString(text, DirectBar::OBJ_LABEL), 0);
    EXPECT_EQ(text, W("A\nB\nC\nD"));
    EXPECT_EQ(bar->SetString(W("X"), DirectBar::OBJ_BG), -1);
    EXPECT_EQ(bar->GetBtnNum(), 4u);
    EXPECT_EQ(bar->SetObjColor(v4(1, 0, 0, 1), 5), 0);
}

TEST_F(DirectBarTest, CommaLists) {
    struct Row {
        const char* text;
        const char* label;
        // Commas become line feeds one for one, and the cells are the pieces between them. An
        // empty piece in the middle counts, one after the last comma does not, and the result is
        // at least 1: "A,,B" gives 3, "A,B," gives 2 and "," gives 1.
        uint32_t cells;
    } rows[] = {
        {"A,B,C", "A\nB\nC", 3}, {"A,B,", "A\nB\n", 2}, {"A,,B", "A\n\nB", 3}, {"", "", 1},
        {",", "\n", 1},          {"solo", "solo", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ASSERT_GE(bar->SetString(W(row.text), DirectBar::OBJ_LABEL), 0);
        quv::wstring text;
        bar->GetString(text, DirectBar::OBJ_LABEL);
        EXPECT_EQ(text, W(row.label));
        EXPECT_EQ(bar->GetBtnNum(), row.cells);
    }
}

TEST_F(DirectBarTest, AnEmptyOrFlatBarStillAnswersWithCellZero) {
    bar->SetString(W(""), DirectBar::OBJ_LABEL);
    // With no height a cell is 0 high as well, so the position cannot choose one, and the bar
    // answers with cell 0.
    bar->SetSize(v4(40, 0, 0, 0));
    Touch(ui::EV_TOUCH_PRESS, 0);
    Touch(ui::EV_TOUCH_RELEASE, 30);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].d[0], 0);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(DirectBarParam, GetReadsBackTheLineFeedText) {
    quv::ui::DirectBar bar(nullptr, nullptr);
    bar.SetString(W("A,B"), DirectBar::OBJ_LABEL);
    quv::ui::DirectBarParam param;
    param.Attach(&bar);
    ASSERT_EQ(param.Get(), 0);
    // The commas were replaced when the text was set, so Get returns the converted text and not
    // the list that was passed in.
    EXPECT_EQ(param.m_label, W("A\nB"));
    param.Attach(nullptr);
    EXPECT_EQ(quv::ui::DirectBarStyleParam().m_children.size(), 2u);
    EXPECT_STREQ(quv::ui::g_factoryDirectBar.m_name, "directbar");
}

}  // namespace
}  // namespace quv_widget_test
