// The file list: reading its sources once a frame, the item steps with and without
// visualizers, focus requests, the drag gate and the source calls around list callbacks.
#include "file_list_fixture.h"

#include "misc/timer/timer.h"
#include "widget/w_list_item.h"

namespace quv_ui_test {
namespace {

using quv::ui::ListItem;
using quv::ui::filelist::CellListAccessor;
using quv::ui::filelist::IDPair;
using quv::ui::filelist::SegmentListAccessor;
using quv::ui::filelist::SegmentSourcePtr;

class FileListTest : public FileListFixture {
protected:
    // Outlives the list, which may delete a timer it was handed as late as its own end.
    bool timer_deleted[2] = {false, false};
};

// A timer that reports its deletion.
struct WatchedTimer : quv::Timer {
    // The destructor writes through this pointer, so the flag must live longer than the timer. The
    // tests pass elements of the fixture's array because a timer still held by the list can be
    // deleted after the test body's locals have gone.
    explicit WatchedTimer(bool* deleted) : Timer(0.1f), m_deleted(deleted) {}
    ~WatchedTimer() override { *m_deleted = true; }
    bool* m_deleted;
};

TEST_F(FileListTest, RecordsAndTypeNames) {
    EXPECT_STREQ(FileList::TypeName(), "file_list");
    EXPECT_TRUE(list->IsInherit(FileList::TypeName()));
    EXPECT_TRUE(list->IsInherit(quv::ui::ListView::TypeName()));
    EXPECT_STREQ(quv::ui::g_factoryFileList.m_name, "file_list");
    quv::ui::filelist::SegmentSource s;
    quv::ui::filelist::CellSource c;
    quv::ui::filelist::Visualizer v;
    EXPECT_STREQ(s.GetTypeName(), "segment_source");
    EXPECT_STREQ(c.GetTypeName(), "cell_source");
    EXPECT_STREQ(v.GetTypeName(), "visualizer");
    EXPECT_FALSE(c.IsInherit(s.GetTypeName()));
    // The base behaviours.
    EXPECT_EQ(c.GetID(3), -1);
    EXPECT_FALSE(c.IsDraggable());
    EXPECT_EQ(c.GetVisualSize().extract_y(), quv::ui::filelist::DEFAULT_VISUAL_SIZE);
    EXPECT_EQ(s.GetCellSource(0, 0).get(), nullptr);
    EXPECT_EQ(v.GetListItem(), nullptr);
    EXPECT_EQ(quv::ui::filelist::GetCellID(nullptr), -1);
    // No source has been set, so there are no segments and index 0 is as far out of range as -1;
    // both answer -1.
    EXPECT_EQ(list->GetSegmentID(0), -1);
    EXPECT_EQ(list->GetSegmentID(-1), -1);
}

TEST_F(FileListTest, ASourceIsReadOnlyWhileDirty) {
    auto* s = new ScriptedSegmentSource(&calls);
    // Cleared before the list gets the source, so that the first frame finds nothing to read and
    // the segment count stays 0.
    s->m_dirty = false;
    s->m_cells.emplace_back(Cells("a", 5));
    list->SetSegmentSource(SegmentSourcePtr(s));
    RunFrame();
    EXPECT_EQ(list->GetSegmentNum(), 0);
    EXPECT_TRUE(calls.empty());

    s->m_dirty = true;
    RunFrame();
    ASSERT_EQ(list->GetSegmentNum(), 1);
    EXPECT_EQ(list->GetSegmentID(0), 100);
    EXPECT_EQ(list->GetCellNum(0), 5);
    EXPECT_EQ(list->GetCellSizeDefault(0).extract_y(), 40.0f);
    // Segments are read completely before cells, because cell source a only has a place in the
    // list once its segment has been inserted.
    EXPECT_EQ(calls, (CallLog{"segments update", "segments updated", "a update", "a updated"}));
    calls.clear();
    RunFrame();
    EXPECT_TRUE(calls.empty());

    // Setting a source again clears the list even when it is the same source.
    list->SetSegmentSource(list->GetSegmentSource());
    // Checked without running a frame: the clearing happens inside SetSegmentSource itself, and
    // only a later read could fill the list again.
    EXPECT_EQ(list->GetSegmentNum(), 0);
    EXPECT_EQ(list->GetSegmentSource().get(), s);
}

TEST_F(FileListTest, ASegmentWithoutCellSourceGetsPlainItemsWithoutId) {
    auto* s = new ScriptedSegmentSource(&calls);
    s->m_cells.emplace_back();  // no cell source
    // With no cell source to report a count, the segment hook inserts the three cells itself. This
    // relies on segment 0 already being in the list when the hook runs.
    s->m_on_update = [this](SegmentListAccessor&) { list->InsertCell(0, 0, 3); };
    list->SetSegmentSource(SegmentSourcePtr(s));
    RunFrame();
    EXPECT_EQ(list->GetCellSizeDefault(0).extract_y(), 1.0f);  // the list view's default
    ListItem* item = list->GetListItem(0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(quv::ui::filelist::GetCellID(item), -1);
    EXPECT_EQ(quv::ui::filelist::GetVisualizer(item).get(), nullptr);
    EXPECT_EQ(list->GetCellSource(0).get(), nullptr);
}

TEST_F(FileListTest, DirtySegmentAndCellSourcesShareOneBlockedPass) {
    ScriptedCellSource* a = Cells("a", 3);
    std::vector<int> seen_blocks;
    std::vector<int> seen_generated;
    a->m_on_update = [&](CellListAccessor&) {
        seen_blocks.push_back(list->m_block_count);
        seen_generated.push_back(list->GetGeneratedNum());
    };
    // Only a has the hook, and one entry in each vector shows it was updated once. The block count
    // it saw is 1, not 2, although segments and cells were both being read: the whole read sits
    // inside a single block.
    Feed({a, Cells("b", 2)});
    EXPECT_EQ(seen_blocks, std::vector<int>{1});
    // Nothing is generated until the one pass after every change.
    EXPECT_EQ(seen_generated, std::vector<int>{0});
    EXPECT_EQ(list->m_block_count, 0);
    // 3 cells of a and 2 of b, all generated once the block count is back to 0.
    EXPECT_EQ(list->GetGeneratedNum(), 5);
}

TEST_F(FileListTest, TheLastFocusRequestOfAFrameWins) {
    ScriptedCellSource* a = Cells("a", 20);
    ScriptedCellSource* b = Cells("b", 20);
    bool& first_deleted = timer_deleted[0];
    bool& second_deleted = timer_deleted[1];
    a->m_on_update = [&](CellListAccessor& acc) {
        acc.SetFocus(4, FileList::FOCUS_ALIGN_TYPE_HEAD, new WatchedTimer(&first_deleted));
    };
    b->m_on_update = [&](CellListAccessor& acc) {
        acc.SetFocus(7, FileList::FOCUS_ALIGN_TYPE_CENTER, new WatchedTimer(&second_deleted));
    };
    Feed({a, b});
    // Both requests fall in the same frame, segment 0 first. Cell 4 of segment 0 is therefore
    // replaced by cell 7 of segment 1 before anything is focused, and the log holds one focus
    // call. The replaced request's timer has to be deleted along with it, or it would leak.
    EXPECT_EQ(Calls("focus"), (CallLog{"focus 1,7"}));
    EXPECT_TRUE(first_deleted);
    EXPECT_FALSE(second_deleted);  // handed to the list view
}

TEST_F(FileListTest, GetExistsListsWhatIsGenerated) {
    ScriptedCellSource* a = Cells("a", 3, 10);
    ScriptedCellSource* b = Cells("b", 2, 20);
    ScriptedCellSource* empty = Cells("e", 0);
    // cells_e starts with a made-up entry, so finding it empty at the end proves that GetExists
    // replaces the vector's contents instead of appending to them.
    std::vector<IDPair> segs, cells_b, cells_e = {{1, 1}};
    auto* s = Feed({a, b, empty});
    // The hooks are set after the first read, when items have been generated; during that read
    // there would be nothing to list. Marking the sources dirty again makes the next frame call
    // them.
    s->m_dirty = b->m_dirty = empty->m_dirty = true;
    s->m_on_update = [&](SegmentListAccessor& acc) { acc.GetExists(segs); };
    b->m_on_update = [&](CellListAccessor& acc) { acc.GetExists(cells_b); };
    empty->m_on_update = [&](CellListAccessor& acc) { acc.GetExists(cells_e); };
    RunFrame();
    // Three segments were fed but two are listed: the third has no cells, so nothing of it is
    // generated.
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].m_id, 100);
    EXPECT_EQ(segs[0].m_index, 0);
    EXPECT_EQ(segs[1].m_id, 101);
    EXPECT_EQ(segs[1].m_index, 1);
    ASSERT_EQ(cells_b.size(), 2u);
    EXPECT_EQ(cells_b[0].m_id, 20);
    EXPECT_EQ(cells_b[1].m_id, 21);
    EXPECT_EQ(cells_b[1].m_index, 1);
    EXPECT_TRUE(cells_e.empty());
}

TEST_F(FileListTest, DisposeLeavesVisualizerItemsToTheirVisualizer) {
    ScriptedCellSource* a = Cells("a", 2, 50);
    a->m_visualize = true;
    auto* s = Feed({a});
    s->m_on_update = [this](SegmentListAccessor&) { list->InsertCell(0, 2, 1); };
    ListItem* shown = list->GetListItem(0, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(quv::ui::filelist::GetCellID(shown), 50);
    EXPECT_EQ(a->m_live, 2);
    EXPECT_EQ(Calls("start"), (CallLog{"start 50", "start 51"}));

    // The item the visualizer made stays alive through the dispose until its visualizer goes,
    // and its slot no longer names the visualizer.
    quv::ui::filelist::VisualizerPtr keep = quv::ui::filelist::GetVisualizer(shown);
    // The test's own reference is still held here, so deleting the cell stops the visualizer
    // without ending it: the live count stays at 2 and the item is not destroyed.
    list->DeleteCell(0, 0, 1);
    EXPECT_EQ(Calls("stop"), (CallLog{"stop 50"}));
    EXPECT_FALSE(shown->IsDestroy());
    EXPECT_EQ(quv::ui::filelist::GetVisualizer(shown).get(), nullptr);
    EXPECT_EQ(a->m_live, 2);
    // Dropping the last reference ends the visualizer of cell 50, which takes its item with it.
    // The count goes from 2 to 1 because cell 51 is still in the list.
    keep = quv::ui::filelist::VisualizerPtr();
    EXPECT_EQ(a->m_live, 1);
    EXPECT_TRUE(shown->IsDestroy());
}

TEST_F(FileListTest, DisposeDestroysPlainItems) {
    Feed({Cells("a", 2)});
    ListItem* plain = list->GetListItem(0, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(quv::ui::filelist::GetCellID(plain), 1);
    list->DeleteCell(0, 1, 1);
    // No frame runs between the delete and this check. Destruction is deferred, so the pointer can
    // still be asked whether the item is marked.
    EXPECT_TRUE(plain->IsDestroy());
}

TEST_F(FileListTest, DestroyingTheListStopsAndReleasesEveryVisualizer) {
    ScriptedCellSource* a = Cells("a", 3);
    a->m_visualize = true;
    // A reference of the test's own keeps the source alive past the list, since m_live is read
    // from it after the delete.
    quv::ui::filelist::CellSourcePtr hold(a);
    Feed({a});
    ASSERT_EQ(a->m_live, 3);
    delete list;  // the destructor itself, not the deferred destroy
    list = nullptr;
    EXPECT_EQ(Calls("stop").size(), 3u);
    EXPECT_EQ(a->m_live, 0);
}

TEST_F(FileListTest, SourcesHearOfMovesAndDragsBeforeTheCallbacks) {
    ScriptedCellSource* a = Cells("a", 4);
    Feed({a});
    LogCallbacks();
    // Feeding the list has already logged the update calls; they are cleared so that the
    // comparison sees only the move.
    calls.clear();
    list->MoveCell(0, 0, 2);
    RunCallbacks();
    EXPECT_EQ(calls, (CallLog{"a moved 0,2", "CB moved 0,0,2"}));
}

TEST_F(FileListTest, ACellOfANonDraggableSourceIsNotDragged) {
    Feed({Cells("a", 4)});
    LogCallbacks();
    calls.clear();
    list->BeginDrag(0, 1, 0);
    list->BeginDrag(5, 0, 0);  // no such segment
    RunCallbacks();
    // The refusal comes before the drag begins: no cell is held, and neither the source nor the
    // callbacks hear anything.
    EXPECT_EQ(list->GetDragCell(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FileListTest, ADraggableSourceHearsOfTheDragBeforeEachCallback) {
    ScriptedCellSource* a = Cells("a", 4);
    a->m_draggable = true;
    Feed({a});
    LogCallbacks();
    calls.clear();
    list->BeginDrag(0, 1, 0);
    // Delivers the start callback before the drag ends, so each source call is followed by its own
    // callback. The cell never changes place, so it is dropped at index 1 with no move logged.
    RunCallbacks();
    list->EndDrag(0);
    RunCallbacks();
    EXPECT_EQ(calls, (CallLog{"a drag 1", "CB start 0,1,0", "a drop 1", "CB stop 0,1,0"}));
}

TEST_F(FileListTest, AListMadeBeforeTheManagerIsNotCounted) {
    // The fixture's list was counted by the manager and would keep it up. Its destruction is
    // deferred, so frames must run before Finalize can succeed.
    list->DestroyWidget();
    list = nullptr;
    Frames(4);
    Manager::Finalize();
    // Made while the manager is down, so it has no count to take. If its destructor released one
    // anyway, the manager's count would no longer match the lists alive.
    auto* early = new FileList(scene, nullptr);
    Manager::Initialize(Manager::InitParam());
    delete early;  // gives back nothing it did not take
    Manager::Finalize();
    EXPECT_FALSE(Manager::IsInitialized());
    // Leaves the manager running, as the test found it.
    Manager::Initialize(Manager::InitParam());
}

TEST_F(FileListTest, ALivingListKeepsTheManagerUp) {
    // The fixture's list was made while the manager was up and holds a count, so this call returns
    // with the manager still running.
    Manager::Finalize();
    EXPECT_TRUE(Manager::IsInitialized());
}

}  // namespace
}  // namespace quv_ui_test
