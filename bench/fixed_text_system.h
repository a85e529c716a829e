// The text benchmarks' common ground: the graphics and text system started for a run, and a
// rasteriser of fixed metrics (every character 10 wide, lines 20 high, items without pictures),
// so that what is measured is the code around the layout, not the fonts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gpu_layer_scope.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/text/font_rasterizer.h"
#include "ratio_reporter.h"

namespace kiv_bench {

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
    GpuLayerScope gpu;
    std::vector<unsigned char> pool = std::vector<unsigned char>(1 << 20);
    bool ok = false;
};

// Runs the benchmarks headless on the virtual vertical blank over the build's run root (the
// program's KIV_BENCH_RUN_ROOT), with the ratios printed.
inline int RunTextBenchmarks(int argc, char** argv) {
    setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    setenv("KIV_VBLANK", "virtual", 0);
    setenv("KIV_DISPLAY", "headless", 0);
    return RunWithRatios(argc, argv);
}

}  // namespace kiv_bench
