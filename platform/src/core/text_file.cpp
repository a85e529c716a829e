/*
 * Loads one text file whole, in three stages that share the `problem` string: check what was
 * opened, read it into a bounded buffer, then measure its lines. Each later stage runs only while
 * `problem` is empty, and the caller's text is replaced only after all of them pass.
 */
#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kivhost {

bool ReadTextFile(const std::string& path, std::string* text, std::string* error, bool* missing) {
    if (missing) *missing = false;
    int fd;
    do {
        // A non-blocking open does not wait for a writer at the other end of a FIFO. Regular files
        // read as usual.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    struct stat st;
    std::string problem;
    if (fstat(fd, &st) != 0) {
        problem = std::string("cannot read: ") + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = "is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else if (size_t(st.st_size) > kTextFileMostBytes) {
        problem = "larger than " + std::to_string(kTextFileMostBytes) + " bytes";
    }
    std::string bytes;
    if (problem.empty()) {
        // A file that grows while it is read is cut one byte past the most, and refused.
        bytes.resize(kTextFileMostBytes + 1 < size_t(st.st_size) + 4096
                         ? kTextFileMostBytes + 1
                         : size_t(st.st_size) + 4096);
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A signal may interrupt the read before any byte arrives; it is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) problem = std::string("cannot read: ") + std::strerror(errno);
            if (n <= 0) break;
            done += size_t(n);
            // Reached when the file outgrew its reported size. The cap of one byte over the limit
            // is enough to tell "too large" from "exactly full".
            if (done == bytes.size() && bytes.size() <= kTextFileMostBytes)
                bytes.resize(std::min(bytes.size() * 2, kTextFileMostBytes + 1));
        }
        bytes.resize(done);
        if (problem.empty() && done > kTextFileMostBytes)
            problem = "larger than " + std::to_string(kTextFileMostBytes) + " bytes";
    }
    ::close(fd);
    size_t line = 1;
    for (size_t start = 0; problem.empty() && start < bytes.size(); ++line) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (end - start > kTextLineMostBytes)
            problem = "line " + std::to_string(line) + ": longer than " +
                      std::to_string(kTextLineMostBytes) + " bytes";
        // Steps over the newline. For the last line this lands past the end and ends the loop; an
        // empty file never enters it.
        start = end + 1;
    }
    if (!problem.empty()) {
        *error = path + ": " + problem;
        return false;
    }
    *text = std::move(bytes);
    return true;
}

}  // namespace kivhost
