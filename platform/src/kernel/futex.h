// Sleeping and waking on a 32-bit word through the Linux futex call, private to the process.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>

namespace kivhost::kernel {

// Sleeps while `word` holds `expected`, until woken or the steady clock passes `until` (null:
// no limit). Wake-ups may be spurious: callers check their condition again.
inline void FutexWait(const std::atomic<uint32_t>& word, uint32_t expected, const timespec* until) {
    syscall(SYS_futex, &word, FUTEX_WAIT_BITSET_PRIVATE, expected, until, nullptr,
            FUTEX_BITSET_MATCH_ANY);
}

inline void FutexWakeOne(const std::atomic<uint32_t>& word) {
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1);
}

}  // namespace kivhost::kernel
