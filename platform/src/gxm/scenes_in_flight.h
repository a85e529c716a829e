// The scenes a context has handed to the GL that may not have been drawn yet. A GPU's driver
// lets the CPU run only a frame or two ahead of the GPU; the software rasteriser keeps every
// scene it is handed, and once it holds as many as it can, each new scene waits for the scene in
// its first slot and takes that slot, so that from then on every scene waits for the one handed
// over just before it and preparing a scene no longer overlaps rasterising the last. Bounding
// the scenes in flight here keeps the rasteriser below that.
#pragma once

#include <GLES3/gl32.h>

#include <array>
#include <cstddef>

namespace kivhost::gxm {

class ScenesInFlight {
public:
    // Scenes that may be in flight at once, the one just ended among them.
    static constexpr size_t kMost = 2;

    ScenesInFlight() = default;
    ScenesInFlight(const ScenesInFlight&) = delete;
    ScenesInFlight& operator=(const ScenesInFlight&) = delete;
    ~ScenesInFlight();

    // After a scene's last command: waits until the oldest of kMost scenes in flight is drawn,
    // then counts the ended scene in.
    void SceneEnded();

private:
    std::array<GLsync, kMost> fences_{};
    size_t next_ = 0;  // the slot of the oldest scene, and of the next
};

}  // namespace kivhost::gxm
