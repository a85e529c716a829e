// The overlay's 2D camera: view geometry, matrix stacks, ruler and axis lines, pointer
// position in view units and pan/zoom by touch.
#include "debug_gui/ortho_view.h"

#include <cmath>

#include "debug_gui/gl_state.h"
#include "debug_gui/helpers.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "misc/inputdevice/keyboard_mouse.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {

using quv::math::v2;
using quv::math::v4;

namespace {

// The view and pointer captured when a pan began; one pan at a time for all views.
OrthoView _start_view2;
// The pointer at the moment of the press, in the units of the view captured with it; the two are
// only meaningful as a pair.
v2 _start_mouse_pos2{0.0f, 0.0f};

// A NaN also fails the comparison and gives 0, so the root is taken of positive values only; (3,
// 4) gives 25 and then 5.
float LengthOr0(v2 v) {
    const float sq = v.extract_x() * v.extract_x() + v.extract_y() * v.extract_y();
    return sq > 0.0f ? std::sqrt(sq) : 0.0f;
}

// A stack is never popped below its base entry; the first such pop says so.
void PopChecked(TransformStack& stack) {
    // Shared by every stack, so one message is printed per run, naming whichever stack came first.
    static bool s_warned = false;
    if (stack.Size() > 1) {
        stack.Pop();
        return;
    }
    if (!s_warned)
        kiv_quv_printf("OrthoView: pop without push on the %s stack\n", stack.Name().c_str());
    s_warned = true;
}

}  // namespace

// The support is the half-width vector here, and the height follows from the aspect: support (8,
// 0) with aspect 2 gives half-axes (8, 0) and (0, 4).
void OrthoView::setViewX(v2 support, v2 center) {
    _support_y = false;
    _support = support;
    _center = center;
}

// The support is the half-height vector here, and the width follows from the aspect: support (0,
// 4) with aspect 2 again gives half-axes (8, 0) and (0, 4).
void OrthoView::setViewY(v2 support, v2 center) {
    _support_y = true;
    _support = support;
    _center = center;
}

// Takes a snapshot of the viewport, so call it again after a resize. For 1280 by 720 the centre is
// (640, 360) and the half-axes are (640, 0) and (0, 360), which spans 0 to 1280 and 0 to 720 while
// pan and zoom are at their defaults.
void OrthoView::setViewViewport() {
    const ViewportObj& vp = arl::Gl().get_viewport();
    const float w = float(vp.m_w), h = float(vp.m_h);
    _aspect = w / h;
    setViewY(v2(0.0f, h / 2.0f), v2(w / 2.0f, h / 2.0f));
}

// Half-width vector after zoom. A vertical support is turned a quarter clockwise and stretched by
// the aspect.
v2 OrthoView::calc_x() const {
    const v2 x = _support_y ? v2(_support.extract_y(), -_support.extract_x()) * _aspect : _support;
    return x * _navi._scale;
}

// Derived from calc_x by a quarter turn counterclockwise, so the axes stay perpendicular and the
// zoom, already in x, is not applied twice.
v2 OrthoView::calc_y() const {
    const v2 x = calc_x();
    return v2(-x.extract_y(), x.extract_x()) / _aspect;
}

v2 OrthoView::calc_c() const {
    return _center + _navi._offset;
}

// Only the lengths of the half-axes go in; tilt and centre are left to calcMatrix1, so the two
// must be used together.
Frustum OrthoView::getFrustum() const {
    const float hx = LengthOr0(calc_x());
    const float hy = LengthOr0(calc_y());
    Frustum f;
    f._persp = quv::math::matrix::Ortho(-hx, hx, -hy, hy, _znear, _zfar);
    f._znear = _znear;
    f._zfar = _zfar;
    f._left = -hx;
    f._right = hx;
    f._bottom = -hy;
    f._top = hy;
    f._fov = 0.0f;
    f._fov_type = Frustum::FOVY;
    f._aspect = 0.0f;
    f._is_ortho = true;
    return f;
}

// The box is axis-aligned, so for a tilted view it is larger than the visible region: half-axes of
// length 1 turned by 45 degrees give about 1.414 each way.
quv::math::Bounds2 OrthoView::calcBounds() const {
    const v2 c = calc_c(), x = calc_x(), y = calc_y();
    quv::math::Bounds2 b(c, c);
    for (v2 corner : {c - x - y, c + x - y, c + x + y, c - x + y}) b.add(corner);
    return b;
}

// Places the camera in the world, at height _zeye above the centre. With the defaults the plane z
// = 0 is 100 away, between the near 0.1 and the far 1000.
quv::math::matrix OrthoView::calcMatrix1() const {
    const v2 x = calc_x(), y = calc_y(), c = calc_c();
    // Normalized because the size is already in the projection; left in, the zoom would count
    // twice. The lengths are divisors, so the half-axes must not be zero.
    const v2 xn = x / LengthOr0(x), yn = y / LengthOr0(y);
    return quv::math::matrix(v4(xn, v2(0.0f, 0.0f)), v4(yn, v2(0.0f, 0.0f)), v4(0, 0, 1, 0),
                             v4(c, v2(_zeye, 1.0f)));
}

// Each call needs one pop. The projection is replaced whatever overwrite_view says; the flag
// affects the view matrix alone.
void OrthoView::push(bool overwrite_view) {
    arl::ArlInstance& gl = arl::Gl();
    gl.ProjectionMatrix().Push();
    gl.ProjectionMatrix().Load(getFrustum()._persp);
    // calcMatrix1 maps camera to world, while the view stack needs world to camera, hence the
    // inverse.
    const quv::math::matrix view = calcMatrix1().inverse1();
    gl.ViewMatrix().Push();
    // The view applies before whatever the caller had loaded.
    gl.ViewMatrix().Load(overwrite_view ? view : gl.ViewMatrix().Top() * view);
    gl.ModelMatrix().Push();
    gl.ModelMatrix().LoadIdentity();
}

void OrthoView::pop() {
    arl::ArlInstance& gl = arl::Gl();
    PopChecked(gl.ProjectionMatrix());
    PopChecked(gl.ViewMatrix());
    PopChecked(gl.ModelMatrix());
}

// The limits are line numbers, not coordinates: line i lies at i * step. With axes set, they only
// tell whether zero is in range, and step is not used.
void OrthoView::draw_lines(double l, double r, double bt, double t, v2 step, bool axes, float width,
                           v4 color) {
    arl::ArlInstance& gl = arl::Gl();
    DrawHelpers& helpers = GetDrawHelpers();
    push(true);
    const quv::math::Bounds2 b = calcBounds();
    debug_gui::SetLineWidth(gl, width);
    debug_gui::SetPolygonMode(gl, arl::POLYGON_MODE_LINE);
    const auto pair = helpers.GetShaderPair();
    pair->vert().params().Color(color);
    // Read after push, so that it contains this view's matrices.
    pair->vert().params().MVP(gl.GetMVP());
    pair->vert().begin();
    pair->frag().begin();
    auto& imm = helpers.GetVertexArrayImm();
    const v4 tex(0.0f);
    const float x0 = b.m_min.extract_x(), x1 = b.m_max.extract_x();
    const float y0 = b.m_min.extract_y(), y1 = b.m_max.extract_y();
    // Both directions go into one batch of at most 999 lines each, 3996 vertices in all. If the
    // frame's remaining room is smaller, none of them are drawn.
    imm.begin(arl::LINES);
    // Quotients are compared in double: a zoomed-out view would overflow an int count.
    const bool vertical = std::isfinite(r - l) && r - l + 1 < kMaxLines;
    // A zero step makes the quotients infinite or NaN, which isfinite rejects, so that direction
    // is skipped before any cast to an integer.
    const bool horizontal = std::isfinite(t - bt) && t - bt + 1 < kMaxLines;
    if (axes) {
        // Opposite signs or a zero mean the axis may be in view: -3 and 5 draw it, 2 and 7 do not.
        // A range of 0.4 to 3 truncates to 0 and 3 and draws it too, just outside the region.
        if (vertical && (l * r < 0 || l == 0 || r == 0)) {
            imm.vertex(DrawHelpers::Vertex(v2(0.0f, y0), tex));
            imm.vertex(DrawHelpers::Vertex(v2(0.0f, y1), tex));
        }
        if (horizontal && (bt * t < 0 || bt == 0 || t == 0)) {
            imm.vertex(DrawHelpers::Vertex(v2(x0, 0.0f), tex));
            imm.vertex(DrawHelpers::Vertex(v2(x1, 0.0f), tex));
        }
    } else {
        if (vertical)
            for (long long i = (long long)l; i <= (long long)r; ++i) {
                // Computed from the index rather than by adding up steps, so rounding errors do
                // not accumulate.
                const float x = float(i) * step.extract_x();
                imm.vertex(DrawHelpers::Vertex(v2(x, y0), tex));
                imm.vertex(DrawHelpers::Vertex(v2(x, y1), tex));
            }
        if (horizontal)
            for (long long i = (long long)bt; i <= (long long)t; ++i) {
                const float y = float(i) * step.extract_y();
                imm.vertex(DrawHelpers::Vertex(v2(x0, y), tex));
                imm.vertex(DrawHelpers::Vertex(v2(x1, y), tex));
            }
    }
    // The draw is issued here, so it has to come before the shaders are ended.
    imm.end();
    pair->frag().end();
    pair->vert().end();
    pop();
    // Width and mode go back to fixed values, not to what the caller had set.
    debug_gui::SetLineWidth(gl, 1.0f);
    debug_gui::SetPolygonMode(gl, arl::POLYGON_MODE_FILL);
}

// With bounds -1.2 to 1.2 and step 0.5 the quotients of -2.4 and 2.4 become lines -2 to 2, at -1,
// -0.5, 0, 0.5 and 1.
void OrthoView::drawRulers(v2 step, v4 color) {
    const quv::math::Bounds2 b = calcBounds();
    // Truncated toward zero, so the first line may lie just outside the region.
    draw_lines(std::trunc(double(b.m_min.extract_x()) / step.extract_x()),
               std::trunc(double(b.m_max.extract_x()) / step.extract_x()),
               std::trunc(double(b.m_min.extract_y()) / step.extract_y()),
               std::trunc(double(b.m_max.extract_y()) / step.extract_y()), step, false, 1.0f,
               color);
}

void OrthoView::drawAxis(float thickness, v4 color) {
    const quv::math::Bounds2 b = calcBounds();
    draw_lines(std::trunc(double(b.m_min.extract_x())), std::trunc(double(b.m_max.extract_x())),
               std::trunc(double(b.m_min.extract_y())), std::trunc(double(b.m_max.extract_y())),
               v2(1.0f, 1.0f), true, thickness, color);
}

v2 OrthoView::getMousePos() const {
    const quv::inputdevice::Mouse& mouse = *quv::inputdevice::GetMouse();
    // Pixels from the bottom-left corner of the screen.
    const v2 s(float(mouse._x), float(mouse._height) - float(mouse._y));
    const ViewportObj& vp = arl::Gl().get_viewport();
    // Maps the viewport to -1 to 1 on both axes: in a 1280 by 720 viewport at the origin, pixel
    // (960, 360) gives (0.5, 0).
    const v2 q = (s - v2(float(vp.m_x), float(vp.m_y))) * 2.0f / v2(float(vp.m_w), float(vp.m_h)) -
                 v2(1.0f, 1.0f);
    // Weighting the half-axis vectors makes this hold for tilted views too, and ties the result to
    // the current pan and zoom.
    return calc_c() + calc_x() * q.extract_x() + calc_y() * q.extract_y();
}

void OrthoView::navigate() {
    const quv::inputdevice::Mouse& mouse = *quv::inputdevice::GetMouse();
    using quv::inputdevice::MouseB;
    if (mouse._buttons[MouseB::RIGHT]._down) {
        // The step is a fraction of the current scale, so zooming feels the same at any level:
        // with speed 0.01, a _dy of 10 takes 1 to 1.1. The floor below keeps the scale positive,
        // as a zero would collapse the half-axes.
        const float s = _navi._scale + _navi._scale * float(mouse._dy) * _zoom_speed;
        _navi._scale = s > kMinScale ? s : kMinScale;
    }
    if (mouse._buttons[MouseB::LEFT]._down) {
        if (mouse._buttons[MouseB::LEFT]._press) {
            _start_view2 = *this;
            _start_mouse_pos2 = getMousePos();
        }
        // Measured with the captured view, because this view's own offset changes during the drag
        // and would feed back into the result. A pointer going from 5 to 8 gives 3, and the offset
        // drops by 3, so the grabbed point stays under the pointer.
        const v2 delta = _start_view2.getMousePos() - _start_mouse_pos2;
        _navi._offset = _start_view2._navi._offset - delta;
    }
}

}  // namespace quv::graph
