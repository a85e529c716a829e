// 600 frames of a scroll view holding 1,000 auto-snap children, dragged and flicked by scripted
// touches through the host's panel, against the same 1,000 children in a plain plane moved by
// SetPos along the path the scroll view's content took, under the same frame passes (the plane
// needs no touches).
#include <benchmark/benchmark.h>
#include <kiv/testing.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "ratio_reporter.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"
#include "widget/w_scroll_view.h"
#include "widget/w_scroll_view_manager.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

// The host runs on its virtual clock and vertical blank, without a window.
__attribute__((constructor(101))) void UseVirtualHost() {
    setenv("KIV_CLOCK", "virtual", 1);
    setenv("KIV_VBLANK", "virtual", 1);
    setenv("KIV_DISPLAY", "headless", 1);
}

constexpr int kChildren = 1000;
constexpr int kFrames = 600;
constexpr int kCycle = 60;  // a drag of 20 moves, the release, then the view settles

// The script line of frame `f`, or none: a finger pressed at the view's lower part moves up
// 12 pixels a frame and lifts, every cycle.
std::string LineAt(int f) {
    const int c = f % kCycle;
    char line[64];
    if (c == 0) return "touch 0 down 0 480 372";
    if (c <= 20) {
        std::snprintf(line, sizeof line, "touch 0 move 0 480 %d", 372 - 12 * c);
        return line;
    }
    if (c == 21) return "touch 0 up 0";
    return "";
}

// An environment with one 960 x 544 scene and its camera.
class Stage {
public:
    Stage() {
        kivTestReset();
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        quv::inputdevice::Init(param);
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        new quv::ui::Camera(scene, nullptr);
    }
    ~Stage() {
        quv::ui::ScrollViewManager::GetInstance().DoTrackEnd();
        env->Term();
        delete env;
        quv::inputdevice::End();
        kivTestReset();
    }
    // One frame; the script's line of frame `f` when `touch` is set.
    void Frame(int f, bool touch = true) {
        const std::string line = touch ? LineAt(f) : std::string();
        if (!line.empty()) kivTestInput(line.c_str());
        kivTestStepVblanks(1);
        quv::inputdevice::Update(0.0f);
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    // 1,000 children of 280 x 100, 110 apart downwards, under `parent`.
    static void Fill(Widget* parent) {
        for (int i = 0; i < kChildren; ++i) {
            auto* w = new Widget(parent, nullptr);
            w->SetSize(v4(280, 100, 0, 0));
            w->SetPos(v4(0, -110.0f * i, 0, 0));
        }
    }
    quv::ui::Environment* env;
    quv::ui::Scene* scene;
};

quv::ui::ScrollView* MakeList(Stage& stage) {
    auto* sv = new quv::ui::ScrollView(stage.scene, nullptr);
    sv->SetSize(v4(300, 400, 0, 0));
    Stage::Fill(sv->GetViewParent());
    sv->SetAutoSnap(true);
    for (int i = 0; i < 3; ++i) stage.Frame(kCycle - 1);  // settled on the first child
    return sv;
}

v4 ViewPos(quv::ui::ScrollView* sv) {
    return sv->GetViewParent()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
}

// The content's position at the end of every frame of the script.
const std::vector<v4>& RecordedPath() {
    static const std::vector<v4> path = [] {
        Stage stage;
        quv::ui::ScrollView* sv = MakeList(stage);
        std::vector<v4> out;
        for (int f = 0; f < kFrames; ++f) {
            stage.Frame(f);
            out.push_back(ViewPos(sv));
        }
        return out;
    }();
    return path;
}

void BM_ScrollView(benchmark::State& state) {
    Stage stage;
    quv::ui::ScrollView* sv = MakeList(stage);
    for (auto _ : state) {
        sv->SetViewPos(v4(0, 0, 0, 0), nullptr);
        for (int f = 0; f < kFrames; ++f) stage.Frame(f);
    }
    // Each pass takes the recorded path: anything else would compare different work.
    if (ViewPos(sv).extract_y() != RecordedPath().back().extract_y())
        state.SkipWithError("the scroll view left the recorded path");
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ScrollView)->Name("ScrollViewDragFlick600Frames/ours")->Unit(benchmark::kMillisecond);

void BM_PlaneAlongPath(benchmark::State& state) {
    const std::vector<v4>& path = RecordedPath();
    Stage stage;
    auto* frame = new quv::ui::Plane(stage.scene, nullptr);
    frame->SetSize(v4(300, 400, 0, 0));
    frame->m_clip = true;
    auto* content = new quv::ui::Plane(frame, nullptr);
    content->SetSize(v4(300, 400, 0, 0));
    Stage::Fill(content);
    for (int i = 0; i < 3; ++i) stage.Frame(kCycle - 1);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            content->SetPos(path[static_cast<size_t>(f)]);
            stage.Frame(f, false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlaneAlongPath)
    ->Name("ScrollViewDragFlick600Frames/reference")
    ->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
