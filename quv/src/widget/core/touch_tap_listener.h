// Touch tap, double tap and tap-out, and touch long press with optional repeat.
#pragma once

#include "misc/inputdevice/raw_timer.h"
#include "widget/core/touch_gesture_listener.h"

namespace quv::ui {

class TouchTapListener : public TouchGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_TAP_CANDIDATE = 2 };
    struct Param : inputdevice::GestureParam {
        float m_tap_distance = 3.0f;  // millimetres
        uint32_t m_tap_duration = 500;
        float m_dtap_distance = 4.0f;
        uint32_t m_dtap_interval = 200;
        math::rect m_region;
        void AdjustParam() override;
    };

    explicit TouchTapListener(uint32_t touch_id);
    uint32_t OnTouchUpdate(const inputdevice::touchscreen::Data* current,
                           const inputdevice::touchscreen::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;
    void SetTapCountMax(uint32_t n) { m_tap_count_max = n; }

    State m_state = STATE_INIT;
    RawTimer m_timer;
    uint32_t m_pixel_per_mm;
    uint32_t m_tap_count = 0;
    uint32_t m_tap_count_max = 0;
    uint32_t m_tap_candidate = 0;
    int32_t m_org_x = 0, m_org_y = 0;
    Param m_tap_param;

private:
    uint32_t PostTaps(uint32_t count);
};

class TouchLongPressListener : public TouchGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_PRESSED_REPEAT = 2 };
    struct Param : inputdevice::GestureParam {
        float m_press_distance = 3.0f;
        uint32_t m_press_duration = 500;
        uint32_t m_repeat_interval = 50;
        uint32_t m_finish_mode = UPDATE_FINISH_ALL;
        math::rect m_region;
        void AdjustParam() override;
    };

    explicit TouchLongPressListener(uint32_t touch_id);
    uint32_t OnTouchUpdate(const inputdevice::touchscreen::Data* current,
                           const inputdevice::touchscreen::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;
    // Repeat on: 300 ms to the long press; off: 500 ms.
    void SetRepeatEnable(bool on) {
        m_enable_repeat = on;
        m_lp_param.m_press_duration = on ? 300 : 500;
    }

    State m_state = STATE_INIT;
    RawTimer m_timer;
    uint32_t m_pixel_per_mm;
    int32_t m_org_x = 0, m_org_y = 0;
    bool m_enable_repeat = false;
    Param m_lp_param;

private:
    // The finger stays: not moved past the distance, or still inside the region when one is set.
    bool Stays(const inputdevice::touchscreen::Data& d) const;
};

// Squared distance against twice the squared limit, as both recognisers measure movement.
bool MovedPast(int32_t x, int32_t y, int32_t org_x, int32_t org_y, float distance_mm,
               uint32_t pixel_per_mm);

}  // namespace quv::ui
