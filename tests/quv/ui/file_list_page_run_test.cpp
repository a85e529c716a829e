// End to end: a compiled page with a file list fed by scripted sources (two segments), whose
// cells show tiles picked by tasks on the second background queue and handed back through the
// main-thread call list; a press-and-drag moves a cell two places down, the source hearing of
// each move before the list's callback, and the frames match their golden frames.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../appmodel/framework_fixture.h"
#include "common/main_thread_call_list.h"
#include "file_list_fixture.h"
#include "page_script.h"
#include "shown_frame.h"
#include "toplevel/plugin.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::math::v4;
using quv::ui::FileList;
using quv::ui::Widget;
using quv::ui::filelist::Manager;
using quv_ui_test::CallLog;
using quv_ui_test::ScriptedCellSource;
using quv_ui_test::ScriptedSegmentSource;

// Picks each cell's tile off the main thread and applies it on the main thread.
class TilePicker {
public:
    explicit TilePicker(Plugin* plugin) : m_plugin(plugin) {}
    void Request(int64_t id, quv::ui::Plane* tile) {
        m_planes[id] = tile;
        auto found = m_tiles.find(id);
        if (found != m_tiles.end()) return Apply(id, found->second);
        m_picks.push_back(std::make_unique<Pick>(Pick{this, id, -1}));
        ++m_pending;
        Manager::PostTask(Manager::Queue_Normal, "tile", &TilePicker::OnWorker,
                          m_picks.back().get());
    }
    void Forget(int64_t id) { m_planes.erase(id); }
    int Pending() const { return m_pending; }
    size_t Picked() const { return m_tiles.size(); }

private:
    struct Pick {
        TilePicker* owner;
        int64_t id;
        int tile;
    };
    static void OnWorker(void* data) {
        auto* p = static_cast<Pick*>(data);
        p->tile = static_cast<int>(p->id % 4);
        quv::common::MainThreadCallList::Register(&TilePicker::OnMain, p);
    }
    static void OnMain(void* data) {
        auto* p = static_cast<Pick*>(data);
        quv::common::MainThreadCallList::Unregister(&TilePicker::OnMain, p);
        TilePicker* self = p->owner;
        self->m_tiles[p->id] = p->tile;
        --self->m_pending;
        self->Apply(p->id, p->tile);
    }
    void Apply(int64_t id, int tile) {
        auto plane = m_planes.find(id);
        if (plane == m_planes.end()) return;
        const std::string name = "tex_tile_" + std::to_string(tile);
        EXPECT_EQ(plane->second->SetTexture(m_plugin->GetTexture(IDParam(name.c_str())), 0, 0), 0);
    }

    Plugin* m_plugin;
    std::vector<std::unique_ptr<Pick>> m_picks;
    std::map<int64_t, int> m_tiles;
    std::map<int64_t, quv::ui::Plane*> m_planes;
    int m_pending = 0;
};

// An item holding one tile plane; the tile comes from the picker.
class TileVisualizer : public quv::ui::filelist::Visualizer {
public:
    TileVisualizer(const quv::ui::filelist::VisualizerBindParam& bind, TilePicker* picker)
        : m_bind(bind), m_picker(picker) {}
    ~TileVisualizer() override {
        m_picker->Forget(m_bind.m_id);
        if (m_item && !m_item->IsDestroy()) m_item->DestroyWidget();
    }
    quv::ui::ListItem* GetListItem() override {
        if (!m_item) {
            m_item = new quv::ui::ListItem(m_bind.m_parent, nullptr);
            m_item->SetSize(v4(400, 40, 1, 1));
            auto* tile = new quv::ui::Plane(m_item, nullptr);
            tile->SetSize(v4(396, 36, 1, 1));
            tile->SetColor32(0xFFFFFFFF);
            m_picker->Request(m_bind.m_id, tile);
        }
        return m_item;
    }

private:
    quv::ui::filelist::VisualizerBindParam m_bind;
    TilePicker* m_picker;
    quv::ui::ListItem* m_item = nullptr;
};

class TileCellSource : public ScriptedCellSource {
public:
    TileCellSource(const char* name, CallLog* log, uint32_t count, int64_t id_base,
                   TilePicker* picker)
        : ScriptedCellSource(name, log), m_picker(picker) {
        m_insert = count;
        m_id_base = id_base;
        m_draggable = true;
    }
    quv::ui::filelist::VisualizerPtr GetVisualizer(
        quv::ui::filelist::VisualizerBindParam& bind) override {
        return quv::ui::filelist::VisualizerPtr(new TileVisualizer(bind, m_picker));
    }

private:
    TilePicker* m_picker;
};

class FileListPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Manager::Initialize(Manager::InitParam());
        Plugin::InitParam p;
        p.name = "file_list_page";
        p.resource_file = "host0:ui_file_list/file_list_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
    }
    // Runs single frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            RunFramesWithScript(fw.get(), {}, 0);
        }
        return done();
    }
    // Runs frames until two shown in a row are the same (nothing moves any more).
    bool RunUntilStill() {
        std::vector<uint8_t> last, now(960 * 544 * 4);
        return RunUntil([&] {
            uint32_t w = 0, h = 0;
            if (kivTestCopyShownFrame(now.data(), now.size(), &w, &h) != 0) return false;
            const bool still = now == last;
            last = now;
            return still;
        });
    }
    static void LogCallback(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        const char* name = id == FileList::CB_LIST_VIEW_CELL_MOVED   ? "CB moved "
                           : id == FileList::CB_LIST_VIEW_DRAG_START ? "CB start "
                                                                     : "CB stop ";
        static_cast<CallLog*>(data)->push_back(name + std::to_string(e->GetValue(0)) + "," +
                                               std::to_string(e->GetValue(1)) + "," +
                                               std::to_string(e->GetValue(2)));
    }
    std::vector<int64_t> SegmentIDs(FileList* list, int32_t segment, int32_t count) {
        std::vector<int64_t> ids;
        for (int32_t c = 0; c < count; ++c)
            ids.push_back(quv::ui::filelist::GetCellID(list->GetListItem(segment, c)));
        return ids;
    }
    ::testing::AssertionResult Matches(const char* golden) {
        return kivtest::ShownFrameMatchesGolden(std::string(KIV_FILE_LIST_PAGE_GOLDEN) + "/" +
                                                golden);
    }
    Plugin* plugin = nullptr;
};

TEST_F(FileListPageRun, TilesFromTheBackgroundQueueAndADragTwoPlacesDown) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_file_list"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    Widget* found = page->FindChild(IDParam("list"), Widget::FIND_RECURSIVE);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->IsInherit(FileList::TypeName())) << found->GetTypeName();
    auto* list = static_cast<FileList*>(found);

    CallLog calls;
    TilePicker picker(plugin);
    auto* segments = new ScriptedSegmentSource(&calls);
    segments->m_cells.emplace_back(new TileCellSource("a", &calls, 5, 0, &picker));
    segments->m_cells.emplace_back(new TileCellSource("b", &calls, 4, 10, &picker));
    list->SetSegmentSource(quv::ui::filelist::SegmentSourcePtr(segments));
    ASSERT_TRUE(RunUntil([&] { return picker.Picked() == 9 && picker.Pending() == 0; }));
    ASSERT_TRUE(RunUntilStill());
    EXPECT_TRUE(Matches("file_list_page_open.png"));

    for (int32_t code = FileList::CB_LIST_VIEW_CELL_MOVED; code <= FileList::CB_LIST_VIEW_DRAG_STOP;
         ++code)
        list->AddEventCallback(code, &FileListPageRun::LogCallback, &calls);
    calls.clear();
    // Cell 1 of the first segment: its centre 60 below the list's top edge (screen row 32).
    RunFramesWithScript(fw.get(), {{0, "touch 0 down 1 480 92"}}, 0);
    list->BeginDrag(0, 1, 0);
    ScriptLines moves;
    for (int i = 0, y = 102; y <= 172; ++i, y += 10)
        moves.emplace_back(i, "touch 0 move 1 480 " + std::to_string(y));
    RunFramesWithScript(fw.get(), moves, static_cast<int>(moves.size()) - 1);
    RunFramesWithScript(fw.get(), {{0, "touch 0 up 1"}}, 0);
    ASSERT_TRUE(RunUntil([&] { return !calls.empty() && calls.back().rfind("CB stop", 0) == 0; }))
        << ::testing::PrintToString(calls);
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(calls, (CallLog{"a drag 1", "CB start 0,1,0", "a moved 1,2", "CB moved 0,1,2",
                              "a moved 2,3", "CB moved 0,2,3", "a drop 3", "CB stop 0,3,0"}));
    EXPECT_EQ(SegmentIDs(list, 0, 5), (std::vector<int64_t>{0, 2, 3, 1, 4}));
    EXPECT_EQ(SegmentIDs(list, 1, 4), (std::vector<int64_t>{10, 11, 12, 13}));
    EXPECT_TRUE(Matches("file_list_page_drag.png"));

    // Once the page has closed, no file list lives and the manager ends.
    plugin->PageClose(IDParam("page_file_list"), Plugin::PageCloseParam());
    ASSERT_TRUE(RunUntil([&] {
        Manager::Finalize();
        return !Manager::IsInitialized();
    }));
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
