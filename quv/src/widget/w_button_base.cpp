// The button base: press machine, callback codes, grab-end clean-up and the state tint.
#include "widget/w_button_base.h"

#include "graphics/drawobj/text_obj.h"
#include "widget/core/environment.h"
#include "widget/core/touch_tap_listener.h"

namespace quv::ui {

using math::v4;

// Turns touch, enter-key and gesture events into a press state and callback codes. A press arms
// the gesture listeners and enters the pressed state; the gesture that follows raises the
// decision, the long press or the repeat and, unless a repeat is running, leads out of that state
// again. m_gesture_touch_id and m_gesture_pad_id mark that listeners may still be armed, and
// UpdateGrab clears up by them once the grab is gone. Drawing reads the state through StateColor,
// which also advances the repeat flash.
const char* const ButtonBase::m_widget_type = "button_base";

namespace {
constexpr uint32_t kPortFront = 0;
// The slot sits in the low four bits and the port in bits 20 to 23: a detail of 0x00200003 means
// slot 3 on port 2.
uint32_t DetailSlot(const Event* e) {
    return e->GetDetail() & 0xF;
}
uint32_t DetailPortBits(const Event* e) {
    return (e->GetDetail() >> 20) & 0xF;
}
}  // namespace

ButtonBase::ButtonBase(Widget* parent, CreateParam* param) : Widget(parent, param) {
    if (!IsEnableEvent(EV_FOCUS)) EnableFocusEvent(true);
    m_event_enable = EV_ALLEFFECT;
    m_hit_find_mode = HIT_FIND_WITH_CHILDREN;
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = 0;
    // Has to match the initial BTN_MODE_BASIC, because SetButtonMode returns early for the mode
    // already set.
    m_grab_mode = GRAB_AUTO_WITH_PRESS;
    m_gesture_enable = GESTURE_TYPE_TAP;
}

int32_t ButtonBase::DoButtonEvent(int32_t code) {
    // Callbacks get a blank command event, not the touch or key event behind it, so they cannot
    // read the slot from it.
    Event event(EV_COMMAND, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    return DoEvent(code, &event);
}

ButtonBase::ButtonState ButtonBase::ChangeButtonState(ButtonState state) {
    if (state == m_btn_state) return m_btn_state;
    // Normal and disable pass in any widget state, so a button that is no longer ready can still
    // be let go. Transit has raised its code by then, even when the state is refused.
    if (state != ST_BTN_NORMAL && state != ST_BTN_DISABLE && m_state != STATE_READY)
        return m_btn_state;
    m_btn_state = state;
    return m_btn_state;
}

void ButtonBase::SetButtonMode(uint32_t mode) {
    if (mode == m_btn_mode) return;
    m_btn_mode = mode;
    if (mode == BTN_MODE_BASIC)
        m_grab_mode = GRAB_AUTO_WITH_PRESS;
    else if (mode == BTN_MODE_PRESSOVER)
        m_grab_mode = GRAB_AUTO_WITH_PRESSOVER;
}

void ButtonBase::Enable() {
    // The flag changes before the callback is raised, so IsEnable already gives the new answer
    // there. A button already in the normal state raises nothing.
    m_enable = true;
    if (m_btn_state != ST_BTN_NORMAL) Transit(CB_BTN_NORMAL, ST_BTN_NORMAL);
}

void ButtonBase::Disable() {
    m_enable = false;
    if (m_btn_state != ST_BTN_DISABLE) Transit(CB_BTN_DISABLE, ST_BTN_DISABLE);
}

void ButtonBase::EnableRepeat(uint32_t begin_msec, uint32_t repeat_msec) {
    m_enable_repeat = true;
    // The cast comes before the zero test: 65536 turns into 0 and selects 300, while 70000 turns
    // into 4464.
    const uint16_t begin = static_cast<uint16_t>(begin_msec);
    const uint16_t repeat = static_cast<uint16_t>(repeat_msec);
    m_repeat_begin = begin ? begin : 300;
    m_repeat_msec = repeat ? repeat : 50;
    m_gesture_enable |= GESTURE_TYPE_LONG_PRESS_REPEAT;
}

int32_t ButtonBase::SetString(const wstring& str, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    // The type test must come before the static_cast below; a missing part and a part of another
    // type give the same -1.
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    return static_cast<graph::TextObj*>(o)->SetString(str);
}

int32_t ButtonBase::GetString(wstring& str, int32_t obj) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o || !o->IsInherit(graph::TextObj::DrawObjType())) return -1;
    return static_cast<graph::TextObj*>(o)->GetString(str);
}

int32_t ButtonBase::SetTexture(const graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->SetTexture(surface, index);
    return 0;
}

int32_t ButtonBase::GetTexture(graph::SurfacePtr& surface, int32_t obj, uint32_t index) {
    graph::DrawObj* o = GetDrawObj(obj);
    if (!o) return -1;
    o->GetTexture(surface, index);
    return 0;
}

void ButtonBase::PressTouch(Event* e, uint32_t slot) {
    // The mask step runs first because it gives the listeners their defaults, which
    // PushLongPressParam may then replace for this slot.
    apply_touch_gesture_mask(kPortFront, slot, m_gesture_enable);
    PushLongPressParam(slot);
    Transit(CB_BTN_PRESS, ST_BTN_PRESS);
    e->Consume();
}

void ButtonBase::PushLongPressParam(uint32_t slot) {
    if (m_enable_lpregion ||
        !(m_gesture_enable & (GESTURE_TYPE_LONG_PRESS | GESTURE_TYPE_LONG_PRESS_REPEAT)))
        return;
    auto* input =
        static_cast<inputdevice::InputGestureListener*>(m_env->m_touch_front_listener.get());
    // A null listener stays null through the cast, so this test covers it.
    if (!input) return;
    inputdevice::GestureListenerPtr l =
        input->GetGestureListener(slot, Environment::GESTURE_PRIO_LONG_PRESS, this);
    if (!l) return;
    // The button's own duration, with no region: only the distance ends the press.
    TouchLongPressListener::Param param;
    param.m_press_distance = 3.0f;
    param.m_press_duration = m_duration_msec;
    param.m_repeat_interval = 50;
    param.m_finish_mode = inputdevice::GestureListener::UPDATE_FINISH_ALL;
    param.m_region = math::rect();
    l->SetGestureParam(&param);
}

int32_t ButtonBase::HandleTouchEvent(Event* e) {
    const uint32_t slot = DetailSlot(e);
    if (m_enable && m_env && DetailPortBits(e) == kPortFront) {
        // Stored for each front touch event, the release included, so that UpdateGrab still finds
        // an id after the finger is up and removes the listeners.
        m_gesture_touch_id = static_cast<uint16_t>(slot);
        switch (e->GetType()) {
            case EV_TOUCH_PRESS:
                PressTouch(e, slot);
                break;
            case EV_TOUCH_RELEASE:
                // The decision comes from the tap gesture, never from the release.
                e->Consume();
                break;
            case EV_TOUCH_OVER:
                // In basic mode only a press that slid off is taken up again; in press-over mode a
                // touch that merely moves onto the button presses it.
                if ((m_btn_mode == BTN_MODE_BASIC && m_btn_state == ST_BTN_PRESS_OUT) ||
                    m_btn_mode == BTN_MODE_PRESSOVER)
                    PressTouch(e, slot);
                break;
            case EV_TOUCH_ABORT:
                m_gesture_touch_id = kNoId;
                Transit(CB_BTN_NORMAL, ST_BTN_NORMAL);
                // Comes last: if it leads to UpdateGrab, the id is already cleared and the state
                // is normal, so CB_BTN_NORMAL is not raised twice.
                GrabRelease_core(-1, true);
                break;
            default:
                break;
        }
    }
    // The base handler runs for consumed events, other ports and a disabled button too.
    Handler::HandleTouchEvent(e);
    return 0;
}

int32_t ButtonBase::HandleKeycodeEvent(Event* e) {
    // Focus switching gets its chance before the key test, since the keys other than enter leave
    // with -1 on the next line.
    if (!e->IsConsume()) HandleFocusSwitchEvent(e);
    if ((e->GetDetail() & 0xFF) != EV_KEYCODE_ENTER) return -1;
    if (m_enable && m_env) {
        const uint32_t port = DetailPortBits(e);
        m_gesture_pad_id = static_cast<uint16_t>(port);
        switch (e->GetType()) {
            case EV_KEYCODE_PRESS:
                apply_pad_gesture_mask(port, m_gesture_enable);
                Transit(CB_BTN_PRESS, ST_BTN_PRESS);
                e->Consume();
                break;
            // The state stays pressed here; the tap gesture or UpdateGrab brings it back to
            // normal.
            case EV_KEYCODE_RELEASE:
            case EV_KEYCODE_ABORT:
                e->Consume();
                m_gesture_pad_id = kNoId;
                break;
            default:
                break;
        }
    }
    return 0;
}

int32_t ButtonBase::HandleGestureSingleEvent(Event* e) {
    // Runs after the gesture's own code, so a tap raises CB_BTN_DECIDE first and CB_BTN_NORMAL
    // second.
    auto reset = [&] {
        Transit(CB_BTN_NORMAL, ST_BTN_NORMAL);
        e->Consume();
    };
    switch (e->GetType()) {
        case EV_GESTURE_LONG_PRESS:
            DoButtonEvent(CB_BTN_LONG_PRESS);
            if (m_gesture_enable & GESTURE_TYPE_LONG_PRESS_REPEAT) {
                // Changes the state without Transit: CB_BTN_PRESS_REPEAT is left to the repeat
                // gestures, and the first long press raises only CB_BTN_LONG_PRESS.
                ChangeButtonState(ST_BTN_PRESS_REPEAT);
                m_repeat_anim_count = kRepeatFlashFrames;
                e->Consume();
            } else {
                reset();
            }
            break;
        case EV_GESTURE_LONG_PRESS_REPEAT:
            DoButtonEvent(CB_BTN_PRESS_REPEAT);
            m_repeat_anim_count = kRepeatFlashFrames;
            e->Consume();
            break;
        case EV_GESTURE_LONG_PRESS_REPEAT_END:
            DoButtonEvent(CB_BTN_PRESS_REPEAT_END);
            reset();
            break;
        case EV_GESTURE_TAP:
            DoButtonEvent(CB_BTN_DECIDE);
            reset();
            break;
        case EV_GESTURE_TAP_OUT:
            // The finger has left, so the slot's listeners go; EV_TOUCH_OVER arms them again
            // through PressTouch.
            remove_touch_gesture_mask(kPortFront, DetailSlot(e), m_gesture_enable);
            m_gesture_touch_id = kNoId;
            if (m_btn_mode == BTN_MODE_BASIC) {
                if (m_btn_state != ST_BTN_NORMAL) Transit(CB_BTN_PRESS_OUT, ST_BTN_PRESS_OUT);
            } else if (m_btn_mode == BTN_MODE_PRESSOVER) {
                Transit(CB_BTN_NORMAL, ST_BTN_NORMAL);
            }
            e->Consume();
            break;
        case EV_GESTURE_MULTI_TAP:
            DoButtonEvent(CB_BTN_MULTI_TAP);
            reset();
            break;
        default:
            reset();
            break;
    }
    return 0;
}

void ButtonBase::UpdateGrab(bool) {
    if (!m_enable || IsGrabbed()) return;
    if (m_gesture_touch_id != kNoId) {
        // The id holds only the last slot seen, so it serves as a mark that something is armed,
        // and all eight slots of both ports are cleared.
        for (uint32_t slot = 0; slot < 8; ++slot) {
            remove_touch_gesture_mask(0, slot, m_gesture_enable);
            remove_touch_gesture_mask(1, slot, m_gesture_enable);
        }
        m_gesture_touch_id = kNoId;
    }
    if (m_gesture_pad_id != kNoId) {
        for (uint32_t port = 0; port < 8; ++port) remove_pad_gesture_mask(port, m_gesture_enable);
        m_gesture_pad_id = kNoId;
    }
    if (m_btn_state != ST_BTN_NORMAL) Transit(CB_BTN_NORMAL, ST_BTN_NORMAL);
}

uint32_t ButtonBase::CheckState() {
    // Only these three states are worked out anew; any other is passed through. A ready widget can
    // fall back to preparing, and ChangeButtonState then refuses new presses.
    if (m_state != STATE_READY && m_state != STATE_INIT && m_state != STATE_PREPARE) return m_state;
    const bool preparing =
        (m_animator && m_animator->IsDirty(0xFFFF)) || m_prepare_children > 0 || IsPrepareObjs();
    return preparing ? STATE_PREPARE : STATE_READY;
}

void ButtonBase::UpdateSize() {
    const math::v3 size(m_size.at(0), m_size.at(1), m_size.at(2));
    for (DrawPart& part : m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
}

v4 ButtonBase::StateColor() {
    static const v4 kPress(0.0f, 0.4f, 0.4f, 1.0f), kRelaxed(0.5f, 0.7f, 0.7f, 1.0f);
    v4 color = m_color;
    switch (m_btn_state) {
        case ST_BTN_DISABLE:
            color = color * v4(0.5f, 0.5f, 0.5f, 0.5f);
            break;
        case ST_BTN_PRESS:
            color = color * kPress;
            break;
        case ST_BTN_PRESS_REPEAT: {
            // The flash runs from kPress at count 5 to kRelaxed at 0. At count 3, t is 0.6 and the
            // green factor is 0.4 * 0.6 + 0.7 * 0.4 = 0.52.
            const float t = static_cast<float>(m_repeat_anim_count) / kRepeatFlashFrames;
            color = color * (kPress * v4(t, t, t, t) + kRelaxed * v4(1 - t, 1 - t, 1 - t, 1 - t));
            if (m_repeat_anim_count > 0) --m_repeat_anim_count;
            break;
        }
        default:
            break;
    }
    color.set_at(3, color.at(3) * m_meta_a_sum * m_show_a_sum);
    return color;
}

void ButtonBase::OnDraw(graph::DrawInfo& info) {
    // Taken once for both passes, because each call to StateColor moves the repeat flash on by one
    // frame.
    const v4 color = StateColor();
    const math::matrix& world = GetWorldMatrix();
    bool forward = false;
    for (DrawPart& part : m_draw_parts) {
        if (part.draw_forward)
            forward = true;
        else if (part.draw_obj)
            part.draw_obj->OnDraw(world, color, info);
    }
    if (!forward) return;
    for (DrawPart& part : m_draw_parts)
        if (part.draw_forward && part.draw_obj) part.draw_obj->OnDraw(world, color, info);
}

}  // namespace quv::ui
