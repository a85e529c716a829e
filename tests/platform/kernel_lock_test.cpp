/*
 * Exercises the kernel's mutexes and conditions, both the lightweight ones living in a caller's
 * work area and the ones reached by id, from kernel threads and from std::thread. The early tests
 * pin down result codes, lock counts and wake order; the later ones load the locks with contending
 * threads and check that nothing overlaps or gets lost. Where a test depends on a thread being
 * queued or asleep, it looks up the LockCore behind the mutex and polls it, since starting a
 * thread does not mean it has reached the lock. Threads borrow objects from the test's stack, so
 * each test waits for its threads before those objects go.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/lock_core.h"
#include "kernel/object_table.h"

namespace {

using kivhost::kernel::FindAs;
using kivhost::kernel::Kind;
using kivhost::kernel::LockCore;

// Runs `body(arg)` on a kernel thread and waits for its status.
template <typename Arg>
int RunOnThread(int (*body)(Arg*), Arg* arg, int priority = 100) {
    // The function and its argument travel as one block to a captureless entry, which can serve as
    // a plain function pointer. Callers that pass a lambda name Arg explicitly, because a lambda
    // is not converted to a function pointer while the template argument is being deduced.
    struct Call {
        int (*body)(Arg*);
        Arg* arg;
    } call{body, arg};
    auto entry = [](KivSize, void* block) {
        auto* c = static_cast<Call*>(block);
        return c->body(c->arg);
    };
    KivUID thid = kivKernelCreateThread("helper", entry, priority, 0, 0, 0, nullptr);
    kivKernelStartThread(thid, sizeof(call), &call);
    int status = 0;
    kivKernelWaitThreadEnd(thid, &status, nullptr);
    kivKernelDeleteThread(thid);
    return status;
}

TEST(KernelLwMutex, RecursionOwnershipAndTryLock) {
    KivKernelLwMutexWork plain, recursive;
    ASSERT_EQ(kivKernelCreateLwMutex(&plain, "plain", 0, 0, nullptr), 0);
    ASSERT_EQ(kivKernelCreateLwMutex(
                  &recursive, "recursive",
                  KIV_KERNEL_MUTEX_ATTR_RECURSIVE | KIV_KERNEL_MUTEX_ATTR_PRIORITY, 0, nullptr),
              0);

    ASSERT_EQ(kivKernelLockLwMutex(&plain, 1, nullptr), 0);
    // The owner of a non-recursive mutex gets an error at once instead of waiting for itself for
    // ever.
    EXPECT_EQ(kivKernelLockLwMutex(&plain, 1, nullptr), KIV_KERNEL_ERROR_MUTEX_RECURSIVE);
    EXPECT_EQ(kivKernelTryLockLwMutex(&plain, 1), KIV_KERNEL_ERROR_MUTEX_RECURSIVE);
    // Another thread can neither take nor release it.
    EXPECT_EQ(RunOnThread<KivKernelLwMutexWork>(
                  [](KivKernelLwMutexWork* m) { return kivKernelTryLockLwMutex(m, 1); }, &plain),
              KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN);
    EXPECT_EQ(RunOnThread<KivKernelLwMutexWork>(
                  [](KivKernelLwMutexWork* m) { return kivKernelUnlockLwMutex(m, 1); }, &plain),
              KIV_KERNEL_ERROR_MUTEX_NOT_OWNED);
    EXPECT_EQ(kivKernelUnlockLwMutex(&plain, 1), 0);
    EXPECT_EQ(kivKernelUnlockLwMutex(&plain, 1), KIV_KERNEL_ERROR_MUTEX_NOT_OWNED);

    ASSERT_EQ(kivKernelLockLwMutex(&recursive, 1, nullptr), 0);
    // The counts add up: 1 + 2 makes 3. Unlocking 4 is refused and changes nothing, unlocking 2
    // leaves 1, so another thread still fails to take it, and the last unlock frees it.
    ASSERT_EQ(kivKernelTryLockLwMutex(&recursive, 2), 0);
    EXPECT_EQ(kivKernelUnlockLwMutex(&recursive, 4), KIV_KERNEL_ERROR_MUTEX_UNLOCK_UDF);
    EXPECT_EQ(kivKernelUnlockLwMutex(&recursive, 2), 0);
    EXPECT_EQ(
        RunOnThread<KivKernelLwMutexWork>(
            [](KivKernelLwMutexWork* m) { return kivKernelTryLockLwMutex(m, 1); }, &recursive),
        KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN);
    EXPECT_EQ(kivKernelUnlockLwMutex(&recursive, 1), 0);
    EXPECT_EQ(RunOnThread<KivKernelLwMutexWork>(
                  [](KivKernelLwMutexWork* m) {
                      // The helper thread releases what it took, since only the owner may unlock;
                      // a mutex left locked would change the result of the delete that follows.
                      int rc = kivKernelTryLockLwMutex(m, 1);
                      return rc ? rc : kivKernelUnlockLwMutex(m, 1);
                  },
                  &recursive),
              0);

    EXPECT_EQ(kivKernelDeleteLwMutex(&plain), 0);
    // The work area is still ordinary memory after the delete, but it no longer names a mutex, so
    // both calls report an unknown id.
    EXPECT_EQ(kivKernelLockLwMutex(&plain, 1, nullptr), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelDeleteLwMutex(&plain), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelDeleteLwMutex(&recursive), 0);
}

TEST(KernelLwMutex, LockTimesOutWhileAnotherThreadHoldsIt) {
    KivKernelLwMutexWork m;
    ASSERT_EQ(kivKernelCreateLwMutex(&m, "held", 0, 1, nullptr), 0);  // created locked
    EXPECT_EQ(RunOnThread<KivKernelLwMutexWork>(
                  [](KivKernelLwMutexWork* w) {
                      // The lock call writes the remaining time back into `timeout`, so a full
                      // wait must leave 0 there. The helper folds both checks into one status.
                      KivUsec timeout = 20000;
                      int rc = kivKernelLockLwMutex(w, 1, &timeout);
                      return rc == KIV_KERNEL_ERROR_WAIT_TIMEOUT && timeout == 0 ? 0 : -1;
                  },
                  &m),
              0);
    EXPECT_EQ(kivKernelUnlockLwMutex(&m, 1), 0);
    kivKernelDeleteLwMutex(&m);
}

// Lock and unlock reach the lock core through the work area; bytes that carry the mark but
// were not made by create (a changed copy) are refused, not followed.
TEST(KernelLwMutex, AWorkAreaNotMadeByCreateIsRefused) {
    KivKernelLwMutexWork m;
    ASSERT_EQ(kivKernelCreateLwMutex(&m, "real", 0, 0, nullptr), 0);
    // One word of the copy is changed at a time and word 0 is left alone. Word 1 holds the mutex's
    // id, the same word the waiter tests below pass to FindAs.
    for (int word : {1, 2, 3}) {
        SCOPED_TRACE(word);
        KivKernelLwMutexWork forged = m;
        forged.data[word] ^= 0x40;
        EXPECT_EQ(kivKernelLockLwMutex(&forged, 1, nullptr), KIV_KERNEL_ERROR_UNKNOWN_UID);
        EXPECT_EQ(kivKernelTryLockLwMutex(&forged, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
        EXPECT_EQ(kivKernelUnlockLwMutex(&forged, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    }
    // The real mutex can still be taken, so the refused calls on the copies did not lock it or
    // spoil its state.
    EXPECT_EQ(kivKernelLockLwMutex(&m, 1, nullptr), 0);
    EXPECT_EQ(kivKernelUnlockLwMutex(&m, 1), 0);
    EXPECT_EQ(kivKernelDeleteLwMutex(&m), 0);
}

// The lock's result becomes the thread's exit status, which is where the test below reads it.
int LockLw(KivSize, void* arg) {
    return kivKernelLockLwMutex(*static_cast<KivKernelLwMutexWork**>(arg), 1, nullptr);
}

TEST(KernelLwMutex, DeletingTheMutexWakesItsWaiter) {
    KivKernelLwMutexWork m;
    ASSERT_EQ(kivKernelCreateLwMutex(&m, "deleted", 0, 1, nullptr), 0);  // created locked
    auto core = FindAs<LockCore>(KivUID(m.data[1]), Kind::kLwMutex);
    ASSERT_TRUE(core);
    KivUID thid = kivKernelCreateThread("waiter", LockLw, 100, 0, 0, 0, nullptr);
    KivKernelLwMutexWork* work = &m;  // the argument block is copied
    kivKernelStartThread(thid, sizeof work, &work);
    while (core->WaiterCount() < 1) kivKernelDelayThread(100);
    // The delete has to come after the waiter has queued. A thread arriving later would find no
    // mutex and return the unknown id error rather than the one for a deleted wait.
    EXPECT_EQ(kivKernelDeleteLwMutex(&m), 0);
    int status = 0;
    kivKernelWaitThreadEnd(thid, &status, nullptr);
    kivKernelDeleteThread(thid);
    EXPECT_EQ(status, KIV_KERNEL_ERROR_WAIT_DELETE);
}

// Every waiter gets its own copy of this block, while `order` points to the one vector they share.
struct Queue {
    KivUID mutex;
    std::vector<int>* order;
    int tag;
};

int LockAndRecord(KivSize, void* arg) {
    auto* q = static_cast<Queue*>(arg);
    kivKernelLockMutex(q->mutex, 1, nullptr);
    q->order->push_back(q->tag);  // under the mutex
    kivKernelUnlockMutex(q->mutex, 1);
    return 0;
}

// Lines up waiters with the given priorities, in this order, and returns the order in
// which they got the mutex.
std::vector<int> WakeOrder(KivUInt32 attr, const std::vector<int>& priorities) {
    // Created locked by the calling thread, so that all the waiters queue up before any of them
    // can get it.
    KivUID mutex = kivKernelCreateMutex("order", attr, 1, nullptr);
    auto core = FindAs<LockCore>(mutex, Kind::kMutex);
    std::vector<int> order;
    std::vector<KivUID> threads;
    for (size_t i = 0; i < priorities.size(); ++i) {
        KivUID thid =
            kivKernelCreateThread("waiter", LockAndRecord, priorities[i], 0, 0, 0, nullptr);
        // This local ends with each round of the loop. That is fine because starting a thread
        // copies the block.
        Queue q{mutex, &order, priorities[i]};
        kivKernelStartThread(thid, sizeof(q), &q);
        // Each waiter asleep before the next comes: one still spinning as first in line when
        // a higher priority queues ahead of it is a running thread, which may take the lock
        // as it frees before the woken one runs.
        while (core->WaiterCount() < i + 1 || core->FirstWaiterAwake()) kivKernelDelayThread(100);
        threads.push_back(thid);
    }
    // One unlock sets off the whole chain: each waiter records its tag and unlocks for the next.
    // The vector is returned only after all the threads have ended, so reading it needs no lock.
    kivKernelUnlockMutex(mutex, 1);
    for (KivUID thid : threads) {
        kivKernelWaitThreadEnd(thid, nullptr, nullptr);
        kivKernelDeleteThread(thid);
    }
    kivKernelDeleteMutex(mutex);
    return order;
}

TEST(KernelMutex, WaitersAreWokenInArrivalOrderUnlessByPriority) {
    EXPECT_EQ(WakeOrder(KIV_KERNEL_MUTEX_ATTR_FIFO, {120, 80, 100, 80}),
              (std::vector<int>{120, 80, 100, 80}));
    // A smaller number is a higher priority, so 80 goes before 100 and 120. The two waiters at 80
    // carry the same tag, so their order between themselves is not checked.
    EXPECT_EQ(WakeOrder(KIV_KERNEL_MUTEX_ATTR_PRIORITY, {120, 80, 100, 80}),
              (std::vector<int>{80, 80, 100, 120}));
}

TEST(KernelMutex, NamedMutexLocksByIdAndOpensByName) {
    KivUID m = kivKernelCreateMutex("NamedLock", KIV_KERNEL_MUTEX_ATTR_RECURSIVE, 0, nullptr);
    ASSERT_GT(m, 0);
    KivUID opened = kivKernelOpenMutex("NamedLock");
    EXPECT_EQ(opened, m);
    // Two counts taken in one call may be given back one at a time.
    EXPECT_EQ(kivKernelLockMutex(m, 2, nullptr), 0);
    EXPECT_EQ(kivKernelUnlockMutex(m, 1), 0);
    EXPECT_EQ(kivKernelUnlockMutex(m, 1), 0);
    EXPECT_EQ(kivKernelCloseMutex(opened), 0);
    EXPECT_EQ(kivKernelTryLockMutex(m, 1), 0);  // still alive: the creator's handle remains
    EXPECT_EQ(kivKernelUnlockMutex(m, 1), 0);
    // Closing the last handle ends the mutex, and both its id and its name stop being known.
    EXPECT_EQ(kivKernelCloseMutex(m), 0);
    EXPECT_EQ(kivKernelLockMutex(m, 1, nullptr), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelOpenMutex("NamedLock"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
}

struct CondPair {
    KivKernelLwMutexWork mutex;
    KivKernelLwCondWork cond;
    bool flag = false;
};

TEST(KernelLwCond, WaitTimesOutHoldingTheMutexAgain) {
    CondPair p;
    ASSERT_EQ(kivKernelCreateLwMutex(&p.mutex, "m", KIV_KERNEL_MUTEX_ATTR_RECURSIVE, 0, nullptr),
              0);
    ASSERT_EQ(kivKernelCreateLwCond(&p.cond, "c", 0, &p.mutex, nullptr), 0);
    // Waiting gives up the mutex, so a caller that does not hold it is refused before any wait
    // begins.
    EXPECT_EQ(kivKernelWaitLwCond(&p.cond, nullptr), KIV_KERNEL_ERROR_MUTEX_NOT_OWNED);

    // Locked twice, so that the wait has to release both counts and restore both, not just one.
    ASSERT_EQ(kivKernelLockLwMutex(&p.mutex, 2, nullptr), 0);
    KivUsec timeout = 10000;
    EXPECT_EQ(kivKernelWaitLwCond(&p.cond, &timeout), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    // Both lock counts are back.
    EXPECT_EQ(kivKernelUnlockLwMutex(&p.mutex, 2), 0);
    // A further unlock fails, which shows that the count came back as exactly 2 and not higher.
    EXPECT_EQ(kivKernelUnlockLwMutex(&p.mutex, 1), KIV_KERNEL_ERROR_MUTEX_NOT_OWNED);
    kivKernelDeleteLwCond(&p.cond);
    kivKernelDeleteLwMutex(&p.mutex);
}

TEST(KernelLwCond, SignalWakesAWaiterThatReleasedTheMutex) {
    CondPair p;
    ASSERT_EQ(kivKernelCreateLwMutex(&p.mutex, "m", 0, 0, nullptr), 0);
    ASSERT_EQ(kivKernelCreateLwCond(&p.cond, "c", 0, &p.mutex, nullptr), 0);
    // The flag is tested under the mutex before each wait, so a thread that starts only after the
    // signal sees it set and never waits. The test therefore holds however the three threads are
    // scheduled.
    auto waiter = [](KivSize, void* arg) {
        auto* q = *static_cast<CondPair**>(arg);
        kivKernelLockLwMutex(&q->mutex, 1, nullptr);
        int rc = 0;
        while (!q->flag && rc == 0) rc = kivKernelWaitLwCond(&q->cond, nullptr);
        kivKernelUnlockLwMutex(&q->mutex, 1);
        return rc;
    };
    CondPair* arg = &p;
    std::vector<KivUID> threads;
    for (int i = 0; i < 3; ++i) {
        threads.push_back(kivKernelCreateThread("waiter", waiter, 100, 0, 0, 0, nullptr));
        kivKernelStartThread(threads.back(), sizeof(arg), &arg);
    }
    kivKernelLockLwMutex(&p.mutex, 1, nullptr);
    // Set under the same mutex the waiters hold while testing it, so the change cannot fall
    // between a waiter's test and its wait.
    p.flag = true;
    kivKernelSignalLwCondAll(&p.cond);
    kivKernelUnlockLwMutex(&p.mutex, 1);
    for (KivUID thid : threads) {
        int status = -1;
        // A bounded wait of five seconds, so that a lost wake-up shows as a failed check here.
        KivUsec timeout = 5000000;
        EXPECT_EQ(kivKernelWaitThreadEnd(thid, &status, &timeout), 0);
        EXPECT_EQ(status, 0);
        kivKernelDeleteThread(thid);
    }
    kivKernelDeleteLwCond(&p.cond);
    kivKernelDeleteLwMutex(&p.mutex);
}

TEST(KernelCond, NamedConditionOnANamedMutex) {
    KivUID m = kivKernelCreateMutex("cm", 0, 0, nullptr);
    KivUID c = kivKernelCreateCond("cc", 0, m, nullptr);
    ASSERT_GT(c, 0);
    // A condition is tied to an existing mutex, so an id that names none is refused at creation.
    EXPECT_EQ(kivKernelCreateCond("bad", 0, 12345, nullptr), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelOpenCond("cc"), c);
    // This gives back only the reference that the open call took; the condition goes on working
    // below.
    EXPECT_EQ(kivKernelCloseCond(c), 0);
    ASSERT_EQ(kivKernelLockMutex(m, 1, nullptr), 0);
    KivUsec timeout = 5000;
    EXPECT_EQ(kivKernelWaitCond(c, &timeout), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    // Signalling with nobody waiting succeeds. The unlock after it also shows that the timed-out
    // wait returned with the mutex held.
    EXPECT_EQ(kivKernelSignalCond(c), 0);
    EXPECT_EQ(kivKernelUnlockMutex(m, 1), 0);
    EXPECT_EQ(kivKernelDeleteCond(c), 0);
    EXPECT_EQ(kivKernelSignalCond(c), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelDeleteMutex(m), 0);
}

// Several threads take one mutex many times each, some waiting without limit, some with a
// time-out and some by trying; every increment made under it survives.
TEST(KernelLwMutex, ContendingThreadsNeverOverlap) {
    // `count` is how many lock counts each round takes and gives back in one call; only the
    // recursive mutex may take more than 1.
    struct Case {
        const char* name;
        KivUInt32 attr;
        int count;
    };
    const Case cases[] = {
        {"plain", 0, 1},
        {"by priority", KIV_KERNEL_MUTEX_ATTR_PRIORITY, 1},
        {"recursive", KIV_KERNEL_MUTEX_ATTR_RECURSIVE, 2},
    };
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivKernelLwMutexWork m;
        ASSERT_EQ(kivKernelCreateLwMutex(&m, "contended", c.attr, 0, nullptr), 0);
        // Plain integers that only the mutex protects. Two threads inside at once can show up as
        // `inside` differing from 1 or as lost increments in `total`.
        long inside = 0;
        long total = 0;
        // Each thread writes only its own element, so the counts need no lock and are read after
        // the joins.
        std::vector<int> failures(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kRounds; ++i) {
                    int rc;
                    // Thread 1 waits with a time-out, thread 2 tries until it succeeds, and
                    // threads 0 and 3 wait without limit, so all three ways in compete for the
                    // same lock.
                    if (t == 1) {
                        KivUsec timeout = 5000000;
                        rc = kivKernelLockLwMutex(&m, c.count, &timeout);
                    } else if (t == 2) {
                        while ((rc = kivKernelTryLockLwMutex(&m, c.count)) ==
                               KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN)
                            std::this_thread::yield();
                    } else {
                        rc = kivKernelLockLwMutex(&m, c.count, nullptr);
                    }
                    if (rc != 0 || ++inside != 1) ++failures[t];
                    ++total;
                    --inside;
                    if (kivKernelUnlockLwMutex(&m, c.count) != 0) ++failures[t];
                }
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
        // 4 threads of 20000 rounds each must give 80000.
        EXPECT_EQ(total, long(kThreads) * kRounds);
        EXPECT_EQ(kivKernelTryLockLwMutex(&m, 1), 0);  // free again
        EXPECT_EQ(kivKernelUnlockLwMutex(&m, 1), 0);
        EXPECT_EQ(kivKernelDeleteLwMutex(&m), 0);
    }
}

// A running thread may take a free lock ahead of a waiter, but not once that waiter has waited
// past the hand-over time: then the unlock hands the lock to the waiter.
TEST(KernelLwMutex, AnUnlockHandsTheLockToAWaiterThatWaitedLong) {
    struct Handed {
        KivKernelLwMutexWork m;
        // Atomic because the waiter reads it while the main thread sets it, with no lock shared
        // between them for it.
        std::atomic<bool> checked{false};
    } h;
    ASSERT_EQ(kivKernelCreateLwMutex(&h.m, "handed", 0, 1, nullptr), 0);  // created locked
    auto core = FindAs<LockCore>(KivUID(h.m.data[1]), Kind::kLwMutex);
    KivUID thid = kivKernelCreateThread(
        "waiter",
        [](KivSize, void* arg) {
            auto* w = *static_cast<Handed**>(arg);
            int rc = kivKernelLockLwMutex(&w->m, 1, nullptr);
            // Held until the main thread has looked.
            while (!w->checked) kivKernelDelayThread(100);
            return rc ? rc : kivKernelUnlockLwMutex(&w->m, 1);
        },
        100, 0, 0, 0, nullptr);
    Handed* arg = &h;
    kivKernelStartThread(thid, sizeof arg, &arg);
    while (core->WaiterCount() < 1) kivKernelDelayThread(100);
    // Asleep behind a holder that keeps the lock, so that it no longer claims the wake-up.
    while (core->FirstWaiterAwake()) kivKernelDelayThread(100);
    // Twice the hand-over time, converted to the microseconds the delay takes, so that the waiter
    // is clearly past the limit when the unlock comes.
    kivKernelDelayThread(KivUsec(
        2 *
        std::chrono::duration_cast<std::chrono::microseconds>(LockCore::kHandOverAfter).count()));
    EXPECT_EQ(kivKernelUnlockLwMutex(&h.m, 1), 0);
    // Tried straight after the unlock, with no chance given to the waiter to run first. It fails
    // only if the unlock itself made the waiter the owner, and the waiter keeps the lock until
    // `checked` is set, so it cannot have released it already.
    const int rc = kivKernelTryLockLwMutex(&h.m, 1);
    // Should the try succeed, the lock is freed again so that the waiter can finish and the test
    // fails without hanging.
    if (rc == 0) kivKernelUnlockLwMutex(&h.m, 1);
    h.checked = true;
    EXPECT_EQ(rc, KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN);
    int status = -1;
    kivKernelWaitThreadEnd(thid, &status, nullptr);
    kivKernelDeleteThread(thid);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kivKernelDeleteLwMutex(&h.m), 0);
}

// Whether `until()` comes true within a generous time, asking again and again.
template <typename Until>
bool Eventually(Until until) {
    // The condition is asked at least once, and the clock is read only after it has said no. There
    // is no sleep between attempts, so states that last only a moment have a good chance of being
    // seen.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!until())
        if (std::chrono::steady_clock::now() > give_up) return false;
    return true;
}

// The scheduling state letter of a thread of this process ('R' running, 'S' asleep, ...).
char ThreadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name stands in parentheses and may itself contain spaces or parentheses, so the last ')'
    // is the one that ends it. In "12 (a) b) S 1" the state is the S two places after it. A thread
    // that does not exist gives an empty line and so '?'.
    const size_t name_end = line.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= line.size() ? '?' : line[name_end + 2];
}

// While the lock passes from thread to thread, the first waiter spins, so that a hand-over or
// a wake-up finds it running rather than waiting to be scheduled; behind a holder that keeps
// the lock it goes to sleep.
TEST(KernelLwMutex, TheFirstWaiterStaysAwakeOnlyWhileTheLockPasses) {
    KivKernelLwMutexWork m;
    ASSERT_EQ(kivKernelCreateLwMutex(&m, "passed", 0, 0, nullptr), 0);
    auto core = FindAs<LockCore>(KivUID(m.data[1]), Kind::kLwMutex);
    {
        std::atomic<bool> stop{false};
        std::vector<std::thread> passers;
        // With three threads taking turns there is nearly always one queued while another holds
        // the lock, and the holder gives it up at once.
        for (int t = 0; t < 3; ++t)
            passers.emplace_back([&] {
                while (!stop.load(std::memory_order_relaxed)) {
                    kivKernelLockLwMutex(&m, 1, nullptr);
                    kivKernelUnlockLwMutex(&m, 1);
                }
            });
        EXPECT_TRUE(Eventually([&] { return core->FirstWaiterAwake(); }));
        // The passers are stopped and joined before the next part, which counts on the new thread
        // being the only waiter.
        stop = true;
        for (auto& t : passers) t.join();
    }
    ASSERT_EQ(kivKernelLockLwMutex(&m, 1, nullptr), 0);
    std::atomic<pid_t> waiter_tid{0};
    std::thread waiter([&] {
        // The directory under /proc is named by the kernel's thread id, which std::thread does not
        // give. Until it is stored the value is 0, for which ThreadState finds no thread.
        waiter_tid = pid_t(syscall(SYS_gettid));
        kivKernelLockLwMutex(&m, 1, nullptr);
        kivKernelUnlockLwMutex(&m, 1);
    });
    // The thread must be queued, no longer counted as awake by the lock core, and asleep according
    // to the system as well, so the core's own account is checked against the scheduler's.
    EXPECT_TRUE(Eventually([&] {
        return core->WaiterCount() == 1 && !core->FirstWaiterAwake() &&
               ThreadState(waiter_tid) == 'S';
    }));
    EXPECT_EQ(kivKernelUnlockLwMutex(&m, 1), 0);
    waiter.join();
    EXPECT_EQ(kivKernelDeleteLwMutex(&m), 0);
}

// Producers and consumers pass items through a condition: no signal is lost and no item is
// taken twice.
TEST(KernelLwCond, ProducersAndConsumersPassEveryItem) {
    constexpr int kPairs = 2;
    constexpr int kItems = 5000;
    // Both counters are changed only under the mutex; the main thread reads them after the joins.
    struct Shared {
        KivKernelLwMutexWork mutex;
        KivKernelLwCondWork cond;
        int queued = 0;
        int taken = 0;
    } s;
    ASSERT_EQ(kivKernelCreateLwMutex(&s.mutex, "m", 0, 0, nullptr), 0);
    ASSERT_EQ(kivKernelCreateLwCond(&s.cond, "c", 0, &s.mutex, nullptr), 0);
    std::vector<std::thread> threads;
    std::vector<int> errors(2 * kPairs, 0);
    for (int p = 0; p < kPairs; ++p) {
        threads.emplace_back([&] {
            for (int i = 0; i < kItems; ++i) {
                kivKernelLockLwMutex(&s.mutex, 1, nullptr);
                ++s.queued;
                // One signal for each item, sent while the mutex is still held, so a consumer that
                // has found the queue empty is already waiting when it comes.
                kivKernelSignalLwCond(&s.cond);
                kivKernelUnlockLwMutex(&s.mutex, 1);
            }
        });
        threads.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i) {
                kivKernelLockLwMutex(&s.mutex, 1, nullptr);
                // Asked again after each wake-up: another consumer may have taken the item before
                // the woken one got the mutex back. Without the loop `queued` could drop below 0.
                while (s.queued == 0)
                    if (kivKernelWaitLwCond(&s.cond, nullptr) != 0) ++errors[p];
                --s.queued;
                ++s.taken;
                kivKernelUnlockLwMutex(&s.mutex, 1);
            }
        });
    }
    // Each consumer takes as many items as a producer makes, 2 x 5000 on either side, so the
    // threads all end only when every item has been passed on; a consumer left waiting would keep
    // the join from returning.
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors, std::vector<int>(2 * kPairs, 0));
    EXPECT_EQ(s.taken, kPairs * kItems);
    EXPECT_EQ(s.queued, 0);
    kivKernelDeleteLwCond(&s.cond);
    kivKernelDeleteLwMutex(&s.mutex);
}

}  // namespace
