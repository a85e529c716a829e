// 600 frames of a 960 x 544 file list of 100,000 cells flicked by scripted touches, whose
// visualizers reuse their items through the manager's cache, against visualizers that make an
// item with four child planes for every cell shown and destroy it when the cell leaves.
#include <benchmark/benchmark.h>

#include "list_flick_stage.h"
#include "misc/timer/timer_listener_list.h"
#include "ratio_reporter.h"
#include "thread/thread_id_cache.h"
#include "widget/w_file_list.h"
#include "widget/w_file_list_manager.h"
#include "widget/w_list_item.h"
#include "widget/w_plane.h"

namespace {

using quv::math::v4;
using quv::ui::ListItem;
using quv::ui::filelist::Manager;
using quv::ui::filelist::VisualizerBindParam;
using quv::ui::filelist::VisualizerPtr;

constexpr int kCells = 100000;
// The key under which items are put into the cache and taken out. Push and pop must use the same
// one, or returned items would not be found again.
constexpr uint32_t kItemType = 1;

// Builds the item that both visualizers show, so the two sides differ only in how often this runs.
// The planes sit at x = -360, -120, 120 and 360; being 200 wide, they leave gaps of 40.
ListItem* MakeItem(quv::ui::Widget* parent) {
    auto* item = new ListItem(parent, nullptr);
    item->SetSize(v4(960, 40, 1, 1));
    for (int i = 0; i < 4; ++i) {
        auto* plane = new quv::ui::Plane(item, nullptr);
        plane->SetSize(v4(200, 30, 1, 1));
        plane->SetPos(v4(-360.0f + 240.0f * i, 0, 0, 0));
    }
    return item;
}

// Takes an item from the cache (or makes one) and gives it back when released.
class CachedVisualizer : public quv::ui::filelist::Visualizer {
public:
    explicit CachedVisualizer(quv::ui::Widget* parent) : m_parent(parent) {}
    ~CachedVisualizer() override {
        // The item is made lazily, so a visualizer that was never asked for one has nothing to
        // give back.
        if (m_item) Manager::PushCacheItem(kItemType, m_item);
    }
    ListItem* GetListItem() override {
        // The order matters: first the item already held, then one from the cache, and a new one
        // only when the cache returns null. Repeated calls therefore return the same item.
        if (!m_item) m_item = Manager::PopCacheItem(kItemType, m_parent);
        if (!m_item) m_item = MakeItem(m_parent);
        return m_item;
    }
    quv::ui::Widget* m_parent;
    ListItem* m_item = nullptr;
};

// Makes its item and destroys it when released.
class FreshVisualizer : public quv::ui::filelist::Visualizer {
public:
    explicit FreshVisualizer(quv::ui::Widget* parent) : m_parent(parent) {}
    ~FreshVisualizer() override {
        // The item is destroyed rather than kept, so the next cell to appear pays for an item and
        // four planes again.
        if (m_item) m_item->DestroyWidget();
    }
    ListItem* GetListItem() override {
        if (!m_item) m_item = MakeItem(m_parent);
        return m_item;
    }
    quv::ui::Widget* m_parent;
    ListItem* m_item = nullptr;
};

// The cell source of both runs; V alone decides whether items are cached or made afresh.
template <class V>
class Cells : public quv::ui::filelist::CellSource {
public:
    bool IsDirty() override { return m_dirty; }
    void Update(quv::ui::filelist::CellListAccessor& a) override {
        // All 100,000 cells go in at once. Clearing the flag afterwards keeps a later update from
        // inserting them a second time.
        a.Insert(0, kCells);
        m_dirty = false;
    }
    // The index serves as the ID: it is unique, and stable because cells are inserted only once.
    int64_t GetID(int32_t index) override { return index; }
    VisualizerPtr GetVisualizer(VisualizerBindParam& bind) override {
        return VisualizerPtr(new V(bind.m_parent));
    }
    // Must agree with the size that MakeItem gives the item, 960 x 40.
    v4 GetVisualSize() override { return v4(960, 40, 1, 1); }
    bool m_dirty = true;
};

template <class V>
class OneSegment : public quv::ui::filelist::SegmentSource {
public:
    bool IsDirty() override { return m_dirty; }
    void Update(quv::ui::filelist::SegmentListAccessor& a) override {
        a.Insert(0, 1);
        m_dirty = false;
    }
    quv::ui::filelist::CellSourcePtr GetCellSource(int32_t, int64_t) override {
        // Each call returns a new source whose dirty flag is still set, so its cells are inserted
        // on its first update.
        return quv::ui::filelist::CellSourcePtr(new Cells<V>);
    }
    bool m_dirty = true;
};

template <class V>
void RunFlick(benchmark::State& state) {
    quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
    quv::TimerListenerList::Init();
    Manager::Initialize(Manager::InitParam());
    {
        // The inner block makes the stage and the list go before Manager::Finalize. A
        // CachedVisualizer pushes its item into the manager's cache when destroyed, so the manager
        // must still be running then.
        kiv_bench::Stage stage;
        auto* list = new quv::ui::FileList(stage.scene, nullptr);
        list->SetSize(v4(960, 544, 0, 0));
        list->SetGenerateMargin(quv::math::v2(80, 80));
        list->SetSegmentSource(quv::ui::filelist::SegmentSourcePtr(new OneSegment<V>));
        // Untimed frames let the list take in its segment and cells before the measurement starts.
        for (int i = 0; i < 3; ++i) stage.Frame(kiv_bench::kCycle - 1);
        for (auto _ : state) {
            // Puts the view back to the same place, so that each iteration flicks over the same
            // cells instead of going on from where the last one ended.
            list->SetViewPos(v4(0, 272, 0, 0), nullptr);
            for (int f = 0; f < kiv_bench::kFrames; ++f) stage.Frame(f);
        }
        state.SetItemsProcessed(state.iterations() * kiv_bench::kFrames);
        // Deleted by hand while the stage, whose scene is its parent, still exists.
        delete list;
    }
    Manager::Finalize();
    quv::TimerListenerList::Exit();
}

void BM_CachedItems(benchmark::State& state) {
    RunFlick<CachedVisualizer>(state);
}
void BM_FreshItems(benchmark::State& state) {
    RunFlick<FreshVisualizer>(state);
}

}  // namespace

BENCHMARK(BM_CachedItems)->Name("FileListFlick600Frames/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshItems)->Name("FileListFlick600Frames/reference")->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
