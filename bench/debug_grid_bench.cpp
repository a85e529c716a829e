// A 256 x 512 sphere grid a round: the overlay's Grid (strip indices into graphics memory,
// then every vertex evaluated in place) against a plain loop filling the same index and
// vertex arrays in ordinary memory.
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <cmath>
#include <vector>

#include "debug_gui/grid.h"
#include "debug_gui/helpers.h"
#include "gpu_layer_scope.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
using quv::graph::DrawHelpers;
using quv::math::v2;
using quv::math::v4;
// The 131,072 vertices are more than a 16-bit index can reach, so the plain loop stores its
// indices as unsigned.
constexpr int kWidth = 256, kRows = 512;
constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f;

// Expects u and v in 0..1: v runs from the pole at z = 1 to the pole at z = -1, and u goes once
// round. For u = 0.25, v = 0.5 the point is about (0, 1, 0).
DrawHelpers::Vertex SpherePoint(float u, float v) {
    const float pv = kPi * v, pu = kTwoPi * u;
    return DrawHelpers::Vertex(
        v4(std::sin(pv) * std::cos(pu), std::sin(pv) * std::sin(pu), std::cos(pv), 1), v4(0));
}

class Sphere : public quv::graph::Grid<DrawHelpers::Vertex>::Fun_uv {
public:
    DrawHelpers::Vertex eval(v2 uv) override { return SpherePoint(uv.extract_x(), uv.extract_y()); }
};

void BM_Grid(benchmark::State& state) {
    kiv_bench::GpuLayerScope gpu;
    if (!gpu.StartedFor(state)) return;
    arl::ArlInstance& gl = arl::Gl();
    const auto spec = gl.Get(DrawHelpers::SPECS, arl::SOURCE_INDEX_USHORT);
    Sphere f;
    for (auto _ : state) {
        // Built inside the loop so that its construction is timed together with eval, just as the
        // plain loop makes both vectors anew each round.
        quv::graph::Grid<DrawHelpers::Vertex> grid({kWidth, kRows}, spec, gl.GetDefaultAllocator());
        grid.eval(&f);
        benchmark::DoNotOptimize(grid.m_vertices.Address());
    }
}

void BM_PlainLoop(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<unsigned> indices;
        for (int s = 0; s + 1 < kRows; ++s) {
            const unsigned lo = unsigned(s * kWidth), hi = lo + kWidth;
            for (int c = 0; c < kWidth; ++c) {
                indices.push_back(lo + c);
                indices.push_back(hi + c);
            }
            // Four extra indices join this strip to the next through zero-area triangles, and
            // their even number keeps the winding. For s = 0 the run is 255, 511, 511, 256, 256,
            // 256, then 256, 512 from the next strip. The last strip, s = 510, needs no join.
            if (s < kRows - 2) {
                indices.push_back(hi + kWidth - 1);
                indices.insert(indices.end(), 3, hi);
            }
        }
        std::vector<DrawHelpers::Vertex> vertices(size_t(kWidth) * kRows);
        // Dividing by the count less one brings the last column and row to 1, up to rounding,
        // which closes the seam and ends on the pole.
        const float rx = 1.0f / (kWidth - 1), ry = 1.0f / (kRows - 1);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kWidth; ++c)
                vertices[size_t(r) * kWidth + c] = SpherePoint(c * rx, r * ry);
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(vertices.data());
    }
}

BENCHMARK(BM_Grid)->Name("sphere_grid_256x512/ours")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainLoop)
    ->Name("sphere_grid_256x512/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
