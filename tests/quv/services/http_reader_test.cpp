// The platform HTTP reader and the byte-range reader against scripted answers and nginx.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "http_test_server.h"
#include "misc/file/http/range_reader.h"
#include "misc/file/zorb/http_reader_zorb.h"

namespace {

using http_test::Body;
using http_test::Script;
using http_test::ScriptedResource;

// Runs the plain reader and the byte-range reader over loopback connections and compares the bytes
// they return, and the requests the server logged, with the expected ones. A test puts its
// server's port in a Target, Param or Range turns that into reader settings or a reader, and Read
// fetches bytes that Body can recompute from their positions. The readers work with the HTTP
// module loaded, which ScriptedResource does for as long as it lives, so it is declared before the
// reader and outlives it.
struct Target {
    unsigned short port;
    const char* method = "GET";
    const char* path = "/res";
    quv::HttpHeaderList header{};
};

// The values go in by position, so their order has to follow ReaderParam.
quv::http::Reader::ReaderParam Param(const Target& t) {
    return {"http", "127.0.0.1", t.port, t.method, t.path, "", "", t.header, nullptr, 0, false};
}

std::unique_ptr<quv::http::RangeReader> Range(const Target& t, uint32_t flags) {
    auto reader = std::make_unique<quv::http::RangeReader>(Param(t));
    reader->SetRangeGetFlag(flags);
    return reader;
}

// An empty string stands for both the end of the data and a failure; pass result to tell 0 from a
// negative code. A short read is cut to what arrived, so asking for 100 and getting 40 returns 40
// bytes.
std::string Read(quv::http::Reader& reader, size_t count, int32_t* result = nullptr) {
    std::string buf(count, '\0');
    int32_t got = reader.Read(buf.data(), count);
    if (result) *result = got;
    return got > 0 ? buf.substr(0, static_cast<size_t>(got)) : "";
}

TEST(ReaderZorb, SendsTheRequestAsDescribed) {
    ScriptedResource server(Script{});
    Target t{server.port()};
    t.method = "get";  // no exact match: sent as GET
    // The UserAgent entry sets the User-Agent header and is not sent under its own name. Referer
    // is dropped, and X-Extra goes out unchanged.
    t.header.AddHeader("UserAgent", "quv-test/2", false);
    t.header.AddHeader("Referer", "http://elsewhere/", false);
    t.header.AddHeader("X-Extra", "1", false);
    quv::http::ReaderZorb reader(Param(t));
    EXPECT_EQ(reader.GetContentLength(), quv::http::kNoContentLengthMark);
    ASSERT_EQ(reader.Open(), 0);
    EXPECT_EQ(reader.GetStatusLine().GetResponseCode(), 200);
    EXPECT_EQ(reader.GetContentLength(), 5000);
    EXPECT_STREQ(reader.GetResponseHeader().GetValue("content-length", 0), "5000");
    EXPECT_GT(reader.GetReqId(), 0);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // With position 0, rfind matches only at the very start of the text.
    EXPECT_EQ(requests[0].rfind("GET /res HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("User-Agent: quv-test/2\r\n"), std::string::npos);
    EXPECT_EQ(requests[0].find("UserAgent:"), std::string::npos);
    EXPECT_EQ(requests[0].find("Referer"), std::string::npos);
    EXPECT_NE(requests[0].find("X-Extra: 1\r\n"), std::string::npos);

    EXPECT_EQ(Read(reader, 10), Body(0, 10));
    // Forward within the response; back sends the request again and skips to the target.
    EXPECT_EQ(reader.Seek(3000, 0), 3000);
    EXPECT_EQ(Read(reader, 5), Body(3000, 3005));
    EXPECT_EQ(server.requests().size(), 1u);
    // The position is 3005 after the last read, so -2005 leads to 1000. That lies behind the open
    // response, hence the second request.
    EXPECT_EQ(reader.Seek(-2005, 1), 1000);
    EXPECT_EQ(Read(reader, 5), Body(1000, 1005));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].find("User-Agent: quv-test/2\r\n") != std::string::npos, true);
    EXPECT_EQ(reader.Seek(-10, 2), 4990);
    // 4990 - 5000 would be -10, before the start of the resource, so the seek is refused.
    EXPECT_EQ(reader.Seek(-5000, 1), -1);
    EXPECT_EQ(reader.Close(), 0);
    EXPECT_EQ(reader.Close(), 0);
    EXPECT_EQ(reader.GetReqId(), 0);
}

TEST(ReaderZorb, AnAbortBeforeTheRequestFailsTheOpen) {
    ScriptedResource server(Script{});
    Target t{server.port()};
    quv::http::ReaderZorb reader(Param(t));
    // The abort is remembered until the next Open, which fails before sending anything. That uses
    // it up, so the second Open succeeds.
    reader.Abort();
    EXPECT_EQ(reader.Open(), static_cast<int32_t>(0x80AF5029));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(reader.Open(), 0);
}

TEST(ReaderZorb, SeeksThatWouldWrapAreRefused) {
    ScriptedResource server(Script{});
    Target t{server.port()};
    quv::http::ReaderZorb reader(Param(t));
    ASSERT_EQ(reader.Open(), 0);
    EXPECT_EQ(Read(reader, 10), Body(0, 10));
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The position is 10 here. Taking 10 from kMin or kMin + 5, or adding kMax to the length 5000,
    // does not fit in 64 bits and could wrap to a plausible position.
    for (auto [offset, whence] : {std::pair{kMin, 0}, {kMin + 5, 0}, {kMin, 1}, {kMax, 2}})
        EXPECT_EQ(reader.Seek(offset, whence), -1) << offset << " " << whence;
    // A refused seek leaves the position at 10 and the response open, so reading goes on without a
    // second request.
    EXPECT_EQ(Read(reader, 5), Body(10, 15));
    EXPECT_EQ(server.requests().size(), 1u);
}

// The response head is parsed while another thread may abort, which deletes the request
// and with it the head text the parse reads.
TEST(ReaderZorb, AbortDuringTheHeadParseKeepsTheHeadAlive) {
    std::string head = "HTTP/1.1 200 OK\r\n";
    // Thousands of lines make the parse long, which gives an abort a chance to land inside it.
    for (int i = 0; i < 3000; ++i) head += "X-Filler-" + std::to_string(i) + ": value\r\n";
    head += "Content-Length: 0\r\n\r\n";
    loopback::ScriptedServer server([&](const std::string&) { return loopback::Reply{head}; });
    // This test uses the bare scripted server instead of ScriptedResource, so it loads the module
    // itself and unloads it after the last reader is gone.
    kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
    Target t{server.port()};
    for (int round = 0; round < 30; ++round) {
        quv::http::ReaderZorb reader(Param(t));
        // Ends the wait below if Open returns without its request being logged; the loop would
        // otherwise spin forever.
        std::atomic<bool> opened{false};
        std::thread opener([&] {
            // The result is ignored because the open may succeed or fail, depending on when the
            // abort lands.
            reader.Open();
            opened = true;
        });
        // Waits for the request to reach the server, then aborts a little later each round,
        // so that some aborts land after the head came in.
        while (server.requests().size() <= static_cast<size_t>(round) && !opened)
            std::this_thread::yield();
        // The delay grows from 0 in the first round to 2900 microseconds in the last.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 100));
        reader.Abort();
        // The join comes before the checks because Open fills in the status line and headers on
        // the other thread, and before the reader that thread uses is destroyed.
        opener.join();
        // The abort never cuts the head: it is there whole or not at all.
        SCOPED_TRACE(round);
        // The last filler line stands for a complete head: with a status code it must be there,
        // and without one even the first filler must be missing.
        const char* last = reader.GetResponseHeader().GetValue("X-Filler-2999", 0);
        if (reader.GetStatusLine().GetResponseCode() == 0) {
            EXPECT_EQ(reader.GetResponseHeader().GetValue("X-Filler-0", 0), nullptr);
        } else {
            EXPECT_EQ(reader.GetStatusLine().GetResponseCode(), 200);
            EXPECT_STREQ(last, "value");
        }
    }
    kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
}

TEST(ReaderZorb, ResponseWithoutLength) {
    Script s;
    s.send_length = false;
    ScriptedResource server(s);
    Target t{server.port()};
    quv::http::ReaderZorb reader(Param(t));
    ASSERT_EQ(reader.Open(), 0);
    // The length is a failure code, never a size; so is an end-relative seek.
    EXPECT_LT(reader.GetContentLength(), 0);
    EXPECT_LT(reader.Seek(0, 2), 0);
    std::string body;
    // Without a length, only a read of 0 marks the end. The limit of 1000 rounds stops the test if
    // that 0 does not come.
    for (int i = 0; i < 1000; ++i) {
        int32_t result = 0;
        std::string piece = Read(reader, 4096, &result);
        if (result <= 0) {
            EXPECT_EQ(result, 0);
            break;
        }
        body += piece;
    }
    EXPECT_EQ(body, Body(0, 5000));
}

// The end is one past the last byte, so "0-99" gives 0 and 100. A last byte of 9223372036854775806
// still fits, while one more would overflow when 1 is added and is refused. The slash is required,
// but what follows it is not checked: "*" and "x" both pass.
TEST(ContentRange, ParsesWithOverflowChecks) {
    struct Case {
        const char* value;
        bool ok;
        int64_t first, end;
    } cases[] = {
        {"bytes 0-99/100", true, 0, 100},
        {"  bytes 5-9/*", true, 5, 10},
        {"bytes 9223372036854775806-9223372036854775806/x", true, 9223372036854775806,
         9223372036854775807},
        {"bytes 9223372036854775807-9223372036854775807/x", false, 0, 0},
        {"bytes 99999999999999999999-1/2", false, 0, 0},
        {"bytes 1-99999999999999999999/2", false, 0, 0},
        {"bytes -5/10", false, 0, 0},
        {"bytes 1-5", false, 0, 0},
        {"bytes=1-5/10", false, 0, 0},
        {"items 1-5/10", false, 0, 0},
        {"bytes 1x-5/10", false, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t first = -7, end = -7;
        EXPECT_EQ(quv::http::ParseContentRange(c.value, first, end), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.value;
            EXPECT_EQ(end, c.end) << c.value;
        }
    }
    int64_t a, b;
    EXPECT_FALSE(quv::http::ParseContentRange(nullptr, a, b));
}

TEST(RangeReader, RangeHeaderValues) {
    // No connection is made in this test, so the port is only a filler.
    Target t{1};
    auto bounded = Range(t, quv::http::ENABLE_RANGE_GET);
    char buf[64];
    ASSERT_TRUE(bounded->MakeRangeHeaderValue(buf, sizeof buf, 100));
    EXPECT_STREQ(buf, "bytes=0-99");
    // "bytes=0-99" would fit easily in 63 bytes. The call asks for a buffer of at least 64
    // whatever the text, rather than measuring it.
    EXPECT_FALSE(bounded->MakeRangeHeaderValue(buf, 63, 100));
    EXPECT_FALSE(bounded->MakeRangeHeaderValue(nullptr, 64, 100));
    // A count too large for a signed 64-bit end is capped, so the last byte named is the largest
    // such value less one.
    ASSERT_TRUE(bounded->MakeRangeHeaderValue(buf, sizeof buf, SIZE_MAX));
    EXPECT_STREQ(buf, "bytes=0-9223372036854775806");
    auto half = Range(t, quv::http::ENABLE_HALF_RANGE_GET);
    ASSERT_TRUE(half->MakeRangeHeaderValue(buf, sizeof buf, 100));
    EXPECT_STREQ(buf, "bytes=0-");
    // With neither range flag set there is no header value to make.
    half->ClearRangeGetFlag(quv::http::ENABLE_HALF_RANGE_GET);
    EXPECT_FALSE(half->MakeRangeHeaderValue(buf, sizeof buf, 100));
}

// Reading 100 bytes at 1000 under each server behaviour.
TEST(RangeReader, AnswerTable) {
    struct Case {
        const char* name;
        Script script;
        uint32_t flags;
        int32_t result;          // of the read
        const char* range_sent;  // Range header of the GET, "" for none
        bool plain_after;        // the reader fell back to one plain response
    };
    Script base;
    Script ignored = base;
    ignored.honour_range = false;
    Script early = base;
    // The answer covers 990-1099, so the reader has to drop 10 bytes to start at 1000.
    early.range_shift = -10;
    Script late = base;
    // The answer starts at 1010. Bytes 1000-1009 are missing, so the read fails instead of
    // returning data from the wrong place.
    late.range_shift = 10;
    Script malformed = base;
    malformed.content_range = "bytes 1000-abc/5000";
    Script huge = base;
    huge.content_range = "bytes 1000-99999999999999999999/5000";
    Script missing_header = base;
    // An empty string is not nullptr, so the answer carries a Content-Range line with an empty
    // value instead of the computed range.
    missing_header.content_range = "";
    Script server_error = base;
    // The status applies to GET only. HEAD still answers 200 with the length, so the open succeeds
    // and the failure shows in the read.
    server_error.status = 500;
    const Case cases[] = {
        {"206", base, quv::http::ENABLE_RANGE_GET, 100, "bytes=1000-1099", false},
        {"206 open-ended", base, quv::http::ENABLE_HALF_RANGE_GET, 100, "bytes=1000-", false},
        {"range ignored", ignored, quv::http::ENABLE_RANGE_GET, 100, "bytes=1000-1099", true},
        {"starts early", early, quv::http::ENABLE_RANGE_GET, 100, "bytes=1000-1099", false},
        {"starts late", late, quv::http::ENABLE_RANGE_GET, -1, "bytes=1000-1099", false},
        {"malformed", malformed, quv::http::ENABLE_RANGE_GET, -1, "bytes=1000-1099", false},
        {"overflowing", huge, quv::http::ENABLE_RANGE_GET, -1, "bytes=1000-1099", false},
        {"no Content-Range", missing_header, quv::http::ENABLE_RANGE_GET, -1, "bytes=1000-1099",
         false},
        {"500", server_error, quv::http::ENABLE_RANGE_GET, -1, "bytes=1000-1099", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResource server(c.script);
        Target t{server.port()};
        auto reader = Range(t, c.flags);
        ASSERT_EQ(reader->Open(), 0);
        EXPECT_EQ(reader->GetContentLength(), 5000);
        ASSERT_EQ(reader->Seek(1000, 0), 1000);
        int32_t result = 0;
        std::string data = Read(*reader, 100, &result);
        EXPECT_EQ(result, c.result);
        if (c.result > 0) {
            EXPECT_EQ(data, Body(1000, 1000 + static_cast<size_t>(c.result)));
        }
        auto requests = server.requests();
        // One HEAD from the open and one GET from the read. The seek sends nothing, and a failed
        // read is not tried again.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].rfind("HEAD /res HTTP/1.1", 0), 0u);
        EXPECT_EQ(http_test::HeaderValue(requests[1], "Range"), c.range_sent);
        if (c.plain_after) {
            // One response serves the rest; no more requests.
            EXPECT_EQ(Read(*reader, 50), Body(1100, 1150));
            EXPECT_EQ(server.requests().size(), 2u);
        }
    }
}

TEST(RangeReader, HttpOneZeroProbeReadsPlain) {
    Script s;
    // Only the answer to HEAD claims the older version. That is enough for the reader to leave out
    // the Range header, although the server would honour it.
    s.head_version = "HTTP/1.0";
    ScriptedResource server(s);
    Target t{server.port()};
    auto reader = Range(t, quv::http::ENABLE_RANGE_GET);
    ASSERT_EQ(reader->Open(), 0);
    EXPECT_EQ(Read(*reader, 100), Body(0, 100));
    EXPECT_EQ(reader->Seek(1000, 0), 1000);
    EXPECT_EQ(Read(*reader, 10), Body(1000, 1010));
    auto requests = server.requests();
    // One plain GET serves both reads; the seek from 100 to 1000 skips 900 bytes of the same
    // response.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(http_test::HeaderValue(requests[1], "Range"), "");
}

// An abort that reaches the reader just before its open starts (as from another thread
// while the open's thread starts) ends that open, then is forgotten.
TEST(RangeReader, AnAbortBeforeTheOpenFailsIt) {
    ScriptedResource server(Script{});
    Target t{server.port()};
    for (uint32_t flags : {quv::http::ENABLE_RANGE_GET, quv::http::ENABLE_HALF_RANGE_GET}) {
        auto reader = Range(t, flags);
        // The server is shared by both rounds, so the count is taken here and the failed open must
        // not raise it, not even by a HEAD.
        size_t sent = server.requests().size();
        reader->Abort();
        EXPECT_LT(reader->Open(), 0);
        EXPECT_EQ(server.requests().size(), sent);
        EXPECT_EQ(reader->Open(), 0);
        EXPECT_EQ(Read(*reader, 10), Body(0, 10));
        EXPECT_EQ(reader->Close(), 0);
    }
}

TEST(RangeReader, StretchesAgainstNginx) {
    loopback::Nginx nginx;
    ASSERT_TRUE(nginx.running());
    nginx.WritePattern("data.bin", 200000);
    // Receives no requests; it is here to keep the HTTP module loaded for the length of the test.
    ScriptedResource module_load(Script{});
    Target t{nginx.port()};
    t.path = "/data.bin";
    auto reader = Range(t, quv::http::ENABLE_HALF_RANGE_GET);
    ASSERT_EQ(reader->Open(), 0);
    EXPECT_EQ(reader->GetContentLength(), 200000);
    // A read may return less than asked, so pieces are gathered until count is reached or a read
    // gives nothing. Then every 101st byte is compared with the pattern for its position.
    auto expect_at = [&](int64_t pos, size_t count) {
        std::string got;
        for (int i = 0; i < 1000 && got.size() < count; ++i) {
            int32_t result = 0;
            std::string piece = Read(*reader, count - got.size(), &result);
            if (result <= 0) break;
            got += piece;
        }
        ASSERT_EQ(got.size(), count) << pos;
        for (size_t i = 0; i < count; i += 101)
            ASSERT_EQ(static_cast<unsigned char>(got[i]), loopback::Nginx::PatternByte(pos + i));
    };
    expect_at(0, 70000);
    ASSERT_EQ(reader->Seek(150000, 0), 150000);
    expect_at(150000, 50000);
    // At the end, and past it (416), there is nothing more.
    EXPECT_EQ(Read(*reader, 10), "");
    // The empty read left the position at 200000, so -199990 leads to 10.
    ASSERT_EQ(reader->Seek(-199990, 1), 10);
    expect_at(10, 100);
    ASSERT_EQ(reader->Seek(250000, 0), 250000);
    // Starts at a value the read should not give, so the 0 below must come from the read itself.
    // The 416 answer counts as the end of the data, not as a failure.
    int32_t result = -5;
    Read(*reader, 10, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reader->GetStatusLine().GetResponseCode(), 416);
    EXPECT_EQ(reader->Seek(0, 2), -1);
    EXPECT_EQ(reader->Close(), 0);
}

}  // namespace
