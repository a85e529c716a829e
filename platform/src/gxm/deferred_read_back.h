// Read-backs put off until something looks at the memory. When no window shows the frames, a
// scene's pixels in a frame buffer stay in its GL target and the pages of the surface are
// dropped; the first touch of them, by any thread or by the kernel, has the write tracker's
// thread read the pixels back through a context of its own, so that the memory then holds
// exactly what reading back at the scene's end would have left, row padding and neighbouring
// data included.
#pragma once

#include <kiv/gxm.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "gxm/gl_device.h"

namespace kivhost::gxm {

struct SurfaceTexture;

// What a target's put-off read-back needs, shared with the tracker's thread.
struct PutOffReadBack {
    std::mutex mutex;
    bool dropped = false;    // the pages wait for a fill that has not begun
    GLsync fence = nullptr;  // the last scene's end, while dropped
    GLuint texture = 0;
    uint32_t width = 0, height = 0, stride = 0;  // the render area; a row's pixels in memory
    uintptr_t data = 0;                          // the surface's first pixel
    uintptr_t first_page = 0, end = 0;           // the dropped pages
    std::vector<uint8_t> kept;                   // their bytes the read-back does not write
};

// Puts off reading the target's render area back into the surface's memory; false when it must
// be read back now (a window shows every frame, the surface is not a recent frame buffer or not
// linear colour, or the kernel cannot drop pages).
bool DeferReadBack(SurfaceTexture* target, const KivGxmColorSurface& surface);

// Before a scene draws into the target again (waiting, on the hardware, for the scene's sync
// object): memory whose read-back is still put off is made now, from what the target holds,
// when the screen shows it, is to show it, or a display queue entry still to run shows it.
void KeepShownFrame(SurfaceTexture* target, const KivGxmSyncObject* sync);

// Makes the put-off read-back of the target now (before its GL objects go).
void FinishReadBack(SurfaceTexture* target);

}  // namespace kivhost::gxm
