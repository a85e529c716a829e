#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_fixture.h"
#include "versatileparam/resource_param.h"
#include "widget/w_plane.h"
#include "widget/w_plane_param.h"
#include "widget/w_scene_param.h"
#include "widget/w_toolbar.h"
#include "widget/w_toolbar_style_param.h"
#include "widget_param_fixture.h"

namespace {

using quv::ui::Plane;
using quv::ui::Toolbar;
using quv::ui::Widget;

// Positions come back as points (w 1): compare x, y and z.
void ExpectXyz(const quv::math::v4& got, const quv::math::v4& want) {
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got.mVec[k], want.mVec[k]) << k;
}

TEST(ToolbarStyleParam, PlacesThePartsOfAToolbarOnly) {
    using quv::math::v4;
    const v4 zero(0, 0, 0, 0);
    quv::ui::ToolbarStyleParam style;
    style.m_color = v4(0.5f, 0.5f, 1, 1);
    style.m_navi_btn_base_prev_pos = v4(-150, 0, 0, 0);
    style.m_navi_btn_base_next_pos = v4(150, 0, 0, 0);
    style.m_free_base_pos = v4(5, 6, 0, 0);
    style.m_free_base_size = v4(200, 40, 0, 0);
    Toolbar bar(nullptr, nullptr);
    ASSERT_EQ(style.SetEach(&bar), 0);
    EXPECT_EQ(bar.m_color, style.m_color);
    ExpectXyz(bar.GetPartsPos(Toolbar::OBJ_NAVI_BTN_BASE_PREV, Widget::GET_CURRENT, nullptr, zero),
              style.m_navi_btn_base_prev_pos);
    ExpectXyz(bar.GetPartsPos(Toolbar::OBJ_FREE_BASE, Widget::GET_CURRENT, nullptr, zero),
              style.m_free_base_pos);
    EXPECT_EQ(bar.GetPartsSize(Toolbar::OBJ_FREE_BASE, Widget::GET_CURRENT),
              style.m_free_base_size);
    quv::ui::ToolbarStyleParam back;
    ASSERT_EQ(back.GetEach(&bar), 0);
    ExpectXyz(back.m_navi_btn_base_next_pos, style.m_navi_btn_base_next_pos);
    EXPECT_EQ(back.m_free_base_size, style.m_free_base_size);

    // On a plane the style is a widget style: the colour, no part operations.
    Plane plane(nullptr, nullptr);
    ASSERT_EQ(style.SetEach(&plane), 0);
    EXPECT_EQ(plane.m_color, style.m_color);
    EXPECT_EQ(style.GetEach(&plane), 0);
    EXPECT_EQ(style.SetEach(nullptr), -1);
}

TEST(ToolbarStyleParam, KeysAndTheUncalledInit) {
    quv::ui::ToolbarStyleParam style;
    ASSERT_EQ(style.Create(quv::VersatileParam::SERIALIZER), 0);
    std::vector<std::string> keys;
    for (const auto& field : style.m_serial->m_param_list) keys.push_back(field.param_name);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"color", "navi_btn_base_prev_pos", "navi_btn_base_next_pos",
                                        "free_base_pos", "free_base_size"}));
    EXPECT_EQ(style.GetDrawObjParam(0), nullptr);
    // Called, Init makes the four plane-object sets the style's children, the background's
    // first; a toolbar has no draw objects for the other three.
    style.Init();
    ASSERT_EQ(style.GetDrawObjParam(0), &style.m_planeObj[0]);
    EXPECT_STREQ(style.GetDrawObjParam(3)->m_name, "free_base");
    EXPECT_EQ(style.GetDrawObjParam(3)->m_drawobj_id, 3);
    style.Init();
    EXPECT_EQ(style.GetDrawObjParam(4), nullptr);
}

TEST(PlaneStyleParam, StylesThePlanesDrawObject) {
    quv::ui::PlaneStyleParam style;
    style.m_planeobj.m_blend = 2;
    style.m_planeobj.m_color = quv::math::v4(1, 0, 0, 1);
    auto* plane = new Plane(nullptr, nullptr);
    ASSERT_EQ(style.AddWidget(plane), 0);
    ASSERT_EQ(style.Set(), 0);
    EXPECT_EQ(plane->GetPlaneObj()->GetDrawStyle().blend, 2u);
    EXPECT_EQ(style.m_planeobj.m_list.size(), 1u);
    kiv::test::DestroyNow(plane);
    EXPECT_TRUE(style.m_planeobj.m_list.empty());
    EXPECT_TRUE(style.m_list.empty());
}

// A real style class written, compiled and read back: the plane style and its "planeobj" set.
TEST(PlaneStyleParam, RoundTripThroughTheCompiler) {
    quv::ui::PlaneStyleParam style;
    style.m_id = quv::IDParam("plane_style");
    style.m_planeobj.m_id = quv::IDParam("plane_style_obj");
    ASSERT_EQ(style.Create(quv::VersatileParam::SERIALIZER), 0);
    style.m_color = quv::math::v4(0.25f, 0.5f, 0.75f, 1);
    style.m_planeobj.m_blend = 2;
    style.m_planeobj.m_color = quv::math::v4(1, 0.5f, 0, 0.5f);
    style.m_planeobj.m_specular_power = 20;
    const auto text = kiv::test::CompiledText::FromText(kiv::test::StyleTableText(style));

    quv::ui::PlaneStyleParam back;
    ASSERT_EQ(back.Create(quv::VersatileParam::SERIALIZER), 0);
    const quv::cxml::Element element = text->Find("style_plane");
    ASSERT_EQ(back.Read(&element), 0);
    EXPECT_EQ(back.m_color, style.m_color);
    EXPECT_EQ(back.m_planeobj.m_id, style.m_planeobj.m_id);
    EXPECT_EQ(back.m_planeobj.m_blend, 2);
    EXPECT_EQ(back.m_planeobj.m_color, style.m_planeobj.m_color);
    EXPECT_FLOAT_EQ(back.m_planeobj.m_specular_power, 20);
}

TEST(SceneStyleParam, OneLightSetForTheScenesLight) {
    quv::ui::SceneStyleParam style;
    ASSERT_EQ(style.GetDrawObjParam(0), &style.m_lightObjParam);
    EXPECT_STREQ(style.GetDrawObjParam(0)->m_name, "lightobj");
    EXPECT_EQ(style.GetDrawObjParam(0)->m_drawobj_id, 0);
    EXPECT_STREQ(style.GetParamName(), "style_page");
}

}  // namespace
