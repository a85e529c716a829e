// 100,000 empty tasks posted from four threads to the file lists' four queues, the main thread
// dispatching once per frame, against a worker fed through a std::mutex, a
// std::condition_variable and a std::deque.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "job/job_queue.h"
#include "misc/timer/timer_listener_list.h"
#include "ratio_reporter.h"
#include "thread/thread_id_cache.h"
#include "widget/w_file_list_manager.h"

namespace {

using quv::ui::filelist::Manager;

constexpr int kTasks = 100000;
constexpr int kPosters = 4;

// Counts finished tasks for the main thread's wait. Relaxed order is enough because the counter
// publishes no other data.
std::atomic<int> s_done{0};

void EmptyTask(void*) {
    s_done.fetch_add(1, std::memory_order_relaxed);
}

// Runs post_one from four threads and returns when all have finished. The division must leave no
// remainder, as both sides wait for exactly kTasks: three posters would make 33,333 each, 99,999
// together, and the wait would never end.
void Post(const std::function<void(int)>& post_one) {
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&post_one, p] {
            for (int i = 0; i < kTasks / kPosters; ++i) post_one(p);
        });
    for (std::thread& t : posters) t.join();
}

void BM_FileListTasks(benchmark::State& state) {
    quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
    quv::TimerListenerList::Init();
    Manager::Initialize(Manager::InitParam());
    for (auto _ : state) {
        s_done.store(0);
        // Post blocks until its threads are joined, so it needs a thread of its own; the main
        // thread has to dispatch meanwhile. Poster p, 0 to 3, posts to queue p alone.
        std::thread posting([] {
            Post([](int p) {
                Manager::PostTask(static_cast<Manager::QueueType>(p), "empty", &EmptyTask, nullptr);
            });
        });
        // The main loop's frame: the per-frame calls, then the job queues.
        while (s_done.load(std::memory_order_relaxed) < kTasks) {
            // Both calls are repeated until the count is reached, since tasks keep arriving while
            // earlier ones are dispatched.
            quv::TimerListenerList::s_default_list->Update();
            quv::job::JobQueue::CheckAllQueues();
            std::this_thread::yield();
        }
        // The count can reach kTasks before the posting thread has returned, so it is joined
        // before the next round resets the counter.
        posting.join();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
    Manager::Finalize();
    quv::TimerListenerList::Exit();
}

void BM_MutexWorker(benchmark::State& state) {
    for (auto _ : state) {
        s_done.store(0);
        std::mutex mutex;
        std::condition_variable cond;
        std::deque<void (*)(void*)> queue;
        std::thread worker([&] {
            for (int ran = 0; ran < kTasks; ++ran) {
                std::unique_lock<std::mutex> lock(mutex);
                // The predicate covers a task queued before the worker began to wait, whose
                // notification nobody received, as well as spurious wake-ups.
                cond.wait(lock, [&] { return !queue.empty(); });
                void (*f)(void*) = queue.front();
                queue.pop_front();
                // Released before the task runs, so posters can queue more in the meantime.
                lock.unlock();
                f(nullptr);
            }
        });
        Post([&](int) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(&EmptyTask);
            }
            // Sent after the inner block has released the mutex, so the woken worker does not run
            // straight into a lock the poster still holds.
            cond.notify_one();
        });
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

}  // namespace

BENCHMARK(BM_FileListTasks)
    ->Name("FileListTasks/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MutexWorker)
    ->Name("FileListTasks/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

KIV_BENCH_MAIN_WITH_RATIOS()
