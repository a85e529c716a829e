// The IPC client against the host's service side: handshake, synchronous, asynchronous and
// vectored calls, event flags, messages, and replies that break the frame bounds.
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <condition_variable>
#include <cstring>
#include <string>
#include <vector>

#include "ipmi/async_slot.h"
#include "ipmi/error.h"
#include "ipmi_test_service.h"

using namespace ipmi_test;
using IPMI::BufferInfo;
using IPMI::Client;
using IPMI::DataInfo;

namespace {

// Runs the client library against a live service host and pins down results, error codes and what
// stays usable after a failure. The fixture starts the host and builds a client in its own memory;
// each test sets the service's answer, connects and makes calls. Synchronous calls return their
// reply directly, while asynchronous ones hand out an id, signal an event flag and keep the result
// in a slot until it is fetched. The tests at the end need no service: they check id selection,
// creation and memory size alone.
const void* const kNoData = nullptr;
// Any one of the requested bits ends the wait, and the clear mode resets the pattern, so a second
// wait for the same bit needs a new completion.
constexpr unsigned kWaitFlagOr = KIV_KERNEL_EVF_WAITMODE_OR | KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT;

class IpmiClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(service.host().Start(), 0);
        config = MakeConfig("Tst");
        // create() gets a bare pointer without a size, so the fit has to be checked before it
        // builds the client there.
        ASSERT_LE(config.estimateClientMemorySize(), sizeof memory);
        ASSERT_EQ(Client::create(&client, &config, &userData, memory), 0);
    }

    // A connected client refuses destroy(), so disconnect() comes first. Its result is ignored
    // because a test may never have connected. The client is null when SetUp failed before
    // creating it.
    void TearDown() override {
        if (client) {
            client->disconnect();
            EXPECT_EQ(client->destroy(), 0);
        }
        service.host().Stop();
    }

    // Sends the four bytes of the number 7 and drops the value the service answers with; tests
    // that check that value call connect() themselves.
    int Connect() {
        const uint32_t data = 7;
        int value = 0;
        return client->connect(&data, sizeof data, &value);
    }

    // Waits for the service's completion bits on event flag 0.
    void WaitCompletion(unsigned bits) {
        // The finite timeout turns a completion that never comes into a test failure instead of a
        // hang.
        unsigned pattern = 0, timeout = 5000000;
        ASSERT_EQ(client->waitEventFlag(0, bits, kWaitFlagOr, &pattern, &timeout), 0);
    }

    TestService service{"Tst"};
    Client::Config config;
    Client* client = nullptr;
    int userData = 0;
    // The client lives inside this block, so the block must outlast it; TearDown destroys the
    // client before the fixture goes away.
    alignas(16) unsigned char memory[4096];
};

TEST_F(IpmiClient, AbsentServiceLeavesTheClientReusable) {
    // SetUp has already started the host, so it is stopped here to make the service absent.
    service.host().Stop();
    EXPECT_EQ(Connect(), IPMI::kErrorNoService);
    EXPECT_EQ(client->disconnect(), IPMI::kErrorNotConnected);

    ASSERT_EQ(service.host().Start(), 0);
    service.SetConnectAnswer({0, 77});
    const uint32_t data = 7;
    int value = 0;
    ASSERT_EQ(client->connect(&data, sizeof data, &value), 0);
    EXPECT_EQ(value, 77);
    // The number 7 arrives as its four bytes in memory order, low byte first.
    EXPECT_EQ(service.ConnectData(), Bytes({7, 0, 0, 0}));
    EXPECT_EQ(client->getUserData(), &userData);
    // While connected, both a second connect and a destroy are refused, and neither refusal breaks
    // the connection: the disconnect after them still succeeds.
    EXPECT_EQ(Connect(), IPMI::kErrorConnected);
    EXPECT_EQ(client->destroy(), IPMI::kErrorConnected);
    EXPECT_EQ(client->disconnect(), 0);
    EXPECT_EQ(Connect(), 0);
}

// A call made after the service went away stays unread in the client's pipe; once the client
// has disconnected, the next service answers its connect and its calls as it would a new client.
TEST_F(IpmiClient, AClientWhoseServiceWentAwayConnectsCleanlyToTheNextOne) {
    service.SetInvoke([](const Call& call) { return Answer{0, int32_t(call.method), {}}; });
    ASSERT_EQ(Connect(), 0);
    service.host().Stop();
    int result = 0;
    EXPECT_LT(client->invokeSyncMethod(4, "abc", 3, &result, nullptr, nullptr, 0), 0);
    EXPECT_EQ(client->disconnect(), 0);

    ASSERT_EQ(service.host().Start(), 0);
    service.SetConnectAnswer({0, 55});
    int value = 0;
    const uint32_t data = 7;
    ASSERT_EQ(client->connect(&data, sizeof data, &value), 0);
    EXPECT_EQ(value, 55);
    ASSERT_EQ(client->invokeSyncMethod(9, nullptr, 0, &result, nullptr, nullptr, 0), 0);
    // The handler answers with the method number, so 9 proves that this reply belongs to the new
    // call and not to the earlier call 4.
    EXPECT_EQ(result, 9);
}

TEST_F(IpmiClient, RefusedConnectReturnsTheServiceCode) {
    service.SetConnectAnswer({int32_t(0x80001234), 0});
    EXPECT_EQ(Connect(), int32_t(0x80001234));
    // A refused connect leaves the client unconnected, so the call fails before it reaches the
    // service.
    int result = 0;
    EXPECT_EQ(client->invokeSyncMethod(1, nullptr, 0, &result, nullptr, nullptr, 0),
              IPMI::kErrorNotConnected);
}

TEST_F(IpmiClient, SyncCallCarriesDataBothWaysWithinTheLimits) {
    service.SetInvoke([](const Call& call) {
        Bytes reversed(call.inputs[0].rbegin(), call.inputs[0].rend());
        // Method and output capacity are folded into the result, so 3 * 10 + 8 = 38 shows that
        // both reached the service.
        return Answer{0, int32_t(call.method * 10 + call.capacities[0]), {reversed}};
    });
    ASSERT_EQ(Connect(), 0);
    int result = 0;
    char out[256];
    unsigned outSize = 0;
    ASSERT_EQ(client->invokeSyncMethod(3, "abc", 3, &result, out, &outSize, 8), 0);
    EXPECT_EQ(result, 38);
    EXPECT_EQ(std::string(out, outSize), "cba");

    // One byte more than the configured 256, so the same block serves the largest accepted request
    // and the first refused one.
    std::vector<char> big(257, 'x');
    EXPECT_EQ(client->invokeSyncMethod(3, big.data(), 256, &result, out, &outSize, 256), 0);
    EXPECT_EQ(outSize, 256u);
    EXPECT_EQ(client->invokeSyncMethod(3, big.data(), 257, &result, out, &outSize, 256),
              IPMI::kErrorRequestTooLarge);
    EXPECT_EQ(client->invokeSyncMethod(3, big.data(), 1, &result, out, &outSize, 257),
              IPMI::kErrorOutputTooLarge);
    EXPECT_EQ(client->invokeSyncMethod(3, big.data(), 1, nullptr, out, &outSize, 8),
              IPMI::kErrorNullPointer);
    // Null data is refused only together with a nonzero size; other tests pass null with size 0
    // and succeed.
    EXPECT_EQ(client->invokeSyncMethod(3, nullptr, 1, &result, out, &outSize, 8),
              IPMI::kErrorNullPointer);
}

TEST_F(IpmiClient, ReplyLargerThanTheBufferIsRefusedAndTheNextCallStaysInStep) {
    Bytes reply(100, 0xAB);
    service.SetInvoke([&](const Call&) { return Answer{0, 1, {reply}}; });
    ASSERT_EQ(Connect(), 0);
    unsigned char out[32];
    // The fill pattern shows whether a refused reply was partly copied: 100 bytes do not fit the
    // 16 offered, and not one may be written.
    std::memset(out, 0x11, sizeof out);
    unsigned outSize = 99;
    int result = 0;
    EXPECT_EQ(client->invokeSyncMethod(1, nullptr, 0, &result, out, &outSize, 16),
              IPMI::kErrorBufferTooSmall);
    for (unsigned char byte : out) EXPECT_EQ(byte, 0x11);

    // If the refused reply were left unread, this call would pick it up instead of "ok".
    service.SetInvoke([](const Call&) { return Answer{0, 2, {ToBytes("ok")}}; });
    ASSERT_EQ(client->invokeSyncMethod(1, nullptr, 0, &result, out, &outSize, 16), 0);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outSize), "ok");

    // A service error becomes the return value of the call itself, unlike the service's result
    // value, which goes through the pointer.
    service.SetInvoke([](const Call&) { return Answer{int32_t(0x80009999), 0, {}}; });
    EXPECT_EQ(client->invokeSyncMethod(1, nullptr, 0, &result, out, &outSize, 16),
              int32_t(0x80009999));
}

TEST_F(IpmiClient, VectoredSyncCallSendsBlocksAndChecksEachOutput) {
    // The handler captures this by reference, so assigning a new list changes the next answer
    // without setting a new handler.
    std::vector<Bytes> replies = {ToBytes("x"), ToBytes("yz")};
    Call seen;
    service.SetInvoke([&](const Call& call) {
        seen = call;
        return Answer{0, 5, replies};
    });
    ASSERT_EQ(Connect(), 0);
    // Neither 3 nor 18 is a multiple of 8, so both blocks need padding; the comparison below shows
    // that the service gets the second block at its true length.
    DataInfo inputs[2] = {{"abc", 3}, {"defghijklmnopqrstu", 18}};
    char a[8], b[8];
    BufferInfo outputs[2] = {{a, sizeof a, 0}, {b, sizeof b, 0}};
    int result = 0;
    ASSERT_EQ(client->invokeSyncMethod(9, inputs, 2, &result, outputs, 2), 0);
    EXPECT_TRUE(seen.vectored);
    ASSERT_EQ(seen.inputs.size(), 2u);
    EXPECT_EQ(seen.inputs[1], ToBytes("defghijklmnopqrstu"));
    EXPECT_EQ(seen.capacities, (std::vector<uint32_t>{8, 8}));
    EXPECT_EQ(result, 5);
    EXPECT_EQ(std::string(a, outputs[0].received), "x");
    EXPECT_EQ(std::string(b, outputs[1].received), "yz");

    replies = {ToBytes("x"), ToBytes("123456789")};  // one byte past the second buffer
    EXPECT_EQ(client->invokeSyncMethod(9, inputs, 2, &result, outputs, 2),
              IPMI::kErrorBufferTooSmall);
    // These 8 bytes would fit the first buffer; the call fails because two outputs were asked for
    // and one came.
    replies = {ToBytes("only one")};
    EXPECT_EQ(client->invokeSyncMethod(9, inputs, 2, &result, outputs, 2), IPMI::kErrorOutputCount);
    // Succeeds after two refused replies, so those were taken off the pipe and the calls are still
    // in step.
    replies = {ToBytes("1"), ToBytes("2")};
    ASSERT_EQ(client->invokeSyncMethod(9, inputs, 2, &result, outputs, 2), 0);
    EXPECT_EQ(std::string(b, outputs[1].received), "2");

    // Table (16) and one block padded to 256: 272 bytes of payload, more than configured.
    std::vector<char> big(250, 'q');
    // The block alone is under the 256-byte limit, so it is the table and the padding that push
    // the request over it.
    DataInfo large = {big.data(), 250};
    EXPECT_EQ(client->invokeSyncMethod(9, &large, 1, &result, outputs, 2),
              IPMI::kErrorRequestTooLarge);
}

TEST_F(IpmiClient, AsyncResultIsCollectedOnceWithARetryAfterATooSmallBuffer) {
    // Holds the service thread inside the handler, so the first fetches are certain to come before
    // the result exists.
    std::mutex gate;
    std::condition_variable opened;
    bool release = false;
    service.SetInvoke([&](const Call& call) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return release; });
        return Answer{0, int32_t(call.method), {ToBytes("result data")}};
    });
    ASSERT_EQ(Connect(), 0);
    // On completion the service sets bit 0x4 of event flag 0, the bit WaitCompletion waits for
    // below.
    Client::EventNotifee notifee{0, 0x4};
    unsigned id = 0;
    ASSERT_EQ(client->invokeAsyncMethod(21, "in", 2, &id, &notifee), 0);
    int result = 0;
    char out[64];
    unsigned outSize = 0;
    EXPECT_EQ(client->tryGetResult(id, &result, out, &outSize, sizeof out), IPMI::kErrorNotReady);
    // The repeat shows that a fetch made too early does not use up the request.
    EXPECT_EQ(client->tryGetResult(id, &result, out, &outSize, sizeof out), IPMI::kErrorNotReady);
    {
        std::lock_guard lock(gate);
        release = true;
    }
    opened.notify_all();
    WaitCompletion(0x4);
    // The 11 bytes of "result data" do not fit in 4, but the result stays in its slot for the
    // larger buffer that follows.
    EXPECT_EQ(client->tryGetResult(id, &result, out, &outSize, 4), IPMI::kErrorBufferTooSmall);
    ASSERT_EQ(client->tryGetResult(id, &result, out, &outSize, sizeof out), 0);
    EXPECT_EQ(result, 21);
    EXPECT_EQ(std::string(out, outSize), "result data");
    EXPECT_EQ(client->tryGetResult(id, &result, out, &outSize, sizeof out),
              IPMI::kErrorUnknownRequest);
    // The id that marks a free slot must not match an empty slot as if it were a request.
    EXPECT_EQ(client->tryGetResult(IPMI::impl::kFreeRequestId, &result, out, &outSize, 4),
              IPMI::kErrorUnknownRequest);
}

TEST_F(IpmiClient, AllSlotsBusyUntilAResultIsFetched) {
    service.SetInvoke([](const Call&) { return Answer{0, 0, {}}; });
    ASSERT_EQ(Connect(), 0);
    Client::EventNotifee notifee{0, 0x1};
    unsigned first = 0, second = 0, third = 0;
    // kNoData is typed as const void* to select the plain overload; a bare nullptr would also
    // convert to the DataInfo pointer of the vectored one.
    ASSERT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &first, &notifee), 0);
    ASSERT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &second, nullptr), 0);
    EXPECT_NE(first, second);
    // Both configured slots are taken. A slot is held until its result is fetched, so this fails
    // even if the service has already answered.
    EXPECT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &third, nullptr), IPMI::kErrorSlotsBusy);
    WaitCompletion(0x1);
    int result = 0;
    // With a capacity of 0 the output pointers may be null, and the fetch still frees the slot.
    ASSERT_EQ(client->tryGetResult(first, &result, nullptr, nullptr, 0), 0);
    EXPECT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &third, nullptr), 0);

    // One event flag is configured, so index 1 is the first bad one. Both slots are busy again
    // here, yet the index error is returned, so the index is checked before a slot is sought.
    Client::EventNotifee outOfRange{1, 0x1};
    EXPECT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &third, &outOfRange),
              IPMI::kErrorEventFlagIndex);
    EXPECT_EQ(client->pollEventFlag(1, 1, kWaitFlagOr, nullptr), IPMI::kErrorEventFlagIndex);
}

TEST_F(IpmiClient, VectoredAsyncResultNeedsItsMethodAndKind) {
    service.SetInvoke([](const Call& call) {
        return Answer{0, int32_t(call.inputs.size()), {ToBytes("ab"), ToBytes("cde")}};
    });
    ASSERT_EQ(Connect(), 0);
    DataInfo inputs[3] = {{"1", 1}, {"22", 2}, {"333", 3}};
    Client::EventNotifee notifee{0, 0x2};
    unsigned id = 0;
    ASSERT_EQ(client->invokeAsyncMethod(12, inputs, 3, &id, &notifee), 0);
    WaitCompletion(0x2);
    int result = 0;
    char a[4], b[4];
    BufferInfo outputs[2] = {{a, sizeof a, 0}, {b, sizeof b, 0}};
    // Three wrong fetches in a row: plain instead of vectored, method 13 instead of 12, and one
    // output for two. None of them uses up the result, which the correct fetch then collects.
    EXPECT_EQ(client->tryGetResult(id, &result, nullptr, nullptr, 0), IPMI::kErrorCallKindMixed);
    EXPECT_EQ(client->tryGetResult(13, id, &result, outputs, 2), IPMI::kErrorMethodDiffers);
    EXPECT_EQ(client->tryGetResult(12, id, &result, outputs, 1), IPMI::kErrorOutputCount);
    ASSERT_EQ(client->tryGetResult(12, id, &result, outputs, 2), 0);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(std::string(b, outputs[1].received), "cde");
}

TEST_F(IpmiClient, AsyncRepliesPastTheBoundsAreLostNotCopied) {
    Bytes reply(300, 'r');  // more than the configured 256 bytes of output
    service.SetInvoke([&](const Call&) { return Answer{0, 1, {reply, reply}}; });
    ASSERT_EQ(Connect(), 0);
    Client::EventNotifee notifee{0, 0x8};
    unsigned plain = 0, vectored = 0;
    ASSERT_EQ(client->invokeAsyncMethod(1, kNoData, 0, &plain, &notifee), 0);
    WaitCompletion(0x8);
    int result = 0;
    char out[256];
    unsigned outSize = 0;
    // The 300-byte reply exceeds the configured response size, so it is reported as lost although
    // the request did complete.
    EXPECT_EQ(client->tryGetResult(plain, &result, out, &outSize, sizeof out),
              IPMI::kErrorResultLost);
    EXPECT_EQ(client->tryGetResult(plain, &result, out, &outSize, sizeof out),
              IPMI::kErrorUnknownRequest);  // the slot was freed

    // Blocks of 100 bytes are within the limit, so the failure below comes from the caller's
    // 8-byte second buffer.
    reply.assign(100, 'v');
    const DataInfo none = {nullptr, 0};
    ASSERT_EQ(client->invokeAsyncMethod(2, &none, 1, &vectored, &notifee), 0);
    WaitCompletion(0x8);
    char a[128], b[8];
    BufferInfo outputs[2] = {{a, sizeof a, 0}, {b, sizeof b, 0}};
    EXPECT_EQ(client->tryGetResult(2, vectored, &result, outputs, 2), IPMI::kErrorBufferTooSmall);
    // Unlike the plain fetch, a vectored one that met a buffer too small cannot be retried: the
    // next try finds the result lost.
    EXPECT_EQ(client->tryGetResult(2, vectored, &result, outputs, 2), IPMI::kErrorResultLost);
}

TEST_F(IpmiClient, MessagesWaitForABufferThatHoldsThemAndGiveTheirRoomBack) {
    ASSERT_EQ(Connect(), 0);
    // The service addresses its messages to one connection by this handle.
    const uint32_t handle = service.LastHandle();
    char out[64];
    unsigned size = 0;
    EXPECT_EQ(client->tryGetMsg(0, out, &size, sizeof out), IPMI::kErrorNotReady);
    unsigned timeout = 1000;
    EXPECT_EQ(client->getMsg(0, out, &size, sizeof out, &timeout), IPMI::kErrorTimeout);
    EXPECT_EQ(client->tryGetMsg(1, out, &size, sizeof out), IPMI::kErrorMsgQueueIndex);

    Bytes message(40, 'm');  // 56 of the queue's 64 bytes with its header
    ASSERT_EQ(service.host().PushMessage(handle, 0, message), 0);
    // The first message leaves 8 of the 64 bytes free, far too few for another 56.
    EXPECT_LT(service.host().PushMessage(handle, 0, message), 0);
    // The refused message stays in the queue, so the next call with a larger buffer still gets it.
    EXPECT_EQ(client->getMsg(0, out, &size, 8, nullptr), IPMI::kErrorBufferTooSmall);
    ASSERT_EQ(client->getMsg(0, out, &size, sizeof out, nullptr), 0);
    EXPECT_EQ(size, 40u);
    // "again" needs 5 bytes and a 16-byte header, 21 in all. That is more than the 8 left before,
    // so this push works only if the first message's room was given back.
    ASSERT_EQ(service.host().PushMessage(handle, 0, ToBytes("again")), 0);
    ASSERT_EQ(client->tryGetMsg(0, out, &size, sizeof out), 0);
    EXPECT_EQ(std::string(out, size), "again");
}

TEST(IpmiRequestId, NeverTheFreeValueNorOneStillHeld) {
    IPMI::impl::AsyncSlot slots[2];
    slots[0].requestId = 0;
    // Starts just below the wrap. After 0xFFFFFFFE the free value 0xFFFFFFFF is passed over, and
    // so is 0, which the first slot holds; that makes 1 the next id. The counter is advanced
    // through the reference.
    uint32_t next = 0xFFFFFFFE;
    EXPECT_EQ(IPMI::impl::takeRequestId(next, slots, 2), 0xFFFFFFFEu);
    EXPECT_EQ(IPMI::impl::takeRequestId(next, slots, 2), 1u);
    EXPECT_EQ(IPMI::impl::takeRequestId(next, slots, 2), 2u);
}

TEST(IpmiClientCreate, BadConfigurationsCreateNothingAndKeepNoNumber) {
    alignas(16) static unsigned char memory[4096];
    Client* client = nullptr;
    Client::Config config = MakeConfig("Tst");
    EXPECT_EQ(Client::create(nullptr, &config, nullptr, memory), IPMI::kErrorNullPointer);
    EXPECT_EQ(Client::create(&client, nullptr, nullptr, memory), IPMI::kErrorNullPointer);
    // Of the pointers, only the user data may be null, as the successful create at the end shows.
    EXPECT_EQ(Client::create(&client, &config, nullptr, nullptr), IPMI::kErrorNullPointer);
    struct Case {
        void (*spoil)(Client::Config&);
        int32_t code;
    };
    const Case cases[] = {
        {[](Client::Config& c) { c.serverName[0] = 0; }, IPMI::kErrorEmptyName},
        {[](Client::Config& c) { c.msgQueueCount = 33; }, IPMI::kErrorTooManyQueues},
        {[](Client::Config& c) { c.msgQueueSize[0] = 0; }, IPMI::kErrorEmptyQueue},
    };
    for (const Case& c : cases) {
        Client::Config bad = config;
        c.spoil(bad);
        // More tries than there are client numbers: a failure gives its number back.
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(Client::create(&client, &bad, nullptr, memory), c.code);
    }
    // No failed create has written to the caller's pointer.
    EXPECT_EQ(client, nullptr);
    ASSERT_EQ(Client::create(&client, &config, nullptr, memory), 0);
    EXPECT_EQ(client->destroy(), 0);
}

TEST(IpmiClientCreate, ThirtyThirdClientFailsAndAFreedNumberIsReused) {
    // The alignment matches the fixture's client memory, and the size is checked against the
    // estimate before any client is built in a block.
    struct alignas(16) Block {
        unsigned char bytes[1024];
    };
    std::vector<Block> blocks(33);
    Client::Config config = MakeConfig("Tst");
    ASSERT_LE(config.estimateClientMemorySize(), sizeof(Block));
    std::vector<Client*> clients;
    for (int i = 0; i < 32; ++i) {
        Client* c = nullptr;
        ASSERT_EQ(Client::create(&c, &config, nullptr, blocks[i].bytes), 0) << i;
        clients.push_back(c);
    }
    Client* extra = nullptr;
    // Numbers run out at 32 clients, none of them connected: creating a client is enough to take a
    // number.
    EXPECT_EQ(Client::create(&extra, &config, nullptr, blocks[32].bytes), IPMI::kErrorNoClientId);
    EXPECT_EQ(clients[5]->destroy(), 0);
    ASSERT_EQ(Client::create(&extra, &config, nullptr, blocks[32].bytes), 0);
    // The replacement takes the destroyed client's place, so the last loop destroys each live
    // client exactly once and gives all numbers back for later tests.
    clients[5] = extra;
    for (Client* c : clients) EXPECT_EQ(c->destroy(), 0);
}

TEST(IpmiClientCreate, MemoryNeedFollowsTheConfiguration) {
    // Native record sizes: these numbers hold for a 64-bit host.
    Client::Config config = MakeConfig("Tst");
    config.asyncSlotCount = 0;
    config.eventFlagCount = 0;
    config.msgQueueCount = 0;
    // With slots, flags and queues at zero this is the fixed part, against which each addition is
    // measured.
    const uint32_t base = config.estimateClientMemorySize();
    config.asyncSlotCount = 1;
    EXPECT_EQ(config.estimateClientMemorySize() - base, 48u);
    config.eventFlagCount = 2;
    config.msgQueueCount = 1;
    // One slot must add exactly 48 bytes; for the flags and the queue only a lower bound is set,
    // more than 16 bytes together.
    EXPECT_GT(config.estimateClientMemorySize(), base + 48 + 16);
}

}  // namespace
