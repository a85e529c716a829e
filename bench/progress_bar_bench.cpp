// A progress bar's asynchronous values: four threads writing SetValueAsync while the main thread
// takes them over once a frame, against a std::mutex-guarded float with the same take-over.
#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "widget/w_progress_bar.h"

namespace {

constexpr int kWriters = 4;
constexpr int kPerWriter = 20000;
// The main thread takes the pending values over this often (a frame).
constexpr int kWritesPerFrame = 256;

// The reference: one pending float and flag behind a mutex, taken over like the bar's.
struct GuardedValue {
    std::mutex m;
    float pending = -1.0f;
    float value = 0.0f;
    void Set(float v) {
        std::lock_guard<std::mutex> lock(m);
        pending = v;
    }
    void Sync() {
        float v;
        {
            std::lock_guard<std::mutex> lock(m);
            v = pending;
            pending = -1.0f;
        }
        if (v >= 0) value = v < 100.0f ? v : 100.0f;
    }
};

template <class Set, class Sync>
void Run(benchmark::State& state, Set set, Sync sync) {
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                for (int i = 0; i < kPerWriter; ++i) set(static_cast<float>((w * 7 + i) % 100));
                done.fetch_add(1);
            });
        int frames = 0;
        while (done.load() < kWriters) {
            sync();
            if (++frames % kWritesPerFrame == 0) std::this_thread::yield();
        }
        for (auto& t : writers) t.join();
        sync();
    }
    state.SetItemsProcessed(state.iterations() * kWriters * kPerWriter);
}

// The bar's take-over alone, without the rest of the widget's update pass.
struct Bar : quv::ui::ProgressBar {
    Bar() : ProgressBar(nullptr, nullptr) {}
    using ProgressBar::Sync;
};

void BM_AsyncValue_ours(benchmark::State& state) {
    Bar bar;
    Run(
        state, [&bar](float v) { bar.SetValueAsync(v, false, quv::ui::ProgressBar::BAR_FORE); },
        [&bar] { bar.Sync(); });
}

void BM_AsyncValue_reference(benchmark::State& state) {
    GuardedValue value;
    Run(
        state, [&value](float v) { value.Set(v); }, [&value] { value.Sync(); });
}

}  // namespace

BENCHMARK(BM_AsyncValue_ours)
    ->Name("SetValueAsync4Writers/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AsyncValue_reference)
    ->Name("SetValueAsync4Writers/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

KIV_BENCH_MAIN_WITH_RATIOS()
