// The framework's monotonic microsecond clock.
#pragma once

#include <cstdint>

namespace quv {

using TimeType = uint64_t;

// Ticks per second of get_time_internal.
extern uint32_t resolution;

// Microseconds since the first call; never decreases.
TimeType get_time_internal();

}  // namespace quv
