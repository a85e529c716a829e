/*
 * Registers fields with a panel and checks the entries made for them, then runs frames through
 * Draw to see values move between entry and field. An entry keeps the address of its field
 * together with copies of the value. Comparing these tells a change made by the program from an
 * edit made in the panel. The field variables therefore have to stay alive as long as the panel
 * uses them.
 */
#include "versatileparam/visual_param.h"

#include <gtest/gtest.h>

#include <cmath>

#include "versatileparam/versatile_param.h"

namespace {

using quv::IDParam;
using quv::VisualParam;
using quv::math::v2;
using quv::math::v3;
using quv::math::v4;
using quv::ui::ResolutionData;

// A set whose Get counts the panel's frames.
class GetCounter : public quv::VersatileParam {
public:
    int32_t Get() override { return ++gets, 0; }
    int gets = 0;
};

// Steps through the list without a bound check, so the index must be below its size. The dynamic
// cast gives null when the entry is of another kind, which makes a wrong type show up in the test.
template <typename Entry>
Entry* At(VisualParam& panel, size_t index) {
    auto it = panel.m_param_list.begin();
    std::advance(it, index);
    return dynamic_cast<Entry*>(*it);
}

TEST(VisualParam, RegistrationMakesOneEntryPerField) {
    GetCounter set;
    VisualParam panel(&set, nullptr);
    EXPECT_EQ(panel.m_versatile_param, &set);
    EXPECT_FALSE(panel.m_dirty);
    EXPECT_EQ(panel.m_id.m_idhash, 0u);

    bool flag = true;
    int32_t count = 4;
    float ratio = 0.5f;
    v2 uv(1, 2);
    v3 pos(1, 2, 3);
    v4 color(0.1f, 0.2f, 0.3f, 0.4f);
    IDParam ident("ident"), texture("tex");
    panel.AddParam("flag", &flag, VisualParam::TYPE_CHECKBOX);
    panel.AddParam("count", &count, 0, 10, VisualParam::TYPE_SLIDER);
    panel.AddParam("ratio", &ratio, 0.0f, 1.0f, VisualParam::TYPE_SLIDER);
    // A null title and an empty one both end up as an empty m_title, as the titles table below
    // expects.
    panel.AddParam(nullptr, &uv, v2(0, 0), v2(5, 5), 0);
    panel.AddParam("", &pos, v3(-1, -1, -1), v3(9, 9, 9), 0);
    panel.AddParam("color", &color, v4(0, 0, 0, 0), v4(1, 1, 1, 1), 0);
    panel.AddParam("ident", &ident);
    // Identifier and texture are both IDParam fields, so overloading on the type cannot tell them
    // apart. The separate method is what yields a TextureParam entry.
    panel.AddTextureParam("texture", &texture);
    ASSERT_EQ(panel.m_param_list.size(), 8u);

    const char* titles[] = {"flag", "count", "ratio", "", "", "color", "ident", "texture"};
    size_t i = 0;
    for (const VisualParam::ParamBase* entry : panel.m_param_list) {
        EXPECT_EQ(entry->m_title, titles[i++]);
        EXPECT_EQ(entry->m_visual_param, &panel);
    }
    // Registration copies the current value of the field into the entry. The checks look at the
    // original, current or previous copy in turn, and at the address kept in m_var.
    EXPECT_TRUE(At<VisualParam::BoolParam>(panel, 0)->m_org_value);
    auto* ints = At<VisualParam::IntParam>(panel, 1);
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(ints->m_var, &count);
    EXPECT_EQ(ints->m_curr_value, 4);
    EXPECT_EQ(ints->m_min, 0);
    EXPECT_EQ(ints->m_max, 10);
    EXPECT_EQ(At<VisualParam::FloatParam>(panel, 2)->m_org_value, 0.5f);
    EXPECT_TRUE(At<VisualParam::Vec2Param>(panel, 3)->m_max == v2(5, 5));
    EXPECT_TRUE(At<VisualParam::Vec3Param>(panel, 4)->m_prev_value == pos);
    EXPECT_TRUE(At<VisualParam::Vec4Param>(panel, 5)->m_curr_value == color);
    EXPECT_EQ(At<VisualParam::IdParamParam>(panel, 6)->m_org_value.m_id, "ident");
    ASSERT_NE(At<VisualParam::TextureParam>(panel, 7), nullptr);
    EXPECT_EQ(At<VisualParam::TextureParam>(panel, 7)->m_var, &texture);
}

TEST(VisualParam, SetIDNameAddsAnIdEntryEachTime) {
    quv::VersatileParam set;
    VisualParam panel(&set, nullptr);
    IDParam id("panel_id");
    panel.SetIDName(&id);
    panel.SetIDName(&id);
    // Repeated calls are not merged: the same identifier given twice is listed twice.
    ASSERT_EQ(panel.m_param_list.size(), 2u);
    EXPECT_EQ(panel.m_param_list.front()->m_title, "id");
    EXPECT_EQ(panel.m_id.m_id, "panel_id");
    EXPECT_EQ(panel.m_id.m_idhash, id.m_idhash);
    panel.SetDirty(true);
    EXPECT_TRUE(panel.m_dirty);
}

TEST(VisualParam, IdentifierEntriesTakeNoClicks) {
    quv::VersatileParam set;
    VisualParam panel(&set, nullptr);
    IDParam id("plain"), texture("tex_plain");
    panel.AddParam("id", &id);
    panel.AddTextureParam("texture", &texture);
    // Both click callbacks are null here. The identifiers handed in reach neither the field nor
    // the original value kept in the entry.
    VisualParam::SetIdParamParam(At<VisualParam::IdParamParam>(panel, 0), IDParam("other"));
    VisualParam::SetTextureParam(At<VisualParam::TextureParam>(panel, 1), IDParam("tex_other"));
    EXPECT_EQ(id.m_id, "plain");
    EXPECT_EQ(texture.m_id, "tex_plain");
    EXPECT_EQ(At<VisualParam::IdParamParam>(panel, 0)->m_org_value.m_id, "plain");
    EXPECT_EQ(At<VisualParam::TextureParam>(panel, 1)->m_org_value.m_id, "tex_plain");
    EXPECT_EQ(VisualParam::sm_callback_on_clicked_id, nullptr);
    EXPECT_EQ(VisualParam::sm_callback_on_clicked_texture, nullptr);
}

TEST(VisualParam, ResolutionEntrySelectsByIdOrType) {
    quv::VersatileParam set;
    VisualParam panel(&set, nullptr);
    ResolutionData data[3] = {{10, {1, 2, 3}}, {20, {4, 5, 6}}, {30, {7, 8, 9}}};
    // 20 matches the first number of data[1] and 30 that of data[2]. The entry picks data[1] and
    // starts from its vector (4, 5, 6). Once reso_id is 0, the type 30 is the one match left and
    // data[2] is picked.
    int32_t reso_id = 20, reso_type = 30;
    panel.AddParam("pos", data, 3, &reso_id, &reso_type, v3(0, 0, 0), v3(9, 9, 9));
    // 99 matches no row, so the entry has no data behind it and starts at zero.
    int32_t none = 99;
    panel.AddParam("none", data, 3, &none, &none, v3(0, 0, 0), v3(9, 9, 9));
    auto* entry = At<VisualParam::ResolutionDataParam>(panel, 0);
    EXPECT_EQ(entry->GetResolutionData(), &data[1]);
    EXPECT_TRUE(entry->m_curr_value == v3(4, 5, 6));
    // The pointers are read at each use.
    reso_id = 0;
    EXPECT_EQ(entry->GetResolutionData(), &data[2]);

    auto* unmatched = At<VisualParam::ResolutionDataParam>(panel, 1);
    EXPECT_EQ(unmatched->GetResolutionData(), nullptr);
    EXPECT_TRUE(unmatched->m_curr_value == v3(0, 0, 0));
    unmatched->m_curr_value = v3(1, 1, 1);
    // An edit without a row to write it to must not count as dirty, though the current value has
    // changed.
    EXPECT_FALSE(unmatched->IsDirty());
}

// Each frame an entry takes up a change of its field, or writes the panel's edit into it; the
// first edit of a frame ends the checks of that frame.
TEST(VisualParam, FramesKeepEntriesInStepWithTheirFields) {
    GetCounter set;
    VisualParam panel(&set, nullptr);
    int32_t a = 1, b = 2;
    float nan = std::nanf("");
    panel.AddParam("a", &a, 0, 10, 0);
    panel.AddParam("b", &b, 0, 10, 0);
    auto* ea = At<VisualParam::IntParam>(panel, 0);
    auto* eb = At<VisualParam::IntParam>(panel, 1);

    // The field changes behind the panel's back. The entry takes over the 5, and this is not an
    // edit, so the panel stays clean.
    a = 5;
    panel.Draw();
    EXPECT_EQ(ea->m_curr_value, 5);
    EXPECT_FALSE(panel.m_dirty);
    // One frame asks the set for its values once, however many entries there are.
    EXPECT_EQ(set.gets, 1);

    // Two edits wait at once. The first frame writes 7 into `a` and stops there, so `b` is still
    // 2. In the second frame the first entry agrees with its field again, and the 8 gets through
    // to `b`.
    ea->m_curr_value = 7;
    eb->m_curr_value = 8;
    panel.Draw();
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(panel.m_dirty);
    panel.Draw();
    EXPECT_EQ(b, 8);

    // A value that never equals itself reports an edit every frame.
    VisualParam nan_panel(&set, nullptr);
    // A second panel is used because the first is already dirty. NaN compares unequal to itself,
    // so the entry looks edited although nobody touched it.
    nan_panel.AddParam("nan", &nan, 0.0f, 1.0f, 0);
    nan_panel.Draw();
    EXPECT_TRUE(nan_panel.m_dirty);
}

}  // namespace
