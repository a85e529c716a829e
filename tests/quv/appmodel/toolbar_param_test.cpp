/*
 * Applies toolbar parameter sets read from a compiled resource to live widgets, then reads widgets
 * back into sets. Build runs the sequence of attach, create, read and set, and Get goes the other
 * way. The same sets are also put on a plane, where the toolbar part must be passed over without
 * an error. The last test calls the toolbar's text methods directly, without a resource.
 */
#include "widget/w_toolbar_param.h"

#include <gtest/gtest.h>

#include "param_fixture.h"
#include "widget/w_plane.h"
#include "widget/w_toolbar.h"

namespace {

using kiv::test::CompiledText;
using kiv::test::DataPath;
using quv::IDParam;
using quv::ui::Plane;
using quv::ui::Toolbar;
using quv::ui::ToolbarLayoutParam;
using quv::ui::ToolbarParam;
using quv::ui::Widget;

class ToolbarParamTest : public ::testing::Test {
protected:
    quv::cxml::Element Element(const char* tag, const char* id) {
        return text_.Find("page", tag, id);
    }
    // Attaches, creates, reads the element and applies it, as the page builder does.
    template <typename Set>
    void Build(Set& set, Widget* widget, const char* tag, const char* id) {
        // Set works on the attached widget, so it comes last. A failed ASSERT leaves only Build,
        // and the calling test goes on.
        set.Attach(widget);
        ASSERT_EQ(set.Create(quv::VersatileParam::SERIALIZER), 0);
        const quv::cxml::Element element = Element(tag, id);
        ASSERT_EQ(set.Read(&element), 0);
        ASSERT_EQ(set.Set(), 0);
    }
    CompiledText text_{DataPath("widget_sets.xml")};
};

TEST_F(ToolbarParamTest, NaviTypeAndTheReferencedButtons) {
    Toolbar bar(nullptr, nullptr);
    auto* next = new Plane(bar.GetInternalWidget(), nullptr);
    // The name has to be in place before Build, since Set finds the button by the identifier that
    // the resource gives.
    next->m_name = IDParam("btn_next");
    ToolbarParam set;
    EXPECT_EQ(set.m_navi_type, Toolbar::NAVI_TYPE_NEXT_AND_PREV);
    Build(set, &bar, "toolbar", "bar");
    EXPECT_EQ(set.m_id_navi_next.m_idhash, IDParam("btn_next").m_idhash);
    EXPECT_EQ(bar.GetNaviType(), Toolbar::NAVI_TYPE_NEXT_ONLY);
    // The found button moves into the next holder; the prev reference names nothing.
    auto* holder =
        static_cast<Toolbar::NaviButtonBase*>(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT));
    EXPECT_EQ(holder->GetNaviButton(), next);
    // The holder reports its button before this call, but the parent link is checked only after
    // it.
    Widget::UpdateRestruct();
    EXPECT_EQ(next->m_parent, holder);
    auto* prev =
        static_cast<Toolbar::NaviButtonBase*>(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV));
    EXPECT_EQ(prev->GetNaviButton(), nullptr);

    // Differs from the type read from the resource, so the next check passes only if Get takes the
    // value from the widget.
    bar.SetNaviType(Toolbar::NAVI_TYPE_PREV_ONLY);
    ASSERT_EQ(set.Get(), 0);
    EXPECT_EQ(set.m_navi_type, Toolbar::NAVI_TYPE_PREV_ONLY);
    EXPECT_STREQ(set.GetParamName(), "toobar_base");
}

TEST_F(ToolbarParamTest, LayoutTypesAndTheBottomDefault) {
    struct Row {
        const char* id;
        Toolbar::LayoutType layout;
        Toolbar::NaviLayoutType navi;
        Toolbar::FreeBaseLayoutType free_base;
    } const rows[] = {
        {"bar_layout", Toolbar::LAYOUT_VERTICAL, Toolbar::NAVI_LAYOUT_MANUAL,
         Toolbar::FREE_BASE_LAYOUT_MANUAL},
        // Left out, the navigation layout is the bottom, not a new toolbar's left.
        {"bar_layout_default", Toolbar::LAYOUT_HORIZONTAL, Toolbar::NAVI_LAYOUT_ALIGN_BOTTOM,
         Toolbar::FREE_BASE_LAYOUT_AUTO},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A new toolbar for each row, so that a key left out in the second element cannot pass on
        // a layout set by the first.
        Toolbar bar(nullptr, nullptr);
        ToolbarLayoutParam set;
        Build(set, &bar, "layout_toolbar", row.id);
        EXPECT_EQ(bar.GetLayoutType(), row.layout);
        EXPECT_EQ(bar.GetNaviLayoutType(), row.navi);
        EXPECT_EQ(bar.GetFreeBaseLayoutType(), row.free_base);
        ToolbarLayoutParam back;
        back.Attach(&bar);
        ASSERT_EQ(back.Get(), 0);
        EXPECT_EQ(back.m_navi_layout_type, static_cast<int32_t>(row.navi));
        EXPECT_EQ(back.m_layout_type, static_cast<int32_t>(row.layout));
    }
}

// Sets of one class may reach another widget class through a resource: they apply the widget
// part only.
TEST_F(ToolbarParamTest, OnAnotherWidgetClassOnlyTheBaseApplies) {
    Plane plane(nullptr, nullptr);
    ToolbarParam set;
    // Build asserts that Read and Set return 0, so a widget of another class counts as success,
    // not as a refusal.
    Build(set, &plane, "toolbar", "bar");
    ToolbarLayoutParam layout;
    Build(layout, &plane, "layout_toolbar", "bar_layout");
    EXPECT_EQ(layout.Get(), 0);
    quv::ui::ToolbarHandlerParam handler;
    EXPECT_STREQ(handler.GetParamName(), "handler_toolbar");
    EXPECT_STREQ(ToolbarLayoutParam::ParamName(), "layout_toolbar");
}

TEST(ToolbarStrings, OnlyPartWidgetsTakeText) {
    Toolbar bar(nullptr, nullptr);
    quv::wstring text = u"x";
    // The return value does not tell the cases apart: an identifier that is no part widget gives
    // -1, and so does a part that takes no text.
    EXPECT_EQ(bar.SetString(text, Toolbar::OBJ_BG), -1);
    EXPECT_EQ(bar.GetString(text, Toolbar::OBJ_BG), -1);
    EXPECT_EQ(bar.SetString(text, Toolbar::OBJ_TOOLBAR_END), -1);
    // A plane takes no text: the part's own answer.
    EXPECT_EQ(bar.SetString(text, Toolbar::OBJ_FREE_BASE), -1);
}

}  // namespace
