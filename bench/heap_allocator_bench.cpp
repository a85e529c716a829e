// A mixed allocation workload on a framework heap and a reference allocator: sizes from
// 8 bytes to 64 KiB (most of them small), each block living for a random number of steps.
// Prints operations per second and the heap's ratio to the reference. The reference is
// glibc's allocator, or mimalloc when built with KIV_BENCH_MIMALLOC (mimalloc then also
// stands behind malloc, so the two references need two programs).
#include <benchmark/benchmark.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "misc/allocator/heap_allocator.h"

#ifdef KIV_BENCH_MIMALLOC
#include <mimalloc.h>
#endif

namespace {

constexpr int kSlots = 1024;
constexpr int kSteps = 1 << 16;

// One step of the workload: a slot whose block is replaced by one of `size` bytes.
struct Step {
    uint16_t slot;
    uint32_t size;
};

std::vector<Step> MakeSteps(unsigned seed) {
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

#ifdef KIV_BENCH_MIMALLOC
constexpr const char* kReference = "mimalloc";
struct Reference {
    void* Allocate(size_t size) { return mi_malloc(size); }
    void Release(void* p) { mi_free(p); }
};
#else
constexpr const char* kReference = "glibc";
struct Reference {
    void* Allocate(size_t size) { return malloc(size); }
    void Release(void* p) { free(p); }
};
#endif

struct Heap {
    static quv::memory::HeapAllocator& Shared() {
        static quv::memory::HeapAllocator heap(nullptr, 256u * 1024 * 1024, "BenchHeap");
        return heap;
    }
    void* Allocate(size_t size) { return Shared().kiv_quv_malloc(size); }
    void Release(void* p) { Shared().kiv_quv_free(p); }
};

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

BENCHMARK(MixedWorkload<Heap>)->Name("HeapAllocator")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(MixedWorkload<Reference>)->Name(kReference)->Threads(1)->Threads(4)->UseRealTime();

// Keeps each run's operations per second, then prints the heap's ratio to the references.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end()) rates_[run.benchmark_name()] = found->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* threads : {"threads:1", "threads:4"}) {
            const double heap = Rate("HeapAllocator", threads);
            const double reference = Rate(kReference, threads);
            printf("%s: HeapAllocator %.3g ops/s, %s %.3g ops/s, ratio %.2f\n", threads, heap,
                   kReference, reference, reference > 0 ? heap / reference : 0.0);
        }
    }

private:
    double Rate(const std::string& name, const std::string& threads) const {
        for (const auto& [run_name, rate] : rates_) {
            if (run_name.rfind(name + "/", 0) == 0 && run_name.find(threads) != std::string::npos) {
                return rate;
            }
        }
        return 0;
    }
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
