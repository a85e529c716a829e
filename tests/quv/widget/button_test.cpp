// The push button: label fit inside the margins, content-driven size with its minimum, style
// animators and their re-run on adjust changes, readiness while the fit waits.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "widget/w_button.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v3;
using quv::math::v4;
using quv::ui::Button;
using quv::ui::StyleVars;
using quv::ui::Widget;

// Lays out push buttons under varied margins, sizes and adjust modes and checks the label's box
// against the button's. The setters only record what is wanted and the fit happens while frames
// run, so a test sets the button up first, then runs frames, then reads sizes. Label returns the
// text object the fit writes to; its static cast holds as long as the label slot contains a
// TextObj. The buttons are stack objects under the fixture's scene, so they are gone before
// TearDown ends the environment.
quv::graph::TextObj* Label(Button& b) {
    return static_cast<quv::graph::TextObj*>(b.GetDrawObj(Button::OBJ_LABEL));
}

// Starts from the library's initial values so that fields not set here keep their defaults. A zero
// min_size sets no lower limit.
StyleVars Margins(float l, float r, float t, float b, v4 min_size = v4(0, 0, 0, 0)) {
    StyleVars v = quv::ui::STYLE_VARS_INITAL_VALUE;
    v.min_size = min_size;
    v.left_margin = l, v.right_margin = r, v.top_margin = t, v.bottom_margin = b;
    return v;
}

class ButtonTest : public ButtonFixture {
protected:
    // Frames enough for the fit, the state change it causes and the one after.
    void Settle() {
        for (int i = 0; i < 4; ++i) RunFrame();
    }
};

TEST_F(ButtonTest, PartsAreBackgroundAndLabel) {
    Button b(scene, nullptr);
    ASSERT_TRUE(b.GetDrawObj(Button::OBJ_BG)->IsInherit(quv::graph::PlaneObj::DrawObjType()));
    ASSERT_TRUE(b.GetDrawObj(Button::OBJ_LABEL)->IsInherit(quv::graph::TextObj::DrawObjType()));
    EXPECT_TRUE(b.m_draw_parts[0].sync_size && b.m_draw_parts[0].check_state);
    EXPECT_TRUE(b.m_draw_parts[1].draw_forward && b.m_draw_parts[1].check_state);
    EXPECT_EQ(b.GetDrawObj(Button::OBJ_BG)->GetDrawStyle().Word(), 0x111u);
    EXPECT_TRUE(b.IsInherit(quv::ui::ButtonBase::TypeName()));
    EXPECT_STREQ(b.GetTypeName(), "button");
    // Only a negative result means failure, so the check is for 0 or more.
    ASSERT_GE(b.SetString(u"OK"), 0);
    quv::wstring text;
    ASSERT_EQ(b.GetString(text), 0);
    EXPECT_EQ(text, u"OK");
}

TEST_F(ButtonTest, FixedButtonCentresTheLabelInTheMarginBox) {
    struct Row {
        float l, r, t, b;
        v4 size;
        // The label gets the button's size less the margins, and its position is the offset of the
        // margin box's centre from the button's, with y up. The first row gives 100 - 4 - 10 = 86
        // by 40 - 6 - 2 = 32, at ((4 - 10) / 2, (2 - 6) / 2) = (-3, -2).
        v3 label_size, label_pos;
    } rows[] = {
        {4, 10, 6, 2, v4(100, 40, 0, 0), v3(86, 32, 0), v3(-3, -2, 0)},
        {0, 0, 0, 0, v4(100, 40, 0, 0), v3(100, 40, 0), v3(0, 0, 0)},
        // Margins wider than the button give an empty label, left where it was.
        {80, 80, 30, 30, v4(100, 40, 0, 0), v3(0, 0, 0), v3(0, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.l);
        Button b(scene, nullptr);
        b.SetStyleVars(Margins(row.l, row.r, row.t, row.b));
        b.SetSize(row.size);
        Settle();
        EXPECT_TRUE(Label(b)->GetSize() == row.label_size);
        EXPECT_TRUE(Label(b)->GetPos() == row.label_pos);
        EXPECT_TRUE(b.GetSize(Widget::GET_CURRENT) == row.size);
        // An animator still dirty at this point would mean that the layout has not come to rest.
        EXPECT_FALSE(b.m_animator->IsDirty(0xFFFF));
    }
}

TEST_F(ButtonTest, ContentWidthIsTheTextPlusMarginsButNotBelowTheMinimum) {
    struct Row {
        float text_w;
        float min_w;
        // The width is the text plus 14 of margins plus 6 for the off-centre box: 80 gives 100 and
        // 200 gives 220. The minimum then limits that sum from below, lifting 100 to 150 and
        // leaving 220 alone.
        float width;
    } rows[] = {{80, 0, 100}, {80, 150, 150}, {200, 150, 220}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text_w);
        Button b(scene, nullptr);
        b.SetStyleVars(Margins(4, 10, 0, 0, v4(row.min_w, 0, 0, 0)));
        b.SetSize(v4(30, 40, 0, 0));
        // Switching AdjustX off and fixing the layout size pins the text box to text_w, so the
        // expected widths do not hang on the font's measures.
        Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AdjustX, false);
        Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_Size, v2(row.text_w, 20));
        b.SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
        Settle();
        EXPECT_EQ(Label(b)->GetSize().extract_x(), row.text_w);
        // The label's x stays at 0, so the margin box's centre sits 3 off it: 2 x 3 more.
        EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(0), row.width);
        EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(1), 40.0f);
    }
}

TEST_F(ButtonTest, ChildrenWidenOnlyContentAxes) {
    Button b(scene, nullptr);
    b.SetSize(v4(50, 40, 0, 0));
    Widget* child = new Widget(&b);
    child->SetSize(v4(300, 300, 0, 0));
    // The child is 300 on both axes, so the height staying at 40 shows that an axis without
    // ADJUST_CONTENT ignores it.
    b.SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    RunFrame();
    EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(0), 300.0f);
    EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(1), 40.0f);
}

TEST_F(ButtonTest, ManualStyleKeepsTheLabelAndAdjustChangesReRunTheFit) {
    Button b(scene, nullptr);
    b.SetStyleType(Button::STYLE_MANUAL);
    // The automatic fit would make the label 100 wide here, so a 7 that lasts through a frame
    // shows the manual style left it alone.
    Label(b)->SetSize(v3(7, 7, 0));
    b.SetSize(v4(100, 40, 0, 0));
    RunFrame();
    EXPECT_EQ(Label(b)->GetSize().extract_x(), 7.0f);
    b.SetStyleAnimator(static_cast<Button::StyleType>(5));  // any other value is automatic
    RunFrame();
    EXPECT_EQ(Label(b)->GetSize().extract_x(), 100.0f);
    Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AdjustX, false);
    Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_Size, v2(33, 20));
    // The change of adjust mode sets the fit off again without another SetStyleAnimator call. With
    // a content width the label keeps its own 33 and is no longer stretched to the button's 100.
    b.SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    RunFrame();
    EXPECT_EQ(Label(b)->GetSize().extract_x(), 33.0f);
}

TEST_F(ButtonTest, WithoutATextLabelTheButtonStaysPreparing) {
    Button b(scene, nullptr);
    // With the label slot empty the fit has no text object to work on and goes on waiting, which
    // holds the button in STATE_PREPARE however many of these frames pass.
    b.m_draw_parts[Button::OBJ_LABEL].draw_obj.reset();
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(b.m_state, Widget::STATE_PREPARE);
    EXPECT_EQ(b.SetString(u"x"), -1);
}

}  // namespace
}  // namespace quv_widget_test
