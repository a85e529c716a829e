/*
 * Reads environment variables and text files and words the complaints about them. Setting is the
 * one place here that touches the environment; SettingWord, SettingNumber and RunRoot build on it
 * and answer a bad value either with ReportOnce and a fallback or with StopRun. Setting values
 * pass through ReadableText before they enter a message, so control bytes do not reach the
 * terminal raw. Only RunRoot keeps its result; the other settings are read again at each call.
 * ReadTextFile prints nothing and hands its error to the caller.
 */
#include "core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

namespace kivhost {

std::string Setting(const char* name, const char* fallback) {
    // The text is copied into a string at once, because getenv's pointer may not outlive a later
    // change of the environment.
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

bool ReadDecimal(std::string_view text, long long* number) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a '-' but no '+', no blanks and no base prefix: a leading zero is one.
    const auto [stop, error] = std::from_chars(begin, end, *number, 10);
    // The whole text must be used up. "12x" stores 12 in *number and still returns false, so
    // callers look at the result before the number.
    return text.size() > 0 && error == std::errc() && stop == end;
}

void ReportOnce(const std::string& message) {
    static std::mutex* lock = new std::mutex;  // reports may come while the process ends
    static std::set<std::string>* told = new std::set<std::string>;
    std::lock_guard<std::mutex> guard(*lock);
    // The set is keyed by the full message, so a second wrong value of the same variable is still
    // printed. Printing under the lock keeps lines from two threads apart.
    if (told->insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

void StopRun(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // _Exit does not promise to flush the C streams, so buffered output is pushed out by hand
    // first.
    std::fflush(nullptr);
    std::_Exit(2);
}

std::string SettingWord(const char* name, std::initializer_list<const char*> words,
                        const char* fallback) {
    const std::string value = Setting(name);
    if (value.empty()) return fallback;
    std::string listed;
    size_t left = words.size();
    for (const char* word : words) {
        if (value == word) return value;
        listed += word;
        // `left` now counts the words still to come, which picks the separator: three words read
        // "a, b or c", two read "a or b".
        --left;
        listed += left > 1 ? ", " : left == 1 ? " or " : "";
    }
    ReportOnce(std::string(name) + "=" + ReadableText(value, 80) + ": not " + listed + "; " +
               fallback + " is used");
    return fallback;
}

long long SettingNumber(const char* name, long long least, long long most, long long fallback) {
    const std::string value = Setting(name);
    long long number = 0;
    if (value.empty()) return fallback;
    if (ReadDecimal(value, &number) && number >= least && number <= most) return number;
    // With no real upper bound the largest number is left out of the message: a least of 0 gives
    // "not a whole number (0 or more)".
    const std::string range = most == std::numeric_limits<long long>::max()
                                  ? "(" + std::to_string(least) + " or more)"
                                  : "from " + std::to_string(least) + " to " + std::to_string(most);
    ReportOnce(std::string(name) + "=" + ReadableText(value, 80) + ": not a whole number " + range +
               "; " + std::to_string(fallback) + " is used");
    return fallback;
}

const std::string& RunRoot() {
    // Worked out on the first call and kept, so later changes of KIV_ROOT have no effect. Trailing
    // slashes go, "/data//" becoming "/data", but a lone "/" stays.
    static const std::string root = [] {
        std::string r = Setting("KIV_ROOT", ".");
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        // Every device lives in the root: without it nothing the run reads is there.
        struct stat st;
        const bool found = stat(r.c_str(), &st) == 0;
        if (!found || !S_ISDIR(st.st_mode))
            StopRun("KIV_ROOT=" + ReadableText(r) + ": " +
                    (found ? "not a folder" : "no such folder") + "; the run stops");
        return r;
    }();
    return root;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error, bool* missing) {
    if (missing) *missing = false;
    int fd;
    do {
        // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can
        // refuse it. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    struct stat st;
    std::string problem;
    // The checks ask the open descriptor, not the path, so they describe the same file that is
    // read even if the path is replaced meanwhile.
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
            // Zero is the end of the file. After an error the bytes read so far stay local and are
            // never handed out.
            if (n <= 0) break;
            done += size_t(n);
            // The buffer starts 4096 bytes larger than the reported size, so a steady file reaches
            // its end before the buffer is full. If a 10-byte file grows past 4106 bytes the
            // buffer doubles to 8212, and so on up to one byte over the limit, where the loop
            // ends.
            if (done == bytes.size() && bytes.size() <= kTextFileMostBytes)
                bytes.resize(std::min(bytes.size() * 2, kTextFileMostBytes + 1));
        }
        bytes.resize(done);
        if (problem.empty() && done > kTextFileMostBytes)
            problem = "larger than " + std::to_string(kTextFileMostBytes) + " bytes";
    }
    ::close(fd);
    size_t line = 1;
    // Stops at the first line that is too long, so the message names that one. The newline is not
    // counted: a line of exactly kTextLineMostBytes passes. A last line without a newline is
    // checked too.
    for (size_t start = 0; problem.empty() && start < bytes.size(); ++line) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (end - start > kTextLineMostBytes)
            problem = "line " + std::to_string(line) + ": longer than " +
                      std::to_string(kTextLineMostBytes) + " bytes";
        start = end + 1;
    }
    // On failure *text is left as the caller had it.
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
    // Needs at least one byte in `text`, since the lead byte is read before any size check.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Leads from 0xF5 up would otherwise count as three bytes by the choice above. Continuation
    // bytes and 0xC0 or 0xC1 already gave 0.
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
        // The limit counts input bytes and is tested only where a character starts. With a limit
        // of 80, a three-byte character at byte 79 is shown whole, and "..." follows only if more
        // text remains.
        if (i >= most) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Doubling the backslash keeps a typed "\x09" distinct from a real tab, which is shown as
        // \x09.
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
