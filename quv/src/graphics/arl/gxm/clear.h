// Colour clears drawn as one triangle over the clip area with the built-in clear programs.
#pragma once

#include "cg/arl/clear_fp.h"
#include "cg/arl/clear_vp.h"
#include "graphics/arl/gxm/shader_object.h"

namespace quv::graph::arl::glwrap_internal {

class ClearBase {
public:
    static constexpr unsigned kDepth = 1, kStencil = 2, kColor = 4;

    void clearColor(quv::math::v4 colour) { m_clear_color = colour; }
    // Only the colour bit clears; the triangle and programs are made on the first colour clear.
    void clear(ArlInstance& gl, unsigned mask);
    void init(ArlInstance& gl);
    bool initialised() const { return m_init; }
    const VertexArray& vertices() const { return m_clear_va; }

private:
    bool m_init = false;
    VertexArray m_clear_va;
    TypedShaderPair<quv::quv_cg_arl_clear_vp, quv::quv_cg_arl_clear_fp> m_clear_shader;
    quv::math::v4 m_clear_color{0.0f, 0.0f, 1.0f, 0.0f};
};

}  // namespace quv::graph::arl::glwrap_internal
