// Default assertion report, shared message buffer and the print handler.
#include "Fp/FwBaseAssert.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "Fp/FwString.h"

// Reports failed checks as console text through two replaceable function pointers. FW_ASSERT calls
// the assertion handler, whose default prints through FwBasePrintf; that forwards to the print
// handler, so replacing the latter also redirects the default assertion reports. A true result
// from the assertion handler leads the macro on to FwBaseDebugBreak.
FwBaseAssertCtrl::Handler FwBaseAssertCtrl::ms_pHandler = FwBaseAssertCtrl::DefaultHandler;
char FwBaseAssertCtrl::ms_conditionMsg[512];
FwBasePrintfCtrl::Handler FwBasePrintfCtrl::ms_pHandler = FwBasePrintfCtrl::DefaultHandler;

// Returns the shared static buffer, so the next call overwrites the text; anything past 511
// characters is cut.
const char* FwBaseAssertCtrl::BuildConditionMsg(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FwStrFormatArgs(ms_conditionMsg, sizeof ms_conditionMsg, format, arguments);
    va_end(arguments);
    return ms_conditionMsg;
}

bool FwBaseAssertCtrl::DefaultHandler(const char* condition, const char* message, const char* file,
                                      int line) {
    FwBasePrintf("Assertion failed: %s, file %s, line %d\n", condition, file, line);
    if (message) FwBasePrintf("%s\n", message);
    return true;
}

int FwBasePrintfCtrl::DefaultHandler(const char* format, va_list arguments) {
    char text[512];  // on the stack: usable while the heap is exhausted or locked
    FwStrFormatArgs(text, sizeof text, format, arguments);
    // The finished text goes out as an argument, so percent signs in it are not read as
    // conversions.
    return std::printf("%s", text);
}

int FwBasePrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = FwBasePrintfCtrl::ms_pHandler(format, arguments);
    va_end(arguments);
    return result;
}

namespace {
bool DebuggerAttached() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return false;
    char line[256];
    int tracer = 0;
    // TracerPid is 0 when no process traces this one.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "TracerPid: %d", &tracer) == 1) break;
    std::fclose(status);
    return tracer != 0;
}
}  // namespace

void FwBaseDebugBreak() {
    // Without a debugger the default action of SIGTRAP would end the process.
    if (DebuggerAttached()) std::raise(SIGTRAP);
}
