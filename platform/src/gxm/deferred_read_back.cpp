#include "gxm/deferred_read_back.h"

#include <unistd.h>

#include <cstring>
#include <memory>

#include "display/screen.h"
#include "display/window.h"
#include "gxm/display_queue.h"
#include "gxm/surface_cache.h"
#include "gxm/write_tracker.h"

namespace kivhost::gxm {
namespace {

// Calls gap(offset, bytes) for each run of the dropped pages' bytes that lies outside the
// render area's rows, offsets counted from the first page.
template <class Gap>
void ForEachGap(const PutOffReadBack& r, Gap gap) {
    const size_t row = size_t(r.stride) * 4, pixels = size_t(r.width) * 4;
    size_t at = 0;
    for (size_t y = 0, start = r.data - r.first_page; y < r.height; ++y, start += row) {
        if (start > at) gap(at, start - at);
        at = start + pixels;
    }
    const size_t total = r.end - r.first_page;
    if (total > at) gap(at, total - at);
}

struct Reading {
    GLsync fence;
    const PutOffReadBack* from;
    uint8_t* pages;
};

// On the tracker's thread, in the shared context: the target's pixels once its scene is done.
void ReadPixels(void* argument) {
    const Reading& job = *static_cast<const Reading*>(argument);
    const PutOffReadBack& r = *job.from;
    if (job.fence) {
        glClientWaitSync(job.fence, 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(job.fence);
    }
    // Frame buffer objects are not shared between contexts; textures are.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.texture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(r.stride));
    glReadPixels(0, 0, GLsizei(r.width), GLsizei(r.height), GL_RGBA, GL_UNSIGNED_BYTE,
                 job.pages + (r.data - r.first_page));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

// The dropped pages' contents, made at their first touch.
void FillPages(void* context, uint8_t* pages) {
    PutOffReadBack& r = *static_cast<PutOffReadBack*>(context);
    Reading job{nullptr, &r, pages};
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        job.fence = r.fence;
        r.fence = nullptr;
        r.dropped = false;
    }
    // The device closes only after its targets are filled; should it be gone, the pixels
    // read as black.
    if (!WithSharedContext(ReadPixels, &job)) std::memset(pages, 0, r.end - r.first_page);
    size_t next = 0;
    ForEachGap(r, [&](size_t offset, size_t bytes) {
        std::memcpy(pages + offset, r.kept.data() + next, bytes);
        next += bytes;
    });
    display::MemoryFilled(reinterpret_cast<const void*>(r.first_page), r.end - r.first_page, pages);
}

bool Dropped(PutOffReadBack& r) {
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.dropped;
}

void FillNow(const PutOffReadBack& r) {
    FillDroppedPages(reinterpret_cast<const void*>(r.first_page), r.end - r.first_page);
}

}  // namespace

bool DeferReadBack(SurfaceTexture* target, const KivGxmColorSurface& s) {
    if (s.type != KIV_GXM_COLOR_SURFACE_LINEAR || s.format == KIV_GXM_COLOR_FORMAT_U8_A ||
        !CanDropPages() || display::WindowOpen()) {
        return false;
    }
    const uintptr_t data = uintptr_t(s.data);
    const uintptr_t last =
        data + (size_t(target->height - 1) * s.strideInPixels + target->width) * 4;
    // Only frame buffers: other surfaces are drawn to be used, most often in the next scene.
    if (!display::WasFrameBuffer(s.data, last - data)) return false;
    if (!target->put_off) target->put_off = std::make_unique<PutOffReadBack>();
    PutOffReadBack& r = *target->put_off;
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.dropped) {
            // Untouched since the last scene: the fill reads this one's pixels instead.
            glDeleteSync(r.fence);
            r.fence = fence;
            return true;
        }
    }
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first_page = data & ~(page - 1), end = (last + page - 1) & ~(page - 1);
    // Other put-off read-backs over these pages are made first, and this one's own fill, should
    // it be under way, is waited for: the bytes kept must be the memory's.
    FillDroppedPages(reinterpret_cast<const void*>(first_page), end - first_page);
    r.texture = target->texture;
    r.width = target->width;
    r.height = target->height;
    r.stride = s.strideInPixels;
    r.data = data;
    r.first_page = first_page;
    r.end = end;
    r.kept.clear();
    ForEachGap(r, [&](size_t offset, size_t bytes) {
        const auto* from = reinterpret_cast<const uint8_t*>(first_page + offset);
        r.kept.insert(r.kept.end(), from, from + bytes);
    });
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.fence = fence;
        r.dropped = true;
    }
    const auto* begin = reinterpret_cast<const void*>(first_page);
    // Told first, so that the screen never reads the memory while its pages are dropped.
    display::MemoryDeferred(begin, end - first_page);
    if (DropPages(begin, end - first_page, FillPages, &r)) return true;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.dropped = false;
        r.fence = nullptr;
    }
    glDeleteSync(fence);
    display::MemoryFilled(begin, end - first_page, static_cast<const uint8_t*>(begin));
    return false;
}

void KeepShownFrame(SurfaceTexture* target, const KivGxmSyncObject* sync) {
    if (!target->put_off || !Dropped(*target->put_off)) return;
    const PutOffReadBack& r = *target->put_off;
    // A queued entry may still show the memory (or write into it, as debug text is written):
    // it must find the earlier scene's pixels.
    if (display::FrameWaitsFor(reinterpret_cast<const void*>(r.first_page), r.end - r.first_page) ||
        DisplayWillShow(sync)) {
        FillNow(r);
    }
}

void FinishReadBack(SurfaceTexture* target) {
    if (target->put_off) FillNow(*target->put_off);
}

}  // namespace kivhost::gxm
