// 1,000 labels given new strings and brought back to ready (queued layout on the text thread,
// the ready transition with AdjustSize, scroll and animation checks) against the same strings
// laid out through 1,000 bare text objects, queued and installed the same way. Both sides use a
// rasteriser of fixed metrics, so the widget's own work is what differs.
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gpu_layer_scope.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/text/font_rasterizer.h"
#include "ratio_reporter.h"
#include "widget/w_text.h"

namespace {

using quv::math::v3;
using quv::math::v4;

constexpr int kLabels = 1000;

class FixedRasterizer : public quv::graph::FontRasterizer {
public:
    FixedRasterizer() : FontRasterizer("fixed") {}
    int SetStyle(const quv::common::SharedPtr<quv::graph::TextStyle>&) override { return 0; }
    int ClearStyle() override { return 0; }
    int GetInfo(quv::graph::FontInfo& info) override {
        info = quv::graph::FontInfo(20, 16, 1);
        return 0;
    }
    int GetMetrics(char16_t, quv::graph::FontMetrics& m) override {
        m.ascender = 16;
        m.leftBearing = 0;
        m.rightBearing = m.advance = 10;
        m.info = quv::graph::FontInfo(20, 16, 1);
        return 0;
    }
    int GetSurface(quv::graph::TextSurfaceCache*, int, int, const char16_t*, uint32_t, uint32_t,
                   quv::intrusive_ptr<quv::graph::Surface>&, bool&) override {
        return 0;
    }
};

// The graphics and text system for the whole run.
struct TextSystem {
    TextSystem() {
        quv::gutil::InitParam param;
        param.text_pool_addr = pool.data();
        param.text_pool_size = int32_t(pool.size());
        ok = gpu.ok() && quv::gutil::Init(param) == 0;
    }
    ~TextSystem() {
        if (ok) quv::gutil::Term();
    }
    kiv_bench::GpuLayerScope gpu;
    std::vector<unsigned char> pool = std::vector<unsigned char>(1 << 20);
    bool ok = false;
};

std::u16string Label(int i, int64_t round) {
    std::string s = "label " + std::to_string(i) + (round % 2 ? " odd" : " even");
    return std::u16string(s.begin(), s.end());
}

template <class Step>
void SpinUntil(Step step) {
    while (!step()) std::this_thread::yield();
}

void BM_BroughtToReady_ours(benchmark::State& state) {
    TextSystem system;
    if (!system.ok) return state.SkipWithError("no graphics");
    quv::graph::FontRasterizerPtr rasterizer(new FixedRasterizer);
    auto* root = new quv::ui::Widget(nullptr, nullptr);
    std::vector<quv::ui::Text*> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto* t = new quv::ui::Text(root, nullptr);
        t->SetFontRasterizer(rasterizer);
        t->SetSize_core(v4(200, 20, 0, 0), 0);
        labels.push_back(t);
    }
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kLabels; ++i) labels[i]->SetString(Label(i, round));
        SpinUntil([&] {
            root->OnUpdate();
            root->OnUpdatePost();
            for (quv::ui::Text* t : labels)
                if (t->m_state != quv::ui::Widget::STATE_READY || !t->IsTextSettled()) return false;
            return true;
        });
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
    delete root;
}

void BM_BroughtToReady_reference(benchmark::State& state) {
    TextSystem system;
    if (!system.ok) return state.SkipWithError("no graphics");
    quv::graph::FontRasterizerPtr rasterizer(new FixedRasterizer);
    std::vector<std::unique_ptr<quv::graph::TextObj>> objs;
    for (int i = 0; i < kLabels; ++i) {
        objs.emplace_back(new quv::graph::TextObj);
        objs.back()->SetFontRasterizer(rasterizer);
        objs.back()->SetSize(v3(200, 20, 0));
    }
    const quv::math::matrix world = quv::math::matrix::Identity();
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kLabels; ++i) objs[i]->SetString(Label(i, round));
        SpinUntil([&] {
            bool done = true;
            // In the widget's order: install, check, then queue and count the dirty frame.
            for (auto& o : objs) {
                o->Update();
                done = done && !o->IsPrepare() && !o->IsDirty();
                o->UpdatePost(world);
            }
            return done;
        });
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

BENCHMARK(BM_BroughtToReady_ours)->Name("BroughtToReady/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroughtToReady_reference)
    ->Name("BroughtToReady/reference")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    setenv("KIV_VBLANK", "virtual", 0);
    setenv("KIV_DISPLAY", "headless", 0);
    return kiv_bench::RunWithRatios(argc, argv);
}
