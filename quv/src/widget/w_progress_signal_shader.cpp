// The progress signal shader: the shared instance and its two draw paths.
#include "widget/w_progress_signal_shader.h"

#include <new>

#include "graphics/drawobj/shader_draw_steps.h"

namespace quv::ui::progressbar {

using graph::ShaderDrawArg;
namespace steps = graph::shader_steps;

namespace {
// Draws progress signal planes through one shader that its users share. The weak pointer held here
// does not keep the shader alive, so it dies with its last strong reference and GetInstance makes
// another on the next request. Draw turns away an argument without a texture, then takes the lit
// or the plain path, and each path secures its own program pair before it sets parameters and
// draws.
common::WeakPtr<graph::Shader>& Instance() {
    static common::WeakPtr<graph::Shader> s_pInstance;
    return s_pInstance;
}
}  // namespace

ProgressSignalShader::~ProgressSignalShader() {
    // A pair that no draw has needed is still null, and deleting null does nothing.
    delete m_pShaderPair;
    delete m_pLightingShaderPair;
}

common::SharedPtr<graph::Shader> ProgressSignalShader::GetInstance() {
    // lock() takes a strong reference, so the instance cannot vanish between this test and the
    // return.
    if (common::SharedPtr<graph::Shader> live = Instance().lock()) return live;
    auto* shader = new (std::nothrow) ProgressSignalShader;
    if (!shader) return common::SharedPtr<graph::Shader>();
    common::SharedPtr<graph::Shader> made(static_cast<graph::Shader*>(shader));
    Instance() = made;
    return made;
}

int32_t ProgressSignalShader::Draw(const ShaderDrawArg& arg) {
    if (!steps::Textured(arg)) return kErrorNoTexture;
    // A light without a material, or a material without a light, falls back to the plain path.
    return arg.pLight && arg.pMaterial ? DrawLightingImage(arg) : DrawImage(arg);
}

int32_t ProgressSignalShader::DrawImage(const ShaderDrawArg& arg) {
    if (!steps::EnsurePair(m_pShaderPair, arg)) return kErrorNoShader;
    graph::arl::ArlInstance& gl = graph::arl::Gl();
    auto& vp = m_pShaderPair->vert().params();
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    steps::SetImageParameters(vp, m_pShaderPair->frag().params(), arg);
    steps::DrawArrays(*m_pShaderPair, arg);
    return 0;
}

int32_t ProgressSignalShader::DrawLightingImage(const ShaderDrawArg& arg) {
    if (!steps::EnsurePair(m_pLightingShaderPair, arg)) return kErrorNoShader;
    graph::arl::ArlInstance& gl = graph::arl::Gl();
    auto& vp = m_pLightingShaderPair->vert().params();
    // The lit vertex program takes the model matrix on its own as well as the combined one.
    vp.Model(gl._model.Top());
    vp.ModelViewProjection(gl.GetMVP());
    vp.Color(gl.m_cached.m_current_color);
    auto& fp = m_pLightingShaderPair->frag().params();
    steps::SetImageParameters(vp, fp, arg);
    // The signal's lit programs take no viewer position.
    fp.MaterialPack(arg.pMaterial->m_material);
    fp.LightingMiscPack(arg.pLight->m_lightingMisc);
    fp.SpotLightPack(arg.pLight->m_spotLight);
    steps::DrawArrays(*m_pLightingShaderPair, arg);
    return 0;
}

}  // namespace quv::ui::progressbar
