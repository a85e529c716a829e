// The host kernel's lightweight mutex and semaphore: uncontended lock and unlock and four
// threads contending for one lock against pthread_mutex, a signal-and-wait ping-pong between
// two threads against std::counting_semaphore, and how long the longest waiter waits while
// three threads hammer one lock (goal: at most 2 ms).
#include <benchmark/benchmark.h>
#include <kiv/kernel.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>
#include <vector>

#include "ratio_reporter.h"

namespace {

constexpr int kContenders = 4;
constexpr int kPairsPerContender = 20000;
constexpr int kPingPongs = 20000;

struct LwMutex {
    KivKernelLwMutexWork work;
    LwMutex() { kivKernelCreateLwMutex(&work, "bench", 0, 0, nullptr); }
    ~LwMutex() { kivKernelDeleteLwMutex(&work); }
    void lock() { kivKernelLockLwMutex(&work, 1, nullptr); }
    void unlock() { kivKernelUnlockLwMutex(&work, 1); }
};

struct PthreadMutex {
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    ~PthreadMutex() { pthread_mutex_destroy(&m); }
    void lock() { pthread_mutex_lock(&m); }
    void unlock() { pthread_mutex_unlock(&m); }
};

template <class Mutex>
void Uncontended(benchmark::State& state) {
    // The host's programs run many threads; once a process has started one, the C library's
    // locks take their multi-threaded path, as they do there.
    std::thread([] {}).join();
    Mutex m;
    for (auto _ : state) {
        m.lock();
        m.unlock();
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Mutex>
void Contended(benchmark::State& state) {
    Mutex m;
    long shared = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kContenders; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < kPairsPerContender; ++i) {
                    m.lock();
                    ++shared;
                    m.unlock();
                }
            });
        for (auto& t : threads) t.join();
    }
    benchmark::DoNotOptimize(shared);
    state.SetItemsProcessed(state.iterations() * kContenders * kPairsPerContender);
}

struct KernelSema {
    KivUID id = kivKernelCreateSema("bench", 0, 0, 1, nullptr);
    ~KernelSema() { kivKernelDeleteSema(id); }
    void release() { kivKernelSignalSema(id, 1); }
    void acquire() { kivKernelWaitSema(id, 1, nullptr); }
};

struct StdSema {
    std::counting_semaphore<> s{0};
    void release() { s.release(); }
    void acquire() { s.acquire(); }
};

template <class Sema>
void PingPong(benchmark::State& state) {
    Sema ping, pong;
    for (auto _ : state) {
        std::thread partner([&] {
            for (int i = 0; i < kPingPongs; ++i) {
                ping.acquire();
                pong.release();
            }
        });
        for (int i = 0; i < kPingPongs; ++i) {
            ping.release();
            pong.acquire();
        }
        partner.join();
    }
    state.SetItemsProcessed(state.iterations() * kPingPongs);
}

// Three threads take and release one lock for a while; the longest any lock call waited. The
// same with pthread_mutex shows what the machine's scheduling alone costs (a holder that loses
// its processor keeps every waiter waiting); it is not a ratio, since pthread_mutex makes no
// promise of fairness.
template <class Mutex>
void LongestWait(benchmark::State& state) {
    constexpr int kHammers = 3;
    constexpr auto kRun = std::chrono::milliseconds(200);
    constexpr double kGoalMs = 2;
    Mutex m;
    double longest_ms = 0;
    long waits = 0, over_goal = 0;
    long shared = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        struct Tally {
            double longest_ms = 0;
            long waits = 0, over_goal = 0;
        };
        std::vector<Tally> tallies(kHammers);
        std::vector<std::thread> threads;
        for (int t = 0; t < kHammers; ++t)
            threads.emplace_back([&, t] {
                Tally& tally = tallies[t];
                while (!stop.load(std::memory_order_relaxed)) {
                    auto asked = std::chrono::steady_clock::now();
                    m.lock();
                    auto got = std::chrono::steady_clock::now();
                    for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(++shared);
                    m.unlock();
                    const double ms =
                        std::chrono::duration<double, std::milli>(got - asked).count();
                    tally.longest_ms = std::max(tally.longest_ms, ms);
                    ++tally.waits;
                    tally.over_goal += ms > kGoalMs;
                }
            });
        std::this_thread::sleep_for(kRun);
        stop = true;
        for (auto& t : threads) t.join();
        for (const Tally& tally : tallies) {
            longest_ms = std::max(longest_ms, tally.longest_ms);
            waits += tally.waits;
            over_goal += tally.over_goal;
        }
    }
    state.counters["longest_wait_ms"] = longest_ms;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["waits_over_goal_ppm"] = waits ? 1e6 * double(over_goal) / double(waits) : 0;
}

}  // namespace

BENCHMARK_TEMPLATE(Uncontended, LwMutex)->Name("UncontendedLockUnlock/ours");
BENCHMARK_TEMPLATE(Uncontended, PthreadMutex)->Name("UncontendedLockUnlock/reference");
BENCHMARK_TEMPLATE(Contended, LwMutex)->Name("ContendedPairs/ours")->UseRealTime();
BENCHMARK_TEMPLATE(Contended, PthreadMutex)->Name("ContendedPairs/reference")->UseRealTime();
BENCHMARK_TEMPLATE(PingPong, KernelSema)->Name("SemaphorePingPong/ours")->UseRealTime();
BENCHMARK_TEMPLATE(PingPong, StdSema)->Name("SemaphorePingPong/reference")->UseRealTime();
BENCHMARK_TEMPLATE(LongestWait, LwMutex)
    ->Name("LongestWait")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LongestWait, PthreadMutex)
    ->Name("LongestWaitOfPthreadMutex")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

KIV_BENCH_MAIN_WITH_RATIOS()
