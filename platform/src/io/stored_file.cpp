#include "io/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kivhost::io {

int OpenRegularFile(const std::string& path, int flags, mode_t mode, Links links) {
    const bool follow = links == Links::kFollow;
    // Looked at before the open, so that a FIFO or a device is never opened: an open of one may
    // wait for a peer or act on the device.
    struct stat st;
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0) {
        if (S_ISDIR(st.st_mode)) return -EISDIR;
        if (!S_ISREG(st.st_mode)) return -ENXIO;
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        return -errno;
    }
    // Whatever took the name since is not waited on, and a link is not followed into.
    const int guarded = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(path.c_str(), flags | guarded, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ELOOP && !follow ? -ENXIO : -errno;
    const bool stated = fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        const int error = stated && S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        return -error;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int CreateFreshFile(const std::string& path, mode_t mode) {
    // Unlinking never follows a link; a folder of that name stays, and the create fails.
    ::unlink(path.c_str());
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    mode);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? -errno : fd;
}

bool SizeWithin(int fd, uint64_t limit) {
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_size >= 0 && uint64_t(st.st_size) <= limit;
}

int ReadWithin(int fd, uint64_t limit, std::string* bytes) {
    if (!SizeWithin(fd, limit)) return -EFBIG;
    std::string read;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -errno;
        if (n == 0) break;
        read.append(buffer, size_t(n));
        if (read.size() > limit) return -EFBIG;  // it grew since it was measured
    }
    *bytes = std::move(read);
    return 0;
}

}  // namespace kivhost::io
