// CRC-32 of the reader's framework base against zlib's crc32: 16-byte names and 1 MiB.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "Fp/FwCrc.h"
#include "ratio_reporter.h"

namespace {

// Runs both checksum functions over one buffer of pseudo-random bytes, built on first use and then
// shared. The fixed seed gives the same bytes in every run, so both sides hash identical input.
const std::vector<unsigned char>& Data() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(1 << 20);
        std::mt19937 random(3);
        for (auto& b : d) b = static_cast<unsigned char>(random());
        return d;
    }();
    return data;
}

// Sixteen-byte names at varying offsets, as keys are built from names.
void Names_ours(benchmark::State& state) {
    const auto& d = Data();
    size_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FwCrc32(d.data() + at, 16));
        // The mask keeps the offset at 65,535 or less, so a 16-byte read ends well inside the 1
        // MiB buffer. As 17 is odd, the offsets visit all 65,536 positions, and so every
        // alignment, before repeating.
        at = (at + 17) & 0xFFFF;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 16);
}
void Names_reference(benchmark::State& state) {
    const auto& d = Data();
    size_t at = 0;
    for (auto _ : state) {
        // zlib's crc32 continues from a running value; 0 starts a new checksum, so names do not
        // chain into each other.
        benchmark::DoNotOptimize(crc32(0, d.data() + at, 16));
        at = (at + 17) & 0xFFFF;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 16);
}

void Block_ours(benchmark::State& state) {
    const auto& d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(FwCrc32(d.data(), unsigned(d.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}
void Block_reference(benchmark::State& state) {
    const auto& d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, d.data(), uInt(d.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

BENCHMARK(Names_ours)->Name("Crc32_16B/ours");
BENCHMARK(Names_reference)->Name("Crc32_16B/reference");
BENCHMARK(Block_ours)->Name("Crc32_1MiB/ours");
BENCHMARK(Block_reference)->Name("Crc32_1MiB/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
