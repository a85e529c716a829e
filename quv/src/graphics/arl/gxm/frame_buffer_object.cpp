// Frame-buffer objects, render buffers and the binding stack.
#include "graphics/arl/gxm/frame_buffer_object.h"

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl {

// Gives render buffers their storage and surface records, gathers textures and render buffers as
// attachments of a frame-buffer object, and selects the object the next scene draws into. When an
// attachment holds both a texture and a render buffer, the getters use the render buffer. Render
// targets are kept by size until the object is destroyed. On the stack, Bind overwrites the top
// slot, so a temporary target takes Push, Bind, then Pop.
RenderBufferObject::RenderBufferObject(quv::common::SharedPtr<VramAllocator> alloc) {
    m_gxm_surf.m_surface_buffer =
        quv::common::SharedPtr<SurfaceBufferObject>(new SurfaceBufferObject(std::move(alloc)));
}

void RenderBufferObject::storage(ImageMode format, unsigned width, unsigned height) {
    SurfaceBufferObject* buffer = m_gxm_surf.m_surface_buffer.get();
    if (!buffer) return;
    const bool depth = format == ImageMode_depth16 || format == ImageMode_depth32;
    SurfaceFlags flags = depth ? SurfaceFlags(STENCILDEPTH_SURFACE) | STENCILDEPTH_SURFACE_LINEAR
                               : SurfaceFlags(COLOR_SURFACE) | COLOR_SURFACE_LINEAR;
    buffer->maybe_alloc(format, width, height, flags, 1);
    if (depth) {
        m_gxm_surf.m_depth_stencil_surface.set(new KivGxmDepthStencilSurface{});
        buffer->initDepthStencilSurface(*m_gxm_surf.m_depth_stencil_surface.m_ptr, format, flags);
    } else {
        m_gxm_surf.m_color_surface[0].set(new KivGxmColorSurface{});
        buffer->initColorSurface(*m_gxm_surf.m_color_surface[0].m_ptr, format, flags, 0);
    }
}

FrameBufferObject::~FrameBufferObject() {
    // The map owns the render targets; m_render_target is only an alias of one of them and needs
    // no destroy call of its own.
    for (auto& entry : m_render_target_map) kivGxmDestroyRenderTarget(entry.second);
    m_render_target_map.clear();
    for (int i = MAX_ATTACHMENTS - 1; i >= 0; --i) {
        m_attached[i].m_render_buffer.reset();
        m_attached[i].m_texture.reset();
    }
}

void FrameBufferObject::PrepareRenderTarget(int width, int height) {
    // A new size inserts a null entry, and the reference lets the create call write straight into
    // the map. Sizes 960x544, 480x272, 960x544 make two targets, the third call finding the first.
    // An entry still null is tried again.
    auto& target = m_render_target_map[{width, height}];
    if (!target) kivGxmCreateRenderTarget(uint32_t(width), uint32_t(height), 0, &target);
    m_render_target = target;
}

void FrameBufferObject::AttachTexture(Attachment a, quv::common::SharedPtr<Texture2D> tex,
                                      int level) {
    if (a >= MAX_ATTACHMENTS) return;
    Attached& at = m_attached[a];
    // Read before the move below empties `tex`. The size is the texture's own, whatever the level;
    // a null texture detaches and gives 0x0.
    at.m_size = tex ? tex->descr().m_size : quv::math::v2i{0, 0};
    at.m_level = level;
    at.m_texture = std::move(tex);
    // A render buffer left here would hide the new texture from the getters.
    at.m_render_buffer.reset();
}

void FrameBufferObject::AttachRenderBuffer(Attachment a,
                                           quv::common::SharedPtr<RenderBufferObject> rb) {
    if (a >= MAX_ATTACHMENTS) return;
    m_attached[a].m_render_buffer = std::move(rb);
}

const KivGxmColorSurface* FrameBufferObject::GetRawColorSurface() {
    Attached& c = m_attached[COLOR_ATTACHMENT0];
    if (c.m_render_buffer) return c.m_render_buffer->GetColorSurface();
    if (c.m_texture) return c.m_texture->GetColorSurface(unsigned(c.m_level));
    return nullptr;
}

const KivGxmDepthStencilSurface* FrameBufferObject::GetRawDepthStencilSurface() {
    // Stencil is looked at only when the depth attachment holds neither kind of object.
    for (Attachment a : {DEPTH_ATTACHMENT, STENCIL_ATTACHMENT}) {
        Attached& at = m_attached[a];
        if (at.m_render_buffer) return at.m_render_buffer->GetDepthStencilSurface();
        if (at.m_texture) return at.m_texture->GetDepthStencilSurface();
    }
    return nullptr;
}

namespace glwrap_internal {

void FrameBufferStack::Push() {
    m_fbo_stack.push();
}

void FrameBufferStack::Bind(FrameBufferObject* fbo) {
    m_fbo_stack.top() = fbo;
    Gl().SetSceneData(fbo);
}

void FrameBufferStack::Pop() {
    m_fbo_stack.pop();
    Gl().SetSceneData(m_fbo_stack.top());
}

}  // namespace glwrap_internal

}  // namespace quv::graph::arl
