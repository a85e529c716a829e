// MemoryBaseVirtual, object names, the default error-reporting object and MemoryLock.
#include "memory/memory_base.h"

#include <kiv/kernel.h>

#include <cstdarg>
#include <cstring>

namespace Memory {

// Keeps object names, reference counts and flags, hands error messages to the object's messager,
// and does the semaphore side of the pool lock. The default reporting object is shared state: a
// constructor or SetMemoryErrorCallback fills it when it is empty, and the destructor of the
// object it points to empties it. A lock needs Activate first; the inline Lock and Unlock then
// count holders and come here only under contention.
MemoryBaseAbstract* g_pDefaultErrorReportingObject = nullptr;

// The old name is freed before the copy is made, so a failed allocation leaves the object unnamed.
// Null just clears the name and counts as success.
bool MemoryName::Set(const char* name) {
    Clear();
    if (!name) return true;
    m_name = MemoryPoolBootstrapStringAllocate(name);
    return m_name != nullptr;
}

// An unnamed object compares as "", so it matches an empty string but not null.
bool MemoryName::Match(const char* name) const {
    return name && std::strcmp(Get(), name) == 0;
}

void MemoryName::Clear() {
    if (m_name) MemoryPoolBootstrapDeallocate(m_name);
    m_name = nullptr;
}

MemoryBaseVirtual::MemoryBaseVirtual() {
    m_messager.m_owner = this;
    if (!g_pDefaultErrorReportingObject) g_pDefaultErrorReportingObject = this;
}

MemoryBaseVirtual::~MemoryBaseVirtual() {
    if (g_pDefaultErrorReportingObject == this) g_pDefaultErrorReportingObject = nullptr;
}

// The count starts at 1 for the creator, and the call that brings it to 0 destroys the object,
// which must therefore have come from new.
void MemoryBaseVirtual::DecrementReference() {
    if (--m_referenceCount == 0) delete this;
}

bool MemoryBaseVirtual::MatchClass(const char* typeName) {
    return typeName && std::strcmp(GetTypeName(), typeName) == 0;
}

bool MemoryBaseVirtual::SetFlags(unsigned flags) {
    m_flags = flags;
    return true;
}

bool MemoryBaseVirtual::SetFlag(unsigned flags, bool on) {
    if (on)
        m_flags |= flags;
    else
        m_flags &= ~flags;
    return true;
}

MemoryErrorResponse MemoryBaseVirtual::MemoryError(MemorySeverity severity,
                                                   MemoryErrorReason reason,
                                                   const MemoryInformation& info, int attempt,
                                                   const char* text) {
    return m_messager.MemoryError(severity, reason, info, attempt, text);
}

MemoryErrorResponse MemoryBaseVirtual::FormatMemoryError(MemorySeverity severity,
                                                         MemoryErrorReason reason,
                                                         const MemoryInformation& info, int attempt,
                                                         const char* format, ...) {
    va_list args;
    va_start(args, format);
    MemoryErrorResponse response =
        m_messager.FormatMemoryError(severity, reason, info, attempt, format, args);
    va_end(args);
    return response;
}

MemoryErrorResponse MemoryBaseVirtual::FormattedMessage(MemorySeverity severity, const char* format,
                                                        ...) {
    va_list args;
    va_start(args, format);
    MemoryErrorResponse response = m_messager.FormattedMessage(severity, format, args);
    va_end(args);
    return response;
}

bool MemoryBaseVirtual::SetMemoryErrorCallback(MemoryErrorCallback callback) {
    m_messager.m_callback = callback;
    if (!g_pDefaultErrorReportingObject) g_pDefaultErrorReportingObject = this;
    return true;
}

bool MemoryLock::Activate() {
    if (m_semaphore > 0) return true;
    // Initial count 0: the semaphore only passes the lock from a holder to a waiter.
    KivUID id = kivKernelCreateSema("MemoryLock", 0x2000, 0, 1, nullptr);
    if (id <= 0) return false;
    m_semaphore = id;
    m_holders.store(0);
    return true;
}

bool MemoryLock::Deactivate() {
    if (m_semaphore <= 0) return true;
    const int result = kivKernelCloseSema(m_semaphore);
    // Zeroed even when the close fails, so that Lock and Unlock return false from here on.
    m_semaphore = 0;
    return result == 0;
}

// Lock has already counted this thread, so the wait only takes the token that SignalWaiter posts.
bool MemoryLock::WaitForHolder() {
    return kivKernelWaitSema(m_semaphore, 1, nullptr) == 0;
}

// Moves the count from 0 to 1 or leaves it alone, so a failed poll does not register as a waiter.
bool MemoryLock::Poll() {
    if (m_semaphore <= 0) return false;
    int free = 0;
    return m_holders.compare_exchange_strong(free, 1, std::memory_order_acquire);
}

// With one holder and one waiter the count is 2; Unlock lowers it to 1 and signals, and the woken
// waiter owns that remaining 1.
bool MemoryLock::SignalWaiter() {
    return kivKernelSignalSema(m_semaphore, 1) == 0;
}

}  // namespace Memory
