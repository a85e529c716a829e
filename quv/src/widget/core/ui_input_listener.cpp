// Pad and touch samples into key and touch events.
#include "widget/core/ui_input_listener.h"

#include <cstring>

#include "misc/timer/timer.h"
#include "widget/core/environment.h"

namespace quv::ui {

namespace pad = inputdevice::pad;
namespace ts = inputdevice::touchscreen;
using PD = pad::Data;

// Each update turns raw pad and touch samples into events queued on the environment, and runs the
// gesture listeners attached to each port or slot. The pad side follows a single held key, found
// by comparing the current and previous samples, and times its repeats. The touch side keeps one
// bit per slot that is down. On both sides an input mask set during handling ends the affected key
// or touch with an abort event.
pad::Data UIPadListener::s_curr_data[8];
pad::Data UIPadListener::s_prev_data[8];

void UIInputGestureListener::Init() {
    for (Widget*& w : m_binded_widget) w = nullptr;
}

UIPadListener::UIPadListener(Environment* env) : UIInputGestureListener(env) {
    // The arrays are static, so constructing another pad listener resets what an existing one has
    // stored.
    for (int i = 0; i < 8; ++i) s_curr_data[i] = s_prev_data[i] = pad::Data();
}

uint32_t UIPadListener::map_keycode(uint32_t pad_bit) {
    switch (pad_bit) {
        case PD::PAD_UP:
            return EV_KEYCODE_UP;
        case PD::PAD_DOWN:
            return EV_KEYCODE_DOWN;
        case PD::PAD_LEFT:
            return EV_KEYCODE_LEFT;
        case PD::PAD_RIGHT:
            return EV_KEYCODE_RIGHT;
        case PD::PAD_ENTER:
            return EV_KEYCODE_ENTER;
        case PD::PAD_ESCAPE:
            return EV_KEYCODE_ESCAPE;
        case PD::PAD_MENU:
            return EV_KEYCODE_MENU;
        case PD::PAD_DISPLAY:
            return EV_KEYCODE_DISPLAY;
        case PD::PAD_SELECT:
            return EV_KEYCODE_SELECT;
        case PD::PAD_START:
            return EV_KEYCODE_START;
        case PD::PAD_L:
            return EV_KEYCODE_L1;
        case PD::PAD_R:
            return EV_KEYCODE_R1;
        default:
            return 0;
    }
}

int32_t UIPadListener::PostPadEvent(int type, int port, int pad_bit, int repeat) {
    uint32_t code = map_keycode(static_cast<uint32_t>(pad_bit));
    if (!m_env || code == 0) return -1;
    Event e(static_cast<uint32_t>(type), Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    // Port 1 with repeat set adds 0x100000 and 0x1000000 to the code, which must itself stay below
    // bit 20. Port and flag are cut to their fields, so port 17 would read as 1.
    e.detail = code | (static_cast<uint32_t>(port) & 0xF) << 20 |
               (static_cast<uint32_t>(repeat) & 1) << 24;
    m_env->EventPushBack(e);
    return 0;
}

void UIPadListener::PostKey(uint32_t type, uint32_t pad_bit) {
    uint32_t code = map_keycode(pad_bit);
    if (!m_env || code == 0) return;
    m_env->EventPushBack(Event(type, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, code, 0, 0, 0, 0));
}

int32_t UIPadListener::SetInputMask(uint32_t, uint32_t mask) {
    return static_cast<int32_t>(pad::SetMask(mask));
}

void UIPadListener::OnUpdate(const inputdevice::Data* data) {
    // The copy has to come before slot 0 is rewritten near the end, or the previous state would
    // equal the current one.
    std::memcpy(s_prev_data, s_curr_data, sizeof s_curr_data);
    if (!data || !data->m_pad_data || !data->m_pad_data_pre) return;
    uint32_t cur_raw = data->m_pad_data->paddata, prev_raw = data->m_pad_data_pre->paddata;
    if (m_env && !(cur_raw & PD::PAD_KEY_OPEN) && (prev_raw & PD::PAD_KEY_OPEN))
        m_env->HideFocus(-1);
    // The open bit is a state, not a key; left in, its changes would count as presses and
    // releases.
    uint32_t cur = cur_raw & ~static_cast<uint32_t>(PD::PAD_KEY_OPEN);
    uint32_t prev = prev_raw & ~static_cast<uint32_t>(PD::PAD_KEY_OPEN);
    // Going from 0b0011 to 0b0110 gives presses 0b0100 and releases 0b0001.
    uint32_t presses = cur & ~prev, releases = prev & ~cur;

    const uint32_t directions = PD::PAD_UP | PD::PAD_DOWN | PD::PAD_LEFT | PD::PAD_RIGHT;
    if (presses) {
        uint32_t shift = presses & (~presses + 1);  // only the lowest new key is followed
        // A new key takes over the hold, so the old one is closed first: a direction with a
        // release, any other key with an abort.
        if (m_pad_press)
            PostKey((m_pad_press & directions) ? EV_KEYCODE_RELEASE : EV_KEYCODE_ABORT,
                    m_pad_press);
        m_pad_press = shift;
        PostKey(EV_KEYCODE_PRESS, m_pad_press);
        m_repeat_begin = REPEAT_BEGIN_MS;
        m_repeat_repeat = REPEAT_INTERVAL_MS;
    }
    if (releases) {
        if (releases & m_pad_press)
            PostKey((pad::GetMask() & m_pad_press) ? EV_KEYCODE_ABORT : EV_KEYCODE_RELEASE,
                    m_pad_press);
        m_pad_press = 0;  // the release of any key ends the hold of another
    } else if (!presses && m_pad_press) {
        // Milliseconds since the last update, to match the repeat constants. At 16 ms a step the
        // first repeat comes on the 19th update of the hold and later ones every 5.
        float dt = Timer::GetTickUnit() * Timer::GetCurrTickInterval() * 1000.0f;
        if (m_repeat_begin > 0) {
            m_repeat_begin -= dt;
            if (m_repeat_begin <= 0) PostKey(EV_KEYCODE_REPEAT, m_pad_press);
        } else {
            m_repeat_repeat -= dt;
            if (m_repeat_repeat <= 0) {
                PostKey(EV_KEYCODE_REPEAT, m_pad_press);
                m_repeat_repeat = REPEAT_INTERVAL_MS;
            }
        }
    }
    // Written before the gesture listeners run, because the pad gestures read these arrays.
    s_curr_data[0].paddata = m_pad_press;
    OnUpdateGesturePort(data, 0);
    // Tested after the gesture listeners so that a mask one of them sets takes effect in this same
    // update. Clearing the hold stops repeats, since only a new press edge starts another.
    if (m_pad_press & pad::GetMask()) {
        PostKey(EV_KEYCODE_ABORT, m_pad_press);
        m_pad_press = 0;
    }
}

void UITouchListener::Init() {
    m_on_press = 0;
    uint32_t w = 0, h = 0;
    ts::GetScreenResolution(w, h);
    m_dev_w = static_cast<int32_t>(w);
    m_dev_h = static_cast<int32_t>(h);
    uint32_t vw = w, vh = h;
    if (m_env) m_env->GetViewportSize(vw, vh);
    // A 960 wide viewport on a 1920 wide panel gives 0.5. A zero panel size falls back to 1
    // instead of dividing by zero.
    m_scale_w = m_dev_w > 0 ? static_cast<float>(vw) / m_dev_w : 1.0f;
    m_scale_h = m_dev_h > 0 ? static_cast<float>(vh) / m_dev_h : 1.0f;
    UIInputGestureListener::Init();
}

int32_t UITouchListener::SetInputMask(uint32_t slot, uint32_t) {
    uint32_t low = slot & 0xFF;
    // Slot 3 gives mask 8. Slots from 32 up give 0, because shifting a 32-bit value that far is
    // undefined.
    return static_cast<int32_t>(ts::SetMask(m_touch_port, low < 32 ? 1u << low : 0));
}

void UITouchListener::OnUpdate(const inputdevice::Data* data) {
    if (!data) return;
    // This runs for all slots before the sample pointers are checked, so it happens even when this
    // panel has no data.
    for (uint32_t slot = 0; slot < MAX_PORTS; ++slot) PreUpdateGesturePort(slot);
    if (m_env) m_env->ClearCounterOfGrabInfo();
    if (m_touch_port == 0) {
        m_curr_data = data->m_touch_data;
        m_prev_data = data->m_touch_data_pre;
    } else if (m_touch_port == 1) {
        m_curr_data = data->m_touch_rear_data;
        m_prev_data = data->m_touch_rear_data_pre;
    } else {
        return;
    }
    if (!m_curr_data) return;
    for (uint32_t i = 0; i < MAX_PORTS; ++i) {
        const uint32_t b = 1u << i;
        // Called before idle slots are skipped, so listeners still get updates without a finger;
        // the tap recogniser needs them to end its wait after a lift.
        uint32_t status = OnUpdateGesturePort(data, i);
        const ts::Data& d = m_curr_data[i];
        if (d.state == ts::STATE_NONE && !(m_on_press & b)) continue;
        uint32_t code;
        if (d.state == ts::STATE_PRESS) {
            m_on_press |= b;
            code = EV_TOUCH_PRESS;
        } else if (d.state == ts::STATE_RELEASE) {
            m_on_press &= ~b;
            code = EV_TOUCH_RELEASE;
        } else {
            m_on_press |= b;
            code = EV_TOUCH_MOVE;
        }
        // A mask overrides the code chosen above: the slot is no longer down, its listeners are
        // detached and an abort replaces the event.
        if (ts::GetMask(m_touch_port) & b) {
            m_on_press &= ~b;
            code = EV_TOUCH_ABORT;
            DetachGestureListener(i, -1, nullptr);
        }
        // A listener such as the region tracker can hold back plain events, but an abort still
        // goes out. The down bit is already updated, so it stays right while events are held.
        if ((status & inputdevice::GestureListener::UPDATE_INPUT_MASKEVENT) &&
            code != EV_TOUCH_ABORT)
            continue;
        if (!m_env) continue;
        // Slot 3 on port 1 is addressed as 0x1A0003.
        Event e(code, Event::MODE_BROADCAST, Event::ROUTE_FORWARD,
                i | 0xA0000u | (m_touch_port & 0xF) << 20, d.center_orig_x, d.center_orig_y,
                d.force, 0);
        m_env->EventPushBack(e);
    }
}

}  // namespace quv::ui
