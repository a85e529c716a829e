// MultiLogger: one message buffer of 1024 bytes per call, cut where texts do not fit.
#include "debug/NukAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/DebugStackTracer.h"

namespace NUK {
namespace Assert {

// Turns a log call into text and passes it to each registered driver. Log drops calls the filters
// reject, builds prefix and text in a local buffer, sends them through OutputString, then adds the
// context stack and a stack trace if the flags ask for them. The context stack and the stack trace
// callbacks are static, so loggers share them, while drivers, filters and formats belong to each
// logger. The Activate methods must run before Log can append a trace. MultiLoggerInitializer
// fills the global pointers that PrintToLogger and FindLogDriver depend on.
Logger* g_pLogger = nullptr;
Logger* g_pLibraryLogger = nullptr;
void (*g_pHaltCallback)() = nullptr;

// Holds pointers only, never copies of the text; the entries below m_messageStackIndex are the
// live ones.
const char* MultiLogger::m_messageStack[kMaxContextMessages];
int MultiLogger::m_messageStackIndex = 0;
bool MultiLogger::m_inhibitStackTrace = false;
const char* MultiLogger::m_pStackTraceFormatSpecifier = nullptr;
int (*MultiLogger::m_pCollectStackTraceCallback)(unsigned, unsigned) = nullptr;
bool (*MultiLogger::m_pFormatStackTraceCallback)(char*, unsigned, unsigned, char const*) = nullptr;
unsigned MultiLogger::m_stackTraceMaximumDepth = 32;

void* (*LibAssertNewDelete::m_pAllocationCallback)(size_t) = nullptr;
void (*LibAssertNewDelete::m_pDeallocationCallback)(void*) = nullptr;

// Allocate and Free choose their heap separately at each call, so both callbacks must be set as a
// pair and not changed while blocks are outstanding; otherwise a block goes back to a heap it did
// not come from.
void* LibAssertNewDelete::Allocate(size_t size) {
    return m_pAllocationCallback ? m_pAllocationCallback(size) : std::malloc(size);
}
void LibAssertNewDelete::Free(void* block) {
    if (m_pDeallocationCallback)
        m_pDeallocationCallback(block);
    else
        std::free(block);
}

namespace {
// The values index kDefaultFormats and m_formats, so enum and table must keep the same order. The
// first six formats take file, line and product text; kProduct takes only the id string, and its
// result becomes the product text of the others.
enum Format { kMessage, kAssertionError, kAssertionWarning, kError, kWarning, kTrace, kProduct };
const char* const kDefaultFormats[7] = {
    "%s(%d) :%s message: ", "%s(%d) :%s assertion error: ", "%s(%d) :%s assertion warning: ",
    "%s(%d) :%s error: ",   "%s(%d) :%s warning: ",         "%s(%d) :%s trace: ",
    " productID(%s) :",
};
constexpr unsigned kMessageSize = 1024;

// Never reads past limit bytes and returns limit when no zero is found. Log measures its buffer
// this way because snprintf returns the length the text would have had, not the length stored.
unsigned Length(const char* text, unsigned limit) {
    const void* zero = std::memchr(text, 0, limit);
    return zero ? unsigned(static_cast<const char*>(zero) - text) : limit;
}
}  // namespace

// Leaves the logger's list only if m_pLogger was set; AddLogDriver does not set it, so otherwise
// the driver has to be removed by hand before it dies.
LogDriver::~LogDriver() {
    if (m_pLogger) m_pLogger->RemoveLogDriver(this);
}

void MultiLogger::ConsoleLog::Output(ProductInfo*, unsigned, unsigned, unsigned, char const* text,
                                     unsigned length) {
    // Writes by length, so the text needs no terminator here.
    std::fwrite(text, 1, length, m_outputToStdOut ? stdout : stderr);
}

MultiLogger::MultiLogger() {
    // Copies the seven pointers, not the strings, so each logger has its own set of formats.
    std::memcpy(m_formats, kDefaultFormats, sizeof m_formats);
    AddLogDriver(&m_console);
}

MultiLogger::~MultiLogger() = default;

void MultiLogger::Log(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                      char const* file, unsigned line, char const* format, ...) {
    // A product's message must pass both its own severity filter and the library mask; one without
    // a product uses the logger's filters. One shared bit is enough: with mask 0x18 and product
    // filter 0xFF, a warning (0x18) passes and an error (0x60) is dropped. kSeverityMessage skips
    // both tests, so even group 0 gets through.
    const unsigned severityMask =
        info ? m_librarySeverityMask & info->severityFilter : m_severityFilter;
    const unsigned groupMask = info ? info->groupFilter : m_groupFilter;
    if (!(severity & kSeverityMessage) && (!(severity & severityMask) || !(group & groupMask)))
        return;

    char message[kMessageSize];
    message[0] = '\0';
    if (flags & kFlagPrefix) {
        const bool assertion = flags & kFlagAssertion;
        const char* prefix = nullptr;
        if (severity & kSeverityMessage)
            prefix = m_formats[kMessage];
        else if (severity & kSeverityError)
            prefix = m_formats[assertion ? kAssertionError : kError];
        else if (severity & kSeverityWarning)
            prefix = m_formats[assertion ? kAssertionWarning : kWarning];
        else if (severity & kSeverityTrace)
            prefix = m_formats[kTrace];
        if (prefix) {
            char product[64] = "";
            if (info && m_formats[kProduct]) {
                char id[24];
                GetProductIDString(info->productId, id, sizeof id);
                // The product header goes out at once, ahead of the message still being built, and
                // only while bit 0 of productFlags is clear.
                if (!(info->productFlags & 1)) {
                    char header[256];
                    std::snprintf(header, sizeof header,
                                  "ProductID(%s): Name(%s) Version(%s) SeverityFilter(0x%08x) "
                                  "GroupFilter(0x%08x) ProductFlags(0x%08x)\n",
                                  id, info->name ? info->name : "",
                                  info->version ? info->version : "", info->severityFilter,
                                  info->groupFilter, info->productFlags);
                    OutputString(info, severity, group, flags, header,
                                 Length(header, sizeof header));
                }
                std::snprintf(product, sizeof product, m_formats[kProduct], id);
            }
            std::snprintf(message, sizeof message, prefix, file ? file : "", int(line), product);
        }
    }
    va_list arguments;
    va_start(arguments, format);
    unsigned used = Length(message, sizeof message);
    if (!(flags & kFlagUnformatted)) {
        va_list copy;
        // The arguments are needed again for the drivers below, and a va_list cannot be reused
        // once vsnprintf has consumed it.
        va_copy(copy, arguments);
        std::vsnprintf(message + used, sizeof message - used, format, copy);
        va_end(copy);
        used = Length(message, sizeof message);
        if (flags & kFlagNewline) {
            // A full buffer holds 1023 characters. Cutting to 1022 puts the newline at index 1022
            // and the terminator at 1023, so a truncated message still ends its line.
            if (used > kMessageSize - 2) used = kMessageSize - 2;
            message[used++] = '\n';
            message[used] = '\0';
        }
        OutputString(info, severity, group, flags, message, used);
    } else {
        // Unformatted text is sent directly from the caller's string, so percent signs stay as
        // they are and the 1024 byte limit does not apply; only the prefix comes from the buffer.
        if (used) OutputString(info, severity, group, flags, message, used);
        OutputString(info, severity, group, flags, format, unsigned(std::strlen(format)));
        if (flags & kFlagNewline) OutputString(info, severity, group, flags | kFlagRaw, "\n", 1);
    }
    // Drivers also receive the format and its arguments unexpanded, each with a fresh copy because
    // a driver may consume it.
    for (int i = 0; i < m_driverCount; ++i) {
        va_list copy;
        va_copy(copy, arguments);
        m_drivers[i]->RawOutput(info, severity, group, flags, file, line, format, copy);
        va_end(copy);
    }
    va_end(arguments);

    // The message has already been sent, so its buffer is reused here and again for the stack
    // trace.
    if ((flags & kFlagContext) && m_messageStackIndex > 0)
        OutputMessageStack(info, severity, group, flags | kFlagRaw, message, kMessageSize - 1);
    if ((flags & kFlagStackTrace) && m_pCollectStackTraceCallback && m_pFormatStackTraceCallback &&
        !m_inhibitStackTrace) {
        const int handle = m_pCollectStackTraceCallback(1, m_stackTraceMaximumDepth);
        if (handle != -1) {
            std::strcpy(message, "Stack Trace:");
            const unsigned start = unsigned(std::strlen(message));
            // "Stack Trace:" takes 12 characters, leaving 1012; passing 1011 keeps one byte back.
            // Text ending within that bound stops at index 1022 at the latest, which leaves room
            // for the newline and a new terminator.
            if (m_pFormatStackTraceCallback(message + start, 1011, unsigned(handle),
                                            m_pStackTraceFormatSpecifier)) {
                unsigned length = Length(message, kMessageSize - 1);
                message[length++] = '\n';
                message[length] = '\0';
                OutputString(info, severity, group, flags | kFlagRaw, message, length);
            }
        }
    }
    // Calls rejected by the filter return before this point, so they do not use up the product's
    // header.
    if (info) info->productFlags |= 1;
    // Halting comes last, so the drivers have been handed the message, context and trace before
    // the callback takes control.
    if ((flags & kFlagHalt) && g_pHaltCallback) g_pHaltCallback();
}

void MultiLogger::OutputString(ProductInfo* info, unsigned severity, unsigned group, unsigned flags,
                               char const* text, unsigned length) {
    for (int i = 0; i < m_driverCount; ++i) {
        m_drivers[i]->Output(info, severity, group, flags, text, length);
        // Text produced by the logger itself has no caller format, so with kFlagRaw it is passed
        // to RawOutput in the format's place, with no file and an empty argument list.
        if (flags & kFlagRaw) {
            va_list none{};
            m_drivers[i]->RawOutput(info, severity, group, flags, nullptr, 0, text, none);
        }
    }
}

// Lists the newest context first, each indented by four spaces. No newline is added, so entries
// run together unless they end in one.
void MultiLogger::OutputMessageStack(ProductInfo* info, unsigned severity, unsigned group,
                                     unsigned flags, char* buffer, unsigned size) {
    std::snprintf(buffer, size, "Context:\n");
    unsigned used = unsigned(std::strlen(buffer));
    for (int i = m_messageStackIndex - 1; i >= 0; --i) {
        const char* entry = m_messageStack[i];
        if (!entry) continue;
        const unsigned length = unsigned(std::strlen(entry));
        // The first test keeps the unsigned subtraction in the second from wrapping. With size
        // 1023 and 9 characters used by the heading, an entry of 1009 still fits with its
        // terminator and one of 1010 does not. The first entry that does not fit ends the list,
        // even if older ones are shorter.
        if (length + 4 >= size || used >= size - (length + 4)) break;
        std::memcpy(buffer + used, "    ", 4);
        std::memcpy(buffer + used + 4, entry, length + 1);
        used += length + 4;
    }
    OutputString(info, severity, group, flags, buffer, used);
}

// Stores the pointer to the buffer, which must therefore stay valid and unchanged until the entry
// is popped or cleared. A push onto a full stack is ignored.
void MultiLogger::PushContextMessage(char* buffer, unsigned size, char const* format, ...) {
    if (m_messageStackIndex >= kMaxContextMessages) return;
    if (buffer && size) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, size, format, arguments);
        va_end(arguments);
        m_messageStack[m_messageStackIndex++] = buffer;
    } else {
        // With no buffer to expand into, the format string itself becomes the entry and its
        // arguments are unused.
        m_messageStack[m_messageStackIndex++] = format;
    }
}

void MultiLogger::PopContextMessage() {
    if (m_messageStackIndex > 0) --m_messageStackIndex;
}

void MultiLogger::ClearContextMessages() {
    m_messageStackIndex = 0;
}

void MultiLogger::AddLogDriver(LogDriver* driver) {
    // Null, duplicate and surplus drivers are ignored without notice. The console driver added by
    // the constructor occupies one of the slots.
    if (!driver || m_driverCount >= kMaxDrivers || DoFindLogDriver(driver) >= 0) return;
    m_drivers[m_driverCount++] = driver;
}

void MultiLogger::RemoveLogDriver(LogDriver* driver) {
    const int i = DoFindLogDriver(driver);
    if (i < 0) return;
    // Removal does not keep the order of output: taking index 0 out of three moves the driver at
    // index 2 to the front.
    m_drivers[i] = m_drivers[--m_driverCount];  // the last one takes its place
}

void MultiLogger::RemoveLogDriver(unsigned id) {
    const int i = DoFindLogDriver(id);
    if (i < 0) return;
    m_drivers[i] = m_drivers[--m_driverCount];
}

int MultiLogger::DoFindLogDriver(LogDriver* driver) const {
    for (int i = 0; i < m_driverCount; ++i)
        if (m_drivers[i] == driver) return i;
    return -1;
}

// Returns the first match; AddLogDriver compares pointers only, so two drivers may carry the same
// id.
int MultiLogger::DoFindLogDriver(unsigned id) const {
    for (int i = 0; i < m_driverCount; ++i)
        if (m_drivers[i]->GetId() == id) return i;
    return -1;
}

LogDriver* MultiLogger::FindLogDriver(unsigned id) {
    // The cast yields null both when no logger is installed and when the installed one is of
    // another kind.
    auto* logger = dynamic_cast<MultiLogger*>(g_pLogger);
    if (!logger) return nullptr;
    const int i = logger->DoFindLogDriver(id);
    return i < 0 ? nullptr : logger->m_drivers[i];
}

bool MultiLogger::ActivateStackTraces(char const* symbolFile) {
    // The raw and the normal variant share these two pointers, so the later activation decides
    // which is used, and either deactivation clears both. The result reports only the tracer's
    // start; the callbacks stay set either way.
    m_pCollectStackTraceCallback = Debug::DebugCollectStackTrace;
    m_pFormatStackTraceCallback = Debug::DebugFormatStackTrace;
    return Debug::DebugInitializeStackTracer(symbolFile);
}

bool MultiLogger::DeactivateStackTraces() {
    // The callbacks are cleared before the tracer shuts down, so later Log calls skip the trace.
    m_pCollectStackTraceCallback = nullptr;
    m_pFormatStackTraceCallback = nullptr;
    Debug::DebugShutDownStackTracer();
    return true;
}

bool MultiLogger::ActivateStackTracesRaw() {
    m_pCollectStackTraceCallback = Debug::DebugCollectStackTraceRaw;
    m_pFormatStackTraceCallback = Debug::DebugFormatStackTraceRaw;
    return Debug::DebugInitializeStackTracerRaw();
}

bool MultiLogger::DeactivateStackTracesRaw() {
    m_pCollectStackTraceCallback = nullptr;
    m_pFormatStackTraceCallback = nullptr;
    Debug::DebugShutDownStackTracerRaw();
    return true;
}

char* MultiLogger::ProjectPath(char* out, char const* root, char const* name) {
    return Debug::DebugProjectPath(out, root, name);
}

MultiLoggerInitializer::MultiLoggerInitializer() {
    // Each global is claimed separately and only if still null. The destructor compares with this,
    // so a second instance that claimed nothing leaves the first one's pointers alone.
    if (!g_pLogger) g_pLogger = this;
    if (!g_pLibraryLogger) g_pLibraryLogger = this;
}

MultiLoggerInitializer::~MultiLoggerInitializer() {
    if (g_pLogger == this) g_pLogger = nullptr;
    if (g_pLibraryLogger == this) g_pLibraryLogger = nullptr;
}

int PrintToLogger(const char* format, va_list arguments) {
    if (!g_pLogger || !format) return 0;
    char text[1024];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    // The text is already expanded, so it goes through "%s" to keep any percent signs in it from
    // being read as a format. The returned length is that of the full text and can exceed the 1023
    // characters passed on.
    g_pLogger->Log(nullptr, kSeverityMessage, 0, 0, nullptr, 0, "%s", text);
    return length;
}

char* GetProductIDString(unsigned id, char* buffer, unsigned size) {
    if (!buffer || size == 0) return buffer;
    bool printable = true;
    // All four bytes must lie within 0x20 to 0x7E to be shown as characters: 0x41424344 gives
    // "ABCD", while 1 gives "0x00000001". The longer form needs 11 bytes with its terminator; a
    // smaller buffer truncates it.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (id >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E) printable = false;
    }
    if (printable)
        std::snprintf(buffer, size, "%c%c%c%c", int(id >> 24), int((id >> 16) & 0xFF),
                      int((id >> 8) & 0xFF), int(id & 0xFF));
    else
        std::snprintf(buffer, size, "0x%08x", id);
    return buffer;
}

}  // namespace Assert
}  // namespace NUK
