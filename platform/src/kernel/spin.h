// Short waits on another processor: a wait that is usually over within a few hundred cycles
// spins that long before it sleeps, since a sleep and a wake-up cost microseconds.
#pragma once

namespace kivhost::kernel {

// A lock is held for a few instructions; longer spins only pull its cache line away from the
// holder, and its sleepers are woken one at a time anyway.
constexpr int kLockSpins = 10;

// A signal answering a thread that is running elsewhere comes within a wake-up's time of that
// thread (about 10 microseconds); a waiter spins about that long before it sleeps.
constexpr int kSignalSpins = 300;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace kivhost::kernel
