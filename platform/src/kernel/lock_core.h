// The lock behind lightweight and named mutexes: an owner with a lock count, recursion on
// request, and a queue of waiters that receive the lock directly on unlock, first come
// first served or, with the priority attribute, by thread priority (FIFO among equals).
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>

#include <kiv/types.h>

#include "kernel/object_table.h"

namespace kivhost::kernel {

class LockCore : public KernelObject {
public:
    LockCore(const char* name, KivUInt32 attr);

    // Takes the lock count times; waits up to the time-out (null: no limit).
    int Lock(int count, KivUsec* timeout);
    int TryLock(int count);
    int Unlock(int count);

    // For condition waits: gives the lock up entirely and returns the count held, or
    // takes it back with that count (no time limit).
    int ReleaseAll(int* count);
    void Reacquire(int count);

    // Threads waiting for the lock (lets tests line waiters up without guessing times).
    size_t WaiterCount();
    void Retire() override;

private:
    struct Waiter {
        Waiter(KivUID thread, int priority, int count)
            : thread(thread), priority(priority), count(count) {}
        KivUID thread;
        int priority;
        int count;
        bool granted = false;
        std::condition_variable wake;
    };

    // Whether the caller may take the lock now (the lock is held).
    int CheckOwnable(KivUID self, int count, bool* now);
    void HandOff();

    const bool recursive_;
    const bool by_priority_;
    std::mutex state_;
    KivUID owner_ = 0;
    int count_ = 0;
    bool retired_ = false;
    std::list<Waiter*> waiters_;
};

// A fresh lock core given the caller's initial count (0: free).
int InitLockCore(LockCore& core, int init_count);

}  // namespace kivhost::kernel
