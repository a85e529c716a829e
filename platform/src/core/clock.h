// The host's system time. Real time by default; with KIV_CLOCK=virtual it stands still
// and moves forward only when the display advances it, one frame per vertical blank,
// so that timing in tests is exact.
#pragma once

#include <cstdint>

namespace kivhost::clock {

// Microseconds since an arbitrary start, monotonic.
uint64_t NowMicros();

// True when KIV_CLOCK=virtual.
bool IsVirtual();

// Moves the virtual clock forward; no effect on the real clock.
void AdvanceVirtual(uint64_t micros);

// Length of one frame at 60 Hz, the step of the virtual clock per vertical blank.
constexpr uint64_t kFrameMicros = 16667;

}  // namespace kivhost::clock
