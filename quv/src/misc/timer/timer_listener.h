// Owns one eased timer and is told each time the timer advances and when it has run out.
#pragma once

#include "misc/timer/timer.h"

namespace quv {

class TimerListener {
public:
    // Takes ownership of `t` (may be null).
    TimerListener(Timer* t, void* data) : m_timer(t), m_data(data) {}
    TimerListener(const TimerListener&) = delete;
    TimerListener& operator=(const TimerListener&) = delete;
    virtual ~TimerListener();

    // Advances the timer and calls OnTick, then OnFinish on the tick that ends its last pass.
    // Returns the timer's progress rate, 0 without a timer. A listener that OnFinish destroyed
    // must not be used afterwards.
    float DoTick(void* data1, void* data2);
    virtual void OnTick(void* data1, void* data2) {}
    virtual void OnFinish(void* data1, void* data2) {}

    void ResetTimer();
    // Milliseconds; 0 without a timer.
    float GetTotalTime() const { return m_timer ? m_timer->GetTotalTime() : 0.0f; }
    bool IsFinished() const { return m_timer && m_timer->IsFinished(); }

    Timer* m_timer;
    void* m_data;
};

}  // namespace quv
