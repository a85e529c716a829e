#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <vector>

namespace {

TEST(KernelNamed, OpenOfAMissingNameFailsForEveryKind) {
    EXPECT_EQ(kivKernelOpenSema("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenEventFlag("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenMsgPipe("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenMutex("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelOpenCond("missing"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    // A name belongs to its kind only.
    KivUID s = kivKernelCreateSema("shared", 0, 0, 1, nullptr);
    EXPECT_EQ(kivKernelOpenEventFlag("shared"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelSetEventFlag(s, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteSema(s);
}

TEST(KernelNamed, HandlesAreCountedAndDeleteRetiresTheName) {
    KivUID pipe = kivKernelCreateMsgPipe("ServerPipe", 0, 0x23, 16, nullptr);
    KivUID a = kivKernelOpenMsgPipe("ServerPipe");
    KivUID b = kivKernelOpenMsgPipe("ServerPipe");
    EXPECT_EQ(a, pipe);
    EXPECT_EQ(b, pipe);
    EXPECT_EQ(kivKernelCloseMsgPipe(a), 0);
    EXPECT_EQ(kivKernelCloseMsgPipe(b), 0);
    EXPECT_EQ(kivKernelTrySendMsgPipe(pipe, "x", 1, 0, nullptr), 0) << "creator's handle remains";
    EXPECT_EQ(kivKernelOpenMsgPipe("ServerPipe"), pipe);
    EXPECT_EQ(kivKernelDeleteMsgPipe(pipe), 0);
    EXPECT_EQ(kivKernelOpenMsgPipe("ServerPipe"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
    EXPECT_EQ(kivKernelCloseMsgPipe(pipe), KIV_KERNEL_ERROR_UNKNOWN_UID);
}

TEST(KernelNamed, ClosingTheOnlyHandleOfASemaphoreEndsIt) {
    KivUID s = kivKernelCreateSema("alone", 0, 1, 1, nullptr);
    EXPECT_EQ(kivKernelCloseSema(s), 0);
    EXPECT_EQ(kivKernelPollSema(s, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelOpenSema("alone"), KIV_KERNEL_ERROR_UNKNOWN_NAME);
}

TEST(KernelNamed, OpenFindsTheNewestOfEqualNamesAndIdsAreNotReused) {
    KivUID first = kivKernelCreateEventFlag("twin", 0, 0, nullptr);
    KivUID second = kivKernelCreateEventFlag("twin", 0, 0, nullptr);
    EXPECT_EQ(kivKernelOpenEventFlag("twin"), second);
    kivKernelCloseEventFlag(second);
    kivKernelDeleteEventFlag(second);
    EXPECT_EQ(kivKernelOpenEventFlag("twin"), first);
    kivKernelDeleteEventFlag(first);
    kivKernelDeleteEventFlag(first);
    // The slot is reused with a new generation: the old id stays dead.
    KivUID next = kivKernelCreateEventFlag("next", 0, 0, nullptr);
    EXPECT_NE(next, first);
    EXPECT_NE(next, second);
    EXPECT_EQ(kivKernelSetEventFlag(first, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(kivKernelSetEventFlag(second, 1), KIV_KERNEL_ERROR_UNKNOWN_UID);
    kivKernelDeleteEventFlag(next);
}

TEST(KernelNamed, ThousandsOfObjectsLiveAtOnce) {
    std::vector<KivUID> ids;
    for (int i = 0; i < 10000; ++i) {
        KivUID id = kivKernelCreateSema("many", 0, 0, 1, nullptr);
        ASSERT_GT(id, 0) << i;
        ids.push_back(id);
    }
    for (KivUID id : ids) EXPECT_EQ(kivKernelDeleteSema(id), 0);
}

}  // namespace
