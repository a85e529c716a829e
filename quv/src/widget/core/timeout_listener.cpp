// Handler timers post their expiry as a direct, forward-routed EV_TIMER event.
#include "widget/core/timeout_listener.h"

#include "widget/core/event_queue.h"

namespace quv::ui {

void TimeoutListener::OnFinish(void* queue, void* handler) {
    if (!queue) return;
    Event e(EV_TIMER, static_cast<Handler*>(handler), Event::ROUTE_FORWARD, 0, m_id, 0, 0, 0);
    static_cast<EventQueue*>(queue)->PushBack(e);
}

}  // namespace quv::ui
