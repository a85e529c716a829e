// The service side of the IPC protocol against a client made of raw kernel objects, so that
// frames the real client never sends can be tried.
#include <gtest/gtest.h>
#include <kiv/clib.h>
#include <kiv/kernel.h>

#include <cstring>
#include <string>
#include <vector>

#include "ime/service_host.h"

namespace {

using kivhost::ipc::Answer;
using kivhost::ipc::Bytes;
using kivhost::ipc::Call;
using kivhost::ipc::ConnectAnswer;

constexpr uint32_t kMaxRequest = 256;
// Long enough for a service thread that a loaded machine starves: only a failing run waits it out.
constexpr KivUsec kReplyDeadline = 30000000;

class EchoService : public kivhost::ipc::Handler {
public:
    ConnectAnswer Connect(uint32_t, const Bytes&) override { return {}; }
    Answer Invoke(const Call& call) override { return {0, int32_t(call.method), {}}; }
};

void PutWords(Bytes& frame, std::initializer_list<uint32_t> words) {
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(w >> (8 * i)));
}

uint32_t WordAt(const Bytes& frame, unsigned index) {
    uint32_t w;
    std::memcpy(&w, frame.data() + 4 * index, 4);
    return w;
}

// One client's objects under the names the service opens, and the frames it sends.
class RawClient {
public:
    explicit RawClient(const std::string& service, uint32_t client = 3)
        : service_(service), client_(client) {
        requestPipe_ = kivKernelCreateMsgPipe(Name("RQM").c_str(), 0, 0x23, 4096, nullptr);
        requestCounter_ = kivKernelCreateSema(Name("RQS").c_str(), 0, 0, 255, nullptr);
        syncPipe_ = kivKernelCreateMsgPipe(Name("REM").c_str(), 0, 0x23, 4096, nullptr);
        syncCounter_ = kivKernelCreateSema(Name("RES").c_str(), 0, 0, 255, nullptr);
    }
    ~RawClient() {
        for (KivUID pipe : {requestPipe_, syncPipe_}) kivKernelDeleteMsgPipe(pipe);
        for (KivUID sema : {requestCounter_, syncCounter_}) kivKernelDeleteSema(sema);
    }

    // Connects with no asynchronous slots, event flags or queues; returns the handle or 0.
    uint32_t Connect() {
        Bytes frame;
        PutWords(frame, {1, 64 + 4, uint32_t(kivKernelGetProcessId()), client_, 0, kMaxRequest, 0,
                         0, 0, 0, 0, 0, 4, 0, 0, 0});
        PutWords(frame, {1});  // connect data: a keyboard connection
        if (!Post(ServiceObject("ServerMP"), frame, ServiceSema("ServerMC"))) return 0;
        Bytes reply = Reply(requestPipe_, 20);
        return reply.empty() || WordAt(reply, 2) != 0 ? 0 : WordAt(reply, 4);
    }

    // Sends a request frame and tells the service it is there.
    bool Request(const Bytes& frame) { return Put(frame) && Announce(1); }
    // Puts a frame into the request pipe without telling the service, so that several frames
    // lie in the pipe before it reads the first.
    bool Put(const Bytes& frame) {
        return kivKernelSendMsgPipe(requestPipe_, frame.data(), KivUInt32(frame.size()),
                                    KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr, nullptr) == 0;
    }
    // Tells the service of `frames` frames put into the pipe.
    bool Announce(int frames) {
        return kivKernelSignalSema(requestCounter_, frames) == 0 &&
               kivKernelSignalSema(ServiceSema("ServerDC"), frames) == 0;
    }

    Bytes SyncReply() { return Reply(syncPipe_, 32); }
    // The method the next synchronous answer echoes when it ran without error; 0 without one.
    uint32_t AnsweredMethod() {
        const Bytes reply = SyncReply();
        return reply.size() == 32 && WordAt(reply, 2) == 0 ? WordAt(reply, 3) : 0;
    }

    // True when no reply has come.
    bool NoSyncReply() { return kivKernelPollSema(syncCounter_, 1) != 0; }

private:
    std::string Name(const char* kind) const {
        char name[32];
        kivClibSnprintf(name, sizeof name, "%.16s%08x%s%02x", service_.c_str(),
                        uint32_t(kivKernelGetProcessId()), kind, client_);
        return name;
    }
    KivUID ServiceObject(const char* kind) const {
        return kivKernelOpenMsgPipe((service_ + kind).c_str());
    }
    KivUID ServiceSema(const char* kind) const {
        return kivKernelOpenSema((service_ + kind).c_str());
    }
    bool Post(KivUID pipe, const Bytes& frame, KivUID extra) {
        return kivKernelSendMsgPipe(pipe, frame.data(), KivUInt32(frame.size()),
                                    KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr, nullptr) == 0 &&
               kivKernelSignalSema(extra, 1) == 0 &&
               kivKernelSignalSema(ServiceSema("ServerDC"), 1) == 0;
    }
    Bytes Reply(KivUID pipe, uint32_t size) {
        KivUsec wait = kReplyDeadline;
        if (kivKernelWaitSema(syncCounter_, 1, &wait) != 0) return {};
        Bytes reply(size);
        if (kivKernelReceiveMsgPipe(pipe, reply.data(), size, KIV_KERNEL_MSG_PIPE_MODE_FULL,
                                    nullptr, nullptr) != 0)
            return {};
        return reply;
    }

    std::string service_;
    uint32_t client_;
    KivUID requestPipe_, requestCounter_, syncPipe_, syncCounter_;
};

// A vectored request frame with one input block of the given size word and `data` bytes.
Bytes VectoredRequest(uint32_t handle, uint32_t method, uint32_t sizeWord, uint32_t data) {
    const uint32_t padded = (data + 15) / 16 * 16;
    Bytes frame;
    PutWords(frame, {8, 32 + 16 + padded, handle, method, 1, 0, 0, 0});
    PutWords(frame, {sizeWord, 0, 0, 0});
    frame.resize(frame.size() + padded, 0);
    return frame;
}

// The service "TST" started, with two raw clients connected, `client` first.
class IpcServiceHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host.Start(), 0);
        handle = client.Connect();
        ASSERT_NE(handle, 0u);
        otherHandle = other.Connect();
        ASSERT_NE(otherHandle, 0u);
    }
    void TearDown() override { host.Stop(); }

    EchoService handler;
    kivhost::ipc::ServiceHost host{"TST", handler};
    RawClient client{"TST"};
    RawClient other{"TST", 4};
    uint32_t handle = 0, otherHandle = 0;
};

TEST_F(IpcServiceHost, ABlockLargerThanItsFrameIsDroppedAndTheServiceGoesOn) {
    // A block size word far past the frame: nothing is read into a block of that size, and the
    // frame is dropped.
    ASSERT_TRUE(client.Request(VectoredRequest(handle, 7, 0xFFFFFFF0u, 16)));
    // The service takes its frames one at a time, the earlier client's first: the other
    // client's answer comes once the broken frame has been dealt with.
    ASSERT_TRUE(other.Request(VectoredRequest(otherHandle, 5, 16, 16)));
    EXPECT_EQ(other.AnsweredMethod(), 5u);
    EXPECT_TRUE(client.NoSyncReply());

    ASSERT_TRUE(client.Request(VectoredRequest(handle, 9, 16, 16)));
    EXPECT_EQ(client.AnsweredMethod(), 9u);
}

// Frames lying in a client's pipe behind a broken one: the broken frame goes alone when its
// length can be trusted, and the service's log says so; with a length past the client's limit
// the pipe's frames go with it. Either way the client's later frames are served.
TEST_F(IpcServiceHost, ABrokenFrameGoesAloneWhenItsLengthCanBeTrusted) {
    const std::string connection = "TST service: connection " + std::to_string(handle);
    Bytes past_limit;
    PutWords(past_limit, {4, 32 + 4 * kMaxRequest, handle, 3, 4 * kMaxRequest, 0, 0, 0});
    past_limit.resize(past_limit.size() + 16, 0);
    struct Row {
        const char* name;
        Bytes broken;
        bool next_served;
        std::string log;
    };
    const Row rows[] = {
        {"a block larger than its frame", VectoredRequest(handle, 7, 0xFFFFFFF0u, 16), true,
         connection + " sent a broken frame (kind 8, method 7); dropped its 64 bytes\n"},
        {"a length past the limit", past_limit, false,
         connection +
             " sent a broken frame whose length cannot be trusted; dropped everything in its "
             "request pipe\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(client.Put(row.broken));
        ASSERT_TRUE(client.Put(VectoredRequest(handle, 5, 16, 16)));
        ASSERT_TRUE(client.Announce(2));
        // The service serves the earlier connection's frames first: the other client's answer
        // comes once both frames have been dealt with.
        ASSERT_TRUE(other.Request(VectoredRequest(otherHandle, 1, 16, 16)));
        EXPECT_EQ(other.AnsweredMethod(), 1u);
        if (row.next_served) {
            EXPECT_EQ(client.AnsweredMethod(), 5u);
        }
        EXPECT_TRUE(client.NoSyncReply());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.log);

        ASSERT_TRUE(client.Request(VectoredRequest(handle, 9, 16, 16)));
        EXPECT_EQ(client.AnsweredMethod(), 9u);
    }
}

}  // namespace
