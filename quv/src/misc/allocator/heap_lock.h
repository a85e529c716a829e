// The lock of a heap: one atomic exchange each way when nobody waits; a short spin, then a
// wait on the word, when the heap is busy (heap calls are short, so the holder is usually
// done within the spin). It is not a kernel lightweight mutex: the host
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
        for (int spin = 0; spin < kSpins; ++spin) {
            CpuRelax();
            expected = kFree;
            if (state_.load(std::memory_order_relaxed) == kFree &&
                state_.compare_exchange_weak(expected, kLocked, std::memory_order_acquire)) {
                return;
            }
        }
        while (state_.exchange(kContended, std::memory_order_acquire) != kFree) {
            state_.wait(kContended, std::memory_order_relaxed);
        }
    }
    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kContended) state_.notify_one();
    }

private:
    enum : int { kFree = 0, kLocked = 1, kContended = 2 };
    static constexpr int kSpins = 100;

    static void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<int> state_{kFree};
};

}  // namespace quv::memory
