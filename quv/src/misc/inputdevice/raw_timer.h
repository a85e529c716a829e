// A stopwatch on the framework's microsecond clock.
#pragma once

#include "misc/timer/time_internal.h"

namespace quv {

class RawTimer {
public:
    RawTimer() : _start(get_time_internal()) {}
    void start() { _start = get_time_internal(); }
    // Since the last start.
    float milliseconds() const {
        return static_cast<float>(get_time_internal() - _start) / 1000000.0f * 1000.0f;
    }
    // Whole milliseconds, as the gesture timings compare them.
    uint32_t elapsed_ms() const { return static_cast<uint32_t>(milliseconds()); }

private:
    TimeType _start;
};

}  // namespace quv
