// Batches plain function calls and runs each batch as one job: calls enqueued between two
// Checks run in order on a worker of the job queue, all within one job.
#pragma once

#include "common/string_types.h"
#include "thread/call_queue.h"
#include "thread/mutex.h"

namespace quv::job {
class JobQueue;
}

namespace quv::common {

class JobCallQueue {
public:
    using Function = thread::CallQueue::Function;

    // `job_queue` runs the batches and is not owned.
    JobCallQueue(const quv::string& name, job::JobQueue* job_queue);
    JobCallQueue(const JobCallQueue&) = delete;
    JobCallQueue& operator=(const JobCallQueue&) = delete;
    // A batch that was never handed over is dropped without running.
    ~JobCallQueue();

    // From any thread.
    void Enqueue(const char* name, Function func, void* arg);
    // Main thread, once per frame: hands the pending batch to the job queue as one job. A
    // batch the queue refuses is dropped.
    void Check();
    // Calls not yet handed to a job.
    int NumItems();
    void WaitEmpty();

private:
    quv::string m_name;
    job::JobQueue* m_job_queue;
    thread::Mutex m_mutex;
    thread::CallQueue* m_call_queue = nullptr;
};

}  // namespace quv::common
