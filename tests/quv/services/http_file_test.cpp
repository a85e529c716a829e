// HTTP files: opening from URLs, synchronous and one-shot-thread reads, aborts, flags and the
// response queries.
#include "misc/file/http_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "http_test_server.h"
#include "misc/url/url.h"
#include "poll_async.h"

namespace {

using namespace quv::file_error;
using http_test::Body;
using http_test::Script;
using http_test::ScriptedResource;
using Clock = std::chrono::steady_clock;

TEST(HttpFileOpenArg, FromUrlAndHeaders) {
    quv::HttpFile::OpenArg defaults;
    EXPECT_EQ(defaults.file_type, 3);
    EXPECT_EQ(defaults.scheme, "HTTP");
    EXPECT_EQ(defaults.port, 80);
    EXPECT_EQ(defaults.method, "GET");

    quv::HttpFile::OpenArg arg;
    ASSERT_EQ(arg.ParseUrl("http://me:secret@127.0.0.1:8081/dir/f;p?x=1#frag"), 0);
    EXPECT_EQ(arg.scheme, "http");
    EXPECT_EQ(arg.host, "127.0.0.1");
    EXPECT_EQ(arg.port, 8081);
    EXPECT_EQ(arg.user, "me");
    EXPECT_EQ(arg.passwd, "secret");
    EXPECT_EQ(arg.uri, "/dir/f?x=1#frag");
    EXPECT_EQ(arg.ParseUrl(static_cast<quv::Url*>(nullptr)), kInvalidArgument);

    EXPECT_EQ(arg.AddRequestHeader(nullptr, "v"), static_cast<int32_t>(0x80AF008F));
    EXPECT_EQ(arg.AddRequestHeader("X-A", "1"), 0);
    EXPECT_EQ(arg.AddRequestHeader("X-B", "1\r\nInjected: 1"), kInvalidArgument);
    EXPECT_EQ(arg.AddRequestHeader("X-C\n", "1"), kInvalidArgument);
    ASSERT_EQ(arg.header.size(), 1u);
    EXPECT_EQ(arg.header[0], "X-A: 1");
}

TEST(HttpFile, OpensAndReads) {
    ScriptedResource server(Script{});
    int32_t result = 1;
    quv::FilePtr file = quv::HttpFile::Open(server.Url("/res?q=1#frag").c_str(), &result, 0,
                                            quv::HttpFile::HTTPS_FLAG_DEFAULT);
    ASSERT_TRUE(file) << std::hex << result;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(file->GetFileType(), 3);
    EXPECT_EQ(file->GetCapability(), 0x7BF7u);
    EXPECT_EQ(file->GetFileSize(), 5000);
    EXPECT_FALSE(file->IsEof());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /res?q=1 HTTP/1.1\r\n", 0), 0u) << requests[0];

    auto* http = static_cast<quv::HttpFile*>(file.get());
    uint16_t code = 0;
    EXPECT_EQ(http->GetResponseCode(code), 0);
    EXPECT_EQ(code, 200);
    quv::string phrase, value;
    EXPECT_EQ(http->GetResponsePhrase(phrase), 0);
    EXPECT_EQ(phrase, "OK");
    uint8_t major = 0, minor = 0;
    EXPECT_EQ(http->GetResponseVersion(major, minor), 0);
    EXPECT_EQ(major * 10 + minor, 11);
    EXPECT_EQ(http->GetResponseHeader("CONTENT-LENGTH", value), 0);
    EXPECT_EQ(value, "5000");

    char buf[64];
    EXPECT_EQ(file->Read(nullptr, 1), kInvalidArgument);
    ASSERT_EQ(file->Read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), Body(0, 10));
    EXPECT_EQ(file->Seek(100, 0), 100);
    ASSERT_EQ(file->Read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), Body(100, 105));
    EXPECT_EQ(file->Write(buf, 1), kNotSupported);
    EXPECT_EQ(file->Flush(), kNotSupported);
    quv::HttpFile::OpenArg again;
    EXPECT_EQ(file->Open(&again), kAlreadyOpened);
    EXPECT_EQ(file->Close(), 0);
    EXPECT_FALSE(file->IsOpened());
    EXPECT_EQ(file->Read(buf, 1), kNotOpened);
    EXPECT_EQ(file->Seek(0, 0), ZeroExtended(kNotOpened));
    EXPECT_EQ(http->GetResponseCode(code), kNotOpened);
}

TEST(HttpFile, OpenFailures) {
    int32_t result = 0;
    EXPECT_FALSE(quv::HttpFile::Open(static_cast<quv::Url*>(nullptr), &result, 0, 63));
    EXPECT_EQ(result, kInvalidArgument);
    quv::HttpFile file;
    quv::File::OpenArg wrong(1);
    EXPECT_EQ(file.Open(&wrong), kInvalidArgument);
    EXPECT_EQ(file.Open(nullptr), kInvalidArgument);
    EXPECT_EQ(file.WaitAsync(nullptr), kNotPending);
    EXPECT_EQ(file.Abort(), kNotPending);
    EXPECT_EQ(file.SetFlag(quv::HttpFile::DISABLE_HTTPS_CHECK), kFlagNotSupported);
    loopback::HeldPort closed;
    std::string url = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
    ScriptedResource module_load(Script{});
    EXPECT_FALSE(quv::HttpFile::Open(url.c_str(), &result, 0, 63));
    EXPECT_LT(result, 0);
    bool ignored = false;
    EXPECT_FALSE(quv::HttpFile::OpenUrl(url.c_str(), 0, 0, &result, nullptr));
    EXPECT_FALSE(quv::HttpFile::OpenUrl(url.c_str(), 0, 0, &result, &ignored));
}

TEST(HttpFile, RangeFlagsPickTheReader) {
    ScriptedResource server(Script{});
    int32_t result = 0;
    quv::FilePtr ranged =
        quv::HttpFile::Open(server.Url().c_str(), &result, quv::HttpFile::ENABLE_RANGE_GET, 63);
    ASSERT_TRUE(ranged);
    char buf[32];
    ASSERT_EQ(ranged->Seek(1000, 0), 1000);
    ASSERT_EQ(ranged->Read(buf, 20), 20);
    EXPECT_EQ(std::string(buf, 20), Body(1000, 1020));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("HEAD ", 0), 0u);
    EXPECT_EQ(http_test::HeaderValue(requests[1], "Range"), "bytes=1000-1019");

    // A plain reader takes no range bits: it reads as before.
    quv::FilePtr plain = quv::HttpFile::Open(server.Url().c_str(), &result, 0, 63);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->SetFlag(quv::HttpFile::ENABLE_HALF_RANGE_GET), 0);
    ASSERT_EQ(plain->Read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), Body(0, 5));
    EXPECT_EQ(plain->ClearFlag(quv::HttpFile::ENABLE_HALF_RANGE_GET), 0);
    requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(http_test::HeaderValue(requests[2], "Range"), "");
}

TEST(HttpFile, AsynchronousOperations) {
    ScriptedResource server(Script{});
    quv::HttpFile file;
    quv::HttpFile::OpenArg arg;
    ASSERT_EQ(arg.ParseUrl(server.Url().c_str()), 0);
    ASSERT_EQ(file.OpenAsync(&arg), 0);
    EXPECT_EQ(file.OpenAsync(&arg), kBusy);
    quv::File::Result outcome = -1;
    ASSERT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(file.IsOpened());

    char buf[16];
    EXPECT_EQ(file.ReadAsync(nullptr, 1), kInvalidArgument);
    ASSERT_EQ(file.ReadAsync(buf, 8), 0);
    EXPECT_EQ(file.Read(buf, 1), kBusy);
    EXPECT_EQ(file.GetFileSize(), ZeroExtended(kBusy));
    ASSERT_EQ(PollUntilCollected(file, &outcome, 1), 0);
    EXPECT_EQ(outcome, 8);
    EXPECT_EQ(std::string(buf, 8), Body(0, 8));
    ASSERT_EQ(file.SeekAsync(20, 1), 0);
    ASSERT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, 28);

    // After an asynchronous close the file still reports itself open.
    ASSERT_EQ(file.CloseAsync(), 0);
    ASSERT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.Open(&arg), kAlreadyOpened);
    EXPECT_EQ(file.Close(), 0);
}

TEST(HttpFile, FailedAsynchronousOpenLeavesItClosed) {
    ScriptedResource module_load(Script{});
    quv::HttpFile file;
    quv::HttpFile::OpenArg arg;
    loopback::HeldPort closed;
    arg.ParseUrl(("http://127.0.0.1:" + std::to_string(closed.port()) + "/").c_str());
    ASSERT_EQ(file.OpenAsync(&arg), 0);
    quv::File::Result outcome = 0;
    ASSERT_EQ(file.WaitAsync(&outcome), 0);
    EXPECT_LT(outcome, 0);
    EXPECT_FALSE(file.IsOpened());
}

class StalledBody : public ::testing::Test {
protected:
    StalledBody() : server(Stalling()) {
        int32_t result = 0;
        file = quv::HttpFile::Open(server.Url().c_str(), &result, 0, 63);
        http = static_cast<quv::HttpFile*>(file.get());
    }
    static Script Stalling() {
        Script s;
        s.stall = true;
        return s;
    }
    // Starts a read that gets the 10 bytes sent and then waits for the rest.
    void StartStalledRead() {
        ASSERT_TRUE(file);
        ASSERT_EQ(file->Read(buf, 10), 10);
        ASSERT_EQ(file->ReadAsync(buf, sizeof buf), 0);
    }

    ScriptedResource server;
    quv::FilePtr file;
    quv::HttpFile* http = nullptr;
    char buf[64];
};

TEST_F(StalledBody, PollAndQueriesWhileReading) {
    StartStalledRead();
    quv::File::Result outcome = 0;
    EXPECT_EQ(file->PollAsync(&outcome), 1);
    EXPECT_EQ(file->PollAsync(&outcome), 1);
    quv::string phrase;
    EXPECT_EQ(http->GetResponsePhrase(phrase), kBusy);
    quv::string value;
    EXPECT_EQ(http->GetResponseHeader("Content-Length", value), kBusy);
    uint16_t code = 0;
    EXPECT_EQ(http->GetResponseCode(code), 0);
    EXPECT_EQ(code, 200);
    EXPECT_TRUE(file->IsOpened());
    EXPECT_EQ(file->Abort(), 0);
    ASSERT_EQ(file->WaitAsync(&outcome), 0);
    EXPECT_LT(outcome, 0);
    EXPECT_EQ(file->Abort(), kNotPending);
}

TEST_F(StalledBody, AbortFromAnotherThreadEndsAWait) {
    StartStalledRead();
    auto start = Clock::now();
    std::thread aborter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        file->Abort();
    });
    quv::File::Result outcome = 0;
    EXPECT_EQ(file->WaitAsync(&outcome), 0);
    aborter.join();
    EXPECT_LT(outcome, 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(StalledBody, DestructionDuringAReadEndsPromptly) {
    StartStalledRead();
    auto start = Clock::now();
    file.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(HttpFileRanged, DestructionDuringAStalledRangeRead) {
    Script s;
    s.stall = true;
    ScriptedResource server(s);
    int32_t result = 0;
    quv::FilePtr file =
        quv::HttpFile::Open(server.Url().c_str(), &result, quv::HttpFile::ENABLE_RANGE_GET, 63);
    ASSERT_TRUE(file);
    char buf[64];
    ASSERT_EQ(file->Seek(20, 0), 20);
    // The ranged GET gets a stalled 200 answer: it skips to 20 and waits.
    ASSERT_EQ(file->ReadAsync(buf, sizeof buf), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto start = Clock::now();
    file.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
