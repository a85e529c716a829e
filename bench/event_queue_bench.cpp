// Events per second through the UI event queue with four posting threads and the main thread
// draining, against a std::mutex + std::deque queue and a lock-free concurrent queue doing the
// same work. Goal: at least 0.5 of the mutex-and-deque queue. The time goes to waking threads
// that wait for the one lock, which callers may also hold across several calls; the lock-free
// queue, which has no such lock to offer, is the bound to watch, not a goal.
#include <benchmark/benchmark.h>

#include <concurrentqueue/concurrentqueue.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "widget/core/event_queue.h"

namespace {

constexpr int kPosters = 4;
constexpr int kPerPoster = 20000;

quv::ui::Event MakeEvent(int poster, int i) {
    return quv::ui::Event(quv::ui::EV_TOUCH_MOVE, quv::ui::Event::MODE_BROADCAST,
                          quv::ui::Event::ROUTE_FORWARD, static_cast<uint32_t>(poster), i, i, 0, 0);
}

struct OursQueue {
    quv::ui::EventQueue q{32};
    void Push(const quv::ui::Event& e) { q.PushBack(e); }
    bool Pop(quv::ui::Event& e) { return q.PopFront(e) == 0; }
};

struct MutexDequeQueue {
    std::mutex m;
    std::deque<quv::ui::Event> q;
    void Push(const quv::ui::Event& e) {
        std::lock_guard<std::mutex> lock(m);
        q.push_back(e);
    }
    bool Pop(quv::ui::Event& e) {
        std::lock_guard<std::mutex> lock(m);
        if (q.empty()) return false;
        e = q.front();
        q.pop_front();
        return true;
    }
};

struct LockFreeQueue {
    moodycamel::ConcurrentQueue<quv::ui::Event> q;
    void Push(const quv::ui::Event& e) { q.enqueue(e); }
    bool Pop(quv::ui::Event& e) { return q.try_dequeue(e); }
};

template <class Queue>
void RunPostAndDrain(benchmark::State& state) {
    int64_t total = 0;
    for (auto _ : state) {
        Queue queue;
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p)
            posters.emplace_back([&queue, p] {
                for (int i = 0; i < kPerPoster; ++i) queue.Push(MakeEvent(p, i));
            });
        quv::ui::Event e;
        int got = 0;
        int64_t sum = 0;
        while (got < kPosters * kPerPoster) {
            if (queue.Pop(e)) {
                sum += e.data[0];
                ++got;
            }
        }
        for (auto& t : posters) t.join();
        benchmark::DoNotOptimize(sum);
        total += got;
    }
    state.SetItemsProcessed(total);
}

BENCHMARK_TEMPLATE(RunPostAndDrain, OursQueue)->Name("EventQueue4Posters/ours")->UseRealTime();
BENCHMARK_TEMPLATE(RunPostAndDrain, MutexDequeQueue)
    ->Name("EventQueue4Posters/reference")
    ->UseRealTime();
BENCHMARK_TEMPLATE(RunPostAndDrain, OursQueue)
    ->Name("EventQueue4PostersVsLockFree/ours")
    ->UseRealTime();
BENCHMARK_TEMPLATE(RunPostAndDrain, LockFreeQueue)
    ->Name("EventQueue4PostersVsLockFree/reference")
    ->UseRealTime();

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
