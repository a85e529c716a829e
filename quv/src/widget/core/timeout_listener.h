// A handler's timer: when its timer runs out it posts EV_TIMER with its callback id to the
// handler through the handler's event queue.
#pragma once

#include <cstdint>

#include "misc/timer/timer_listener.h"

namespace quv::ui {

class TimeoutListener : public TimerListener {
public:
    // Owns `t`.
    TimeoutListener(int32_t id, Timer* t, void* data) : TimerListener(t, data), m_id(id) {}

    // `queue` is the handler's EventQueue (may be null), `handler` the receiver.
    void OnFinish(void* queue, void* handler) override;

    int32_t m_id;
};

}  // namespace quv::ui
