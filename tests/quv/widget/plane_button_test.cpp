// The plane button: frame count and time limits, the strip played by press and release, the
// fit around its plane with margins and minimum, the two sizing policies.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/w_plane_button.h"

namespace quv_widget_test {
namespace {

using quv::graph::PlaneObj;
using quv::math::v3;
using quv::math::v4;
using quv::ui::PlaneButton;
using quv::ui::Widget;
namespace ui = quv::ui;

PlaneObj* Plane(PlaneButton& b) {
    return static_cast<PlaneObj*>(b.GetDrawObj(0));
}
// The frame a strip of `n` frames shows.
int Frame(PlaneButton& b, int n) {
    const v4 r = Plane(b)->GetTexRegion();
    EXPECT_FLOAT_EQ(r.at(3), 1.0f / n);
    return static_cast<int>(r.at(1) * n + 0.5f);
}

class PlaneButtonTest : public ButtonFixture {};

TEST_F(PlaneButtonTest, FrameCountAndTimeHaveLowerLimits) {
    PlaneButton b(scene, nullptr);
    EXPECT_EQ(b.GetFrameNum(), 1);
    EXPECT_FLOAT_EQ(b.GetFrameTime(), 16.666666f);
    for (int n : {0, -5, 1}) {
        SCOPED_TRACE(n);
        b.SetFrameNum(n);
        EXPECT_EQ(b.GetFrameNum(), 1);
        EXPECT_TRUE(Plane(b)->GetTexRegion() == v4(0, 0, 1, 1));
    }
    b.SetFrameNum(6);
    EXPECT_EQ(b.GetFrameNum(), 6);
    b.SetFrameTime(-1);
    EXPECT_EQ(b.GetFrameTime(), 0.0f);
}

TEST_F(PlaneButtonTest, PressPlaysTheStripForwardAndLeavingThePressPlaysItBack) {
    PlaneButton* b = MakeReady<PlaneButton>();
    b->SetFrameNum(4);
    EXPECT_EQ(Frame(*b, 4), 0);
    SendTouch(b, ui::EV_TOUCH_PRESS);
    ASSERT_TRUE(b->m_is_pressed);
    RunFrame();
    RunFrame();
    const int midway = Frame(*b, 4);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 3);
    RunFrame();
    RunFrame();  // 4 x 16.67 ms
    EXPECT_EQ(Frame(*b, 4), 3);
    // Sliding off counts as released: the strip runs back.
    SendGesture(b, ui::EV_GESTURE_TAP_OUT);
    EXPECT_FALSE(b->m_is_pressed);
    for (int i = 0; i < 4; ++i) RunFrame();
    EXPECT_EQ(Frame(*b, 4), 0);
    // Without a frame time the press shows the last frame at once.
    b->SetFrameTime(0);
    SendTouch(b, ui::EV_TOUCH_OVER);
    EXPECT_EQ(Frame(*b, 4), 3);
}

TEST_F(PlaneButtonTest, ContentFitHoldsThePlaneWithMarginsAndMinimum) {
    struct Row {
        float min_x;
        float width;
    } rows[] = {{0, 120}, {150, 150}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.min_x);
        PlaneButton b(nullptr, nullptr);
        ui::StyleVars vars = ui::STYLE_VARS_INITAL_VALUE;
        vars.left_margin = 4;
        vars.right_margin = 10;
        vars.min_size = v4(row.min_x, 0, 0, 0);
        b.SetStyleVars(vars);
        b.SetSize(v4(10, 30, 0, 0));
        Plane(b)->SetSize(v3(100, 30, 0));
        Plane(b)->Update();  // the drawn scale: 100 wide, no translation
        b.SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
        // 114 wide centred at 3: 114 + 2 x 3.
        EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(0), row.width);
    }
}

TEST_F(PlaneButtonTest, AutomaticPolicyFitsThePlaneManualKeepsIt) {
    for (auto type : {PlaneButton::STYLE_AUTO, PlaneButton::STYLE_MANUAL}) {
        SCOPED_TRACE(type);
        PlaneButton b(nullptr, nullptr);
        b.SetStyleType(type);
        Plane(b)->SetSize(v3(7, 7, 0));
        Plane(b)->SetPos(v3(5, 0, 0));
        b.SetSize(v4(80, 20, 0, 0));
        b.SetAdjust(Widget::ADJUST_PARENT, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
        b.UpdateObjAnim();
        const bool fitted = type == PlaneButton::STYLE_AUTO;
        EXPECT_EQ(Plane(b)->GetSize().extract_x(), fitted ? 80.0f : 7.0f);
        EXPECT_EQ(Plane(b)->GetPos().extract_x(), fitted ? 0.0f : 5.0f);
        EXPECT_EQ(Plane(b)->GetSize().extract_y(), 7.0f);  // content axis keeps its own
        EXPECT_FALSE(b.m_animator->IsDirty(0xFFFF));
    }
}

}  // namespace
}  // namespace quv_widget_test
