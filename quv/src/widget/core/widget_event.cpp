// How a widget executes the events the event loop hands it: the focus route up to the scene,
// addressed events, deferred listener calls, gestures armed by presses and key-driven focus
// moves.
#include "widget/core/environment.h"
#include "widget/core/environment_records.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace {

bool IsPointOrTouch(const Event* e) {
    return (e->GetType() & (EV_POINT | EV_TOUCH)) != 0;
}

// Codes whose back copy runs the handlers before the grab steps: press, move, release,
// abort and grab leak of both categories.
bool IsBackHandled(const Event* e) {
    switch (e->GetType()) {
        case EV_TOUCH_PRESS:
        case EV_POINT_PRESS:
        case EV_TOUCH_MOVE:
        case EV_POINT_MOVE:
        case EV_TOUCH_RELEASE:
        case EV_POINT_RELEASE:
        case EV_TOUCH_ABORT:
        case EV_POINT_ABORT:
        case EV_TOUCH_GRAB_LEAK:
        case EV_POINT_GRAB_LEAK:
            return true;
        default:
            return false;
    }
}

// The port of a key, point or touch event: 0 front or first pad, 1 rear.
uint32_t DetailPort(const Event* e) {
    return (e->GetDetail() >> 20) & 0xF;
}

}  // namespace

int32_t Widget::EventExecDispatch(Event* e) {
    if (!e) return -1;
    int32_t rc = HandlerProc(e);
    if (e->IsConsume()) return rc;
    e->Back();
    if (m_parent && m_scene != this) m_parent->EventExecDispatch(e);
    return rc;
}

int32_t Widget::EventExecBroadcast(Event* e) {
    if (!e) return -1;
    if (IsPointOrTouch(e)) return HitEventSubrouting(e);
    HandlerProc(e);
    return 0;
}

int32_t Widget::EventExecDirect(Event* e) {
    if (!e) return -1;
    int32_t rc;
    if (!IsPointOrTouch(e) || !m_env) {
        rc = HandlerProc(e);
    } else {
        TouchInfo* touch = m_env->GetTouchInfo(static_cast<int>(e->GetDetail() & 0xF));
        HitInfo hit;
        hit.zero();
        m_env->GetHitStack(&hit, this);
        if (e->IsForward()) {
            rc = HandlerProc(e);
        } else {
            // The back pass runs the handlers for the input codes only; hover events and
            // gesture notices (ROUTE_TERM) run them always; then the grab steps.
            if (e->IsTerm() || IsBackHandled(e)) HandlerProc(e);
            rc = HandleGrabEventEx(e, touch, &hit);
        }
    }
    // Consuming an event cancels the passes still waiting for it.
    if (e->IsConsume() && m_env) m_env->EventSubClear();
    return rc;
}

int32_t Widget::EventExecDo(Event* e) {
    int32_t rc = Handler::DoEvent(static_cast<int32_t>(e->dotype), e);
    if (e->IsConsume() && m_env) m_env->EventSubClear();
    return rc;
}

int32_t Widget::DoEvent(int32_t id, Event* e) {
    if (IsDestroy() && e->GetType() != EV_STATE_TERM) return -1;
    // A scene in a debug mode runs no listeners; a widget without scene counts as DEBUG_OFF.
    if (GetSceneDebugMode() != DEBUG_OFF) return -1;
    if (!IsEventListener(id)) return 0;
    Event copy = *e;
    copy.Do(static_cast<uint32_t>(id), this);
    if ((id & CB_WIDGET_IMMEDIATE) && id <= CB_WIDGET_IMMEDIATE_END) return EventExecDo(&copy);
    if (m_env) m_env->EventDoPushBack(copy);
    return 0;
}

int32_t Widget::HandleTouchEvent(Event* e) {
    if (e->GetType() == EV_TOUCH_PRESS) {
        uint32_t port = DetailPort(e), slot = e->GetDetail() & 0xF;
        // The rear panel arms only the mochi gesture.
        if (port == 0 && m_gesture_enable)
            apply_touch_gesture_mask(port, slot, m_gesture_enable);
        else if (port == 1 && (m_gesture_enable & GESTURE_TYPE_MOCHI))
            apply_touch_gesture_mask(port, slot, GESTURE_TYPE_MOCHI);
    }
    Handler::HandleTouchEvent(e);
    return 0;
}

int32_t Widget::HandleKeycodeEvent(Event* e) {
    if (e->GetType() == EV_KEYCODE_PRESS && (e->GetDetail() & 0xFF) != EV_KEYCODE_ENTER &&
        m_gesture_enable)
        apply_pad_gesture_mask(DetailPort(e), m_gesture_enable);
    Handler::HandleKeycodeEvent(e);
    return 0;
}

int32_t Widget::SetTouchDeviceRegion(bool on_off) {
    m_touch_device_region = on_off;
    if (!m_env) return 0;
    if (!on_off) {
        m_env->RemoveTouchDeviceRegion(this);
        return 0;
    }
    int32_t rc = m_env->RegisterTouchDeviceRegion(this);
    if (rc < 0) m_touch_device_region = false;
    return rc;
}

int32_t Widget::HandleFocusSwitchEvent(Event* e) {
    if (e->GetType() != EV_KEYCODE_PRESS) return -1;
    uint32_t key = e->GetDetail() & 0xFF;
    int32_t id;
    switch (key) {
        case EV_KEYCODE_UP:
            id = CB_FOCUS_UP;
            break;
        case EV_KEYCODE_DOWN:
            id = CB_FOCUS_DOWN;
            break;
        case EV_KEYCODE_LEFT:
            id = CB_FOCUS_LEFT;
            break;
        case EV_KEYCODE_RIGHT:
            id = CB_FOCUS_RIGHT;
            break;
        default:
            return -1;
    }
    if (!m_env) return 0;
    Widget* focused = m_env->GetFocusedWidget(0);
    if (IsEventListener(id)) {
        Handler::HandleFocusSwitchEvent(e);
        if (Widget* now = m_env->GetFocusedWidget(0))
            m_env->GetFocusInfo(0)->AddFocusHistory(this, now, key);
        return 0;
    }
    if (m_env->GetFocusedWidget(0) != focused || !m_focus_search_auto) return 0;
    Focuser::Hint hint{static_cast<int32_t>(key), nullptr};
    if (Widget* candidate = focus_search_routing(m_env->GetFocusInfo(0), &hint, false)) {
        candidate->SetFocus(FOCUS_DIRECT, 0);
        e->Consume();
        m_env->GetFocusInfo(0)->AddFocusHistory(this, candidate, key);
    }
    return 0;
}

}  // namespace quv::ui
