// The basic shader's draw paths.
#include "graphics/drawobj/basic_shader.h"

#include <new>

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph {
namespace {

// Makes the path's pair on its first draw; the first draw's layout stays its vertex layout.
template <class Pair>
bool EnsurePair(Pair*& pair, const ShaderDrawArg& arg) {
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
void DrawArrays(Pair& pair, const ShaderDrawArg& arg) {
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

}  // namespace

BasicShader::~BasicShader() {
    delete m_pRectShaderPair;
    delete m_pLightingRectShaderPair;
}

int32_t BasicShader::Draw(const ShaderDrawArg& arg) {
    if (arg.pLight && arg.pMaterial) return DrawLightingRect(arg);
    return DrawRect(arg);
}

int32_t BasicShader::DrawRect(const ShaderDrawArg& arg) {
    if (!EnsurePair(m_pRectShaderPair, arg)) return kErrorNoShader;
    arl::ArlInstance& gl = arl::Gl();
    auto& vp = m_pRectShaderPair->vert().params();
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    DrawArrays(*m_pRectShaderPair, arg);
    return 0;
}

int32_t BasicShader::DrawLightingRect(const ShaderDrawArg& arg) {
    if (!EnsurePair(m_pLightingRectShaderPair, arg)) return kErrorNoShader;
    arl::ArlInstance& gl = arl::Gl();
    auto& vp = m_pLightingRectShaderPair->vert().params();
    vp.Model(gl._model.Top());
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    auto& fp = m_pLightingRectShaderPair->frag().params();
    // The viewer's position: the translation of the inverse view.
    fp.Eye(gl._view.Inverse().w());
    fp.MaterialPack(arg.pMaterial->m_material);
    fp.LightingMiscPack(arg.pLight->m_lightingMisc);
    fp.SpotLightPack(arg.pLight->m_spotLight);
    DrawArrays(*m_pLightingRectShaderPair, arg);
    return 0;
}

}  // namespace quv::graph
