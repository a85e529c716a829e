// File lists fed by scripted sources: sources with ids, dirty flags and a shared call log,
// visualizers that count their references and colour their items by cell id.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list_view_fixture.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/thread_id_cache.h"
#include "widget/w_file_list.h"
#include "widget/w_file_list_manager.h"

namespace quv_ui_test {

using CallLog = std::vector<std::string>;

// Opens the file list's synchronisation count and logs its focus requests.
struct OpenFileList : quv::ui::FileList {
    explicit OpenFileList(quv::ui::Widget* parent, CallLog* log)
        : FileList(parent, nullptr), m_log(log) {}
    // Logs before forwarding, so entries caused by the base call come after "focus 0,3" in the
    // log. The real focus change still takes place.
    void SetFocus(int32_t s, int32_t c, FocusAlignType a, quv::Timer* t) override {
        m_log->push_back("focus " + std::to_string(s) + "," + std::to_string(c));
        FileList::SetFocus(s, c, a, t);
    }
    using FileList::m_block_count;
    CallLog* m_log;
};

// Builds one item per cell, coloured by the cell's id; the item goes when the last reference
// does.
class ScriptedVisualizer : public quv::ui::filelist::Visualizer {
public:
    // The bind parameters are copied, while the log and the counter are borrowed. The counter
    // lives in the cell source, which therefore has to outlive its visualizers.
    ScriptedVisualizer(const quv::ui::filelist::VisualizerBindParam& bind, CallLog* log, int* live)
        : m_bind(bind), m_log(log), m_live(live) {
        ++*m_live;
    }
    ~ScriptedVisualizer() override {
        --*m_live;
        // The item is null if GetListItem was never called, and one that is already marked
        // destroyed is not destroyed a second time.
        if (m_item && !m_item->IsDestroy()) m_item->DestroyWidget();
    }
    quv::ui::ListItem* GetListItem() override {
        // Created on the first request and returned again on later ones, so one visualizer never
        // makes two items.
        if (!m_item) {
            m_item = new quv::ui::ListItem(m_bind.m_parent, nullptr);
            m_item->SetSize(quv::math::v4(400, 40, 1, 1));
            // The first argument is fixed at 0, so the colour depends on the id alone. Sources in
            // different segments need different id bases for their cells to be told apart.
            m_item->SetColor32(CellColour(0, static_cast<int32_t>(m_bind.m_id)));
        }
        return m_item;
    }
    void Start() override { m_log->push_back("start " + std::to_string(m_bind.m_id)); }
    void Stop() override { m_log->push_back("stop " + std::to_string(m_bind.m_id)); }

    quv::ui::filelist::VisualizerBindParam m_bind;
    CallLog* m_log;
    int* m_live;
    quv::ui::ListItem* m_item = nullptr;
};

class ScriptedCellSource : public quv::ui::filelist::CellSource {
public:
    ScriptedCellSource(const char* name, CallLog* log) : m_name(name), m_log(log) {}
    bool IsDirty() override { return m_dirty; }
    void Update(quv::ui::filelist::CellListAccessor& a) override {
        m_log->push_back(m_name + " update");
        // The initial cells go in once: the count is zeroed afterwards, so marking the source
        // dirty again doesn't add them a second time.
        if (m_insert) a.Insert(0, m_insert);
        m_insert = 0;
        // Runs after the initial insert and so sees those cells. The dirty flag is cleared after
        // it, so setting the flag inside the hook has no effect.
        if (m_on_update) m_on_update(a);
        m_dirty = false;
    }
    // The id follows the position, not the cell: with a base of 100, index 3 has id 103 whichever
    // cell has been moved there.
    int64_t GetID(int32_t index) override { return m_id_base + index; }
    quv::ui::filelist::VisualizerPtr GetVisualizer(
        quv::ui::filelist::VisualizerBindParam& bind) override {
        // Off by default, so tests of the list's structure get an empty pointer and no items are
        // built.
        if (!m_visualize) return {};
        return quv::ui::filelist::VisualizerPtr(new ScriptedVisualizer(bind, m_log, &m_live));
    }
    // Must match the size ScriptedVisualizer gives its items.
    quv::math::v4 GetVisualSize() override { return quv::math::v4(400, 40, 1, 1); }
    bool IsDraggable() override { return m_draggable; }
    // The drag and move notices are only logged; the source keeps no order of its own to update.
    void OnMoved(int32_t from, int32_t to) override {
        m_log->push_back(m_name + " moved " + std::to_string(from) + "," + std::to_string(to));
    }
    void OnDragStart(int32_t c) override {
        m_log->push_back(m_name + " drag " + std::to_string(c));
    }
    void OnDragStop(int32_t c) override { m_log->push_back(m_name + " drop " + std::to_string(c)); }
    void OnUpdated() override { m_log->push_back(m_name + " updated"); }

    std::string m_name;
    CallLog* m_log;
    // Starts true so that the first check leads to an Update; a test sets it again to request
    // another.
    bool m_dirty = true;
    uint32_t m_insert = 0;
    int64_t m_id_base = 0;
    bool m_visualize = false;
    bool m_draggable = false;
    // Visualizers alive now; it falls back to 0 once the last reference to each has gone.
    int m_live = 0;
    std::function<void(quv::ui::filelist::CellListAccessor&)> m_on_update;
};

class ScriptedSegmentSource : public quv::ui::filelist::SegmentSource {
public:
    explicit ScriptedSegmentSource(CallLog* log) : m_log(log) {}
    bool IsDirty() override { return m_dirty; }
    void Update(quv::ui::filelist::SegmentListAccessor& a) override {
        m_log->push_back("segments update");
        // Appends just the missing segments: with 1 in the list and 3 in m_cells, 2 are inserted
        // at index 1. The subtraction relies on m_cells being at least as long as the list. With
        // m_cells empty, the hook alone decides the segments.
        if (!m_cells.empty())
            a.Insert(static_cast<int32_t>(a.GetNum()), m_cells.size() - a.GetNum());
        if (m_on_update) m_on_update(a);
        m_dirty = false;
    }
    int64_t GetID(int32_t index) override { return 100 + index; }
    quv::ui::filelist::CellSourcePtr GetCellSource(int32_t index, int64_t) override {
        // A segment the hook added beyond m_cells gets an empty pointer, just like one with a null
        // entry.
        return index < static_cast<int32_t>(m_cells.size()) ? m_cells[index]
                                                            : quv::ui::filelist::CellSourcePtr();
    }
    void OnUpdated() override { m_log->push_back("segments updated"); }

    CallLog* m_log;
    bool m_dirty = true;
    // One entry per segment; a null entry is a segment without a cell source.
    std::vector<quv::ui::filelist::CellSourcePtr> m_cells;
    std::function<void(quv::ui::filelist::SegmentListAccessor&)> m_on_update;
};

class FileListFixture : public quv_widget_test::ButtonFixture {
protected:
    using v4 = quv::math::v4;
    using FileList = quv::ui::FileList;
    using Manager = quv::ui::filelist::Manager;

    // The manager and the timer list are set up before the list is created, and TearDown undoes
    // this in reverse order.
    void SetUp() override {
        ButtonFixture::SetUp();
        quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
        quv::TimerListenerList::Init();
        Manager::Initialize(Manager::InitParam());
        list = new OpenFileList(scene, &calls);
        list->SetSize(v4(400, 300, 0, 0));
    }
    void TearDown() override {
        // A destroyed widget goes once its children have gone, a pass each.
        if (list) list->DestroyWidget();
        // The passes must run before Finalize, so that the list and its nested children are gone
        // while the manager still exists.
        Frames(4);
        Manager::Finalize();
        EXPECT_FALSE(Manager::IsInitialized());
        quv::TimerListenerList::Exit();
        ButtonFixture::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    // Returns a raw pointer that nothing owns until Feed wraps it. The cells themselves are
    // inserted at the source's first Update.
    ScriptedCellSource* Cells(const char* name, uint32_t count, int64_t id_base = 0) {
        auto* c = new ScriptedCellSource(name, &calls);
        c->m_insert = count;
        c->m_id_base = id_base;
        return c;
    }
    // A segment source over `cells`, set on the list and read in one frame.
    ScriptedSegmentSource* Feed(std::vector<ScriptedCellSource*> cells) {
        // Ownership passes to the list through the smart pointer. The returned raw pointer is for
        // changing the script later and is valid only while the source is held.
        auto* s = new ScriptedSegmentSource(&calls);
        for (ScriptedCellSource* c : cells) s->m_cells.emplace_back(c);
        list->SetSegmentSource(quv::ui::filelist::SegmentSourcePtr(s));
        RunFrame();
        return s;
    }
    // Counts through the codes from moved to stop, so it relies on them being consecutive.
    void LogCallbacks() {
        for (int32_t code = FileList::CB_LIST_VIEW_CELL_MOVED;
             code <= FileList::CB_LIST_VIEW_DRAG_STOP; ++code)
            list->AddEventCallback(code, &FileListFixture::LogCallback, &calls);
    }
    static void LogCallback(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        // Any id other than moved or start is logged as stop, which holds for the range registered
        // in LogCallbacks.
        const char* name = id == FileList::CB_LIST_VIEW_CELL_MOVED   ? "CB moved "
                           : id == FileList::CB_LIST_VIEW_DRAG_START ? "CB start "
                                                                     : "CB stop ";
        static_cast<CallLog*>(data)->push_back(name + std::to_string(e->GetValue(0)) + "," +
                                               std::to_string(e->GetValue(1)) + "," +
                                               std::to_string(e->GetValue(2)));
    }
    // Entries of the log that start with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // The order of the log is kept. An entry shorter than the prefix doesn't match, and an
        // empty prefix matches them all.
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }

    // Shared by the list, sources, visualizers and callbacks, so the order of calls between them
    // can be checked. They hold pointers to it, and it outlives TearDown.
    CallLog calls;
    // A test that destroys the list itself sets this to null, and TearDown then skips it.
    OpenFileList* list = nullptr;
};

}  // namespace quv_ui_test
