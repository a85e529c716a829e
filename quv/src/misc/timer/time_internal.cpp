#include "misc/timer/time_internal.h"

#include <kiv/kernel.h>

namespace quv {

uint32_t resolution = 1000000;

TimeType get_time_internal() {
    // Read once, on the first call; every later call measures from it.
    static const TimeType first = kivKernelGetSystemTimeWide();
    return kivKernelGetSystemTimeWide() - first;
}

}  // namespace quv
