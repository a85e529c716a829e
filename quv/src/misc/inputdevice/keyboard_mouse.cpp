// The global keyboard and the touch-emulated mouse.
#include "misc/inputdevice/keyboard_mouse.h"

#include <cstring>

#include "common/frame_count.h"

namespace quv::inputdevice {
namespace {

Keyboard s_keyboard(0);
Mouse s_mouse;
touchscreen::DataList s_touchscreen_data_list = {};
uint32_t s_last_valid_frame = 0;

// Frames before this one give no mouse input; the handler goes in at the one before it.
constexpr uint32_t kFirstReadFrame = 5;

// One finger: true when it is on the panel (its release frame included).
bool ReadFinger(const touchscreen::Data& d, uint32_t frame, int& x_prev, int& y_prev, int& x,
                int& y) {
    if (d.state == touchscreen::STATE_NONE) return false;
    if (s_last_valid_frame != frame - 1) {
        // A new touch does not jump from the last position.
        x_prev = d.x;
        y_prev = d.y;
    }
    x = d.x;
    y = d.y;
    return true;
}

}  // namespace

Keyboard::Keyboard(int index) : _keyboard_index(index) {
    reset();
    std::memset(_buttons_ascii, 0, sizeof _buttons_ascii);
}

void Mouse::update() {
    uint32_t frame = common::FrameCount();
    if (frame == kFirstReadFrame - 1) touchscreen::SetDeviceHandler(0, &copy_touch_screen_data);
    if (frame >= kFirstReadFrame) {
        const touchscreen::Data* d = s_touchscreen_data_list.data;
        bool first = ReadFinger(d[0], frame, _x_prev, _y_prev, _x, _y);
        bool second = ReadFinger(d[1], frame, _x2_prev, _y2_prev, _x2, _y2);
        _buttons[MouseB::LEFT]._down = first;
        _buttons[MouseB::RIGHT]._down = second;
        if (first || second) s_last_valid_frame = frame;
    }
    ButtonSet<MouseB>::update();
    track();
}

void Mouse::clear() {
    reset();
    clear_tracking();
}

Keyboard* GetKeyboard() {
    return &s_keyboard;
}

Mouse* GetMouse() {
    return &s_mouse;
}

void copy_touch_screen_data(const touchscreen::DataList* list) {
    if (list) s_touchscreen_data_list = *list;
}

}  // namespace quv::inputdevice
