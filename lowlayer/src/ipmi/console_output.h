// The library's console-output switches and the lines it prints through them.
#pragma once

namespace IPMI {

// Three switches, all off at start; the third enables the kernel-object wrappers' lines
// about failed creations and openings.
extern unsigned char gConsoleOutputConfig[3];

namespace impl {

// Prints "<file>:<line>:" and the formatted text when the wrappers' switch is on.
void printWrapperFailure(const char* file, unsigned line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// An internal failure of the library: prints "<file>:<line>: [libipmi] ASSERION FAILURE in
// <what>" (with the code when one is given) and stops at a breakpoint.
[[noreturn]] void assertionFailure(const char* file, unsigned line, const char* what);
[[noreturn]] void assertionFailure(const char* file, unsigned line, const char* what, int code);

}  // namespace impl
}  // namespace IPMI
