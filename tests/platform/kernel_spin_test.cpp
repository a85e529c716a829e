#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kernel/spin.h"

namespace {

using kivhost::kernel::AdaptiveSpin;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

TEST(KernelSpin, AWaitThatSleptIsWorthItsSpinsScaledToTheWholeWait) {
    struct Row {
        int spun;
        nanoseconds spinning, waited;
        int worth;
    };
    const Row rows[] = {
        {100, microseconds(2), microseconds(4), 200},  // over soon after it slept
        {16, microseconds(1), microseconds(10), 160},
        {100, microseconds(2), microseconds(2), 100},                    // met as it went to sleep
        {100, microseconds(2), microseconds(50), AdaptiveSpin::kNever},  // beyond any spin
        {0, microseconds(0), microseconds(5), AdaptiveSpin::kNever},     // never spun
        {10, nanoseconds(0), microseconds(5), AdaptiveSpin::kNever},     // no time to scale by
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.spun << " spins in " << row.spinning.count()
                                        << " ns, over after " << row.waited.count() << " ns");
        EXPECT_EQ(AdaptiveSpin::SpinsWorth(row.spun, row.spinning, row.waited), row.worth);
    }
}

// Two threads answering each other sleep while the other sleeps: the spin has to learn from
// the sleeps that ended soon that a longer one meets the answer.
TEST(KernelSpin, SleepsThatEndedWithinTheLongestSpinLengthenItAndLongerOnesShortenIt) {
    AdaptiveSpin spin;
    for (int i = 0; i < 100; ++i) spin.Slept(AdaptiveSpin::kNever);
    const int shortest = spin.Limit();
    for (int i = 0; i < 100; ++i) spin.Slept(AdaptiveSpin::kNever);
    EXPECT_EQ(spin.Limit(), shortest);  // settled at the floor

    const int answer = 4 * shortest;  // what an answering thread takes, in spins
    for (int i = 0; i < 20; ++i) spin.Slept(answer);
    EXPECT_GE(spin.Limit(), answer);

    // Met waits keep it; waits that sleep long bring it back down, slowly.
    spin.MetAfter(answer / 2);
    const int lengthened = spin.Limit();
    EXPECT_GE(lengthened, answer);
    spin.Slept(AdaptiveSpin::kNever);
    EXPECT_LT(spin.Limit(), lengthened);
    EXPECT_GT(spin.Limit(), shortest);
}

// A sleeper handed its signal soon after it went to sleep but slow to wake up (idle processors
// sleep deeply) met a signal that a longer spin would have caught: the spin must not shorten.
TEST(KernelSpin, ASlowWakeUpDoesNotCountAgainstTheSpin) {
    using kivhost::kernel::SpinRound;
    AdaptiveSpin spin;
    const int before = spin.Limit();
    SpinRound round(spin);
    int steps = 0;
    ASSERT_FALSE(round.Spin([] { return false; }, [&] { return ++steps > 8; }));
    const auto granted = SpinRound::Clock::now();
    // The wake-up: far longer than the longest spin.
    while (SpinRound::Clock::now() - granted < std::chrono::milliseconds(2)) {
    }
    round.Woke(granted);
    EXPECT_EQ(spin.Limit(), before);
}

// A client and a service answering each other through a semaphore each way and an event
// flag, as a service's request and reply objects do, with waits that time out and are tried
// again: every request is answered once and in order, whether a wait met its signal spinning,
// after a sleep or after a time-out.
TEST(KernelSpin, RoundTripsBetweenTwoThreadsAnswerEveryRequestOnce) {
    constexpr int kRoundTrips = 3000;
    const KivUID requests = kivKernelCreateSema("spinRequests", 0, 0, 1, nullptr);
    const KivUID replies = kivKernelCreateSema("spinReplies", 0, 0, 1, nullptr);
    const KivUID answered = kivKernelCreateEventFlag("spinAnswered", 0, 0, nullptr);
    ASSERT_GT(requests, 0);
    ASSERT_GT(replies, 0);
    ASSERT_GT(answered, 0);
    int asked = 0, answer = 0;  // passed to and fro under the semaphores' ordering
    std::atomic<int> errors{0};
    auto retried = [](auto wait) {
        int rc;
        do {
            KivUsec timeout = 50;
            rc = wait(&timeout);
        } while (rc == KIV_KERNEL_ERROR_WAIT_TIMEOUT);
        return rc;
    };
    std::thread service([&] {
        for (int i = 0; i < kRoundTrips; ++i) {
            if (retried([&](KivUsec* t) { return kivKernelWaitSema(requests, 1, t); }) != 0)
                ++errors;
            answer = asked + 1;  // ordered by the semaphores
            if (i % 2 == 0) {
                kivKernelSignalSema(replies, 1);
            } else {
                kivKernelSetEventFlag(answered, 1);
            }
        }
    });
    int wrong = 0;
    for (int i = 0; i < kRoundTrips; ++i) {
        asked = i;
        ASSERT_EQ(kivKernelSignalSema(requests, 1), 0);
        int rc;
        if (i % 2 == 0) {
            // Half the replies waited for without a limit, half with retried time-outs.
            rc = i % 4 == 0 ? kivKernelWaitSema(replies, 1, nullptr)
                            : retried([&](KivUsec* t) { return kivKernelWaitSema(replies, 1, t); });
        } else {
            KivUInt32 seen = 0;
            rc = retried([&](KivUsec* t) {
                return kivKernelWaitEventFlag(
                    answered, 1, KIV_KERNEL_EVF_WAITMODE_AND | KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL,
                    &seen, t);
            });
        }
        ASSERT_EQ(rc, 0) << "round trip " << i;
        if (answer != i + 1) ++wrong;
    }
    service.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(kivKernelPollSema(requests, 1), KIV_KERNEL_ERROR_SEMA_ZERO);
    EXPECT_EQ(kivKernelPollSema(replies, 1), KIV_KERNEL_ERROR_SEMA_ZERO);
    EXPECT_EQ(kivKernelDeleteSema(requests), 0);
    EXPECT_EQ(kivKernelDeleteSema(replies), 0);
    EXPECT_EQ(kivKernelDeleteEventFlag(answered), 0);
}

}  // namespace
