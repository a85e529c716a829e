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

// The texture of a textured draw, made the active texture; null for an untextured one.
Surface* Textured(const ShaderDrawArg& arg) {
    return arg.pTextures && *arg.pTextures && arg.pTextureRegion ? arg.pTextures->get() : nullptr;
}

// Texture region and the share of the texture the picture covers; then the sampler.
template <class Vertex, class Fragment>
void SetImageParameters(Vertex& vp, Fragment& fp, const ShaderDrawArg& arg) {
    const SurfacePtr& surface = *arg.pTextures;
    surface->Texturize(0, 0.0f, 0.0f, 1.0f, 1.0f);
    vp.UVTransform(*arg.pTextureRegion);
    vp.Dim(quv::math::v4(surface->m_factor_u, surface->m_factor_v, 0.0f, 0.0f));
    fp.ColorMap(arl::TextureRef(surface));
}

template <class Fragment>
void SetLightingParameters(Fragment& fp, const ShaderDrawArg& arg) {
    // The viewer's position: the translation of the inverse view.
    fp.Eye(arl::Gl()._view.Inverse().w());
    fp.MaterialPack(arg.pMaterial->m_material);
    fp.LightingMiscPack(arg.pLight->m_lightingMisc);
    fp.SpotLightPack(arg.pLight->m_spotLight);
}

}  // namespace

BasicShader::~BasicShader() {
    delete m_pRectShaderPair;
    delete m_pImageShaderPair;
    delete m_pLightingRectShaderPair;
    delete m_pLightingImageShaderPair;
}

int32_t BasicShader::Draw(const ShaderDrawArg& arg) {
    const bool textured = Textured(arg) != nullptr;
    if (arg.pLight && arg.pMaterial)
        return textured ? DrawLightingImage(arg) : DrawLightingRect(arg);
    return textured ? DrawImage(arg) : DrawRect(arg);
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
    SetLightingParameters(m_pLightingRectShaderPair->frag().params(), arg);
    DrawArrays(*m_pLightingRectShaderPair, arg);
    return 0;
}

int32_t BasicShader::DrawImage(const ShaderDrawArg& arg) {
    if (!Textured(arg)) return DrawRect(arg);
    if (!EnsurePair(m_pImageShaderPair, arg)) return kErrorNoShader;
    arl::ArlInstance& gl = arl::Gl();
    auto& vp = m_pImageShaderPair->vert().params();
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    SetImageParameters(vp, m_pImageShaderPair->frag().params(), arg);
    DrawArrays(*m_pImageShaderPair, arg);
    return 0;
}

int32_t BasicShader::DrawLightingImage(const ShaderDrawArg& arg) {
    if (!Textured(arg) || !arg.pLight || !arg.pMaterial) return Draw(arg);
    if (!EnsurePair(m_pLightingImageShaderPair, arg)) return kErrorNoShader;
    arl::ArlInstance& gl = arl::Gl();
    auto& vp = m_pLightingImageShaderPair->vert().params();
    vp.Model(gl._model.Top());
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    auto& fp = m_pLightingImageShaderPair->frag().params();
    SetImageParameters(vp, fp, arg);
    SetLightingParameters(fp, arg);
    DrawArrays(*m_pLightingImageShaderPair, arg);
    return 0;
}

}  // namespace quv::graph
