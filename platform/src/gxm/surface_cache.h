// GL render targets that stand for colour surfaces in memory, and the depth-stencil buffers of
// scenes. Memory stays the truth: a scene starts from the surface's memory unless it still holds
// what the last scene read back, and it ends by reading the pixels back in the surface's layout
// (or by putting that off until the memory is looked at).
#pragma once

#include <kiv/gxm.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "gxm/deferred_read_back.h"
#include "gxm/gl_device.h"

namespace kivhost::gxm {

struct SurfaceTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    uint32_t width = 0, height = 0;
    // Whether the memory may still hold our last read-back, and what tells: the memory's write
    // stamp taken after that read-back, or its hash then where its writes are not tracked
    // (stamp 0).
    bool read_back = false;
    uint64_t stamp = 0;
    uint64_t hash = 0;
    // The last read-back, put off until the memory is looked at (made on first use).
    std::unique_ptr<PutOffReadBack> put_off;
};

class SurfaceCache {
public:
    SurfaceCache() = default;
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;
    ~SurfaceCache();

    // The target for the surface's render area, loaded from memory when the memory changed; the
    // scene's sync object stands for the display's hold on the surface.
    SurfaceTexture* Acquire(const KivGxmColorSurface& surface, uint32_t width, uint32_t height,
                            const KivGxmSyncObject* sync);
    // Attaches the depth-stencil buffer keyed by the record (or none) to the target.
    void AttachDepthStencil(SurfaceTexture* target, const KivGxmDepthStencilSurface* depth,
                            bool* cleared_needed);
    // Reads the render area back into the surface's memory, now or when it is looked at.
    void ReadBack(SurfaceTexture* target, const KivGxmColorSurface& surface);

private:
    void ReadBackNow(SurfaceTexture* target, const KivGxmColorSurface& surface, size_t bytes);

    using Key = std::tuple<void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    std::map<Key, SurfaceTexture> targets_;
    std::map<std::tuple<const void*, uint32_t, uint32_t>, GLuint> depth_buffers_;
    std::vector<uint8_t> scratch_;
};

// Bytes the surface's pixels take in memory (for change detection), and the conversions between
// its layout and plain RGBA rows of the render area.
size_t SurfaceMemoryBytes(const KivGxmColorSurface& surface);
void SurfaceToRgba(const KivGxmColorSurface& surface, uint32_t width, uint32_t height,
                   uint8_t* rgba);
void RgbaToSurface(const uint8_t* rgba, uint32_t width, uint32_t height,
                   const KivGxmColorSurface& surface);

}  // namespace kivhost::gxm
