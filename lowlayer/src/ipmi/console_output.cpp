#include "ipmi/console_output.h"

#include <kiv/clib.h>

#include <cstdarg>
#include <cstdio>

namespace IPMI {

unsigned char gConsoleOutputConfig[3] = {0, 0, 0};

namespace impl {

void printWrapperFailure(const char* file, unsigned line, const char* format, ...) {
    if (!gConsoleOutputConfig[2]) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    kivClibPrintf("%s:%u:%s", file, line, text);
}

void assertionFailure(const char* file, unsigned line, const char* what) {
    kivClibPrintf("%s:%u: [libipmi] ASSERION FAILURE in %s\n", file, line, what);
    __builtin_trap();
}

void assertionFailure(const char* file, unsigned line, const char* what, int code) {
    kivClibPrintf("%s:%u: [libipmi] ASSERION FAILURE in %s %d (0x%x)\n", file, line, what, code,
                  unsigned(code));
    __builtin_trap();
}

}  // namespace impl
}  // namespace IPMI
