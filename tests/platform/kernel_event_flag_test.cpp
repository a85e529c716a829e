/*
 * Checks how an event flag matches a bit pattern, what it clears afterwards and how it blocks a
 * waiter. The table test makes a new flag for each row, polls it once in the row's mode and polls
 * again to read what is left. The blocking test puts the waiter on a kernel thread, which reports
 * through a Gate that the test keeps alive until the thread has ended.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

namespace {

TEST(KernelEventFlag, PollModesMatchAndClear) {
    struct Case {
        KivUInt32 initial, bits, mode;
        int result;
        KivUInt32 after;
    };
    const KivUInt32 AND = KIV_KERNEL_EVF_WAITMODE_AND, OR = KIV_KERNEL_EVF_WAITMODE_OR;
    const KivUInt32 CLEAR_ALL = KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL;
    const KivUInt32 CLEAR_PAT = KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT;
    const Case cases[] = {
        {0x3, 0x3, AND, 0, 0x3},
        {0x1, 0x3, AND, KIV_KERNEL_ERROR_EVF_COND, 0x1},
        {0x1, 0x3, OR, 0, 0x1},
        {0x4, 0x3, OR, KIV_KERNEL_ERROR_EVF_COND, 0x4},
        {0x7, 0x3, AND | CLEAR_PAT, 0, 0x4},  // mode 4: all bits, then clear exactly them
        {0x7, 0x3, AND | CLEAR_ALL, 0, 0x0},
        {0x5, 0x3, OR | CLEAR_PAT, 0, 0x4},
        {0x1, 0x3, AND | CLEAR_PAT, KIV_KERNEL_ERROR_EVF_COND, 0x1},
        {0x1, 0x0, AND, KIV_KERNEL_ERROR_INVALID_ARGUMENT, 0x1},
        {0x1, 0x1, 0x8, KIV_KERNEL_ERROR_ILLEGAL_MODE, 0x1},
    };
    for (const Case& c : cases) {
        KivUID f = kivKernelCreateEventFlag("flags", 0, c.initial, nullptr);
        KivUInt32 seen = 0xDEAD;
        EXPECT_EQ(kivKernelPollEventFlag(f, c.bits, c.mode, &seen), c.result)
            << std::hex << c.initial << " " << c.bits << " " << c.mode;
        // The reported pattern is the one before any clearing: 0x7 is seen even where 0x4 remains.
        // For argument errors nothing is asserted about it.
        if (c.result == 0 || c.result == KIV_KERNEL_ERROR_EVF_COND) {
            EXPECT_EQ(seen, c.initial);
        }
        KivUInt32 now = 0;
        // An OR poll over all bits without a clear mode reads the pattern and leaves it alone. Its
        // result is ignored because an emptied flag does not meet the condition.
        kivKernelPollEventFlag(f, 0xFFFFFFFF, OR, &now);
        EXPECT_EQ(now, c.after) << std::hex << c.initial << " " << c.bits << " " << c.mode;
        kivKernelDeleteEventFlag(f);
    }
}

TEST(KernelEventFlag, ClearKeepsOnlyTheGivenBits) {
    KivUID f = kivKernelCreateEventFlag("keep", KIV_KERNEL_EVF_ATTR_MULTI, 0x3, nullptr);
    // The argument is the mask of bits to keep: 0x3 & ~1 leaves 0x2.
    EXPECT_EQ(kivKernelClearEventFlag(f, ~1u), 0);
    KivUInt32 now = 0;
    EXPECT_EQ(kivKernelPollEventFlag(f, 0x2, KIV_KERNEL_EVF_WAITMODE_AND, &now), 0);
    EXPECT_EQ(now, 0x2u);
    EXPECT_EQ(kivKernelSetEventFlag(f, 0x8), 0);
    EXPECT_EQ(kivKernelPollEventFlag(f, 0xA, KIV_KERNEL_EVF_WAITMODE_AND, &now), 0);
    kivKernelDeleteEventFlag(f);
}

struct Gate {
    KivUID flag;
    KivUInt32 seen;
};

int TakeBothBits(KivSize, void* arg) {
    // The argument block holds a pointer to the gate, hence the double indirection.
    auto* g = *static_cast<Gate**>(arg);
    return kivKernelWaitEventFlag(g->flag, 0x3,
                                  KIV_KERNEL_EVF_WAITMODE_AND | KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT,
                                  &g->seen, nullptr);
}

TEST(KernelEventFlag, WaitBlocksUntilAllBitsAreSetAndClearsThem) {
    Gate g{kivKernelCreateEventFlag("gate", KIV_KERNEL_EVF_ATTR_MULTI, 0x1, nullptr), 0};
    Gate* arg = &g;
    KivUID thid = kivKernelCreateThread("taker", TakeBothBits, 100, 0, 0, 0, nullptr);
    kivKernelStartThread(thid, sizeof(arg), &arg);
    KivUsec timeout = 10000;
    EXPECT_EQ(kivKernelWaitThreadEnd(thid, nullptr, &timeout), KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    // 0x1 | 0x6 gives 0x7, which contains the awaited 0x3; clearing just that pattern leaves 0x4.
    kivKernelSetEventFlag(g.flag, 0x6);
    int status = -1;
    ASSERT_EQ(kivKernelWaitThreadEnd(thid, &status, nullptr), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g.seen, 0x7u);
    KivUInt32 now = 0;
    EXPECT_EQ(kivKernelPollEventFlag(g.flag, 0x4, KIV_KERNEL_EVF_WAITMODE_AND, &now), 0);
    EXPECT_EQ(now, 0x4u);

    timeout = 5000;
    EXPECT_EQ(kivKernelWaitEventFlag(g.flag, 0x1, KIV_KERNEL_EVF_WAITMODE_AND, &now, &timeout),
              KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    kivKernelDeleteThread(thid);
    kivKernelDeleteEventFlag(g.flag);
}

}  // namespace
