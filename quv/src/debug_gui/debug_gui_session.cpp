// The debug overlay's session object, its looks and windows, and the wrappers over it.
#include "debug_gui/debug_gui_session.h"

namespace quv::graph::debug_gui {

Session g_default_session;

Session::Look::Look(bool greyout)
    : m_dark_background_style(true),
      m_label_fill_style(EMPTY),
      m_title_alpha(0.6f),
      m_color_title_fill(BLACK),
      m_color_text(greyout ? GREY05 : GREY08),
      m_color_widget_fill(0.4f, 0.4f, 0.4f, 0.65f),
      m_color_widget_fill_focus(0.4f, 0.4f, 0.4f, greyout ? 0.65f : 0.9f),
      m_color_highlight(greyout ? GREY05 : WHITE),
      m_color_button(greyout ? math::v4(0.0f, 0.0f, 0.0f, 0.0f) : WHITE),
      m_color_all_line(0.0f, 0.0f, 0.0f, 0.5f),
      m_color_all_fill(0.1f, 0.1f, 0.1f, 0.5f),
      m_color_separator(0.5f, 0.5f, 0.5f, 0.5f),
      m_v_spacing(0.0f, -2.0f),
      m_outline_dynamic_parts(false),
      m_outline_window(true),
      m_left_margin(1.0f) {}

Session::GroupData::GroupData(const quv::string& name)
    : m_name(name),
      m_trans(0.0f, 0.0f),
      m_collapsed(true),
      m_last_user_pos(0.0f, 0.0f),
      m_last_draw_frame(0),
      m_create_id(0) {}

Session::Session() : m_look_greyout(true), m_look_normal(false) {}

Session::~Session() {
    for (auto& entry : m_group_map) delete entry.second;
    m_group_map.clear();
}

void Session::greyout(bool value) {
    m_tmp.m_grey_out = value;
    m_tmp.m_look = value ? m_look_greyout : m_look_normal;
}

void Session::create_group(const quv::string& name, const GroupData& data) {
    if (m_group_map.count(name)) return;
    GroupData* group = new GroupData(data);
    group->m_create_id = m_create_id++;
    m_group_map.emplace(name, group);
}

void Hide(bool value) {
    g_default_session.hide(value);
}
bool Hovering() {
    return g_default_session.is_hovering();
}
void GreyOut(bool value) {
    g_default_session.greyout(value);
}
void Indent(int value) {
    g_default_session.indent(value);
}

}  // namespace quv::graph::debug_gui
