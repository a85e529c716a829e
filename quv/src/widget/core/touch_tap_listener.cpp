// Touch tap and long-press recognisers.
#include "widget/core/touch_tap_listener.h"

#include <algorithm>

#include "widget/core/event.h"

namespace quv::ui {

namespace ts = inputdevice::touchscreen;

// Recognises taps, tap series and long presses from one finger's samples. Both recognisers store
// an origin and restart a single timer for each phase, and both measure drift through the function
// below. Time limits are tested only when a sample arrives, so OnTouchUpdate has to keep being
// called, for the tap recogniser even after the finger has lifted. The return value says which
// listeners are finished.
bool MovedPast(int32_t x, int32_t y, int32_t org_x, int32_t org_y, float distance_mm,
               uint32_t pixel_per_mm) {
    float dx = static_cast<float>(x - org_x), dy = static_cast<float>(y - org_y);
    float limit = distance_mm * static_cast<float>(pixel_per_mm);
    // Doubling the squared limit widens the radius by the root of 2. For 3 mm at 10 pixels per mm
    // the limit is 30, so (30, 30) gives 1800 and is not past, while (43, 0) gives 1849 and is.
    return dy * dy + dx * dx > 2.0f * limit * limit;
}

TouchTapListener::TouchTapListener(uint32_t touch_id)
    : TouchGestureListener(touch_id), m_pixel_per_mm(PanelPixelPerMm()) {}

// Pulls each setting into its range: a tap distance of 5.0 becomes 3.3 and a tap duration of 300
// becomes 400. The region is left as given.
void TouchTapListener::Param::AdjustParam() {
    m_tap_distance = std::clamp(m_tap_distance, 3.0f, 3.3f);
    m_tap_duration = std::clamp<uint32_t>(m_tap_duration, 400, 1100);
    m_dtap_distance = std::clamp(m_dtap_distance, 4.0f, 10.0f);
    m_dtap_interval = std::clamp<uint32_t>(m_dtap_interval, 200, 400);
}

void TouchTapListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_tap_param);
}

// Both callers arrive with the origin set to the latest lift, so that is the position reported,
// not the first press.
uint32_t TouchTapListener::PostTaps(uint32_t count) {
    if (count == 1)
        PostGestureEvent(EV_GESTURE_TAP, m_org_x, m_org_y, 1, 0);
    else
        PostGestureEvent(EV_GESTURE_MULTI_TAP, m_org_x, m_org_y, static_cast<int32_t>(count), 0);
    return UPDATE_FINISH_ALL;
}

uint32_t TouchTapListener::OnTouchUpdate(const ts::Data* current, const ts::Data*) {
    const ts::Data& d = *current;
    switch (m_state) {
        case STATE_INIT:
            if (d.state == ts::STATE_PRESS || d.state == ts::STATE_MOVE) {
                // The count is cleared only here; later presses of a series re-enter STATE_PRESSED
                // without passing this state and so keep it.
                m_tap_count = 0;
                m_org_x = d.x;
                m_org_y = d.y;
                m_timer.start();
                m_state = STATE_PRESSED;
            }
            return 0;
        case STATE_PRESSED:
            if (d.state == ts::STATE_MOVE) {
                bool moved = MovedPast(d.x, d.y, m_org_x, m_org_y, m_tap_param.m_tap_distance,
                                       m_pixel_per_mm);
                if (m_tap_count == 0 && HasRegion(m_tap_param.m_region)) {
                    // On the first touch, leaving needs both conditions: a small wobble over the
                    // region's edge is tolerated, and so is a long slide that stays inside. Later
                    // touches of a series are judged by distance alone.
                    if (!moved || InRegion(m_tap_param.m_region, d.x, d.y)) return 0;
                    PostGestureEvent(EV_GESTURE_TAP_OUT, m_org_x, m_org_y, 0, 0);
                    return UPDATE_FINISH_SELF;
                }
                return moved ? static_cast<uint32_t>(UPDATE_FINISH_SELF) : 0u;
            }
            if (d.state == ts::STATE_RELEASE) {
                // The hold time counts only when a series is possible; with a maximum of 1 a slow
                // press still makes a tap.
                if (m_tap_count_max > 1 && m_timer.elapsed_ms() > m_tap_param.m_tap_duration)
                    return UPDATE_FINISH_SELF;
                ++m_tap_count;
                m_org_x = d.x;
                m_org_y = d.y;
                m_state = STATE_TAP_CANDIDATE;
                // A full series is posted at once, without waiting out the interval. With the
                // maximum at 0 this never matches, so the series is posted when the interval runs
                // out.
                if (m_tap_count == m_tap_count_max) return PostTaps(m_tap_count);
                m_tap_candidate = m_tap_count;
                // From here the timer measures the gap between this lift and the next press.
                m_timer.start();
            }
            return 0;
        case STATE_TAP_CANDIDATE:
            if (d.state == ts::STATE_PRESS) {
                // A press too far away or too late ends the series without posting the taps
                // counted so far.
                if (MovedPast(d.x, d.y, m_org_x, m_org_y, m_tap_param.m_dtap_distance,
                              m_pixel_per_mm) ||
                    m_timer.elapsed_ms() > m_tap_param.m_dtap_interval)
                    return UPDATE_FINISH_SELF;
                m_org_x = d.x;
                m_org_y = d.y;
                m_timer.start();
                m_state = STATE_PRESSED;
                return 0;
            }
            // Samples with no new press bring the wait to its end, so a lone tap is reported only
            // after the interval has passed.
            if (m_timer.elapsed_ms() <= m_tap_param.m_dtap_interval) return 0;
            return PostTaps(m_tap_candidate);
    }
    return 0;
}

TouchLongPressListener::TouchLongPressListener(uint32_t touch_id)
    : TouchGestureListener(touch_id), m_pixel_per_mm(PanelPixelPerMm()) {}

// The repeat interval, finish mode and region are not limited here.
void TouchLongPressListener::Param::AdjustParam() {
    m_press_distance = std::clamp(m_press_distance, 3.0f, 3.3f);
    m_press_duration = std::clamp<uint32_t>(m_press_duration, 400, 1100);
}

void TouchLongPressListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_lp_param);
}

bool TouchLongPressListener::Stays(const ts::Data& d) const {
    bool moved = MovedPast(d.x, d.y, m_org_x, m_org_y, m_lp_param.m_press_distance, m_pixel_per_mm);
    if (HasRegion(m_lp_param.m_region)) return !moved || InRegion(m_lp_param.m_region, d.x, d.y);
    return !moved;
}

uint32_t TouchLongPressListener::OnTouchUpdate(const ts::Data* current, const ts::Data*) {
    const ts::Data& d = *current;
    bool lands_or_lifts = d.state == ts::STATE_PRESS || d.state == ts::STATE_RELEASE;
    switch (m_state) {
        case STATE_INIT:
            if (d.state == ts::STATE_PRESS || d.state == ts::STATE_MOVE) {
                m_org_x = d.x;
                m_org_y = d.y;
                m_timer.start();
                m_state = STATE_PRESSED;
            }
            return 0;
        case STATE_PRESSED:
            if (lands_or_lifts) return UPDATE_FINISH_SELF;
            if (d.state != ts::STATE_MOVE) return 0;
            // Drift is tested before time, so a sample that is both too far and late enough
            // cancels the press.
            if (!Stays(d)) return UPDATE_FINISH_SELF;
            if (m_timer.elapsed_ms() <= m_lp_param.m_press_duration) return 0;
            PostGestureEvent(EV_GESTURE_LONG_PRESS, m_org_x, m_org_y, 0, 0);
            // Without repeat the parameter decides who finishes; with repeat this listener must
            // stay attached to send the repeats and their end.
            if (!m_enable_repeat) return m_lp_param.m_finish_mode;
            m_timer.start();
            m_state = STATE_PRESSED_REPEAT;
            return UPDATE_FINISH_OTHER;
        case STATE_PRESSED_REPEAT:
            if (lands_or_lifts || (d.state == ts::STATE_MOVE && !Stays(d))) {
                PostGestureEvent(EV_GESTURE_LONG_PRESS_REPEAT_END, m_org_x, m_org_y, 0, 0);
                return UPDATE_FINISH_ALL;
            }
            if (d.state == ts::STATE_MOVE && m_timer.elapsed_ms() > m_lp_param.m_repeat_interval) {
                PostGestureEvent(EV_GESTURE_LONG_PRESS_REPEAT, m_org_x, m_org_y, 0, 0);
                // Restarting from now drops any overshoot. With a 50 ms interval and samples every
                // 16 ms, a repeat goes out every 64 ms.
                m_timer.start();
            }
            return 0;
    }
    return 0;
}

}  // namespace quv::ui
