// Timer: "%.3fms: %s" at the end of its scope.
#include "Os/Timer.h"

#include <kiv/kernel.h>

#include <cstdio>
#include <cstring>

#include "Fp/FwBaseAssert.h"

Timer::Timer(const char* name) : m_start(kivKernelGetSystemTimeLow()) {
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

Timer::~Timer() {
    const int32_t elapsed = int32_t(kivKernelGetSystemTimeLow() - m_start);
    FwBasePrintf("%.3fms: %s\n", double(elapsed) * 0.001, m_name);
}
