/*
 * Keeps items in enqueue order and moves them through waiting, running and finished. Enqueue only
 * appends; nothing starts until Check passes an idle worker to ServeWorker, which also finishes
 * the items that are done or canceled. The worker runs its item without the job lock and marks it
 * finished, and a later Check removes it. Since the lock is recursive, a Finish step may call back
 * into Enqueue or Check on the same thread.
 */
#include "job/job_queue.h"

#include "job/job_lock.h"
#include "job/job_thread.h"
#include "thread/drain_wait.h"

namespace quv::job {
namespace {

constexpr int32_t kErrorAlreadyQueued = static_cast<int32_t>(0x80AF0901);
constexpr int32_t kErrorNoWorker = static_cast<int32_t>(0x80AF0902);

using JobLocker = thread::ScopedLock<thread::RMutex>;

}  // namespace

JobQueue* JobQueue::default_queue = nullptr;

std::list<JobQueue*>& JobQueue::queue_list() {
    static std::list<JobQueue*> queues;
    return queues;
}

JobQueue::JobQueue(const char* name, const Option* option) : name(name ? name : "") {
    Option defaults;
    if (!option) option = &defaults;
    for (uint32_t i = 0; i < option->num_thread; ++i) {
        JobThread* worker = new JobThread(this->name.c_str(), option->priority, option->stack_size);
        if (worker->Start() < 0) {
            delete worker;
            break;
        }
        thread_list.push_back(worker);
    }
    // The queue joins the list last, so CheckAllQueues meets only queues whose workers are set up.
    JobLocker lock(JobLock());
    queue_list().push_back(this);
}

JobQueue::~JobQueue() {
    // The workers must still be alive here, as the remaining items are served by them.
    WaitEmpty();
    for (JobThread* worker : thread_list) {
        worker->Cancel();
        worker->Join();
        delete worker;
    }
    thread_list.clear();
    JobLocker lock(JobLock());
    queue_list().remove(this);
    if (default_queue == this) default_queue = nullptr;
}

int32_t JobQueue::Enqueue(const JobItemPtr& item) {
    JobLocker lock(JobLock());
    // No code sets a status back to none, so an item can be queued once in its life, even after it
    // has finished. A null item gets the same error.
    if (!item || item->status.load(std::memory_order_acquire) != JobItem::Status_None)
        return kErrorAlreadyQueued;
    if (thread_list.empty()) return kErrorNoWorker;
    item->status.store(JobItem::Status_Waiting, std::memory_order_release);
    item_list.push_back(item);
    return 0;
}

uint32_t JobQueue::NumItems() const {
    JobLocker lock(JobLock());
    return static_cast<uint32_t>(item_list.size());
}

void JobQueue::WaitEmpty() {
    // Items leave the list only through Check, which the main thread runs.
    thread::WaitDrained([this] { return static_cast<int64_t>(NumItems()); }, [this] { Check(); });
}

void JobQueue::CancelAllItems() {
    JobLocker lock(JobLock());
    for (const JobItemPtr& item : item_list) item->Cancel();
}

// Expects the job lock to be held. With A running, B finished and C waiting, it skips A, finishes
// B, starts over, skips A again and hands over C.
bool JobQueue::ServeWorker(JobThread* worker) {
    auto it = item_list.begin();
    while (it != item_list.end()) {
        JobItem* job = it->get();
        JobItem::Status status = job->status.load(std::memory_order_acquire);
        if (status == JobItem::Status_Running) {
            ++it;
            continue;
        }
        if (status == JobItem::Status_Waiting && !job->IsCanceled()) {
            // Set before the hand-over: the worker may finish at once, and a later store would
            // overwrite its finished mark.
            job->status.store(JobItem::Status_Running, std::memory_order_release);
            worker->SetItem(*it);
            return true;
        }
        // Finished, or canceled before it ran: finish it without running it.
        JobItemPtr finishing = *it;
        // Erased before Finish, so a nested Check cannot finish the item twice; the local pointer
        // keeps it alive meanwhile.
        item_list.erase(it);
        job->status.store(JobItem::Status_Finished, std::memory_order_release);
        calling_finish = true;
        // An item canceled before it ran passes the initial result 0.
        job->Finish(job->result);
        calling_finish = false;
        finishing.reset();
        // The Finish step may have changed the list or served this queue itself; only running
        // items lie before the next candidate, so start over from the front.
        if (worker->IsBusy()) return true;
        it = item_list.begin();
    }
    return false;
}

void JobQueue::Check() {
    JobLocker lock(JobLock());
    if (item_list.empty()) return;
    for (JobThread* worker : thread_list) {
        if (!worker->IsBusy()) ServeWorker(worker);
    }
}

void JobQueue::Init(const Option* option) {
    // A second call changes nothing, and its option is ignored.
    if (!default_queue) default_queue = new JobQueue("KivQuvJobDefault", option);
}

void JobQueue::Exit() {
    delete default_queue;
    default_queue = nullptr;
}

void JobQueue::CheckAllQueues() {
    JobLocker lock(JobLock());
    for (JobQueue* queue : queue_list()) queue->Check();
}

uint32_t JobQueue::NumQueues() {
    JobLocker lock(JobLock());
    uint32_t count = static_cast<uint32_t>(queue_list().size());
    // The default queue is in the list too: with it and two others the list holds three and the
    // answer is 2.
    return default_queue ? count - 1 : count;
}

}  // namespace quv::job
