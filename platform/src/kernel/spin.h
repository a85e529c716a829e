// Short waits on another processor: a wait that is usually over within a few hundred cycles
// spins that long before it sleeps, since a sleep and a wake-up cost microseconds.
#pragma once

namespace kivhost::kernel {

constexpr int kSpinsBeforeSleep = 100;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace kivhost::kernel
