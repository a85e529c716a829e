// The draw steps the draw-object shaders share: a program pair made on its first draw, the
// vertex arrays drawn as triangle strips, and the image parameters of a textured draw.
#pragma once

#include <new>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/basic_shader.h"

namespace quv::graph::shader_steps {

// Makes the path's pair on its first draw; the first draw's layout stays its vertex layout.
template <class Pair>
inline bool EnsurePair(Pair*& pair, const ShaderDrawArg& arg) {
    if (pair) return true;
    pair = new (std::nothrow) Pair;
    if (!pair) return false;
    arl::ArlInstance& gl = arl::Gl();
    auto spec = arg.pVertexArrays ? arg.pVertexArrays[0].m_spec
                                  : quv::common::SharedPtr<arl::VertexArraySpec>();
    pair->vert().shader().init(gl, arl::GetPatcher(gl), spec);
    pair->frag().shader().init(gl, arl::GetPatcher(gl));
    return true;
}

template <class Pair>
inline void DrawArrays(Pair& pair, const ShaderDrawArg& arg) {
    arl::ArlInstance& gl = arl::Gl();
    pair.begin();
    for (uint32_t i = 0; i < arg.arrayCount && arg.pVertexArrays; ++i) {
        const arl::VertexArray& va = arg.pVertexArrays[i];
        // An array whose memory could not be had stays empty and is skipped.
        if (va.empty()) continue;
        gl.m_enabled_vertex_attributes |= va.m_spec->m_enabled;
        gl.m_enabled_streams |= 1u;
        kivGxmSetVertexStream(gl.GetRawContext(), 0, va.Address());
        arl::VertexArray::DrawArrays(gl, arl::TRIANGLE_STRIP, 0, arg.vertexCount);
        gl.m_enabled_vertex_attributes = 0;
        gl.m_enabled_streams = 0;
    }
    pair.end();
}

// The texture of a textured draw, made the active texture; null for an untextured one.
inline Surface* Textured(const ShaderDrawArg& arg) {
    return arg.pTextures && *arg.pTextures && arg.pTextureRegion ? arg.pTextures->get() : nullptr;
}

// Texture region and the share of the texture the picture covers; then the sampler.
template <class Vertex, class Fragment>
inline void SetImageParameters(Vertex& vp, Fragment& fp, const ShaderDrawArg& arg) {
    const SurfacePtr& surface = *arg.pTextures;
    surface->Texturize(0, 0.0f, 0.0f, 1.0f, 1.0f);
    vp.UVTransform(*arg.pTextureRegion);
    vp.Dim(quv::math::v4(surface->m_factor_u, surface->m_factor_v, 0.0f, 0.0f));
    fp.ColorMap(arl::TextureRef(surface));
}

}  // namespace quv::graph::shader_steps
