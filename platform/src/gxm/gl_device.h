// The EGL display and GLES 3.2 context every GPU call draws with.
#pragma once

#include <GLES3/gl32.h>

namespace kivhost::gxm {

// Opens the display (surfaceless by default) and creates the context; false when EGL or a
// GLES 3.2 context is not available. Idempotent.
bool OpenDevice();
void CloseDevice();
bool DeviceOpen();
// Makes the context current on the calling thread; false when no device is open.
bool MakeCurrent();
// Runs `work` on a thread other than the drawing thread with a context of its own that shares
// the device context's textures and sync objects; false (nothing run) when no device is open.
// The device stays open while it runs.
bool WithSharedContext(void (*work)(void*), void* argument);

}  // namespace kivhost::gxm
