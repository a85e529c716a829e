// Short waits on another processor: a wait that is usually over within a few hundred cycles
// spins that long before it sleeps, since a sleep and a wake-up cost microseconds.
#pragma once

#include <algorithm>
#include <atomic>

namespace kivhost::kernel {

// A lock is held for a few instructions; longer spins only pull its cache line away from the
// holder, and its sleepers are woken one at a time anyway.
constexpr int kLockSpins = 10;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// How long to spin on one object for a signal from another thread. A signal answering a
// thread that runs elsewhere comes within microseconds, and spinning for it saves both
// threads a sleep and a wake-up; a signal from a thread that must first be woken, or that
// works for long, comes later, and spinning for it only takes a processor from others. So
// waits met while spinning lengthen the spin toward twice what they took, and waits that had
// to sleep shorten it slowly.
class AdaptiveSpin {
public:
    int Limit() const {
        return std::min(kMaxSpins, 2 * estimate_.load(std::memory_order_relaxed) + kMinSpins);
    }
    void MetAfter(int spins) {
        Move(std::max(spins, estimate_.load(std::memory_order_relaxed)), 2);
    }
    void Slept() { Move(0, 16); }

private:
    static constexpr int kMinSpins = 16;
    static constexpr int kMaxSpins = 600;  // about 20 microseconds here

    // Relaxed and unlocked: concurrent waiters may lose each other's updates, which only
    // delays the estimate.
    void Move(int toward, int steps) {
        int e = estimate_.load(std::memory_order_relaxed);
        estimate_.store(e + (toward - e) / steps, std::memory_order_relaxed);
    }

    std::atomic<int> estimate_{kMaxSpins / 2};
};

}  // namespace kivhost::kernel
