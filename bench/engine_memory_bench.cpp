// Fixed-size item pools against the reference allocator: 64 objects of 16, 64 or 256 bytes
// taken and given back in turn, on a PoolAllocator for one thread and on one for any thread
// (under its lightweight mutex). The reference is glibc's allocator, or mimalloc when built
// with KIV_BENCH_MIMALLOC.
#include <benchmark/benchmark.h>
#include <kiv/clib.h>

#include "Memory/MemManager.h"
#include "Memory/PoolAllocator.h"
#include "mixed_workload.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr int kLive = 64;

MemManager& Manager() {
    static MemManager* manager = new MemManager;
    return *manager;
}

template <int ThreadType>
struct Items {
    explicit Items(int size) : pool("BenchItems", kLive, size, 16, false, ThreadType, nullptr) {}
    void* Allocate(size_t size) { return pool.Alloc(int(size), 16); }
    void Release(void* p) { pool.Free(p); }
    PoolAllocator pool;
};

struct Reference {
    explicit Reference(int) {}
    void* Allocate(size_t size) { return reference.Allocate(size); }
    void Release(void* p) { reference.Release(p); }
    kiv_bench::Reference reference;
};

template <typename Allocator>
void TakeAndGiveBack(benchmark::State& state) {
    Manager();
    const int size = int(state.range(0));
    Allocator allocator(size);
    void* live[kLive];
    for (auto _ : state) {
        for (void*& p : live) {
            p = allocator.Allocate(size_t(size));
            benchmark::DoNotOptimize(p);
        }
        for (int i = kLive; i-- > 0;) allocator.Release(live[i]);
    }
    state.SetItemsProcessed(state.iterations() * kLive * 2);
}

BENCHMARK(TakeAndGiveBack<Items<1>>)->Name("PoolAllocator/ours")->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(TakeAndGiveBack<Reference>)->Name("PoolAllocator/reference")->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(TakeAndGiveBack<Items<0>>)
    ->Name("PoolAllocatorAnyThread/ours")
    ->Arg(16)
    ->Arg(64)
    ->Arg(256);
BENCHMARK(TakeAndGiveBack<Reference>)
    ->Name("PoolAllocatorAnyThread/reference")
    ->Arg(16)
    ->Arg(64)
    ->Arg(256);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
