// The root interface of every memory-library object, its general implementation, and the
// lock policy of pools and pagers.
#pragma once

#include <kiv/types.h>
#include <sys/single_threaded.h>

#include <atomic>

#include "memory/memory_bootstrap.h"
#include "memory/memory_messages.h"

namespace Memory {

// Reference counting, naming, identity, flags, locking and error reporting.
class MemoryBaseAbstract : public MemoryNewBootstrap {
public:
    virtual ~MemoryBaseAbstract() {}
    virtual void IncrementReference() = 0;
    virtual void DecrementReference() = 0;
    virtual const char* GetName() const = 0;
    virtual bool SetName(const char* name) = 0;
    virtual bool MatchName(const char* name) = 0;
    virtual unsigned GetObjectID() const = 0;
    virtual bool SetObjectID(unsigned id) = 0;
    virtual unsigned GetObjectIndex() const = 0;
    virtual bool SetObjectIndex(unsigned index) = 0;
    virtual const char* GetTypeName() = 0;
    virtual bool MatchClass(const char* typeName) = 0;
    virtual MemoryBaseAbstract* CreateInstance() = 0;
    virtual unsigned GetFlags() const = 0;
    virtual bool SetFlags(unsigned flags) = 0;
    virtual bool IsFlag(unsigned flags) const = 0;
    virtual bool SetFlag(unsigned flags, bool on) = 0;
    virtual bool Lock() = 0;
    virtual bool Poll() = 0;
    virtual bool Unlock() = 0;
    virtual MemoryErrorResponse MemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                            const MemoryInformation& info, int attempt,
                                            const char* text) = 0;
    virtual MemoryErrorResponse FormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                                  const MemoryInformation& info, int attempt,
                                                  const char* format, ...) = 0;
    virtual MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format,
                                                 ...) = 0;
    virtual MemoryErrorCallback GetMemoryErrorCallback() = 0;
    virtual bool SetMemoryErrorCallback(MemoryErrorCallback callback) = 0;
};

// Where messages of messagers without a callback go (Memory master, or the first object).
extern MemoryBaseAbstract* g_pDefaultErrorReportingObject;

// A name owned by its object, copied with the bootstrap allocation.
class MemoryName {
public:
    ~MemoryName() { Clear(); }
    const char* Get() const { return m_name ? m_name : ""; }
    bool Set(const char* name);
    bool Match(const char* name) const;
    void Clear();

private:
    char* m_name = nullptr;
};

// The general-purpose implementation: the base of the master and of contexts.
class MemoryBaseVirtual : public MemoryBaseAbstract {
public:
    MemoryBaseVirtual();
    ~MemoryBaseVirtual() override;

    void IncrementReference() override { ++m_referenceCount; }
    void DecrementReference() override;
    const char* GetName() const override { return m_name.Get(); }
    bool SetName(const char* name) override { return m_name.Set(name); }
    bool MatchName(const char* name) override { return m_name.Match(name); }
    unsigned GetObjectID() const override { return m_objectId; }
    bool SetObjectID(unsigned id) override {
        m_objectId = id;
        return true;
    }
    unsigned GetObjectIndex() const override { return m_objectIndex; }
    bool SetObjectIndex(unsigned index) override {
        m_objectIndex = index;
        return true;
    }
    const char* GetTypeName() override { return "MemoryBaseVirtual"; }
    bool MatchClass(const char* typeName) override;
    MemoryBaseAbstract* CreateInstance() override { return new MemoryBaseVirtual; }
    unsigned GetFlags() const override { return m_flags; }
    bool SetFlags(unsigned flags) override;
    bool IsFlag(unsigned flags) const override { return (GetFlags() & flags) == flags; }
    bool SetFlag(unsigned flags, bool on) override;
    bool Lock() override { return false; }
    bool Poll() override { return false; }
    bool Unlock() override { return false; }
    MemoryErrorResponse MemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                    const MemoryInformation& info, int attempt,
                                    const char* text) override;
    MemoryErrorResponse FormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                          const MemoryInformation& info, int attempt,
                                          const char* format, ...) override;
    MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format, ...) override;
    MemoryErrorCallback GetMemoryErrorCallback() override { return m_messager.m_callback; }
    bool SetMemoryErrorCallback(MemoryErrorCallback callback) override;

    unsigned GetReferenceCount() const { return m_referenceCount; }

protected:
    unsigned m_referenceCount = 1;
    MemoryName m_name;
    unsigned m_objectId = kMemoryNoID;
    unsigned m_objectIndex = 0xFFFFFFFFu;
    unsigned m_flags = 0;
    MemoryMessager m_messager;
};

// The lock of pools and pagers: a binary semaphore "MemoryLock", not re-entrant. An
// uncontended lock and unlock only count in `m_holders`; the semaphore is waited on and
// signalled only when another thread holds or wants the lock.
class MemoryLock {
public:
    MemoryLock() = default;
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;

    bool Activate();
    bool Deactivate();
    // Inline up to the semaphore: every block operation of a pool takes the lock.
    [[gnu::always_inline]] bool Lock() {
        if (m_semaphore <= 0) return false;
        int holders;
        if (__libc_single_threaded) {
            holders = m_holders.load(std::memory_order_relaxed);
            m_holders.store(holders + 1, std::memory_order_relaxed);
        } else {
            holders = m_holders.fetch_add(1, std::memory_order_acquire);
        }
        return holders == 0 || WaitForHolder();
    }
    bool Poll();
    [[gnu::always_inline]] bool Unlock() {
        if (m_semaphore <= 0) return false;
        // Never below 0, not even for a moment: a lock taken meanwhile would wait for nothing.
        int holders = m_holders.load(std::memory_order_relaxed);
        if (holders == 0) return false;  // not held: nothing to release
        if (__libc_single_threaded)
            m_holders.store(holders - 1, std::memory_order_relaxed);
        else
            while (
                !m_holders.compare_exchange_weak(holders, holders - 1, std::memory_order_release))
                if (holders == 0) return false;
        return holders == 1 || SignalWaiter();
    }
    // How TakeIfFree took the lock, which ReleaseIfAlone gives back the same way: nothing to
    // take (no semaphore), the count alone (one thread in the process, who cannot start
    // another while it holds the lock) or the count shared with other threads.
    enum class Way : uint8_t { kBusy, kUnlocked, kAlone, kShared };
    // For short paths that give way to a whole one: takes the lock only when nobody holds or
    // waits for it (a lock without a semaphore, as with Lock, lets the caller on); kBusy, with
    // nothing taken, otherwise.
    [[gnu::always_inline]] Way TakeIfFree() {
        if (m_semaphore <= 0) return Way::kUnlocked;
        if (__libc_single_threaded) {
            if (m_holders.load(std::memory_order_relaxed) != 0) return Way::kBusy;
            m_holders.store(1, std::memory_order_relaxed);
            return Way::kAlone;
        }
        int free = 0;
        return m_holders.compare_exchange_strong(free, 1, std::memory_order_acquire) ? Way::kShared
                                                                                     : Way::kBusy;
    }
    // Gives back what TakeIfFree took when nobody has come to wait meanwhile; false, with the
    // lock still held, when somebody has (Unlock then hands it on).
    [[gnu::always_inline]] bool ReleaseIfAlone(Way way) {
        if (way == Way::kAlone) {
            m_holders.store(0, std::memory_order_relaxed);
            return true;
        }
        if (way != Way::kShared) return true;
        int held = 1;
        return m_holders.compare_exchange_strong(held, 0, std::memory_order_release);
    }
    bool IsActive() const { return m_semaphore > 0; }

    unsigned m_flags = kMemoryPoolUseLock;
    KivUID m_semaphore = 0;

private:
    bool WaitForHolder();
    bool SignalWaiter();

    // The holder and the waiters. While the process has one thread nobody can race for the
    // count, so it changes without a locked instruction (which costs more than the rest of a
    // small allocation); the first thread the process starts sees the count as it was left.
    std::atomic<int> m_holders{0};
};

// Holds a MemoryLock for a scope; a lock without a semaphore does nothing.
class MemoryLockHold {
public:
    [[gnu::always_inline]] explicit MemoryLockHold(MemoryLock& lock) : m_lock(lock) {
        m_lock.Lock();
    }
    [[gnu::always_inline]] ~MemoryLockHold() { m_lock.Unlock(); }
    MemoryLockHold(const MemoryLockHold&) = delete;
    MemoryLockHold& operator=(const MemoryLockHold&) = delete;

private:
    MemoryLock& m_lock;
};

// The lock policy of the library's internal lists: does nothing.
struct MemoryLockEmpty {
    bool Lock() { return true; }
    bool Unlock() { return true; }
};

}  // namespace Memory
