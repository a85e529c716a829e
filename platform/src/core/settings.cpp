#include "core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kivhost {

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

long long SettingInt(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(value, &end, 0);
    // A number too large to hold is not read as the largest one.
    return (end != value && *end == '\0' && errno == 0) ? parsed : fallback;
}

const std::string& RunRoot() {
    static const std::string root = [] {
        std::string r = Setting("KIV_ROOT", ".");
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        // Every device lives in the root: without it nothing the run reads is there.
        struct stat st;
        if (stat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "KIV_ROOT=%s: %s; the run stops\n", ReadableText(r).c_str(),
                         stat(r.c_str(), &st) != 0 ? "no such folder" : "not a folder");
            std::exit(2);
        }
        return r;
    }();
    return root;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error, bool* missing) {
    if (missing) *missing = false;
    int fd;
    do {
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
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) problem = std::string("cannot read: ") + std::strerror(errno);
            if (n <= 0) break;
            done += size_t(n);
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
        start = end + 1;
    }
    if (!problem.empty()) {
        *error = path + ": " + problem;
        return false;
    }
    *text = std::move(bytes);
    return true;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (not a byte-order mark),
// or 0.
size_t Utf8Length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Neither too long a form nor a surrogate, nor beyond U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") return 0;
    return length;
}

}  // namespace

std::string ReadableText(std::string_view text, size_t most) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (i >= most) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
        } else if (size_t length = c >= 0x80 ? Utf8Length(text.substr(i)) : 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        }
    }
    return out;
}

}  // namespace kivhost
