/*
 * Checks the two parameter sets that carry a box's settings from a resource to the widget: the
 * list of exclusive children and the layout. A set is attached to a widget, Read fills its fields
 * from an element of widget_sets.xml, and Set applies them to the widget; Get goes the other way
 * and fills the fields from the widget. The tests compare the box itself after Set, so an error in
 * any of these steps shows.
 */
#include "widget/w_box_param.h"

#include <gtest/gtest.h>

#include <string>

#include "param_fixture.h"
#include "widget/w_box.h"
#include "widget/w_dialog.h"
#include "widget/w_plane.h"
#include "widget_param_fixture.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using quv::IDParam;
using quv::math::v4;
using quv::ui::Box;
using quv::ui::BoxLayoutParam;
using quv::ui::BoxParam;
using quv::ui::Plane;

class BoxParamTest : public ::testing::Test {
protected:
    quv::cxml::Element Element(const char* tag, const char* id) {
        return text_.Find("page", tag, id);
    }
    // The exclusive list finds children by their names, so the name has to be in place before Set
    // is called.
    Plane* Child(quv::ui::Widget* parent, const char* id) {
        auto* child = new Plane(parent, nullptr);
        child->m_name = IDParam(id);
        return child;
    }
    // The framework makes a new fixture object for each test, so each one loads the document anew.
    CompiledText text_{DataPath("widget_sets.xml")};
};

TEST_F(BoxParamTest, ExclusiveListTakesDirectChildrenOnly) {
    Box box(nullptr, nullptr);
    Plane* a = Child(&box, "a");
    Plane* b = Child(&box, "b");
    // Named in the list as "c", but a child of "group" and not of the box, so it must stay
    // unprotected.
    Plane* inner = Child(Child(&box, "group"), "c");
    BoxParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    set.Attach(&box);
    const quv::cxml::Element element = Element("box", "exclusive");
    ASSERT_EQ(set.Read(&element), 0);
    // Commas, spaces and tabs all separate names, and empty entries are skipped. "nope" matches no
    // child and "c" no direct one, yet Set still returns 0.
    ASSERT_STREQ(set.m_exclusive_list, "a, b\t,,nope c");
    EXPECT_EQ(set.Set(), 0);
    EXPECT_TRUE(a->m_parent_protected);
    EXPECT_TRUE(b->m_parent_protected);
    EXPECT_FALSE(inner->m_parent_protected);
}

TEST_F(BoxParamTest, ExclusiveListIsCutAfter255Characters) {
    Box box(nullptr, nullptr);
    Plane* a = Child(&box, "a");
    Plane* b = Child(&box, "b");
    // After 253 commas, "a" is character 254, the comma 255 and "b" 256. A cut after 255
    // characters therefore keeps "a" and loses "b".
    const std::string list = std::string(253, ',') + "a,b";
    BoxParam set;
    set.Attach(&box);
    set.m_exclusive_list = list.c_str();
    EXPECT_EQ(set.Set(), 0);
    EXPECT_TRUE(a->m_parent_protected);
    EXPECT_FALSE(b->m_parent_protected);
    // Without a box nothing is applied; without a widget the base refuses.
    Plane plane(nullptr, nullptr);
    BoxParam on_plane;
    on_plane.Attach(&plane);
    on_plane.m_exclusive_list = "a";
    EXPECT_EQ(on_plane.Set(), 0);
    // Never attached, unlike the set above, whose widget is merely no box: that one returns 0 and
    // this one -1.
    BoxParam unbound;
    EXPECT_EQ(unbound.Set(), -1);
}

TEST_F(BoxParamTest, LayoutKeysReachTheBoxAndComeBack) {
    // A dialog stands for the box, which shows that the set also accepts a widget derived from it.
    quv::ui::Dialog dialog(nullptr);
    BoxLayoutParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    set.Attach(&dialog);
    const quv::cxml::Element element = Element("layout_box", "box_layout");
    ASSERT_EQ(set.Read(&element), 0);
    ASSERT_EQ(set.Set(), 0);
    EXPECT_EQ(dialog.GetLayoutType(), Box::LAYOUT_VERTICAL);
    const Box::LayoutVars& vars = dialog.GetLayoutVars();
    EXPECT_FLOAT_EQ(vars.min_size.mVec[1], 20);
    EXPECT_FLOAT_EQ(vars.max_size.mVec[0], 300);
    EXPECT_EQ(vars.space_adjust, Box::SPACE_ADJUST_FIT);
    EXPECT_FLOAT_EQ(vars.space, 6);
    EXPECT_FLOAT_EQ(vars.top_margin, 1);
    EXPECT_FLOAT_EQ(vars.right_margin, 4);
    EXPECT_EQ(vars.children_align_x, 2u);
    EXPECT_EQ(vars.children_align_y, 1u);
    EXPECT_TRUE(vars.boundary_mode_x);
    Box::ChildrenAdjust adjust;
    float width = 0;
    dialog.GetChildrenAdjustX(&adjust, &width);
    EXPECT_EQ(adjust, Box::CHILDREN_ADJUST_FIXED);
    EXPECT_FLOAT_EQ(width, 80);
    // The size is optional: null is accepted when only the kind of adjustment is wanted.
    dialog.GetChildrenAdjustY(&adjust, nullptr);
    EXPECT_EQ(adjust, Box::CHILDREN_ADJUST_FIT);

    // A second set, filled from the dialog alone, so what it holds can only have come through the
    // widget.
    BoxLayoutParam back;
    back.Attach(&dialog);
    ASSERT_EQ(back.Get(), 0);
    EXPECT_EQ(back.m_layout_type, set.m_layout_type);
    EXPECT_FLOAT_EQ(back.m_left_margin, 3);
    // The fields hold the box's enum values as plain numbers: 2 where the box answered
    // CHILDREN_ADJUST_FIXED and 3 where it answered CHILDREN_ADJUST_FIT.
    EXPECT_EQ(back.m_children_adjust_x, 2);
    EXPECT_FLOAT_EQ(back.m_children_width, 80);
    EXPECT_EQ(back.m_children_adjust_y, 3);
    EXPECT_TRUE(back.m_boundary_mode_x);
    EXPECT_TRUE(back.m_boundary_mode_y);
}

// Attaching takes the widget layout only, so keys a resource leaves out get a new box's
// values, whatever the box had.
TEST_F(BoxParamTest, AbsentLayoutKeysGiveANewBoxsValues) {
    // Gives the expected values, so the test follows the constructor's defaults instead of
    // repeating them.
    Box fresh(nullptr, nullptr);
    Box box(nullptr, nullptr);
    box.SetLayoutType(Box::LAYOUT_HORIZONTAL);
    // Set beforehand so that a value left standing would show: this adjustment has to be
    // CHILDREN_ADJUST_NONE at the end.
    box.SetChildrenAdjustX(Box::CHILDREN_ADJUST_MAX, 5);
    box.SetLayoutVars(Box::LayoutVars{v4(1, 1, 0, 0), v4(9, 9, 0, 0), Box::SPACE_ADJUST_FIT, 3, 1,
                                      1, 1, 1, 2, 2, false, false});
    BoxLayoutParam set;
    set.Create(quv::VersatileParam::SERIALIZER);
    set.Attach(&box);
    const quv::cxml::Element element = Element("layout_box", "box_layout_empty");
    ASSERT_EQ(set.Read(&element), 0);
    ASSERT_EQ(set.Set(), 0);
    EXPECT_EQ(box.GetLayoutType(), fresh.GetLayoutType());
    const Box::LayoutVars& got = box.GetLayoutVars();
    const Box::LayoutVars& want = fresh.GetLayoutVars();
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(got.min_size.mVec[k], want.min_size.mVec[k]);
        EXPECT_FLOAT_EQ(got.max_size.mVec[k], want.max_size.mVec[k]);
    }
    EXPECT_EQ(got.space_adjust, want.space_adjust);
    EXPECT_FLOAT_EQ(got.space, want.space);
    EXPECT_FLOAT_EQ(got.left_margin, want.left_margin);
    EXPECT_EQ(got.children_align_x, want.children_align_x);
    EXPECT_EQ(got.boundary_mode_y, want.boundary_mode_y);
    Box::ChildrenAdjust adjust;
    box.GetChildrenAdjustX(&adjust, nullptr);
    EXPECT_EQ(adjust, Box::CHILDREN_ADJUST_NONE);
    // The name can be asked of an object or of the type alone; these are the keys of the two sets.
    EXPECT_STREQ(set.GetParamName(), "layout_box");
    EXPECT_STREQ(BoxParam::ParamName(), "box_base");
}

}  // namespace
