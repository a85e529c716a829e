// The button parameter sets: the label row and handler keys, the style's fit variables on a
// button, sets without an identifier hiding their objects, and a button style given to a
// widget of another class.
#include <gtest/gtest.h>

#include <string>

#include "graphics/drawobj/text_obj.h"
#include "widget/w_button.h"
#include "widget/w_button_param.h"
#include "widget/w_check_box.h"
#include "widget/w_frame_strip_style_param.h"
#include "widget/w_image_button.h"
#include "widget/w_image_button_param.h"
#include "widget/w_plane.h"
#include "widget/w_plane_button.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Button;
using quv::ui::ButtonStyleParam;

// Applies button style parameter sets to widgets built without a scene and checks, through the
// widgets' getters, which values arrived. SetEach pushes a set onto a widget and GetEach reads a
// widget back into a set. Both return 0 even for a widget of another class, so a match and a
// mismatch are told apart by the values alone. No frame is run, so what is checked here takes
// effect within the call itself.
TEST(ButtonParam, LabelRowAndHandlerKeys) {
    quv::ui::ButtonParam param;
    ASSERT_FALSE(param.m_labelList.empty());
    EXPECT_STREQ(param.m_labelList.back().m_name, "label");
    EXPECT_EQ(param.m_labelList.back().m_obj, Button::OBJ_LABEL);
    quv::ui::ButtonHandlerParam handler;
    std::string keys;
    for (const auto& h : handler.m_handlerList) keys += std::string(h.m_name) + " ";
    // The four keys are searched as one string joined by single spaces, so they have to be
    // neighbours in this order; other keys may stand before or after them.
    EXPECT_NE(keys.find("on_press on_press_out on_long_press on_decide"), std::string::npos);
    EXPECT_STREQ(handler.GetParamName(), "handler_button");
    EXPECT_STREQ(quv::ui::g_factoryButton.m_name, "button");
}

TEST(ButtonParam, StyleGivesAButtonItsFitAndHidesObjectsWithoutId) {
    ButtonStyleParam style;
    style.m_style_type = Button::STYLE_MANUAL;
    style.m_min_size = v4(150, 0, 0, 0);
    style.m_left_margin = 4;
    style.m_right_margin = 10;
    Button button(nullptr, nullptr);
    ASSERT_EQ(style.SetEach(&button), 0);
    EXPECT_EQ(button.GetStyleType(), Button::STYLE_MANUAL);
    EXPECT_EQ(button.GetStyleVars().min_size.at(0), 150.0f);
    EXPECT_EQ(button.GetStyleVars().right_margin, 10.0f);
    // The set names no identifier for either object, so SetEach takes the alpha, component 3 of
    // the colour, down to 0.
    EXPECT_EQ(button.GetDrawObj(Button::OBJ_BG)->GetColor().at(3), 0.0f);
    EXPECT_EQ(button.GetDrawObj(Button::OBJ_LABEL)->GetColor().at(3), 0.0f);
    // Read into a fresh set, so that the values cannot be left over from the one applied above.
    ButtonStyleParam read;
    ASSERT_EQ(read.GetEach(&button), 0);
    EXPECT_EQ(read.m_left_margin, 4.0f);
    EXPECT_EQ(read.m_style_type, Button::STYLE_MANUAL);
}

TEST(ButtonParam, AButtonStyleOnAnotherClassAppliesOnlyTheWidgetStyle) {
    ButtonStyleParam style;
    style.m_left_margin = 99;
    quv::ui::Plane plane(nullptr, nullptr);
    EXPECT_EQ(style.SetEach(&plane), 0);
    EXPECT_EQ(style.GetEach(&plane), 0);
    // GetEach would have overwritten the 99 had it found button margins to read; that it survives
    // shows the button part was skipped for the plane.
    EXPECT_EQ(style.m_left_margin, 99.0f);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(FrameStripStyleParam, FramesGoToTheirOwnClassOnly) {
    quv::ui::PlaneButtonStyleParam plane_style;
    plane_style.m_frame_num = 0;  // the button keeps at least one
    plane_style.m_frame_time = -1;
    plane_style.m_left_margin = 4;
    quv::ui::PlaneButton plane_button(nullptr, nullptr);
    ASSERT_EQ(plane_style.SetEach(&plane_button), 0);
    // The out-of-range 0 frames and -1 time come back as 1 and 0.0, while the margin from the same
    // set passes through unchanged.
    EXPECT_EQ(plane_button.GetFrameNum(), 1);
    EXPECT_EQ(plane_button.GetFrameTime(), 0.0f);
    EXPECT_EQ(plane_button.GetStyleVars().left_margin, 4.0f);
    EXPECT_EQ(plane_button.GetDrawObj(0)->GetColor().at(3), 0.0f);  // no identifier

    quv::ui::StateButtonBaseStyleParam state_style;
    state_style.m_frame_num = 6;
    quv::ui::CheckBox box(nullptr, nullptr);
    ASSERT_EQ(state_style.SetEach(&box), 0);
    EXPECT_EQ(box.GetFrameNum(), 6);

    // Given to the other class, each applies only the widget style.
    EXPECT_EQ(plane_style.SetEach(&box), 0);
    // plane_style carries 0 frames, which would have displaced the 6 had its frame values reached
    // the box.
    EXPECT_EQ(box.GetFrameNum(), 6);
    EXPECT_EQ(state_style.SetEach(&plane_button), 0);
    // The reverse case: the 6 of state_style must not replace the 1 left by the first SetEach.
    EXPECT_EQ(plane_button.GetFrameNum(), 1);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(ImageButtonParam, StyleGivesLayoutTypesOnlyToImageButtons) {
    quv::ui::ImageButtonStyleParam style;
    style.m_layout_type_x = quv::ui::LAYOUT_FRONT;
    style.m_left_margin = 3;
    quv::ui::ImageButton image_button(nullptr, nullptr);
    ASSERT_EQ(style.SetEach(&image_button), 0);
    quv::ui::LayoutType x, y;
    // Fills both variables, which are uninitialised until here. Only x is compared, since the set
    // left y at its default.
    image_button.GetLayoutType(&x, &y);
    EXPECT_EQ(x, quv::ui::LAYOUT_FRONT);
    EXPECT_EQ(image_button.GetStyleVars().left_margin, 3.0f);
    EXPECT_EQ(image_button.GetDrawObj(quv::ui::ImageButton::OBJ_IMAGE)->GetColor().at(3), 0.0f);
    // A plain button gets the button style, a plane the widget style, neither the layout.
    Button button(nullptr, nullptr);
    EXPECT_EQ(style.SetEach(&button), 0);
    EXPECT_EQ(button.GetStyleVars().left_margin, 3.0f);
    quv::ui::Plane plane(nullptr, nullptr);
    EXPECT_EQ(style.SetEach(&plane), 0);
    quv::ui::ImageButtonParam param;
    EXPECT_EQ(param.m_textureList.size(), 2u);
    EXPECT_EQ(param.m_labelList.size(), 1u);
    EXPECT_STREQ(quv::ui::g_factoryImageButton.m_name, "image_button");
}

}  // namespace
}  // namespace quv_widget_test
