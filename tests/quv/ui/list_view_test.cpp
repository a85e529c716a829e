// The list view widget: rebuilds on scroll type and factory changes, size defaults, focus and
// rectangle scrolling, blocked passes, the start of items after placement, callbacks and lists
// built inside another list's pass.
#include "list_view_fixture.h"
#include "widget/w_list_view_param.h"

namespace quv_ui_test {
namespace {

using quv::ui::ListItem;
using quv::ui::Widget;

// A timer that counts its deletion.
struct CountedTimer : quv::Timer {
    // The counter belongs to the test and must outlive the timer, since the destructor writes to
    // it. It shows whether a call kept the timer it was given or deleted it.
    explicit CountedTimer(int* deleted) : m_deleted(deleted) {}
    ~CountedTimer() override { ++*m_deleted; }
    int* m_deleted;
};

class ListViewTest : public ListViewFixture {};

// Setting the type already in use, or a value outside the enum, must leave the items alone. With
// the view centred at 400 and 300 tall it spans 250 to 550, which touches cells 6 to 13, hence
// eight stops and eight disposals after the real change.
TEST_F(ListViewTest, ScrollTypeRebuildsOnlyOnAChange) {
    Fill(20);
    list->SetViewPos(v4(0, 400, 0, 0), nullptr);
    calls.clear();
    list->SetScrollType(ListView::SCROLL_TYPE_VERTICAL);
    list->SetScrollType(static_cast<ListView::ScrollType>(7));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list->GetScrollType(), ListView::SCROLL_TYPE_VERTICAL);
    list->SetScrollType(ListView::SCROLL_TYPE_HORIZONTAL);
    // Every item stopped and disposed, the view settling to the start, new items for the new
    // slots.
    EXPECT_EQ(Count('s'), 8);
    EXPECT_EQ(Count('D'), 8);
    Frames(20);
    EXPECT_EQ(list->GetViewFocus().extract_x(), 200);
    EXPECT_EQ(Generated(), Range(0, 1));  // one cell 400 wide fills the view
    EXPECT_EQ(ItemPos(0, 0).extract_x(), 200);
}

// Each factory writes to its own log, so the five disposals in calls prove that the items went
// back to the factory that made them, although the new one was already being installed.
TEST_F(ListViewTest, NewFactoryDisposesTheOldItemsThroughTheOldOne) {
    Fill(5);
    std::vector<FactoryCall> second;
    auto* next = new RecordingFactory(&second);
    calls.clear();
    list->SetItemFactory(next);
    EXPECT_EQ(Count('D'), 5);
    EXPECT_EQ(second.front().op, 'C');
    Frames(20);
    EXPECT_EQ(second.size(), 10u);  // 5 made, 5 started
    // No factory: a default one makes plain items.
    list->SetItemFactory(nullptr);
    Frames(20);
    // The second factory in turn disposes its own items, cell 0 exactly once, when the default one
    // replaces it.
    EXPECT_EQ(std::count(second.begin(), second.end(), FactoryCall{'D', 0, 0}), 1);
    ASSERT_NE(list->GetListItem(0, 4), nullptr);
    EXPECT_EQ(list->GetListItem(0, 4)->GetSize(0).extract_y(), 40);
    // The fixture's pointer still names the factory replaced at the start of the test, so it is
    // cleared.
    factory = nullptr;
}

TEST_F(ListViewTest, SizeDefaultsAndInvalidSegments) {
    list->InsertSegment(0, 1);
    EXPECT_EQ(list->GetGeneratedNum(), 0);  // inserting a segment runs no pass
    // Components below 1 are raised to 1, so 0.5 and the two zeros read back as 1. The NaN width
    // below reads back as 1 too.
    list->SetCellSizeDefault(0, v4(0.5f, 30, 0, 0));
    EXPECT_TRUE(list->GetCellSizeDefault(0) == v4(1, 30, 1, 1));
    list->SetCellSizeDefault(0, v4(NAN, 30, 1, 1));
    EXPECT_TRUE(list->GetCellSizeDefault(0) == v4(1, 30, 1, 1));
    EXPECT_TRUE(list->GetCellSizeDefault(3) == v4(0, 0, 0, 0));
    EXPECT_TRUE(list->GetCellSize(-1, 0) == v4(0, 0, 0, 0));
    EXPECT_EQ(list->GetCellNum(5), 0);
    EXPECT_EQ(list->GetSegmentLayoutType(5), ListView::LAYOUT_TYPE_LIST);
    EXPECT_EQ(list->GetSegmentHeader(5), nullptr);
    // Indices outside the segments share one fallback property list, so the getter can return a
    // reference for them. The addresses are compared to show that a real segment has its own.
    EXPECT_EQ(&list->GetSegmentPropertyList(5), &list->GetSegmentPropertyList(-1));
    EXPECT_NE(&list->GetSegmentPropertyList(0), &list->GetSegmentPropertyList(-1));
    // An index equal to the generated count is one past the last cell and gives -1 for both
    // fields.
    const ListView::ListPos none = list->GetGeneratedPos(list->GetGeneratedNum());
    EXPECT_EQ(none.m_segment_index, -1);
    EXPECT_EQ(none.m_cell_index, -1);
}

// The focus is the view's centre, and the view is 300 tall. Cell 5 starts at 200, so HEAD gives
// -(200 + 150) = -350 and CENTER -(200 + 20) = -220. TAIL on cell 2 would give -(120 - 150) = 30,
// and is held at -150; HEAD on cell 19 would give -910, and is held at -(800 - 150) = -650.
TEST_F(ListViewTest, SetFocusAlignsTheCellAndNeverPassesTheContent) {
    Fill(20);
    struct Row {
        int32_t segment, cell;
        ListView::FocusAlignType align;
        float focus;
    } rows[] = {
        {0, 5, ListView::FOCUS_ALIGN_TYPE_HEAD, -350},
        {0, 5, ListView::FOCUS_ALIGN_TYPE_CENTER, -220},
        {0, 19, ListView::FOCUS_ALIGN_TYPE_TAIL, -650},
        {0, 2, ListView::FOCUS_ALIGN_TYPE_TAIL, -150},
        {0, 19, ListView::FOCUS_ALIGN_TYPE_HEAD, -650},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.cell << " align " << r.align);
        list->SetFocus(r.segment, r.cell, r.align, nullptr);
        EXPECT_EQ(list->GetViewFocus().extract_y(), r.focus);
    }
    // From 500 to 800 the view cuts into cell 12, which spans 480 to 520, so that cell is
    // generated too.
    EXPECT_EQ(Generated(), Range(12, 20));
    int deleted = 0;
    // The list owns the timer even when the segment doesn't exist: it deletes it and leaves the
    // view where it was.
    list->SetFocus(3, 0, ListView::FOCUS_ALIGN_TYPE_HEAD, new CountedTimer(&deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(list->GetViewFocus().extract_y(), -650);
}

// The rows share one list, and each starts from the view the previous one left. From 150 the
// bottom edge at 360 needs 360 - 150 = 210; from there the top edge at 40 needs 40 + 150 = 190.
// The last rectangle is 500 tall and can't fit in 300, so its centre, 350, is used.
TEST_F(ListViewTest, FocusRectScrollsTheLeastNeeded) {
    Fill(20);
    struct Row {
        const char* name;
        v4 rect;
        float view;
        bool kept_timer;
    } rows[] = {
        {"visible", v4(-200, -40, 200, -80), 150, false},
        {"part out below", v4(-200, -320, 200, -360), 210, true},
        {"above", v4(-200, -40, 200, -80), 190, true},
        {"taller than the view is centred", v4(-200, -100, 200, -600), 350, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int deleted = 0;
        auto* t = new CountedTimer(&deleted);
        t->InitTimer(16, quv::Timer::FUNC_LINEAR, 0, -1, nullptr);
        list->FocusRect(r.rect, t);
        // When no scroll is needed the timer has no use and is deleted at once; otherwise it must
        // still be alive here to drive the move.
        EXPECT_EQ(deleted, r.kept_timer ? 0 : 1);
        Frames(3);
        EXPECT_EQ(ViewPos().extract_y(), r.view);
    }
}

TEST_F(ListViewTest, BlockedInsertsRunOnePassAndItemsStartOncePlaced) {
    list->BlockSync();
    list->InsertSegment(0, 1);
    list->SetCellSizeDefault(0, v4(400, 40, 1, 1));
    for (int i = 0; i < 100; ++i) list->InsertCell(0, i, 1);
    EXPECT_TRUE(calls.empty());
    list->UnblockSync();
    EXPECT_EQ(Count('C'), 8);
    EXPECT_EQ(Count('S'), 8);
    // Every start comes after all creates of the pass, with the item in its slot.
    EXPECT_EQ(calls[7].op, 'C');
    ASSERT_EQ(factory->m_start_pos.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(factory->m_start_pos[i].extract_y(), -20 - 40 * i);
    // Scrolling starts the new cells only, each once.
    list->SetViewPos(v4(0, 190, 0, 0), nullptr);
    list->SetViewPos(v4(0, 230, 0, 0), nullptr);
    EXPECT_EQ(Count('C'), 10);
    EXPECT_EQ(Count('S'), 10);
    EXPECT_EQ(calls.back(), (FactoryCall{'S', 0, 9}));
    // A surplus unblock leaves the list blocked.
    list->UnblockSync();
    list->InsertCell(0, 0, 1);
    EXPECT_EQ(Count('C'), 10);
}

// Of the three moves only the first changes anything, so one callback is expected. It carries the
// segment, the source index and the target after clamping, 4 for the requested 99.
TEST_F(ListViewTest, MoveReportsTheClampedTarget) {
    Fill(5);
    Listen(list, ListView::CB_LIST_VIEW_BEGIN, ListView::CB_LIST_VIEW_END);
    list->MoveCell(0, 1, 99);
    list->MoveCell(0, 2, 2);
    list->MoveCell(4, 0, 1);
    RunCallbacks();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, ListView::CB_LIST_VIEW_CELL_MOVED);
    EXPECT_EQ(log[0].d[0], 0);
    EXPECT_EQ(log[0].d[1], 1);
    EXPECT_EQ(log[0].d[2], 4);
}

TEST_F(ListViewTest, AListBuiltInsideAnotherListsPass) {
    std::vector<OpenList*> inner;
    // Each inner list gets its own factory with a separate log, so filling it doesn't call this
    // hook again. It runs while the outer list is still in its pass, and the checks below show
    // that the outer slots are unaffected.
    factory->m_on_create = [&](auto&, ListItem* item) {
        auto* l = new OpenList(item);
        l->SetSize(v4(400, 40, 0, 0));
        l->SetScrollType(ListView::SCROLL_TYPE_HORIZONTAL);
        l->SetItemFactory(new RecordingFactory(&other_calls));
        Fill(10, v4(100, 40, 1, 1), ListView::LAYOUT_TYPE_LIST, l);
        inner.push_back(l);
    };
    Fill(20);
    factory->m_on_create = nullptr;
    ASSERT_EQ(inner.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemPos(0, i).extract_y(), -20 - 40 * i);
        // Cells 100 wide in a view of 400 make four, however many the list holds.
        EXPECT_EQ(inner[i]->GetGeneratedNum(), 4);
    }
    // Pulled past its start, the outer list stretches with its own effector.
    list->m_hit_id = 0;
    list->m_hit_last = v4(0, -80, 0, 0);
    list->SetViewPos(v4(0, 100, 0, 0), nullptr);
    list->m_hit_id = -1;
    EXPECT_EQ(ItemPos(0, 0).extract_y(), 30);
}

TEST_F(ListViewTest, RecordsAndTypeNames) {
    EXPECT_TRUE(list->IsInherit(ListView::TypeName()));
    EXPECT_TRUE(list->IsInherit(quv::ui::ScrollViewBase::TypeName()));
    EXPECT_STREQ(quv::ui::g_factoryListView.m_name, "list_view");
    // The creators hand back raw pointers, so the test takes ownership of what they make.
    std::unique_ptr<quv::ui::WidgetParam> p(quv::ui::g_factoryListView.m_factory_param());
    EXPECT_STREQ(p->GetParamName(), "list_view_base");
    std::unique_ptr<quv::ui::WidgetStyleParam> s(quv::ui::g_factoryListView.m_factory_style());
    EXPECT_STREQ(s->GetParamName(), "style_list_view");
}

}  // namespace
}  // namespace quv_ui_test
