// The shader of every progress signal plane: one instance shared while any signal lives, with
// its plain and lit program pairs made at the first draw that needs each.
#pragma once

#include "cg/drawobj/progress_signal_fp.h"
#include "cg/drawobj/progress_signal_lighting_fp.h"
#include "cg/drawobj/progress_signal_lighting_vp.h"
#include "cg/drawobj/progress_signal_vp.h"
#include "common/shared_ptr.h"
#include "graphics/arl/gxm/shader_object.h"
#include "graphics/drawobj/basic_shader.h"

namespace quv::ui::progressbar {

class ProgressSignalShader : public graph::Shader {
public:
    // No texture or texture region: nothing drawn.
    static constexpr int32_t kErrorNoTexture = int32_t(0x80AF008F);
    static constexpr int32_t kErrorNoShader = int32_t(0x80AF0022);

    using ShaderPair = graph::arl::TypedShaderPair<quv::quv_cg_drawobj_progress_signal_vp,
                                                   quv::quv_cg_drawobj_progress_signal_fp>;
    using LightingShaderPair =
        graph::arl::TypedShaderPair<quv::quv_cg_drawobj_progress_signal_lighting_vp,
                                    quv::quv_cg_drawobj_progress_signal_lighting_fp>;

    ProgressSignalShader() = default;
    ~ProgressSignalShader() override;
    ProgressSignalShader(const ProgressSignalShader&) = delete;
    ProgressSignalShader& operator=(const ProgressSignalShader&) = delete;

    // The live instance, or a new one when none lives; empty when it cannot be made.
    static common::SharedPtr<graph::Shader> GetInstance();
    // Lit when both a light and a material are given.
    int32_t Draw(const graph::ShaderDrawArg& arg) override;

    ShaderPair* shader_pair() const { return m_pShaderPair; }
    LightingShaderPair* lighting_shader_pair() const { return m_pLightingShaderPair; }

private:
    int32_t DrawImage(const graph::ShaderDrawArg& arg);
    int32_t DrawLightingImage(const graph::ShaderDrawArg& arg);

    ShaderPair* m_pShaderPair = nullptr;
    LightingShaderPair* m_pLightingShaderPair = nullptr;
};

}  // namespace quv::ui::progressbar
