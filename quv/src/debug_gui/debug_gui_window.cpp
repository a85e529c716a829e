// Windows of the debug overlay: Begin and End, the title bar with its arrow and drag, the
// layout cursor, focus and edit tracking, and the session's drawing steps.
#include <kiv/gxm.h>

#include <cstring>

#include "common/frame_count.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/debug_gui_session.h"
#include "misc/inputdevice/keyboard_mouse.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::graph::debug_gui {

namespace {

using math::Bounds2;
using math::v2;
using math::v4;

// Side of the square arrow texture in texels. do_checkbox divides the drawn size by it, so a 12
// pixel box reaches texture coordinate 12 / 16 = 0.75 and leaves the filler out.
constexpr int kArrowSize = 16;
// 12 x 12 arrows ("#" arrow, "." empty) in texel-row order; the texture's filler is the rest.
constexpr const char* kRightArrow[12] = {
    "...#........", "...##.......", "...###......", "...####.....", "...#####....", "...######...",
    "...######...", "...#####....", "...####.....", "...###......", "...##.......", "...#........"};
// The rows read upside down here: draw_textured_bounds puts v = 0, the first row, at the bottom
// edge, so the narrow row ends up lowest and the arrow points down.
constexpr const char* kDownArrow[12] = {
    "............", "............", "............", ".....##.....", "....####....", "...######...",
    "..########..", ".##########.", "############", "............", "............", "............"};

quv::common::SharedPtr<arl::Texture2D> MakeArrow(const char* const (&rows)[12]) {
    unsigned char texels[kArrowSize * kArrowSize];
    for (int y = 0; y < kArrowSize; ++y) {
        for (int x = 0; x < kArrowSize; ++x) {
            // Entries: 0 empty, 1 arrow, 2 filler; each texel is the entry times 255 in 8 bits.
            const int entry = (x >= 12 || y >= 12) ? 2 : rows[y][x] == '#' ? 1 : 0;
            // The cast keeps the low 8 bits: 1 gives 255, and the filler's 2 * 255 = 510 becomes
            // 510 - 256 = 254.
            texels[y * kArrowSize + x] = static_cast<unsigned char>(entry * 255);
        }
    }
    auto tex = CreateTexture2D<unsigned char>(arl::Gl()._debug_vram_allocator,
                                              {kArrowSize, kArrowSize}, texels, {}, 0);
    if (tex) {
        tex->setWrapS(arl::CLAMP);
        tex->setWrapT(arl::CLAMP);
        tex->setMinFilter(arl::NEAREST, false);
        tex->setMagFilter(arl::NEAREST);
    }
    return tex;
}

void SetColor(const v4& c) {
    arl::Gl().m_cached.m_current_color = c;
}

}  // namespace

// Keeps the left and top edges; y grows upwards, so the top is m_max. A negative height puts the
// far edge above the top, which calc_title_bounds uses. The corners are passed out of order and
// SafeConstruct has to sort them.
Bounds2 resize_from_top_left(const Bounds2& bounds, v2 size) {
    const float left = bounds.m_min.extract_x(), top = bounds.m_max.extract_y();
    return Bounds2::SafeConstruct(v2(left + size.extract_x(), top),
                                  v2(left, top - size.extract_y()));
}

// Returns the group's collapsed flag, read after process_title, so a click on the arrow counts in
// the same frame; a hidden session returns false. What is pushed here stays pushed until do_end,
// so m_hide must not change between the two.
bool Session::do_begin(const char* group_name, const v4& color) {
    arl::ArlInstance& gl = arl::Gl();
    if (m_begin_flag) {
        // Begin and End pairs do not nest: close the open window so every stack stays balanced.
        kiv_quv_printf("debug_gui: Begin while a window is open; ending it first\n");
        do_end(false);
    }
    m_begin_flag = true;
    if (m_hide) return false;

    KivGxmContext* ctx = gl.GetRawContext();
    gl.m_cached.m_blend_enabled = false;
    gl.m_cached.m_depth_test_enabled = false;
    kivGxmSetFrontDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
    kivGxmSetBackDepthFunc(ctx, KIV_GXM_DEPTH_FUNC_ALWAYS);
    gl.m_cached.m_front_depth_write_enabled = gl.m_cached.m_back_depth_write_enabled = false;
    kivGxmSetFrontDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);
    kivGxmSetBackDepthWriteEnable(ctx, KIV_GXM_DEPTH_WRITE_DISABLED);

    m_tmp = Temporaries();
    m_tmp.m_color = color;
    // Read before BeginScene: do_end closes the scene only if this call opened it.
    m_tmp.m_begin_scene_was_active = gl.m_begin_scene_active;
    if (!m_tmp.m_begin_scene_was_active) gl.BeginScene();

    const quv::string name = group_name ? group_name : "";
    // Groups are found by name, so a window keeps its place and collapsed state from frame to
    // frame, and two windows of one name share them. A null name counts as the empty one.
    if (!m_group_map.count(name)) create_group(name, GroupData(name));
    m_tmp.m_group = m_group_map.find(name);
    GroupData* group = get_group();

    const float vh = float(gl.get_viewport().m_h);
    PushSetup();
    m_tmp.m_dx = v2(CharSize().extract_x(), 0);
    m_tmp.m_dy = v2(0, -CharSize().extract_y());

    const uint32_t frame = common::FrameCount();
    if (frame != m_last_begin_frame) on_frame_changed();
    m_frame.m_begin_id += 1.0f;
    const int n = int(m_frame.m_begin_id);

    // Open windows cascade: number 2 starts at column 19, x = 9 * 19 = 171, and 36 pixels below
    // the top. A collapsed one moves to the left edge and keeps its line.
    const int column = group->m_collapsed ? 0 : 15 + 2 * n;
    const int line = n;
    m_tmp.m_start_pos = v2(9.0f * column, vh - 18.0f * line);
    m_last_begin_frame = frame;
    group->m_last_draw_frame = frame;
    group->m_last_user_pos = m_tmp.m_start_pos;

    gl.ModelMatrix().Translate(
        math::v3(m_tmp.m_start_pos.extract_x(), m_tmp.m_start_pos.extract_y(), 0));
    gl.ModelMatrix().Push();

    Turtle& t = m_tmp.m_turtle;
    t.m_cur = group->m_collapsed ? v2(0, 0) : group->m_trans;
    t.m_min = t.m_max = t.m_prev = t.m_cur;
    group->m_title_bounds = calc_title_bounds(t.m_cur);

    const inputdevice::Mouse& mouse = *inputdevice::GetMouse();
    const auto& left = mouse._buttons[inputdevice::MouseB::LEFT];
    const auto& right = mouse._buttons[inputdevice::MouseB::RIGHT];
    // The mouse counts y from the top, the window upwards from m_start_pos. In open window number
    // 2 a mouse at (200, 50) becomes (200 - 171, 36 - 50) = (29, -14).
    m_tmp.m_mouse_pos = v2(float(mouse._x - 9 * column), float(18 * line - mouse._y));
    m_tmp.m_left_press = left._press;
    m_tmp.m_left_release = left._release;
    m_tmp.m_left_down = left._down;
    m_tmp.m_right_press = right._press;
    const bool delete_press =
        inputdevice::GetKeyboard()->_buttons[inputdevice::KeyboardB::DELETE_KEY]._press;
    m_tmp.m_any_key_pressed = left._press || right._press || delete_press;
    // A widget stays grabbed while the left button is held; the first Begin without it releases
    // the grab, also one made by the right button or the delete key.
    if (!m_tmp.m_left_down) {
        m_edited_name.clear();
        m_edited_group.clear();
    }

    PushShader();
    process_title();

    const Look& look = m_tmp.m_look;
    const float title_height = -m_tmp.m_dy.extract_y();
    if (look.m_dark_background_style) {
        // This window's size is known only at its End, so the fill uses the size stored by the
        // last one, less the title. It has to be drawn before the widgets or it would cover them.
        const v2 size = group->m_prev_all_bounds.clipTop(title_height + 2).size();
        const v2 corner = group->m_title_bounds.m_min;
        SetColor(look.m_color_all_fill);
        draw_bounds(
            Bounds2::SafeConstruct(corner, corner + v2(size.extract_x(), -size.extract_y())), FILL);
    }
    if (look.m_outline_window) {
        SetColor(look.m_color_separator);
        draw_bounds(group->m_prev_all_bounds, LINE);
    }
    return group->m_collapsed;
}

// m_is_hovering takes the finished result of the earlier frame, so callers read one steady value
// while the windows of the new frame still collect theirs in m_is_hovering_internal.
void Session::on_frame_changed() {
    m_is_hovering = m_frame.m_is_hovering_internal;
    m_frame = FrameData();
}

// One line high, as wide as the window was at its last End. With topleft at y = 0 and lines of 18,
// the spanned box starts at -18 and the negative height takes the title back up to 0.
Bounds2 Session::calc_title_bounds(v2 topleft) {
    const v2 size = get_group()->m_prev_all_bounds.size();
    const Bounds2 spanned =
        Bounds2::SafeConstruct(topleft, topleft + v2(size.extract_x(), -size.extract_y()))
            .translate(m_tmp.m_dy);
    return resize_from_top_left(spanned, v2(size.extract_x(), m_tmp.m_dy.extract_y()));
}

void Session::process_title() {
    GroupData* group = get_group();
    const Look& look = m_tmp.m_look;
    v4 title = m_tmp.m_color +
               (m_drag.m_group == group ? look.m_color_widget_fill_focus : look.m_color_title_fill);
    title.set_w(look.m_title_alpha);
    SetColor(title);
    draw_bounds(group->m_title_bounds, FILL);
    bool title_hovering = group->m_title_bounds.inflate(v2(5, 5)).inside(m_tmp.m_mouse_pos);

    m_tmp.m_internal_call = true;
    bool expanded = !group->m_collapsed;
    do_checkbox("", expanded, true);
    group->m_collapsed = !expanded;
    cancel_last_new_line();
    m_tmp.m_internal_call = false;
    // m_hovering still belongs to the arrow's widget here; the next start_widget overwrites it. A
    // press on the arrow must not start a drag too.
    if (m_tmp.m_hovering) title_hovering = false;

    const char* name = group->m_name.c_str();
    start_widget(name, float(kiv_quv_strlen(name)), 1, 0);
    draw_text(name, EMPTY);
    new_line();

    if (m_tmp.m_left_down) {
        m_frame.m_is_hovering_internal |= title_hovering;
        // A drag starts on the press itself, so sliding onto a title with the button down does not
        // move it. After that the group follows the mouse even off the bar. m_drag points at the
        // group, which must stay at its address meanwhile.
        if (title_hovering && m_tmp.m_left_press && !m_drag.m_group) {
            m_drag = Drag{group, m_tmp.m_mouse_pos, group->m_trans};
        }
        if (m_drag.m_group == group) {
            // Counted from the start of the drag, not from the last frame, so that the clamp below
            // leaves no lasting offset between mouse and window.
            group->m_trans = m_drag.m_trans0 + (m_tmp.m_mouse_pos - m_drag.m_mouse_pos0);
            // Keep the title bar on the screen.
            const Bounds2 tb = calc_title_bounds(group->m_trans + m_tmp.m_start_pos);
            const ViewportObj& vp = arl::Gl().get_viewport();
            const v2 screen(float(vp.m_w), float(vp.m_h));
            // Each bracket is zero while its edge is on the screen. A bar reaching x = -30 gets
            // +30 from the first; one ending at 1000 on a screen 960 wide gets -40 from the
            // second.
            group->m_trans +=
                (tb.m_min.max(v2(0, 0)) - tb.m_min) + (screen.min(tb.m_max) - tb.m_max);
        }
    } else {
        m_drag.m_group = nullptr;
    }
}

// Width and height count characters and lines. m_work_rec, set here, later gives new_line its
// height, and the focus flag picks the colours. Bit 0 of flags asks for the filled box.
void Session::start_widget(const char* label, float width, float height, unsigned flags) {
    Temporaries& t = m_tmp;
    Turtle& turtle = t.m_turtle;
    turtle.m_cur += t.m_dx * float(t.m_indent);
    t.m_work_rec =
        Bounds2::SafeConstruct(turtle.m_cur, turtle.m_cur + t.m_dx * width + t.m_dy * height)
            .translate(v2(t.m_look.m_left_margin, 0));
    t.m_hovering = t.m_work_rec.inflate(v2(5, 5)).inside(t.m_mouse_pos);
    m_frame.m_is_hovering_internal |= t.m_hovering;
    if (t.m_hovering && t.m_any_key_pressed && !t.m_grey_out) {
        // A widget is known by its label and group, so equal labels in one window are edited and
        // lit together.
        m_edited_name = label;
        m_edited_group = get_group()->m_name;
    }
    t.m_editing = m_edited_name == label && m_edited_group == get_group()->m_name;
    // While one widget is grabbed, others under the mouse get no focus.
    t.m_has_focus = (t.m_hovering && m_edited_name.empty()) || t.m_editing;
    if (flags & 1u) {
        SetColor(widget_fill());
        draw_bounds(t.m_work_rec, FILL);
        if (t.m_look.m_outline_dynamic_parts) {
            SetColor(t.m_look.m_color_text);
            draw_bounds(t.m_work_rec, LINE);
        }
    }
}

v4 Session::widget_fill() const {
    return m_tmp.m_has_focus ? m_tmp.m_look.m_color_widget_fill_focus
                             : m_tmp.m_look.m_color_widget_fill;
}

// m_min is the top left corner of the content and m_max the bottom right one, so m_max.y follows
// the lowest y. With m_min.x = 0 and an 18 pixel row, (45, -18) goes to (0, -36) plus spacing.
void Session::new_line() {
    Turtle& t = m_tmp.m_turtle;
    t.m_prev = t.m_cur;
    if (t.m_cur.extract_x() > t.m_max.extract_x()) t.m_max.set_x(t.m_cur.extract_x());
    t.m_cur = v2(t.m_min.extract_x(), t.m_cur.extract_y() - m_tmp.m_work_rec.size().extract_y()) +
              m_tmp.m_look.m_v_spacing;
    if (t.m_cur.extract_y() < t.m_max.extract_y()) t.m_max.set_y(t.m_cur.extract_y());
}

// A line feed ends a row, but the last piece does not, so the caller decides with new_line whether
// the cursor stays behind the text.
void Session::draw_text(const char* text, FillMode fill) {
    Turtle& t = m_tmp.m_turtle;
    auto piece = [&](const char* start, unsigned length) {
        if (fill == FILL) {
            SetColor(widget_fill());
            draw_bounds(
                Bounds2::SafeConstruct(t.m_cur, t.m_cur + m_tmp.m_dx * float(length) + m_tmp.m_dy),
                FILL);
        }
        SetColor(get_user_text_color());
        t.m_cur = DrawText(start, length, t.m_cur);
    };
    const char* start = text;
    while (true) {
        const char* feed = std::strchr(start, '\n');
        const unsigned length = unsigned(feed ? feed - start : kiv_quv_strlen(start));
        // Empty pieces draw nothing and advance nothing: two line feeds make no blank line.
        if (length > 0) {
            piece(start, length);
            if (feed) new_line();
        }
        if (!feed) break;
        start = feed + 1;
    }
}

// All corners share one texture coordinate, so the shape samples a single spot of the bound
// texture and comes out in one flat colour.
void Session::draw_bounds(const Bounds2& b, FillMode fill) {
    if (fill == EMPTY) return;
    const v2 uv = m_tmp.m_texcoord_4white;
    const v4 bl(b.p00(), uv), br(b.p10(), uv), tl(b.p01(), uv), tr(b.p11(), uv);
    PushShader();
    if (fill == FILL) {
        const v4 strip[4] = {bl, br, tl, tr};
        debug_gui::Draw(arl::TRIANGLE_STRIP, 4, strip);
    } else {
        const v4 lines[8] = {bl, br, br, tr, tr, tl, tl, bl};
        debug_gui::Draw(arl::LINES, 8, lines);
    }
    PopShader();
}

// Needs the shader pushed and the texture set by the caller, and resets the texture afterwards so
// that later text and boxes do not use it.
void Session::draw_textured_bounds(const Bounds2& b, v2 uv_scale) {
    const float u = uv_scale.extract_x(), v = uv_scale.extract_y();
    const v4 strip[4] = {v4(b.p00(), v2(0, 0)), v4(b.p10(), v2(u, 0)), v4(b.p01(), v2(0, v)),
                         v4(b.p11(), uv_scale)};
    debug_gui::Draw(arl::TRIANGLE_STRIP, 4, strip);
    SetTexture(arl::TextureRef());
}

v4 Session::get_user_text_color() const {
    return m_user_text_color *
           (m_tmp.m_has_focus ? m_tmp.m_look.m_color_highlight : m_tmp.m_look.m_color_text);
}

quv::common::SharedPtr<arl::Texture2D> Session::get_tex_right_arrow() {
    if (!m_tex_right_arrow) m_tex_right_arrow = MakeArrow(kRightArrow);
    return m_tex_right_arrow;
}

quv::common::SharedPtr<arl::Texture2D> Session::get_tex_down_arrow() {
    if (!m_tex_down_arrow) m_tex_down_arrow = MakeArrow(kDownArrow);
    return m_tex_down_arrow;
}

// An expand box returns whether it is open now, a plain box whether it changed in this call. The
// value flips on release of the button over the box, so a held button flips it once.
bool Session::do_checkbox(const char* label, bool& value, bool expand_type) {
    if (widgets_off(true)) return false;
    start_widget(label, 2, 1, 1);
    const Bounds2 inner = m_tmp.m_work_rec.inflate(v2(-3, -3));
    SetColor(m_tmp.m_look.m_color_highlight);
    PushShader();
    if (expand_type) {
        SetTexture(arl::TextureRef(value ? get_tex_right_arrow() : get_tex_down_arrow()));
        draw_textured_bounds(inner, inner.size() / float(kArrowSize));
    } else if (value) {
        draw_bounds(inner, FILL);
    }
    PopShader();
    const bool old = value;
    if (m_tmp.m_hovering && m_tmp.m_left_release) value = !value;
    m_tmp.m_turtle.m_cur += v2(m_tmp.m_work_rec.size().extract_x(), 0) + m_tmp.m_dx;
    draw_text(label, m_tmp.m_look.m_label_fill_style);
    new_line();
    return expand_type ? value : value != old;
}

void Session::do_end(bool) {
    // An End without its Begin would pop stacks that nothing pushed.
    if (!m_begin_flag) return;
    if (m_hide) {
        m_begin_flag = false;
        return;
    }
    GroupData* group = get_group();
    const Turtle& t = m_tmp.m_turtle;
    group->m_prev_all_bounds = Bounds2::SafeConstruct(t.m_min, t.m_max + v2(1, 0));
    if (group->m_prev_all_bounds.inside(m_tmp.m_mouse_pos)) m_frame.m_is_hovering_internal = true;
    if (!m_tmp.m_look.m_dark_background_style) {
        SetColor(m_tmp.m_look.m_color_all_line);
        draw_bounds(group->m_prev_all_bounds, LINE);
    }
    // Undoes do_begin in reverse order: shader, matrix, setup, then the scene.
    PopShader();
    arl::ArlInstance& gl = arl::Gl();
    gl.ModelMatrix().Pop();
    PopSetup();
    if (!m_tmp.m_begin_scene_was_active) gl.EndScene(nullptr);
    m_begin_flag = false;
}

void Session::destroy_gpu_objects() {
    m_tex_right_arrow = {};
    m_tex_down_arrow = {};
    m_fbtex = {};
    m_zoom_va = {};
    m_zoom_shader_pair = {};
}

bool Begin(const char* group_name, const v4& color) {
    return g_default_session.do_begin(group_name, color);
}
void End(bool force_draw_cursor) {
    g_default_session.do_end(force_draw_cursor);
}
bool ExpandBox(const char* label, bool& value) {
    return g_default_session.do_checkbox(label, value, true);
}
void DrawCursor(bool) {}
void Draw(arl::Primitive prim, const std::vector<v4>& cont) {
    if (!cont.empty()) debug_gui::Draw(prim, unsigned(cont.size()), cont.data());
}

}  // namespace quv::graph::debug_gui

namespace quv::graph {
void DestroyDebugGui() {
    debug_gui::g_default_session.destroy_gpu_objects();
}
}  // namespace quv::graph
