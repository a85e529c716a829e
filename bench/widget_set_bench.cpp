// The widget set per frame: collecting and sorting the draw calls of 500 and 2,000 visible
// widgets through a scene's camera against std::sort of the same keys; laying out a vertical
// box of 1,000 children against a hand-written placement loop over the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "misc/inputdevice/inputdevice.h"
#include "ratio_reporter.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_box.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

// Measures two per-frame jobs of the widget set: gathering sorted draw calls from a widget tree,
// and laying out a vertical box. Page builds the tree, and each Drawn widget adds one keyed call,
// with this empty function as its payload, to the stage in g_renderstage, which must be set before
// the camera draws. The references do only the core of each job, sorting the same keys or placing
// the same heights.
void Nothing(int*) {}

// A visible widget that hands one draw call to the collecting stage, keyed like a draw object.
struct Drawn : Widget {
    explicit Drawn(Widget* parent) : Widget(parent, nullptr) { SetSize(v4(10, 10, 0, 0)); }
    void OnDraw(quv::graph::DrawInfo& info) override {
        quv::graph::SortKey key;
        // Packs the depths so that curr outranks obj and obj outranks sibling: 1, 2 and 3 give
        // 0x1203, then 0x120300 after the shift. The parts are added, so an obj above 15 or a
        // sibling above 255 carries into the part above it.
        key._data2 = ((uint32_t(info.m_depth_curr) << 12) + (uint32_t(info.m_depth_obj) << 8) +
                      uint32_t(info.m_depth_sibling))
                     << 8;
        quv::graph::g_renderstage->Add(key, &Nothing, 0);
        // Gives whatever draws next with this info a higher key.
        ++info.m_depth_obj;
    }
};

struct Page {
    explicit Page(int widgets) {
        quv::inputdevice::InitParam param;
        quv::inputdevice::Init(param);
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 1, nullptr);
        screen.SetViewport(0, 0, 960, 544);
        screen.SetScissor(0, 0, 960, 544);
        scene->SetScreen(&screen);
        camera = new quv::ui::Camera(scene, nullptr);
        // Containers of ten, so that the tree has depth and siblings.
        for (int c = 0; c < widgets / 10; ++c) {
            Widget* group = new Drawn(scene);
            // Groups fill rows of forty, 20 units apart; the integer division picks the row. Group
            // 45 lands at x = -300, y = -180.
            group->SetPos(v4(float(c % 40) * 20 - 400, float(c / 40) * 20 - 200, 0, 1));
            for (int k = 0; k < 9; ++k) new Drawn(group);
        }
    }
    // The scene lets go of the screen and is deleted before the environment it was built on.
    ~Page() {
        scene->SetScreen(nullptr);
        delete scene;
        delete env;
        quv::inputdevice::End();
    }
    quv::ui::Environment* env;
    quv::ui::Scene* scene;
    quv::ui::Camera* camera;
    quv::ui::Screen screen;
};

void BM_CollectAndSort_ours(benchmark::State& state) {
    Page page(static_cast<int>(state.range(0)));
    quv::graph::RenderStage* stage = page.scene->GetRenderStage();
    for (auto _ : state) {
        quv::graph::g_renderstage = stage;
        page.camera->Setup(&page.screen);
        page.camera->sort_and_draw(nullptr);
        stage->Sort();
        benchmark::DoNotOptimize(stage->draw_calls().data());
        // Empties the stage, or the calls would pile up from pass to pass.
        stage->Reset();
    }
    quv::graph::g_renderstage = nullptr;
}

void BM_CollectAndSort_reference(benchmark::State& state) {
    Page page(static_cast<int>(state.range(0)));
    quv::graph::RenderStage* stage = page.scene->GetRenderStage();
    quv::graph::g_renderstage = stage;
    page.camera->sort_and_draw(nullptr);
    quv::graph::g_renderstage = nullptr;
    std::vector<quv::graph::SortKey> keys;
    // The keys are copied out in collection order, before Reset drops the calls.
    for (const auto& call : stage->draw_calls()) keys.push_back(call.m_sortkey);
    stage->Reset();
    std::vector<quv::graph::SortKey> work;
    for (auto _ : state) {
        // Restores the unsorted order, since sorting an already sorted list would be different
        // work.
        work = keys;
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

constexpr int kBoxChildren = 1000;

float ChildHeight(int i) {
    // Heights cycle from 10 to 16, the same for both layouts.
    return float(10 + i % 7);
}

void BM_VerticalBox_ours(benchmark::State& state) {
    quv::ui::Box box(nullptr, nullptr);
    box.SetLayoutType(quv::ui::Box::LAYOUT_VERTICAL);
    quv::ui::Box::LayoutVars vars = box.GetLayoutVars();
    vars.space = 2;
    box.SetLayoutVars(vars);
    for (int i = 0; i < kBoxChildren; ++i)
        (new Widget(&box, nullptr))->SetSize(v4(50, ChildHeight(i), 0, 0));
    for (auto _ : state) {
        // The sizes do not change between passes, so the layout is marked dirty each time to
        // request it anew.
        box.m_layouter->SetDirty(1);
        box.m_layouter->OnUpdate();
        benchmark::DoNotOptimize(box.GetSize(Widget::GET_CURRENT));
    }
}

void BM_VerticalBox_reference(benchmark::State& state) {
    struct Item {
        float height, y;
    };
    std::vector<Item> items;
    for (int i = 0; i < kBoxChildren; ++i) items.push_back({ChildHeight(i), 0});
    for (auto _ : state) {
        float total = 0;
        for (const Item& it : items) total += it.height;
        total += 2.0f * float(items.size() - 1);
        // Starts at the top edge of a box centred on zero and moves down. The heights sum to
        // 12,997 and the 999 gaps to 1,998, so the first child is at 7497.5 and the second at
        // 7485.5.
        float cursor = total / 2;
        for (Item& it : items) {
            it.y = cursor;
            cursor -= it.height + 2.0f;
        }
        benchmark::DoNotOptimize(items.data());
    }
}

}  // namespace

BENCHMARK(BM_CollectAndSort_ours)->Name("collect_and_sort/ours")->Arg(500)->Arg(2000);
BENCHMARK(BM_CollectAndSort_reference)->Name("collect_and_sort/reference")->Arg(500)->Arg(2000);
BENCHMARK(BM_VerticalBox_ours)->Name("vertical_box_1000/ours");
BENCHMARK(BM_VerticalBox_reference)->Name("vertical_box_1000/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
