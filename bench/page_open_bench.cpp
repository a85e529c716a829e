// Opening a resource page of 1,000 styled widgets with layouts, per widget, against building
// the same tree by code (CreateWidget and the layout setters) in the same plugin.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "plugin_program.h"
#include "ratio_reporter.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "widget/w_scene.h"

namespace {

// Rows times columns gives 50 * 20 = 1,000, the widget count behind both benchmarks' loops and
// item counts.
constexpr int kRows = 50, kColumns = kiv_bench::kPlaneColumns;  // 1,000 widgets

// Resource text of one page of styled planes.
std::string PageText() {
    return "<resource><pagetable><page id=\"grid\">" + kiv_bench::StyledPlanes(kRows) +
           "</page></pagetable><styletable><style_plane id=\"style_cell\" color=\"1, 1, 1, "
           "1\"/></styletable></resource>";
}

kiv_bench::PluginProgram& GetProgram() {
    // Built at the first call and kept until the program ends, so both benchmarks share one
    // framework and one plugin. Each calls this before its timed loop, which keeps compiling and
    // loading the resource out of the measurement.
    static kiv_bench::PluginProgram program("bench", PageText());
    return program;
}

void BM_OpenResourcePage(benchmark::State& state) {
    kiv_bench::PluginProgram& p = GetProgram();
    const quv::IDParam grid("grid");
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.plugin->PageOpen(grid, quv::Plugin::PageOpenParam()));
        // The same page id is opened again in the next iteration, so the page is closed first and
        // one frame runs the passes that destroy it. Both happen with the clock stopped.
        state.PauseTiming();
        p.plugin->PageClose(grid, quv::Plugin::PageCloseParam());
        p.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_OpenResourcePage)->Name("page_1000_widgets/ours")->Unit(benchmark::kMillisecond);

void BM_BuildByCode(benchmark::State& state) {
    kiv_bench::PluginProgram& p = GetProgram();
    quv::Plugin::PageOpenParam create;
    // The id "by_code" is not in the resource text, so the page is asked for with the create
    // option and filled by the loops below. Opening it is part of the timed work.
    create.option = quv::Plugin::PageOption_Create;
    const quv::IDParam page_id("by_code"), style("style_cell");
    char name[32];
    for (auto _ : state) {
        quv::ui::Scene* scene = p.plugin->PageOpen(page_id, create);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                std::snprintf(name, sizeof(name), "w_%d_%d", r, c);
                quv::ui::Widget* w =
                    p.plugin->CreateWidget(scene, "plane", quv::IDParam(name), style);
                // The same grid as StyledPlanes writes into the layout hints: x runs from -440 to
                // 19 * 44 - 440 = 396, and y from -250 to 49 * 10 - 250 = 240.
                w->SetPos(quv::math::v4(float(c * 44 - 440), float(r * 10 - 250), 0, 0));
                w->SetSize(quv::math::v4(40, 8, 0, 0));
            }
        }
        state.PauseTiming();
        p.plugin->PageClose(page_id, quv::Plugin::PageCloseParam());
        p.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_BuildByCode)->Name("page_1000_widgets/reference")->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
