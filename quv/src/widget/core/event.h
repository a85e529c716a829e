// The event record every input, gesture, focus, state, timer and command travels in, with the
// framework's event type codes, class bits and key codes.
#pragma once

#include <cstdint>

namespace quv::ui {

class Handler;

// Bits 5-15 name the category (one bit each), bits 0-4 the member within it.
enum EvType : uint32_t {
    EV_NOEFFECT = 0,
    EV_ALLEFFECT = 0xFFE0,
    EV_GESTURE_ALL = 0x300,

    EV_KEYCODE = 0x20,
    EV_KEYCODE_PRESS = 0x21,
    EV_KEYCODE_RELEASE = 0x22,
    EV_KEYCODE_REPEAT = 0x23,
    EV_KEYCODE_ABORT = 0x24,

    EV_POINT = 0x40,
    EV_POINT_PRESS = 0x41,
    EV_POINT_RELEASE = 0x42,
    EV_POINT_MOVE = 0x43,
    EV_POINT_WHEEL = 0x44,
    EV_POINT_OVER = 0x45,
    EV_POINT_OUT = 0x46,
    EV_POINT_GRAB_LEAK = 0x47,
    EV_POINT_ABORT = 0x48,

    EV_TOUCH = 0x80,
    EV_TOUCH_PRESS = 0x81,
    EV_TOUCH_RELEASE = 0x82,
    EV_TOUCH_MOVE = 0x83,
    EV_TOUCH_OVER = 0x84,
    EV_TOUCH_OUT = 0x85,
    EV_TOUCH_GRAB_LEAK = 0x86,
    EV_TOUCH_ABORT = 0x87,

    EV_GESTURE_SINGLE = 0x100,
    EV_GESTURE_LONG_PRESS = 0x101,
    EV_GESTURE_LONG_PRESS_REPEAT = 0x102,
    EV_GESTURE_LONG_PRESS_REPEAT_END = 0x103,
    EV_GESTURE_TAP = 0x104,
    EV_GESTURE_TAP_OUT = 0x105,
    EV_GESTURE_MULTI_TAP = 0x106,
    EV_GESTURE_FLICK = 0x107,
    EV_GESTURE_REGION_OVER = 0x108,
    EV_GESTURE_REGION_OUT = 0x109,
    EV_GESTURE_REGION_RELEASE = 0x10A,
    EV_GESTURE_MOCHI_BEGIN = 0x10B,
    EV_GESTURE_MOCHI_MOVE = 0x10C,
    EV_GESTURE_MOCHI_END = 0x10D,
    EV_GESTURE_SINGLE_USER = 0x10E,  // application gestures up to 0x11F

    EV_GESTURE_MULTI = 0x200,
    EV_GESTURE_DRAG_BEGIN = 0x201,
    EV_GESTURE_DRAG_MOVE = 0x202,
    EV_GESTURE_DRAG_END = 0x203,
    EV_GESTURE_DRAG_ABORT = 0x204,
    EV_GESTURE_DRAG_LEAK = 0x205,
    EV_GESTURE_DRAG_REFRESH = 0x206,
    EV_GESTURE_PINCH_BEGIN = 0x207,
    EV_GESTURE_PINCH_MOVE = 0x208,
    EV_GESTURE_PINCH_END = 0x209,
    EV_GESTURE_PINCH_ABORT = 0x20A,
    EV_GESTURE_PINCH_LEAK = 0x20B,
    EV_GESTURE_PINCH_REFRESH = 0x20C,
    EV_GESTURE_MULTI_USER = 0x20D,  // application gestures up to 0x21F

    EV_ANALOG = 0x400,
    EV_ANALOG_XYZ = 0x401,
    EV_ANALOG_XYZ_NEUTRAL = 0x402,
    EV_ANALOG_GYRO = 0x403,

    EV_FOCUS = 0x800,
    EV_FOCUS_IN = 0x801,
    EV_FOCUS_OUT = 0x802,
    EV_FOCUS_SWITCH = 0x803,

    EV_STATE = 0x1000,
    EV_STATE_INIT = 0x1001,
    EV_STATE_TERM = 0x1002,
    EV_STATE_READY = 0x1003,
    EV_STATE_PREPARE = 0x1004,
    EV_STATE_READY_CACHEIMAGE = 0x1005,

    EV_SYSTEM = 0x2000,
    EV_SYSTEM_RESOLUTION = 0x2001,
    EV_SYSTEM_LOCALE_CHANGED = 0x2002,
    EV_SYSTEM_DATE_TIME_FMT_CHANGED = 0x2003,

    EV_TIMER = 0x4000,  // the timer's callback id travels in data[0]
    EV_COMMAND = 0x8000,
};

// Key codes, carried in bits 0-7 of the detail of key events.
enum EvKeyCode : uint32_t {
    EV_KEYCODE_UP = 1,
    EV_KEYCODE_DOWN = 2,
    EV_KEYCODE_LEFT = 3,
    EV_KEYCODE_RIGHT = 4,
    EV_KEYCODE_FUNC1 = 5,
    EV_KEYCODE_FUNC2,
    EV_KEYCODE_FUNC3,
    EV_KEYCODE_FUNC4,
    EV_KEYCODE_FUNC5,
    EV_KEYCODE_FUNC6,
    EV_KEYCODE_FUNC7,
    EV_KEYCODE_FUNC8,
    EV_KEYCODE_FUNC9,
    EV_KEYCODE_FUNC10,
    EV_KEYCODE_FUNC11,
    EV_KEYCODE_FUNC12 = 16,
    EV_KEYCODE_LSHIFT = 17,
    EV_KEYCODE_RSHIFT = 18,
    EV_KEYCODE_LCTRL = 19,
    EV_KEYCODE_RCTRL = 20,
    EV_KEYCODE_TAB = 21,
    EV_KEYCODE_ALT = 22,
    EV_KEYCODE_INSERT = 23,
    EV_KEYCODE_DELETE = 24,
    EV_KEYCODE_HOME = 25,
    EV_KEYCODE_SPACE = 26,
    EV_KEYCODE_ENTER = 27,
    EV_KEYCODE_ESCAPE = 28,
    EV_KEYCODE_MENU = 29,
    EV_KEYCODE_DISPLAY = 30,
    EV_KEYCODE_L1 = 31,
    EV_KEYCODE_R1 = 32,
    EV_KEYCODE_L2 = 33,
    EV_KEYCODE_R2 = 34,
    EV_KEYCODE_L3 = 35,
    EV_KEYCODE_R3 = 36,
    EV_KEYCODE_START = 37,
    EV_KEYCODE_SELECT = 38,
    EV_KEYCODE_QIRN = 39,  // the system button

    EV_KEYCODE_VOL_PLUS = 76,
    EV_KEYCODE_VOL_MINUS = 77,
    EV_KEYCODE_BACK_LIGHT = 78,
    EV_KEYCODE_SOUND_EFFECT = 79,
    EV_KEYCODE_KEY_HOLD = 80,
    EV_KEYCODE_PLAY = 81,
    EV_KEYCODE_STOP = 82,
    EV_KEYCODE_FF = 83,
    EV_KEYCODE_FR = 84,
    EV_KEYCODE_PLAY_PAUSE = 85,

    EV_KEYCODE_HPRM_PLAY = 81,
    EV_KEYCODE_HPRM_STOP = 82,
    EV_KEYCODE_HPRM_FF = 83,
    EV_KEYCODE_HPRM_FR = 84,
    EV_KEYCODE_HPRM_VOL_PLUS = 76,
    EV_KEYCODE_HPRM_VOL_MINUS = 77,
    EV_KEYCODE_HPRM_KEY_HOLD = 80,

    EV_KEYCODE_A = 126,
    EV_KEYCODE_B,
    EV_KEYCODE_C,
    EV_KEYCODE_D,
    EV_KEYCODE_E,
    EV_KEYCODE_F,
    EV_KEYCODE_G,
    EV_KEYCODE_H,
    EV_KEYCODE_I,
    EV_KEYCODE_J,
    EV_KEYCODE_K,
    EV_KEYCODE_L,
    EV_KEYCODE_M,
    EV_KEYCODE_N,
    EV_KEYCODE_O,
    EV_KEYCODE_P,
    EV_KEYCODE_Q,
    EV_KEYCODE_R,
    EV_KEYCODE_S,
    EV_KEYCODE_T,
    EV_KEYCODE_U,
    EV_KEYCODE_V,
    EV_KEYCODE_W,
    EV_KEYCODE_X,
    EV_KEYCODE_Y,
    EV_KEYCODE_Z = 151,
    EV_KEYCODE_NUM0 = 152,
    EV_KEYCODE_NUM1,
    EV_KEYCODE_NUM2,
    EV_KEYCODE_NUM3,
    EV_KEYCODE_NUM4,
    EV_KEYCODE_NUM5,
    EV_KEYCODE_NUM6,
    EV_KEYCODE_NUM7,
    EV_KEYCODE_NUM8,
    EV_KEYCODE_NUM9 = 161,

    EV_KEYCODE_BTRM_EJECT = 162,
    EV_KEYCODE_BTRM_AUDIO,
    EV_KEYCODE_BTRM_ANGLE,
    EV_KEYCODE_BTRM_SUBTITLE,
    EV_KEYCODE_BTRM_CLEAR,
    EV_KEYCODE_BTRM_TIME,
    EV_KEYCODE_BTRM_BLUE,
    EV_KEYCODE_BTRM_RED,
    EV_KEYCODE_BTRM_GREEN,
    EV_KEYCODE_BTRM_YELLOW,
    EV_KEYCODE_BTRM_DISPLAY,
    EV_KEYCODE_BTRM_TOP_MENU,
    EV_KEYCODE_BTRM_POP_UP,
    EV_KEYCODE_BTRM_RETURN = 175,
    EV_KEYCODE_BTRM_PREV = 212,
    EV_KEYCODE_BTRM_NEXT = 213,
    EV_KEYCODE_BTRM_SF = 214,
    EV_KEYCODE_BTRM_SR = 215,
    EV_KEYCODE_BTRM_PAUSE = 222,

    EV_KEYCODE_BTRM_QIRN = 39,
    EV_KEYCODE_BTRM_OPTIONS = 29,
    EV_KEYCODE_BTRM_VIEW = 30,
    EV_KEYCODE_BTRM_BACK = 28,
    EV_KEYCODE_BTRM_UP = 1,
    EV_KEYCODE_BTRM_DOWN = 2,
    EV_KEYCODE_BTRM_LEFT = 3,
    EV_KEYCODE_BTRM_RIGHT = 4,
    EV_KEYCODE_BTRM_ENTER = 27,
    EV_KEYCODE_BTRM_L1 = 31,
    EV_KEYCODE_BTRM_R1 = 32,
    EV_KEYCODE_BTRM_L2 = 33,
    EV_KEYCODE_BTRM_R2 = 34,
    EV_KEYCODE_BTRM_L3 = 35,
    EV_KEYCODE_BTRM_R3 = 36,
    EV_KEYCODE_BTRM_NUM0 = 152,
    EV_KEYCODE_BTRM_NUM1,
    EV_KEYCODE_BTRM_NUM2,
    EV_KEYCODE_BTRM_NUM3,
    EV_KEYCODE_BTRM_NUM4,
    EV_KEYCODE_BTRM_NUM5,
    EV_KEYCODE_BTRM_NUM6,
    EV_KEYCODE_BTRM_NUM7,
    EV_KEYCODE_BTRM_NUM8,
    EV_KEYCODE_BTRM_NUM9 = 161,
    EV_KEYCODE_BTRM_FF = 83,
    EV_KEYCODE_BTRM_FR = 84,
    EV_KEYCODE_BTRM_SELECT = 38,
    EV_KEYCODE_BTRM_START = 37,
    EV_KEYCODE_BTRM_PLAY = 81,
    EV_KEYCODE_BTRM_STOP = 82,
    EV_KEYCODE_BTRM_PLAY_PAUSE = 85,
};

class Event {
public:
    // Class bits of the type word. Route, mode and state are four-bit groups set as a whole.
    enum : uint32_t {
        ROUTE_FORWARD = 0x10000,
        ROUTE_BACK = 0x20000,
        ROUTE_TERM = 0x40000,
        ROUTE_MASK = 0xF0000,

        MODE_DISPATCH = 0x100000,
        MODE_BROADCAST = 0x200000,
        MODE_DIRECT = 0x400000,
        MODE_DO = 0x800000,
        MODE_MASK = 0xF00000,

        STATE_CONSUME = 0x1000000,
        STATE_IGNORE = 0x2000000,
        STATE_MASK = 0xF000000,

        DETAIL_GRABBED = 0x10000000,
        DETAIL_SUPPLY = 0x20000000,
        DETAIL_HOOKED = 0x80000000,

        TYPE_MASK = 0xFFFF,
    };

    // Comparison flags of Comp and EventQueue::Cancel.
    enum : uint32_t {
        COMP_TYPE = 1,
        COMP_MODE = 2,
        COMP_DETAIL = 4,
        COMP_ALL = 7,
    };

    Event() : type(MODE_DISPATCH | ROUTE_FORWARD), detail(0), target(nullptr) {}
    // A direct event to `target`, whatever `route` holds beyond the route bits.
    Event(uint32_t type_code, Handler* to, uint32_t route, uint32_t detail_word, int32_t d0,
          int32_t d1, int32_t d2, int32_t d3)
        : type((type_code & TYPE_MASK) | route | MODE_DIRECT), detail(detail_word), target(to) {
        SetData(d0, d1, d2, d3);
    }
    Event(uint32_t type_code, uint32_t mode, uint32_t route, uint32_t detail_word, int32_t d0,
          int32_t d1, int32_t d2, int32_t d3)
        : type((type_code & TYPE_MASK) | ((mode | route) & ~TYPE_MASK)),
          detail(detail_word),
          target(nullptr) {
        SetData(d0, d1, d2, d3);
    }
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    bool Comp(const Event& e, uint32_t mode, uint32_t mask) const;

    uint32_t GetType() const { return type & TYPE_MASK; }
    void SetType(uint32_t t) { type = (type & ~TYPE_MASK) | (t & TYPE_MASK); }
    uint32_t GetDetail() const { return detail; }
    void SetDetail(uint32_t d) { detail = d; }
    uint32_t GetDoType() const { return dotype; }
    Handler* GetTarget() const { return target; }
    void SetTarget(Handler* h) { target = h; }
    int32_t GetValue(int i) const { return data[i]; }
    void SetValue(int i, int32_t v) { data[i] = v; }

    uint32_t GetMode() const { return type & MODE_MASK; }
    bool IsDispatch() const { return (type & MODE_DISPATCH) != 0; }
    bool IsBroadcast() const { return (type & MODE_BROADCAST) != 0; }
    bool IsDirect() const { return (type & MODE_DIRECT) != 0; }
    bool IsDo() const { return (type & MODE_DO) != 0; }

    void SetRoute(uint32_t route) { SetGroup(ROUTE_MASK, route); }
    void Forward() { SetRoute(ROUTE_FORWARD); }
    void Back() { SetRoute(ROUTE_BACK); }
    void Term() { SetRoute(ROUTE_TERM); }
    bool IsForward() const { return (type & ROUTE_FORWARD) != 0; }
    bool IsBack() const { return (type & ROUTE_BACK) != 0; }
    bool IsTerm() const { return (type & ROUTE_TERM) != 0; }

    void Direct() { SetGroup(MODE_MASK, MODE_DIRECT); }
    void Do(uint32_t do_type, Handler* to) {
        SetGroup(MODE_MASK, MODE_DO);
        dotype = do_type;
        target = to;
    }
    void Consume() { SetGroup(STATE_MASK, STATE_CONSUME); }
    bool IsConsume() const { return (type & STATE_CONSUME) != 0; }
    bool IsIgnore() const { return (type & STATE_IGNORE) != 0; }
    void Grabbed() { type |= DETAIL_GRABBED; }

    uint32_t type;
    uint32_t detail;
    uint32_t dotype = 0;
    int32_t data[4] = {0, 0, 0, 0};
    Handler* target;

private:
    void SetGroup(uint32_t group, uint32_t bits) { type = (type & ~group) | (bits & group); }
    void SetData(int32_t d0, int32_t d1, int32_t d2, int32_t d3) {
        data[0] = d0;
        data[1] = d1;
        data[2] = d2;
        data[3] = d3;
    }
};

}  // namespace quv::ui
