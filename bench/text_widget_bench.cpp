// 1,000 labels given new strings and brought back to ready (queued layout on the text thread,
// the ready transition with AdjustSize, scroll and animation checks) against the same strings
// laid out through 1,000 bare text objects, queued and installed the same way. Both sides use a
// rasteriser of fixed metrics, so the widget's own work is what differs.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixed_text_system.h"
#include "widget/w_text.h"

namespace {

using quv::math::v3;
using quv::math::v4;

constexpr int kLabels = 1000;

using kiv_bench::FixedRasterizer;
using kiv_bench::TextSystem;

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
    return kiv_bench::RunTextBenchmarks(argc, argv);
}
