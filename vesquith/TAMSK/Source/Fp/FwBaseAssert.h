// Replaceable assertion handler and formatted console output of the framework base.
#pragma once

#include <cstdarg>

class FwBaseAssertCtrl {
public:
    using Handler = bool (*)(const char* condition, const char* message, const char* file,
                             int line);
    static const char* BuildConditionMsg(const char* format, ...)
        __attribute__((format(printf, 1, 2)));
    static bool DefaultHandler(const char* condition, const char* message, const char* file,
                               int line);

    static Handler ms_pHandler;
    static char ms_conditionMsg[512];
};

class FwBasePrintfCtrl {
public:
    using Handler = int (*)(const char* format, va_list arguments);
    static int DefaultHandler(const char* format, va_list arguments);
    static Handler ms_pHandler;
};

int FwBasePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stops at a debugger break when one is attached; a plain run goes on.
void FwBaseDebugBreak();

// The engine's check: report a false condition and break when the handler asks for it.
#define FW_ASSERT(condition, ...)                                                           \
    do {                                                                                    \
        if (!(condition) &&                                                                 \
            FwBaseAssertCtrl::ms_pHandler("(" #condition ")", nullptr, __FILE__, __LINE__)) \
            FwBaseDebugBreak();                                                             \
    } while (0)
