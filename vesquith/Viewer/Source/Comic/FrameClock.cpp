// The kernel's last frame time in seconds.
#include "Comic/FrameClock.h"

#include "Kernel/AppKernel.h"

float KernelFrameSeconds() {
    AppKernel* kernel = AppKernel::ms_pSingleton;
    return kernel ? kernel->GetFrameTime() * 0.001f : 0.0f;
}
