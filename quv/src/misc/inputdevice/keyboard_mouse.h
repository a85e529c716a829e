// Desktop-style devices for developer tools: a 256-key keyboard state that nothing feeds on
// this platform, and a mouse emulated from the first two fingers on the front panel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "misc/inputdevice/touchscreen/touchscreen.h"

namespace quv::inputdevice {

// Turns a raw down flag per button into press, hold and release states, and pairs this with two
// tracked points to form the mouse. A caller writes `_down` and the current positions first, then
// one update derives the edges, counters and movement from the state kept by the update before.
// Running it twice in a frame would therefore lose that frame's press and movement.
template <class B>
class ButtonSet {
public:
    // `_down` is the input and step() derives the rest, apart from `_pressure`, which it leaves
    // alone.
    struct Button {
        bool _down = false;
        uint8_t _pressure = 0;
        bool _down_prev = false;
        // Consecutive steps spent down, this one included: 1 on the press step, 0 while up.
        size_t _down_counter = 0;
        size_t _up_counter = 0;
        bool _on = false;
        bool _press = false;
        bool _release = false;

        // One step from `_down`.
        void step() {
            if (_down) {
                ++_down_counter;
                _up_counter = 0;
            } else {
                ++_up_counter;
                _down_counter = 0;
            }
            // For `_down` = 0, 1, 1, 0 the steps give nothing, `_press`, `_on`, `_release`; `_on`
            // is still false on the press step. `_down_prev` has to be written last, or no edge
            // would show.
            _on = _down && _down_prev;
            _press = _down && !_down_prev;
            _release = !_down && _down_prev;
            _down_prev = _down;
        }
    };

    void reset() {
        for (Button& b : _buttons) b = Button();
    }
    void update() {
        for (Button& b : _buttons) b.step();
    }

    Button _buttons[B::MAX_BUTTONS];
};

// The values index `_buttons`, which MAX_BUTTONS sizes; UNKNOWN lies outside the array and must
// not be used as an index.
struct KeyboardB {
    enum : uint32_t {
        BACKSPACE = 8,
        TAB = 9,
        RETURN = 13,
        SHIFT = 16,
        CONTROL = 17,
        MENU = 18,
        ESCAPE = 27,
        SPACE = 32,
        PRIOR = 33,
        NEXT = 34,
        END = 35,
        HOME = 36,
        LEFT = 37,
        UP = 38,
        RIGHT = 39,
        DOWN = 40,
        SNAPSHOT = 44,
        INSERT = 45,
        DELETE_KEY = 46,
        NUMPAD0 = 96,
        // The unnumbered names count on from the one before, so NUMPAD0 = 96 leads to NUMPAD9 =
        // 105, as F1 = 112 leads to F24 = 135.
        NUMPAD1,
        NUMPAD2,
        NUMPAD3,
        NUMPAD4,
        NUMPAD5,
        NUMPAD6,
        NUMPAD7,
        NUMPAD8,
        NUMPAD9 = 105,
        MULTIPLY = 106,
        ADD = 107,
        SEPARATO = 108,
        SUBTRACT = 109,
        DECIMAL = 110,
        DIVIDE = 111,
        F1 = 112,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        F13,
        F14,
        F15,
        F16,
        F17,
        F18,
        F19,
        F20,
        F21,
        F22,
        F23,
        F24 = 135,
        LSHIFT = 160,
        RSHIFT = 161,
        LCONTROL = 162,
        RCONTROL = 163,
        LALT = 164,
        RALT = 165,
        SUBTRACT2 = 189,
        DECIMAL2 = 190,
        MAX_BUTTONS = 256,
        UNKNOWN = 0xFFFFFFFF,
    };
};

// Mouse::update() sets LEFT from the first finger and RIGHT from the second; it does not set
// MIDDLE.
struct MouseB {
    enum : uint32_t { LEFT = 0, MIDDLE = 1, RIGHT = 2, MAX_BUTTONS = 3 };
};

template <class T>
struct TrackingDevice {
    T _x_prev = 0, _y_prev = 0, _x = 0, _y = 0, _dx = 0, _dy = 0;
    T _x2_prev = 0, _y2_prev = 0, _x2 = 0, _y2 = 0, _dx2 = 0, _dy2 = 0;

    void clear_tracking() { *this = TrackingDevice(); }
    // Deltas come before the previous position is overwritten. Going from 100 to 108 gives `_dx` =
    // 8, and a second call without a new position gives 0.
    void track() {
        _dx = _x - _x_prev;
        _dy = _y - _y_prev;
        _x_prev = _x;
        _y_prev = _y;
        _dx2 = _x2 - _x2_prev;
        _dy2 = _y2 - _y2_prev;
        _x2_prev = _x2;
        _y2_prev = _y2;
    }
};

class Keyboard : public ButtonSet<KeyboardB> {
public:
    explicit Keyboard(int index);
    // Nothing feeds the keyboard on this platform.
    void read() {}

    int _keyboard_index;
    // Zeroed by the constructor; reset() covers `_buttons` only.
    char _buttons_ascii[256];
};

class Mouse : public ButtonSet<MouseB>, public TrackingDevice<int> {
public:
    Mouse() = default;
    // Hides ButtonSet's update(), which is not virtual: a call through the base type would step
    // the buttons without reading fingers or tracking.
    void update();
    void clear();
    // The area in which pointer coordinates lie.
    void reshape(int width, int height) {
        _width = width;
        _height = height;
    }

    int _width = 1;
    int _height = 1;
};

// Both return the address of one static object, which the caller must not delete.
Keyboard* GetKeyboard();
Mouse* GetMouse();
// The front panel's raw-data handler that the mouse installs.
void copy_touch_screen_data(const touchscreen::DataList* list);

}  // namespace quv::inputdevice
