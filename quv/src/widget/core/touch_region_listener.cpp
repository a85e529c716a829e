// Region tracking and mochi recognisers.
#include "widget/core/touch_region_listener.h"

#include <cmath>

#include "widget/core/event.h"

namespace quv::ui {

namespace ts = inputdevice::touchscreen;

// Two single-finger state machines turn one slot's touch samples into gesture events. The region
// tracker remembers which side of its rectangle the finger was last on and posts an event on a
// crossing and on the lift. The mochi tracker waits until the finger has travelled far enough from
// its press, then posts begin, move and end while MochiInfo works out a speed from the drag
// length. Both advance only through OnTouchUpdate, whose return value tells the caller whether to
// keep the tracker.
void TouchRegionTrackListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_rt_param);
}

uint32_t TouchRegionTrackListener::OnTouchUpdate(const ts::Data* current, const ts::Data*) {
    // While attached, the slot's plain touch events are held back.
    const uint32_t hold = UPDATE_INPUT_MASKEVENT;
    const ts::Data& d = *current;
    bool inside = InRegion(m_rt_param.m_region, d.x, d.y);
    switch (m_state) {
        case STATE_INIT:
            // The first sample only fixes the starting side and posts nothing, so a finger that
            // starts outside is first reported when it enters.
            if (d.state == ts::STATE_PRESS || d.state == ts::STATE_MOVE)
                m_state = inside ? STATE_PRESSED_IN : STATE_PRESSED_OUT;
            return hold;
        case STATE_PRESSED_IN:
        case STATE_PRESSED_OUT: {
            bool was_in = m_state == STATE_PRESSED_IN;
            if (d.state == ts::STATE_RELEASE) {
                // The flag comes from the side stored at the last move, not from where the lift
                // itself lands.
                PostGestureEvent(EV_GESTURE_REGION_RELEASE, d.x, d.y, was_in ? 1 : 0, 0);
                return UPDATE_FINISH_SELF;
            }
            if (d.state == ts::STATE_MOVE && inside != was_in) {
                PostGestureEvent(was_in ? EV_GESTURE_REGION_OUT : EV_GESTURE_REGION_OVER, d.x, d.y,
                                 0, 0);
                m_state = was_in ? STATE_PRESSED_OUT : STATE_PRESSED_IN;
            }
            return hold;
        }
    }
    return hold;
}

float TouchMochiListener::RubberBandVelocity(float length, float half) {
    constexpr float kBase = 0.01f, kMargin = 20.0f, kSpeedAtMargin = 30.0f;
    // A screen of 40 pixels or less across has no room past the margin: no growth there.
    float t = half > kMargin ? (std::fabs(length) - kMargin) / (half - kMargin) : 0.0f;
    float sign = length < 0 ? -1.0f : 1.0f;
    // Dividing by 0.01 to the power t multiplies by 100 to the power t. With half 480 and length
    // 250, t is 230 / 460 = 0.5 and the speed is 30 * 10 = 300; there is no cap beyond the edge.
    return sign * kSpeedAtMargin / std::pow(kBase, t);
}

void TouchMochiListener::MochiInfo::Init(const math::v2& pos) {
    m_pos_start = m_pos_current = pos;
    m_length = m_velocity = m_distance = math::v2(0, 0);
    m_interval = 0.0f;
    m_raw_timer.start();
}

void TouchMochiListener::MochiInfo::Update(const math::v2& pos) {
    // The timer must be read before it restarts, or the interval would come out near zero.
    m_interval = m_raw_timer.milliseconds();
    m_raw_timer.start();
    m_pos_current = pos;
    m_length = math::v2(pos.extract_x() - m_pos_start.extract_x(),
                        pos.extract_y() - m_pos_start.extract_y());
    uint32_t w = 0, h = 0;
    ts::GetScreenResolution(w, h);
    float vx = RubberBandVelocity(m_length.extract_x(), static_cast<float>(w) / 2);
    float vy = RubberBandVelocity(m_length.extract_y(), static_cast<float>(h) / 2);
    m_velocity = math::v2(vx, vy);
    // Speed times milliseconds over 1000 gives this interval's step, not a running total: 300
    // pixels per second over 16 ms is 4.8 pixels.
    m_distance = math::v2(vx * m_interval / 1000.0f, vy * m_interval / 1000.0f);
}

void TouchMochiListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_mc_param);
}

int32_t TouchMochiListener::Post(uint32_t type, const ts::Data& d) {
    return PostGestureEvent(type, d.center_orig_x, d.center_orig_y, m_org_x, m_org_y);
}

uint32_t TouchMochiListener::OnTouchUpdate(const ts::Data* current, const ts::Data*) {
    const ts::Data& d = *current;
    switch (m_state) {
        case STATE_INIT:
            if (d.state != ts::STATE_PRESS) return UPDATE_FINISH_SELF;
            m_org_x = d.center_orig_x;
            m_org_y = d.center_orig_y;
            m_state = STATE_PRESSED;
            return 0;
        case STATE_PRESSED: {
            if (d.state != ts::STATE_MOVE) return UPDATE_FINISH_SELF;
            ts::DeviceInfo info{0.0f};
            ts::GetDeviceInfo(m_touch_port, &info);
            float dx = static_cast<float>(d.center_orig_x - m_org_x);
            float dy = static_cast<float>(d.center_orig_y - m_org_y);
            float limit = 3.0f * info.pixel_per_mm;
            // Squares are compared to spare a root. At 10 pixels per mm the limit is 30, so an
            // offset of (18, 24), exactly 30 long, still waits.
            if (dx * dx + dy * dy <= limit * limit) return 0;
            Post(EV_GESTURE_MOCHI_BEGIN, d);
            m_state = STATE_MOCHI;
            // The drag length is measured from here, where the limit was passed, while posted
            // events keep carrying the press position.
            m_mc_info.Init(
                math::v2(static_cast<float>(d.center_orig_x), static_cast<float>(d.center_orig_y)));
            return 0;
        }
        case STATE_MOCHI:
            // The update comes before the state test, so the speed and step are already current
            // when a move or end is posted.
            m_mc_info.Update(
                math::v2(static_cast<float>(d.center_orig_x), static_cast<float>(d.center_orig_y)));
            if (d.state == ts::STATE_MOVE) {
                Post(EV_GESTURE_MOCHI_MOVE, d);
                return 0;
            }
            if (d.state == ts::STATE_RELEASE) Post(EV_GESTURE_MOCHI_END, d);
            return UPDATE_FINISH_SELF;
    }
    return 0;
}

}  // namespace quv::ui
