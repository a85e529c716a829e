/*
 * Takes threads of the kiv kernel through their life: created dormant, started with an argument
 * block, waited for and deleted. The entry functions run on those threads and report back through
 * a return value, an exit status, a semaphore or a pointer carried in the block. Where a test
 * needs a thread to be still running, a semaphore holds it there, so the check does not depend on
 * scheduling. Calls made in the wrong state are expected to return a particular error, so the
 * order of create, start, wait and delete matters.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <semaphore>

namespace {

struct Block {
    int value;
    KivUID ready;  // semaphore the thread waits on before reading its block
    // Written by the thread into the block it was handed. If the caller's own block changes from
    // 0, the two were sharing memory.
    KivUID self_id;
};

int ReadBlockLater(KivSize size, void* arg) {
    auto* block = static_cast<Block*>(arg);
    // A wrong size surfaces as status -1 in the test instead of 41.
    if (size != sizeof(Block)) return -1;
    // Holds back the read of value until the test has overwritten its own block with 99. Without
    // this wait a shared block could still yield 41.
    kivKernelWaitSema(block->ready, 1, nullptr);
    block->self_id = kivKernelGetThreadId();
    return block->value;
}

TEST(KernelThread, StartsDormantThreadWithACopyOfTheArgumentBlock) {
    KivUID ready = kivKernelCreateSema("ready", 0, 0, 1, nullptr);
    ASSERT_GT(ready, 0);
    KivUID thid = kivKernelCreateThread("copy", ReadBlockLater, 100, 0x1000, 0, 0, nullptr);
    ASSERT_GT(thid, 0);
    // Dormant: there is no end to wait for yet.
    KivUsec none = 0;
    // With a timeout of 0 the call can only poll. A thread that was never started gets the same
    // error code as a second start does below.
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, nullptr, &none), KIV_KERNEL_ERROR_NOT_DORMANT);

    Block block{41, ready, 0};
    ASSERT_EQ(kivKernelStartThread(thid, sizeof(block), &block), 0);
    // The thread cannot have ended yet, because ready has not been signalled, so this start meets
    // a live thread.
    EXPECT_EQ(kivKernelStartThread(thid, sizeof(block), &block), KIV_KERNEL_ERROR_NOT_DORMANT);
    block.value = 99;  // the thread reads its own copy, taken at start
    kivKernelSignalSema(ready, 1);

    int status = 0;
    ASSERT_EQ(kivKernelWaitThreadEnd(thid, &status, nullptr), 0);
    EXPECT_EQ(status, 41);
    EXPECT_EQ(block.self_id, 0) << "the caller's block must not be written";
    EXPECT_EQ(kivKernelDeleteThread(thid), 0);
    // The first delete retired the uid, so the second no longer finds a thread.
    EXPECT_EQ(kivKernelDeleteThread(thid), KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteSema(ready);
}

// The block is the semaphore's uid itself. Status 5 differs from the test's initial 0, so it must
// have come from this return.
int WaitForever(KivSize, void* arg) {
    kivKernelWaitSema(*static_cast<KivUID*>(arg), 1, nullptr);
    return 5;
}

TEST(KernelThread, WaitEndTimesOutAndARunningThreadCannotBeDeleted) {
    KivUID gate = kivKernelCreateSema("gate", 0, 0, 1, nullptr);
    KivUID thid = kivKernelCreateThread("blocked", WaitForever, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(kivKernelStartThread(thid, sizeof(gate), &gate), 0);

    // In microseconds: 20 ms, which runs out because nothing signals gate before the wait returns.
    KivUsec timeout = 20000;
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, nullptr, &timeout), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    // The timeout is also an output: the time left is written back, 0 after a timeout and more
    // than 0 when the thread ends early, as checked further down.
    EXPECT_EQ(timeout, 0u);
    // Must come before the signal: the thread is held on gate and so is certainly still running.
    EXPECT_EQ(kivKernelDeleteThread(thid), KIV_KERNEL_ERROR_RUNNING);

    kivKernelSignalSema(gate, 1);
    // Has to be refilled, since the wait that timed out left it at 0.
    timeout = 5000000;
    int status = 0;
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, &status, &timeout), 0);
    EXPECT_EQ(status, 5);
    EXPECT_GT(timeout, 0u);
    EXPECT_EQ(kivKernelDeleteThread(thid), 0);
    kivKernelDeleteSema(gate);
}

// The two numbers tell the paths apart: 7 is the exit call's status, 1 would mean that the call
// had returned.
int ExitEarly(KivSize, void*) {
    kivKernelExitThread(7);
    return 1;  // never reached
}

// Signals first, because nothing after the exit call runs, and the test cannot rely on waiting for
// the end of a thread whose uid disappears with it.
int ExitAndDelete(KivSize, void* arg) {
    kivKernelSignalSema(*static_cast<KivUID*>(arg), 1);
    kivKernelExitDeleteThread(0);
    return 1;
}

TEST(KernelThread, ExitEndsTheThreadAndExitDeleteAlsoFreesItsRecord) {
    KivUID thid = kivKernelCreateThread("exit", ExitEarly, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(kivKernelStartThread(thid, 0, nullptr), 0);
    int status = 0;
    ASSERT_EQ(kivKernelWaitThreadEnd(thid, &status, nullptr), 0);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(kivKernelDeleteThread(thid), 0);

    KivUID signaled = kivKernelCreateSema("signaled", 0, 0, 1, nullptr);
    thid = kivKernelCreateThread("exitdelete", ExitAndDelete, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(kivKernelStartThread(thid, sizeof(signaled), &signaled), 0);
    kivKernelWaitSema(signaled, 1, nullptr);
    // The record goes once the thread has deleted itself.
    int rc = 0;
    // The signal comes before the thread's exit, so the record may still exist here. Polls up to
    // 5000 times with a pause of 1000 microseconds, about 5 s at the least, and rc keeps the last
    // answer for the check.
    for (int i = 0; i < 5000 && (rc = kivKernelDeleteThread(thid)) != KIV_KERNEL_ERROR_UNKNOWN_UID;
         ++i)
        kivKernelDelayThread(1000);
    EXPECT_EQ(rc, KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteSema(signaled);
}

int UseDeepStack(KivSize, void*) {
    // Far more than the 4 KiB asked for: the host's minimum stack must hold it.
    volatile char buffer[96 * 1024];
    // Touches all 98304 bytes, 24 times the 4096 requested, so that a stack left at the requested
    // size could not hold them.
    std::memset(const_cast<char*>(buffer), 1, sizeof(buffer));
    return buffer[sizeof(buffer) - 1] + kivKernelGetThreadCurrentPriority();
}

// A thread-local value whose destructor, run after the thread's entry has returned, says it
// started and then holds the thread until the test lets it go.
struct HeldTeardown {
    // pthreads calls the key's destructor at thread exit with the value the thread stored,
    // provided that value is not null.
    pthread_key_t key;
    // Both start at 0: the destructor releases started and then blocks on release, which gives the
    // test a moment when the entry has returned but the teardown has not.
    std::binary_semaphore started{0}, release{0};
    std::atomic<bool> done{false};
};

// The block holds a pointer to the struct, hence the double indirection; thread and test must use
// the same semaphores, not a copy of them.
int LeaveAHeldTeardown(KivSize, void* arg) {
    auto* held = *static_cast<HeldTeardown**>(arg);
    pthread_setspecific(held->key, held);
    return 7;
}

// A library's per-thread state is freed by such destructors: the thread counts as ended only
// once they have run, so a program that ends after the wait leaves none of it behind.
TEST(KernelThread, TheEndIsReportedAfterTheThreadLocalTeardown) {
    HeldTeardown held;
    ASSERT_EQ(pthread_key_create(&held.key,
                                 [](void* value) {
                                     auto* h = static_cast<HeldTeardown*>(value);
                                     h->started.release();
                                     h->release.acquire();
                                     h->done = true;
                                 }),
              0);
    KivUID thid = kivKernelCreateThread("teardown", LeaveAHeldTeardown, 100, 0x4000, 0, 0, nullptr);
    ASSERT_GT(thid, 0);
    HeldTeardown* arg = &held;
    ASSERT_EQ(kivKernelStartThread(thid, sizeof arg, &arg), 0);
    // Bounded, so a destructor that never runs fails the test instead of hanging it.
    ASSERT_TRUE(held.started.try_acquire_for(std::chrono::seconds(30)));

    KivUsec none = 0;
    // The entry has already returned 7, yet the thread still counts as running while its
    // destructor is blocked.
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, nullptr, &none), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    held.release.release();
    int status = 0;
    KivUsec generous = 30000000;
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, &status, &generous), 0);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(held.done);
    EXPECT_EQ(kivKernelDeleteThread(thid), 0);
    // Only after the thread has ended: deleting the key earlier could keep its destructor from
    // being called.
    pthread_key_delete(held.key);
}

TEST(KernelThread, SmallStacksAreRaisedToTheHostMinimumAndPriorityIsRecorded) {
    KivUID thid = kivKernelCreateThread("deep", UseDeepStack, 120, 4096, 0, 0, nullptr);
    ASSERT_EQ(kivKernelStartThread(thid, 0, nullptr), 0);
    int status = 0;
    ASSERT_EQ(kivKernelWaitThreadEnd(thid, &status, nullptr), 0);
    // 1 from the last byte of the buffer plus the priority 120 given at creation.
    EXPECT_EQ(status, 121);
    kivKernelDeleteThread(thid);
}

// The copied block contains the address of the test's variable, so the write reaches the caller
// even though the block itself is a copy.
int ReportId(KivSize, void* arg) {
    *static_cast<KivUID*>(*static_cast<void**>(arg)) = kivKernelGetThreadId();
    return 0;
}

TEST(KernelThread, EveryThreadHasItsOwnPositiveId) {
    KivUID main_id = kivKernelGetThreadId();
    EXPECT_GT(main_id, 0);
    EXPECT_EQ(kivKernelGetThreadId(), main_id);
    KivUID seen = 0;
    void* where = &seen;
    KivUID thid = kivKernelCreateThread("id", ReportId, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(kivKernelStartThread(thid, sizeof(where), &where), 0);
    // Waiting for the end comes before reading seen, which the thread writes without any lock.
    ASSERT_EQ(kivKernelWaitThreadEnd(thid, nullptr, nullptr), 0);
    EXPECT_EQ(seen, thid);
    EXPECT_NE(seen, main_id);
    // A thread waiting for its own end would never wake, so the call is refused at once.
    EXPECT_EQ(kivKernelWaitThreadEnd(kivKernelGetThreadId(), nullptr, nullptr),
              KIV_KERNEL_ERROR_WAIT_SELF);
    kivKernelDeleteThread(thid);
}

TEST(KernelThread, DelayOfZeroYieldsAndDelaysWaitAtLeastTheirTime) {
    EXPECT_EQ(kivKernelDelayThread(0), 0);
    KivUInt64 before = kivKernelGetSystemTimeWide();
    EXPECT_EQ(kivKernelDelayThread(2000), 0);
    EXPECT_GE(kivKernelGetSystemTimeWide() - before, 2000u);
    KivUInt32 low = kivKernelGetSystemTimeLow();
    KivUInt64 wide = kivKernelGetSystemTimeWide();
    // Low is read first and the subtraction is done in 32 bits, so a wrap between the readings
    // does no harm: 3 - 0xFFFFFFFE is 5. The bound allows 1 s between the two calls.
    EXPECT_LT(KivUInt32(wide) - low, 1000000u) << "the low word is the wide time's low 32 bits";
}

}  // namespace
