// Reordering a list view's cells by drag: start and stop, drag limits per layout, the drop
// index of each layout, moves with their callbacks, auto-scroll and drags cut short.
#include "expect_v4.h"
#include "list_view_fixture.h"

namespace quv_ui_test {
namespace {

using quv::ui::ListItem;
using quv::ui::Widget;
using quv::ui::listview::Cell;

class ListViewDragTest : public ListViewFixture {
protected:
    void SetUp() override {
        ListViewFixture::SetUp();
        Listen(list, ListView::CB_LIST_VIEW_BEGIN, ListView::CB_LIST_VIEW_END);
    }
    // Starts dragging (segment, cell) with touch slot 0.
    void Begin(int32_t s, int32_t c) {
        list->BeginDrag(s, c, 0);
        RunCallbacks();
    }
    // One drag step of the dragged item to (x, y), as the item reports it.
    void StepTo(float x, float y) {
        Cell* cell = list->GetDragCell();
        ASSERT_NE(cell, nullptr);
        cell->GetListItem()->SetPos_core(v4(x, y, 0, 0), 0);
        list->OnCellDragMove(cell);
        RunCallbacks();
    }
    int32_t DragIndex() {
        Cell* cell = list->GetDragCell();
        return cell ? cell->m_index : -1;
    }
    // The callbacks raised since the last call, as (code, d0, d1, d2).
    std::vector<std::vector<int32_t>> Raised() {
        std::vector<std::vector<int32_t>> out;
        for (const auto& r : log) out.push_back({r.code, r.d[0], r.d[1], r.d[2]});
        log.clear();
        return out;
    }
    static constexpr int32_t kMoved = ListView::CB_LIST_VIEW_CELL_MOVED;
    static constexpr int32_t kStart = ListView::CB_LIST_VIEW_DRAG_START;
    static constexpr int32_t kStop = ListView::CB_LIST_VIEW_DRAG_STOP;
};

TEST_F(ListViewDragTest, DraggingPastANeighbourSwapsThemAndTheNeighbourGlides) {
    Fill(5);
    ListItem* dragged = list->GetListItem(0, 2);
    ListItem* neighbour = list->GetListItem(0, 3);
    Begin(0, 2);
    ASSERT_EQ(list->GetDragCell(), list->GetCellMap()->Find(0, 2));
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kStart, 0, 2, 0}}));
    // Along the column only, between the first and the last slot centre.
    EXPECT_EQ(dragged->m_drag_mode, Widget::DRAG_MOVE_LINE_PARENT_Y);
    v4 lo, hi;
    dragged->GetDragMin(lo);
    dragged->GetDragMax(hi);
    ExpectNearV4(lo, 0, -180, 0, 0);
    ExpectNearV4(hi, 0, -20, 0, 0);

    StepTo(0, -141);
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kMoved, 0, 2, 3}}));
    EXPECT_EQ(list->GetListItem(0, 3), dragged);
    EXPECT_EQ(list->GetListItem(0, 2), neighbour);
    // The neighbour glides up by one cell; the dragged item stays under the finger.
    EXPECT_EQ(neighbour->GetPos(Widget::GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0)).extract_y(),
              -100.0f);
    EXPECT_EQ(neighbour->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_y(), -140.0f);
    EXPECT_EQ(ItemPos(0, 3).extract_y(), -141.0f);

    // A step that does not move does nothing.
    StepTo(0, -141);
    EXPECT_TRUE(Raised().empty());

    // Released, it glides into its final slot and the stop names it.
    list->EndDrag(0);
    RunCallbacks();
    EXPECT_EQ(list->GetDragCell(), nullptr);
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kStop, 0, 3, 0}}));
    EXPECT_EQ(dragged->GetPos(Widget::GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0)).extract_y(),
              -140.0f);
    EXPECT_FALSE(dragged->IsGrabbed());
}

TEST_F(ListViewDragTest, BeyondTheLastSlotTheCellStaysLast) {
    Fill(5);
    Begin(0, 1);
    log.clear();
    StepTo(0, -400);
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kMoved, 0, 1, 4}}));
    EXPECT_EQ(DragIndex(), 4);
}

TEST_F(ListViewDragTest, DropIndexOfVariableCellsTurnsAtTheNeighboursCentre) {
    // Heights 40, 80, 40, 60, 40: leading edges 0, 40, 120, 160, 220.
    const float heights[] = {40, 80, 40, 60, 40};
    struct Row {
        int32_t cell;
        float y;
        int32_t drop;
    } rows[] = {
        {1, -99, 1},                 // its lower edge (139) short of cell 2's centre (140)
        {1, -100, 2},                // ... at it
        {3, -171, 3},                // its upper edge (141) short of cell 2's centre going up
        {3, -170, 2}, {3, -100, 1},  // edge 70 past cell 1's centre (80)
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "cell " << row.cell << " at " << row.y);
        list->DestroyWidget();
        list = MakeList(v4(400, 300, 0, 0));
        Listen(list, ListView::CB_LIST_VIEW_BEGIN, ListView::CB_LIST_VIEW_END);
        Fill(5, v4(400, 40, 1, 1), ListView::LAYOUT_TYPE_LIST_VARIABLE);
        for (int32_t i = 0; i < 5; ++i) list->SetCellSize(0, i, v4(400, heights[i], 1, 1));
        Begin(0, row.cell);
        ASSERT_NE(list->GetDragCell(), nullptr);
        StepTo(0, row.y);
        EXPECT_EQ(DragIndex(), row.drop);
        list->EndDrag(0);
    }
}

TEST_F(ListViewDragTest, AGridCellDropsOnTheSlotUnderItsCentre) {
    Fill(12, v4(100, 50, 1, 1), ListView::LAYOUT_TYPE_GRID);  // four to a row
    Begin(0, 0);
    ListItem* item = list->GetListItem(0, 0);
    EXPECT_EQ(item->m_drag_mode, Widget::DRAG_MOVE_PLANE_PARENT_XY);
    v4 lo, hi;
    item->GetDragMin(lo);
    item->GetDragMax(hi);
    ExpectNearV4(lo, -150, -125, 0, 0);
    ExpectNearV4(hi, 150, -25, 0, 0);
    log.clear();
    StepTo(-50, -75);  // second row, second column
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kMoved, 0, 0, 5}}));
}

TEST_F(ListViewDragTest, AHorizontalListDragsAlongItsRow) {
    list->SetScrollType(ListView::SCROLL_TYPE_HORIZONTAL);
    Fill(5, v4(60, 300, 1, 1));
    Begin(0, 0);
    ListItem* item = list->GetListItem(0, 0);
    EXPECT_EQ(item->m_drag_mode, Widget::DRAG_MOVE_LINE_PARENT_X);
    v4 lo, hi;
    item->GetDragMin(lo);
    item->GetDragMax(hi);
    ExpectNearV4(lo, 30, 0, 0, 0);
    ExpectNearV4(hi, 270, 0, 0, 0);
    StepTo(100, 0);
    EXPECT_EQ(DragIndex(), 1);
}

TEST_F(ListViewDragTest, ADragThatCannotStartChangesNothing) {
    Fill(50);
    list->BeginDrag(0, 40, 0);  // not generated
    // Outside event handling there is no hit stack for the item to find its touch on.
    list->BeginDrag(0, 1, -1);
    RunCallbacks();
    EXPECT_EQ(list->GetDragCell(), nullptr);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ListViewDragTest, ASecondDragStopsTheFirstBeforeStarting) {
    Fill(5);
    Begin(0, 1);
    Begin(0, 3);
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{
                            {kStart, 0, 1, 0}, {kStop, 0, 1, 0}, {kStart, 0, 3, 0}}));
    EXPECT_EQ(DragIndex(), 3);
}

TEST_F(ListViewDragTest, ChangesThatDropTheCellsEndTheDrag) {
    const std::function<void(OpenList*)> changes[] = {
        [](OpenList* l) { l->DeleteCell(0, 0, 5); },
        [](OpenList* l) { l->SetItemFactory(nullptr); },
        [](OpenList* l) { l->SetScrollType(ListView::SCROLL_TYPE_HORIZONTAL); },
    };
    int row = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(row++);
        list->DestroyWidget();
        list = MakeList(v4(400, 300, 0, 0));
        Listen(list, ListView::CB_LIST_VIEW_BEGIN, ListView::CB_LIST_VIEW_END);
        Fill(5);
        Begin(0, 2);
        log.clear();
        change(list);
        RunCallbacks();
        EXPECT_EQ(list->GetDragCell(), nullptr);
        EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kStop, 0, 2, 0}}));
    }
}

TEST_F(ListViewDragTest, ADragCellWhoseItemLostItsGrabQuietlyStillStops) {
    Fill(5);
    Begin(0, 2);
    log.clear();
    list->GetListItem(0, 2)->m_grabbed = -1;  // gone without a release report
    list->DeleteCell(0, 2, 1);
    RunCallbacks();
    EXPECT_EQ(list->GetDragCell(), nullptr);
    EXPECT_EQ(Raised(), (std::vector<std::vector<int32_t>>{{kStop, 0, 2, 0}}));
}

TEST_F(ListViewDragTest, AnItemDraggedToTheEdgeScrollsIntoView) {
    Fill(20);
    const float before = ViewPos().extract_y();
    Begin(0, 6);  // centre -260, inside the view's 300
    StepTo(0, -300);
    Frames(12);
    // Scrolled just enough to show the item's lower edge (-320).
    EXPECT_NEAR(ViewPos().extract_y() - before, 20.0f, 0.01f);
}

}  // namespace
}  // namespace quv_ui_test
