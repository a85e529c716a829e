// The number of frames shown since graphics start-up.
#pragma once

#include <cstdint>

namespace quv::common {

uint32_t FrameCount();

namespace internal {
// Once per frame, by the graphics swap.
void IncrFrameCount();
// By graphics start-up.
void ResetFrameCount();
}  // namespace internal

}  // namespace quv::common
