// What a person's folder may hold in a file's place besides the file: a link, a FIFO, a socket, a
// folder, or the file grown by a hole (which takes no room on the disk) to 64 MiB, far beyond any
// file of a save, yet small enough that code reading it whole fails its test at once instead of
// taking the machine's memory. And a watch for waits on a FIFO: an operation run under it that
// sleeps in the open of a FIFO (the kernel's wait for the other end) is let go, so that the test
// fails at once instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kivtest {

enum class Special { kLink, kFifo, kSocket, kFolder, kGiant };

inline const char* SpecialName(Special kind) {
    switch (kind) {
        case Special::kLink:
            return "a link";
        case Special::kFifo:
            return "a FIFO";
        case Special::kSocket:
            return "a socket";
        case Special::kFolder:
            return "a folder";
        case Special::kGiant:
            return "the file grown to 64 MiB";
    }
    return "";
}

// Puts the thing at `at`, in place of whatever was there (a giant keeps the bytes it had, then
// the hole); a link points at `target`. False when it cannot be made here.
inline bool PlantSpecial(Special kind, const std::filesystem::path& at,
                         const std::filesystem::path& target = {}) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (kind != Special::kGiant) fs::remove_all(at, error);
    switch (kind) {
        case Special::kLink:
            fs::create_symlink(target, at, error);
            return !error;
        case Special::kFifo:
            return mkfifo(at.c_str(), 0644) == 0;
        case Special::kSocket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (at.string().size() >= sizeof address.sun_path) return false;
            std::strcpy(address.sun_path, at.c_str());
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            return bound;
        }
        case Special::kFolder:
            return fs::create_directory(at, error);
        case Special::kGiant:
            std::ofstream(at, std::ios::binary | std::ios::app).close();
            return truncate(at.c_str(), off_t(64) << 20) == 0;
    }
    return false;
}

// True when some thread of this process sleeps in the open of a FIFO.
inline bool AThreadWaitsForAFifoPeer() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string where;
        std::ifstream(task.path() / "wchan") >> where;
        if (where == "wait_for_partner" || where == "fifo_open") return true;
    }
    return false;
}

// Runs `operation` to its end on this thread; false when a thread of this process waited in
// the open of a FIFO meanwhile, which a watch on another thread then lets go through both ends
// of each of `fifos` (draining what is written into them, so that nothing waits for room
// either).
inline bool RunsWithoutWaitingOnAFifo(const std::function<void()>& operation,
                                      const std::vector<std::filesystem::path>& fifos) {
    std::atomic<bool> done{false}, waited{false};
    std::thread watch([&] {
        std::vector<int> ends;
        while (!done.load()) {
            if (!waited.load() && AThreadWaitsForAFifoPeer()) {
                waited = true;
                for (const auto& fifo : fifos) {
                    ends.push_back(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
                    ends.push_back(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
                }
            }
            char drained[4096];
            for (int end : ends)
                while (end >= 0 && ::read(end, drained, sizeof drained) > 0) {
                }
            // Looks again soon: a wait is a state, which no event tells of.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int end : ends)
            if (end >= 0) ::close(end);
    });
    operation();
    done = true;
    watch.join();
    return !waited.load();
}

}  // namespace kivtest
