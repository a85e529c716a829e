// System time and the process.
#include <kiv/kernel.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/clock.h"
#include "session/session.h"

extern "C" {

KivUInt64 kivKernelGetSystemTimeWide(void) {
    return kivhost::clock::NowMicros();
}

// Keeps the low 32 bits of the microsecond count, so it wraps to 0 about every 71.6 minutes;
// unsigned subtraction still gives the right difference across one wrap.
KivUInt32 kivKernelGetSystemTimeLow(void) {
    return KivUInt32(kivhost::clock::NowMicros());
}

void kivKernelCheckRunSettings(void) {
    kivhost::session::CheckRunSettings();
}

KivUID kivKernelGetProcessId(void) {
    return KivUID(getpid());
}

KivUID kivKernelGetCurrentProcess(void) {
    return KivUID(getpid());
}

void kivKernelExitProcess(int status) {
    // Pushes out all buffered stdio output before exit runs the atexit handlers and static
    // destructors.
    std::fflush(nullptr);
    std::exit(status);
}

int kivKernelCallModuleExit(int flags) {
    return 0;
}

}  // extern "C"
