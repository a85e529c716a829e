// The kernel-object wrappers and the names by which a client and its service meet.
#include <gtest/gtest.h>
#include <kiv/kernel.h>
#include <kiv/testing.h>

#include <string>

#include "ipmi/console_output.h"
#include "ipmi/error.h"
#include "ipmi/ipc_name.h"
#include "ipmi/zorb/event_flag.h"
#include "ipmi/zorb/msg_pipe.h"
#include "ipmi/zorb/semaphore.h"

namespace {

using namespace IPMI::impl;

// Checks the low-level pieces on which a connection rests: object names, pipes, semaphores, event
// flags and failure lines on the console. Client and service find each other by name alone, so the
// names are compared character by character. The object tests pair a creator with an opener of the
// same name, because the one deletes the object on disconnect and the other only lets go of it.
// Error codes are checked where the library has its own, such as for an empty semaphore or a
// timeout.
TEST(IpmiNames, EachObjectKindHasItsFormat) {
    char name[kNameSize];
    struct Case {
        std::string built;
        const char* expected;
    };
    // Each builder overwrites the shared buffer, so its text is copied into a string before the
    // next one runs.
    auto build = [&](auto builder, auto... args) {
        builder(name, "IME", args...);
        return std::string(name);
    };
    // The number after the service name is eight hex digits and each index two: 0x1a2b becomes
    // 00001a2b, 10 becomes 0a and 31 becomes 1f.
    const Case cases[] = {
        {build(get_name_of_client_request_msg_pipe, 0x1a2bu, 3u), "IME00001a2bRQM03"},
        {build(get_name_of_client_request_counter_semaphore, 0x1a2bu, 3u), "IME00001a2bRQS03"},
        {build(get_name_of_client_sync_response_msg_pipe, 0x1a2bu, 31u), "IME00001a2bREM1f"},
        {build(get_name_of_client_sync_response_counter_semaphore, 1u, 0u), "IME00000001RES00"},
        {build(get_name_of_client_async_response_msg_pipe, 1u, 2u, 10u), "IME00000001ARM020a"},
        {build(get_name_of_client_async_response_counter_semaphore, 1u, 2u, 3u),
         "IME00000001ARS0203"},
        {build(get_name_of_client_event_flag, 1u, 2u, 0u), "IME00000001EVF0200"},
        {build(get_name_of_client_msg_queue_pipe, 1u, 2u, 31u), "IME00000001MQP021f"},
        {build(get_name_of_client_msg_queue_counter, 1u, 2u, 1u), "IME00000001MQC0201"},
        {build(get_name_of_client_msg_queue_free_capacity, 1u, 2u, 1u), "IME00000001MQF0201"},
        {build(get_name_of_server_msg_pipe), "IMEServerMP"},
        {build(get_name_of_server_request_semaphore), "IMEServerDC"},
        {build(get_name_of_server_connect_semaphore), "IMEServerMC"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);

    // A full 16-character service name still fits the 32-byte buffer with its indices.
    get_name_of_client_msg_queue_pipe(name, "ABCDEFGHIJKLMNOPextra", 0xffffffffu, 31, 31);
    // The service name is cut after 16 characters: 16 + 8 + 3 + 4 makes 31, which leaves one byte
    // for the terminator.
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPffffffffMQP1f1f");
}

TEST(IpmiNamesDeathTest, ClientNumberAbove31StopsTheBuilder) {
    char name[kNameSize];
    // 31 is accepted in the tests above, so 32 is the first client number that stops the process.
    EXPECT_DEATH(get_name_of_client_event_flag(name, "IME", 1, 32, 0), "");
}

TEST(IpmiObjects, DisconnectDeletesWhatThisSideCreatedAndClosesWhatItOpened) {
    MsgPipe created, opened;
    ASSERT_EQ(created.create("IpmiTestPipe", 64), 0);
    ASSERT_EQ(opened.connect("IpmiTestPipe"), 0);
    EXPECT_EQ(opened.disconnect(), 0);
    MsgPipe again;
    ASSERT_EQ(again.connect("IpmiTestPipe"), 0);  // the creator's pipe survived
    EXPECT_EQ(again.disconnect(), 0);
    EXPECT_EQ(created.disconnect(), 0);
    // The creator's disconnect deleted the pipe, so its name can no longer be found.
    EXPECT_EQ(again.connect("IpmiTestPipe"), IPMI::kErrorNotFound);

    Semaphore sema, other;
    ASSERT_EQ(sema.create("IpmiTestSema", 4, 0), 0);
    ASSERT_EQ(other.connect("IpmiTestSema"), 0);
    EXPECT_EQ(other.disconnect(), 0);
    EXPECT_EQ(sema.disconnect(), 0);
    EXPECT_LT(other.connect("IpmiTestSema"), 0);

    EventFlag flag, seen;
    ASSERT_EQ(flag.create("IpmiTestFlag"), 0);
    ASSERT_EQ(seen.connect("IpmiTestFlag"), 0);
    EXPECT_EQ(flag.set(0x5), 0);
    unsigned pattern = 0;
    // The poll asks for bit 0x4 only but reports the whole pattern 0x5 that was set through the
    // other object.
    EXPECT_EQ(seen.poll(0x4, KIV_KERNEL_EVF_WAITMODE_OR, &pattern), 0);
    EXPECT_EQ(pattern, 0x5u);
    EXPECT_EQ(seen.disconnect(), 0);
    EXPECT_EQ(flag.disconnect(), 0);
}

TEST(IpmiObjects, EmptySemaphoreAndRunOutTimeOutsHaveTheLibraryCodes) {
    Semaphore sema;
    ASSERT_EQ(sema.create("IpmiTestCount", 8, 0), 0);
    // The count starts at 0, so a try without waiting reports not ready instead of a kernel error.
    EXPECT_EQ(sema.tryAcquire(), IPMI::kErrorNotReady);
    EXPECT_EQ(sema.releaseSome(2), 0);
    // Two are available and three are wanted: the try takes all or nothing.
    EXPECT_EQ(sema.tryAcquireSome(3), IPMI::kErrorNotReady);
    EXPECT_EQ(sema.tryAcquireSome(2), 0);  // the failed try took nothing
    unsigned timeout = 1000;
    // The two units are used up again, so this wait runs into its timeout.
    EXPECT_EQ(sema.acquire(&timeout), IPMI::kErrorTimeout);
    EXPECT_EQ(sema.disconnect(), 0);
    EXPECT_LT(sema.tryAcquire(), 0);  // a semaphore that is gone is not success

    MsgPipe pipe;
    ASSERT_EQ(pipe.create("IpmiTestFull", 4), 0);
    char bytes[4] = {1, 2, 3, 4};
    unsigned received = 0;
    timeout = 1000;
    EXPECT_EQ(pipe.recv(bytes, &received, 4, &timeout), IPMI::kErrorTimeout);
    // Four bytes fill the pipe exactly, so even a single further byte has to wait and times out.
    EXPECT_EQ(pipe.trySend(bytes, 4), 0);
    timeout = 1000;
    EXPECT_EQ(pipe.send(bytes, 1, &timeout), IPMI::kErrorTimeout);
    EXPECT_EQ(pipe.disconnect(), 0);
}

TEST(IpmiObjects, FailureLinesOnlyWithTheThirdSwitch) {
    MsgPipe pipe;
    kivTestCaptureConsole(1);
    EXPECT_EQ(pipe.connect("IpmiTestNobody"), IPMI::kErrorNotFound);
    char text[512];
    // The lookup failed, but with the switch off nothing reaches the console.
    EXPECT_EQ(kivTestTakeConsole(text, sizeof text), 0u);

    IPMI::gConsoleOutputConfig[2] = 1;
    EXPECT_EQ(pipe.connect("IpmiTestNobody"), IPMI::kErrorNotFound);
    // The switch is global, so it is cleared at once to keep failures in later tests silent.
    IPMI::gConsoleOutputConfig[2] = 0;
    kivTestTakeConsole(text, sizeof text);
    kivTestCaptureConsole(0);
    const std::string line = text;
    // rfind with position 0 matches only at the start of the line. What follows the file path is
    // left open, and the message is searched for separately.
    EXPECT_EQ(line.rfind("lowlayer/src/ipmi/zorb/msg_pipe", 0), 0u) << line;
    // The code is printed twice: -2147334902 is 0x8002450a read as a signed 32-bit number.
    EXPECT_NE(line.find(":  [libipmi] kivKernelOpenMsgPipe(name = IpmiTestNobody) failed. "
                        "-2147334902 (0x8002450a)\n"),
              std::string::npos)
        << line;
}

}  // namespace
