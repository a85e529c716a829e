// The engine's 960 x 544 frames painted into a web plane (clipped, byte-swapped into the page
// surface) against a plain copy-and-swap loop into a buffer of the same size.
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <cstdint>
#include <vector>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "ratio_reporter.h"
#include "webcore/webplane.h"

namespace {

// Paints one generated frame again and again through WebPlane::updateTexture, and through a byte
// loop that exchanges the first and third byte of each pixel. Both sides take their pixels from
// Frame(), and only the engine side needs Graphics, which must be up before the plane exists.
constexpr int kWidth = 960, kHeight = 544;

std::vector<uint32_t> Frame() {
    std::vector<uint32_t> words(size_t(kWidth) * kHeight);
    // The product wraps at 32 bits and the OR sets the top byte to 0xFF. For i = 1 it is
    // 0x9E3779B1, stored as 0xFF3779B1.
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = 0xFF000000u | i * 2654435761u;
    return words;
}

// Graphics memory with a default surface pool for the plane's page.
struct Graphics {
    Graphics() : pool(16 * 1024 * 1024) {
        kivGxmInitialize(0x1000000);
        quv::GraphMem::Init(16 * 1024 * 1024, 0);
        quv::graph::arl::ArlInstance::Initialize({0x200000});
        quv::gutil::InitParam param;
        param.surf_def_pool_addr = pool.data();
        param.surf_def_pool_size = int32_t(pool.size());
        quv::gutil::Init(param);
    }
    // Shuts down in the reverse order of the constructor. pool is a member, so its memory is freed
    // only after Term has run.
    ~Graphics() {
        quv::gutil::Term();
        quv::graph::arl::ArlInstance::Finalize();
        quv::GraphMem::Exit();
        kivGxmTerminate();
    }
    std::vector<unsigned char> pool;
};

void BM_Ours(benchmark::State& state) {
    Graphics graphics;
    // Declared after graphics, so the plane is destroyed while the graphics libraries are still
    // running.
    quv::WebPlane plane;
    plane.setTextureSize(kWidth, kHeight);
    std::vector<uint32_t> frame = Frame();
    for (auto _ : state) {
        plane.updateTexture(0, 0, kWidth, kHeight, 4, reinterpret_cast<uint8_t*>(frame.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()) * 4);
}

void BM_Reference(benchmark::State& state) {
    std::vector<uint32_t> frame = Frame();
    std::vector<uint8_t> out(frame.size() * 4);
    for (auto _ : state) {
        const uint8_t* s = reinterpret_cast<const uint8_t*>(frame.data());
        uint8_t* d = out.data();
        for (size_t i = 0; i < frame.size(); ++i, s += 4, d += 4) {
            // On a little-endian machine 0xFF3779B1 lies in memory as B1 79 37 FF and is written
            // as 37 79 B1 FF.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()) * 4);
}

}  // namespace

BENCHMARK(BM_Ours)->Name("web_plane_update/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference)->Name("web_plane_update/reference")->Unit(benchmark::kMicrosecond);

KIV_BENCH_MAIN_WITH_RATIOS()
