// The list view's geometry: segment extents and the view box, cell slots of lists and grids on
// both axes, the generated ranges, fixed, floating and disappearing headers, and the ladder
// stretch while the content is pulled past its start.
#include "list_view_fixture.h"

namespace quv_ui_test {
namespace {

using quv::ui::Widget;

class ListLayoutTest : public ListViewFixture {
protected:
    Widget* Header(float extent, bool vertical = true) {
        auto* h = new Widget(scene, nullptr);
        h->SetSize(vertical ? v4(400, extent, 0, 0) : v4(extent, 300, 0, 0));
        return h;
    }
    static v2 XY(const v4& p) { return v2(p.extract_x(), p.extract_y()); }
};

TEST_F(ListLayoutTest, ViewBoxAndSlotsOfListsAndGrids) {
    struct Row {
        const char* name;
        bool horizontal;
        v4 list_size, cell;
        ListView::LayoutType layout;
        int count;
        v4 box;
        v2 focus;
        int probe;
        v2 slot;
    } rows[] = {
        {"vertical list of 3", false, v4(400, 300, 0, 0), v4(400, 40, 1, 1),
         ListView::LAYOUT_TYPE_LIST, 3, v4(-200, 0, 200, -300), v2(0, -150), 2, v2(0, -100)},
        {"vertical list of 20", false, v4(400, 300, 0, 0), v4(400, 40, 1, 1),
         ListView::LAYOUT_TYPE_LIST, 20, v4(-200, 0, 200, -800), v2(0, -150), 1, v2(0, -60)},
        {"horizontal list", true, v4(400, 300, 0, 0), v4(100, 300, 1, 1),
         ListView::LAYOUT_TYPE_LIST, 3, v4(0, 150, 400, -150), v2(200, 0), 2, v2(250, 0)},
        {"vertical grid of 2 a line", false, v4(250, 300, 0, 0), v4(100, 50, 1, 1),
         ListView::LAYOUT_TYPE_GRID, 5, v4(-125, 0, 125, -300), v2(0, -150), 3, v2(50, -75)},
        {"horizontal grid fills columns", true, v4(400, 300, 0, 0), v4(100, 100, 1, 1),
         ListView::LAYOUT_TYPE_GRID, 7, v4(0, 150, 400, -150), v2(200, 0), 4, v2(150, 0)},
        {"horizontal grid, row 2", true, v4(400, 300, 0, 0), v4(100, 100, 1, 1),
         ListView::LAYOUT_TYPE_GRID, 7, v4(0, 150, 400, -150), v2(200, 0), 2, v2(50, -100)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        list->DestroyWidget();
        list = MakeList(r.list_size);
        if (r.horizontal) list->SetScrollType(ListView::SCROLL_TYPE_HORIZONTAL);
        Fill(r.count, r.cell, r.layout);
        EXPECT_TRUE(list->GetViewBox() == r.box);
        const v2 f = list->GetViewFocus();
        EXPECT_EQ(f.extract_x(), r.focus.extract_x());
        EXPECT_EQ(f.extract_y(), r.focus.extract_y());
        const v2 p = XY(ItemPos(0, r.probe));
        EXPECT_EQ(p.extract_x(), r.slot.extract_x());
        EXPECT_EQ(p.extract_y(), r.slot.extract_y());
    }
    // Two cells a line, not two and a half; five cells make three lines.
    EXPECT_EQ(Seg(0)->m_line_cell_num, 3);
    list->DestroyWidget();
    list = MakeList(v4(250, 300, 0, 0));
    Fill(5, v4(100, 50, 1, 1), ListView::LAYOUT_TYPE_GRID);
    EXPECT_EQ(Seg(0)->m_line_cell_num, 2);
    EXPECT_EQ(Seg(0)->m_line_total, 3);
}

TEST_F(ListLayoutTest, EmptyListHasNoBoxAndRefillStartsAgain) {
    Fill(20);
    list->SetViewPos(v4(0, 400, 0, 0), nullptr);
    list->Clear();
    EXPECT_TRUE(list->GetViewBox() == v4(0, 0, 0, 0));
    EXPECT_EQ(list->GetGeneratedNum(), 0);
    Fill(20);
    EXPECT_EQ(list->GetViewFocus().extract_y(), -150);
    EXPECT_EQ(Generated(), Range(0, 8));
}

TEST_F(ListLayoutTest, GeneratedRanges) {
    // 300 high, cells of 50: the range ends on a boundary and takes no seventh cell.
    Fill(20, v4(400, 50, 1, 1));
    EXPECT_EQ(Generated(), Range(0, 6));
    // Scrolled to 400: cells 8 to 14, with a margin of 100 before also 6 and 7.
    list->SetViewPos(v4(0, 550, 0, 0), nullptr);
    EXPECT_EQ(Generated(), Range(8, 14));
    list->SetGenerateMargin(v2(100, 0));
    EXPECT_EQ(Generated(), Range(6, 14));
    list->SetGenerateMargin(v2(0, 100));
    EXPECT_EQ(Generated(), Range(8, 16));
    // A range that meets only a segment's header generates none of its cells.
    list->Clear();
    list->SetGenerateMargin(v2(0, 0));
    list->BlockSync();
    list->InsertSegment(0, 1);
    list->SetCellSizeDefault(0, v4(400, 40, 1, 1));
    list->InsertCell(0, 0, 5);
    list->SetSegmentHeader(0, Header(300), false, false);
    list->UnblockSync();
    EXPECT_EQ(list->GetGeneratedNum(), 0);
}

TEST_F(ListLayoutTest, CellPositionAndIndexQueries) {
    Fill(10);
    const Segment* s = Seg(0);
    struct Row {
        int32_t cell;
        ListView::FocusAlignType align;
        float y;
    } rows[] = {
        {2, ListView::FOCUS_ALIGN_TYPE_HEAD, -80},  {2, ListView::FOCUS_ALIGN_TYPE_CENTER, -100},
        {2, ListView::FOCUS_ALIGN_TYPE_TAIL, -120}, {10, ListView::FOCUS_ALIGN_TYPE_TAIL, 0},
        {-1, ListView::FOCUS_ALIGN_TYPE_HEAD, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cell);
        EXPECT_EQ(s->GetCellPosition(r.cell, r.align).extract_y(), r.y);
    }
    // Points map to their cell; past the end to the count.
    EXPECT_EQ(s->GetCellIndex(v2(0, -81)), 2);
    EXPECT_EQ(s->GetCellIndex(v2(0, -80)), 2);
    EXPECT_EQ(s->GetCellIndex(v2(0, -5000)), 10);
    EXPECT_EQ(s->GetCellIndex(v2(0, 50)), 0);
}

TEST_F(ListLayoutTest, GridIndexClampsToTheCount) {
    list->SetSize(v4(250, 300, 0, 0));
    Fill(5, v4(100, 50, 1, 1), ListView::LAYOUT_TYPE_GRID);
    const Segment* s = Seg(0);
    EXPECT_EQ(s->GetCellIndex(v2(50, -75)), 3);
    EXPECT_EQ(s->GetCellIndex(v2(-50, -125)), 4);
    EXPECT_EQ(s->GetCellIndex(v2(50, -125)), 5);
    EXPECT_EQ(s->GetCellIndex(v2(900, -900)), 5);
    EXPECT_EQ(s->GetCellPosition(3, ListView::FOCUS_ALIGN_TYPE_HEAD).extract_x(), 0);
}

TEST_F(ListLayoutTest, FloatingHeaderFollowsTheTopUntilPushedByItsSegmentEnd) {
    Widget* fixed = Header(30);
    Widget* floating = Header(30);
    list->BlockSync();
    list->InsertSegment(0, 2);
    for (int s = 0; s < 2; ++s) {
        list->SetCellSizeDefault(s, v4(400, 40, 1, 1));
        list->InsertCell(s, 0, 10);
    }
    list->SetSegmentHeader(0, floating, true, false);
    list->SetSegmentHeader(1, fixed, false, false);
    list->UnblockSync();
    auto y = [](Widget* w) { return w->GetPos(0, nullptr, v4(0, 0, 0, 0)).extract_y(); };
    EXPECT_EQ(y(floating), -15);
    EXPECT_EQ(y(fixed), -445);
    EXPECT_EQ(Seg(1)->m_view_offset, -430);
    struct Row {
        float view, floating;
    } rows[] = {{150, -15}, {250, -115}, {550, -415}, {700, -415}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        list->SetViewPos(v4(0, r.view, 0, 0), nullptr);
        EXPECT_EQ(y(floating), r.floating);
        EXPECT_EQ(y(fixed), -445);
    }
    // Setting the same header again changes nothing, flags included.
    list->SetSegmentHeader(0, floating, false, true);
    EXPECT_TRUE(Seg(0)->m_header_floating);
    EXPECT_FALSE(Seg(0)->m_header_disappearance);
}

TEST_F(ListLayoutTest, DisappearingHeaderTakesNoRoomWhileItsSegmentIsEmpty) {
    Widget* header = Header(30);
    list->BlockSync();
    list->InsertSegment(0, 2);
    list->SetCellSizeDefault(0, v4(400, 40, 1, 1));
    list->SetCellSizeDefault(1, v4(400, 40, 1, 1));
    list->InsertCell(1, 0, 3);
    list->SetSegmentHeader(0, header, false, true);
    list->UnblockSync();
    EXPECT_EQ(header->m_show_alpha, 0.0f);
    EXPECT_EQ(ItemPos(1, 0).extract_y(), -20);
    list->InsertCell(0, 0, 1);
    EXPECT_EQ(header->m_show_alpha, 1.0f);
    EXPECT_EQ(ItemPos(1, 0, Widget::GET_ANIMTARGET).extract_y(), -90);
}

TEST_F(ListLayoutTest, PulledPastTheStartTheLadderSpreadsCellsUpToTheFinger) {
    Fill(20);
    // The finger on cell 4 (centre -180) with the content pulled 50 below its start.
    list->m_hit_id = 0;
    list->m_hit_last = v4(0, -180 + 100, 0, 0);
    list->SetViewPos(v4(0, 100, 0, 0), nullptr);
    EXPECT_EQ(list->m_laddar_hit_last, -180);
    // Cell 0 stays at the view's top, the cell under the finger under it, those between spread.
    EXPECT_EQ(ItemPos(0, 0).extract_y() + 100, 150 - 20);
    EXPECT_EQ(ItemPos(0, 4).extract_y(), -180);
    EXPECT_NEAR(ItemPos(0, 3).extract_y(), -140 + 50 - 120 * 50.0f / 180, 1e-3);
    // The range is shifted by the pull: cells 0 to 7 still, none from beyond.
    EXPECT_EQ(Generated(), Range(0, 8));
    // Back at rest exactly at the start: every cell at once, then gliding again.
    list->m_hit_id = -1;
    list->SetViewPos(v4(0, 150, 0, 0), nullptr);
    EXPECT_EQ(ItemPos(0, 0).extract_y(), -20);
    EXPECT_EQ(ItemPos(0, 3).extract_y(), -140);
    EXPECT_EQ(list->GetListItem(0, 3)->FindAnim(Widget::ANIM_MOVE), nullptr);
    list->InsertCell(0, 0, 1);
    EXPECT_NE(list->GetListItem(0, 4)->FindAnim(Widget::ANIM_MOVE), nullptr);
}

TEST_F(ListLayoutTest, ContentThatFitsNeverStretches) {
    Fill(3);
    list->m_hit_id = 0;
    list->m_hit_last = v4(0, -20, 0, 0);
    list->SetViewPos(v4(0, 100, 0, 0), nullptr);
    EXPECT_EQ(list->GetCoordinateEffector(), &list->m_effectors.s_null_effector);
    list->m_hit_id = -1;
}

}  // namespace
}  // namespace quv_ui_test
