// The point-list editor in a scissored plot, the Hermite curve widgets over the shared
// editor and the chart widget hanging from a window's title.
#include "debug_gui/debug_gui_curve_widgets.h"

#include "common/string_format.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/debug_gui_hermite_edit.h"
#include "debug_gui/debug_gui_session.h"
#include "debug_gui/debug_gui_widgets.h"
#include "debug_gui/gl_state.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv::graph::debug_gui {

using math::Bounds2;
using math::v2;
using math::v4;

namespace {

void SetCurrentColor(const v4& c) {
    arl::Gl().m_cached.m_current_color = c;
}

void SetViewportAndScissor(arl::ArlInstance& gl, const ViewportObj& v) {
    gl.Viewport(v.m_x, v.m_y, v.m_w, v.m_h);
    gl.Scissor(v.m_x, v.m_y, v.m_w, v.m_h);
}

}  // namespace

// Edits the list in place, in the units of `bounds`. Points are clamped first, then drawn, then
// changed by the input, so an edit made here shows in the handles on the next call.
bool Session::do_points_list(const char* label, std::vector<v2>& points_in, bool allow_resize,
                             float width, Bounds2 bounds, std::vector<v2>* eval_points) {
    if (widgets_off(false)) return false;
    do_text(label);
    const v2 cell = CharSize();
    // Columns are converted to lines by the cell's proportions to keep the plot square: with cells
    // of 9 by 18 pixels, a width of 20 columns asks for 10 lines.
    start_widget(label, width, width * cell.extract_x() / cell.extract_y(), 1u);
    const auto& mouse = *inputdevice::GetMouse();
    const bool left_down = mouse._buttons[inputdevice::MouseB::LEFT]._down;
    // A drag ends as soon as the button is seen up, before any handle is coloured or moved.
    if (!left_down) m_curve.m_dragged_point = -1;

    const Bounds2 box = m_tmp.m_work_rec;
    const v2 box_size = box.size(), range = bounds.size();
    // A plot without area maps nothing: only its label is shown.
    if (!(box_size.extract_x() > 0 && box_size.extract_y() > 0 && range.extract_x() > 0 &&
          range.extract_y() > 0 && width > 0)) {
        new_line();
        return false;
    }

    bool changed = false;
    // Points outside the bounds are pulled to the edge and count as a change. This also catches a
    // point that the previous call dragged or added beyond the plot, as those steps don't clamp.
    for (v2& p : points_in) {
        const v2 c = bounds.clampIn(p);
        if (c != p) changed = true;
        p = c;
    }

    arl::ArlInstance& gl = arl::Gl();
    // The shader is popped around the switch of viewport and matrices and pushed again afterwards.
    // The end of the method repeats the pattern, so the caller gets back the shader depth and the
    // matrices it had.
    PopShader();
    gl.PushViewport();
    // The work rectangle is relative to the window's start position, while the viewport needs
    // whole pixels on the screen.
    const v2 corner = m_tmp.m_start_pos + box.m_min;
    const ViewportObj plot{int(corner.extract_x()), int(corner.extract_y()),
                           int(box_size.extract_x()), int(box_size.extract_y())};
    SetViewportAndScissor(gl, plot);
    gl.ProjectionMatrix().Push();
    gl.ViewMatrix().Push();
    gl.ModelMatrix().Push();
    // The projection maps `bounds` onto the whole plot, so handles, guides and curve are drawn
    // with list coordinates directly.
    gl.ProjectionMatrix().Load(
        math::matrix::Ortho(bounds.m_min.extract_x(), bounds.m_max.extract_x(),
                            bounds.m_min.extract_y(), bounds.m_max.extract_y(), -1, 1));
    gl.ViewMatrix().LoadIdentity();
    gl.ModelMatrix().LoadIdentity();
    PushShader();

    // Guides through 0 and 1 on both axes; the texels are the font's white ones.
    const v2 uv = m_tmp.m_texcoord_4white;
    const float x0 = bounds.m_min.extract_x(), x1 = bounds.m_max.extract_x();
    const float y0 = bounds.m_min.extract_y(), y1 = bounds.m_max.extract_y();
    for (float at : {0.0f, 1.0f}) {
        SetLineWidth(gl, 1.0f);
        SetCurrentColor(GREY03);
        Draw(arl::LINES,
             {v4(v2(x0, at), uv), v4(v2(x1, at), uv), v4(v2(at, y0), uv), v4(v2(at, y1), uv)});
    }

    // The inverse of that projection for the pointer: with bounds from 0 to 2 and a box 100 pixels
    // wide, a pointer 25 pixels in gives 0.5. The area test above keeps the division from meeting
    // a zero. The result isn't clamped, so a pointer outside the box gives a value outside the
    // bounds.
    const v2 q = bounds.m_min + (m_tmp.m_mouse_pos - box.m_min) / box_size * range;
    // The handle's half size is a fortieth of the range on each axis, so handles look equally
    // large whatever the bounds are.
    const v2 h = range / 40.0f;
    int hp = -1;
    for (size_t i = 0; i < points_in.size(); ++i) {
        const Bounds2 handle(points_in[i] - h, points_in[i] + h);
        SetCurrentColor(int(i) == m_curve.m_dragged_point ? m_tmp.m_look.m_color_highlight
                                                          : m_tmp.m_look.m_color_text);
        if (handle.inflate(v2(5, 5)).inside(q)) {
            SetCurrentColor(m_tmp.m_look.m_color_highlight);
            // A later hit replaces an earlier one, so where handles overlap the last point in the
            // list is picked, which is also the one drawn on top.
            hp = int(i);
        }
        draw_bounds(handle, FILL);
    }

    if (m_tmp.m_editing) {
        const bool left_press = mouse._buttons[inputdevice::MouseB::LEFT]._press;
        const bool right_press = mouse._buttons[inputdevice::MouseB::RIGHT]._press;
        // A press away from every handle drops the selection. It comes before the insertion below,
        // which selects its new point.
        if ((left_press || right_press) && hp == -1) m_curve.m_last_selected = -1;
        // The drag keeps the point and the pointer as they were at the press. The point then moves
        // by the pointer's offset and doesn't jump to it: a point at 0.50 grabbed at 0.52 goes to
        // 0.70 when the pointer reaches 0.72.
        if (left_press && m_curve.m_dragged_point == -1 && hp != -1) {
            m_curve.m_dragged_point = hp;
            m_curve.m_point0 = points_in[size_t(hp)];
            m_curve.m_mouse_pos0 = q;
            m_curve.m_last_selected = hp;
        }
        // A right press on empty plot adds a point at the pointer. It goes to the end of the list,
        // so the indices of the other points stay valid; the list isn't sorted by x.
        if (right_press && m_curve.m_dragged_point == -1 && hp == -1 && m_tmp.m_hovering &&
            allow_resize) {
            m_curve.m_last_selected = int(points_in.size());
            points_in.push_back(q);
            changed = true;
        }
        const int dragged = m_curve.m_dragged_point;
        // The index outlives the call and the caller may have shortened the list since, hence the
        // range test. While the button is held each call reports a change, even if the pointer
        // rests.
        if (dragged >= 0 && size_t(dragged) < points_in.size()) {
            points_in[size_t(dragged)] = m_curve.m_point0 + (q - m_curve.m_mouse_pos0);
            changed = true;
        }
        const int selected = m_curve.m_last_selected;
        if (inputdevice::GetKeyboard()->_buttons[inputdevice::KeyboardB::DELETE_KEY]._press &&
            allow_resize && selected >= 0 && size_t(selected) < points_in.size()) {
            points_in.erase(points_in.begin() + selected);
            m_curve.m_last_selected = -1;
            changed = true;
        }
    }

    // Each pair of neighbours becomes a separate line, so n points give 2(n - 1) vertices. Fewer
    // than two points make no line, and the test also keeps the unsigned size - 1 from wrapping on
    // an empty vector.
    if (eval_points && eval_points->size() >= 2) {
        SetCurrentColor(m_tmp.m_look.m_color_text);
        std::vector<v4> lines;
        lines.reserve(2 * (eval_points->size() - 1));
        for (size_t i = 0; i + 1 < eval_points->size(); ++i) {
            lines.emplace_back((*eval_points)[i], uv);
            lines.emplace_back((*eval_points)[i + 1], uv);
        }
        SetPolygonMode(gl, arl::POLYGON_MODE_LINE);
        Draw(arl::LINES, lines);
        SetPolygonMode(gl, arl::POLYGON_MODE_FILL);
    }

    PopShader();
    gl.ProjectionMatrix().Pop();
    gl.ViewMatrix().Pop();
    gl.ModelMatrix().Pop();
    gl.PopViewport();
    PushShader();
    new_line();
    return changed;
}

namespace {

// Joins window name, label and number with line feeds into the owner name of a drag. The number
// tells apart curves with the same label in one window; a null label counts as empty.
quv::string EditorName(const Session& s, const char* label, int num) {
    const auto& t = s.temporaries();
    return quv::common::FormatString("%s\n%s\n%d", t.m_group->first.c_str(), label ? label : "",
                                     num);
}

}  // namespace

bool Session::do_hermite_curve(const char* label, math::HermiteCurve& curve) {
    if (widgets_off(false)) return false;
    const v4 old = curve.m_params;
    // The running number is part of the owner name, so a drag carries on only while the curve gets
    // the same number from frame to frame. Showing or hiding another curve editor ahead of it
    // during the drag changes that number.
    const int k = m_tmp.m_num_hermite_curves++;
    edit_hermite_curve_internal(label, curve, false, background_color(), k,
                                EditorName(*this, label, k));
    return !(curve.m_params == old);
}

bool Session::do_hermite_curve(const char* label, math::NormalizedHermiteCurve& curve) {
    if (widgets_off(false)) return false;
    const v4 old = curve.m_base.m_params;
    const int k = m_tmp.m_num_hermite_curves++;
    edit_hermite_curve_internal(label, curve.m_base, true, background_color(), k,
                                EditorName(*this, label, k));
    // The editor writes only the base parameters. Building the curve anew from them brings its
    // roots and value range into line with the edit.
    curve = math::NormalizedHermiteCurve(curve.m_base.m_params);
    return !(curve.m_base.m_params == old);
}

// Shows the charts under the window's title for this call only. It returns false on every path, so
// the result says nothing about whether the charts were drawn.
bool Session::do_charts(quv::graph::Charts& charts) {
    if (m_hide || !m_begin_flag) return false;
    const bool collapsed = get_group()->m_collapsed;
    charts.enable(!collapsed);
    if (collapsed) return false;
    PopShader();
    // Offset and scale are read first because position() below replaces them with a pixel
    // placement; they are put back after drawing, so the next call starts from the same values.
    const v2 offset = charts.getOffset(), scale = charts.getScale();
    const float vh = float(arl::Gl().get_viewport().m_h);
    // The scale counts in half viewport heights: 0.5 in a viewport 720 pixels high gives 180
    // pixels.
    const v2 s = scale * (vh / 2.0f);
    const Bounds2& title = get_group()->m_title_bounds;
    charts.position(v2(title.m_min.extract_x() + m_tmp.m_look.m_left_margin,
                       title.m_min.extract_y() - s.extract_y()),
                    s);
    charts.draw(false);
    charts.position(offset, scale);
    PushShader();
    return false;
}

bool PointsList(const char* label, std::vector<v2>& points_in, bool allow_resize, float width,
                Bounds2 bounds, std::vector<v2>* eval_points) {
    return g_default_session.do_points_list(label, points_in, allow_resize, width, bounds,
                                            eval_points);
}

bool EditHermiteCurve(const char* label, math::HermiteCurve& curve) {
    return g_default_session.do_hermite_curve(label, curve);
}

bool EditHermiteCurve(const char* label, math::NormalizedHermiteCurve& curve) {
    return g_default_session.do_hermite_curve(label, curve);
}

void Charts(quv::graph::Charts& charts) {
    g_default_session.do_charts(charts);
}

}  // namespace quv::graph::debug_gui
