#include "job/job_thread.h"

namespace quv::job {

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

int32_t JobThread::Run() {
    while (!IsCanceled()) {
        sema.Acquire();
        if (!item) continue;  // a cancel wake-up
        item->result = item->Run();
        item->status.store(JobItem::Status_Finished, std::memory_order_release);
        // The queue still holds the item until its Finish step has run.
        item.reset();
        busy.store(false, std::memory_order_release);
    }
    return 0;
}

}  // namespace quv::job
