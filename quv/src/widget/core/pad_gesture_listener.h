// Pad gestures: the key the UI pad listener follows becomes tap, multi-tap and long-press
// events for the owner widget.
#pragma once

#include <cstdint>

#include "misc/inputdevice/gesture_listener.h"
#include "misc/inputdevice/raw_timer.h"

namespace quv::ui {

// Recognises taps and long presses of pad keys. Init and OnUpdate both go through on_update_core,
// which calls the virtual OnPadUpdate, so a listener already handles the present pad state at
// Init. The two subclasses each hold a state, a timer and the key they follow, and wait in
// STATE_INIT until a key is down.
class PadGestureListener : public inputdevice::GestureListener {
public:
    // A port above 0 becomes 0, so m_port_id starts at 0 whatever is passed.
    explicit PadGestureListener(uint32_t port) : m_port_id(port > 0 ? 0 : port) {}

    // The status of this first run is dropped; OnUpdate hands its own on.
    void Init() override { on_update_core(); }
    uint32_t OnUpdate(const inputdevice::Data*) override { return on_update_core(); }
    virtual uint32_t OnPadUpdate(const inputdevice::pad::Data* current,
                                 const inputdevice::pad::Data* previous) {
        return 0;
    }

    // A direct event to the owner (or the port's bound widget): 0, or -1 when nothing was posted.
    int32_t PostGestureEvent(uint32_t type, uint32_t keybit, int32_t value0, int32_t value1);
    // Only these four keys make pad gestures.
    static uint32_t map_keycode(uint32_t keybit);

    int32_t m_port_id;

private:
    uint32_t on_update_core();
};

class PadTapListener : public PadGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_TAP_CANDIDATE = 2 };
    struct Param : inputdevice::GestureParam {
        // Longest press in milliseconds that counts as a tap, checked only when m_tap_count_max is
        // above 1.
        uint32_t m_tap_duration = 500;
        // Longest gap in milliseconds between a release and the next press.
        uint32_t m_dtap_interval = 200;
        void AdjustParam() override;
    };

    explicit PadTapListener(uint32_t port) : PadGestureListener(port) {}
    uint32_t OnPadUpdate(const inputdevice::pad::Data* current,
                         const inputdevice::pad::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;
    void SetTapCountMax(uint32_t n) { m_tap_count_max = n; }

    State m_state = STATE_INIT;
    RawTimer m_timer;
    uint32_t m_tap_count = 0;
    // At 1 a tap posts on release; above 1, a tap short of the maximum first waits out
    // m_dtap_interval.
    uint32_t m_tap_count_max = 1;
    uint32_t m_tap_candidate = 0;
    uint32_t m_keycode = 0;
    Param m_tap_param;

private:
    uint32_t PostTaps(uint32_t count);
};

class PadLongPressListener : public PadGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_PRESSED_REPEAT = 2 };
    struct Param : inputdevice::GestureParam {
        uint32_t m_press_duration = 500;
        // Milliseconds between repeats; AdjustParam does not limit it.
        uint32_t m_repeat_interval = 50;
        // Status returned after the long press when repeat is off.
        uint32_t m_finish_mode = UPDATE_FINISH_ALL_ABORT;
        void AdjustParam() override;
    };

    explicit PadLongPressListener(uint32_t port) : PadGestureListener(port) {}
    uint32_t OnPadUpdate(const inputdevice::pad::Data* current,
                         const inputdevice::pad::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;
    // Repeat on: 300 ms to the long press; off: 500 ms.
    void SetRepeatEnable(bool on) {
        m_enable_repeat = on;
        // 300 lies below the 400 that AdjustParam allows, so it lasts only until AdjustParam runs
        // on these values.
        m_lp_param.m_press_duration = on ? 300 : 500;
    }

    State m_state = STATE_INIT;
    RawTimer m_timer;
    uint32_t m_keycode = 0;
    bool m_enable_repeat = false;
    Param m_lp_param;
};

}  // namespace quv::ui
