// Loopback HTTP servers for tests: nginx run as the current user from a configuration in a
// temporary folder, and a small scripted server for answers nginx will not give on demand.
// Both listen on a 127.0.0.1 port the kernel chose and stop when the object goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

inline int ListenSocket(unsigned short port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline unsigned short PortOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port the kernel chose, held while the object lives: bound but never listening, so that
// connections to it are refused and no server of another test can take it meanwhile (a port
// merely freed can be taken at once). Without SO_REUSEADDR, which would let another socket share
// the port; with `shared`, SO_REUSEPORT lets a server of this user that asks for it too bind
// the port beside it (nginx's "reuseport"), which plain sockets still cannot.
class HeldPort {
public:
    explicit HeldPort(bool shared = false) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        int one = 1;
        if (shared) setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~HeldPort() { close(fd_); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    unsigned short port() const { return PortOf(fd_); }

private:
    int fd_;
};

// A folder of its own under the temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kiv_http_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = mkdtemp(name.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What an nginx serves beyond plain files.
struct NginxOptions {
    // With a certificate and key the server speaks TLS only.
    std::string tls_cert{}, tls_key{};
    // Writes "METHOD URI STATUS" lines for access_log().
    bool access_log = false;
    // Pages get their content types (html, css, js, png, txt); else every file is
    // application/octet-stream.
    bool page_types = false;
    // A folder below www() ("private") that asks for basic authentication with this user.
    std::string auth_basic_folder{}, auth_user{}, auth_password{};
};

// nginx serving the folder www() on 127.0.0.1:port().
class Nginx {
public:
    // With a certificate and key the server speaks TLS only.
    explicit Nginx(std::string tls_cert = "", std::string tls_key = "")
        : Nginx(NginxOptions{.tls_cert = std::move(tls_cert), .tls_key = std::move(tls_key)}) {}
    explicit Nginx(NginxOptions options) : options_(std::move(options)) {
        std::filesystem::create_directories(www());
        std::filesystem::create_directories(folder_.path() / "tmp");
        Start();
    }
    ~Nginx() { Stop(); }

    bool running() const { return running_; }
    unsigned short port() const { return port_.port(); }
    std::filesystem::path www() const { return folder_.path() / "www"; }
    // The requests served so far, one "METHOD URI STATUS" line each (with options.access_log).
    std::vector<std::string> access_log() const {
        std::vector<std::string> lines;
        std::ifstream in(folder_.path() / "access.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Writes a file of `size` bytes whose byte i is (i * 7 + i / 251) & 0xFF.
    void WritePattern(const std::string& name, size_t size) const {
        std::ofstream out(www() / name, std::ios::binary);
        std::vector<char> block(1 << 16);
        for (size_t done = 0; done < size;) {
            size_t n = std::min(block.size(), size - done);
            for (size_t i = 0; i < n; ++i) block[i] = static_cast<char>(PatternByte(done + i));
            out.write(block.data(), static_cast<std::streamsize>(n));
            done += n;
        }
    }
    static unsigned char PatternByte(size_t i) {
        return static_cast<unsigned char>(i * 7 + i / 251);
    }

private:
    void Start() {
        const std::string dir = folder_.path().string();
        std::ofstream conf(folder_.path() / "nginx.conf");
        conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
             << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n  sendfile on;\n  default_type application/octet-stream;\n";
        if (options_.access_log)
            conf << "  log_format lines '$request_method $request_uri $status';\n"
                 << "  access_log " << dir << "/access.log lines;\n";
        else
            conf << "  access_log off;\n";
        if (options_.page_types)
            conf << "  types { text/html html htm; text/css css; application/javascript js; "
                    "image/png png; text/plain txt; }\n";
        conf << "  client_body_temp_path " << dir << "/tmp/body;\n"
             << "  proxy_temp_path " << dir << "/tmp/proxy;\n"
             << "  fastcgi_temp_path " << dir << "/tmp/fastcgi;\n"
             << "  uwsgi_temp_path " << dir << "/tmp/uwsgi;\n"
             << "  scgi_temp_path " << dir << "/tmp/scgi;\n"
             << "  server {\n    listen 127.0.0.1:" << port() << " reuseport"
             << (options_.tls_cert.empty() ? "" : " ssl") << ";\n    root " << dir << "/www;\n";
        if (!options_.tls_cert.empty())
            conf << "    ssl_certificate " << options_.tls_cert << ";\n    ssl_certificate_key "
                 << options_.tls_key << ";\n";
        if (!options_.auth_basic_folder.empty()) {
            std::ofstream(folder_.path() / "htpasswd")
                << options_.auth_user << ":{PLAIN}" << options_.auth_password << "\n";
            conf << "    location /" << options_.auth_basic_folder << "/ {\n"
                 << "      auth_basic \"loopback\";\n      auth_basic_user_file " << dir
                 << "/htpasswd;\n    }\n";
        }
        conf << "  }\n}\n";
        conf.close();
        // Everything the child needs is made before the fork: it only calls exec.
        const std::string conf_path = dir + "/nginx.conf";
        const std::string log_path = dir + "/error.log";
        const pid_t test = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The server dies with its test, also when the test is killed or stopped by a
            // sanitizer: left behind, it would keep the test's output open and its runner
            // waiting. (The test thread that starts it lives as long as the test.)
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test) _exit(127);
            for (const char* program : {"/usr/sbin/nginx", "nginx"}) {
                execlp(program, "nginx", "-p", dir.c_str(), "-c", conf_path.c_str(), "-e",
                       log_path.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            // nginx writes its pid file once it listens on the port.
            if (PidFileNames(pid_)) {
                running_ = true;
                return;
            }
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Stop();
    }

    bool PidFileNames(pid_t pid) const {
        std::ifstream in(folder_.path() / "nginx.pid");
        long value = 0;
        return (in >> value) && value == pid;
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        running_ = false;
    }

    NginxOptions options_;
    TempFolder folder_;
    // The kernel chose it; held here, it stays nginx's from its start to its end.
    HeldPort port_{true};
    pid_t pid_ = -1;
    bool running_ = false;
};

// One answer of the scripted server: bytes to send, then whether to keep the connection
// open without sending more (a stalled body) until the client leaves or the server stops.
struct Reply {
    std::string bytes;
    bool stall = false;
};

// Answers each request head with the handler's reply, one thread per connection, and closes
// the connection after each answer.
class ScriptedServer {
public:
    using Handler = std::function<Reply(const std::string& request_head)>;

    // With `at_once` the reply goes out as soon as a client connects, before any request.
    explicit ScriptedServer(Handler handler, bool at_once = false)
        : handler_(std::move(handler)), at_once_(at_once) {
        listen_fd_ = ListenSocket(0);
        port_ = PortOf(listen_fd_);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~ScriptedServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : connections_) t.join();
        close(listen_fd_);
    }

    unsigned short port() const { return port_; }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string head;
        char buf[4096];
        while (!at_once_ && !stop_ && head.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        if (at_once_ || head.find("\r\n\r\n") != std::string::npos) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                requests_.push_back(head);
            }
            Reply reply = handler_(head);
            send(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
            while (reply.stall && !stop_) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 20) > 0 && recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
        }
        close(fd);
    }

    Handler handler_;
    bool at_once_;
    int listen_fd_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    std::mutex lock_;
    std::vector<std::string> requests_;
};

}  // namespace loopback
