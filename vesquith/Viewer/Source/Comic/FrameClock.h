// The kernel's last frame time in seconds, 0 before the kernel runs.
#pragma once

float KernelFrameSeconds();
