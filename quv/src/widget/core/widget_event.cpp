// How a widget executes the events the event loop hands it: the focus route up to the scene,
// addressed events, deferred listener calls and key-driven focus moves.
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {

namespace {

bool IsPointOrTouch(const Event* e) {
    return (e->GetType() & (EV_POINT | EV_TOUCH)) != 0;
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
    if (IsPointOrTouch(e)) return 0;  // hit routing is the touch side's
    HandlerProc(e);
    return 0;
}

int32_t Widget::EventExecDirect(Event* e) {
    if (!e) return -1;
    int32_t rc = HandlerProc(e);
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
    if (!IsEventListener(id)) return 0;
    Event copy = *e;
    copy.Do(static_cast<uint32_t>(id), this);
    if ((id & CB_WIDGET_IMMEDIATE) && id <= CB_WIDGET_IMMEDIATE_END) return EventExecDo(&copy);
    if (m_env) m_env->EventDoPushBack(copy);
    return 0;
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
