// The Hermite curve editor: handles from the curve, drags with partners and navigation keys,
// parameters written back, derivative zeros, value range and the normalized curve.
#include "debug_gui/debug_gui_hermite_edit.h"

#include <cmath>
#include <vector>

#include "debug_gui/debug_font.h"
#include "debug_gui/helpers.h"
#include "debug_gui/ortho_view.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv::graph::debug_gui {

using math::v2;
using math::v4;

namespace {

constexpr float kHandleRadius = 0.03f;
// More than two handle radii (0.06), so an end point and its slope handle never lie under the
// pointer together.
constexpr float kSlopeDistance = 0.1f;
constexpr float kRootRadius = 0.01f;
constexpr unsigned kSegments = 24;
constexpr int kSamples = 200;
constexpr unsigned kKeyZ = 90;

struct Editor {
    OrthoView view;
    HermiteEditState state;
};

// One editor serves all curves and is made on first use. View and drag state are therefore shared,
// which is why a drag also records its owner.
Editor& GetEditor() {
    static Editor s_editor;
    return s_editor;
}

// The vector must not be zero; the callers here pass an x of 1, so the length is at least 1.
v2 Unit(v2 v) {
    return v / v.len().f();
}

float Dist(v2 a, v2 b) {
    return (a - b).len().f();
}

}  // namespace

const HermiteEditState& GetHermiteEditState() {
    return GetEditor().state;
}

void edit_hermite_curve_internal(const char*, math::HermiteCurve& curve, bool normalized,
                                 v4 bg_color, int, const quv::string& owner) {
    PopShader();
    arl::ArlInstance& gl = arl::Gl();
    DrawHelpers& helpers = GetDrawHelpers();
    Editor& ed = GetEditor();
    HermiteEditState& st = ed.state;

    // Half the height of the viewport in force, read before it is replaced: 720 gives a plot of
    // 360 by 360 pixels.
    const int side = int(gl.get_viewport().m_h / 2);
    gl.PushViewport();
    gl.Viewport(0, 0, side, side);

    // The background is drawn with its own matrices over the full -1 to 1 square, and these are
    // popped before the movable view is pushed, so panning or zooming the view doesn't shift it.
    gl.ProjectionMatrix().Push();
    gl.ModelMatrix().Push();
    gl.ViewMatrix().Push();
    gl.ProjectionMatrix().Load(math::matrix::Ortho(-1, 1, -1, 1, -1, 1));
    gl.ModelMatrix().LoadIdentity();
    gl.ViewMatrix().LoadIdentity();
    gl.m_cached.m_current_color = bg_color;
    helpers.DrawBounds(math::Bounds2(v2(-1, -1), v2(1, 1)), true);
    gl.ProjectionMatrix().Pop();
    gl.ModelMatrix().Pop();
    gl.ViewMatrix().Pop();

    const ViewportObj& vp = gl.get_viewport();
    ed.view.setAspect(float(vp.m_w) / float(vp.m_h));
    ed.view.setViewY(v2(0.0f, 0.7f), v2(0.5f, 0.5f));
    ed.view.push(true);

    const auto& keys = inputdevice::GetKeyboard()->_buttons;
    const bool navi = keys[inputdevice::KeyboardB::LALT]._down;
    ed.view.drawRulers(v2(0.5f, 0.5f), GREY * 0.8f);
    ed.view.drawRulers(v2(1.0f, 1.0f), GREY);
    ed.view.drawAxis(2.0f, BLACK);

    const math::HermiteCurve& c = curve;
    const v2 p0(0.0f, c.eval(0.0f)), p3(1.0f, c.eval(1.0f));
    // The handles are rebuilt from the curve on every call; the curve itself is what lasts between
    // frames. A slope handle sits 0.1 along the tangent outside its end: a start slope of 0.75
    // puts it at (-0.08, y - 0.06).
    st.dragpoints[0] = p0;
    st.dragpoints[1] = p0 - Unit(v2(1.0f, c.m_params.mVec[2])) * kSlopeDistance;
    st.dragpoints[2] = p3 + Unit(v2(1.0f, c.m_params.mVec[3])) * kSlopeDistance;
    st.dragpoints[3] = p3;

    const bool together = keys[kKeyZ]._down;
    const auto& left = inputdevice::GetMouse()->_buttons[inputdevice::MouseB::LEFT];
    // Each end point is paired with its own slope handle: 0 with 1, and 3 with 2.
    static const int kPartner[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        if (Dist(ed.view.getMousePos(), st.dragpoints[i]) < kHandleRadius && left._press && !navi) {
            // All four positions are kept, not just the grabbed one, because the partner may have
            // to move from its own starting place.
            for (int k = 0; k < 4; ++k) st.dragpoints0[k] = st.dragpoints[k];
            st.dragged = i;
            st.mouse0 = ed.view.getMousePos();
            st.owner = owner;
        }
        // Other curves see the same drag index during their calls, so without the owner test one
        // drag would move the same handle on all of them.
        if (st.dragged == i && st.owner == owner) {
            const v2 delta = ed.view.getMousePos() - st.mouse0;
            // The offset is added to the position at the press, not to the current one, which was
            // just rebuilt from the curve at its fixed distance.
            st.dragpoints[i] = st.dragpoints0[i] + delta;
            if (together) {
                const int p = kPartner[i];
                // Moving both by the same amount keeps the slope in a vertical drag, since the
                // line between them only shifts.
                st.dragpoints[p] = st.dragpoints0[p] + delta;
            }
        }
        if (!left._down) st.dragged = -1;
    }

    // Slope handles stay outside the span: on the vertical through an end the slope would be
    // infinite and stay in the curve.
    v2& h1 = st.dragpoints[1];
    v2& h2 = st.dragpoints[2];
    if (h1.extract_x() > -kMinSlopeHandleDx) h1 = v2(-kMinSlopeHandleDx, h1.extract_y());
    if (h2.extract_x() < 1.0f + kMinSlopeHandleDx)
        h2 = v2(1.0f + kMinSlopeHandleDx, h2.extract_y());
    // End points move only vertically: x goes back to 0 and 1 whatever the pointer did.
    const float np0 = st.dragpoints[0].extract_y(), np1 = st.dragpoints[3].extract_y();
    st.dragpoints[0] = v2(0.0f, np0);
    st.dragpoints[3] = v2(1.0f, np1);
    // The slopes are read back from the lines between handles and ends. Raising the start alone
    // from 0 to 0.1 with its handle at (-0.1, 0) gives (0 - 0.1) / (-0.1) = 1, so it also tilts
    // the curve.
    const float t0 = (h1.extract_y() - np0) / (h1.extract_x() - 0.0f);
    const float t1 = (np1 - h2.extract_y()) / (1.0f - h2.extract_x());
    curve.set(v4(np0, np1, t0, t1));

    std::vector<v2> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Dividing by kSamples - 1 makes the last sample fall exactly on x = 1, the end point.
        const float x = float(i) / float(kSamples - 1);
        samples[i] = v2(x, curve.eval(x));
    }

    for (int i = 0; i < 4; ++i) {
        if (st.dragged == i) {
            gl.m_cached.m_current_color = YELLOW;
            helpers.DrawDisk(st.dragpoints[i], kHandleRadius, kSegments);
        }
        gl.m_cached.m_current_color = (together || i == 0 || i == 3) ? RED : BLUE;
        helpers.DrawCircle(st.dragpoints[i], kHandleRadius, kSegments, 1.0f);
    }

    // Built after the write-back, so the zeros and the value range drawn below belong to the
    // parameters as edited in this call.
    const math::NormalizedHermiteCurve n(curve.m_params);
    gl.m_cached.m_current_color = GREY04;
    helpers.DrawSegment(v4(st.dragpoints[0], v2(0, 1)), v4(st.dragpoints[1], v2(0, 1)));
    helpers.DrawSegment(v4(st.dragpoints[2], v2(0, 1)), v4(st.dragpoints[3], v2(0, 1)));

    gl.m_cached.m_current_color = GREEN;
    for (int i = 0; i < 2; ++i)
        if (n.m_roots[i].m_valid) helpers.DrawDisk(n.get_root_point(i), kRootRadius, kSegments);

    gl.m_cached.m_current_color = WHITE * 0.8f;
    helpers.DrawBounds(math::Bounds2(n.m_min, n.m_max), false);
    gl.m_cached.m_current_color = WHITE;
    helpers.DrawLineStrip(samples.data(), unsigned(samples.size()));

    if (normalized) {
        // The samples are overwritten in place, which is possible only because the plain curve has
        // already been drawn from them.
        for (v2& s : samples) s = v2(s.extract_x(), n.eval_normalized(s.extract_x()));
        gl.m_cached.m_current_color = YELLOW * 0.8f;
        helpers.DrawBounds(math::Bounds2(v2(0, 0), v2(1, 1)), false);
        gl.m_cached.m_current_color = YELLOW;
        helpers.DrawLineStrip(samples.data(), unsigned(samples.size()));
    }

    ed.view.pop();
    gl.PopViewport();
    PushShader();
}

}  // namespace quv::graph::debug_gui
