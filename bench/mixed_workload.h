// The mixed allocation workload shared by the allocator benchmarks: sizes from 8 bytes to
// 64 KiB (most of them small), each block living for a random number of steps.
#pragma once

#include <benchmark/benchmark.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef KIV_BENCH_MIMALLOC
#include <mimalloc.h>
#endif

namespace kiv_bench {

// The reference allocator: glibc's, or mimalloc when built with KIV_BENCH_MIMALLOC (mimalloc
// then also stands behind malloc, so the two references need two programs).
#ifdef KIV_BENCH_MIMALLOC
struct Reference {
    void* Allocate(size_t size) { return mi_malloc(size); }
    void Release(void* p) { mi_free(p); }
};
#else
struct Reference {
    void* Allocate(size_t size) { return malloc(size); }
    void Release(void* p) { free(p); }
};
#endif

constexpr int kSlots = 1024;
constexpr int kSteps = 1 << 16;

// One step of the workload: a slot whose block is replaced by one of `size` bytes.
struct Step {
    uint16_t slot;
    uint32_t size;
};

inline std::vector<Step> MakeSteps(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> log_size(3.0, 16.0);  // 8 B to 64 KiB
    std::vector<Step> steps(kSteps);
    for (Step& s : steps) {
        s.slot = static_cast<uint16_t>(rng() % kSlots);
        // Three in four blocks are small, the rest spread up to 64 KiB.
        const double exponent = rng() % 4 != 0 ? log_size(rng) * 0.5 + 1.5 : log_size(rng);
        s.size = static_cast<uint32_t>(std::exp2(exponent));
    }
    return steps;
}

template <typename Allocator>
void MixedWorkload(benchmark::State& state) {
    Allocator allocator;
    const std::vector<Step> steps = MakeSteps(1234 + state.thread_index());
    std::vector<void*> slots(kSlots, nullptr);
    for (auto _ : state) {
        for (const Step& s : steps) {
            void*& slot = slots[s.slot];
            if (slot != nullptr) {
                allocator.Release(slot);
                slot = nullptr;
            } else {
                slot = allocator.Allocate(s.size);
                if (slot != nullptr) memset(slot, 1, 8);
            }
        }
    }
    for (void*& slot : slots) {
        if (slot != nullptr) allocator.Release(slot);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

}  // namespace kiv_bench
