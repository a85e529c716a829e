// The host's HTTP client against loopback servers, and its URI parser and builder.
#include <kiv/http.h>
#include <kiv/sysmodule.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "../common/loopback_http.h"
#include "../common/self_signed_cert.h"

namespace {

class HttpModule : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP), 0); }
    void TearDown() override {
        if (req > 0) kivHttpDeleteRequest(req);
        if (conn > 0) kivHttpDeleteConnection(conn);
        if (tmpl > 0) kivHttpDeleteTemplate(tmpl);
        kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
    }

    // A request to 127.0.0.1:port for the path; true when every id came.
    bool MakeRequest(unsigned short port, int method, const char* path, int keep_alive = 1) {
        tmpl = kivHttpCreateTemplate("kiv-test", KIV_HTTP_VERSION_1_1, 1);
        conn = kivHttpCreateConnection(tmpl, "127.0.0.1", "http", port, keep_alive);
        req = kivHttpCreateRequest(conn, method, path, 0);
        return tmpl > 0 && conn > 0 && req > 0;
    }

    std::string Head() {
        char* head = nullptr;
        KivSize size = 0;
        if (kivHttpGetAllResponseHeaders(req, &head, &size) != 0) return "";
        return std::string(head, size);
    }

    std::string ReadAll(size_t piece) {
        std::string body;
        std::vector<char> buf(piece);
        for (int i = 0; i < 100000; ++i) {
            int n = kivHttpReadData(req, buf.data(), buf.size());
            if (n <= 0) {
                last_read = n;
                break;
            }
            body.append(buf.data(), static_cast<size_t>(n));
        }
        return body;
    }

    int tmpl = 0, conn = 0, req = 0;
    int last_read = 0;
};

TEST(HttpModuleLoad, CallsFailWhileTheModuleIsNotLoaded) {
    EXPECT_EQ(kivHttpCreateTemplate("a", KIV_HTTP_VERSION_1_1, 0), KIV_HTTP_ERROR_NOT_LOADED);
    KivSize size = 0;
    EXPECT_EQ(kivHttpUriParse(nullptr, "http://a/", nullptr, &size, 0), KIV_HTTP_ERROR_NOT_LOADED);
    EXPECT_EQ(kivHttpReadData(1, nullptr, 0), KIV_HTTP_ERROR_NOT_LOADED);
}

TEST_F(HttpModule, ObjectIdsAndArguments) {
    EXPECT_EQ(kivHttpCreateTemplate("a", 3, 0), KIV_HTTP_ERROR_INVALID_VALUE);
    EXPECT_EQ(kivHttpCreateTemplate("bad\r\nagent", KIV_HTTP_VERSION_1_1, 0),
              KIV_HTTP_ERROR_INVALID_VALUE);
    tmpl = kivHttpCreateTemplate(nullptr, KIV_HTTP_VERSION_1_1, 0);
    ASSERT_GT(tmpl, 0);
    EXPECT_EQ(kivHttpCreateConnection(tmpl + 1000, "h", "http", 80, 1), KIV_HTTP_ERROR_INVALID_ID);
    EXPECT_EQ(kivHttpCreateConnection(tmpl, "h", "ftp", 80, 1), KIV_HTTP_ERROR_INVALID_VALUE);
    EXPECT_EQ(kivHttpCreateConnection(tmpl, "h", "http", 0, 1), KIV_HTTP_ERROR_INVALID_VALUE);
    EXPECT_EQ(kivHttpCreateConnection(tmpl, "evil.example/x", "http", 80, 1),
              KIV_HTTP_ERROR_INVALID_VALUE);
    conn = kivHttpCreateConnection(tmpl, "127.0.0.1", "HTTP", 80, 1);
    ASSERT_GT(conn, 0);
    // A template id is not a connection id.
    EXPECT_EQ(kivHttpCreateRequest(tmpl, KIV_HTTP_METHOD_GET, "/", 0), KIV_HTTP_ERROR_INVALID_ID);
    EXPECT_EQ(kivHttpCreateRequest(conn, 8, "/", 0), KIV_HTTP_ERROR_UNKNOWN_METHOD);
    EXPECT_EQ(kivHttpCreateRequest(conn, KIV_HTTP_METHOD_GET, "/a b", 0),
              KIV_HTTP_ERROR_INVALID_URL);
    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_GET, "/", 0);
    ASSERT_GT(req, 0);
    char buf[4];
    EXPECT_EQ(kivHttpReadData(req, buf, sizeof buf), KIV_HTTP_ERROR_BEFORE_SEND);
    EXPECT_EQ(kivHttpDeleteRequest(req), 0);
    EXPECT_EQ(kivHttpDeleteRequest(req), KIV_HTTP_ERROR_INVALID_ID);
    req = 0;
}

TEST_F(HttpModule, HeaderTextThatWouldAddLinesIsRefused) {
    ASSERT_TRUE(MakeRequest(1, KIV_HTTP_METHOD_GET, "/"));
    struct Case {
        const char* name;
        const char* value;
        int result;
    } cases[] = {
        {"X-A", "plain", 0},
        {"X-B", "tab\tinside", 0},
        {"X-C", "one\r\nInjected: yes", KIV_HTTP_ERROR_INVALID_VALUE},
        {"X-D", "bare\nline", KIV_HTTP_ERROR_INVALID_VALUE},
        {"X-E", "nul\x01", KIV_HTTP_ERROR_INVALID_VALUE},
        {"X\r\nF", "v", KIV_HTTP_ERROR_INVALID_VALUE},
        {"X G", "v", KIV_HTTP_ERROR_INVALID_VALUE},
        {"X:H", "v", KIV_HTTP_ERROR_INVALID_VALUE},
        {"", "v", KIV_HTTP_ERROR_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kivHttpAddRequestHeader(req, c.name, c.value, KIV_HTTP_HEADER_OVERWRITE),
                  c.result)
            << c.name;
    }
}

TEST_F(HttpModule, GetHeadAndRangeFromNginx) {
    loopback::Nginx nginx;
    ASSERT_TRUE(nginx.running());
    nginx.WritePattern("data.bin", 300000);

    ASSERT_TRUE(MakeRequest(nginx.port(), KIV_HTTP_METHOD_GET, "/data.bin#not-sent"));
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    EXPECT_EQ(kivHttpSendRequest(req, nullptr, 0), KIV_HTTP_ERROR_AFTER_SEND);
    EXPECT_EQ(Head().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << Head();
    EXPECT_NE(Head().find("\r\n\r\n"), std::string::npos);
    KivUInt64 length = 0;
    ASSERT_EQ(kivHttpGetResponseContentLength(req, &length), 0);
    EXPECT_EQ(length, 300000u);
    // Small reads take the body in parts; every byte arrives in order.
    std::string body = ReadAll(777);
    EXPECT_EQ(last_read, 0);
    ASSERT_EQ(body.size(), 300000u);
    for (size_t i = 0; i < body.size(); i += 997)
        ASSERT_EQ(static_cast<unsigned char>(body[i]), loopback::Nginx::PatternByte(i)) << i;
    EXPECT_EQ(kivHttpReadData(req, body.data(), 1), 0);
    kivHttpDeleteRequest(req);

    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_HEAD, "/data.bin", 0);
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    ASSERT_EQ(kivHttpGetResponseContentLength(req, &length), 0);
    EXPECT_EQ(length, 300000u);
    char byte;
    EXPECT_EQ(kivHttpReadData(req, &byte, 1), 0);
    kivHttpDeleteRequest(req);

    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_GET, "/data.bin", 0);
    ASSERT_EQ(kivHttpAddRequestHeader(req, "Range", "bytes=1000-1099", 0), 0);
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    EXPECT_EQ(Head().rfind("HTTP/1.1 206", 0), 0u);
    EXPECT_NE(Head().find("Content-Range: bytes 1000-1099/300000"), std::string::npos);
    body = ReadAll(4096);
    ASSERT_EQ(body.size(), 100u);
    EXPECT_EQ(static_cast<unsigned char>(body[0]), loopback::Nginx::PatternByte(1000));
    kivHttpDeleteRequest(req);

    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_GET, "/missing", 0);
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    EXPECT_EQ(Head().rfind("HTTP/1.1 404", 0), 0u);
}

TEST_F(HttpModule, ReportsTheRequestAsSent) {
    loopback::ScriptedServer server([](const std::string&) {
        return loopback::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
    });
    tmpl = kivHttpCreateTemplate("agent/1", KIV_HTTP_VERSION_1_1, 1);
    conn = kivHttpCreateConnection(tmpl, "127.0.0.1", "http", server.port(), 1);
    const char body[] = "payload";
    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_PUT, "/put?x=1", sizeof body - 1);
    ASSERT_EQ(kivHttpAddRequestHeader(req, "X-One", "1", KIV_HTTP_HEADER_ADD), 0);
    ASSERT_EQ(kivHttpAddRequestHeader(req, "x-one", "2", KIV_HTTP_HEADER_OVERWRITE), 0);
    EXPECT_EQ(kivHttpSendRequest(req, body, 3), KIV_HTTP_ERROR_INVALID_VALUE);
    ASSERT_EQ(kivHttpSendRequest(req, body, sizeof body - 1), 0);
    EXPECT_EQ(ReadAll(16), "ok");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& sent = requests[0];
    EXPECT_EQ(sent.rfind("PUT /put?x=1 HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("User-Agent: agent/1\r\n"), std::string::npos);
    EXPECT_NE(sent.find("x-one: 2\r\n"), std::string::npos);
    EXPECT_EQ(sent.find("X-One: 1"), std::string::npos);
    EXPECT_NE(sent.find("Content-Length: 7\r\n"), std::string::npos);
    EXPECT_EQ(sent.find("Expect:"), std::string::npos);
}

TEST_F(HttpModule, ResponseWithoutLengthEndsAtClose) {
    loopback::ScriptedServer server([](const std::string&) {
        return loopback::Reply{"HTTP/1.0 200 OK\r\nX-Folded: a\r\n b\r\n\r\nall of it"};
    });
    ASSERT_TRUE(MakeRequest(server.port(), KIV_HTTP_METHOD_GET, "/"));
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    KivUInt64 length = 0;
    EXPECT_EQ(kivHttpGetResponseContentLength(req, &length), KIV_HTTP_ERROR_NO_CONTENT_LENGTH);
    EXPECT_NE(Head().find("X-Folded: a\r\n b\r\n"), std::string::npos) << Head();
    EXPECT_EQ(ReadAll(4), "all of it");
    EXPECT_EQ(last_read, 0);
}

TEST_F(HttpModule, TruncatedBodyIsAnError) {
    loopback::ScriptedServer server([](const std::string&) {
        return loopback::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"};
    });
    ASSERT_TRUE(MakeRequest(server.port(), KIV_HTTP_METHOD_GET, "/"));
    ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
    EXPECT_EQ(ReadAll(64), "short");
    EXPECT_EQ(last_read, KIV_HTTP_ERROR_NETWORK);
}

TEST_F(HttpModule, ConnectionRefusedAndTlsFailuresAreReported) {
    loopback::HeldPort closed;
    ASSERT_TRUE(MakeRequest(closed.port(), KIV_HTTP_METHOD_GET, "/"));
    EXPECT_EQ(kivHttpSendRequest(req, nullptr, 0), KIV_HTTP_ERROR_CONNECT);

    // A server that does not speak TLS fails the handshake; nothing falls back to plain text.
    loopback::ScriptedServer server(
        [](const std::string&) {
            return loopback::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"};
        },
        true);
    int secure = kivHttpCreateConnection(tmpl, "127.0.0.1", "https", server.port(), 1);
    int secure_req = kivHttpCreateRequest(secure, KIV_HTTP_METHOD_GET, "/", 0);
    EXPECT_EQ(kivHttpSendRequest(secure_req, nullptr, 0), KIV_HTTP_ERROR_SSL);
    kivHttpDeleteRequest(secure_req);
    kivHttpDeleteConnection(secure);
}

// The peer's certificate is always checked: a server whose certificate no known authority
// signed is refused, though its name matches.
TEST_F(HttpModule, UntrustedCertificatesAreRefused) {
    loopback::TempFolder keys;
    std::string cert = (keys.path() / "cert.pem").string();
    std::string key = (keys.path() / "key.pem").string();
    ASSERT_TRUE(loopback::WriteSelfSignedCert(cert, key));
    loopback::Nginx nginx(cert, key);
    ASSERT_TRUE(nginx.running());
    nginx.WritePattern("secret.bin", 10);
    tmpl = kivHttpCreateTemplate(nullptr, KIV_HTTP_VERSION_1_1, 1);
    conn = kivHttpCreateConnection(tmpl, "127.0.0.1", "https", nginx.port(), 1);
    req = kivHttpCreateRequest(conn, KIV_HTTP_METHOD_GET, "/secret.bin", 0);
    EXPECT_EQ(kivHttpSendRequest(req, nullptr, 0), KIV_HTTP_ERROR_SSL);
    char buf[16];
    EXPECT_EQ(kivHttpReadData(req, buf, sizeof buf), KIV_HTTP_ERROR_SSL);
}

// Abort and delete from another thread end a read that waits on a stalled body.
TEST_F(HttpModule, AbortAndDeleteEndAWaitingRead) {
    loopback::ScriptedServer server([](const std::string&) {
        return loopback::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nfirst", true};
    });
    for (bool by_delete : {false, true}) {
        SCOPED_TRACE(by_delete ? "delete" : "abort");
        ASSERT_TRUE(MakeRequest(server.port(), KIV_HTTP_METHOD_GET, "/"));
        ASSERT_EQ(kivHttpSendRequest(req, nullptr, 0), 0);
        char buf[64];
        ASSERT_EQ(kivHttpReadData(req, buf, sizeof buf), 5);
        auto start = std::chrono::steady_clock::now();
        int id = req;
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (by_delete)
                kivHttpDeleteRequest(id);
            else
                kivHttpAbortRequest(id);
        });
        EXPECT_EQ(kivHttpReadData(req, buf, sizeof buf), KIV_HTTP_ERROR_ABORTED);
        other.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (by_delete) {
            EXPECT_EQ(kivHttpReadData(req, buf, sizeof buf), KIV_HTTP_ERROR_INVALID_ID);
            req = 0;
        } else {
            EXPECT_EQ(kivHttpReadData(req, buf, sizeof buf), KIV_HTTP_ERROR_ABORTED);
            kivHttpDeleteRequest(req);
            req = 0;
        }
        kivHttpDeleteConnection(conn);
        kivHttpDeleteTemplate(tmpl);
        conn = tmpl = 0;
    }
}

// ---- URIs ----

struct ParsedUri {
    int result;
    KivHttpUriElement element{};
    std::vector<char> pool;
};

ParsedUri Parse(const char* text) {
    ParsedUri parsed;
    KivSize size = 0;
    parsed.result = kivHttpUriParse(nullptr, text, nullptr, &size, 0);
    if (parsed.result != 0) return parsed;
    parsed.pool.resize(size);
    parsed.result = kivHttpUriParse(&parsed.element, text, parsed.pool.data(), nullptr, size);
    return parsed;
}

std::string Text(const char* p) {
    return p ? p : "(null)";
}

class HttpUri : public HttpModule {};

TEST_F(HttpUri, SplitsIntoParts) {
    struct Case {
        const char* url;
        const char *scheme, *user, *password, *host, *path, *query, *fragment;
        unsigned short port;
        int opaque;
    } cases[] = {
        {"http://user:pw@example.com:8080/a/b;p=1?q=2#frag", "http", "user", "pw", "example.com",
         "/a/b;p=1", "?q=2", "#frag", 8080, 0},
        {"https://example.com", "https", nullptr, nullptr, "example.com", "", nullptr, nullptr, 443,
         0},
        {"http://h/p#f?g", "http", nullptr, nullptr, "h", "/p", nullptr, "#f?g", 80, 0},
        {"HTTP://[::1]:81/x", "HTTP", nullptr, nullptr, "::1", "/x", nullptr, nullptr, 81, 0},
        {"mailto:someone@example.com", "mailto", nullptr, nullptr, nullptr, "someone@example.com",
         nullptr, nullptr, 0, 1},
        {"ftp://only@host/", "ftp", "only", nullptr, "host", "/", nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ParsedUri p = Parse(c.url);
        ASSERT_EQ(p.result, 0);
        const KivHttpUriElement& e = p.element;
        EXPECT_EQ(Text(e.scheme), Text(c.scheme));
        EXPECT_EQ(Text(e.username), Text(c.user));
        EXPECT_EQ(Text(e.password), Text(c.password));
        EXPECT_EQ(Text(e.hostname), Text(c.host));
        EXPECT_EQ(Text(e.path), Text(c.path));
        EXPECT_EQ(Text(e.query), Text(c.query));
        EXPECT_EQ(Text(e.fragment), Text(c.fragment));
        EXPECT_EQ(e.port, c.port);
        EXPECT_EQ(e.opaque, c.opaque);
    }
}

TEST_F(HttpUri, RefusesWhatIsNotAnAbsoluteUri) {
    for (const char* bad : {"", "no-scheme", "/path/only", "1http://x/", "http://h:99999/",
                            "http://h:8a/", "http://h /", "http://h/\r\nX: y", "http://[::1/"}) {
        KivSize size = 0;
        EXPECT_EQ(kivHttpUriParse(nullptr, bad, nullptr, &size, 0), KIV_HTTP_ERROR_INVALID_URL)
            << bad;
    }
    KivHttpUriElement e;
    char pool[4];
    KivSize size = 0;
    EXPECT_EQ(kivHttpUriParse(&e, "http://host/path", pool, &size, sizeof pool),
              KIV_HTTP_ERROR_OUT_OF_SIZE);
    EXPECT_GT(size, sizeof pool);
}

TEST_F(HttpUri, BuildsBackWhatItParsed) {
    for (const char* url : {"http://user:pw@example.com:8080/a/b;p=1?q=2#frag",
                            "https://[::1]:8443/x?y", "mailto:someone@example.com"}) {
        ParsedUri p = Parse(url);
        ASSERT_EQ(p.result, 0);
        KivSize size = 0;
        ASSERT_EQ(kivHttpUriBuild(nullptr, &size, 0, &p.element, KIV_HTTP_URI_BUILD_WITH_ALL), 0);
        std::vector<char> out(size);
        ASSERT_EQ(kivHttpUriBuild(out.data(), &size, size - 1, &p.element, 0xFFFF),
                  KIV_HTTP_ERROR_OUT_OF_SIZE);
        ASSERT_EQ(kivHttpUriBuild(out.data(), &size, size, &p.element, 0xFFFF), 0);
        EXPECT_STREQ(out.data(), url);
    }
    // The scheme's own port is left out; the option mask picks the parts.
    ParsedUri p = Parse("http://u:p@h:80/x?q#f");
    char out[64];
    KivSize size = 0;
    ASSERT_EQ(kivHttpUriBuild(out, &size, sizeof out, &p.element, 0xFFFF), 0);
    EXPECT_STREQ(out, "http://u:p@h/x?q#f");
    ASSERT_EQ(kivHttpUriBuild(out, &size, sizeof out, &p.element,
                              KIV_HTTP_URI_BUILD_WITH_SCHEME | KIV_HTTP_URI_BUILD_WITH_HOSTNAME |
                                  KIV_HTTP_URI_BUILD_WITH_PATH),
              0);
    EXPECT_STREQ(out, "http://h/x");
}

}  // namespace
