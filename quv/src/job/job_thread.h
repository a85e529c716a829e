// A worker thread of a job queue: sleeps on its semaphore until the queue hands it an item,
// runs it and marks it finished.
#pragma once

#include <atomic>

#include "job/job_item.h"
#include "thread/semaphore.h"
#include "thread/thread.h"

namespace quv::job {

class JobThread : public thread::Thread {
public:
    JobThread(const char* name, int32_t priority, uint32_t stack_size);

    // Queue side, under the job lock, only while the worker is idle: gives it the item and
    // wakes it.
    void SetItem(const JobItemPtr& job);
    bool IsBusy() const { return busy.load(std::memory_order_acquire); }
    // Raises the cancel flag and wakes the thread so that it ends.
    void Cancel();

protected:
    int32_t Run() override;

private:
    void AwaitHandOver() const;

    thread::Semaphore sema;
    JobItemPtr item;
    // Set by the queue with the item, cleared by the worker when Run returns. The worker never
    // waits for the job lock, which the main thread may hold for a long Finish step.
    std::atomic<bool> busy{false};
};

}  // namespace quv::job
