// Single-finger trackers that follow a finger while it stays down: region tracking (leave,
// re-enter, lift) and mochi motion with its rubber-band velocity.
#pragma once

#include "math/vector.h"
#include "misc/inputdevice/raw_timer.h"
#include "widget/core/touch_gesture_listener.h"

namespace quv::ui {

class TouchRegionTrackListener : public TouchGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED_IN = 1, STATE_PRESSED_OUT = 2 };
    struct Param : inputdevice::GestureParam {
        math::rect m_region;
    };

    explicit TouchRegionTrackListener(uint32_t touch_id) : TouchGestureListener(touch_id) {}
    uint32_t OnTouchUpdate(const inputdevice::touchscreen::Data* current,
                           const inputdevice::touchscreen::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;

    State m_state = STATE_INIT;
    Param m_rt_param;
};

class TouchMochiListener : public TouchGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_MOCHI = 2 };
    struct Param : inputdevice::GestureParam {
        math::rect m_region;
    };
    // Centre-origin positions, y up.
    struct MochiInfo {
        void Init(const math::v2& pos);
        void Update(const math::v2& pos);

        math::v2 m_pos_start, m_pos_current, m_length, m_velocity, m_distance;
        float m_interval = 0.0f;  // milliseconds since the previous update
        RawTimer m_raw_timer;
    };

    TouchMochiListener(uint32_t touch_id, uint32_t touch_port) : TouchGestureListener(touch_id) {
        m_touch_port = touch_port;
    }
    uint32_t OnTouchUpdate(const inputdevice::touchscreen::Data* current,
                           const inputdevice::touchscreen::Data* previous) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;

    // Pixels per second along one axis for a drag of `length` pixels on a screen `half` pixels
    // from centre to edge: 30 at 20 pixels, growing exponentially to 3000 at the edge.
    static float RubberBandVelocity(float length, float half);

    State m_state = STATE_INIT;
    Param m_mc_param;
    int32_t m_org_x = 0, m_org_y = 0;
    MochiInfo m_mc_info;

private:
    int32_t Post(uint32_t type, const inputdevice::touchscreen::Data& d);
};

}  // namespace quv::ui
