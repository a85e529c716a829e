/*
 * Drives one owned timer and reports its progress. DoTick and ResetTimer are not virtual in the
 * timer classes, so the 3-D and 2-D flags pick the class to call.
 */
#include "misc/timer/timer_listener.h"

namespace quv {

TimerListener::~TimerListener() {
    delete m_timer;
    m_timer = nullptr;
}

float TimerListener::DoTick(void* data1, void* data2) {
    if (!m_timer) return 0.0f;
    float rate;
    if (m_timer->Is3D())
        rate = static_cast<Timer3D*>(m_timer)->DoTick();
    else if (m_timer->Is2D())
        rate = static_cast<Timer2D*>(m_timer)->DoTick();
    else
        rate = m_timer->DoTick();
    OnTick(data1, data2);
    if (m_timer->IsFinished()) OnFinish(data1, data2);
    // The rate sits in a local because OnFinish may have destroyed this object.
    return rate;
}

void TimerListener::ResetTimer() {
    if (!m_timer) return;
    if (m_timer->Is3D())
        static_cast<Timer3D*>(m_timer)->ResetTimer();
    else if (m_timer->Is2D())
        static_cast<Timer2D*>(m_timer)->ResetTimer();
    else
        m_timer->ResetTimer();
}

}  // namespace quv
