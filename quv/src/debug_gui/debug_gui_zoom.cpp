// The touch magnifier: hold detection, texture coordinates and the framed copy.
#include "debug_gui/debug_gui_zoom.h"

#include <kiv/gxm.h>

#include "debug_gui/debug_gui_session.h"
#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::debug_gui {

// Time is counted in calls, a sixtieth of a second each, so about 90 still calls in a row reach
// the threshold. Releasing the button sets it back to zero at once.
bool ZoomHold::update(const inputdevice::Mouse& mouse) {
    const auto& left = mouse._buttons[inputdevice::MouseB::LEFT];
    // The movement is signed: moving left or up by any amount counts as still.
    const bool still = mouse._dx < 2 && mouse._dy < 2;
    if (left._on && (hold_time > kZoomHoldSeconds || still)) {
        hold_time += 1.0f / 60.0f;
    } else {
        hold_time = 0.0f;
    }
    return hold_time >= kZoomHoldSeconds;
}

const math::v4* ZoomQuadData() {
    static const math::v4 kData[12] = {
        math::v4(-0.5f, -0.5f, 0, 1), math::v4(0, 0, 0, 1),        math::v4(0.5f, -0.5f, 0, 1),
        math::v4(1, 0, 0, 1),         math::v4(-0.5f, 0.5f, 0, 1), math::v4(0, 1, 0, 1),
        math::v4(0.5f, -0.5f, 0, 1),  math::v4(1, 0, 0, 1),        math::v4(-0.5f, 0.5f, 0, 1),
        math::v4(0, 1, 0, 1),         math::v4(0.5f, 0.5f, 0, 1),  math::v4(1, 1, 0, 1)};
    return kData;
}

// v is flipped because the pointer counts from the top. A pointer at (480, 272) of 960 x 544 gives
// (0.5, 0.5), so both coordinates run from 0.43 to 0.57. At the screen's edge they leave 0 to 1,
// which the copy's clamped wrap mode allows; size must not be zero.
void ZoomTexcoords(math::v2 pointer, math::v2 size, math::v4 (&out)[6]) {
    const float cu = pointer.extract_x() / size.extract_x();
    const float cv = (size.extract_y() - pointer.extract_y()) / size.extract_y();
    const math::v4* quad = ZoomQuadData();
    for (int i = 0; i < 6; ++i) {
        const math::v4& t = quad[2 * i + 1];
        out[i] = math::v4(cu + (2 * t.extract_x() - 1) * kZoomFactor,
                          cv + (2 * t.extract_y() - 1) * kZoomFactor, t.extract_z(), t.extract_w());
    }
}

// Copies the frame buffer, then draws the copy twice as a quad at the pointer, in a scene of its
// own; no other scene may be open at the call.
void Session::draw_zoom(math::v2 pointer) {
    arl::ArlInstance& gl = arl::Gl();
    // Each object is made when it is missing, so the magnifier works again after
    // DestroyDebugGui released them.
    if (!m_fbtex) {
        m_fbtex =
            quv::common::SharedPtr<arl::Texture2D>(new arl::Texture2D(gl._debug_vram_allocator));
        // Same size and format as the frame buffer, so the copy below fills it one to one.
        m_fbtex->allocBuffer2D({gl.GetFrameBufferInternalSize(), gl.GetFrameBufferFormat(), 0}, {});
        m_fbtex->setMinFilter(arl::NEAREST, false);
        m_fbtex->setMagFilter(arl::NEAREST);
        m_fbtex->setWrapS(arl::CLAMP);
        m_fbtex->setWrapT(arl::CLAMP);
    }
    if (!m_zoom_va) {
        m_zoom_va = quv::common::SharedPtr<arl::VertexArray>(new arl::VertexArray(
            gl.GetDefaultAllocator(),
            gl.Get(arl::VertexArraySpec::POSITION_4F_TEXCOORD0_4F, arl::SOURCE_INDEX_USHORT),
            ZoomQuadData(), 6, arl::STATIC_DRAW));
    }
    if (!m_zoom_shader_pair) {
        m_zoom_shader_pair = quv::common::SharedPtr<ZoomShaderPairType>(new ZoomShaderPairType);
        m_zoom_shader_pair->PairInit(gl, m_zoom_va->m_spec);
        m_zoom_shader_pair->frag().params().Tex(arl::TextureRef(m_fbtex));
    }
    if (m_zoom_va->empty()) return;
    const math::v2i tex_size = m_fbtex->descr().m_size;
    // Copied before the magnifier's own draws, so it does not show itself.
    gl.CopyTexImage2D(m_fbtex, 0, 0, 0, unsigned(tex_size._x), unsigned(tex_size._y));

    const math::v2i fb = gl.GetFrameBufferInternalSize();
    const math::v2 size(float(fb._x), float(fb._y));
    const math::v4 centre(pointer.extract_x() / size.extract_x(),
                          (size.extract_y() - pointer.extract_y()) / size.extract_y(), 0, 1);
    // From 0..1 to -1..1: a pointer at (720, 136) of 960 x 544 has its centre at (0.75, 0.75) and
    // moves the quad to (0.5, 0.5). The z of 0 becomes -1.
    const math::v4 translation = centre * 2.0f - math::v4(1, 1, 1, 1);
    math::v4 uv[6];
    ZoomTexcoords(pointer, size, uv);
    auto* vertices = static_cast<math::v4*>(m_zoom_va->Address());
    // Just the odd entries, the texture coordinates, follow the pointer; the positions stay as
    // ZoomQuadData gave them.
    for (int i = 0; i < 6; ++i) vertices[2 * i + 1] = uv[i];

    gl.BeginScene();
    auto& model = gl.ModelMatrix();
    model.Push();
    model.LoadIdentity();
    model.Translate(
        math::v3(translation.extract_x(), translation.extract_y(), translation.extract_z()));
    // The second level holds the scale alone, so the pop after the frame brings back the plain
    // translation for the image.
    model.Push();
    model.Scale(math::v3(1.03f, 1.03f, 1.03f));
    auto& vert = m_zoom_shader_pair->vert();
    auto& frag = m_zoom_shader_pair->frag();
    // The black frame: the quad a little larger, then the image over it.
    vert.params().Color(BLACK);
    vert.params().MVP(gl.GetMVP());
    vert.begin();
    // Set on each draw, so the program samples the present texture even if m_fbtex was made again
    // after the program.
    frag.params().Tex(arl::TextureRef(m_fbtex));
    frag.begin();
    gl.m_enabled_vertex_attributes |= m_zoom_va->m_spec->m_enabled;
    gl.m_enabled_streams |= 1u;
    kivGxmSetVertexStream(gl.GetRawContext(), 0, m_zoom_va->Address());
    arl::VertexArray::DrawArrays(gl, arl::TRIANGLES, 0, 6);
    model.Pop();
    vert.params().Color(WHITE);
    // Taken again after the pop; the first one still contains the 1.03 scale.
    vert.params().MVP(gl.GetMVP());
    arl::VertexArray::DrawArrays(gl, arl::TRIANGLES, 0, 6);
    gl.m_enabled_vertex_attributes = 0;
    gl.m_enabled_streams = 0;
    frag.end();
    vert.end();
    model.Pop();
    gl.EndScene(nullptr);
}

void EnableZoom() {
    static ZoomHold hold;
    const inputdevice::Mouse& mouse = *inputdevice::GetMouse();
    if (!hold.update(mouse)) return;
    g_default_session.draw_zoom(math::v2(float(mouse._x), float(mouse._y)));
}

}  // namespace quv::graph::debug_gui
