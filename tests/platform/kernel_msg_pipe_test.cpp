/*
 * Checks how many bytes message pipes move in their two modes, with calls that try once, wait, or
 * wait up to a limit. The tests use pipes smaller than the data, so that a transfer has to be
 * refused, split or left partly done. One of them needs a second thread, since a full send beyond
 * the capacity ends only when someone reads.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <numeric>
#include <vector>

namespace {

constexpr KivUInt32 ASAP = KIV_KERNEL_MSG_PIPE_MODE_ASAP;
constexpr KivUInt32 FULL = KIV_KERNEL_MSG_PIPE_MODE_FULL;

TEST(KernelMsgPipe, TryFormsAndPartialTransfers) {
    KivUID p = kivKernelCreateMsgPipe("pipe", 0, 0x23, 8, nullptr);
    ASSERT_GT(p, 0);
    char buf[16] = {};
    // Starts at a value no call here would report, so the zero below must have been written by the
    // failing receive.
    KivUInt32 moved = 99;
    EXPECT_EQ(kivKernelTryReceiveMsgPipe(p, buf, 4, FULL, &moved), KIV_KERNEL_ERROR_MPP_EMPTY);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, "abcdef", 6, FULL, &moved), 0);
    EXPECT_EQ(moved, 6u);
    // Three bytes of room: FULL refuses four, ASAP sends what fits.
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, "ghij", 4, FULL, &moved), KIV_KERNEL_ERROR_MPP_FULL);
    // The pipe holds 6 of its 8 bytes, so "gh" goes in and "ij" is left out.
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, "ghij", 4, ASAP, &moved), 0);
    EXPECT_EQ(moved, 2u);
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, "x", 1, ASAP, &moved), KIV_KERNEL_ERROR_MPP_FULL);

    EXPECT_EQ(kivKernelTryReceiveMsgPipe(p, buf, 3, FULL, &moved), 0);
    EXPECT_EQ(std::string(buf, moved), "abc");
    // Five bytes remain after "abc" is taken. ASAP returns with those and does not wait for the
    // other 11.
    EXPECT_EQ(kivKernelReceiveMsgPipe(p, buf, 16, ASAP, &moved, nullptr), 0);
    EXPECT_EQ(std::string(buf, moved), "defgh");
    KivUsec timeout = 5000;
    EXPECT_EQ(kivKernelReceiveMsgPipe(p, buf, 1, ASAP, &moved, &timeout),
              KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, buf, 1, 2, &moved), KIV_KERNEL_ERROR_ILLEGAL_MODE);
    EXPECT_EQ(kivKernelDeleteMsgPipe(p), 0);
    EXPECT_EQ(kivKernelTrySendMsgPipe(p, "x", 1, ASAP, nullptr), KIV_KERNEL_ERROR_UNKNOWN_UID);
}

struct Transfer {
    KivUID pipe;
    std::vector<unsigned char>* data;
};

// The return value becomes the thread's exit status: the byte count on success, the error code
// otherwise.
int SendAll(KivSize, void* arg) {
    auto* t = static_cast<Transfer*>(arg);
    KivUInt32 sent = 0;
    int rc = kivKernelSendMsgPipe(t->pipe, t->data->data(), KivUInt32(t->data->size()), FULL, &sent,
                                  nullptr);
    return rc == 0 ? int(sent) : rc;
}

TEST(KernelMsgPipe, AMessageLargerThanThePipeArrivesWholeAcrossThreads) {
    KivUID p = kivKernelCreateMsgPipe("stream", 0, 0x23, 64, nullptr);
    std::vector<unsigned char> data(1000);
    // The values wrap at 256, so byte 300 holds 44; a lost or misplaced piece shows in the
    // comparison.
    std::iota(data.begin(), data.end(), 0);
    Transfer t{p, &data};
    KivUID sender = kivKernelCreateThread("sender", SendAll, 100, 0, 0, 0, nullptr);
    kivKernelStartThread(sender, sizeof(t), &t);

    std::vector<unsigned char> got(1000);
    KivUInt32 received = 0;
    KivUsec timeout = 5000000;
    ASSERT_EQ(kivKernelReceiveMsgPipe(p, got.data(), 1000, FULL, &received, &timeout), 0);
    EXPECT_EQ(received, 1000u);
    EXPECT_EQ(got, data);
    int status = 0;
    // The sender uses t and data on this stack, so it must have ended before the test returns.
    kivKernelWaitThreadEnd(sender, &status, nullptr);
    EXPECT_EQ(status, 1000);
    kivKernelDeleteThread(sender);
    kivKernelDeleteMsgPipe(p);
}

TEST(KernelMsgPipe, FullModeTimeOutReportsWhatMoved) {
    KivUID p = kivKernelCreateMsgPipe("partial", 0, 0x23, 4, nullptr);
    KivUInt32 sent = 0;
    KivUsec timeout = 5000;
    // Nobody reads, so 4 of the 6 bytes fill the pipe and the wait for the other 2 runs out.
    EXPECT_EQ(kivKernelSendMsgPipe(p, "abcdef", 6, FULL, &sent, &timeout),
              KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    EXPECT_EQ(sent, 4u);
    kivKernelDeleteMsgPipe(p);
}

}  // namespace
