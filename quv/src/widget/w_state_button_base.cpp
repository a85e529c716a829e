// The state button base: checked state, frame strip, value-changed callback, decide hook.
#include "widget/w_state_button_base.h"

#include <new>

#include "graphics/drawobj/plane_obj.h"

namespace quv::ui {

const char* const StateButtonBase::m_widget_type = "state_button_base";

StateButtonBase::StateButtonBase(Widget* parent, CreateParam* param) : ButtonBase(parent, param) {
    if (auto* plane = new (std::nothrow) graph::PlaneObj(graph::DEFAULT_PLANEOBJ_DRAW_STYLE)) {
        DrawPart part;
        part.draw_obj = common::SharedPtr<graph::DrawObj>(plane);
        part.check_state = true;
        part.sync_size = true;
        m_draw_parts.push_back(part);
    }
}

int32_t StateButtonBase::SendEvent(int32_t type, int32_t d0, int32_t d1, int32_t d2, int32_t d3) {
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, d0, d1, d2, d3);
    return DoEvent(type, &event);
}

int32_t StateButtonBase::DoButtonEvent(int32_t code) {
    const int32_t rc = SendEvent(code, 0, 0, 0, 0);
    if (code == CB_BTN_DECIDE) OnButtonDecide();
    return rc;
}

void StateButtonBase::SetCheck(bool onoff, float time) {
    if (onoff == m_is_checked) return;
    SendEvent(CB_STBTN_VALUE_CHANGED, onoff ? 1 : 0, m_is_checked ? 1 : 0, 0, 0);
    m_is_checked = onoff;
    if (time < 0) time = m_frame_time * m_frame_num;
    DoTexAnim(onoff, time);
}

void StateButtonBase::SetFrameNum(int32_t frame_num) {
    m_frame_num = frame_num > 2 ? frame_num : 2;
    DoTexAnim(m_is_checked, 0);
}

void StateButtonBase::OnDraw(graph::DrawInfo& info) {
    math::v4 color = m_color;
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    const math::matrix& world = GetWorldMatrix();
    for (DrawPart& part : m_draw_parts)
        if (part.draw_obj) part.draw_obj->OnDraw(world, color, info);
}

}  // namespace quv::ui
