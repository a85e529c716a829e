#include "misc/allocator/heap_lock.h"

#include <chrono>
#include <thread>

namespace quv::memory {

namespace {

constexpr int kSpinsPerRound = 100;
constexpr int kYieldRounds = 50;
constexpr auto kSleepStep = std::chrono::microseconds(50);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void HeapLock::WaitAndLock() {
    for (int round = 0;; ++round) {
        for (int spin = 0; spin < kSpinsPerRound; ++spin) {
            if (!state_.load(std::memory_order_relaxed) &&
                !state_.exchange(true, std::memory_order_acquire)) {
                return;
            }
            CpuRelax();
        }
        if (round < kYieldRounds) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kSleepStep);
        }
    }
}

}  // namespace quv::memory
