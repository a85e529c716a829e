#include "job/job_thread.h"

#include <chrono>

namespace quv::job {
namespace {

// How long an idle worker looks for the next hand-over before it sleeps: about the cost of
// the sleep and wake-up it spares.
constexpr std::chrono::microseconds kHandOverSpin(20);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

JobThread::JobThread(const char* name, int32_t priority, uint32_t stack_size)
    : Thread(priority, stack_size, name), sema("KivQuvJobThread", 0, 1) {}

void JobThread::SetItem(const JobItemPtr& job) {
    item = job;
    busy.store(true, std::memory_order_release);
    sema.Release();
}

void JobThread::Cancel() {
    Thread::Cancel();
    sema.Release();
}

void JobThread::AwaitHandOver() const {
    // Items often follow one another closely: look for the next hand-over a little while
    // before sleeping, which spares a kernel sleep and wake-up per item. The limit is real
    // time, also when the system time is virtual.
    auto end = std::chrono::steady_clock::now() + kHandOverSpin;
    while (!IsBusy() && !IsCanceled() && std::chrono::steady_clock::now() < end) CpuRelax();
}

int32_t JobThread::Run() {
    while (!IsCanceled()) {
        AwaitHandOver();
        sema.Acquire();
        if (!item) continue;  // a cancel wake-up
        JobItemPtr job = item;
        item.reset();
        job->result = job->Run();
        // Idle before the item reads as finished, so that the Check which sees it finished
        // can also collect it.
        busy.store(false, std::memory_order_release);
        job->status.store(JobItem::Status_Finished, std::memory_order_release);
        // The queue still holds the item until its Finish step has run.
        job.reset();
    }
    return 0;
}

}  // namespace quv::job
