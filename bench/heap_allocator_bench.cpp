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

#include "mixed_workload.h"
#include "ratio_reporter.h"

#include "misc/allocator/heap_allocator.h"

namespace {

struct Heap {
    static quv::memory::HeapAllocator& Shared() {
        static quv::memory::HeapAllocator heap(nullptr, 256u * 1024 * 1024, "BenchHeap");
        return heap;
    }
    void* Allocate(size_t size) { return Shared().kiv_quv_malloc(size); }
    void Release(void* p) { Shared().kiv_quv_free(p); }
};

// The reference is glibc in bench_heap_allocator and mimalloc in bench_heap_allocator_mimalloc.
BENCHMARK(kiv_bench::MixedWorkload<Heap>)
    ->Name("MixedWorkload/ours")
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();
BENCHMARK(kiv_bench::MixedWorkload<kiv_bench::Reference>)
    ->Name("MixedWorkload/reference")
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
