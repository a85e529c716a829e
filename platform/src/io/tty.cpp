/*
 * Sends console text to standard output and, while capturing, to a string in memory. One mutex
 * guards both, so text from several threads is not interleaved and the copy keeps the same order.
 */
#include "io/tty.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace kivhost::tty {
namespace {

struct Console {
    std::mutex lock;
    bool capturing = false;
    std::string captured;
};

Console& TheConsole() {
    // Never destroyed, so code running during process exit can still write.
    static Console* console = new Console;
    return *console;
}

}  // namespace

void Write(const char* text, size_t size) {
    Console& c = TheConsole();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.capturing) c.captured.append(text, size);
    while (size > 0) {
        // A write may be partial: if 4 of 10 bytes go out, the loop continues with the other 6.
        ssize_t n = ::write(STDOUT_FILENO, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text += n;
        size -= size_t(n);
    }
}

void SetCapture(bool on) {
    Console& c = TheConsole();
    std::lock_guard<std::mutex> guard(c.lock);
    c.capturing = on;
    c.captured.clear();
}

std::string TakeCaptured() {
    Console& c = TheConsole();
    std::lock_guard<std::mutex> guard(c.lock);
    std::string text;
    text.swap(c.captured);
    return text;
}

}  // namespace kivhost::tty
