// A queue of job items served by its own worker threads. Items run on the workers and are
// finished on the main thread, which hands items to idle workers in Check.
#pragma once

#include <cstdint>
#include <list>

#include "common/string_types.h"
#include "job/job_item.h"

namespace quv::job {

class JobThread;

class JobQueue {
public:
    struct Option {
        int32_t priority = 120;
        uint32_t stack_size = 16384;
        uint32_t num_thread = 1;
    };

    // Starts the workers, named after the queue; when one fails to start no further ones are
    // made, and a queue left without workers refuses every item.
    explicit JobQueue(const char* name, const Option* option = nullptr);
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;
    // Waits until every item has been finished, then ends the workers. The owner cancels the
    // items first; on the main thread the wait serves the finish steps itself.
    ~JobQueue();

    // 0x80AF0901 for an item that was queued before, 0x80AF0902 without workers.
    int32_t Enqueue(const JobItemPtr& item);
    // Waiting and running items, and finished ones whose Finish has not run yet.
    uint32_t NumItems() const;
    void WaitEmpty();
    void CancelAllItems();
    // Main thread: finishes the finished and canceled items and gives each idle worker at
    // most one new item, in enqueue order.
    void Check();
    bool IsCallingFinish() const { return calling_finish; }

    static void Init(const Option* option);
    static void Exit();
    static JobQueue* DefaultQueue() { return default_queue; }
    static void CheckAllQueues();
    // Live queues other than the default one.
    static uint32_t NumQueues();

private:
    // Takes the next item for an idle worker; false when none waits.
    bool ServeWorker(JobThread* worker);

    quv::string name;
    bool calling_finish = false;
    std::list<JobThread*> thread_list;
    std::list<JobItemPtr> item_list;

    static std::list<JobQueue*>& queue_list();
    static JobQueue* default_queue;
};

}  // namespace quv::job
