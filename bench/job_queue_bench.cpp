// Job round trip per item: enqueue on the main thread, Run on a worker, Finish on the next
// Check; against a plain std::thread + std::condition_variable queue doing the same hand-off.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "job/job_queue.h"
#include "ratio_reporter.h"
#include "thread/thread_id_cache.h"

namespace {

// Times one item's trip to a worker thread and back, once through JobQueue and once through a
// hand-written queue. In both loops the main thread hands over a single item, spins until it is
// marked done, then calls Check so that Finish runs on the main thread. Run returns 1 and Finish
// adds that to a counter, so the total has to equal the iteration count or the benchmark reports
// lost items.
class CountingJob : public quv::job::JobItem {
public:
    explicit CountingJob(int64_t* finished) : JobItem("KivQuvBenchJob"), m_finished(finished) {}
    int32_t Run() override { return 1; }
    void Finish(int32_t result) override { *m_finished += result; }

private:
    int64_t* m_finished;
};

void BM_JobQueueRoundTrip(benchmark::State& state) {
    quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
    quv::job::JobQueue queue("KivQuvBenchJobQueue");
    int64_t finished = 0;
    for (auto _ : state) {
        quv::job::JobItemPtr item(new CountingJob(&finished));
        queue.Enqueue(item);
        queue.Check();  // hands it to the worker
        // Spins rather than sleeps, so no wake-up delay of the main thread enters the measured
        // time.
        while (item->GetStatus() != quv::job::JobItem::Status_Finished) {
        }
        queue.Check();  // runs its Finish
    }
    if (finished != static_cast<int64_t>(state.iterations())) state.SkipWithError("lost items");
}
// Wall time is used because part of the trip runs on the worker, which the main thread's CPU time
// would not count.
BENCHMARK(BM_JobQueueRoundTrip)->Name("JobRoundTrip/ours")->UseRealTime();

// The reference: one worker woken by a condition variable, finished tasks collected by the
// main thread from a second list.
class ReferenceQueue {
public:
    struct Task {
        explicit Task(int64_t* finished) : finished(finished) {}
        int32_t Run() { return 1; }
        void Finish(int32_t result) { *finished += result; }
        int64_t* finished;
        int32_t result = 0;
        // Stored with release after result is written and read with acquire, so a thread that sees
        // true also sees the result.
        std::atomic<bool> done{false};
    };

    ReferenceQueue() : m_worker([this] { Work(); }) {}
    ~ReferenceQueue() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep.
            m_stop = true;
        }
        m_wake.notify_one();
        m_worker.join();
    }

    void Enqueue(std::shared_ptr<Task> task) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_waiting.push_back(std::move(task));
        }
        m_wake.notify_one();
    }

    void Check() {
        std::deque<std::shared_ptr<Task>> finished;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Swapping empties the shared list in one short step; the Finish calls then run
            // without the lock.
            finished.swap(m_finished);
        }
        for (auto& task : finished) task->Finish(task->result);
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            // Stop wins over waiting work: tasks still queued at destruction are dropped without
            // Run or Finish.
            if (m_stop) return;
            std::shared_ptr<Task> task = std::move(m_waiting.front());
            m_waiting.pop_front();
            // Run happens unlocked, so Enqueue and Check are not held up by a running task.
            lock.unlock();
            task->result = task->Run();
            lock.lock();
            // Listed before done is set, so the Check that follows the spin finds the task.
            m_finished.push_back(task);
            task->done.store(true, std::memory_order_release);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Task>> m_waiting;
    std::deque<std::shared_ptr<Task>> m_finished;
    bool m_stop = false;
    // Declared last because the thread starts in the constructor and uses the members above, which
    // must already exist.
    std::thread m_worker;
};

void BM_ReferenceRoundTrip(benchmark::State& state) {
    ReferenceQueue queue;
    int64_t finished = 0;
    for (auto _ : state) {
        std::shared_ptr<ReferenceQueue::Task> task(new ReferenceQueue::Task(&finished));
        queue.Enqueue(task);
        while (!task->done.load(std::memory_order_acquire)) {
        }
        queue.Check();
    }
    if (finished != static_cast<int64_t>(state.iterations())) state.SkipWithError("lost items");
}
BENCHMARK(BM_ReferenceRoundTrip)->Name("JobRoundTrip/reference")->UseRealTime();

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
