#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "sync_test_support.h"
#include "thread/cond.h"
#include "thread/mutex.h"
#include "thread/rwlock.h"
#include "thread/semaphore.h"
#include "thread/sleep.h"
#include "thread/thread.h"
#include "thread/thread_id_cache.h"

using namespace quv::thread;
using sync_test::WaitUntil;

namespace {

// A thread whose body is a function.
class FunctionThread : public Thread {
public:
    explicit FunctionThread(std::function<void()> body, const char* name = "KivQuvTestThread")
        : Thread(120, 16384, name), m_body(std::move(body)) {}

protected:
    int32_t Run() override {
        m_body();
        return 0;
    }

private:
    std::function<void()> m_body;
};

TEST(Thread, RunsItsBodyAndRefusesASecondStart) {
    std::atomic<bool> ran{false};
    Semaphore go("KivQuvTestGo", 0, 1);
    FunctionThread thread([&] {
        go.Acquire();
        ran = true;
    });
    EXPECT_FALSE(thread.IsAlive());
    ASSERT_EQ(thread.Start(), 0);
    EXPECT_TRUE(thread.IsAlive());
    EXPECT_EQ(thread.Start(), static_cast<int32_t>(0x80AF0702));
    go.Release();
    thread.Join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(thread.IsAlive());
}

TEST(Thread, CancelOnlyRaisesTheFlagThatTheBodyPolls) {
    std::atomic<int> rounds{0};
    FunctionThread* self = nullptr;
    FunctionThread thread([&] {
        while (!self->IsCanceled()) {
            ++rounds;
            Sleep(0);
        }
    });
    self = &thread;
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(WaitUntil([&] { return rounds > 0; }));
    thread.Cancel();
    EXPECT_TRUE(thread.IsCanceled());
    thread.Join();
    EXPECT_FALSE(thread.IsAlive());
}

TEST(Thread, StartReportsAFailedCreation) {
    sync_test::KernelTableFiller filler;
    if (!filler.full()) GTEST_SKIP() << "the kernel never refused a creation";
    FunctionThread thread([] { ADD_FAILURE() << "a thread that was never made ran"; });
    int32_t result = thread.Start();
    EXPECT_LT(result, 0);
    EXPECT_NE(result, static_cast<int32_t>(0x80AF0702));
    EXPECT_FALSE(thread.IsAlive());
    // Not started, so the same error comes again rather than the second-start refusal.
    EXPECT_EQ(thread.Start(), result);
}

TEST(RMutex, OneThreadLocksItTwiceAndOthersWaitForBothUnlocks) {
    RMutex mutex("KivQuvTestRMutex");
    std::atomic<bool> acquired{false};
    mutex.Lock();
    mutex.Lock();
    std::thread other([&] {
        mutex.Lock();
        acquired = true;
        mutex.Unlock();
    });
    mutex.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired) << "still held once";
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(RMutex, MainThreadMutexIsRecursive) {
    RMutex::main_thread_mutex.Lock();
    RMutex::main_thread_mutex.Lock();
    RMutex::main_thread_mutex.Unlock();
    RMutex::main_thread_mutex.Unlock();
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        ScopedLock<RMutex> lock(RMutex::main_thread_mutex);
        acquired = true;
    });
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(Cond, WaitReportsOnlyTheTimeOut) {
    Mutex mutex("KivQuvTestCondMutex");
    Cond cond(mutex, "KivQuvTestCond");
    mutex.Lock();
    EXPECT_EQ(cond.Wait(1), Cond::Timeout);
    mutex.Unlock();

    // Without a limit (0 and negative), the wait ends on a notification.
    for (int timeout : {0, -5, 5000}) {
        bool ready = false;
        std::thread notifier([&] {
            ScopedLock<Mutex> lock(mutex);
            ready = true;
            cond.Notify();
        });
        mutex.Lock();
        int result = Cond::NoError;
        while (!ready && result == Cond::NoError) result = cond.Wait(timeout);
        EXPECT_EQ(result, Cond::NoError) << timeout;
        EXPECT_TRUE(ready) << timeout;
        mutex.Unlock();
        notifier.join();
    }
}

TEST(Semaphore, AcquireWaitsForARelease) {
    Semaphore sema("KivQuvTestSema", 0, 1);
    std::atomic<bool> acquired{false};
    std::thread taker([&] {
        sema.Acquire();
        acquired = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired);
    sema.Release();
    taker.join();
    EXPECT_TRUE(acquired);
}

TEST(RWLock, ReadersShareItAndAWriterExcludesEveryone) {
    RWLock lock("KivQuvTestRWLock");
    lock.ReaderLock();
    // A second reader gets in while the first is inside.
    std::thread second_reader([&] {
        lock.ReaderLock();
        lock.ReaderUnlock();
    });
    second_reader.join();

    lock.ReaderLock();  // two readers inside now
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        lock.WriterLock();
        writing = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        writing = false;
        lock.WriterUnlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(writing) << "the writer waits for both readers";
    lock.ReaderUnlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(writing) << "one reader is still inside";
    lock.ReaderUnlock();
    ASSERT_TRUE(WaitUntil([&] { return writing.load(); }));

    // A reader that arrives while the writer holds the lock waits for it.
    lock.ReaderLock();
    EXPECT_FALSE(writing);
    lock.ReaderUnlock();
    writer.join();

    lock.WriterLock();
    lock.WriterUnlock();
}

TEST(RWLock, ConcurrentReadersAndWritersKeepTheDataConsistent) {
    RWLock lock("KivQuvTestRWLockStress");
    int first = 0, second = 0;  // a writer keeps them equal
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, writer = t % 2 == 0] {
            for (int i = 0; i < 300; ++i) {
                if (writer) {
                    lock.WriterLock();
                    ++first;
                    ++second;
                    lock.WriterUnlock();
                } else {
                    lock.ReaderLock();
                    if (first != second) torn = true;
                    lock.ReaderUnlock();
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(first, 600);
}

TEST(ThreadIDCache, ChecksTheRecordedMainThread) {
    ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main);
    EXPECT_EQ(ThreadIDCache::Get(ThreadIDCache::Type_Main), kivKernelGetThreadId());
    EXPECT_TRUE(ThreadIDCache::Check(ThreadIDCache::Type_Main));
    bool on_other = true;
    std::thread other([&] { on_other = ThreadIDCache::Check(ThreadIDCache::Type_Main); });
    other.join();
    EXPECT_FALSE(on_other);
}

}  // namespace
