// Event dispatch by category, listener registration and handler timers.
#include "widget/core/handler.h"

#include "widget/core/event_queue.h"
#include "widget/core/timeout_listener.h"

namespace quv::ui {

// Turns an event into a callback id and runs the listeners registered under that id. HandlerProc
// picks a category method by the enabled type bits, that method maps the exact type to an id, and
// DoEvent runs the id's list and drops the list once it is empty. Timers share this path:
// SetTimerListener registers the listener under the timer's id, TickTimers advances the timer, and
// the timer event brings the id back to HandleTimerEvent. While IsDestroy reports true,
// registration is refused and DoEvent lets through only EV_STATE_TERM.
Handler::Handler(uint32_t enable) : m_event_enable(enable) {}

// The event queue is not owned, so it is left alone. Deleting a null timer entry does nothing, so
// entries nulled by delete_timer_listener need no check.
Handler::~Handler() {
    m_map_e_listener.Clear();
    for (auto& entry : m_map_t_listener) delete entry.second;
    m_map_t_listener.clear();
}

// Returns -1 for a null event or a category that is disabled or unknown, and 0 for an event
// already consumed, which reaches no listener.
int32_t Handler::HandlerProc(Event* e) {
    if (!e) return -1;
    if (e->IsConsume()) return 0;
    // Masking with the enable bits makes a disabled category match no case below, so it falls to
    // the default. The cast keeps the low 16 bits, where the category is matched; the category
    // methods then compare the whole type.
    uint16_t category = static_cast<uint16_t>(e->GetType() & m_event_enable);
    switch (category) {
        case EV_KEYCODE:
            return HandleKeycodeEvent(e);
        case EV_POINT:
            return e->IsForward() ? HandlePointFwEvent(e) : HandlePointEvent(e);
        case EV_TOUCH:
            return e->IsForward() ? HandleTouchFwEvent(e) : HandleTouchEvent(e);
        case EV_GESTURE_SINGLE:
            return HandleGestureSingleEvent(e);
        case EV_GESTURE_MULTI:
            return HandleGestureMultiEvent(e);
        case EV_ANALOG:
            return HandleAnalogEvent(e);
        case EV_FOCUS:
            return HandleFocusEvent(e);
        case EV_STATE:
            return HandleStateEvent(e);
        case EV_SYSTEM:
            return HandleSystemEvent(e);
        case EV_TIMER:
            return HandleTimerEvent(e);
        case EV_COMMAND:
            return HandleCommandEvent(e);
        default:
            return -1;
    }
}

// A type other than press or release runs no keycode listener here but still goes on to the focus
// step.
int32_t Handler::HandleKeycodeEvent(Event* e) {
    switch (e->GetType()) {
        case EV_KEYCODE_PRESS:
            DoEvent(CB_KEYCODE_PRESS, e);
            break;
        case EV_KEYCODE_RELEASE:
            DoEvent(CB_KEYCODE_RELEASE, e);
            break;
        default:
            break;
    }
    // An unconsumed key ends as a focus move.
    if (!e->IsConsume()) HandleFocusSwitchEvent(e);
    return 0;
}

int32_t Handler::HandleFocusSwitchEvent(Event* e) {
    // Only the low byte of the detail selects the direction; higher bits are ignored.
    switch (e->GetDetail() & 0xFF) {
        case EV_KEYCODE_UP:
            DoEvent(CB_FOCUS_UP, e);
            break;
        case EV_KEYCODE_DOWN:
            DoEvent(CB_FOCUS_DOWN, e);
            break;
        case EV_KEYCODE_LEFT:
            DoEvent(CB_FOCUS_LEFT, e);
            break;
        case EV_KEYCODE_RIGHT:
            DoEvent(CB_FOCUS_RIGHT, e);
            break;
        default:
            break;
    }
    // Unconditional, unlike the consume in DoEvent: a key whose listener marked it ignored, or one
    // that is no direction key, still ends consumed here.
    e->Consume();
    return 0;
}

namespace {

// Returns 0 for an unknown code. No callback id is 0, so the callers test the result and skip
// DoEvent.
int32_t PointId(uint32_t code) {
    switch (code) {
        case EV_POINT_PRESS:
            return Handler::CB_POINT_PRESS;
        case EV_POINT_RELEASE:
            return Handler::CB_POINT_RELEASE;
        case EV_POINT_MOVE:
            return Handler::CB_POINT_MOVE;
        case EV_POINT_WHEEL:
            return Handler::CB_POINT_WHEEL;
        case EV_POINT_OVER:
            return Handler::CB_POINT_OVER;
        case EV_POINT_OUT:
            return Handler::CB_POINT_OUT;
        case EV_POINT_ABORT:
            return Handler::CB_POINT_ABORT;
        default:
            return 0;
    }
}

int32_t TouchId(uint32_t code) {
    switch (code) {
        case EV_TOUCH_PRESS:
            return Handler::CB_TOUCH_PRESS;
        case EV_TOUCH_RELEASE:
            return Handler::CB_TOUCH_RELEASE;
        case EV_TOUCH_MOVE:
            return Handler::CB_TOUCH_MOVE;
        case EV_TOUCH_OVER:
            return Handler::CB_TOUCH_OVER;
        case EV_TOUCH_OUT:
            return Handler::CB_TOUCH_OUT;
        case EV_TOUCH_ABORT:
            return Handler::CB_TOUCH_ABORT;
        default:
            return 0;
    }
}

int32_t GestureSingleId(uint32_t code) {
    switch (code) {
        case EV_GESTURE_LONG_PRESS:
            return Handler::CB_GESTURE_LONG_PRESS;
        case EV_GESTURE_LONG_PRESS_REPEAT:
            return Handler::CB_GESTURE_LONG_PRESS_REPEAT;
        case EV_GESTURE_LONG_PRESS_REPEAT_END:
            return Handler::CB_GESTURE_LONG_PRESS_REPEAT_END;
        case EV_GESTURE_TAP:
            return Handler::CB_GESTURE_TAP;
        case EV_GESTURE_MULTI_TAP:
            return Handler::CB_GESTURE_MULTI_TAP;
        case EV_GESTURE_FLICK:
            return Handler::CB_GESTURE_FLICK;
        default:
            // User gestures keep their distance from the base: EV_GESTURE_SINGLE_USER + 3 becomes
            // 0x20100 + 3 = 0x20103. The named cases must come first, and an offset has to stay
            // below 0x100 to keep clear of the multi-gesture user ids at 0x20200.
            if (code >= EV_GESTURE_SINGLE_USER)
                return Handler::CB_GESTURE_SINGLE_USER +
                       static_cast<int32_t>(code - EV_GESTURE_SINGLE_USER);
            return 0;
    }
}

int32_t GestureMultiId(uint32_t code) {
    switch (code) {
        case EV_GESTURE_DRAG_BEGIN:
            return Handler::CB_GESTURE_DRAG_BEGIN;
        case EV_GESTURE_DRAG_MOVE:
            return Handler::CB_GESTURE_DRAG_MOVE;
        case EV_GESTURE_DRAG_END:
            return Handler::CB_GESTURE_DRAG_END;
        case EV_GESTURE_DRAG_ABORT:
            return Handler::CB_GESTURE_DRAG_ABORT;
        case EV_GESTURE_DRAG_LEAK:
            return Handler::CB_GESTURE_DRAG_LEAK;
        case EV_GESTURE_DRAG_REFRESH:
            return Handler::CB_GESTURE_DRAG_REFRESH;
        case EV_GESTURE_PINCH_BEGIN:
            return Handler::CB_GESTURE_PINCH_BEGIN;
        case EV_GESTURE_PINCH_MOVE:
            return Handler::CB_GESTURE_PINCH_MOVE;
        case EV_GESTURE_PINCH_END:
            return Handler::CB_GESTURE_PINCH_END;
        case EV_GESTURE_PINCH_ABORT:
            return Handler::CB_GESTURE_PINCH_ABORT;
        case EV_GESTURE_PINCH_LEAK:
            return Handler::CB_GESTURE_PINCH_LEAK;
        case EV_GESTURE_PINCH_REFRESH:
            return Handler::CB_GESTURE_PINCH_REFRESH;
        default:
            // Same offset rule as for single gestures, from base 0x20200: EV_GESTURE_MULTI_USER +
            // 1 gives 0x20201.
            if (code >= EV_GESTURE_MULTI_USER)
                return Handler::CB_GESTURE_MULTI_USER +
                       static_cast<int32_t>(code - EV_GESTURE_MULTI_USER);
            return 0;
    }
}

}  // namespace

int32_t Handler::HandlePointEvent(Event* e) {
    if (int32_t id = PointId(e->GetType())) DoEvent(id, e);
    return 0;
}

int32_t Handler::HandlePointFwEvent(Event* e) {
    e->Forward();
    // The offset gives forwarded events listeners of their own: a press runs 0x10004 + 0x1000 =
    // 0x11004 instead of 0x10004. The highest plain input id is 0x10012, so the two ranges do not
    // meet. The zero test must precede the addition, or an unknown type would run id 0x1000.
    if (int32_t id = PointId(e->GetType())) DoEvent(id + CB_ENTRY_FORWARD, e);
    return 0;
}

int32_t Handler::HandleTouchEvent(Event* e) {
    if (int32_t id = TouchId(e->GetType())) DoEvent(id, e);
    return 0;
}

int32_t Handler::HandleTouchFwEvent(Event* e) {
    e->Forward();
    if (int32_t id = TouchId(e->GetType())) DoEvent(id + CB_ENTRY_FORWARD, e);
    return 0;
}

int32_t Handler::HandleGestureSingleEvent(Event* e) {
    if (int32_t id = GestureSingleId(e->GetType())) DoEvent(id, e);
    return 0;
}

int32_t Handler::HandleGestureMultiEvent(Event* e) {
    if (int32_t id = GestureMultiId(e->GetType())) DoEvent(id, e);
    return 0;
}

int32_t Handler::HandleAnalogEvent(Event* e) {
    if (e->GetType() == EV_ANALOG_XYZ)
        DoEvent(CB_ANALOG_XYZ, e);
    else if (e->GetType() == EV_ANALOG_XYZ_NEUTRAL)
        DoEvent(CB_ANALOG_XYZ_NEUTRAL, e);
    return 0;
}

// Unlike the other category methods, reports an unknown type with -1.
int32_t Handler::HandleFocusEvent(Event* e) {
    if (e->GetType() == EV_FOCUS_IN) return DoEvent(CB_FOCUS_IN, e), 0;
    if (e->GetType() == EV_FOCUS_OUT) return DoEvent(CB_FOCUS_OUT, e), 0;
    return -1;
}

int32_t Handler::HandleStateEvent(Event* e) {
    switch (e->GetType()) {
        case EV_STATE_INIT:
            DoEvent(CB_STATE_INIT, e);
            break;
        case EV_STATE_TERM:
            DoEvent(CB_STATE_TERM, e);
            break;
        case EV_STATE_READY:
            DoEvent(CB_STATE_READY, e);
            break;
        case EV_STATE_PREPARE:
            DoEvent(CB_STATE_PREPARE, e);
            break;
        case EV_STATE_READY_CACHEIMAGE:
            DoEvent(CB_STATE_READY_CACHEIMAGE, e);
            break;
        default:
            break;
    }
    return 0;
}

int32_t Handler::HandleCommandEvent(Event* e) {
    DoEvent(CB_COMMAND, e);
    return 0;
}

int32_t Handler::HandleSystemEvent(Event* e) {
    DoEvent(CB_SYSTEM, e);
    return 0;
}

// The event's first value is the callback id itself, so the listener found is the one
// SetTimerListener registered under the timer's id.
int32_t Handler::HandleTimerEvent(Event* e) {
    DoEvent(e->GetValue(0), e);
    return 0;
}

// Switches only the focus category in HandlerProc. Focus moves that come from keys arrive through
// the keycode category and are not affected.
void Handler::EnableFocusEvent(bool on) {
    if (on)
        m_event_enable |= EV_FOCUS;
    else
        m_event_enable &= ~static_cast<uint32_t>(EV_FOCUS);
}

// Runs the listeners of one id. With no list for the id it returns 0 and leaves the event
// unconsumed, which is how an unhandled key gets on to the focus step.
int32_t Handler::DoEvent(int32_t id, Event* e) {
    if (IsDestroy() && e->GetType() != EV_STATE_TERM) return -1;
    auto it = m_map_e_listener.find(id);
    if (it == m_map_e_listener.end()) return 0;
    EventListenerList* list = it->second;
    // The depth must be raised before the first listener runs, since that makes removals from
    // inside a callback mark entries instead of freeing them. EndExec has to follow on every path,
    // or the list would count as running for good and never be cleaned up.
    list->BeginExec();
    list->RunListeners(id, this, e);
    list->EndExec();
    // Consuming waits until the whole list has run, and a callback can prevent it by marking the
    // event ignored.
    if (!e->IsIgnore() && !e->IsForward()) e->Consume();
    // A nested run of the same id leaves the list to the outermost one; callbacks may also
    // have replaced the entry, so look it up again.
    it = m_map_e_listener.find(id);
    // In a nested run the inner EndExec takes the depth from 2 to 1, so the list still counts as
    // running and is kept; the outer one reaches 0 and may erase it.
    if (it != m_map_e_listener.end() && !it->second->IsOnExec() && it->second->Size() == 0)
        m_map_e_listener.Erase(it);
    return 0;
}

EventListenerList* Handler::ListOf(int32_t id) {
    auto it = m_map_e_listener.find(id);
    return it != m_map_e_listener.end() ? it->second : m_map_e_listener.Make(id);
}

template <class Make>
int32_t Handler::Place(int32_t id, bool del_prev, Make make) {
    EventListenerList* list = ListOf(id);
    // `del_prev` replaces every listener of the list. The replaced go first, so that a callback
    // listener made after them may take the room they leave.
    if (del_prev) list->DelAll();
    EventListener* l = make(list);
    if (del_prev)
        list->AddFront(l);
    else
        list->Add(l);
    return 0;
}

// Once the handler is being destroyed, an auto-delete listener is freed here, because no list will
// take it over; any other stays with the caller. A caller must therefore not touch an auto-delete
// listener after a -1.
int32_t Handler::AddEventListener(int32_t id, EventListener* l, bool del_prev) {
    if (IsDestroy()) {
        if (l && l->IsAutoDelete()) delete l;
        return -1;
    }
    return Place(id, del_prev, [l](EventListenerList*) { return l; });
}

int32_t Handler::AddCallback(int32_t id, HandlerCB func, void* data, bool del_prev) {
    // Nothing has been made yet, so there is nothing to free: the listener is created only inside
    // Place, once its list exists.
    if (IsDestroy()) return -1;
    return Place(id, del_prev,
                 [func, data](EventListenerList* list) { return list->MakeCallback(func, data); });
}

int32_t Handler::AddEventCallback(int32_t id, HandlerCB func, void* data) {
    return AddCallback(id, func, data, false);
}

int32_t Handler::SetEventCallback(int32_t id, HandlerCB func, void* data) {
    return AddCallback(id, func, data, true);
}

void Handler::ClearListeners(int32_t id) {
    auto it = m_map_e_listener.find(id);
    // The emptied list stays in the map; the next DoEvent for this id erases it.
    if (it != m_map_e_listener.end()) it->second->DelAll();
}

int32_t Handler::DeleteEventListener(int32_t id, EventListener* l) {
    if (IsDestroy()) return -1;
    // A null listener means all listeners of the id, and this succeeds even when the id has no
    // list.
    if (!l) {
        ClearListeners(id);
        return 0;
    }
    auto it = m_map_e_listener.find(id);
    if (it == m_map_e_listener.end()) return -1;
    return it->second->Del(l);
}

int32_t Handler::DeleteEventCallback(int32_t id, HandlerCB func, void* data) {
    (void)data;  // the first listener of that function goes, whatever its data
    if (IsDestroy()) return -1;
    // Null clears the id instead of being searched for, since a plain EventListener also reports a
    // null function.
    if (!func) {
        ClearListeners(id);
        return 0;
    }
    auto it = m_map_e_listener.find(id);
    if (it == m_map_e_listener.end()) return -1;
    EventListener* l = it->second->Find(func);
    if (!l) return -1;
    it->second->Del(l);
    return 0;
}

bool Handler::IsEventListener(int32_t id) const {
    auto it = m_map_e_listener.find(id);
    // The size test matters because removing listeners can leave an empty list in the map.
    return it != m_map_e_listener.end() && it->second->Size() > 0;
}

int32_t Handler::SetTimerListener(int32_t id, float timeout, EventListener* l) {
    if (IsDestroy()) {
        if (l && l->IsAutoDelete()) delete l;
        return -1;
    }
    // Replaces all listeners of the id, so a timer id should not be shared with other callbacks.
    AddEventListener(id, l, true);
    auto it = m_map_t_listener.find(id);
    // The old entry has to be erased, not just freed: emplace does not overwrite an existing key,
    // so the new TimeoutListener would be lost and the timer would not restart.
    if (it != m_map_t_listener.end()) delete_timer_listener(it, true);
    // The timer itself does not repeat, even for interval ids; TickTimers restarts those.
    auto* timer = new Timer(timeout, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr);
    m_map_t_listener.emplace(id, new TimeoutListener(id, timer, nullptr));
    return 0;
}

// Clears the listeners as well as the timer, so a timer event already queued finds no listener to
// call.
int32_t Handler::KillTimer(int32_t id) {
    if (IsDestroy()) return -1;
    ClearListeners(id);
    auto it = m_map_t_listener.find(id);
    if (it != m_map_t_listener.end()) delete_timer_listener(it, true);
    return 0;
}

int32_t Handler::delete_timer_listener(TimerMap::iterator it, bool map_erase) {
    delete it->second;
    it->second = nullptr;
    // Without the erase the entry stays behind as null, which TickTimers sweeps out. With it, the
    // caller's iterator is no longer valid.
    if (map_erase) m_map_t_listener.erase(it);
    return 0;
}

void Handler::TickTimers() {
    for (auto it = m_map_t_listener.begin(); it != m_map_t_listener.end();) {
        TimeoutListener* l = it->second;
        if (!l) {
            it = m_map_t_listener.erase(it);
            continue;
        }
        auto finished = [](const TimeoutListener* t) {
            return !t->m_timer || t->m_timer->IsFinished();
        };
        // Sampled before the tick, so a one-shot timer that finishes in this pass is removed in
        // the next. Its listener stays registered after that, because the posted event may still
        // be waiting in the queue.
        bool was_finished = finished(l);
        if (!was_finished) {
            l->DoTick(m_event_queue, this);
            // The id's own bits choose the behaviour: 0x2000005 contains CB_INTERVAL and is
            // restarted as soon as it finishes, while 0x1000005 contains CB_TIMEOUT and is left
            // finished for removal.
            if ((it->first & CB_INTERVAL) && finished(l)) l->ResetTimer();
        }
        if (was_finished && (it->first & CB_TIMEOUT)) {
            delete l;
            // Continues from the iterator erase returns, because incrementing the erased one would
            // be invalid.
            it = m_map_t_listener.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace quv::ui
