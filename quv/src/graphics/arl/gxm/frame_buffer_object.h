// Off-screen render targets: render buffers, frame-buffer objects with their attachments and
// render targets by size, and the stack of frame-buffer bindings.
#pragma once

#include <map>
#include <utility>

#include "graphics/arl/gxm/texture_object.h"

namespace quv::graph::arl {

// Colour or depth storage that is never sampled.
class RenderBufferObject {
public:
    explicit RenderBufferObject(quv::common::SharedPtr<VramAllocator> alloc);
    // Colour formats get colour surface 0, depth formats a depth-stencil record.
    void storage(ImageMode format, unsigned width, unsigned height);
    const KivGxmColorSurface* GetColorSurface() const {
        return m_gxm_surf.m_color_surface[0].m_ptr;
    }
    const KivGxmDepthStencilSurface* GetDepthStencilSurface() const {
        return m_gxm_surf.m_depth_stencil_surface.m_ptr;
    }

    GxmSurfaceUnion m_gxm_surf;
};

enum Attachment : uint32_t {
    COLOR_ATTACHMENT0 = 0,
    DEPTH_ATTACHMENT = 1,
    STENCIL_ATTACHMENT = 2,
    MAX_ATTACHMENTS = 3,
};

class FrameBufferObject {
public:
    struct Attached {
        int32_t m_level = 0;
        quv::math::v2i m_size{0, 0};
        quv::common::SharedPtr<Texture2D> m_texture;
        quv::common::SharedPtr<RenderBufferObject> m_render_buffer;
    };

    FrameBufferObject() = default;
    ~FrameBufferObject();
    FrameBufferObject(const FrameBufferObject&) = delete;
    FrameBufferObject& operator=(const FrameBufferObject&) = delete;

    // Makes the render target of exactly (width, height) current, creating it once.
    void PrepareRenderTarget(int width, int height);
    // Attaches a texture level (dropping any render buffer of that attachment).
    void AttachTexture(Attachment a, quv::common::SharedPtr<Texture2D> tex, int level);
    void AttachRenderBuffer(Attachment a, quv::common::SharedPtr<RenderBufferObject> rb);
    // The colour surface of the colour attachment, made on first use; null without one.
    const KivGxmColorSurface* GetRawColorSurface();
    // The depth attachment's record, else the stencil attachment's; null without either.
    const KivGxmDepthStencilSurface* GetRawDepthStencilSurface();

    Attached m_attached[MAX_ATTACHMENTS];
    std::map<std::pair<int, int>, KivGxmRenderTarget*> m_render_target_map;
    KivGxmRenderTarget* m_render_target = nullptr;
};

namespace glwrap_internal {
// Bindings of frame-buffer objects as the next scene's target (null: the scene surface).
class FrameBufferStack {
public:
    static constexpr unsigned kCapacity = 8;
    void Push();
    // Binds `fbo` in the top slot and makes it the instance's scene target.
    void Bind(FrameBufferObject* fbo);
    void Pop();
    unsigned Size() const { return m_fbo_stack.size(); }
    FrameBufferObject* Top() const { return m_fbo_stack.top(); }

private:
    quv::common::StaticStack<FrameBufferObject*, kCapacity> m_fbo_stack{nullptr};
};

struct FrameBufferBindState {
    FrameBufferStack m_fbo;
};
}  // namespace glwrap_internal

}  // namespace quv::graph::arl
