// Colour clears.
#include "graphics/arl/gxm/clear.h"

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl::glwrap_internal {

// Draws one triangle to clear colour, making its vertices and programs on first use. If no scene
// is open, clear opens and ends its own; inside an open scene it draws there and leaves it open.
void ClearBase::init(ArlInstance& gl) {
    // The long edge, x + y = 2, runs through (1, 1), so the triangle covers the whole square from
    // -1 to 1.
    static const float kTriangle[3][4] = {{-1, -1, 0, 0}, {3, -1, 0, 0}, {-1, 3, 0, 0}};
    auto spec = gl.Get(VertexArraySpec::POSITION_4F, SOURCE_INDEX_USHORT);
    m_clear_va = VertexArray(gl.GetDefaultAllocator(), spec, kTriangle, 3);
    m_clear_shader.PairInit(gl, spec);
}

void ClearBase::clear(ArlInstance& gl, unsigned mask) {
    if (!(mask & kColor)) return;
    if (!m_init) {
        init(gl);
        m_init = true;
    }
    const bool in_scene = gl.m_begin_scene_active;
    if (!in_scene) gl.BeginScene();
    gl.m_cached.m_blend_enabled = false;
    m_clear_shader.vert().params().ClearColor(m_clear_color);
    m_clear_shader.begin();
    if (!m_clear_va.empty()) {
        gl.m_enabled_vertex_attributes |= m_clear_va.m_spec->m_enabled;
        gl.m_enabled_streams |= 1u;
        kivGxmSetVertexStream(gl.GetRawContext(), 0, m_clear_va.Address());
        VertexArray::DrawArrays(gl, TRIANGLES, 0, 3);
    }
    gl.m_enabled_vertex_attributes = 0;
    gl.m_enabled_streams = 0;
    m_clear_shader.end();
    if (!in_scene) gl.EndScene(nullptr);
}

}  // namespace quv::graph::arl::glwrap_internal
