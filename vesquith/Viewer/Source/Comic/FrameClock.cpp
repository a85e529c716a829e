// The kernel's last frame time.
#include "Comic/FrameClock.h"

#include "Kernel/AppKernel.h"

float KernelFrameMilliseconds() {
    AppKernel* kernel = AppKernel::ms_pSingleton;
    return kernel ? kernel->GetFrameTime() : 0.0f;
}

float KernelFrameSeconds() {
    return KernelFrameMilliseconds() * 0.001f;
}
