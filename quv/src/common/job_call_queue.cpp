#include "common/job_call_queue.h"

#include "job/job_queue.h"
#include "thread/drain_wait.h"

namespace quv::common {
namespace {

const char kNamePrefix[] = "quv::common::JobCallQueue::";

// Runs one batch of calls on the worker; owns the batch until then.
class CallJobItem : public job::JobItem {
public:
    CallJobItem(const quv::string& name, thread::CallQueue* batch)
        : JobItem(name.c_str()), m_batch(batch) {}
    ~CallJobItem() override { delete m_batch; }

    int32_t Run() override {
        m_batch->Check();
        delete m_batch;
        m_batch = nullptr;
        return 0;
    }

    void Finish(int32_t) override {}

private:
    thread::CallQueue* m_batch;
};

}  // namespace

JobCallQueue::JobCallQueue(const quv::string& name, job::JobQueue* job_queue)
    : m_name(name), m_job_queue(job_queue), m_mutex((kNamePrefix + name).c_str()) {}

JobCallQueue::~JobCallQueue() {
    delete m_call_queue;
}

void JobCallQueue::Enqueue(const char* name, Function func, void* arg) {
    // Made outside the lock, linked in under it: the batch is reached only through this lock
    // until Check hands it over, so its own lock is not needed.
    thread::CallQueue::Call call(name, func, arg);
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!m_call_queue) m_call_queue = new thread::CallQueue((kNamePrefix + m_name).c_str());
    m_call_queue->EnqueueOwned(std::move(call));
}

void JobCallQueue::Check() {
    // Only the batch pointer is taken under the lock: posters must not wait behind the job's
    // making and the job queue's lock.
    thread::CallQueue* batch;
    {
        thread::ScopedLock<thread::Mutex> lock(m_mutex);
        batch = m_call_queue;
        m_call_queue = nullptr;
    }
    if (!batch) return;
    job::JobItemPtr job(new CallJobItem(kNamePrefix + m_name, batch));
    if (m_job_queue) m_job_queue->Enqueue(job);
}

int JobCallQueue::NumItems() {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    return m_call_queue ? m_call_queue->NumItems() : 0;
}

void JobCallQueue::WaitEmpty() {
    // Only Check hands the batch over; on the main thread the wait does it itself.
    thread::WaitDrained([this] { return NumItems(); }, [this] { Check(); });
}

}  // namespace quv::common
