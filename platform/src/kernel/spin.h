// Short waits on another processor: a wait that is usually over within a few hundred cycles
// spins that long before it sleeps, since a sleep and a wake-up cost microseconds.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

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

// One step of a spin for a signal from another thread: a pause, and every 64th step a yield
// of the processor. On a busy machine the thread that will signal is often waiting for this
// very processor (a woken thread tends to run where its waker ran), and a spin of pauses
// alone would keep it off until the spin gives up and sleeps.
inline void SpinStep(int spins) {
    constexpr int kYieldEvery = 64;
    if (spins % kYieldEvery == kYieldEvery - 1)
        std::this_thread::yield();
    else
        CpuRelax();
}

// How long to spin on one object for a signal from another thread. A signal answering a
// thread that runs elsewhere comes within microseconds, and spinning for it saves both
// threads a sleep and a wake-up; a signal from a thread that must first be woken, or that
// works for long, comes later, and spinning for it only takes a processor from others. So
// waits met while spinning lengthen the spin toward twice what they took, and so do waits
// that slept but whose signal came within the longest spin: two threads that answer each
// other would otherwise each sleep because the other slept, and never learn that a longer
// spin meets the answer. Waits that slept longer shorten it slowly.
class AdaptiveSpin {
public:
    static constexpr int kNever = INT_MAX;  // a wait no spin here would have met

    int Limit() const {
        return std::min(kMaxSpins, 2 * estimate_.load(std::memory_order_relaxed) + kMinSpins);
    }
    void MetAfter(int spins) {
        Move(std::max(spins, estimate_.load(std::memory_order_relaxed)), 2);
    }
    // A wait that slept, with the spins its whole wait was worth (kNever when it timed out or
    // its object went away).
    void Slept(int spins_worth) {
        if (spins_worth <= kMaxSpins)
            MetAfter(spins_worth);
        else
            Move(0, 16);
    }

    // What a wait that spun `spun` times in `spinning` and was met `waited` after it began
    // was worth in spins: the spin's rate over the whole wait.
    static int SpinsWorth(int spun, std::chrono::nanoseconds spinning,
                          std::chrono::nanoseconds waited) {
        if (spun <= 0 || spinning.count() <= 0) return kNever;
        const double worth = double(spun) * double(waited.count()) / double(spinning.count());
        return worth > kMaxSpins ? kNever : int(worth);
    }

private:
    static constexpr int kMinSpins = 16;
    static constexpr int kMaxSpins = 1200;  // about 50 microseconds here

    // Relaxed and unlocked: concurrent waiters may lose each other's updates, which only
    // delays the estimate.
    void Move(int toward, int steps) {
        int e = estimate_.load(std::memory_order_relaxed);
        estimate_.store(e + (toward - e) / steps, std::memory_order_relaxed);
    }

    std::atomic<int> estimate_{kMaxSpins / 2};
};

// One wait's spin on an object, timed, so that the wait can tell the object's estimate what
// a spin would have had to be should it go on to sleep.
class SpinRound {
public:
    using Clock = std::chrono::steady_clock;

    explicit SpinRound(AdaptiveSpin& spin)
        : spin_(spin), limit_(spin.Limit()), began_(Clock::now()) {}

    // Spins until `take()` succeeds (true), or stops at the limit or once `stop()` holds, as
    // the wait goes to sleep (false).
    template <class Take, class Stop>
    bool Spin(Take take, Stop stop) {
        int spins = 0;
        while (spins < limit_ && !stop()) {
            SpinStep(spins);
            ++spins;
            if (take()) {
                spin_.MetAfter(spins);
                return true;
            }
        }
        spun_ = spins;
        asleep_ = Clock::now();
        return false;
    }
    // The sleeping wait was handed what it waited for at `granted`. The time the sleeper took
    // to wake up is left out: what a spin would have had to cover ends with the signal, and a
    // wake-up that takes long (idle processors sleep deeply) would otherwise count the wait
    // beyond any spin and shorten the spin until every wait sleeps.
    void Woke(Clock::time_point granted) {
        spin_.Slept(AdaptiveSpin::SpinsWorth(spun_, asleep_ - began_, granted - began_));
    }
    // The sleeping wait timed out or its object went away.
    void GaveUp() { spin_.Slept(AdaptiveSpin::kNever); }

private:
    AdaptiveSpin& spin_;
    const int limit_;
    const Clock::time_point began_;
    Clock::time_point asleep_;
    int spun_ = 0;
};

}  // namespace kivhost::kernel
