#include "common/frame_count.h"

#include <atomic>

namespace quv::common {
namespace {
// Written by the main thread only; relaxed atomics let other threads read it.
std::atomic<uint32_t> s_frame_count{0};
}  // namespace

uint32_t FrameCount() {
    return s_frame_count.load(std::memory_order_relaxed);
}

namespace internal {

void IncrFrameCount() {
    s_frame_count.store(s_frame_count.load(std::memory_order_relaxed) + 1,
                        std::memory_order_relaxed);
}

void ResetFrameCount() {
    s_frame_count.store(0, std::memory_order_relaxed);
}

}  // namespace internal
}  // namespace quv::common
