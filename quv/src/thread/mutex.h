// Plain and recursive locks over the platform's lightweight mutex. The lock lives inside the
// object, so the object must not move.
#pragma once

#include <kiv/kernel.h>

namespace quv::thread {

class Cond;

namespace detail {

class LwMutex {
public:
    LwMutex(const LwMutex&) = delete;
    LwMutex& operator=(const LwMutex&) = delete;

    void Lock() { kivKernelLockLwMutex(&mutex, 1, nullptr); }
    void Unlock() { kivKernelUnlockLwMutex(&mutex, 1); }

protected:
    LwMutex(const char* name, KivUInt32 attr);
    ~LwMutex();

    KivKernelLwMutexWork mutex;

    friend class quv::thread::Cond;
};

}  // namespace detail

class Mutex : public detail::LwMutex {
public:
    enum Option {
        Option_None = 0,
        Option_FIFO = 1,  // waiters are woken in arrival order, not by priority
        Option_Default = 0,
    };

    explicit Mutex(const char* name, int option = Option_Default);
};

class RMutex : public detail::LwMutex {
public:
    using Option = Mutex::Option;
    static constexpr Option Option_None = Mutex::Option_None;
    static constexpr Option Option_FIFO = Mutex::Option_FIFO;
    static constexpr Option Option_Default = Mutex::Option_Default;

    explicit RMutex(const char* name, int option = Option_Default);

    // Held by the main thread while it runs framework code; released only around the swap.
    static RMutex main_thread_mutex;
};

// Holds a lock for the lifetime of a scope.
template <class Lockable>
class ScopedLock {
public:
    explicit ScopedLock(Lockable& lock) : m_lock(lock) { m_lock.Lock(); }
    ~ScopedLock() { m_lock.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable& m_lock;
};

}  // namespace quv::thread
