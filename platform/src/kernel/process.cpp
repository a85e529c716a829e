// System time and the process.
#include <kiv/kernel.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/clock.h"

extern "C" {

KivUInt64 kivKernelGetSystemTimeWide(void) {
    return kivhost::clock::NowMicros();
}

KivUInt32 kivKernelGetSystemTimeLow(void) {
    return KivUInt32(kivhost::clock::NowMicros());
}

KivUID kivKernelGetProcessId(void) {
    return KivUID(getpid());
}

KivUID kivKernelGetCurrentProcess(void) {
    return KivUID(getpid());
}

void kivKernelExitProcess(int status) {
    std::fflush(nullptr);
    std::exit(status);
}

int kivKernelCallModuleExit(int flags) {
    return 0;
}

}  // extern "C"
