// The touch gesture base.
#include "widget/core/touch_gesture_listener.h"

#include "widget/core/environment.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace ts = inputdevice::touchscreen;

// Feeds one slot's current and previous touch records to OnTouchUpdate and posts gesture events
// for it. Init takes the records from the UITouchListener it belongs to, while OnUpdate picks the
// front or rear arrays of the given data by m_touch_port. PostGestureEvent queues a direct event
// through the input's environment. The static helpers test a point against a region and read the
// panel's pixel density.
void TouchGestureListener::Init() {
    auto* touch = dynamic_cast<UITouchListener*>(m_input);
    if (!touch || !touch->GetCurrData() || !touch->GetPrevData() || m_touch_id < 0 ||
        m_touch_id >= ts::DataList::MAX_DATA)
        return;
    OnTouchUpdate(touch->GetCurrData() + m_touch_id, touch->GetPrevData() + m_touch_id);
}

uint32_t TouchGestureListener::OnUpdate(const inputdevice::Data* data) {
    const ts::Data *current, *previous;
    if (m_touch_port == 0) {
        current = data->m_touch_data;
        previous = data->m_touch_data_pre;
    } else if (m_touch_port == 1) {
        current = data->m_touch_rear_data;
        previous = data->m_touch_rear_data_pre;
    } else {
        return 0;
    }
    // The slot indexes both arrays, so its range is checked before a pointer is formed.
    if (!current || !previous || m_touch_id < 0 || m_touch_id >= ts::DataList::MAX_DATA) return 0;
    uint32_t status = OnTouchUpdate(current + m_touch_id, previous + m_touch_id);
    ++m_touch_count;
    return status;
}

int32_t TouchGestureListener::PostGestureEvent(uint32_t type, int32_t x, int32_t y, int32_t value0,
                                               int32_t value1) {
    auto* input = dynamic_cast<UIInputGestureListener*>(m_input);
    if (!input || !input->GetEnvironment()) return -1;
    // An owner that fails IsValidUserData is passed over for the widget bound to the slot.
    Widget* receiver = m_user_data && IsValidUserData(m_user_data)
                           ? static_cast<Widget*>(m_user_data)
                           : input->GetBindedWidget(static_cast<uint32_t>(m_touch_id));
    if (!receiver) return -1;
    // Port 1 and slot 3 give 0x100003.
    uint32_t detail = m_touch_port << 20 | (static_cast<uint32_t>(m_touch_id) & 0xFF);
    input->GetEnvironment()->EventPushBack(
        Event(type, receiver, Event::ROUTE_TERM, detail, x, y, value0, value1));
    return 0;
}

bool TouchGestureListener::InRegion(const math::rect& region, int32_t x, int32_t y) {
    if (!HasRegion(region)) return false;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A region centred on (100, 50), 40 wide and 20 high, holds x from 80 to 120 and y from 40 to
    // 60.
    float hw = region.width() / 2, hh = region.height() / 2;
    return region.center_y() - hh <= fy && fy <= region.center_y() + hh &&
           region.center_x() - hw <= fx && fx <= region.center_x() + hw;
}

uint32_t TouchGestureListener::PanelPixelPerMm() {
    ts::DeviceInfo info{0.0f};
    ts::GetDeviceInfo(0, &info);
    return static_cast<uint32_t>(info.pixel_per_mm);
}

}  // namespace quv::ui
