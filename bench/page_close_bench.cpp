// Closing a resource page of 1,000 and of 10,000 styled widgets, until its widgets are deleted,
// against deleting as many plain widgets kept in a plain vector: the ratio stays the same at
// both sizes while the close takes time linear in the page's widgets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plugin_program.h"
#include "ratio_reporter.h"
#include "widget/core/widget.h"

namespace {

// One page of `rows` rows of styled planes.
std::string Page(const char* id, int rows) {
    return std::string("<page id=\"") + id + "\">" + kiv_bench::StyledPlanes(rows) + "</page>";
}

kiv_bench::PluginProgram& GetProgram() {
    static kiv_bench::PluginProgram program(
        "close", "<resource><pagetable>" + Page("small", 50) + Page("large", 500) +
                     "</pagetable><styletable><style_plane id=\"style_cell\" color=\"1, 1, "
                     "1, 1\"/></styletable></resource>");
    return program;
}

void BM_ClosePage(benchmark::State& state, const char* page) {
    kiv_bench::PluginProgram& p = GetProgram();
    const quv::IDParam id(page);
    for (auto _ : state) {
        state.PauseTiming();
        p.plugin->PageOpen(id, quv::Plugin::PageOpenParam());
        p.Frame();
        state.ResumeTiming();
        p.plugin->PageClose(id, quv::Plugin::PageCloseParam());
        while (quv::ui::Widget::GetDestroyingCount() > 0) p.Passes();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeletePlainWidgets(benchmark::State& state) {
    std::vector<quv::ui::Widget*> widgets;
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) widgets.push_back(new quv::ui::Widget);
        state.ResumeTiming();
        for (quv::ui::Widget* w : widgets) delete w;
        widgets.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(BM_ClosePage, small, "small")
    ->Name("page_close_1000/ours")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeletePlainWidgets)
    ->Name("page_close_1000/reference")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClosePage, large, "large")
    ->Name("page_close_10000/ours")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeletePlainWidgets)
    ->Name("page_close_10000/reference")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
