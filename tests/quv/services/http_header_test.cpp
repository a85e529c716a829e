// The HTTP header list, status line and request line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "misc/file/http/http_header_list.h"
#include "misc/file/http/http_request_line.h"
#include "misc/file/http/http_status_line.h"

namespace {

// Checks the header list, the status line and the request line on text held in memory, without a
// server. The list is filled both by adding entries and by parsing text, and the outcome is read
// back through lookup, raw output and a walk with a callback. Where a test is a table, each case
// pairs an input with its expected outcome and gets a fresh object, so cases cannot affect each
// other.
TEST(HttpHeaderList, NamesIgnoreLetterCase) {
    quv::HttpHeaderList list;
    list.AddHeader("Accept", "a", false);
    list.AddHeader("ACCEPT", "b", false);
    EXPECT_STREQ(list.GetValue("accept", 0), "a");
    EXPECT_STREQ(list.GetValue("accept", 1), "b");
    EXPECT_EQ(list.GetValue("accept", 2), nullptr);
    EXPECT_EQ(list.GetValue("accept", -1), nullptr);
    list.AddHeader("Content-Length", "5", false);
    // With true as the last argument the new value takes the place of the old one: "5" gives way
    // to "7", and index 1 finds nothing.
    list.AddHeader("content-length", "7", true);
    EXPECT_STREQ(list.GetValue("CONTENT-LENGTH", 0), "7");
    EXPECT_EQ(list.GetValue("Content-Length", 1), nullptr);
    list.AddHeader(nullptr, nullptr, false);
    EXPECT_STREQ(list.GetValue("", 0), "");
    // One removal drops both entries of the name, which is why the next call finds nothing to
    // remove.
    EXPECT_TRUE(list.RemoveHeader("ACCEPT"));
    EXPECT_FALSE(list.RemoveHeader("Accept"));
}

TEST(HttpHeaderList, RawTextFitsExactly) {
    quv::HttpHeaderList list;
    list.AddHeader("B", "2", false);
    list.AddHeader("a", "1", false);
    list.AddHeader("A", "3", false);
    // Entries come out sorted by name without regard to case. Equal names keep the order they were
    // added in, and the later "A" takes the spelling of the first "a".
    const std::string expected = "a: 1\r\na: 3\r\nB: 2\r\n";
    char buf[64];
    // The length counts the terminating null: three lines of 6 characters need 19 bytes, and 18
    // are refused below.
    uint32_t len = static_cast<uint32_t>(expected.size() + 1);
    ASSERT_TRUE(list.GetHeaders(buf, &len));
    EXPECT_EQ(std::string(buf), expected);
    EXPECT_EQ(len, expected.size() + 1);
    len = static_cast<uint32_t>(expected.size());
    EXPECT_FALSE(list.GetHeaders(buf, &len));
    EXPECT_FALSE(list.GetHeaders(nullptr, &len));

    std::string walked;
    EXPECT_EQ(list.EnumHeaders(
                  [](const char* n, const char* v, void* out) {
                      *static_cast<std::string*>(out) += std::string(n) + "=" + v + ";";
                      return 0;
                  },
                  &walked),
              0);
    EXPECT_EQ(walked, "a=1;a=3;B=2;");
    // A non-zero callback result is passed back as the result of the walk.
    EXPECT_EQ(list.EnumHeaders([](const char*, const char*, void*) { return 7; }, nullptr), 7);
    EXPECT_EQ(list.EnumHeaders(nullptr, nullptr), static_cast<int32_t>(0x80AF5002));
}

TEST(HttpHeaderList, ParsesLines) {
    struct Case {
        const char* line;
        bool added;
        const char* name;
        const char* value;
    } cases[] = {
        {"Host: example", true, "Host", "example"},
        {"X:\t  spaced", true, "X", "spaced"},
        {"Empty:", true, "Empty", ""},
        {"Bad Name: v", false, nullptr, nullptr},
        {": no name", false, nullptr, nullptr},
        {"NoColon", false, nullptr, nullptr},
        {"A", false, nullptr, nullptr},
        {"Ctl\x01: v", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        quv::HttpHeaderList list;
        EXPECT_EQ(list.ParseRawLine(c.line, std::strlen(c.line)), c.added) << c.line;
        if (c.added) {
            EXPECT_STREQ(list.GetValue(c.name, 0), c.value) << c.line;
        }
    }
}

TEST(HttpHeaderList, ParsesAResponseHead) {
    const std::string head = "HTTP/1.1 200 OK\r\nA: 1\r\nB: 2\r\n continued\r\n\r\n";
    quv::HttpHeaderList list;
    list.AddHeader("Old", "x", false);
    // The count is 2 because the status line is not an entry and the continued line belongs to B,
    // whose value keeps the line break. The parse also drops what the list held before.
    EXPECT_EQ(list.ParseRawData(head.data(), head.size()), 2);
    EXPECT_EQ(list.GetValue("Old", 0), nullptr);
    EXPECT_STREQ(list.GetValue("A", 0), "1");
    EXPECT_STREQ(list.GetValue("B", 0), "2\r\n continued");
    // Text without a status line parses too, and the last line counts even with no line break
    // after it.
    const std::string tail = "C: 3\r\nD: 4";
    EXPECT_EQ(list.ParseRawData(tail.data(), tail.size()), 2);
    EXPECT_STREQ(list.GetValue("D", 0), "4");
    EXPECT_EQ(list.ParseRawData(nullptr, 5), 0);
}

TEST(HttpStatusLine, Parses) {
    struct Case {
        const char* text;
        bool valid;
        uint16_t code;
        uint8_t major, minor;
        const char* phrase;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\n", true, 404, 1, 1, "Not Found"},
        {"HTTP/1.1 200\r\n", true, 200, 1, 1, ""},
        {"HTTP/1.0 206 Partial Content\nX: y\r\n", true, 206, 1, 0, "Partial Content"},
        {"HTTP/10.2 500 Oops\r\n", true, 500, 10, 2, "Oops"},
        {"HTTP/1.1 404 Not Found", false, 0, 0, 0, ""},
        {"HTTP/1.1  200 OK\r\n", false, 0, 0, 0, ""},
        {"HTTP/1 200 OK\r\n", false, 0, 0, 0, ""},
        {"HTTP/1.1 2x0 OK\r\n", false, 0, 0, 0, ""},
        {"ICY 200 OK\r\n", false, 0, 0, 0, ""},
        {"HTTP/1.1", false, 0, 0, 0, ""},
    };
    // A line needs its line break to be valid, though a bare newline will do and the reason phrase
    // may be missing. A refused line reads as code 0, version 0.0 and an empty phrase.
    for (const Case& c : cases) {
        quv::HttpStatusLine line(c.text, std::strlen(c.text));
        EXPECT_EQ(line.IsValid(), c.valid) << c.text;
        EXPECT_EQ(line.GetResponseCode(), c.code) << c.text;
        EXPECT_EQ(line.GetMajorVersion(), c.major) << c.text;
        EXPECT_EQ(line.GetMinorVersion(), c.minor) << c.text;
        EXPECT_EQ(line.GetReasonPhrase(), c.phrase) << c.text;
    }
    // A failed parse resets an earlier good one.
    quv::HttpStatusLine line("HTTP/1.1 200 OK\r\n", 17);
    EXPECT_FALSE(line.ParseRawLine("junk", 4));
    EXPECT_EQ(line.GetResponseCode(), 0);
}

TEST(HttpRequestLine, NeverValid) {
    quv::HttpRequestLine line("GET / HTTP/1.1\r\n", 16);
    EXPECT_FALSE(line.IsValid());
    EXPECT_FALSE(line.ParseRawLine("GET / HTTP/1.1\r\n", 16));
    EXPECT_TRUE(line.GetMethod().empty());
}

}  // namespace
