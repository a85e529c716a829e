// The base of the touch gestures: follows one touch slot of one panel and posts gesture events
// to its owner widget or the slot's bound widget.
#pragma once

#include <cstdint>

#include "math/rect.h"
#include "misc/inputdevice/gesture_listener.h"

namespace quv::ui {

class TouchGestureListener : public inputdevice::GestureListener {
public:
    explicit TouchGestureListener(uint32_t touch_id) : m_touch_id(static_cast<int32_t>(touch_id)) {}

    // Sees the slot's records as the touch listener last saw them, so a listener made for a
    // press sees that press.
    void Init() override;
    void PreUpdate() override { m_touch_count = 0; }
    uint32_t OnUpdate(const inputdevice::Data* data) override;
    virtual uint32_t OnTouchUpdate(const inputdevice::touchscreen::Data* current,
                                   const inputdevice::touchscreen::Data* previous) {
        return 0;
    }

    int32_t PostGestureEvent(uint32_t type, int32_t x, int32_t y, int32_t value0, int32_t value1);

    // Bounds included; a region without a positive height holds nothing.
    static bool InRegion(const math::rect& region, int32_t x, int32_t y);
    static bool HasRegion(const math::rect& region) { return region.height() > 0; }
    // The front panel's pixels per millimetre, truncated.
    static uint32_t PanelPixelPerMm();

    int32_t m_touch_id;
    uint32_t m_touch_count = 0;
    uint32_t m_touch_port = 0;
};

}  // namespace quv::ui
