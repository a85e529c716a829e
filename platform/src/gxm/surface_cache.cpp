/*
 * Draws scenes into GL textures and moves their pixels to and from the memory of the colour
 * surfaces they stand for. Acquire finds or makes the texture, loads it when memory no longer
 * matches it, and leaves its framebuffer bound; AttachDepthStencil relies on that binding, so it
 * has to follow. ReadBack closes the cycle: it sends the pixels to memory, or has that put off,
 * and records the stamp or hash that the next Acquire compares. Pixels pass through scratch_ as
 * plain RGBA rows, except for linear four-byte surfaces, which are read straight into memory.
 */
#include "gxm/surface_cache.h"

#include "gxm/content_hash.h"
#include "gxm/memory_layout.h"
#include "gxm/write_tracker.h"

namespace kivhost::gxm {
namespace {

// A type that is neither tiled nor swizzled counts as linear.
MemoryOrder OrderOf(const KivGxmColorSurface& s) {
    if (s.type == KIV_GXM_COLOR_SURFACE_TILED) return MemoryOrder::kTiled;
    if (s.type == KIV_GXM_COLOR_SURFACE_SWIZZLED) return MemoryOrder::kSwizzled;
    return MemoryOrder::kLinear;
}

size_t PixelBytes(const KivGxmColorSurface& s) {
    return s.format == KIV_GXM_COLOR_FORMAT_U8_A ? 1 : 4;
}

uint32_t GridHeight(const KivGxmColorSurface& s) {
    return s.height;
}

// Whether the memory may have been written (by the CPU or another target) since the target's
// last read-back.
bool Written(const SurfaceTexture& target, const KivGxmColorSurface& s) {
    const size_t bytes = SurfaceMemoryBytes(s);
    // A stamp of 0 means writes here are not tracked, so the whole surface has to be hashed to
    // notice a change.
    if (target.stamp != 0) return WriteStamp(s.data, bytes) != target.stamp;
    return HashBytes(s.data, bytes) != target.hash;
}

}  // namespace

size_t SurfaceMemoryBytes(const KivGxmColorSurface& s) {
    return GridElements(OrderOf(s), s.width, s.height, s.strideInPixels) * PixelBytes(s);
}

// The output must have room for width * height * 4 bytes, packed without row padding.
void SurfaceToRgba(const KivGxmColorSurface& s, uint32_t width, uint32_t height, uint8_t* rgba) {
    const auto* memory = static_cast<const uint8_t*>(s.data);
    if (PixelBytes(s) == 4) {
        OrderedToLinear(OrderOf(s), memory, s.strideInPixels, GridHeight(s), rgba, width, height,
                        4);
        return;
    }
    // Alpha-only surfaces are first put in plain rows at one byte a pixel, then widened: a stored
    // 200 becomes 0, 0, 0, 200.
    std::vector<uint8_t> alpha(size_t(width) * height);
    OrderedToLinear(OrderOf(s), memory, s.strideInPixels, GridHeight(s), alpha.data(), width,
                    height, 1);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
        rgba[i * 4 + 3] = alpha[i];
    }
}

void RgbaToSurface(const uint8_t* rgba, uint32_t width, uint32_t height,
                   const KivGxmColorSurface& s) {
    auto* memory = static_cast<uint8_t*>(s.data);
    if (PixelBytes(s) == 4) {
        LinearToOrdered(OrderOf(s), rgba, width, height, memory, s.strideInPixels, GridHeight(s),
                        4);
        return;
    }
    std::vector<uint8_t> alpha(size_t(width) * height);
    // Colour has no place in an alpha-only surface, so a pixel 10, 20, 30, 200 is stored as the
    // single byte 200.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    LinearToOrdered(OrderOf(s), alpha.data(), width, height, memory, s.strideInPixels,
                    GridHeight(s), 1);
}

SurfaceCache::~SurfaceCache() {
    // Put-off read-backs are finished first, while their textures and framebuffers have not been
    // deleted yet.
    for (auto& [key, target] : targets_) FinishReadBack(&target);
    if (!DeviceOpen()) return;
    for (auto& [key, target] : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
    }
    for (auto& [key, buffer] : depth_buffers_) glDeleteRenderbuffers(1, &buffer);
}

SurfaceTexture* SurfaceCache::Acquire(const KivGxmColorSurface& s, uint32_t width, uint32_t height,
                                      const KivGxmSyncObject* sync) {
    // The render size is part of the key, so the same memory drawn at two sizes has two targets,
    // kept in step through memory.
    const Key key{s.data, s.format, s.type, width, height, s.strideInPixels};
    // Map entries do not move when others are added, so the pointer handed out stays valid as the
    // cache grows.
    SurfaceTexture& target = targets_[key];
    // Texture 0 marks an entry just made by the lookup. The storage can be of fixed size because a
    // different size would be a different key.
    if (target.texture == 0) {
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(width), GLsizei(height));
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture,
                               0);
        target.width = width;
        target.height = height;
    }
    KeepShownFrame(&target, sync);
    if (!target.read_back || Written(target, s)) {
        scratch_.resize(size_t(width) * height * 4);
        SurfaceToRgba(s, width, height, scratch_.data());
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), GL_RGBA,
                        GL_UNSIGNED_BYTE, scratch_.data());
        // The scene may now draw over the texture, so until the next ReadBack it cannot be taken
        // to match memory; another Acquire before that loads again.
        target.read_back = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return &target;
}

void SurfaceCache::AttachDepthStencil(SurfaceTexture* target,
                                      const KivGxmDepthStencilSurface* depth, bool* clear_needed) {
    *clear_needed = false;
    GLuint buffer = 0;
    if (depth && depth->enabled) {
        // The depth memory's address names the buffer, or the stencil's when there is no depth.
        // The target's size is in the key too, since the buffer is made at that size.
        const void* owner = depth->depthData ? depth->depthData : depth->stencilData;
        GLuint& slot = depth_buffers_[{owner, target->width, target->height}];
        if (slot == 0) {
            glGenRenderbuffers(1, &slot);
            glBindRenderbuffer(GL_RENDERBUFFER, slot);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(target->width),
                                  GLsizei(target->height));
            *clear_needed = true;
        }
        buffer = slot;
        // Old contents are kept only when the record forces a load; a buffer made just now needs a
        // clear either way, as its contents are undefined.
        if (depth->forceLoadMode != KIV_GXM_DEPTH_STENCIL_FORCE_LOAD_ENABLED) *clear_needed = true;
    }
    // With no enabled record the buffer is 0, which detaches what an earlier scene left on this
    // framebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer);
}

void SurfaceCache::ReadBack(SurfaceTexture* target, const KivGxmColorSurface& s) {
    const size_t bytes = SurfaceMemoryBytes(s);
    const bool put_off = DeferReadBack(target, s);
    if (!put_off) ReadBackNow(target, s, bytes);
    // The read-back's own writes are in the stamp; any later write changes it.
    target->stamp = WriteStamp(s.data, bytes);
    // Hashing reads the whole surface, so it is done only where no stamp can tell. After a put-off
    // the pixels are not in memory yet, and a hash would describe the old ones.
    if (target->stamp == 0 && !put_off) target->hash = HashBytes(s.data, bytes);
    target->read_back = true;
}

void SurfaceCache::ReadBackNow(SurfaceTexture* target, const KivGxmColorSurface& s, size_t bytes) {
    // The driver writes the memory holding its locks: dropped pages are filled before.
    FillDroppedPages(s.data, bytes);
    // The read-back writes (nearly) every page of the surface: counted written up front, they take
    // no write fault each.
    MarkWritten(s.data, bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (OrderOf(s) == MemoryOrder::kLinear && PixelBytes(s) == 4) {
        // Linear colour rows go straight into memory at the surface's stride.
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(s.strideInPixels));
        // With a width of 960 and a stride of 1024, each row starts 4096 bytes after the last and
        // the 64 pixels between are left alone.
        glReadPixels(0, 0, GLsizei(target->width), GLsizei(target->height), GL_RGBA,
                     GL_UNSIGNED_BYTE, s.data);
        // Left set, the row length would space out later reads into scratch_, which is sized for
        // packed rows, and they would run past its end.
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    } else {
        scratch_.resize(size_t(target->width) * target->height * 4);
        glReadPixels(0, 0, GLsizei(target->width), GLsizei(target->height), GL_RGBA,
                     GL_UNSIGNED_BYTE, scratch_.data());
        RgbaToSurface(scratch_.data(), target->width, target->height, s);
    }
}

}  // namespace kivhost::gxm
