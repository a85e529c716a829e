// The debug GUI's widgets: text, rectangles, separators, buttons, choice boxes, sliders, and
// the vector and colour sliders over them.
#include "debug_gui/debug_gui_widgets.h"

#include <cmath>
#include <cstdarg>
#include <limits>

#include "debug_gui/debug_font.h"
#include "std/stdc/kiv_quv_math.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::graph {

namespace {

using math::Bounds2;
using math::v2;
using math::v4;

void SetColor(const v4& c) {
    arl::Gl().m_cached.m_current_color = c;
}

float Clamp01(float x) {
    return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x;
}

}  // namespace

hsv_color::hsv_color(v4 rgba) {
    const float eps = 1e-5f;
    const float r = rgba.extract_x(), g = rgba.extract_y(), b = rgba.extract_z();
    const float a = rgba.extract_w();
    const float mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
    const float d = mx - mn;
    if (std::fabs(mx) <= eps || std::fabs(d) < eps) {
        m_value = v4(0, 0, mx, a);
        return;
    }
    const float s = d / mx;
    float h = mx == r ? (g - b) / d : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    float angle = 60.0f * h;
    if (angle < 0) angle += 360.0f;
    m_value = v4(angle / 360.0f, s, mx, a);
}

v4 hsv_color::rgba() const {
    const float h = m_value.extract_x(), s = m_value.extract_y(), v = m_value.extract_z();
    const float a = m_value.extract_w();
    if (s == 0.0f) return v4(v, v, v, a);
    int i = int(kiv_quv_floorf(6 * h));
    const float f = 6 * h - float(i);
    i = ((i % 6) + 6) % 6;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return v4(v, t, p, a);
        case 1:
            return v4(q, v, p, a);
        case 2:
            return v4(p, v, t, a);
        case 3:
            return v4(p, q, v, a);
        case 4:
            return v4(t, p, v, a);
        default:
            return v4(v, p, q, a);
    }
}

namespace debug_gui {

bool Session::widgets_off(bool internal_ok) const {
    if (m_hide || !m_begin_flag) return true;
    return m_tmp.m_group->second->m_collapsed && !(internal_ok && m_tmp.m_internal_call);
}

void Session::do_text(const char* label) {
    if (widgets_off(false)) return;
    start_widget(label, float(kiv_quv_strlen(label)), 1, 0);
    m_tmp.m_has_focus = false;
    draw_text(label, EMPTY);
    new_line();
}

void Session::do_rectangle(const Bounds2& bound, FillMode fill) {
    if (widgets_off(false)) return;
    SetColor(m_tmp.m_look.m_color_text);
    draw_bounds(bound, fill);
}

void Session::do_separator() {
    if (widgets_off(false)) return;
    const v2 a = m_tmp.m_turtle.m_cur + v2(m_tmp.m_look.m_left_margin - 1, 1);
    const v2 b = a + v2(get_group()->m_title_bounds.size().extract_x(), 0);
    SetColor(m_tmp.m_look.m_color_separator);
    const v4 line[2] = {v4(a, v2(0, 1)), v4(b, v2(0, 1))};
    PushShader();
    Draw(arl::LINES, 2, line);
    PopShader();
}

bool Session::do_button(const char* label, ButtonFlags flags) {
    if (widgets_off(true)) return false;
    start_widget(label, float(kiv_quv_strlen(label)), 1, 0);
    const Temporaries& t = m_tmp;
    v4 c = t.m_look.m_color_button;
    c.set_w(t.m_has_focus ? (t.m_left_down ? 0.5f : 0.2f) : 0.3f);
    const bool no_normal = flags.IsSet(BUTTON_NO_DRAW_NORMAL);
    if (!(no_normal && (!t.m_has_focus || flags.IsSet(BUTTON_NO_DRAW_FOCUS)))) {
        SetColor(c);
        draw_bounds(t.m_work_rec, FILL);
    }
    const Bounds2 box = t.m_work_rec;
    draw_text(label, EMPTY);
    if (t.m_look.m_outline_dynamic_parts) {
        SetColor(t.m_look.m_color_text);
        draw_bounds(box, LINE);
    }
    new_line();
    if (!t.m_hovering) return false;
    return flags.IsSet(BUTTON_DOWN) ? t.m_left_down : t.m_left_press;
}

template <class Released, class Marked>
void Session::choice_boxes(int first, int last, Released on_release, Marked marked) {
    const Look& look = m_tmp.m_look;
    PushShader();
    for (long long i = first; i <= last; ++i) {
        const Bounds2 box = m_tmp.m_work_rec;
        if (box.inside(m_tmp.m_mouse_pos) && m_tmp.m_left_release) on_release(int(i));
        const bool near = box.inflate(v2(5, 5)).inside(m_tmp.m_mouse_pos);
        SetColor(near ? look.m_color_widget_fill_focus : look.m_color_widget_fill);
        draw_bounds(box, FILL);
        if (marked(int(i))) {
            SetColor(look.m_color_highlight);
            draw_bounds(box.inflate(v2(-3, -3)), FILL);
        }
        if (look.m_outline_dynamic_parts) {
            SetColor(look.m_color_text);
            draw_bounds(box, LINE);
        }
        m_tmp.m_work_rec = box.translate(v2(box.size().extract_x() + 1, 0));
    }
    PopShader();
    m_tmp.m_turtle.m_cur =
        v2(m_tmp.m_work_rec.m_max.extract_x(), m_tmp.m_work_rec.m_max.extract_y()) - m_tmp.m_dx;
}

bool Session::do_select(const char* label, int& value, int first, int last) {
    if (widgets_off(true)) return false;
    start_widget(label, 2, 1, 0);
    const int old = value;
    choice_boxes(
        first, last, [&](int i) { value = i; }, [&](int i) { return i == value; });
    draw_text(label, m_tmp.m_look.m_label_fill_style);
    new_line();
    return value != old;
}

bool Session::do_multiple_select(const char* label, unsigned int& value, unsigned int num_bits) {
    if (widgets_off(true)) return false;
    start_widget(label, 2, 1, 0);
    const unsigned old = value;
    // Bits from 32 up have no place in the word: their boxes never mark or change anything.
    auto mask = [](int i) { return i < 32 ? 1u << i : 0u; };
    const int last = num_bits == 0 ? -1 : int(std::min(num_bits - 1, 0x7FFFFFFEu));
    choice_boxes(
        0, last, [&](int i) { value ^= mask(i); }, [&](int i) { return (value & mask(i)) != 0; });
    draw_text(label, m_tmp.m_look.m_label_fill_style);
    new_line();
    return value != old;
}

bool Session::do_slider(const char* label, float& value, float min, float max, float power,
                        float width) {
    if (widgets_off(false)) return false;
    start_widget(label, width, 1, 1);
    Temporaries& t = m_tmp;
    const Bounds2 box = t.m_work_rec;
    const float left = box.m_min.extract_x(), box_w = box.size().extract_x();
    const bool symmetric = power != 1.0f && min == -max;
    float p;
    const float l = max != min ? Clamp01((value - min) / (max - min)) : 0.0f;
    if (power == 1.0f) {
        p = l;
    } else if (symmetric) {
        p = value > 0   ? 0.5f + 0.5f * kiv_quv_powf(Clamp01(value / max), 1 / power)
            : value < 0 ? 0.5f - 0.5f * kiv_quv_powf(Clamp01(value / min), 1 / power)
                        : 0.5f;
    } else {
        p = kiv_quv_powf(l, 1 / power);
    }
    const float x = left + p * box_w;
    SetColor(t.m_look.m_color_highlight);
    const v4 marker[2] = {v4(v2(x, box.m_min.extract_y()), t.m_texcoord_4white),
                          v4(v2(x, box.m_max.extract_y()), t.m_texcoord_4white)};
    PushShader();
    Draw(arl::LINES, 2, marker);
    PopShader();

    const float old = value;
    if (t.m_editing) {
        const float u = box_w > 0 ? Clamp01((t.m_mouse_pos.extract_x() - left) / box_w) : 0.0f;
        if (power == 1.0f) {
            value = min + u * (max - min);
        } else if (symmetric) {
            value = u > 0.5f   ? max * kiv_quv_powf((u - 0.5f) * 2, power)
                    : u < 0.5f ? min * kiv_quv_powf((0.5f - u) * 2, power)
                               : 0.0f;
        } else {
            value = min + kiv_quv_powf(u, power) * (max - min);
        }
    }
    t.m_turtle.m_cur += v2(box_w, 0) + t.m_dx;
    draw_text(label, t.m_look.m_label_fill_style);
    t.m_turtle.m_cur += t.m_dx;
    const Turtle kept = t.m_turtle;
    if (t.m_editing || t.m_hovering) {
        t.m_turtle.m_cur += t.m_dx;
        char text[256];
        if (power == 1.0f) {
            kiv_quv_snprintf(text, sizeof text, "[%f]", double(value));
        } else {
            kiv_quv_snprintf(text, sizeof text, "[%f] (power=%g)", double(value), double(power));
        }
        draw_text(text, FILL);
        t.m_turtle = kept;
    }
    new_line();
    return !(value == old);
}

bool Session::do_slider(const char* label, int& value, int min, int max, float power, float width) {
    if (m_hide) return false;
    float f = float(value);
    const bool changed = do_slider(label, f, float(min), float(max), power, width);
    // Written back only on a change, so an untouched int keeps every bit, and clamped to the int
    // range, as a float beyond it has no int; NaN leaves the value alone.
    if (changed && !std::isnan(f)) {
        constexpr float kLimit = 2147483648.0f;  // 2^31
        value = f >= kLimit   ? std::numeric_limits<int>::max()
                : f < -kLimit ? std::numeric_limits<int>::min()
                              : int(f);
    }
    return changed;
}

void Text(const char* value) {
    g_default_session.do_text(value);
}

int Printf(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = kiv_quv_vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_default_session.do_text(buffer);
    return n;
}

void Rectangle(float left, float top, float w, float h, FillMode fill) {
    g_default_session.do_rectangle(
        math::Bounds2::SafeConstruct(v2(left, -top), v2(left + w, -top - h)), fill);
}

void Separator() {
    g_default_session.do_separator();
}
bool CheckBox(const char* label, bool& value) {
    return g_default_session.do_checkbox(label, value, false);
}
bool Button(const char* label, ButtonFlags flags) {
    return g_default_session.do_button(label, flags);
}
bool Select(const char* label, int& value, int num) {
    return g_default_session.do_select(label, value, 0, num - 1);
}
bool Select(const char* label, int& value, int first, int last) {
    return g_default_session.do_select(label, value, first, last);
}
bool MultipleSelect(const char* label, unsigned int& value, unsigned int num_bits) {
    return g_default_session.do_multiple_select(label, value, num_bits);
}
bool Slider(const char* label, float& value, float min, float max, float power, float width) {
    return g_default_session.do_slider(label, value, min, max, power, width);
}
bool Slider(const char* label, int& value, int min, int max, float power, float width) {
    return g_default_session.do_slider(label, value, min, max, power, width);
}

void detail::ComponentSliders(const char* basename, float* values, int n, const char* suffix,
                              const float* min, const float* max, float power, float width) {
    if (kiv_quv_strlen(suffix) < size_t(n)) suffix = "xyzw";
    for (int i = 0; i < n; ++i) {
        char label[256];
        kiv_quv_snprintf(label, sizeof label, "%s %c", basename, suffix[i]);
        g_default_session.do_slider(label, values[i], min[i], max[i], power, width);
    }
}

void Slider4(const char* basename, v4& value, const char* suffix, const v4& min, const v4& max,
             float power, float width) {
    SliderN(4, basename, value, suffix, min, max, power, width);
}

void SliderHSV(const char* basename, math::v3& value, const char* suffix, float width) {
    hsv_color tmp(v4(value.extract_x(), value.extract_y(), value.extract_z(), 1));
    Slider3(basename, tmp.m_value, suffix, v4(0, 0, 0, 0), v4(1, 1, 1, 1), 1.0f, width);
    const v4 rgb = tmp.rgba();
    value = math::v3(rgb.extract_x(), rgb.extract_y(), rgb.extract_z());
}

void SliderHSV(const char* basename, v4& value, const char* suffix, float width) {
    hsv_color tmp(value);
    Slider4(basename, tmp.m_value, suffix, v4(0, 0, 0, 0), v4(1, 1, 1, 1), 1.0f, width);
    value = tmp.rgba();
}

}  // namespace debug_gui
}  // namespace quv::graph
