// The assert logger: filters messages by severity and group, prefixes them with file, line and
// severity, and hands the text to up to sixteen output drivers.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace NUK {
namespace Assert {

struct ProductInfo {
    unsigned productId;  // four printable characters, most significant first
    const char* name;
    const char* version;
    unsigned severityFilter;
    unsigned groupFilter;
    unsigned productFlags;  // bit 0: the product header was printed
};

enum Severity : unsigned {
    kSeverityMessage = 0x80,
    kSeverityError = 0x60,
    kSeverityWarning = 0x18,
    kSeverityTrace = 0x04,
};

enum LogFlag : unsigned {
    kFlagAssertion = 0x01,
    kFlagHalt = 0x02,
    kFlagPrefix = 0x04,
    kFlagStackTrace = 0x08,
    kFlagContext = 0x10,
    kFlagUnformatted = 0x20,
    kFlagRaw = 0x40,
    kFlagNewline = 0x80,
};

class Logger;

class LogDriver {
public:
    explicit LogDriver(unsigned id) : m_id(id) {}
    virtual ~LogDriver();
    virtual void Output(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                        char const* text, unsigned length) {}
    virtual void RawOutput(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                           char const* file, unsigned line, char const* format, va_list arguments) {
    }
    unsigned GetId() const { return m_id; }
    Logger* m_pLogger = nullptr;  // the logger that holds it, when its owner sets it

private:
    unsigned m_id;
};

class Logger {
public:
    virtual ~Logger() = default;
    virtual void Log(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                     char const* file, unsigned line, char const* format, ...) = 0;
    virtual void PushContextMessage(char* buffer, unsigned size, char const* format, ...) {}
    virtual void PopContextMessage() {}
    virtual void ClearContextMessages() {}
    virtual void AddLogDriver(LogDriver*) {}
    virtual void RemoveLogDriver(LogDriver*) {}
};

class MultiLogger : public Logger {
public:
    class ConsoleLog : public LogDriver {
    public:
        ConsoleLog() : LogDriver(0x636F6E73u) {}  // 'cons'
        void Output(ProductInfo*, unsigned, unsigned, unsigned, char const* text,
                    unsigned length) override;
        bool m_outputToStdOut = false;
    };

    static constexpr int kMaxDrivers = 16;
    static constexpr int kMaxContextMessages = 16;

    MultiLogger();
    ~MultiLogger() override;

    void Log(ProductInfo* info, unsigned severity, unsigned group, unsigned flags, char const* file,
             unsigned line, char const* format, ...) override __attribute__((format(printf, 8, 9)));
    void PushContextMessage(char* buffer, unsigned size, char const* format, ...) override;
    void PopContextMessage() override;
    void ClearContextMessages() override;
    void AddLogDriver(LogDriver* driver) override;
    void RemoveLogDriver(LogDriver* driver) override;
    void RemoveLogDriver(unsigned id);
    virtual void OutputString(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                              char const* text, unsigned length);
    virtual void OutputMessageStack(ProductInfo* info, unsigned severity, unsigned group,
                                    unsigned flags, char* buffer, unsigned size);

    int DoFindLogDriver(LogDriver* driver) const;
    int DoFindLogDriver(unsigned id) const;
    static LogDriver* FindLogDriver(unsigned id);

    unsigned GetSeverityFilter() const { return m_severityFilter; }
    void SetSeverityFilter(unsigned filter) { m_severityFilter = filter; }
    unsigned GetGroupFilter() const { return m_groupFilter; }
    void SetGroupFilter(unsigned filter) { m_groupFilter = filter; }
    unsigned GetLibrarySeverityMask() const { return m_librarySeverityMask; }
    void SetLibrarySeverityMask(unsigned mask) { m_librarySeverityMask = mask; }
    bool GetOutputToStdOutFlag() const { return m_console.m_outputToStdOut; }
    void SetOutputToStdOutFlag(bool flag) { m_console.m_outputToStdOut = flag; }
    int GetDriverCount() const { return m_driverCount; }

    static bool ActivateStackTraces(char const* symbolFile);
    static bool DeactivateStackTraces();
    static bool ActivateStackTracesRaw();
    static bool DeactivateStackTracesRaw();
    static char* ProjectPath(char* out, char const* root, char const* name);

    // Shared by all loggers.
    static const char* m_messageStack[kMaxContextMessages];
    static int m_messageStackIndex;
    static bool m_inhibitStackTrace;
    static const char* m_pStackTraceFormatSpecifier;
    static int (*m_pCollectStackTraceCallback)(unsigned skip, unsigned depth);
    static bool (*m_pFormatStackTraceCallback)(char* out, unsigned size, unsigned handle,
                                               char const* format);
    static unsigned m_stackTraceMaximumDepth;

private:
    unsigned m_severityFilter = 0xFF;
    unsigned m_librarySeverityMask = 0xFF;
    unsigned m_groupFilter = 0xFFFFFFFFu;
    LogDriver* m_drivers[kMaxDrivers] = {};
    int m_driverCount = 0;
    ConsoleLog m_console;
    const char* m_formats[7];
};

// Installs itself as the global logger where none is set, and clears it at its end.
class MultiLoggerInitializer : public MultiLogger {
public:
    MultiLoggerInitializer();
    ~MultiLoggerInitializer() override;
};

char* GetProductIDString(unsigned id, char* buffer, unsigned size);

extern Logger* g_pLogger;
extern Logger* g_pLibraryLogger;
extern void (*g_pHaltCallback)();

// A print handler for the framework base's formatted output (FwBasePrintfCtrl) that makes each
// text a message of the global logger: without product, severity message, no flags. With no
// logger installed the text goes nowhere, so debug lines, timings and statistics stay off the
// program's standard output unless a build installs a logger.
int PrintToLogger(const char* format, va_list arguments);

// The library's own allocation: the callbacks when set, else the C library heap.
struct LibAssertNewDelete {
    static void* Allocate(size_t size);
    static void Free(void* block);
    static void* (*m_pAllocationCallback)(size_t);
    static void (*m_pDeallocationCallback)(void*);
};

}  // namespace Assert
}  // namespace NUK
