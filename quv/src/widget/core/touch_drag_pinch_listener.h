// Multi-finger gestures: one listener attached to several slots that works once per frame over
// its active fingers, and the drag (one finger) and pinch (two) recogniser on it.
#pragma once

#include "widget/core/touch_gesture_listener.h"

namespace quv::ui {

class MultiTouchGestureListener : public TouchGestureListener {
public:
    explicit MultiTouchGestureListener(uint32_t touch_id) : TouchGestureListener(touch_id) {}

    void Init() override;
    // Runs once per frame however many slots call it; the other calls get the same status.
    uint32_t OnUpdate(const inputdevice::Data* data) override;
    virtual uint32_t OnMultiTouchUpdate(uint32_t active_bitmap, uint32_t previous_active_bitmap,
                                        int32_t active_count_change) {
        return 0;
    }
    // Chooses the active fingers among `candidate_bitmap`; their number.
    virtual uint32_t RefreshActiveTouch(uint32_t candidate_bitmap);

    uint32_t m_active_bitmap = 0;
    uint32_t m_active_max = 1;
    uint32_t m_return_val = 0;

private:
    uint32_t Refresh();
};

class TouchDragPinchListener : public MultiTouchGestureListener {
public:
    enum State : uint32_t { STATE_INIT = 0, STATE_PRESSED = 1, STATE_DRAG = 2, STATE_PINCH = 3 };
    struct Param : inputdevice::GestureParam {
        float m_tap_distance = 3.0f;  // millimetres
        void AdjustParam() override;
    };

    TouchDragPinchListener(uint32_t touch_id, uint32_t touch_port);
    uint32_t OnMultiTouchUpdate(uint32_t active_bitmap, uint32_t previous_active_bitmap,
                                int32_t active_count_change) override;
    void SetGestureParam(const inputdevice::GestureParam* param) override;

    State m_state = STATE_INIT;
    uint32_t m_pixel_per_mm;
    int32_t m_touch_first = -1, m_touch_second = -1;
    int32_t m_first_x = 0, m_first_y = 0, m_second_x = 0, m_second_y = 0;
    Param m_drag_pinch_param;

private:
    void Post(uint32_t type, int32_t first, int32_t second);
};

}  // namespace quv::ui
