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
        quv::common::SharedPtr<Payload> copy(owner);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SharedPtrCopyDestroy);

void BM_StdSharedPtrCopyDestroy(benchmark::State& state) {
    std::shared_ptr<Payload> owner(new Payload);
    for (auto _ : state) {
        std::shared_ptr<Payload> copy(owner);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StdSharedPtrCopyDestroy);

}  // namespace

int main(int argc, char** argv) {
    return bench_ratio::Main(argc, argv,
                             {{"BM_SharedPtrCopyDestroy", "BM_StdSharedPtrCopyDestroy"}});
}
