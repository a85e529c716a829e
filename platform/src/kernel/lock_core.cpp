#include "kernel/lock_core.h"

#include <kiv/kernel.h>

#include "kernel/spin.h"
#include "kernel/thread.h"

namespace kivhost::kernel {

LockCore::LockCore(const char* name, KivUInt32 attr)
    : KernelObject(name),
      recursive_(attr & KIV_KERNEL_MUTEX_ATTR_RECURSIVE),
      by_priority_(attr & KIV_KERNEL_MUTEX_ATTR_PRIORITY) {}

int InitLockCore(LockCore& core, int init_count) {
    if (init_count < 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    if (init_count == 0) return 0;
    return core.TryLock(init_count);
}

int LockCore::LockOrSpin(int count, bool spin) {
    if (count <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    if (retired_.load(std::memory_order_relaxed)) return KIV_KERNEL_ERROR_WAIT_DELETE;
    const uint64_t self = uint64_t(SelfId());
    uint64_t w = word_.load(std::memory_order_relaxed);
    if (OwnerOf(w) == self) {
        if (!recursive_) return KIV_KERNEL_ERROR_MUTEX_RECURSIVE;
        count_ += count;
        return 0;
    }
    if (count > 1 && !recursive_) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    for (int spins = spin ? kLockSpins : 0;; --spins) {
        // A free lock keeps its marks, so that its next unlock still serves the line.
        if (OwnerOf(w) == 0) {
            if (word_.compare_exchange_weak(w, w | self, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
                count_ = count;
                return 0;
            }
            continue;  // lost the race or failed spuriously: look again
        }
        if (spins <= 0) return KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN;
        CpuRelax();
        w = word_.load(std::memory_order_relaxed);
    }
}

int LockCore::Lock(int count, KivUsec* timeout) {
    Deadline deadline(timeout);
    int rc = LockWithoutSleeping(count, !timeout || *timeout > 0);
    if (rc != KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN) return rc;
    return Wait(SelfId(), count, deadline);
}

bool LockCore::TakeOrMarkQueued(KivUID self, bool woken) {
    const uint64_t keep = woken ? ~kWaking : ~uint64_t(0);
    uint64_t w = word_.load(std::memory_order_relaxed);
    for (;;) {
        if (OwnerOf(w) == 0) {
            if (word_.compare_exchange_weak(w, ((w | kQueued) & keep) | uint64_t(self),
                                            std::memory_order_acquire, std::memory_order_relaxed))
                return true;
            continue;
        }
        uint64_t marked = (w | kQueued) & keep;
        if (marked == w || word_.compare_exchange_weak(w, marked, std::memory_order_relaxed,
                                                       std::memory_order_relaxed))
            return false;
    }
}

void LockCore::Leave(LockWaiter& me, bool woken) {
    queue_.Erase(me);
    if (queue_.empty()) {
        word_.fetch_and(~(kQueued | kWaking), std::memory_order_relaxed);
    } else if (woken) {
        // The wake-up this waiter had passes to the next in line while the lock is free.
        if (OwnerOf(word_.load(std::memory_order_relaxed)) == 0)
            WaitQueue::Wake(*queue_.front());
        else
            word_.fetch_and(~kWaking, std::memory_order_relaxed);
    }
}

int LockCore::Wait(KivUID self, int count, Deadline& deadline) {
    LockWaiter me;
    me.priority = CurrentThreadPriority();
    me.thread = self;
    me.count = count;
    std::unique_lock<std::mutex> held(queue_.lock());
    queue_.Push(me, by_priority_);
    bool woken = false;
    bool time_up = false;
    for (;;) {
        if (retired_.load(std::memory_order_relaxed)) {
            Leave(me, woken);
            return KIV_KERNEL_ERROR_WAIT_DELETE;
        }
        if (TakeOrMarkQueued(self, woken)) {
            count_ = count;
            Leave(me, false);
            return 0;
        }
        if (time_up) {
            Leave(me, false);
            return KIV_KERNEL_ERROR_WAIT_TIMEOUT;
        }
        const uint32_t state = Park(me, held, deadline);
        if (state == WaitQueue::kGranted) return 0;  // handed over, count and all
        woken = state == WaitQueue::kWoken;
        time_up = state == WaitQueue::kParked;
    }
}

uint32_t LockCore::Park(LockWaiter& me, std::unique_lock<std::mutex>& held, Deadline& deadline) {
    using Clock = std::chrono::steady_clock;
    if (queue_.front() != &me) return WaitQueue::Park(me, held, deadline);
    // Before the hand-over time the first waiter claims the wake-up, as if woken and on its way:
    // unlocks then only free the lock, and it looks for itself whenever the lock is free.
    // After it, it leaves the claim, so that the next unlock hands it the lock.
    const bool claim = Clock::now() - me.since < kHandOverAfter;
    if (claim) word_.fetch_or(kWaking, std::memory_order_relaxed);
    uint64_t seen = word_.load(std::memory_order_relaxed);
    Clock::time_point changed = Clock::now();
    bool kept = false;
    const uint32_t state = WaitQueue::ParkAwake(me, held, deadline, [&] {
        const uint64_t w = word_.load(std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        if (claim && (OwnerOf(w) == 0 || now - me.since >= kHandOverAfter)) return false;
        if (w != seen) {
            seen = w;
            changed = now;
            return true;
        }
        kept = now - changed >= kHeldLong;
        return !kept;
    });
    // Woken (the claim, if any, is the waker's now) or handed the lock.
    if (state != WaitQueue::kParked) return state;
    // Stopped by itself, the queue locked again: the lock is free, the hand-over is due, one
    // holder keeps the lock or the time is up.
    if (claim) {
        // An unlock that came while the claim stood only freed the lock, waking nobody: it
        // must be looked at again rather than slept on.
        const uint64_t before = word_.fetch_and(~kWaking, std::memory_order_relaxed);
        if (OwnerOf(before) == 0) return WaitQueue::kWoken;
    }
    if (deadline.Passed()) return WaitQueue::kParked;
    if (kept) return WaitQueue::Park(me, held, deadline);
    return WaitQueue::kWoken;  // to look at the lock again
}

int LockCore::UnlockCounted(int count) {
    if (count <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    const KivUID self = SelfId();
    if (OwnerOf(word_.load(std::memory_order_relaxed)) != uint64_t(self))
        return KIV_KERNEL_ERROR_MUTEX_NOT_OWNED;
    if (count > count_) return KIV_KERNEL_ERROR_MUTEX_UNLOCK_UDF;
    count_ -= count;
    if (count_ == 0) Release(self);
    return 0;
}

void LockCore::ReleaseMarked(uint64_t w) {
    // A woken waiter is on its way and will look at the lock: nobody else needs waking.
    while (w & kWaking) {
        if (word_.compare_exchange_weak(w, w & ~kOwnerMask, std::memory_order_release,
                                        std::memory_order_relaxed))
            return;
    }
    ReleaseQueued();
}

void LockCore::ReleaseQueued() {
    std::lock_guard<std::mutex> guard(queue_.lock());
    // Queued threads change the word only under the queue lock, and no other thread takes a
    // held lock, so the word is ours to store.
    auto* first = static_cast<LockWaiter*>(queue_.front());
    if (!first) {
        word_.store(0, std::memory_order_release);
    } else if (std::chrono::steady_clock::now() - first->since >= kHandOverAfter) {
        count_ = first->count;
        word_.store(uint64_t(first->thread) | (queue_.size() > 1 ? kQueued : 0),
                    std::memory_order_release);
        queue_.Grant(*first);
    } else {
        word_.store(kQueued | kWaking, std::memory_order_release);
        WaitQueue::Wake(*first);
    }
}

int LockCore::ReleaseAll(int* count) {
    const KivUID self = SelfId();
    if (OwnerOf(word_.load(std::memory_order_relaxed)) != uint64_t(self))
        return KIV_KERNEL_ERROR_MUTEX_NOT_OWNED;
    *count = count_;
    count_ = 0;
    Release(self);
    return 0;
}

void LockCore::Reacquire(int count) {
    if (LockWithoutSleeping(count, true) == 0) return;
    Deadline unlimited(nullptr);
    Wait(SelfId(), count, unlimited);
}

size_t LockCore::WaiterCount() {
    std::lock_guard<std::mutex> guard(queue_.lock());
    return queue_.size();
}

bool LockCore::FirstWaiterAwake() {
    std::lock_guard<std::mutex> guard(queue_.lock());
    return queue_.front() && queue_.front()->awake;
}

void LockCore::Retire() {
    std::lock_guard<std::mutex> guard(queue_.lock());
    retired_.store(true, std::memory_order_relaxed);
    queue_.WakeAll();
}

}  // namespace kivhost::kernel
