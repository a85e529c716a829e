/*
 * Checks that semaphores count exactly, with polls and waits for several units, limits, time-outs
 * and deletion under a waiter. Waiting threads return the result of their wait as exit status,
 * which is how the tests see why a wait ended. The last test runs signallers against waiters and
 * balances the units at the end.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(KernelSema, PollWaitSignalAndLimits) {
    EXPECT_EQ(kivKernelCreateSema("bad", 0, 3, 2, nullptr), KIV_KERNEL_ERROR_INVALID_ARGUMENT);
    KivUID s = kivKernelCreateSema("units", KIV_KERNEL_SEMA_ATTR_PRIORITY, 2, 3, nullptr);
    ASSERT_GT(s, 0);
    // Two units are there and three are asked for. The poll must fail without taking any, or the
    // next poll for two would fail as well.
    EXPECT_EQ(kivKernelPollSema(s, 3), KIV_KERNEL_ERROR_SEMA_ZERO);
    EXPECT_EQ(kivKernelPollSema(s, 2), 0);
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_SEMA_ZERO);
    KivUsec timeout = 10000;
    EXPECT_EQ(kivKernelWaitSema(s, 1, &timeout), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    // The wait writes the time left back into its argument, so a caller that waits again must set
    // it anew.
    EXPECT_EQ(timeout, 0u);
    EXPECT_EQ(kivKernelSignalSema(s, 3), 0);
    EXPECT_EQ(kivKernelSignalSema(s, 1), KIV_KERNEL_ERROR_SEMA_OVERFLOW);
    // Getting all three units shows that the refused signal did not disturb the count.
    EXPECT_EQ(kivKernelWaitSemaCB(s, 3, nullptr), 0);
    EXPECT_EQ(kivKernelDeleteSema(s), 0);
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
}

struct Waiter {
    KivUID sema;
    int need;
};

int WaitUnits(KivSize, void* arg) {
    auto* w = static_cast<Waiter*>(arg);
    return kivKernelWaitSema(w->sema, w->need, nullptr);
}

TEST(KernelSema, DeleteReleasesWaitersAndSignalWakesThem) {
    KivUID s = kivKernelCreateSema("wake", 0, 0, 10, nullptr);
    Waiter w{s, 2};
    KivUID woken = kivKernelCreateThread("woken", WaitUnits, 100, 0, 0, 0, nullptr);
    kivKernelStartThread(woken, sizeof(w), &w);
    // The signal may come before or after the thread starts to wait; both orders must end the wait
    // with 0.
    EXPECT_EQ(kivKernelSignalSema(s, 2), 0);
    int status = -1;
    ASSERT_EQ(kivKernelWaitThreadEnd(woken, &status, nullptr), 0);
    EXPECT_EQ(status, 0);
    kivKernelDeleteThread(woken);

    KivUID orphan = kivKernelCreateThread("orphan", WaitUnits, 100, 0, 0, 0, nullptr);
    kivKernelStartThread(orphan, sizeof(w), &w);
    // One unit is there; a poll for it fails only once the orphan waits in line for two.
    ASSERT_EQ(kivKernelSignalSema(s, 1), 0);
    // A poll that succeeds took the unit, so the loop puts it back and gives the orphan another
    // millisecond. Without this step the delete could come before the wait, and the orphan would
    // find an unknown id instead of a deleted semaphore.
    for (int tries = 0; kivKernelPollSema(s, 1) == 0 && tries < 5000; ++tries) {
        ASSERT_EQ(kivKernelSignalSema(s, 1), 0);
        kivKernelDelayThread(1000);
    }
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_SEMA_ZERO);
    EXPECT_EQ(kivKernelDeleteSema(s), 0);
    ASSERT_EQ(kivKernelWaitThreadEnd(orphan, &status, nullptr), 0);
    EXPECT_EQ(status, KIV_KERNEL_ERROR_WAIT_DELETE);
    kivKernelDeleteThread(orphan);
}

// Signallers and waiters of one and two units at a time, some with time-outs that they
// retry: every unit signalled is taken exactly once, and none is left over.
TEST(KernelSema, UnitsPassBetweenManyThreadsExactly) {
    constexpr int kUnitsPerSignaller = 20000;
    KivUID s = kivKernelCreateSema("passed", 0, 0, 1000000, nullptr);
    ASSERT_GT(s, 0);
    std::atomic<int> taken{0};
    std::atomic<int> errors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kUnitsPerSignaller; ++i)
                if (kivKernelSignalSema(s, 1) != 0) ++errors;
        });
    const int needs[] = {1, 2};
    for (int need : needs)
        threads.emplace_back([&, need] {
            // The waiter for one unit makes 20000 rounds and the one for two makes 10000, so each
            // takes 20000, together the 40000 signalled.
            for (int i = 0; i < kUnitsPerSignaller / need; ++i) {
                int rc;
                do {
                    // Set inside the loop because a timed-out wait leaves it at zero.
                    KivUsec timeout = 200;
                    rc = kivKernelWaitSema(s, need, &timeout);
                } while (rc == KIV_KERNEL_ERROR_WAIT_TIMEOUT);
                if (rc == 0)
                    taken += need;
                else
                    ++errors;
            }
        });
    // A lost unit would show here as a join that never returns, since its waiter would go on
    // retrying; a surplus unit is caught by the poll below.
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(taken.load(), 2 * kUnitsPerSignaller);
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_SEMA_ZERO);
    EXPECT_EQ(kivKernelDeleteSema(s), 0);
}

}  // namespace
