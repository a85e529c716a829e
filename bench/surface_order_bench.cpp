// Tiled and swizzled conversion of a 1024 x 1024 RGBA8888 page against a memcpy of the same
// bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/surface/surface.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 1024;
// 4 bytes a pixel, 4,194,304 in all; the cast makes the product a size_t from the first factor on.
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

std::vector<unsigned char> Source() {
    std::vector<unsigned char> src(kBytes);
    // 31 is odd, so any 256 consecutive bytes hold each value once; index 9 gives 279, stored as
    // 23.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 31);
    return src;
}

void Memcpy(benchmark::State& state) {
    const auto src = Source();
    std::vector<unsigned char> dst(kBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

// The order picks both the surface's layout and the conversion called, and the two must agree.
// Every order other than tiled takes the swizzle branch.
void Convert(benchmark::State& state, ImageOrder order) {
    const auto src = Source();
    // Declared before the surface that points into it, so it is destroyed after it.
    std::vector<unsigned char> dst(kBytes);
    // Over caller memory: the conversion only needs the surface's layout.
    quv::graph::Surface surface(kSide, kSide, ImageMode_RGBA8888, order, 1, dst.data(), 0, 1);
    for (auto _ : state) {
        if (order == ImageOrder_Tiled) {
            surface.ConvertTiledFormat(dst.data(), src.data(), kSide, kSide);
        } else {
            surface.ConvertSwizzleFormat(dst.data(), src.data(), kSide, kSide);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Memcpy)->Name("tiled_1024/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, tiled, ImageOrder_Tiled)
    ->Name("tiled_1024/ours")
    ->Unit(benchmark::kMillisecond);
// The same copy is registered a second time under the swizzled name, so that each conversion has a
// reference with its own prefix.
BENCHMARK(Memcpy)->Name("swizzled_1024/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, swizzled, ImageOrder_Swizzle)
    ->Name("swizzled_1024/ours")
    ->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
