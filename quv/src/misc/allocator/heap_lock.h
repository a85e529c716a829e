// The lock of a heap: one atomic exchange each way when nobody waits, and a wait on the
// word (not a spin) when the heap is busy. It is not a kernel lightweight mutex: the host
// kernel allocates while it holds its object table, and with the framework's operators
// installed that allocation takes a heap lock.
#pragma once

#include <atomic>

namespace quv::memory {

class HeapLock {
public:
    void lock() {
        int expected = kFree;
        if (state_.compare_exchange_strong(expected, kLocked, std::memory_order_acquire)) return;
        while (state_.exchange(kContended, std::memory_order_acquire) != kFree) {
            state_.wait(kContended, std::memory_order_relaxed);
        }
    }
    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kContended) state_.notify_one();
    }

private:
    enum : int { kFree = 0, kLocked = 1, kContended = 2 };
    std::atomic<int> state_{kFree};
};

}  // namespace quv::memory
