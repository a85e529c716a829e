// The lock of a heap: one compare-and-swap to take it and one exchange to release it. Heap
// calls are short, so a waiter spins briefly for the holder to finish; past that it marks
// that sleepers wait and sleeps on the lock's word, and the release that finds the mark wakes
// one of them. It is not a kernel lightweight mutex: the host kernel allocates while it holds
// its object table, and with the framework's operators installed that allocation takes a heap
// lock.
#pragma once

#include <atomic>

namespace quv::memory {

class HeapLock {
public:
    void lock() {
        int free = kFree;
        if (__builtin_expect(state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire,
                                                            std::memory_order_relaxed),
                             1))
            return;
        WaitAndLock();
    }
    void unlock() {
        if (__builtin_expect(state_.exchange(kFree, std::memory_order_release) == kHeld, 1)) return;
        state_.notify_one();
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kHeld = 1;
    static constexpr int kHeldWithSleepers = 2;

    void WaitAndLock();

    std::atomic<int> state_{kFree};
};

}  // namespace quv::memory
