// The event receiver every widget is built on: per-category dispatch against an enable mask,
// listener lists by callback id, and one-shot and interval timers that post EV_TIMER.
#pragma once

#include <cstdint>
#include <map>

#include "widget/core/event.h"
#include "widget/core/event_listener.h"
#include "widget/core/listener_map.h"

namespace quv::ui {

class EventQueue;
class TimeoutListener;

class Handler {
public:
    enum : int32_t {
        CB_INPUT = 0x10000,
        CB_KEYCODE_PRESS = 0x10001,
        CB_KEYCODE_RELEASE = 0x10002,
        CB_KEYCODE_REPEAT = 0x10003,
        CB_POINT_PRESS = 0x10004,
        CB_POINT_RELEASE = 0x10005,
        CB_POINT_MOVE = 0x10006,
        CB_POINT_OVER = 0x10007,
        CB_POINT_OUT = 0x10008,
        CB_POINT_WHEEL = 0x10009,
        CB_POINT_ABORT = 0x1000A,
        CB_TOUCH_PRESS = 0x1000B,
        CB_TOUCH_RELEASE = 0x1000C,
        CB_TOUCH_MOVE = 0x1000D,
        CB_TOUCH_OVER = 0x1000E,
        CB_TOUCH_OUT = 0x1000F,
        CB_TOUCH_ABORT = 0x10010,
        CB_ANALOG_XYZ = 0x10011,
        CB_ANALOG_XYZ_NEUTRAL = 0x10012,
        CB_ENTRY_FORWARD = 0x1000,  // added to point and touch ids of forward-routed events

        CB_GESTURE = 0x20000,
        CB_GESTURE_LONG_PRESS = 0x20001,
        CB_GESTURE_LONG_PRESS_REPEAT = 0x20002,
        CB_GESTURE_LONG_PRESS_REPEAT_END = 0x20003,
        CB_GESTURE_TAP = 0x20004,
        CB_GESTURE_MULTI_TAP = 0x20005,
        CB_GESTURE_FLICK = 0x20006,
        CB_GESTURE_DRAG_BEGIN = 0x20007,
        CB_GESTURE_DRAG_MOVE = 0x20008,
        CB_GESTURE_DRAG_END = 0x20009,
        CB_GESTURE_DRAG_REFRESH = 0x2000A,
        CB_GESTURE_DRAG_ABORT = 0x2000B,
        CB_GESTURE_DRAG_LEAK = 0x2000C,
        CB_GESTURE_PINCH_BEGIN = 0x2000D,
        CB_GESTURE_PINCH_MOVE = 0x2000E,
        CB_GESTURE_PINCH_END = 0x2000F,
        CB_GESTURE_PINCH_REFRESH = 0x20010,
        CB_GESTURE_PINCH_ABORT = 0x20011,
        CB_GESTURE_PINCH_LEAK = 0x20012,
        CB_MODAL_PRESS_OUTSIDE = 0x20013,
        CB_MODAL_RELEASE_OUTSIDE = 0x20014,
        CB_GESTURE_SINGLE_USER = 0x20100,
        CB_GESTURE_MULTI_USER = 0x20200,

        CB_FOCUS = 0x40000,
        CB_FOCUS_IN = 0x40001,
        CB_FOCUS_OUT = 0x40002,
        CB_FOCUS_UP = 0x40003,
        CB_FOCUS_DOWN = 0x40004,
        CB_FOCUS_LEFT = 0x40005,
        CB_FOCUS_RIGHT = 0x40006,
        CB_FOCUS_TABBACK = 0x40007,
        CB_FOCUS_TABFRONT = 0x40008,
        CB_FOCUS_SWITCH = 0x40009,

        CB_STATE = 0x80000,
        CB_STATE_INIT = 0x80001,
        CB_STATE_TERM = 0x80002,
        CB_STATE_PREPARE = 0x80003,
        CB_STATE_READY = 0x80004,
        CB_STATE_READY_CACHEIMAGE = 0x80005,
        CB_COMMAND = 0x80006,

        CB_SYSTEM = 0x100000,
        CB_SYSTEM_MEMSTORAGE_INSERT = 0x100001,
        CB_SYSTEM_MEMSTORAGE_REMOVE = 0x100002,
        CB_SYSTEM_DISC_INSERT = 0x100003,
        CB_SYSTEM_DISC_REMOVE = 0x100004,
        CB_SYSTEM_ONSUSPEND = 0x100005,
        CB_SYSTEM_RESOLUTION_CHANGE_BEGIN = 0x100006,
        CB_SYSTEM_RESOLUTION_CHANGE_END = 0x100007,
        CB_SYSTEM_LOCALE_CHANGED = 0x100008,
        CB_SYSTEM_DATE_TIME_FMT_CHANGED = 0x100009,

        CB_TIMEOUT = 0x1000000,  // one-shot timers
        CB_TIMEOUT_END = 0x100FFFF,
        CB_INTERVAL = 0x2000000,  // repeating timers
        CB_INTERVAL_END = 0x200FFFF,

        CB_WIDGET_IMMEDIATE = 0x20000000,  // ids a widget runs at once
        CB_WIDGET_IMMEDIATE_END = 0x2000FFFF,
    };

    explicit Handler(uint32_t enable);
    virtual ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    virtual bool IsDestroy() const { return false; }
    virtual int32_t HandlerProc(Event* e);
    virtual int32_t HandlePointFwEvent(Event* e);
    virtual int32_t HandleTouchFwEvent(Event* e);
    virtual int32_t HandleKeycodeEvent(Event* e);
    virtual int32_t HandleAnalogEvent(Event* e);
    virtual int32_t HandlePointEvent(Event* e);
    virtual int32_t HandleTouchEvent(Event* e);
    virtual int32_t HandleGestureSingleEvent(Event* e);
    virtual int32_t HandleGestureMultiEvent(Event* e);
    virtual int32_t HandleFocusEvent(Event* e);
    virtual int32_t HandleFocusSwitchEvent(Event* e);
    virtual int32_t HandleStateEvent(Event* e);
    virtual int32_t HandleCommandEvent(Event* e);
    virtual int32_t HandleSystemEvent(Event* e);
    virtual int32_t HandleTimerEvent(Event* e);
    virtual void EnableFocusEvent(bool on);
    virtual int32_t DoEvent(int32_t id, Event* e);

    int32_t AddEventListener(int32_t id, EventListener* l, bool del_prev);
    int32_t AddEventCallback(int32_t id, HandlerCB func, void* data);
    int32_t SetEventCallback(int32_t id, HandlerCB func, void* data);
    int32_t DeleteEventListener(int32_t id, EventListener* l);
    int32_t DeleteEventCallback(int32_t id, HandlerCB func, void* data);
    // True when `id` has a list with listeners in it.
    bool IsEventListener(int32_t id) const;

    void SetEventQueue(EventQueue* q) { m_event_queue = q; }
    EventQueue* GetEventQueue() const { return m_event_queue; }
    void EnableEvent(uint32_t bits) { m_event_enable |= bits; }
    void DisableEvent(uint32_t bits) { m_event_enable &= ~bits; }
    // True when every given category is enabled.
    bool IsEnableEvent(uint32_t bits) const { return (m_event_enable & bits) == bits; }

    // `timeout` in milliseconds. Ids of the CB_TIMEOUT range fire once, of CB_INTERVAL repeat.
    int32_t SetTimerListener(int32_t id, float timeout, EventListener* l);
    int32_t KillTimer(int32_t id);
    // Once per frame from the widget update pass; most handlers have no timer to tick.
    void UpdateTimer() {
        if (!m_map_t_listener.empty()) TickTimers();
    }

protected:
    using TimerMap = std::map<int32_t, TimeoutListener*>;
    void TickTimers();
    int32_t delete_timer_listener(TimerMap::iterator it, bool map_erase);

    EventQueue* m_event_queue = nullptr;
    uint32_t m_event_enable;
    ListenerMap m_map_e_listener;
    TimerMap m_map_t_listener;

private:
    // The list of `id`, made when it has none.
    EventListenerList* ListOf(int32_t id);
    // Adds the listener `make` gives for the list of `id`, made once the list is ready.
    template <class Make>
    int32_t Place(int32_t id, bool del_prev, Make make);
    int32_t AddCallback(int32_t id, HandlerCB func, void* data, bool del_prev);
    void ClearListeners(int32_t id);
};

}  // namespace quv::ui
