// The list item: its cell queries, the enclosing-item search, its draw object, the reports of
// grab release and drag moves to its list view, and starting a drag.
#include "list_view_fixture.h"
#include "widget/w_list_item_param.h"
#include "widget/w_scene.h"

namespace quv_ui_test {
namespace {

using quv::ui::Event;
using quv::ui::ListItem;
using quv::ui::Widget;
using quv::ui::listview::Cell;

// A list view that records the reports of its items.
struct ReportingList : OpenList {
    using OpenList::OpenList;
    void OnCellUnGrab(Cell* c) override { ungrabbed.push_back(c); }
    void OnCellDragMove(Cell* c) override { moved.push_back(c); }
    std::vector<Cell*> ungrabbed, moved;
};

class ListItemTest : public ListViewFixture {
protected:
    static bool SendDragMove(ListItem* item) {
        Event e(quv::ui::EV_GESTURE_DRAG_MOVE, item, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        item->HandleGestureMultiEvent(&e);
        return e.IsConsume();
    }
};

TEST_F(ListItemTest, UnboundItemAnswersForNoCell) {
    auto* item = new ListItem(scene, nullptr);
    EXPECT_EQ(item->GetSegmentIndex(), -1);
    EXPECT_EQ(item->GetCellIndex(), -1);
    EXPECT_EQ(item->GetListView(), nullptr);
    item->UpdateGrab(false);
    EXPECT_FALSE(SendDragMove(item));
    // Every event category from 0x20 up, focus included; a press grabs it.
    EXPECT_TRUE(item->IsEnableEvent(0xFFE0u));
    EXPECT_EQ(item->m_grab_mode, Widget::GRAB_AUTO_WITH_PRESS);
    // One background plane.
    EXPECT_NE(item->GetDrawObj(ListItem::OBJ_BG), nullptr);
    EXPECT_EQ(item->GetDrawObj(ListItem::OBJ_LIST_ITEM_END), nullptr);
    quv::graph::SurfacePtr surface;
    EXPECT_EQ(item->SetTexture(surface, 3, 0), -1);
    EXPECT_EQ(item->GetTexture(surface, 3, 0), -1);
    Frames(4);
    EXPECT_EQ(item->m_state, Widget::STATE_READY);
    EXPECT_EQ(item->SetTexture(surface, ListItem::OBJ_BG, 0), 0);
}

TEST_F(ListItemTest, BoundItemReportsToItsListView) {
    auto* reporting = new ReportingList(scene);
    reporting->SetSize(v4(400, 300, 0, 0));
    Fill(5, v4(400, 40, 1, 1), ListView::LAYOUT_TYPE_LIST, reporting);
    ListItem* item = reporting->GetListItem(0, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSegmentIndex(), 0);
    EXPECT_EQ(item->GetCellIndex(), 2);
    EXPECT_EQ(item->GetListView(), reporting);
    EXPECT_TRUE(SendDragMove(item));
    ASSERT_EQ(reporting->moved.size(), 1u);
    EXPECT_EQ(reporting->moved[0], item->m_cell);
    item->UpdateGrab(false);
    EXPECT_EQ(reporting->ungrabbed.size(), 1u);
}

TEST_F(ListItemTest, EnclosingItemIsNeverTheWidgetItself) {
    auto* outer = new ListItem(scene, nullptr);
    auto* inner = new ListItem(outer, nullptr);
    auto* label = new Widget(inner, nullptr);
    EXPECT_EQ(ListItem::GetListItem(inner), outer);
    EXPECT_EQ(ListItem::GetListItem(label), inner);
    EXPECT_EQ(ListItem::GetListItem(outer), nullptr);
    EXPECT_EQ(ListItem::GetListItem(nullptr), nullptr);
}

TEST_F(ListItemTest, BeginDragLeavesNoGrabWhenItCannotStart) {
    auto* item = new ListItem(scene, nullptr);
    item->SetSize(v4(100, 100, 0, 0));
    // No touch on the item.
    EXPECT_FALSE(item->BeginDrag(-1));
    EXPECT_FALSE(item->IsGrabbed());
    // A scene without a camera cannot drag: the grab taken for it is given back.
    auto* bare = new quv::ui::Scene(env, 11, nullptr);
    auto* lone = new ListItem(bare, nullptr);
    EXPECT_FALSE(lone->BeginDrag(2));
    EXPECT_FALSE(lone->IsGrabbed());
}

TEST_F(ListItemTest, RecordAndStyle) {
    EXPECT_STREQ(quv::ui::g_factoryListItem.m_name, "list_item");
    std::unique_ptr<quv::ui::WidgetStyleParam> s(quv::ui::g_factoryListItem.m_factory_style());
    EXPECT_STREQ(s->GetParamName(), "style_list_item");
    auto* style = static_cast<quv::ui::ListItemStyleParam*>(s.get());
    ASSERT_EQ(style->m_children.size(), 1u);
    EXPECT_EQ(style->m_children[0], &style->m_bg_obj);
}

}  // namespace
}  // namespace quv_ui_test
