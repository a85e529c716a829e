// Toolbar: construction, navigation types, holders and their buttons, part accessors and the
// six navigation layouts with the free base.
#include <gtest/gtest.h>

#include "widget/w_plane.h"
#include "widget/w_toolbar.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Toolbar;
using quv::ui::Widget;

const v4 kZero(0, 0, 0, 0);

// Parent changes wait until UpdateRestruct, so it runs first in each round; the update and
// post-update then lay out the children in their new places.
void Frames(Widget& w, int n = 3) {
    for (int i = 0; i < n; ++i) {
        Widget::UpdateRestruct();
        w.OnUpdate();
        w.OnUpdatePost();
    }
}
v4 Pos(Widget* w) {
    return w->GetPos(Widget::GET_CURRENT, nullptr, kZero);
}

TEST(Toolbar, NewToolbar) {
    Toolbar bar(nullptr, nullptr);
    EXPECT_EQ(bar.GetSize(Widget::GET_CURRENT), v4(100, 100, 0, 0));
    EXPECT_EQ(bar.m_color, v4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(bar.GetNaviLayoutType(), Toolbar::NAVI_LAYOUT_ALIGN_LEFT);
    EXPECT_EQ(bar.GetItemMargin(), v4(10, 10, 0, 0));
    EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT)->m_show_alpha, 1.0f);
    EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV)->m_show_alpha, 1.0f);
    // The free base is an ordinary widget with a fully transparent colour, and it is also what
    // GetInternalWidget returns.
    EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_FREE_BASE)->m_color.at(3), 0.0f);
    EXPECT_EQ(bar.GetInternalWidget(), bar.GetPartsWidget(Toolbar::OBJ_FREE_BASE));
    // The background is a draw object of the bar, not a child widget. Code that walks the parts
    // must expect null for OBJ_BG and use GetBgObj instead.
    EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_BG), nullptr);
    EXPECT_EQ(bar.GetBgObj()->GetSize().extract_x(), 100.0f);
}

// One bar goes through all rows, so each type is applied on top of the one before. Both holders
// are shown at the start, get hidden along the way and must come back, which shows that
// SetNaviType sets both alphas on every call.
TEST(Toolbar, NaviTypeShowsTheActiveHolders) {
    struct Row {
        Toolbar::NaviType type;
        float next, prev;
    } rows[] = {{Toolbar::NAVI_TYPE_PREV_ONLY, 0, 1},
                {Toolbar::NAVI_TYPE_NONE, 0, 0},
                {Toolbar::NAVI_TYPE_NEXT_ONLY, 1, 0},
                {Toolbar::NAVI_TYPE_NEXT_AND_PREV, 1, 1}};
    Toolbar bar(nullptr, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        bar.SetNaviType(r.type);
        EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT)->m_show_alpha, r.next);
        EXPECT_EQ(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV)->m_show_alpha, r.prev);
    }
}

TEST(Toolbar, AttachedButtonsAndTheHolderFollowingIt) {
    Toolbar bar(nullptr, nullptr);
    Widget* holder = bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT);
    Widget* b1 = new Widget(&bar, nullptr);
    Widget* b2 = new Widget(&bar, nullptr);
    b1->SetSize(v4(48, 32, 0, 0));
    b2->SetSize(v4(20, 20, 0, 0));
    EXPECT_EQ(bar.AttachNaviButton(nullptr, Toolbar::NAVI_BTN_NEXT), nullptr);
    EXPECT_EQ(bar.AttachNaviButton(b1, static_cast<Toolbar::NaviBtnId>(5)), nullptr);
    // Null is also the answer to a successful attach when the slot was empty. The return value is
    // the button that was replaced, so it cannot be used to detect the rejected null button or the
    // out-of-range id above.
    EXPECT_EQ(bar.AttachNaviButton(b1, Toolbar::NAVI_BTN_NEXT), nullptr);
    EXPECT_EQ(holder->GetSize(Widget::GET_CURRENT), v4(48, 32, 0, 0));
    EXPECT_EQ(bar.AttachNaviButton(b2, Toolbar::NAVI_BTN_NEXT), b1);
    Widget::UpdateRestruct();
    // The replaced button stays a child of the holder. Attaching does not remove or destroy it, so
    // a caller that swaps buttons still has to deal with the one it gets back.
    EXPECT_EQ(b1->m_parent, holder);
    EXPECT_EQ(b2->m_parent, holder);
    b2->SetSize(v4(64, 32, 0, 0));
    // Attaching copied the button's size to the holder at once, but a later resize reaches it
    // through the layouter, which the test marks dirty by hand before running one frame.
    holder->m_layouter->SetDirty(1);
    Frames(bar, 1);
    EXPECT_EQ(holder->GetSize(Widget::GET_CURRENT), v4(64, 32, 0, 0));
    EXPECT_EQ(bar.DetachNaviButton(Toolbar::NAVI_BTN_NEXT), b2);
    EXPECT_EQ(bar.DetachNaviButton(Toolbar::NAVI_BTN_NEXT), nullptr);
}

TEST(Toolbar, PartAccessors) {
    Toolbar bar(nullptr, nullptr);
    quv::graph::SurfacePtr none;
    EXPECT_EQ(bar.SetTexture(none, Toolbar::OBJ_BG, 0), 0);
    // A null texture can be set on both parts, but reading it back differs: the background reports
    // -1 when it has none, while the free base reports 0.
    EXPECT_EQ(bar.GetTexture(none, Toolbar::OBJ_BG, 0), -1);
    EXPECT_EQ(bar.SetTexture(none, Toolbar::OBJ_FREE_BASE, 0), 0);
    EXPECT_EQ(bar.GetTexture(none, Toolbar::OBJ_FREE_BASE, 0), 0);
    EXPECT_EQ(bar.SetTexture(none, 4, 0), -1);
    // 4 is not a valid part here: the setter above fails with -1 and this getter answers zero. The
    // background is refused for position too, since it has no widget to move.
    EXPECT_EQ(bar.GetPartsPos(4, Widget::GET_CURRENT, nullptr, kZero), kZero);
    EXPECT_EQ(bar.SetPartsPos(Toolbar::OBJ_BG, kZero, nullptr, Widget::ANIM_MOVE, 0), -1);
    EXPECT_EQ(
        bar.SetPartsSize(Toolbar::OBJ_FREE_BASE, v4(7, 8, 0, 0), nullptr, Widget::ANIM_SIZE, 0), 0);
    EXPECT_EQ(bar.GetPartsSize(Toolbar::OBJ_FREE_BASE, Widget::GET_CURRENT), v4(7, 8, 0, 0));
    EXPECT_EQ(bar.GetPartsColor(Toolbar::OBJ_BG), kZero);
}

TEST(Toolbar, NavigationLayoutsOfA400By60Bar) {
    // Origin at the bar's centre, y up, item margin 10: the usable area runs from -190 to 190 and
    // from -20 to 20. Aligned left, prev is 40 wide and centred at -190 + 20 = -170, ending at
    // -150. After a gap of 10, next is centred at -120 and ends at -100, so the free rectangle
    // starts at -90.
    struct Row {
        Toolbar::NaviLayoutType layout;
        float prev, next;  // holder centres on the layout axis
        Toolbar::Rect rect;
        // Size and centre of the free rectangle. Aligned left it spans -90 to 190, so it is 280
        // wide with its centre at 50.
        v4 free_size, free_pos;
    } rows[] = {
        {Toolbar::NAVI_LAYOUT_ALIGN_LEFT,
         -170,
         -120,
         {-90, 20, 190, -20},
         v4(280, 40, 0, 0),
         v4(50, 0, 0, 0)},
        {Toolbar::NAVI_LAYOUT_ALIGN_RIGHT,
         120,
         170,
         {-190, 20, 90, -20},
         v4(280, 40, 0, 0),
         v4(-50, 0, 0, 0)},
        {Toolbar::NAVI_LAYOUT_HORIZONTAL_BOTH_ENDS,
         -170,
         170,
         {-140, 20, 140, -20},
         v4(280, 40, 0, 0),
         v4(0, 0, 0, 0)},
        {Toolbar::NAVI_LAYOUT_ALIGN_BOTTOM,
         -15,
         0,
         {-190, 20, 190, 10},
         v4(380, 10, 0, 0),
         v4(0, 15, 0, 0)},
        {Toolbar::NAVI_LAYOUT_ALIGN_TOP,
         -5,
         15,
         {-190, -20, 190, -20},
         v4(380, 0, 0, 0),
         v4(0, -20, 0, 0)},
        {Toolbar::NAVI_LAYOUT_VERTICAL_BOTH_ENDS,
         -15,
         15,
         {-190, 0, 190, 0},
         v4(380, 0, 0, 0),
         v4(0, 0, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layout);
        Toolbar bar(nullptr, nullptr);
        bar.SetSize(v4(400, 60, 0, 0));
        // This relies on the enumerators' order: the vertical layouts must stay at or after
        // NAVI_LAYOUT_ALIGN_TOP, or a row would be checked on the wrong axis.
        const bool vertical = r.layout >= Toolbar::NAVI_LAYOUT_ALIGN_TOP;
        // Vertical rows use holders 10 (prev) and 0 or 10 high, so both fit a 60-high bar.
        const float prev_h = 10, next_h = r.layout == Toolbar::NAVI_LAYOUT_ALIGN_BOTTOM ? 0 : 10;
        bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV)->SetSize(v4(40, prev_h, 0, 0));
        bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT)->SetSize(v4(40, next_h, 0, 0));
        bar.SetNaviLayoutType(r.layout);
        Frames(bar);
        const int axis = vertical ? 1 : 0;
        EXPECT_FLOAT_EQ(Pos(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV)).at(axis), r.prev);
        EXPECT_FLOAT_EQ(Pos(bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT)).at(axis), r.next);
        const Toolbar::Rect& got = bar.GetFreeBaseRect();
        EXPECT_FLOAT_EQ(got.left, r.rect.left);
        EXPECT_FLOAT_EQ(got.top, r.rect.top);
        EXPECT_FLOAT_EQ(got.right, r.rect.right);
        EXPECT_FLOAT_EQ(got.bottom, r.rect.bottom);
        Widget* free_base = bar.GetPartsWidget(Toolbar::OBJ_FREE_BASE);
        EXPECT_EQ(free_base->GetSize(Widget::GET_CURRENT), r.free_size);
        EXPECT_FLOAT_EQ(Pos(free_base).at(0), r.free_pos.at(0));
        EXPECT_FLOAT_EQ(Pos(free_base).at(1), r.free_pos.at(1));
    }
}

TEST(Toolbar, NextOnlyAndManualModes) {
    Toolbar bar(nullptr, nullptr);
    bar.SetSize(v4(400, 60, 0, 0));
    Widget* prev = bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_PREV);
    Widget* next = bar.GetPartsWidget(Toolbar::OBJ_NAVI_BTN_BASE_NEXT);
    Widget* free_base = bar.GetPartsWidget(Toolbar::OBJ_FREE_BASE);
    prev->SetSize(v4(40, 40, 0, 0));
    next->SetSize(v4(40, 40, 0, 0));
    prev->SetPos(v4(3, 0, 0, 1));
    bar.SetNaviType(Toolbar::NAVI_TYPE_NEXT_ONLY);
    Frames(bar);
    // A hidden prev takes no room, so next moves into the first place, -190 + 20 = -170. The
    // layout also leaves prev's own position alone, which is why the 3 set above survives.
    EXPECT_FLOAT_EQ(Pos(next).at(0), -170.0f);
    EXPECT_FLOAT_EQ(Pos(prev).at(0), 3.0f);
    EXPECT_EQ(prev->m_show_alpha, 0.0f);

    free_base->SetPos(v4(11, 0, 0, 1));
    // Manual mode for the free base stops only its own placement; the navigation layout goes on
    // and moves next to 190 - 20 = 170.
    bar.SetFreeBaseLayoutType(Toolbar::FREE_BASE_LAYOUT_MANUAL);
    bar.SetNaviLayoutType(Toolbar::NAVI_LAYOUT_ALIGN_RIGHT);
    Frames(bar);
    EXPECT_FLOAT_EQ(Pos(next).at(0), 170.0f);
    EXPECT_FLOAT_EQ(Pos(free_base).at(0), 11.0f);

    // Switching to manual leaves next where the last layout put it. The free rectangle no longer
    // keeps room for it: its right edge is 200 - 10 = 190, although next still covers 150 to 190.
    bar.SetNaviLayoutType(Toolbar::NAVI_LAYOUT_MANUAL);
    Frames(bar);
    EXPECT_FLOAT_EQ(Pos(next).at(0), 170.0f);
    EXPECT_FLOAT_EQ(bar.GetFreeBaseRect().right, 190.0f);  // reset to the inset rectangle
}

}  // namespace
}  // namespace quv_widget_test
