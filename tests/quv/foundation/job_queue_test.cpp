/*
 * Exercises the job queue from the main thread and judges it by a journal of strings that the jobs
 * write. Items go in through Enqueue, a Check on the main thread hands them to workers, the worker
 * calls Run, and a later Check calls Finish with the result. Since starting and finishing both
 * depend on Check, the tests must keep polling until NumItems reaches zero. Semaphores hold chosen
 * jobs inside Run so that intermediate states can be asserted without races. The last test puts a
 * JobCallQueue in front of a queue and follows plain callbacks through the same path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/job_call_queue.h"
#include "job/job_queue.h"
#include "sync_test_support.h"
#include "thread/semaphore.h"
#include "thread/thread_id_cache.h"

using quv::job::JobItem;
using quv::job::JobItemPtr;
using quv::job::JobQueue;
using quv::thread::ThreadIDCache;
using sync_test::WaitUntil;

namespace {

// The hex literal is too large for int32_t, so the cast turns it into the negative number that
// Enqueue's signed result is compared with.
constexpr int32_t kErrorAlreadyQueued = static_cast<int32_t>(0x80AF0901);
constexpr int32_t kErrorNoWorker = static_cast<int32_t>(0x80AF0902);

// What the items did, in order; shared by the workers and the main thread.
struct Journal {
    std::mutex lock;
    std::vector<std::string> entries;
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(lock);
        entries.push_back(entry);
    }
    // Moves the entries out under the lock, which leaves the vector empty. Each Take therefore
    // returns what was added since the previous one, and a test can check its phases one by one.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> guard(lock);
        return std::move(entries);
    }
};

class RecordingJob : public JobItem {
public:
    // The journal and gate are borrowed, so both must outlive the job's last Run or Finish. A null
    // gate means that Run does not block.
    RecordingJob(const char* name, Journal* journal, int32_t result = 0,
                 quv::thread::Semaphore* gate = nullptr)
        : JobItem(name), m_journal(journal), m_result(result), m_gate(gate) {}

    int32_t Run() override {
        // Waits before writing the entry, so a held job leaves no trace in the journal. A test can
        // then compare the journal exactly while a worker is stuck here.
        if (m_gate) m_gate->Acquire();
        m_journal->Add("run " + GetName());
        return m_result;
    }
    void Finish(int32_t result) override {
        // The entry goes in before on_finish is called, so whatever the hook sets off is journaled
        // after this job's own finish line.
        m_journal->Add("finish " + GetName() + " " + std::to_string(result));
        if (on_finish) on_finish();
    }

    std::function<void()> on_finish;

private:
    Journal* m_journal;
    int32_t m_result;
    quv::thread::Semaphore* m_gate;
};

class JobQueueTest : public ::testing::Test {
protected:
    // Runs before each test and marks the calling thread as the main one, which the tests that
    // destroy a queue or wait on one from here rely on.
    void SetUp() override { ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main); }

    static JobItemPtr Job(const char* name, Journal* journal, int32_t result = 0,
                          quv::thread::Semaphore* gate = nullptr) {
        return JobItemPtr(new RecordingJob(name, journal, result, gate));
    }

    // Checks until the queue is empty (bounded).
    static bool Drain(JobQueue& queue) {
        // Each poll calls Check, because finished items leave the count there and not when the
        // worker is done. A zero count thus means that Finish has run for all items too.
        return WaitUntil([&] {
            queue.Check();
            return queue.NumItems() == 0;
        });
    }

    // Belongs to the fixture, so it outlives the queues and jobs that are local to a test body.
    Journal journal;
};

TEST_F(JobQueueTest, OneWorkerStartsOneItemPerCheckInEnqueueOrder) {
    JobQueue queue("KivQuvTestJobOrder");
    // Starts at zero, so B blocks in Run until the Release further down.
    quv::thread::Semaphore gate("KivQuvTestJobGate", 0, 1);
    JobItemPtr a = Job("A", &journal, 1), b = Job("B", &journal, 2, &gate),
               c = Job("C", &journal, 3);
    for (JobItemPtr* item : {&a, &b, &c}) ASSERT_EQ(queue.Enqueue(*item), 0);
    // Enqueue alone starts nothing; the item waits for a Check.
    EXPECT_EQ(a->GetStatus(), JobItem::Status_Waiting);

    queue.Check();
    // Tested as "not waiting" rather than "running", because A has no gate and its worker may
    // already be done with it.
    EXPECT_NE(a->GetStatus(), JobItem::Status_Waiting);
    EXPECT_EQ(b->GetStatus(), JobItem::Status_Waiting);
    // The worker sets Finished once Run has returned, but Finish itself waits for the next Check.
    // That is why the journal holds just "run A" here.
    ASSERT_TRUE(WaitUntil([&] { return a->GetStatus() == JobItem::Status_Finished; }));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"run A"}));

    // The next Check finishes A and starts B in the same pass.
    queue.Check();
    // B has been started but is held at the gate before its entry, so A's finish line is the only
    // new one.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"finish A 1"}));
    EXPECT_NE(b->GetStatus(), JobItem::Status_Waiting);
    EXPECT_EQ(c->GetStatus(), JobItem::Status_Waiting);
    // B, which is running, and C, which is waiting, both count; A left the count when it was
    // finished.
    EXPECT_EQ(queue.NumItems(), 2u);

    gate.Release();
    ASSERT_TRUE(Drain(queue));
    // With a single worker C cannot start until B is finished, so the order of these four entries
    // is fixed.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"run B", "finish B 2", "run C", "finish C 3"}));
}

TEST_F(JobQueueTest, ACanceledItemIsFinishedWithoutRunning) {
    JobQueue queue("KivQuvTestJobCancel");
    JobItemPtr kept = Job("kept", &journal, 5), dropped = Job("dropped", &journal, 9);
    // Queued first, so its finish line must come ahead of everything from "kept".
    queue.Enqueue(dropped);
    queue.Enqueue(kept);
    // Canceled before the first Check, while no worker can have picked it up yet.
    dropped->Cancel();
    EXPECT_TRUE(dropped->IsCanceled());
    ASSERT_TRUE(Drain(queue));
    // A canceled item is finished with 0. Had Run been called, its own result 9 would show
    // instead, along with a "run dropped" entry.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"finish dropped 0", "run kept", "finish kept 5"}));

    // CancelAllItems reaches every waiting item.
    JobItemPtr x = Job("x", &journal), y = Job("y", &journal);
    queue.Enqueue(x);
    queue.Enqueue(y);
    queue.CancelAllItems();
    ASSERT_TRUE(Drain(queue));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"finish x 0", "finish y 0"}));
}

TEST_F(JobQueueTest, AnItemIsQueuedOnlyOnce) {
    JobQueue queue("KivQuvTestJobTwice");
    JobItemPtr item = Job("once", &journal);
    EXPECT_EQ(queue.Enqueue(item), 0);
    EXPECT_EQ(queue.Enqueue(item), kErrorAlreadyQueued);
    ASSERT_TRUE(Drain(queue));
    // An item is good for one trip through a queue; running a job again takes a new item.
    EXPECT_EQ(queue.Enqueue(item), kErrorAlreadyQueued) << "not even after it finished";
    // A null item is refused with the same code as a repeated one.
    EXPECT_EQ(queue.Enqueue(JobItemPtr()), kErrorAlreadyQueued);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"run once", "finish once 0"}));
}

TEST_F(JobQueueTest, AQueueWhoseWorkersFailedToStartRefusesItems) {
    EXPECT_EQ(JobQueue::NumQueues(), 0u);  // makes the job lock before the table fills
    // Declared outside the block so that the queue survives the filler. By the time of Enqueue the
    // filler is out of scope, and the refusal comes from the queue having no workers.
    std::unique_ptr<JobQueue> queue;
    {
        sync_test::KernelTableFiller filler;
        // If creation was never refused, the workers would start and the expectations below would
        // not apply.
        if (!filler.full()) GTEST_SKIP() << "the kernel never refused a creation";
        JobQueue::Option option;
        option.num_thread = 3;
        queue = std::make_unique<JobQueue>("KivQuvTestJobNoWorker", &option);
    }
    JobItemPtr item = Job("never", &journal);
    EXPECT_EQ(queue->Enqueue(item), kErrorNoWorker);
    // A refused item is left untouched: it keeps its initial status and is not counted.
    EXPECT_EQ(item->GetStatus(), JobItem::Status_None);
    EXPECT_EQ(queue->NumItems(), 0u);
    // Destroying the queue must work without workers too, and must neither run nor finish the
    // refused item.
    queue.reset();
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(JobQueueTest, SeveralWorkersEachTakeOneItem) {
    JobQueue::Option option;
    option.num_thread = 2;
    JobQueue queue("KivQuvTestJobPair", &option);
    quv::thread::Semaphore gate("KivQuvTestJobGate", 0, 2);
    JobItemPtr a = Job("A", &journal, 0, &gate), b = Job("B", &journal, 0, &gate),
               c = Job("C", &journal);
    queue.Enqueue(a);
    queue.Enqueue(b);
    queue.Enqueue(c);
    // One Check gives an item to each idle worker, so A and B start together while C finds both
    // workers busy.
    queue.Check();
    // Running can be asserted exactly here, since the gate keeps both jobs from getting any
    // further.
    EXPECT_EQ(a->GetStatus(), JobItem::Status_Running);
    EXPECT_EQ(b->GetStatus(), JobItem::Status_Running);
    EXPECT_EQ(c->GetStatus(), JobItem::Status_Waiting);
    gate.Release();
    gate.Release();
    ASSERT_TRUE(Drain(queue));
    // Two workers may interleave their entries, so just the number is checked: 3 items with a run
    // and a finish line each make 6.
    EXPECT_EQ(journal.Take().size(), 6u);
}

TEST_F(JobQueueTest, DefaultQueueAndQueueCount) {
    JobQueue::Init(nullptr);
    ASSERT_NE(JobQueue::DefaultQueue(), nullptr);
    // The default queue exists but is left out of the count, which covers the other queues alone.
    EXPECT_EQ(JobQueue::NumQueues(), 0u);
    {
        JobQueue other("KivQuvTestJobOther");
        EXPECT_EQ(JobQueue::NumQueues(), 1u);
        JobItemPtr on_default = Job("d", &journal), on_other = Job("o", &journal);
        JobQueue::DefaultQueue()->Enqueue(on_default);
        other.Enqueue(on_other);
        EXPECT_TRUE(WaitUntil([&] {
            // This one call has to serve the default queue as well as the counted one; neither is
            // checked separately, and the sum reaches zero when both are drained.
            JobQueue::CheckAllQueues();
            return JobQueue::DefaultQueue()->NumItems() + other.NumItems() == 0;
        }));
    }
    EXPECT_EQ(JobQueue::NumQueues(), 0u);
    JobQueue::Exit();
    EXPECT_EQ(JobQueue::DefaultQueue(), nullptr);
    EXPECT_EQ(JobQueue::NumQueues(), 0u);
    // Two items, each with a run and a finish entry.
    EXPECT_EQ(journal.Take().size(), 4u);
}

TEST_F(JobQueueTest, DestroyingAQueueOnTheMainThreadFinishesItsItems) {
    auto queue = std::make_unique<JobQueue>("KivQuvTestJobClose");
    for (const char* name : {"p", "q", "r"}) {
        // This handle is gone after each turn, so the queue has to keep the item alive until it is
        // destroyed.
        JobItemPtr item = Job(name, &journal);
        queue->Enqueue(item);
    }
    // No Check has happened so far, so the destructor itself must start, wait for and finish all
    // three items, in queue order.
    queue.reset();  // nothing else checks this queue
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"run p", "finish p 0", "run q",
                                                        "finish q 0", "run r", "finish r 0"}));
}

TEST_F(JobQueueTest, AFinishStepMayDestroyABusyQueue) {
    JobQueue outer("KivQuvTestJobOuter");
    auto inner = std::make_unique<JobQueue>("KivQuvTestJobInner");
    quv::thread::Semaphore gate("KivQuvTestJobGate", 0, 1);
    JobItemPtr inner_item = Job("inner", &journal, 0, &gate);
    inner->Enqueue(inner_item);
    inner->Check();  // held on the inner worker until the gate opens

    // The raw pointer is kept to reach on_finish, which JobItem does not offer through JobItemPtr;
    // closing_item takes the object over below.
    auto* closing = new RecordingJob("closing", &journal);
    // Runs with the job lock held; the inner worker must still be able to finish its item.
    closing->on_finish = [&] {
        // The gate has to open before the reset. Destroying inner waits for its held item, so the
        // opposite order would block for good.
        gate.Release();
        inner.reset();
    };
    JobItemPtr closing_item(closing);
    outer.Enqueue(closing_item);
    ASSERT_TRUE(Drain(outer));
    EXPECT_EQ(inner, nullptr);
    // The inner job passes the gate after "finish closing 0" is written, and the reset returns
    // once it is finished, so its two entries come last.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"run closing", "finish closing 0",
                                                        "run inner", "finish inner 0"}));
}

// User data for one queued callback: where to log, what to log, and where to store the id of the
// thread that ran it. The pointers are borrowed, so their targets must live until the batch has
// run.
struct BatchCall {
    Journal* journal;
    std::string name;
    std::thread::id* thread;
    static void Call(void* data) {
        auto* self = static_cast<BatchCall*>(data);
        self->journal->Add(self->name);
        *self->thread = std::this_thread::get_id();
    }
};

TEST_F(JobQueueTest, JobCallQueueRunsEachBatchAsOneJob) {
    JobQueue queue("KivQuvTestJobCalls");
    quv::common::JobCallQueue calls("Test", &queue);
    calls.Check();
    EXPECT_EQ(queue.NumItems(), 0u) << "no calls, no job";

    std::thread::id threads[3];
    BatchCall one{&journal, "one", &threads[0]}, two{&journal, "two", &threads[1]},
        three{&journal, "three", &threads[2]};
    // Joined before the next Enqueue, so "one" is first in the batch although it comes from
    // another thread.
    std::thread feeder([&] { calls.Enqueue("one", &BatchCall::Call, &one); });
    feeder.join();
    calls.Enqueue("two", &BatchCall::Call, &two);
    calls.Enqueue("three", &BatchCall::Call, &three);
    EXPECT_EQ(calls.NumItems(), 3);
    // Moves all pending calls into a single job: the call count drops from 3 to 0 and the queue's
    // count rises from 0 to 1.
    calls.Check();
    EXPECT_EQ(calls.NumItems(), 0);
    EXPECT_EQ(queue.NumItems(), 1u);
    ASSERT_TRUE(Drain(queue));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"one", "two", "three"}));
    // Equal ids show that the three calls shared a worker, and the last comparison shows that it
    // was not the main thread.
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_NE(threads[0], std::this_thread::get_id());

    // On the main thread, waiting hands the batch over instead of hanging.
    calls.Enqueue("one", &BatchCall::Call, &one);
    // Returns once the batch has become a job, not once it has run; the Drain is still needed to
    // execute it.
    calls.WaitEmpty();
    ASSERT_TRUE(Drain(queue));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"one"}));

    // A batch never handed over is dropped with the queue.
    {
        quv::common::JobCallQueue unused("Unused", &queue);
        unused.Enqueue("two", &BatchCall::Call, &two);
    }
    EXPECT_TRUE(journal.Take().empty());
}

}  // namespace
