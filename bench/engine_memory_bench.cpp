// Fixed-size item pools and the chunky pool against the reference allocator: 64 objects of
// 16, 64 or 256 bytes taken and given back in turn, on a PoolAllocator for one thread, on one
// for any thread (under its lightweight mutex) and on a "MemoryPoolChunky". The reference is
// glibc's allocator, or mimalloc when built with KIV_BENCH_MIMALLOC. Each case runs in short
// rounds, ours and the reference's shuffled among each other, and is judged by its median:
// the speed of the shared machine changes by up to half between seconds, and timed one after
// the other the two sides would each see another speed.
#include <benchmark/benchmark.h>
#include <kiv/clib.h>

#include "Memory/MemManager.h"
#include "Memory/PoolAllocator.h"
#include "memory/memory_pool_chunky.h"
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

struct Chunky {
    explicit Chunky(int) : arena(kivClibLowAlloc(kArena, 0)) {
        pool->SetName("BenchChunky");
        pool->SetObjectIndex(3);
        pool->AddArena(arena, kArena, 0);
        pool->Activate();
    }
    ~Chunky() {
        pool->Deactivate();
        pool->DecrementReference();
        kivClibLowFree(arena);
    }
    void* Allocate(size_t size) { return Allocate(pool, size); }
    void Release(void* p) { Release(pool, p); }
    // Out of line: GCC 12 drops the stores of the caller's array when these are inlined.
    __attribute__((noinline)) static void* Allocate(Memory::MemoryPool* pool, size_t size) {
        return pool->MemoryAllocate(unsigned(size));
    }
    __attribute__((noinline)) static void Release(Memory::MemoryPool* pool, void* p) {
        pool->MemoryDeallocate(p);
    }
    static constexpr unsigned kArena = 16u << 20;
    void* arena;
    Memory::MemoryPoolChunky* pool = new Memory::MemoryPoolChunky;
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

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(16)->Arg(64)->Arg(256);
}

BENCHMARK(TakeAndGiveBack<Items<1>>)->Name("PoolAllocator/ours")->Apply(Sizes);
BENCHMARK(TakeAndGiveBack<Reference>)->Name("PoolAllocator/reference")->Apply(Sizes);
BENCHMARK(TakeAndGiveBack<Items<0>>)->Name("PoolAllocatorAnyThread/ours")->Apply(Sizes);
BENCHMARK(TakeAndGiveBack<Reference>)->Name("PoolAllocatorAnyThread/reference")->Apply(Sizes);
BENCHMARK(TakeAndGiveBack<Chunky>)->Name("MemoryPoolChunky/ours")->Apply(Sizes);
BENCHMARK(TakeAndGiveBack<Reference>)->Name("MemoryPoolChunky/reference")->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    // As flags, which leave the case names as they are.
    return kiv_bench::RunWithRatios(argc, argv,
                                    {"--benchmark_enable_random_interleaving=true",
                                     "--benchmark_repetitions=9", "--benchmark_min_time=0.1"});
}
