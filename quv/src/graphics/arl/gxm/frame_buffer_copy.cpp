// Frame-buffer copies.
#include "graphics/arl/gxm/frame_buffer_copy.h"

#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl::glwrap_internal {

// Copies a page of the scene surface into a texture by drawing it as a quad. The first copy sets
// up once: both pages of the surface current at that moment are wrapped as textures without
// copying their pixels. Each copy then redirects the instance to its own frame-buffer object,
// draws in a scene of its own and undoes the redirection in reverse, so it has to be called
// outside a scene.
void FrameBufferCopy::poll_init(ArlInstance& gl) {
    if (m_init) return;
    m_init = true;
    const SurfacePtr surface = gl.GetCurrentSurface();
    // The page is described in place at its own pitch: a power-of-two width wider than the
    // pitch would shear the rows.
    const quv::math::v2i internal = gl.GetFrameBufferInternalSize();
    for (int i = 0; i < 2; ++i) {
        void* page = nullptr;
        if (surface) {
            // The lock is taken only to learn the address, which the texture goes on using after
            // Unlock, so the page must stay where it is.
            page = surface->Lock(i);
            if (page) surface->Unlock();
        }
        quv::common::SharedPtr<VramAllocator> user(new VramAllocatorUserMemory(page));
        m_framebuffer_as_tex[i] = quv::common::SharedPtr<Texture2D>(new Texture2D(user));
        if (m_framebuffer_as_tex[i] && page) {
            m_framebuffer_as_tex[i]->allocBuffer2D({internal, gl.GetFrameBufferFormat(), 0},
                                                   gl.GetFrameBufferSurfaceFlags());
        }
    }
    m_fbo = quv::common::SharedPtr<FrameBufferObject>(new FrameBufferObject);
    static const float kQuad[4][4] = {{0, 1, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}};
    const auto spec = gl.Get(VertexArraySpec::POSITION_4F, SOURCE_INDEX_USHORT);
    m_quad = VertexArray(gl.GetDefaultAllocator(), spec, kQuad, 4);
    m_copy_shader.PairInit(gl, spec);
}

// The unnamed arguments are not used: the whole of level 0 is drawn, at the size of tex.
void FrameBufferCopy::CopyTexImage2D(ArlInstance& gl, quv::common::SharedPtr<Texture2D> tex,
                                     TextureTarget, int, quv::math::v2i, quv::math::v2i) {
    if (!tex) return;
    poll_init(gl);
    if (!m_fbo) return;
    const quv::math::v2i size = tex->descr().m_size;
    gl.PushViewport();
    gl.Viewport(0, 0, size._x, size._y);
    gl.m_fbo.Push();
    gl.m_fbo.Bind(m_fbo.get());
    // Target and attachment come before BeginScene, which reads the render target and takes its
    // viewport from the attachment size.
    m_fbo->PrepareRenderTarget(size._x, size._y);
    m_fbo->AttachTexture(COLOR_ATTACHMENT0, tex, 0);
    gl.BeginScene();
    // Blend and depth settings are not put back at the end, unlike the viewport, binding and
    // matrices, so later drawing has to set what it needs.
    cached_states& c = gl.m_cached;
    c.m_blend_enabled = false;
    kivGxmSetFrontDepthFunc(gl.GetRawContext(), DEPTH_ALWAYS);
    kivGxmSetBackDepthFunc(gl.GetRawContext(), DEPTH_ALWAYS);
    c.m_depth_test_enabled = false;
    kivGxmSetFrontDepthWriteEnable(gl.GetRawContext(), KIV_GXM_DEPTH_WRITE_DISABLED);
    kivGxmSetBackDepthWriteEnable(gl.GetRawContext(), KIV_GXM_DEPTH_WRITE_DISABLED);
    c.m_front_depth_write_enabled = c.m_back_depth_write_enabled = false;
    c.m_blend_info.m_raw.colorMask = KIV_GXM_COLOR_MASK_ALL;
    // The page shown last: the one not being rendered this frame.
    const int source = 1 - int(quv::common::FrameCount() % 2);
    m_copy_shader.frag().params().Source(TextureRef(m_framebuffer_as_tex[source]));
    gl._model.Push();
    gl._view.Push();
    gl._projection.Push();
    gl._model.LoadIdentity();
    gl._view.LoadIdentity();
    gl._projection.Load(quv::math::matrix::Ortho(0, 1, 0, 1, 0, 1));
    m_copy_shader.vert().params().MVP(gl.GetMVP());
    m_copy_shader.begin();
    if (!m_quad.empty()) {
        gl.m_enabled_vertex_attributes |= m_quad.m_spec->m_enabled;
        gl.m_enabled_streams |= 1u;
        kivGxmSetVertexStream(gl.GetRawContext(), 0, m_quad.Address());
        VertexArray::DrawArrays(gl, TRIANGLE_STRIP, 0, 4);
    }
    gl.m_enabled_vertex_attributes = 0;
    gl.m_enabled_streams = 0;
    gl._projection.Pop();
    gl._view.Pop();
    gl._model.Pop();
    m_copy_shader.end();
    gl.EndScene(nullptr);
    gl.m_fbo.Pop();
    gl.PopViewport();
}

}  // namespace quv::graph::arl::glwrap_internal
