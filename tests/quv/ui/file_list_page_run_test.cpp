// End to end: a compiled page with a file list fed by scripted sources (two segments), whose
// cells show tiles picked by tasks on the second background queue and handed back through the
// main-thread call list, on items the visualizers keep in the manager's cache for reuse; a
// flick scrolls cells out and back, a press-and-drag moves a cell two places down (the source
// hearing of each move before the list's callback), every cell on screen is read back by its
// colour and the frames match their golden frames; the framework shuts down with the page open.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../appmodel/framework_fixture.h"
#include "common/main_thread_call_list.h"
#include "file_list_fixture.h"
#include "golden_frame.h"
#include "graphics/gutils/hux/gutil.h"
#include "page_script.h"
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

// The swatch colour of a cell id (below 30): red steps by id % 5, green by id / 5, so that a
// pixel names the cell.
uint32_t SwatchColour(int64_t id) {
    const uint32_t r = 40 + static_cast<uint32_t>(id % 5) * 50;
    const uint32_t g = 40 + static_cast<uint32_t>(id / 5) * 40;
    const uint32_t b = 255 - r / 2;
    return 0xFF000000u | b << 16 | g << 8 | r;
}

// The cell id whose swatch colour `rgba` shows, or -1.
int64_t SwatchID(const uint8_t* rgba) {
    const int r = rgba[0] - 40, g = rgba[1] - 40;
    if (r < -8 || g < -8) return -1;
    const int rs = (r + 25) / 50, gs = (g + 20) / 40;
    if (rs > 4 || gs > 5 || std::abs(r - rs * 50) > 8 || std::abs(g - gs * 40) > 8) return -1;
    const int64_t id = gs * 5 + rs;
    const int b = 255 - static_cast<int>(SwatchColour(id) & 0xFF) / 2;
    return std::abs(rgba[2] - b) <= 8 ? id : -1;
}

// A cell's look: the tile plane shows a texture, the swatch on it the cell's colour.
struct TileParts {
    quv::ui::Plane* tile;
    quv::ui::Plane* swatch;
};

// Picks each cell's tile off the main thread and applies it on the main thread.
class TilePicker {
public:
    explicit TilePicker(Plugin* plugin) : m_plugin(plugin) {}
    void Request(int64_t id, TileParts parts) {
        m_planes[id] = parts;
        auto found = m_tiles.find(id);
        if (found != m_tiles.end()) return Apply(id, found->second);
        parts.swatch->SetColor32(0xFF000000u);  // a reused item's old colour is not shown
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
        auto parts = m_planes.find(id);
        if (parts == m_planes.end()) return;
        const std::string name = "tex_tile_" + std::to_string(tile);
        EXPECT_EQ(parts->second.tile->SetTexture(m_plugin->GetTexture(IDParam(name.c_str())), 0, 0),
                  0);
        parts->second.swatch->SetColor32(SwatchColour(id));
    }

    Plugin* m_plugin;
    std::vector<std::unique_ptr<Pick>> m_picks;
    std::map<int64_t, int> m_tiles;
    std::map<int64_t, TileParts> m_planes;
    int m_pending = 0;
};

// How the visualizers came by their items.
struct ItemCounts {
    int made = 0;
    int reused = 0;
    int cached = 0;
};

// An item holding a tile plane with a swatch, taken from the manager's cache when one waits
// there and given back to it when the cell goes; the tile comes from the picker.
class TileVisualizer : public quv::ui::filelist::Visualizer {
public:
    static constexpr uint32_t kItemType = 7;
    TileVisualizer(const quv::ui::filelist::VisualizerBindParam& bind, TilePicker* picker,
                   ItemCounts* counts)
        : m_bind(bind), m_picker(picker), m_counts(counts) {}
    ~TileVisualizer() override {
        m_picker->Forget(m_bind.m_id);
        if (!m_item || m_item->IsDestroy()) return;
        Manager::PushCacheItem(kItemType, m_item);
        ++m_counts->cached;
    }
    quv::ui::ListItem* GetListItem() override {
        if (m_item) return m_item;
        TileParts parts{};
        if ((m_item = Manager::PopCacheItem(kItemType, m_bind.m_parent))) {
            ++m_counts->reused;
            parts.tile = static_cast<quv::ui::Plane*>(m_item->m_children.front());
            parts.swatch = static_cast<quv::ui::Plane*>(parts.tile->m_children.front());
        } else {
            ++m_counts->made;
            m_item = new quv::ui::ListItem(m_bind.m_parent, nullptr);
            m_item->SetSize(v4(400, 40, 1, 1));
            parts.tile = new quv::ui::Plane(m_item, nullptr);
            parts.tile->SetSize(v4(396, 36, 1, 1));
            parts.tile->SetColor32(0xFFFFFFFF);
            parts.swatch = new quv::ui::Plane(parts.tile, nullptr);
            parts.swatch->SetSize(v4(300, 24, 1, 1));
        }
        m_picker->Request(m_bind.m_id, parts);
        return m_item;
    }

private:
    quv::ui::filelist::VisualizerBindParam m_bind;
    TilePicker* m_picker;
    ItemCounts* m_counts;
    quv::ui::ListItem* m_item = nullptr;
};

class TileCellSource : public ScriptedCellSource {
public:
    TileCellSource(const char* name, CallLog* log, uint32_t count, int64_t id_base,
                   TilePicker* picker, ItemCounts* counts)
        : ScriptedCellSource(name, log), m_picker(picker), m_counts(counts) {
        m_insert = count;
        m_id_base = id_base;
        m_draggable = true;
    }
    quv::ui::filelist::VisualizerPtr GetVisualizer(
        quv::ui::filelist::VisualizerBindParam& bind) override {
        return quv::ui::filelist::VisualizerPtr(new TileVisualizer(bind, m_picker, m_counts));
    }

private:
    TilePicker* m_picker;
    ItemCounts* m_counts;
};

class FileListPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        // A blank per wait: frames run as fast as they draw, each still shown before the next.
        setenv("KIV_VBLANK", "virtual", 1);
        FrameworkTest::SetUp();
        Start();
        Manager::Initialize(Manager::InitParam());
        Plugin::InitParam p;
        p.name = "file_list_page";
        p.resource_file = "host0:ui_file_list/file_list_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        picker = std::make_unique<TilePicker>(plugin);
    }
    void TearDown() override {
        // A failed run may leave the page and the manager up; neither may outlive the test.
        if (fw) fw->RequestShutdown();
        fw.reset();
        unsetenv("KIV_VBLANK");
        FrameworkTest::TearDown();
        Manager::Finalize();
    }
    // Opens the page and feeds its list two segments, 5 cells (ids 0 to 4) and 20 (ids 10 to
    // 29) of 40 each: 12 of the 25 fit in the list's 480. Runs until every tile is picked.
    void OpenPage() {
        quv::ui::Scene* page = plugin->PageOpen(IDParam("page_file_list"), Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
        Widget* found = page->FindChild(IDParam("list"), Widget::FIND_RECURSIVE);
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(found->IsInherit(FileList::TypeName())) << found->GetTypeName();
        list = static_cast<FileList*>(found);
        auto* segments = new ScriptedSegmentSource(&calls);
        segments->m_cells.emplace_back(
            new TileCellSource("a", &calls, 5, 0, picker.get(), &counts));
        segments->m_cells.emplace_back(
            new TileCellSource("b", &calls, 20, 10, picker.get(), &counts));
        list->SetSegmentSource(quv::ui::filelist::SegmentSourcePtr(segments));
        ASSERT_TRUE(RunUntil([&] { return picker->Picked() == 12 && picker->Pending() == 0; }));
        ASSERT_TRUE(RunUntilStill());
    }
    // Runs single frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            RunFramesWithScript(fw.get(), {}, 0);
        }
        return done();
    }
    // Runs frames until two shown in a row are the same and no tile is awaited (nothing moves
    // any more). Each frame's swap returns once the display has shown it.
    bool RunUntilStill() {
        std::vector<uint8_t> last;
        return RunUntil([&] {
            if (!CopyShown()) return false;
            const bool still = frame == last && picker->Pending() == 0;
            last = frame;
            return still;
        });
    }
    bool CopyShown() {
        frame.assign(960 * 544 * 4, 0);
        uint32_t w = 0, h = 0;
        return kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h) == 0 && w == 960 &&
               h == 544;
    }
    // The ids of the cells on screen, top to bottom, read from the swatch colours down the
    // list's middle column (the list spans rows 32 to 511); a swatch is 24 rows high.
    std::vector<int64_t> ShownIDs() {
        std::vector<int64_t> ids;
        if (!CopyShown()) return ids;
        int64_t run_id = -1;
        int run = 0;
        for (int y = 32; y < 512; ++y) {
            const int64_t id = SwatchID(&frame[(static_cast<size_t>(y) * 960 + 480) * 4]);
            run = id == run_id ? run + 1 : 1;
            run_id = id;
            if (id >= 0 && run == 20) ids.push_back(id);
        }
        return ids;
    }
    // Whether `shown` is a run of at least `least` cells of `order`, one after another.
    static ::testing::AssertionResult ShownInOrder(const std::vector<int64_t>& shown,
                                                   const std::vector<int64_t>& order,
                                                   size_t least) {
        if (shown.size() < least)
            return ::testing::AssertionFailure()
                   << shown.size() << " cells shown: " << ::testing::PrintToString(shown);
        for (size_t start = 0; start + shown.size() <= order.size(); ++start)
            if (std::equal(shown.begin(), shown.end(), order.begin() + start))
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << ::testing::PrintToString(shown) << " is not a run of the list's order";
    }
    static std::vector<int64_t> Order(std::vector<int64_t> first) {
        for (int64_t id = 10; id < 30; ++id) first.push_back(id);
        return first;
    }
    static void LogCallback(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        const char* name = id == FileList::CB_LIST_VIEW_CELL_MOVED   ? "CB moved "
                           : id == FileList::CB_LIST_VIEW_DRAG_START ? "CB start "
                                                                     : "CB stop ";
        static_cast<CallLog*>(data)->push_back(name + std::to_string(e->GetValue(0)) + "," +
                                               std::to_string(e->GetValue(1)) + "," +
                                               std::to_string(e->GetValue(2)));
    }
    std::vector<int64_t> SegmentIDs(int32_t segment, int32_t count) {
        std::vector<int64_t> ids;
        for (int32_t c = 0; c < count; ++c)
            ids.push_back(quv::ui::filelist::GetCellID(list->GetListItem(segment, c)));
        return ids;
    }
    // A quick stroke down the list's middle from `from` to `to` (screen rows), let go at once.
    void Flick(int from, int to) {
        const auto at = [](const char* what, int y) {
            return "touch 0 " + std::string(what) + " 1 480 " + std::to_string(y);
        };
        RunFramesWithScript(fw.get(),
                            {{0, at("down", from)},
                             {1, at("move", from + (to - from) / 4)},
                             {2, at("move", from + (to - from) / 2)},
                             {3, at("move", to)},
                             {4, "touch 0 up 1"}},
                            4);
        ASSERT_TRUE(RunUntilStill());
    }
    ::testing::AssertionResult Matches(const char* golden) {
        for (size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
        return kivtest::MatchesGoldenFrame(std::string(KIV_FILE_LIST_PAGE_GOLDEN) + "/" + golden,
                                           frame.data(), 960, 544, 8);
    }
    Plugin* plugin = nullptr;
    FileList* list = nullptr;
    std::unique_ptr<TilePicker> picker;
    CallLog calls;
    ItemCounts counts;
    std::vector<uint8_t> frame;
};

TEST_F(FileListPageRun, AFlickOutAndBackReusesCachedItems) {
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    EXPECT_EQ(ShownIDs(), (std::vector<int64_t>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(Matches("file_list_page_open.png"));
    EXPECT_EQ(counts.reused, 0);

    // Up into the second segment: the cells that leave give their items to the cache, and
    // the cells that come take them from it instead of making new ones.
    ASSERT_NO_FATAL_FAILURE(Flick(450, 150));
    const std::vector<int64_t> flicked = ShownIDs();
    EXPECT_TRUE(ShownInOrder(flicked, Order({0, 1, 2, 3, 4}), 11));
    EXPECT_GE(flicked.front(), 12)
        << "the flick carried the view only to " << ::testing::PrintToString(flicked);
    EXPECT_TRUE(Matches("file_list_page_flick.png"));
    EXPECT_GT(counts.cached, 0);
    EXPECT_GT(counts.reused, 0);
    // Items are made for about the cells of one view and its margins, not for every cell
    // that passes.
    EXPECT_LE(counts.made, 14);
    const int reused_out = counts.reused;

    // And back to the top, on items the cache holds.
    ASSERT_NO_FATAL_FAILURE(Flick(100, 450));
    EXPECT_EQ(ShownIDs(), (std::vector<int64_t>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(Matches("file_list_page_open.png"));
    EXPECT_GT(counts.reused, reused_out);
    EXPECT_LE(counts.made, 16);
}

TEST_F(FileListPageRun, ADragMovesACellTwoPlacesDownAndFinalizeEndsOnceThePageHasClosed) {
    ASSERT_NO_FATAL_FAILURE(OpenPage());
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
    EXPECT_EQ(SegmentIDs(0, 5), (std::vector<int64_t>{0, 2, 3, 1, 4}));
    EXPECT_EQ(SegmentIDs(1, 4), (std::vector<int64_t>{10, 11, 12, 13}));
    EXPECT_EQ(ShownIDs(), (std::vector<int64_t>{0, 2, 3, 1, 4, 10, 11, 12, 13, 14, 15, 16}));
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

// The main loop ends only once every job queue but the default one has gone: the manager,
// still running when the page goes with the shutdown, must end itself.
TEST_F(FileListPageRun, TheFrameworkShutsDownWithThePageOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    ASSERT_TRUE(Manager::IsInitialized());
    struct Guard {
        quv::Framework* fw;
        int frames = 0;
        static void Draw(void* data) {
            auto* self = static_cast<Guard*>(data);
            if (++self->frames == 600) self->fw->Return();
        }
    } guard{fw.get()};
    quv::gutil::debug::AddDebugGuiFunc(Guard::Draw, &guard);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
    quv::gutil::debug::RemoveDebugGuiFunc(Guard::Draw, &guard);
    EXPECT_LT(guard.frames, 600) << "the main loop did not end";
    EXPECT_FALSE(Manager::IsInitialized());
    EXPECT_TRUE(fw->IsShutdownDone());
}

}  // namespace
}  // namespace kiv::test
