// The basic shader's draw paths.
#include "graphics/drawobj/basic_shader.h"

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/shader_draw_steps.h"

namespace quv::graph {
namespace {

using shader_steps::DrawArrays;
using shader_steps::EnsurePair;
using shader_steps::SetImageParameters;
using shader_steps::Textured;

// Draws with one of four shader pairs, chosen by whether the argument is textured and whether it
// is lit. Each path readies its pair, fills the parameters from the current matrices, colour and
// draw argument, and only then issues the draw. The lit paths share the helper here for the
// viewer, material and light values. A pair that cannot be had ends the path with kErrorNoShader
// before any parameter is set.
template <class Fragment>
void SetLightingParameters(Fragment& fp, const ShaderDrawArg& arg) {
    // The viewer's position: the translation of the inverse view.
    fp.Eye(arl::Gl()._view.Inverse().w());
    // Material and light are both dereferenced, so a lit path needs both to be non-null.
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
    // Lighting needs the light and the material together; with just one of them the draw is unlit.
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
    // The model matrix alone maps into world space, the space in which Eye is given, so it is
    // passed beside the full product.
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
    // Handing over to Draw does not loop: it comes back here only when texture, light and material
    // are all present, and at this point one of them is missing.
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
