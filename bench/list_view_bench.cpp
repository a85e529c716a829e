// 600 frames of a 960 x 544 list view of 100,000 cells of 960 x 40 (generate margin 80 before
// and after), flicked both ways by scripted touches with bounces at the start, against 100,000
// list items under a plain plane moved along the path the list's content took, under the same
// frame passes. Also the same flicks over 1,000 cells against 100,000, for a list segment and
// a variable one: the pass must not grow with the length.
#include <benchmark/benchmark.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "list_flick_stage.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "ratio_reporter.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_list_item.h"
#include "widget/w_list_view.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"
#include "widget/w_scroll_view_manager.h"

namespace {

using kiv_bench::kCycle;
using kiv_bench::kFrames;
using kiv_bench::Stage;
using quv::math::v2;
using quv::math::v4;
using quv::ui::ListView;
using quv::ui::Widget;

// The default items, counted: made, disposed and the most alive at once.
class CountingFactory : public quv::ui::listview::DefaultItemFactory {
public:
    quv::ui::ListItem* Create(CreateParam& p) override {
        ++made;
        peak = std::max(peak, ++live);
        return DefaultItemFactory::Create(p);
    }
    void Dispose(DisposeParam& p) override {
        ++disposed;
        --live;
        DefaultItemFactory::Dispose(p);
    }
    long made = 0, disposed = 0, live = 0, peak = 0;
};

struct List {
    ListView* view;
    CountingFactory* factory;
};

List MakeList(Stage& stage, int cells, bool variable) {
    auto* view = new ListView(stage.scene, nullptr);
    view->SetSize(v4(960, 544, 0, 0));
    auto* factory = new CountingFactory;
    view->SetItemFactory(factory);
    view->BlockSync();
    view->SetGenerateMargin(v2(80, 80));
    view->InsertSegment(0, 1);
    view->SetCellSizeDefault(0, v4(960, 40, 1, 1));
    if (variable) view->SetSegmentLayoutType(0, ListView::LAYOUT_TYPE_LIST_VARIABLE);
    view->InsertCell(0, 0, static_cast<size_t>(cells));
    // Variable cells of 30, 40 and 50, 40 on average like the list.
    if (variable)
        for (int i = 0; i < cells; ++i)
            view->SetCellSize(0, i, v4(960, 30.0f + (i % 3) * 10, 1, 1));
    view->UnblockSync();
    for (int i = 0; i < 3; ++i) stage.Frame(kCycle - 1);
    return {view, factory};
}

v4 ViewPos(ListView* view) {
    return view->GetView()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
}

const std::vector<v4>& RecordedPath() {
    static const std::vector<v4> path = [] {
        Stage stage;
        List list = MakeList(stage, 100000, false);
        std::vector<v4> out;
        for (int f = 0; f < kFrames; ++f) {
            stage.Frame(f);
            out.push_back(ViewPos(list.view));
        }
        return out;
    }();
    return path;
}

void RunList(benchmark::State& state, int cells, bool variable) {
    Stage stage;
    List list = MakeList(stage, cells, variable);
    long generated_peak = 0;
    const long made0 = list.factory->made, disposed0 = list.factory->disposed;
    for (auto _ : state) {
        list.view->SetViewPos(v4(0, 272, 0, 0), nullptr);
        for (int f = 0; f < kFrames; ++f) {
            stage.Frame(f);
            generated_peak = std::max<long>(generated_peak, list.view->GetGeneratedNum());
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["made_per_frame"] = (list.factory->made - made0) / frames;
    state.counters["disposed_per_frame"] = (list.factory->disposed - disposed0) / frames;
    state.counters["peak_live_items"] = static_cast<double>(list.factory->peak);
    state.counters["peak_generated"] = static_cast<double>(generated_peak);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ListView(benchmark::State& state) {
    RunList(state, 100000, false);
    if (state.counters["peak_generated"] > 19) state.SkipWithError("more than 19 cells generated");
}
BENCHMARK(BM_ListView)->Name("ListViewFlick600Frames/ours")->Unit(benchmark::kMillisecond);

// Every item made up front, under a plane moved along the list's path.
void BM_AllItemsAlongPath(benchmark::State& state) {
    const std::vector<v4>& path = RecordedPath();
    Stage stage;
    auto* frame = new quv::ui::Plane(stage.scene, nullptr);
    frame->SetSize(v4(960, 544, 0, 0));
    frame->m_clip = true;
    auto* content = new quv::ui::Plane(frame, nullptr);
    content->SetSize(v4(960, 544, 0, 0));
    for (int i = 0; i < 100000; ++i) {
        auto* item = new quv::ui::ListItem(content, nullptr);
        item->SetSize(v4(960, 40, 1, 1));
        item->SetPos(v4(0, -20.0f - 40.0f * i, 0, 0));
    }
    for (int i = 0; i < 3; ++i) stage.Frame(kCycle - 1, false);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            content->SetPos(path[static_cast<size_t>(f)]);
            stage.Frame(f, false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_AllItemsAlongPath)
    ->Name("ListViewFlick600Frames/reference")
    ->Unit(benchmark::kMillisecond);

// Length does not cost: 100,000 cells against 1,000 (ratio near 1, goal at least 1 / 1.2).
void BM_List100000(benchmark::State& state) {
    RunList(state, 100000, false);
}
void BM_List1000(benchmark::State& state) {
    RunList(state, 1000, false);
}
void BM_Variable100000(benchmark::State& state) {
    RunList(state, 100000, true);
}
void BM_Variable1000(benchmark::State& state) {
    RunList(state, 1000, true);
}
BENCHMARK(BM_List100000)->Name("ListViewLength/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List1000)->Name("ListViewLength/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variable100000)->Name("ListViewVariableLength/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variable1000)->Name("ListViewVariableLength/reference")->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
