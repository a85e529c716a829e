// Copies of the scene surface's page into a texture, drawn as a full-target quad with the
// built-in copy programs into a private frame-buffer object.
#pragma once

#include "cg/arl/copy_fp.h"
#include "cg/arl/copy_vp.h"
#include "graphics/arl/gxm/frame_buffer_object.h"
#include "graphics/arl/gxm/shader_object.h"

namespace quv::graph::arl::glwrap_internal {

class FrameBufferCopy {
public:
    // The page textures bind to the scene surface present at the first copy.
    void poll_init(ArlInstance& gl);
    // Fills level 0 of `tex` from the whole page last shown; the other arguments are accepted
    // and change nothing.
    void CopyTexImage2D(ArlInstance& gl, quv::common::SharedPtr<Texture2D> tex,
                        TextureTarget target, int level, quv::math::v2i base, quv::math::v2i size);
    const quv::common::SharedPtr<Texture2D>& page_texture(int i) const {
        return m_framebuffer_as_tex[i];
    }
    const FrameBufferObject* fbo() const { return m_fbo.get(); }

private:
    quv::common::SharedPtr<Texture2D> m_framebuffer_as_tex[2];
    quv::common::SharedPtr<FrameBufferObject> m_fbo;
    VertexArray m_quad;
    TypedShaderPair<quv::quv_cg_arl_copy_vp, quv::quv_cg_arl_copy_fp> m_copy_shader;
    bool m_init = false;
};

}  // namespace quv::graph::arl::glwrap_internal
