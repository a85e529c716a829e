#include <gtest/gtest.h>
#include <kiv/io.h>
#include <kiv/kernel.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../common/device_folder.h"
#include "io/descriptors.h"
#include "kernel/async_op.h"

namespace {

using kivhost::kernel::AsyncOp;
using kivhost::kernel::FindAs;
using kivhost::kernel::Kind;

// Waits for an operation and releases it; returns its result.
KivInt64 Finish(KivUID op) {
    KivInt64 result = 0;
    KivUsec timeout = 5000000;
    EXPECT_EQ(kivKernelWaitEvent(op, 1, nullptr, &result, &timeout), 0);
    EXPECT_EQ(kivIoComplete(op), 0);
    return result;
}

TEST(IoAsync, OperationsCompleteThroughTheKernelEvents) {
    kivtest::DeviceFolder folder{"io_test"};
    std::string path = folder.Path("async.bin");
    KivUID op = kivIoOpenAsync(path.c_str(), KIV_O_RDWR | KIV_O_CREAT, 0);
    ASSERT_GT(op, 0);
    int fd = int(Finish(op));
    ASSERT_GE(fd, 3);
    EXPECT_EQ(Finish(kivIoWriteAsync(fd, "abcdef", 6)), 6);
    EXPECT_EQ(Finish(kivIoLseekAsync(fd, 2, KIV_SEEK_SET)), 2);
    char buf[8] = {};
    op = kivIoReadAsync(fd, buf, sizeof(buf));
    KivUInt32 bits = 0;
    KivInt64 result = 0;
    ASSERT_EQ(kivKernelWaitEvent(op, 1, &bits, &result, nullptr), 0);
    EXPECT_EQ(bits, 1u);
    EXPECT_EQ(result, 4);
    // Collecting again before the release gives the same result.
    EXPECT_EQ(kivKernelPollEvent(op, 1, nullptr, &result), 0);
    EXPECT_EQ(kivIoComplete(op), 0);
    EXPECT_EQ(kivKernelPollEvent(op, 1, nullptr, &result), KIV_KERNEL_ERROR_UNKNOWN_UID);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    EXPECT_EQ(Finish(kivIoCloseAsync(fd)), 0);
    // Failures arrive as the operation's result.
    EXPECT_EQ(Finish(kivIoOpenAsync(folder.Path("none").c_str(), KIV_O_RDONLY, 0)),
              KIV_IO_ERROR_NOT_FOUND);
    EXPECT_EQ(Finish(kivIoReadAsync(fd, buf, 1)), KIV_IO_ERROR_BAD_FD);
}

TEST(IoAsync, PendingPollsAndCancelOfQueuedAndRunningOperations) {
    kivtest::DeviceFolder folder{"io_test"};
    // Reads from an empty pipe keep both workers busy until something is written. The file
    // calls open no pipe, so an open file's host descriptor is swapped for one end of a pair.
    int fd = kivIoOpen(folder.Path("pipe").c_str(), KIV_O_RDWR | KIV_O_CREAT, 0);
    ASSERT_GE(fd, 3);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ASSERT_GE(dup2(ends[0], kivhost::io::FindHandle(fd)->fd), 0);
    close(ends[0]);
    char a = 0, b = 0, c = 0;
    KivUID first = kivIoReadAsync(fd, &a, 1);
    KivUID second = kivIoReadAsync(fd, &b, 1);
    KivUID queued = kivIoReadAsync(fd, &c, 1);

    KivInt64 result = 0;
    EXPECT_EQ(kivKernelPollEvent(first, 1, nullptr, &result), KIV_KERNEL_ERROR_EVENT_PENDING);
    EXPECT_EQ(kivIoComplete(first), KIV_IO_ERROR_BUSY);
    KivUsec timeout = 1000;
    EXPECT_EQ(kivKernelWaitEvent(first, 1, nullptr, &result, &timeout),
              KIV_KERNEL_ERROR_WAIT_TIMEOUT);
    EXPECT_EQ(kivIoCancel(queued), 0);
    EXPECT_EQ(kivIoCancel(queued), KIV_IO_ERROR_UNKNOWN_OP);

    // Once both workers run them, cancelling either answers busy.
    for (KivUID op : {first, second}) {
        auto running = FindAs<AsyncOp>(op, Kind::kAsyncOp);
        for (int i = 0; i < 5000 && running->Queued(); ++i) kivKernelDelayThread(1000);
        EXPECT_EQ(kivIoCancel(op), KIV_IO_ERROR_BUSY);
    }
    EXPECT_EQ(write(ends[1], "xy", 2), 2);
    EXPECT_EQ(Finish(first), 1);
    EXPECT_EQ(Finish(second), 1);
    EXPECT_EQ(std::string() + a + b == "xy" || std::string() + a + b == "yx", true);
    EXPECT_EQ(c, 0) << "the cancelled read never ran";
    kivIoClose(fd);
    close(ends[1]);
}

}  // namespace
