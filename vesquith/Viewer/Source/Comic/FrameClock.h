// The kernel's last frame time, 0 before the kernel runs.
#pragma once

float KernelFrameSeconds();
float KernelFrameMilliseconds();
