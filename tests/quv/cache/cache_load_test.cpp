// Plain entries loading a file's bytes: ranges clamped to the file, HTTP bodies that arrive
// in pieces, short or without a length.
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "../services/http_test_server.h"
#include "cache_fixture.h"

namespace cachetest {
namespace {

using quv::intrusive_ptr;

// Serves one known body, written one byte at a time with pauses between the bytes.
class PieceServer {
public:
    // Port 0 lets the system pick a free port. It is read back before the thread starts, so Url()
    // is valid as soon as the constructor returns.
    explicit PieceServer(std::string body) : body_(std::move(body)) {
        kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
        fd_ = loopback::ListenSocket(0);
        port_ = loopback::PortOf(fd_);
        thread_ = std::thread([this] { Loop(); });
    }
    // The thread is joined before the descriptor is closed, so Loop() cannot poll a closed or
    // reused one. A reply in progress is finished first: 3000 bytes at 200 microseconds each hold
    // the join for at least 0.6 s.
    ~PieceServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
        kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/piece"; }

private:
    void Loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to stop_ when no client connects; an endless
            // wait here would hang the join.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string head;
            char buf[1024];
            // A request can arrive in several pieces, so reading goes on to the blank line that
            // ends its headers, or until the client closes.
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, size_t(n));
            }
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) + "\r\n\r\n";
            // MSG_NOSIGNAL turns a client that has hung up into a failed send instead of a SIGPIPE
            // that ends the test process.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            // A HEAD request gets the headers alone, still announcing the full body length; other
            // requests get the body too.
            if (head.rfind("HEAD ", 0) != 0) {
                for (char byte : body_) {
                    send(c, &byte, 1, MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            close(c);
        }
    }

    std::string body_;
    int fd_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Loads `path` as a plain entry and returns it finished.
intrusive_ptr<CacheBase> LoadPlain(CacheManager& manager, const std::string& path,
                                   const CacheBase::Option* option = nullptr) {
    intrusive_ptr<CacheBase> entry;
    EXPECT_EQ(manager.CreateCache(path, entry, option), 0);
    // The helper returns a value, so it cannot use the ASSERT macros. When creation fails it
    // reports that and returns an empty pointer.
    if (entry) {
        EXPECT_TRUE(Pump([&] { return Finished(entry.get()); }));
    }
    return entry;
}

TEST_F(CacheTest, ReadRangesAreClampedToTheFileAndTheRestIsZero) {
    auto manager = Manager();
    const std::string bytes = "0123456789";
    struct Row {
        const char* name;
        size_t offset, size;
        size_t read_offset, read_size;  // after clamping
    };
    // The ranges apply to ten bytes. Offset 6 with size 10 would end at 16, so 4 bytes remain;
    // size 0 from offset 3 means the remaining 7.
    const Row rows[] = {
        {"offset beyond the size", 50, 4, 10, 0},
        {"offset plus size beyond it", 6, 10, 6, 4},
        {"size 0 reads to the end", 3, 0, 3, 7},
        {"a range inside", 2, 5, 2, 5},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CacheBase::Option option;
        option.read_offset = row.offset;
        option.read_size = row.size;
        // Each row gets a file of its own, f0 to f3. A plain entry matches whatever option it is
        // asked with, so a shared path could hand back the entry of an earlier row.
        intrusive_ptr<CacheBase> entry =
            LoadPlain(*manager, folder_.Write("f" + std::to_string(n++), bytes), &option);
        ASSERT_EQ(entry->GetError(), 0);
        EXPECT_EQ(entry->GetReadOffset(), row.read_offset);
        EXPECT_EQ(entry->GetReadSize(), row.read_size);
        // The size is that of the whole file even when a part was read, and the bytes read stay at
        // their file positions.
        ASSERT_EQ(entry->GetSize(), bytes.size());
        const auto* data = static_cast<const char*>(entry->GetData());
        ASSERT_NE(data, nullptr);
        // For offset 2 and size 5 this gives two zero bytes, then 23456, then three zero bytes.
        // Offset 10 with size 0 is valid for replace and substr, since a position equal to the
        // length is allowed.
        std::string expected(bytes.size(), '\0');
        expected.replace(row.read_offset, row.read_size,
                         bytes.substr(row.read_offset, row.read_size));
        EXPECT_EQ(std::string(data, bytes.size()), expected);
    }
    // Creating an entry for an absent file still succeeds; the failure shows in the entry's error
    // once the load has finished.
    intrusive_ptr<CacheBase> missing = LoadPlain(*manager, folder_.Path("absent"));
    EXPECT_LT(missing->GetError(), 0);
    EXPECT_EQ(missing->GetSize(), 0u);
    EXPECT_EQ(CacheBase::GetExtension("dir.v2/picture.png"), "png");
    EXPECT_EQ(CacheBase::GetExtension("noext"), "");
}

TEST_F(CacheTest, HttpBodiesAreReadWholeOrTheLoadFails) {
    auto manager = Manager();
    const std::string body = http_test::Body(0, 3000);
    {
        SCOPED_TRACE("one-byte pieces");
        PieceServer server(body);
        intrusive_ptr<CacheBase> entry = LoadPlain(*manager, server.Url());
        ASSERT_EQ(entry->GetError(), 0);
        // The size is asserted first because the next line reads body.size() bytes from the entry.
        ASSERT_EQ(entry->GetSize(), body.size());
        EXPECT_EQ(std::string(static_cast<const char*>(entry->GetData()), body.size()), body);
    }
    // Answers a HEAD with the announced length and a GET with `body`, then closes.
    auto answer = [](std::string length, std::string got) {
        // Both strings are captured by value, as the handler is called long after answer() has
        // returned.
        return [length, got](const std::string& request) {
            const std::string head = "HTTP/1.1 200 OK\r\n" + length + "\r\n";
            return loopback::Reply{request.rfind("HEAD ", 0) == 0 ? head : head + got};
        };
    };
    struct Row {
        const char* name;
        loopback::ScriptedServer::Handler handler;
    };
    const Row rows[] = {
        {"shorter than announced", answer("Content-Length: 20\r\n", body.substr(0, 10))},
        {"without a length", answer("", body.substr(0, 10))},
    };
    // The PieceServer above unloaded the module in its destructor, so it is loaded again here for
    // both rows.
    kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loopback::ScriptedServer server(row.handler);
        const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/res";
        intrusive_ptr<CacheBase> entry;
        ASSERT_EQ(manager->CreateCache(url, entry), 0);
        ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
        // A failed load exposes no partial data: the 10 bytes that did arrive are not reachable
        // through the entry.
        EXPECT_LT(entry->GetError(), 0);
        EXPECT_EQ(entry->GetSize(), 0u);
        EXPECT_EQ(entry->GetData(), nullptr);
    }
    kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
}

}  // namespace
}  // namespace cachetest
