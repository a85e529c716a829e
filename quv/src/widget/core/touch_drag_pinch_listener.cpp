// Multi-finger gesture base, drag and pinch.
#include "widget/core/touch_drag_pinch_listener.h"

#include <algorithm>
#include <bit>

#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/event.h"

namespace quv::ui {

namespace ts = inputdevice::touchscreen;

// Follows up to m_active_max of the attached fingers and turns them into drag and pinch events.
// The first OnUpdate of a frame detaches lifted slots; Refresh then picks the active fingers and
// passes the change in their number to OnMultiTouchUpdate. The recogniser moves through its states
// on that change: one finger moving far enough drags, and a second one makes a pinch. The attached
// set is remembered only after Refresh, because the choice of fingers compares it with the earlier
// one.
uint32_t MultiTouchGestureListener::Refresh() {
    uint32_t before = m_active_bitmap;
    int32_t n_before = std::popcount(before);
    int32_t n_after = static_cast<int32_t>(RefreshActiveTouch(m_attached_bitmap));
    return OnMultiTouchUpdate(m_active_bitmap, before, n_after - n_before);
}

void MultiTouchGestureListener::Init() {
    Refresh();
}

uint32_t MultiTouchGestureListener::OnUpdate(const inputdevice::Data*) {
    // PreUpdate zeroes the count. With three slots attached, the first call does the work and the
    // other two return its status.
    if (m_touch_count != 0) {
        ++m_touch_count;
        return m_return_val;
    }
    // Lifted slots go before Refresh, which chooses from m_attached_bitmap.
    for (uint32_t n = 0; n < 32; ++n) {
        if (!(m_attached_bitmap & (1u << n))) continue;
        const ts::Data* d = nullptr;
        ts::GetData(m_touch_port, n, &d);
        if (d && d->state == ts::STATE_RELEASE) Detach(n);  // the lifted finger leaves
    }
    uint32_t status = Refresh();
    m_attached_bitmap_pre = m_attached_bitmap;
    m_return_val = status;
    ++m_touch_count;
    return status;
}

uint32_t MultiTouchGestureListener::RefreshActiveTouch(uint32_t candidates) {
    // The attached set is the same as at the last update, so the earlier choice stands.
    if (m_attached_bitmap == m_attached_bitmap_pre)
        return static_cast<uint32_t>(std::popcount(m_active_bitmap));
    // Fingers already active are kept before new ones join. With a maximum of 2, active 0b0011 and
    // candidates 0b0110 leave 0b0010, then slot 2 joins to make 0b0110. The count is still 2, so
    // the caller sees a change of 0 although a finger was swapped.
    uint32_t active = m_active_bitmap & candidates;
    uint32_t count = static_cast<uint32_t>(std::popcount(active));
    if (count < m_active_max && (candidates & ~active)) {
        for (uint32_t n = 0; n < 32 && count < m_active_max; ++n) {
            if ((candidates & ~active) & (1u << n)) {
                active |= 1u << n;
                ++count;
            }
        }
    } else if (count > m_active_max) {
        for (int n = 15; n >= 0 && count > m_active_max; --n) {
            if (active & (1u << n)) {
                active &= ~(1u << n);
                --count;
            }
        }
    }
    m_active_bitmap = active;
    return count;
}

TouchDragPinchListener::TouchDragPinchListener(uint32_t touch_id, uint32_t touch_port)
    : MultiTouchGestureListener(touch_id) {
    m_touch_port = touch_port;
    ts::DeviceInfo info{0.0f};
    ts::GetDeviceInfo(touch_port, &info);
    // The fraction is cut: 10.7 pixels per millimetre become 10.
    m_pixel_per_mm = static_cast<uint32_t>(info.pixel_per_mm);
}

void TouchDragPinchListener::Param::AdjustParam() {
    m_tap_distance = std::clamp(m_tap_distance, 3.0f, 3.3f);
}

void TouchDragPinchListener::SetGestureParam(const inputdevice::GestureParam* param) {
    inputdevice::GestureParam::CopyInto(param, m_drag_pinch_param);
}

void TouchDragPinchListener::Post(uint32_t type, int32_t first, int32_t second) {
    // The slot numbers travel in the event's x and y places.
    PostGestureEvent(type, first, second, 0, 0);
}

uint32_t TouchDragPinchListener::OnMultiTouchUpdate(uint32_t, uint32_t, int32_t change) {
    const int32_t prev_first = m_touch_first, prev_second = m_touch_second;
    m_touch_first = get_id_from_bitmap(m_active_bitmap, 0);
    m_touch_second = get_id_from_bitmap(m_active_bitmap, 1);
    // A negative slot means no finger; with none before and none now there is nothing to follow.
    if (prev_first < 0 && m_touch_first < 0) return UPDATE_FINISH_SELF;

    // Reads the finger's record, or that of its earlier slot when it has just left; null when
    // there is neither.
    auto record = [&](int32_t now, int32_t before) {
        const ts::Data* d = nullptr;
        int32_t slot = now >= 0 ? now : before;
        if (slot >= 0) ts::GetData(m_touch_port, static_cast<uint32_t>(slot), &d);
        return d;
    };
    const ts::Data* first = record(m_touch_first, prev_first);
    const ts::Data* second = record(m_touch_second, prev_second);
    bool first_refreshed = false, second_refreshed = false;
    if (m_touch_first != prev_first) {
        // The start point is taken only when the slot changes, so the drag distance is measured
        // from where this finger joined.
        if (first) m_first_x = first->x, m_first_y = first->y;
        first_refreshed = true;
    }
    if (m_touch_second != prev_second) {
        if (second) m_second_x = second->x, m_second_y = second->y;
        second_refreshed = true;
    }

    switch (m_state) {
        case STATE_INIT:
            if (first && (first->state == ts::STATE_PRESS || first->state == ts::STATE_MOVE)) {
                m_state = STATE_PRESSED;
                return 0;
            }
            return UPDATE_FINISH_SELF;
        case STATE_PRESSED:
            // A second finger skips the distance test. The drag begins first because a pinch runs
            // inside a drag, which can go on after the pinch ends.
            if (change == 1) {
                m_state = STATE_PINCH;
                Post(EV_GESTURE_DRAG_BEGIN, m_touch_first, 0);
                Post(EV_GESTURE_PINCH_BEGIN, m_touch_first, m_touch_second);
                return UPDATE_FINISH_LOWER;
            }
            if (change == -1) return UPDATE_FINISH_SELF;
            if (change != 0 || !first) return 0;
            {
                float dx = static_cast<float>(first->x - m_first_x);
                float dy = static_cast<float>(first->y - m_first_y);
                float limit =
                    m_drag_pinch_param.m_tap_distance * static_cast<float>(m_pixel_per_mm);
                // Squared distances avoid a root. At 3.0 mm and 10 pixels per mm the limit is 30
                // and the threshold 1800: a move of (30, 30) gives exactly 1800 and stays a press,
                // while (30, 31) gives 1861 and starts the drag.
                if (dy * dy + dx * dx <= 2.0f * limit * limit) return 0;
            }
            m_state = STATE_DRAG;
            Post(EV_GESTURE_DRAG_BEGIN, m_touch_first, 0);
            return UPDATE_FINISH_LOWER;
        case STATE_DRAG:
            if (change == 0) {
                // Same count but another slot: the finger was swapped, so the receiver hears of
                // the new one before its move.
                if (first_refreshed) Post(EV_GESTURE_DRAG_REFRESH, m_touch_first, 0);
                Post(EV_GESTURE_DRAG_MOVE, m_touch_first, 0);
                return 0;
            }
            if (change == -1) {
                // The finger is gone from m_touch_first by now, so the end carries the earlier
                // slot.
                Post(EV_GESTURE_DRAG_END, prev_first, 0);
                return UPDATE_FINISH_SELF;
            }
            if (change == 1) {
                // The drag has already begun, so only the pinch is opened.
                m_state = STATE_PINCH;
                Post(EV_GESTURE_PINCH_BEGIN, m_touch_first, m_touch_second);
            }
            return 0;
        case STATE_PINCH:
            if (change == 0) {
                if (first_refreshed || second_refreshed)
                    Post(EV_GESTURE_PINCH_REFRESH, m_touch_first, m_touch_second);
                Post(EV_GESTURE_PINCH_MOVE, m_touch_first, m_touch_second);
                return 0;
            }
            if (change == -1) {
                // One finger is left: the pinch closes with the earlier pair and the drag goes on
                // with the remaining slot.
                m_state = STATE_DRAG;
                Post(EV_GESTURE_PINCH_END, prev_first, prev_second);
                Post(EV_GESTURE_DRAG_REFRESH, m_touch_first, 0);
                return 0;
            }
            if (change == -2) {
                // Both fingers left in one frame, so the pinch closes before the drag around it.
                Post(EV_GESTURE_PINCH_END, prev_first, prev_second);
                Post(EV_GESTURE_DRAG_END, prev_first, 0);
                return UPDATE_FINISH_SELF;
            }
            if (change == 1) return UPDATE_FINISH_SELF;
            return 0;
    }
    return 0;
}

}  // namespace quv::ui
