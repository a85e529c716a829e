/*
 * Keeps a ring of GL fences in which each ended scene waits on the oldest and takes its slot.
 */
#include "gxm/scenes_in_flight.h"

#include "gxm/gl_device.h"

namespace kivhost::gxm {

ScenesInFlight::~ScenesInFlight() {
    if (!DeviceOpen()) return;
    for (GLsync fence : fences_)
        if (fence) glDeleteSync(fence);
}

void ScenesInFlight::SceneEnded() {
    GLsync& oldest = fences_[next_];
    // Null until the ring has filled, so the first two scenes wait for nothing.
    if (oldest) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % kMost;
}

}  // namespace kivhost::gxm
