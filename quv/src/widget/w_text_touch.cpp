// The text widget's touch handling: presses of touch slot 0 followed on the widget's plane, and
// selection by press and drag with its callbacks.
#include "widget/core/environment.h"
#include "widget/w_text.h"

namespace quv::ui {

using math::v2;
using math::v4;

// Turns the events of touch slot 0 into positions in the text and, in selection mode, into a
// selected range. A press on this widget stops the automatic scroll and stores the start, moves
// update the end, and a release or abort closes the selection and lets the scroll start again.
// Moves and releases are ignored until a press has set m_touching, which must be cleared before
// SetAutoScroll because that returns at once while it is set. Changing the selection mode also
// switches the hit detection and grab modes.
int32_t Text::SetSelectionMode(bool on) {
    if (on == m_selectMode) return 0;
    m_selectMode = on;
    m_hit_detect_mode = on ? HIT_DETECT_BOX : HIT_DETECT_PASSTHROUGH;
    m_hit_detect_b_mode = m_hit_detect_mode;
    m_grab_mode = on ? GRAB_AUTO_WITH_PRESS : GRAB_MANUAL;
    return 0;
}

int32_t Text::HandleTouchEvent(Event* e) {
    if (m_pTextObj) {
        switch (e->GetType()) {
            case EV_TOUCH_PRESS:
                HandleTouchPress(e);
                break;
            case EV_TOUCH_MOVE:
                HandleTouchMove(e);
                break;
            case EV_TOUCH_RELEASE:
            case EV_TOUCH_ABORT:
                HandleTouchRelease(e);
                break;
            default:
                break;
        }
    }
    // The base class gets the event whatever the handlers above returned.
    return Widget::HandleTouchEvent(e);
}

int32_t Text::GetTouchPos(v2& pos) {
    HitInfo* hit = m_env ? m_env->GetHitInfo(0) : nullptr;
    if (!hit) return kNotThisTouch;
    // A copy, so that the recalculation below leaves the environment's own hit record as it was.
    HitInfo record = *hit;
    // Off the widget, the touch line still meets the widget's plane inside a huge box, so a
    // drag that leaves the label keeps a position on it.
    if (!record.m_is_hit) {
        if (TouchInfo* touch = m_env->GetTouchInfo(0)) {
            const v4 box(c_floatInfinity, c_floatInfinity, m_size.extract_z(), 0.0f);
            CalcHitBoxToLine(box, touch->m_pos_camera, touch->m_pos_world, &record);
        }
    }
    const v4& local = record.m_pos_local;
    // Converts from an origin at the centre with y upwards to one at the top left, inside the
    // margins, with y downwards. For a 200 by 50 widget with margins 10 and 5, local (0, 10)
    // becomes (90, 10).
    pos = v2(m_size.extract_x() * 0.5f + local.extract_x() - m_styleVars.left_margin,
             m_size.extract_y() * 0.5f - local.extract_y() - m_styleVars.top_margin);
    return 0;
}

int32_t Text::HandleTouchPress(Event*) {
    HitInfo* hit = m_env ? m_env->GetHitInfo(0) : nullptr;
    if (!hit || hit->m_widget != this) return kNotThisTouch;
    v2 pos;
    int32_t result = GetTouchPos(pos);
    if (result != 0) return result;
    // Has to come before m_touching is set, since KillAutoScroll does nothing during a touch. It
    // also comes before BeginTouch, which adds the visible position that the kill may reset.
    KillAutoScroll();
    result = BeginTouch(pos);
    if (result != 0) return result;
    m_touching = true;
    return UpdateTouch(pos);
}

int32_t Text::HandleTouchMove(Event*) {
    if (!m_touching) return kNotThisTouch;
    v2 pos;
    const int32_t result = GetTouchPos(pos);
    if (result != 0) return result;
    return UpdateTouch(pos);
}

int32_t Text::HandleTouchRelease(Event*) {
    if (!m_touching) return kNotThisTouch;
    const int32_t result = EndTouch();
    if (result == 0) {
        m_touching = false;
        SetAutoScroll();
    }
    return result;
}

int32_t Text::BeginTouch(const v2& pos) {
    v2 visible(0, 0);
    if (m_pTextObj) m_pTextObj->GetLayoutAttribute(graph::TextLayoutAttribute_VisiblePos, visible);
    // Kept relative to the whole text, not the window: a visible offset of 40 and a press at 25
    // give 65.
    m_touchStartPos = visible + pos;
    if (m_selectMode) RaiseCallback(CB_TEXT_SELECTION_BEGIN);
    return 0;
}

int32_t Text::UpdateTouch(const v2& pos) {
    if (!m_selectMode) return 0;
    v2 visible(0, 0);
    if (m_pTextObj) m_pTextObj->GetLayoutAttribute(graph::TextLayoutAttribute_VisiblePos, visible);
    SetSelectionPos(m_touchStartPos, visible + pos);
    return 0;
}

int32_t Text::EndTouch() {
    if (m_selectMode) RaiseCallback(CB_TEXT_SELECTION_END);
    return 0;
}

int32_t Text::SetSelectionPos(const v2& start, const v2& end) {
    if (!m_pTextObj) return kNoTextObject;
    const int32_t result = m_pTextObj->SetSelectionPos(start, end);
    // Listeners hear of a new range only when the text object returned 0 for it.
    if (result == 0) RaiseCallback(CB_TEXT_SELECTION_POS_CHANGED);
    return result;
}

void Text::RaiseCallback(int32_t id) {
    // The event lives on the stack, so its pointer is valid only until DoEvent returns.
    Event e(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    DoEvent(id, &e);
}

}  // namespace quv::ui
