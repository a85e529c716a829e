// Pad tap and long-press recognisers.
#include "widget/core/pad_gesture_listener.h"

#include <algorithm>

#include "widget/core/environment.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"

namespace quv::ui {

using PD = inputdevice::pad::Data;

// Turns the pad's current and previous key values into tap and long-press events. Each update
// reads the shared UIPadListener records for the port and hands them to OnPadUpdate, where a state
// machine measures presses and gaps with its own timer. Recognised gestures go through
// PostGestureEvent to the environment's event queue. OnPadUpdate returns 0 while the gesture is
// undecided and an UPDATE_ status once it is settled.
uint32_t PadGestureListener::on_update_core() {
    uint32_t port = static_cast<uint32_t>(m_port_id);
    return OnPadUpdate(&UIPadListener::s_curr_data[port], &UIPadListener::s_prev_data[port]);
}

// Matches the whole value, so two keys held together give 0 and post nothing.
uint32_t PadGestureListener::map_keycode(uint32_t keybit) {
    switch (keybit) {
        case PD::PAD_ENTER:
            return EV_KEYCODE_ENTER;
        case PD::PAD_ESCAPE:
            return EV_KEYCODE_ESCAPE;
        case PD::PAD_L:
            return EV_KEYCODE_L1;
        case PD::PAD_R:
            return EV_KEYCODE_R1;
        default:
            return 0;
    }
}

int32_t PadGestureListener::PostGestureEvent(uint32_t type, uint32_t keybit, int32_t value0,
                                             int32_t value1) {
    // The input must be a gesture listener with an environment, because the fallback widget and
    // the event queue both come from it.
    auto* input = dynamic_cast<UIInputGestureListener*>(m_input);
    if (!input || !input->GetEnvironment()) return -1;
    // Owners are widgets, stored by their address.
    Widget* receiver = m_user_data && IsValidUserData(m_user_data)
                           ? static_cast<Widget*>(m_user_data)
                           : input->GetBindedWidget(static_cast<uint32_t>(m_port_id));
    if (!receiver) return -1;
    uint32_t code = map_keycode(keybit);
    if (code == 0) return -1;
    // The port sits from bit 20 up, with the key code below it.
    Event e(type, receiver, Event::ROUTE_TERM, static_cast<uint32_t>(m_port_id) << 20 | code, 0, 0,
            value0, value1);
    input->GetEnvironment()->EventPushBack(e);
    return 0;
}

void PadTapListener::Param::AdjustParam() {
    // Milliseconds: 300 becomes 400 and 1500 becomes 1100.
    m_tap_duration = std::clamp<uint32_t>(m_tap_duration, 400, 1100);
    m_dtap_interval = std::clamp<uint32_t>(m_dtap_interval, 200, 400);
}

void PadTapListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_tap_param);
}

uint32_t PadTapListener::PostTaps(uint32_t count) {
    if (count == 1)
        PostGestureEvent(EV_GESTURE_TAP, m_keycode, 1, 0);
    else
        PostGestureEvent(EV_GESTURE_MULTI_TAP, m_keycode, static_cast<int32_t>(count), 0);
    // Returned even when the post fails, as its result is not looked at.
    return UPDATE_FINISH_ALL;
}

uint32_t PadTapListener::OnPadUpdate(const PD* current, const PD* previous) {
    switch (m_state) {
        case STATE_INIT:
            if (current->paddata == 0) return 0;
            // The whole pad value at the first press is the gesture's key; the later states
            // compare against it.
            m_keycode = current->paddata;
            m_tap_count = 0;
            m_timer.start();
            m_state = STATE_PRESSED;
            return 0;
        case STATE_PRESSED: {
            uint32_t released = previous->paddata & ~current->paddata;
            // The bits released in this update must equal the recorded value exactly; otherwise
            // the press stays open.
            if (released != m_keycode) return 0;
            // With a maximum of one tap the length of the press is not checked, so a slow press
            // still counts.
            if (m_tap_count_max > 1 && m_timer.elapsed_ms() > m_tap_param.m_tap_duration)
                return UPDATE_FINISH_SELF;
            ++m_tap_count;
            m_state = STATE_TAP_CANDIDATE;
            // The last allowed tap posts at once, without waiting for another press.
            if (m_tap_count >= m_tap_count_max) return PostTaps(m_tap_count);
            m_tap_candidate = m_tap_count;
            // Restarted to measure the gap up to the next press.
            m_timer.start();
            return 0;
        }
        case STATE_TAP_CANDIDATE: {
            uint32_t pressed = current->paddata & ~previous->paddata;
            if (pressed == m_keycode) {
                if (m_timer.elapsed_ms() > m_tap_param.m_dtap_interval) return UPDATE_FINISH_SELF;
                m_timer.start();
                m_state = STATE_PRESSED;
                return 0;
            }
            if (m_timer.elapsed_ms() <= m_tap_param.m_dtap_interval) return 0;
            // The gap ran out. With a maximum of 3 and an interval of 200 ms, two taps and then
            // 201 ms without a press post EV_GESTURE_MULTI_TAP with 2.
            return PostTaps(m_tap_candidate);
        }
    }
    return 0;
}

void PadLongPressListener::Param::AdjustParam() {
    m_press_duration = std::clamp<uint32_t>(m_press_duration, 400, 1100);
}

void PadLongPressListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_lp_param);
}

uint32_t PadLongPressListener::OnPadUpdate(const PD* current, const PD*) {
    switch (m_state) {
        case STATE_INIT:
            if (current->paddata == 0) return 0;
            m_keycode = current->paddata;
            m_timer.start();
            m_state = STATE_PRESSED;
            return 0;
        case STATE_PRESSED:
            // Another key added ends the gesture just as a release does, with nothing posted.
            if (current->paddata != m_keycode) return UPDATE_FINISH_SELF;
            if (m_timer.elapsed_ms() <= m_lp_param.m_press_duration) return 0;
            PostGestureEvent(EV_GESTURE_LONG_PRESS, m_keycode, 0, 0);
            if (!m_enable_repeat) return m_lp_param.m_finish_mode;
            // Repeats are timed from the long press, not from the first press.
            m_timer.start();
            m_state = STATE_PRESSED_REPEAT;
            return UPDATE_FINISH_OTHER;
        case STATE_PRESSED_REPEAT:
            // Releasing or changing keys closes the repeat with an end event, which pairs with the
            // long press posted earlier.
            if (current->paddata != m_keycode) {
                PostGestureEvent(EV_GESTURE_LONG_PRESS_REPEAT_END, m_keycode, 0, 0);
                return UPDATE_FINISH_ALL;
            }
            if (m_timer.elapsed_ms() <= m_lp_param.m_repeat_interval) return 0;
            PostGestureEvent(EV_GESTURE_LONG_PRESS_REPEAT, m_keycode, 0, 0);
            // Counts from this update, so a late update delays the next repeat instead of causing
            // several at once.
            m_timer.start();
            return 0;
    }
    return 0;
}

}  // namespace quv::ui
