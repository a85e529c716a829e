// Copying and destroying a shared pointer, against std::shared_ptr.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/shared_ptr.h"
#include "ratio_reporter.h"

namespace {

struct Payload {
    virtual ~Payload() = default;
    int value = 1;
};

void BM_SharedPtrCopyDestroy(benchmark::State& state) {
    quv::common::SharedPtr<Payload> owner(new Payload);
    for (auto _ : state) {
        // The copy dies at the end of each pass, so one iteration times both halves. The owner
        // outlives the loop, which keeps the payload's own deletion out of the figure.
        quv::common::SharedPtr<Payload> copy(owner);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SharedPtrCopyDestroy)->Name("SharedPtrCopyDestroy/ours");

void BM_StdSharedPtrCopyDestroy(benchmark::State& state) {
    // Built from a plain new, not make_shared, so object and control block are separate
    // allocations.
    std::shared_ptr<Payload> owner(new Payload);
    for (auto _ : state) {
        std::shared_ptr<Payload> copy(owner);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StdSharedPtrCopyDestroy)->Name("SharedPtrCopyDestroy/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
