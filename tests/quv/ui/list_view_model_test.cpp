// The list view's model: cell editing with its clamps, per-cell sizes and their offsets, the
// sorted containers, the cell life cycle, and randomised edits checked against a plain vector.
#include <algorithm>
#include <map>
#include <random>

#include "list_view_fixture.h"

namespace quv_ui_test {
namespace {

using quv::ui::ListItem;
using quv::ui::listview::Cell;
using quv::ui::listview::CellSizeList;

// Items, Sizes and Offsets read the list's state directly, so they show what a call left behind
// without a frame being run first.
class ListModelTest : public ListViewFixture {
protected:
    // Items of the generated cells by index, to follow cells through edits.
    std::map<int32_t, ListItem*> Items(int32_t s = 0) {
        std::map<int32_t, ListItem*> out;
        for (int32_t c : Generated(s)) out[c] = list->GetListItem(s, c);
        return out;
    }
    // The segment must be in the variable layout when this or Offsets is called, since m_size_list
    // is null in the plain list layout.
    std::vector<float> Sizes(int32_t s = 0) {
        std::vector<float> out;
        for (const auto& e : *Seg(s)->m_size_list) out.push_back(e.m_size);
        return out;
    }
    std::vector<float> Offsets(int32_t s = 0) {
        std::vector<float> out;
        for (const auto& e : *Seg(s)->m_size_list) out.push_back(e.m_pos);
        return out;
    }
    // The cells of segment 0 start at 40 each and are then resized one by one, so the offsets
    // become running sums: {10, 20, 30, 40} gives 0, 10, 30, 60.
    void MakeVariable(std::initializer_list<float> sizes) {
        Fill(static_cast<int>(sizes.size()), v4(400, 40, 1, 1),
             ListView::LAYOUT_TYPE_LIST_VARIABLE);
        int i = 0;
        for (float s : sizes) list->SetCellSize(0, i++, v4(400, s, 1, 1));
    }
};

// An insert index is clamped, while a delete index outside the cells turns the call into nothing
// and only the delete's length is cut. From four cells, inserting 3 at 10 gives 7, and deleting
// 100 at 2 leaves cells 0 and 1.
TEST_F(ListModelTest, InsertAndDeleteClampTheirRange) {
    struct Row {
        const char* name;
        bool insert;
        int32_t index;
        size_t count;
        uint32_t total;
    } rows[] = {
        {"insert past the end appends", true, 10, 3, 7},
        {"negative insert goes to the front", true, -1, 3, 7},
        {"insert of none", true, 2, 0, 4},
        {"delete is cut to the count", false, 2, 100, 2},
        {"delete at the count does nothing", false, 4, 3, 4},
        {"negative delete does nothing", false, -1, 3, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        list->Clear();
        Fill(4);
        // The item pointers are taken before the edit because they tell a cell that was shifted
        // from one that was made anew at the same index.
        const auto before = Items();
        if (r.insert)
            list->InsertCell(0, r.index, r.count);
        else
            list->DeleteCell(0, r.index, r.count);
        EXPECT_EQ(Seg(0)->m_cell_total, r.total);
        // Seven cells are fewer than the eight of this size that the view generates, so the
        // generated range must equal the whole segment.
        EXPECT_EQ(Generated(), Range(0, static_cast<int32_t>(r.total)));
        if (r.insert && r.index < 0) {
            // The old cells moved up with their items.
            for (auto [c, item] : before) EXPECT_EQ(list->GetListItem(0, c + 3), item);
        }
        if (!r.insert && r.total == 2) {
            EXPECT_EQ(list->GetListItem(0, 0), before.at(0));
            EXPECT_EQ(list->GetListItem(0, 1), before.at(1));
        }
    }
}

// The target is the index the cell ends up at: moving 1 to 99 is clamped to 4 and leaves the old
// indices as 0, 2, 3, 4, 1. A move onto itself, or from an index that holds no cell, returns false
// and keeps the order.
TEST_F(ListModelTest, MoveCarriesTheItemAndShiftsTheOthers) {
    struct Row {
        int32_t from, to;
        bool moved;
        int32_t clamped;
        std::vector<int32_t> order;  // the old index now at each position
    } rows[] = {
        {1, 99, true, 4, {0, 2, 3, 4, 1}},  {3, 0, true, 0, {3, 0, 1, 2, 4}},
        {2, 2, false, 2, {0, 1, 2, 3, 4}},  {7, 0, false, 0, {0, 1, 2, 3, 4}},
        {-1, 2, false, 2, {0, 1, 2, 3, 4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.from << " -> " << r.to);
        list->Clear();
        Fill(5);
        const auto before = Items();
        int32_t to = r.to;
        // MoveCell takes the target by reference and writes the clamped value back, hence the
        // local copy of the row's value.
        EXPECT_EQ(Seg(0)->MoveCell(r.from, to), r.moved);
        EXPECT_EQ(to, r.clamped);
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(list->GetListItem(0, i), before.at(r.order[i]));
        // The cell map is a second container over the same cells, so a move has to reorder it as
        // well. With a single segment filled, comparing m_index is enough.
        EXPECT_TRUE(
            std::is_sorted(list->GetCellMap()->begin(), list->GetCellMap()->end(),
                           [](const Cell* a, const Cell* b) { return a->m_index < b->m_index; }));
    }
}

// A size belongs to its cell and travels with it, and the offsets are rebuilt around it. Moving 0
// to 2 turns 10, 20, 30, 40 into 20, 30, 10, 40, with starts at 0, 20, 50, 60 and the total still
// 100.
TEST_F(ListModelTest, VariableMoveKeepsSizesWithTheirCellsAndOffsetsContiguous) {
    struct Row {
        int32_t from, to;
        std::vector<float> sizes, offsets;
    } rows[] = {
        {0, 2, {20, 30, 10, 40}, {0, 20, 50, 60}},
        {2, 0, {30, 10, 20, 40}, {0, 30, 40, 60}},
        {3, 1, {10, 40, 20, 30}, {0, 10, 50, 70}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.from << " -> " << r.to);
        list->Clear();
        MakeVariable({10, 20, 30, 40});
        int32_t to = r.to;
        ASSERT_TRUE(Seg(0)->MoveCell(r.from, to));
        EXPECT_EQ(Sizes(), r.sizes);
        EXPECT_EQ(Offsets(), r.offsets);
        EXPECT_EQ(Seg(0)->m_size_list->m_total_size, 100);
    }
}

TEST_F(ListModelTest, SwitchingToVariableAndBack) {
    Fill(5);
    list->SetSegmentLayoutType(0, ListView::LAYOUT_TYPE_LIST_VARIABLE);
    EXPECT_EQ(Offsets(), (std::vector<float>{0, 40, 80, 120, 160}));
    EXPECT_EQ(Seg(0)->m_size_list->m_total_size, 200);
    // The inserted cells take the segment's default size, so seven entries of 40 now add up to
    // 280.
    list->InsertCell(0, 2, 2);
    EXPECT_EQ(Offsets(), (std::vector<float>{0, 40, 80, 120, 160, 200, 240}));
    EXPECT_EQ(Seg(0)->m_size_list->m_total_size, 280);
    EXPECT_TRUE(Seg(0)->SetCellSize(1, v4(0, 10, 0, 0)));
    EXPECT_EQ(Seg(0)->GetCellSize(1).extract_y(), 10);
    // A size that is not a length is stored as none.
    EXPECT_TRUE(Seg(0)->SetCellSize(2, v4(0, -5, 0, 0)));
    EXPECT_EQ(Seg(0)->GetCellSize(2).extract_y(), 0);
    // Cells 0 to 2 measure 40, 10 and 0, so cell 3 starts at 50; a cell without length keeps its
    // entry but takes no room.
    EXPECT_EQ(Offsets()[3], 50);
    list->SetSegmentLayoutType(0, ListView::LAYOUT_TYPE_LIST);
    EXPECT_EQ(Seg(0)->m_size_list, nullptr);
    // Without a size list there is nowhere to keep a size per cell, so the set is refused and the
    // get falls back to the default of 40. The 10 stored earlier is gone.
    EXPECT_FALSE(Seg(0)->SetCellSize(1, v4(0, 10, 0, 0)));
    EXPECT_EQ(Seg(0)->GetCellSize(1).extract_y(), 40);
}

// An entry covers its start but not its end. With starts at 0, 10, 30, 60, offset 10 belongs to
// entry 1 and 29.5 still does, while 30 is entry 2. Offsets outside the content go to the nearest
// entry, so 500 gives entry 3 and not end().
TEST_F(ListModelTest, FindReturnsTheEntryHoldingTheOffset) {
    CellSizeList sizes;
    // On an empty list begin() is also end(), so the result must not be dereferenced before
    // checking that there are entries.
    EXPECT_EQ(sizes.Find(3), sizes.begin());
    for (float s : {10.0f, 20.0f, 30.0f, 40.0f}) sizes.push_back({s, 0});
    sizes.Recompute(0);
    struct Row {
        float pos;
        int index;
    } rows[] = {{0, 0}, {10, 1}, {15, 1}, {29.5f, 1}, {30, 2}, {-5, 0}, {500, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(sizes.Find(r.pos) - sizes.begin(), r.index);
    }
}

TEST_F(ListModelTest, CellLifeCycleThroughTheFactory) {
    Fill(3);
    auto& cells = Seg(0)->m_cell_list;
    // An existing cell is found, not made twice.
    calls.clear();
    Cell* c = cells.CreateCell(1);
    EXPECT_EQ(cells.CreateCell(1), c);
    EXPECT_TRUE(calls.empty());
    // A cell that was never started is disposed without a stop.
    Seg(0)->InsertCell(3, 5);
    Cell* fresh = cells.CreateCell(6);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->m_is_start);
    // The item pointer is saved because the cell is destroyed next, and the item's link back to it
    // is checked afterwards.
    ListItem* item = fresh->m_list_item;
    Seg(0)->DestroyCell(6, 1);
    EXPECT_EQ(calls, (std::vector<FactoryCall>{{'C', 0, 6}, {'D', 0, 6}}));
    // The disposed item no longer names a cell.
    EXPECT_EQ(item->m_cell, nullptr);
    EXPECT_EQ(item->GetCellIndex(), -1);
    // A started cell is stopped, then disposed.
    calls.clear();
    Seg(0)->DestroyCell(0, 1);
    EXPECT_EQ(calls, (std::vector<FactoryCall>{{'s', 0, 0}, {'D', 0, 0}}));
}

TEST_F(ListModelTest, FactoryWithoutItemGeneratesNothingAndIsAskedAgain) {
    factory->m_fail = true;
    Fill(3);
    EXPECT_EQ(list->GetGeneratedNum(), 0);
    // Asked on every pass (the first layout runs one nested in another).
    EXPECT_GE(Count('C'), 3);
    EXPECT_EQ(Count('S'), 0);
    factory->m_fail = false;
    // Changing the margin causes another pass, which asks the factory again for the three cells
    // still without an item.
    list->SetGenerateMargin(v2(0, 1));
    EXPECT_EQ(Generated(), Range(0, 3));
    EXPECT_EQ(Count('S'), 3);
}

// The count has to fit in int32_t. The first insert makes 1 + (max - 6) = max - 5; ten more would
// pass the maximum and are refused whole, not cut, while five reach it exactly. Still only eight
// cells are generated, so the work follows the view and not the count.
TEST_F(ListModelTest, InsertPastTheIndexRangeDoesNothing) {
    Fill(1);
    list->InsertCell(0, 0, 0x7FFFFFFF - 6);
    EXPECT_EQ(list->GetCellNum(0), 0x7FFFFFFF - 5);
    list->InsertCell(0, 0, 10);
    EXPECT_EQ(list->GetCellNum(0), 0x7FFFFFFF - 5);
    list->InsertCell(0, 0, 5);
    EXPECT_EQ(list->GetCellNum(0), 0x7FFFFFFF);
    EXPECT_EQ(Generated(), Range(0, 8));
}

// Positions are cell centres, with y falling downwards: cell 1 spans 40 to 80, so it sits at -60.
TEST_F(ListModelTest, NewCellJumpsThenMovesGlide) {
    Fill(3);
    // Placed at once on the first pass.
    EXPECT_EQ(ItemPos(0, 1).extract_y(), -60);
    EXPECT_EQ(list->GetListItem(0, 1)->FindAnim(quv::ui::Widget::ANIM_MOVE), nullptr);
    ListItem* item = list->GetListItem(0, 1);
    list->InsertCell(0, 0, 1);
    ASSERT_EQ(list->GetListItem(0, 2), item);
    EXPECT_NE(item->FindAnim(quv::ui::Widget::ANIM_MOVE), nullptr);
    // The target is already the new slot, -(80 + 20), while the current position lags behind
    // because no frame has run since the insert.
    EXPECT_EQ(ItemPos(0, 2, quv::ui::Widget::GET_ANIMTARGET).extract_y(), -100);
    EXPECT_GT(ItemPos(0, 2).extract_y(), -100);
    // A free cell stays where the application puts it, and glides home when bound again.
    list->FreeCellPosition(0, 2, true);
    item->SetPos(v4(50, 50, 0, 0));
    // The free state follows the cell, not the index: this insert turns cell 2 into cell 3, and it
    // must be bound again under the new index. Its slot is then -(120 + 20) = -140.
    list->InsertCell(0, 0, 1);
    EXPECT_EQ(ItemPos(0, 3).extract_y(), 50);
    list->FreeCellPosition(0, 3, false);
    EXPECT_EQ(ItemPos(0, 3, quv::ui::Widget::GET_ANIMTARGET).extract_y(), -140);
    Frames(15);
    EXPECT_EQ(ItemPos(0, 3).extract_y(), -140);
}

// Randomised edits over a list segment and a variable one, against a vector of cell ids.
TEST_F(ListModelTest, RandomisedEditsMatchAPlainVectorModel) {
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        list->Clear();
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        struct Ref {
            std::vector<int> ids;
            std::vector<float> sizes;
        } ref[2];
        int next_id = 0;
        std::map<ListItem*, int> item_id;
        // This runs inside the list's passes and looks up ids by the new cell's index, so each
        // step must edit the model before calling the list. In the other order it would read stale
        // ids or run past the end.
        factory->m_on_create = [&](auto& p, ListItem* item) {
            item_id[item] = ref[p.segment_index].ids[p.cell_index];
        };
        list->BlockSync();
        list->InsertSegment(0, 2);
        list->SetCellSizeDefault(0, v4(400, 40, 1, 1));
        list->SetCellSizeDefault(1, v4(400, 30, 1, 1));
        list->SetSegmentLayoutType(1, ListView::LAYOUT_TYPE_LIST_VARIABLE);
        list->UnblockSync();
        for (int step = 0; step < 300; ++step) {
            const int s = pick(0, 1);
            Ref& r = ref[s];
            const int n = static_cast<int>(r.ids.size());
            switch (pick(0, 4)) {
                case 0: {
                    const int at = pick(-2, n + 2), count = pick(0, 6);
                    const int c = std::clamp(at, 0, n);
                    std::vector<int> ids;
                    for (int i = 0; i < count; ++i) ids.push_back(next_id++);
                    r.ids.insert(r.ids.begin() + c, ids.begin(), ids.end());
                    if (s == 1) r.sizes.insert(r.sizes.begin() + c, count, 30.0f);
                    list->InsertCell(s, at, count);
                    break;
                }
                case 1: {
                    const int at = pick(-1, n + 1), count = pick(0, 5);
                    if (at >= 0 && at < n && count > 0) {
                        // With n = 4, at = 2 and count = 5 the end is cut to 4, so cells 2 and 3
                        // go.
                        const int e = std::min(n, at + count);
                        r.ids.erase(r.ids.begin() + at, r.ids.begin() + e);
                        if (s == 1) r.sizes.erase(r.sizes.begin() + at, r.sizes.begin() + e);
                    }
                    list->DeleteCell(s, at, count);
                    break;
                }
                case 2: {
                    const int from = pick(-1, n), to = pick(-2, n + 2);
                    if (from >= 0 && from < n) {
                        // The check above guarantees n >= 1, which keeps the clamp's bounds in
                        // order. t counts positions after the erase: from 0 to 2, ids 0, 1, 2, 3
                        // become 1, 2, 0, 3.
                        const int t = std::clamp(to, 0, n - 1);
                        const int id = r.ids[from];
                        r.ids.erase(r.ids.begin() + from);
                        r.ids.insert(r.ids.begin() + t, id);
                        if (s == 1) {
                            const float sz = r.sizes[from];
                            r.sizes.erase(r.sizes.begin() + from);
                            r.sizes.insert(r.sizes.begin() + t, sz);
                        }
                    }
                    list->MoveCell(s, from, to);
                    break;
                }
                case 3:
                    if (s == 1 && n > 0) {
                        const int c = pick(0, n - 1);
                        // Multiples of 5 up to 60 and their sums here are exact in float, so sizes
                        // and offsets can be compared for plain equality.
                        r.sizes[c] = static_cast<float>(pick(1, 12) * 5);
                        list->SetCellSize(1, c, v4(400, r.sizes[c], 1, 1));
                    }
                    break;
                default:
                    // Scrolling moves cells in and out of the view, so items are also disposed and
                    // created between edits, not just shifted.
                    list->SetViewPos(v4(0, static_cast<float>(pick(0, 2000)), 0, 0), nullptr);
                    break;
            }
            // Every generated cell holds the item made for its cell, in order, and the map is
            // exactly the union of the cell lists.
            std::vector<Cell*> all;
            for (int t = 0; t < 2; ++t) {
                const auto& cells = Seg(t)->m_cell_list;
                ASSERT_EQ(Seg(t)->m_cell_total, ref[t].ids.size());
                for (size_t i = 0; i < cells.size(); ++i) {
                    const Cell* c = cells[i].get();
                    if (i > 0) {
                        // Strictly less, so a duplicated index fails just as a wrong order does.
                        ASSERT_LT(cells[i - 1]->m_index, c->m_index);
                    }
                    ASSERT_LT(c->m_index, static_cast<int32_t>(ref[t].ids.size()));
                    // at() throws for an item the callback never recorded, where operator[] would
                    // quietly add id 0.
                    ASSERT_EQ(item_id.at(c->m_list_item), ref[t].ids[c->m_index])
                        << "step " << step;
                    all.push_back(cells[i].get());
                }
            }
            ASSERT_EQ(std::vector<Cell*>(list->GetCellMap()->begin(), list->GetCellMap()->end()),
                      all);
            const auto& sizes = *Seg(1)->m_size_list;
            ASSERT_EQ(sizes.size(), ref[1].sizes.size());
            float pos = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                ASSERT_EQ(sizes[i].m_size, ref[1].sizes[i]);
                ASSERT_EQ(sizes[i].m_pos, pos);
                pos += sizes[i].m_size;
            }
            ASSERT_EQ(sizes.m_total_size, pos);
        }
        // The callback holds references to this seed's ref and item_id, which end with the
        // iteration.
        factory->m_on_create = nullptr;
    }
}

}  // namespace
}  // namespace quv_ui_test
