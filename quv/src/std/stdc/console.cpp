// The debug console "tty0:" and the formatted output that goes to it.
#include <stdarg.h>

#include <kiv/io.h>

#include "std/stdc/kiv_quv_stdio.h"

namespace {

// Console output is formatted into a buffer of this size and cut to one less.
constexpr int kConsoleBuffer = 1024;

// Opened after the runtime manager (101) and before the global heap (60000).
quv::TTY g_tty __attribute__((init_priority(50000)));

}  // namespace

namespace quv {

TTY::TTY() : fd(kivIoOpen("tty0:", KIV_O_RDWR, 0)) {}

TTY::~TTY() {
    if (fd > 0) kivIoClose(fd);
    fd = 0;
}

TTY& console() {
    return g_tty;
}

int write_to_stdout(const char* s, unsigned len) {
    if (g_tty.fd == 0) return static_cast<int>(len);
    return kivIoWrite(g_tty.fd, s, len);
}

int read_char_from_stdin() {
    if (g_tty.fd == 0) return -1;
    unsigned char c;
    if (kivIoRead(g_tty.fd, &c, 1) != 1) return -1;
    return c == 10 ? 13 : static_cast<signed char>(c);
}

}  // namespace quv

namespace {

void write_cut(const char* text, int length) {
    if (length <= 0) return;
    quv::write_to_stdout(text, length < kConsoleBuffer ? length : kConsoleBuffer - 1);
}

}  // namespace

extern "C" {

int kiv_quv_vprintf(const char* format, va_list args) {
    char buffer[kConsoleBuffer];
    int n = kiv_quv_vsnprintf(buffer, sizeof buffer, format, args);
    write_cut(buffer, n);
    return n;
}

int kiv_quv_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vprintf(format, args);
    va_end(args);
    return n;
}

int kiv_quv_wprintf(const char16_t* format, ...) {
    char16_t wide[kConsoleBuffer];
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vswprintf(wide, kConsoleBuffer, format, args);
    va_end(args);
    char narrow[kConsoleBuffer];
    int kept = n < kConsoleBuffer ? n : kConsoleBuffer - 1;
    for (int i = 0; i < kept; ++i) narrow[i] = static_cast<char>(wide[i] & 0xFF);
    write_cut(narrow, n);
    return n;
}

}  // extern "C"
