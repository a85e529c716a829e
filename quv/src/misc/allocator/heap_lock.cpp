#include "misc/allocator/heap_lock.h"

namespace quv::memory {

namespace {

// About a microsecond: most holders are done by then, and a longer spin only takes the
// processor from a preempted holder.
constexpr int kSpins = 40;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void HeapLock::WaitAndLock() {
    for (int spin = 0; spin < kSpins; ++spin) {
        int free = kFree;
        if (state_.load(std::memory_order_relaxed) == kFree &&
            state_.compare_exchange_weak(free, kHeld, std::memory_order_acquire,
                                         std::memory_order_relaxed))
            return;
        CpuRelax();
    }
    // Taken with the sleepers' mark from here on: this thread cannot tell whether others
    // still sleep, so its release wakes one to look.
    while (state_.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
        state_.wait(kHeldWithSleepers, std::memory_order_relaxed);
}

}  // namespace quv::memory
