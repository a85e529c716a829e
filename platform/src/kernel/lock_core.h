// The lock behind lightweight and named mutexes: an owner with a lock count, recursion on
// request, and a queue of waiters in arrival order or, with the priority attribute, by thread
// priority (arrival order among equals).
//
// One atomic word holds the owner's id, whether anyone is queued and whether a queued waiter
// has been woken and not yet looked, so a lock or unlock that meets no other thread is one
// compare-and-swap. A locker that finds the lock held spins briefly, then queues and sleeps.
// An unlock wakes the first in line, and only when no woken waiter is on its way already; a
// running thread may take a free lock before that waiter runs, which keeps a short lock from
// turning every contended pass into a sleep and a wake-up. Once the first waiter has waited
// longer than kHandOverAfter, the unlock hands the lock to it directly, so no waiter starves.
// The first in line stays awake while the lock passes from thread to thread, so that it goes
// on at once when the lock is free or handed to it, rather than once it is scheduled again
// (which can take milliseconds): until the hand-over time it holds the "woken waiter" mark
// itself and looks whenever the lock is free, then waits for the hand-over. A lock that one
// holder keeps for kHeldLong lets it sleep.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include <kiv/types.h>

#include "kernel/deadline.h"
#include "kernel/object_table.h"
#include "kernel/thread.h"
#include "kernel/wait_queue.h"

namespace kivhost::kernel {

// The caller's id, kept per thread: a thread's id never changes while it runs.
inline KivUID SelfId() {
    thread_local KivUID id = 0;
    if (__builtin_expect(id == 0, 0)) id = CurrentThreadId();
    return id;
}

class LockCore : public KernelObject {
public:
    static constexpr auto kHandOverAfter = std::chrono::milliseconds(1);
    static constexpr auto kHeldLong = std::chrono::microseconds(50);

    LockCore(const char* name, KivUInt32 attr);

    // Takes the lock count times; waits up to the time-out (null: no limit).
    int Lock(int count, KivUsec* timeout);
    // Takes the lock if it is free or frees up within a short spin (when `spin`);
    // KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN when it stays held.
    int LockWithoutSleeping(int count, bool spin) {
        // Inline, the case most calls are: a single lock of a lock that is free and unmarked. It
        // is looked at before the swap, which would take the word from its holder's processor.
        uint64_t free = 0;
        if (count == 1 && !retired_.load(std::memory_order_relaxed) &&
            word_.load(std::memory_order_relaxed) == 0 &&
            word_.compare_exchange_strong(free, uint64_t(SelfId()), std::memory_order_acquire,
                                          std::memory_order_relaxed)) {
            count_ = 1;
            return 0;
        }
        return LockOrSpin(count, spin);
    }
    int TryLock(int count) { return LockWithoutSleeping(count, false); }
    int Unlock(int count) {
        // Inline, the case most calls are: the owner's last unlock.
        const uint64_t self = uint64_t(SelfId());
        if (count != 1 || OwnerOf(word_.load(std::memory_order_relaxed)) != self || count_ != 1)
            return UnlockCounted(count);
        count_ = 0;
        Release(self);
        return 0;
    }

    // For condition waits: gives the lock up entirely and returns the count held, or
    // takes it back with that count (no time limit; returns without it once deleted).
    int ReleaseAll(int* count);
    void Reacquire(int count);

    // Threads waiting for the lock, and whether the first of them spins rather than sleeps
    // (lets tests line waiters up without guessing times).
    size_t WaiterCount();
    bool FirstWaiterAwake();
    void Retire() override;

private:
    struct LockWaiter : WaitQueue::Waiter {
        KivUID thread = 0;
        int count = 0;
    };

    static constexpr uint64_t kOwnerMask = 0xFFFFFFFFu;
    static constexpr uint64_t kQueued = uint64_t(1) << 32;
    static constexpr uint64_t kWaking = uint64_t(1) << 33;

    static uint64_t OwnerOf(uint64_t word) { return word & kOwnerMask; }

    // Queues the caller and sleeps until it holds the lock, the time is up or the lock is
    // deleted.
    int Wait(KivUID self, int count, Deadline& deadline);
    // With the queue locked: takes the lock if it is free, else marks that someone queued;
    // a woken waiter also takes its wake-up back.
    bool TakeOrMarkQueued(KivUID self, bool woken);
    // With the queue locked: parks `me`, awake while it is first in line and the lock passes
    // between threads. Returns as WaitQueue::Park does.
    uint32_t Park(LockWaiter& me, std::unique_lock<std::mutex>& held, Deadline& deadline);
    // With the queue locked: `me` leaves the line; `woken`, when it had been woken.
    void Leave(LockWaiter& me, bool woken);
    int LockOrSpin(int count, bool spin);
    int UnlockCounted(int count);
    void Release(KivUID self) {
        uint64_t w = uint64_t(self);
        if (!word_.compare_exchange_strong(w, 0, std::memory_order_release,
                                           std::memory_order_relaxed))
            ReleaseMarked(w);
    }
    // Frees a lock whose word `w` carries marks besides the owner.
    void ReleaseMarked(uint64_t w);
    void ReleaseQueued();

    const bool recursive_;
    const bool by_priority_;
    std::atomic<uint64_t> word_{0};  // owner id | kQueued | kWaking
    int count_ = 0;                  // read and written by the owner only
    std::atomic<bool> retired_{false};
    WaitQueue queue_;
};

// A fresh lock core given the caller's initial count (0: free).
int InitLockCore(LockCore& core, int init_count);

}  // namespace kivhost::kernel
