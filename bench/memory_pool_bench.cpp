// The reader's "MemoryPoolDefault" over one low-heap arena on the mixed allocation workload,
// against glibc's allocator (or mimalloc, built with KIV_BENCH_MIMALLOC), and one uncontended
// "MemoryLock" pair against a std::mutex pair. The pool's lock is taken on every operation.
#include <benchmark/benchmark.h>
#include <kiv/clib.h>

#include <mutex>

#include "memory/memory_pool_template.h"
#include "mixed_workload.h"
#include "ratio_reporter.h"

namespace {

constexpr unsigned kArenaSize = 256u * 1024 * 1024;

struct Pool {
    static Memory::MemoryPoolDefault& Shared() {
        static Memory::MemoryPoolDefault* pool = [] {
            auto* p = new Memory::MemoryPoolDefault;
            p->SetName("BenchPool");
            p->AddArena(kivClibLowAlloc(kArenaSize, 0), kArenaSize, 0);
            p->Activate();
            return p;
        }();
        return *pool;
    }
    void* Allocate(size_t size) { return Shared().MemoryAllocate(unsigned(size)); }
    void Release(void* p) { Shared().MemoryDeallocate(p); }
};

BENCHMARK(kiv_bench::MixedWorkload<Pool>)->Name("MixedWorkload/ours")->UseRealTime();
BENCHMARK(kiv_bench::MixedWorkload<kiv_bench::Reference>)
    ->Name("MixedWorkload/reference")
    ->UseRealTime();

void LockPair(benchmark::State& state) {
    Memory::MemoryLock lock;
    lock.Activate();
    for (auto _ : state) {
        lock.Lock();
        lock.Unlock();
    }
    lock.Deactivate();
}
void MutexPair(benchmark::State& state) {
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        benchmark::ClobberMemory();
        mutex.unlock();
    }
}
BENCHMARK(LockPair)->Name("LockPair/ours");
BENCHMARK(MutexPair)->Name("LockPair/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
