/*
 * Keeps a locked list of listeners and ticks them in Update. The lock is held while listeners run,
 * so a tick that registers or unregisters takes it again on the same thread.
 */
#include "misc/timer/timer_listener_list.h"

namespace quv {

TimerListenerList* TimerListenerList::s_default_list = nullptr;

TimerListenerList::TimerListenerList() : m_list_mutex("quv::TimerListenerList") {}

// A repeated call keeps the existing list and its entries.
void TimerListenerList::Init() {
    if (!s_default_list) s_default_list = new TimerListenerList();
}

void TimerListenerList::Exit() {
    delete s_default_list;
    s_default_list = nullptr;
}

void TimerListenerList::Register(const ListenerParam& param) {
    thread::ScopedLock<thread::RMutex> lock(m_list_mutex);
    m_list.Append(param);
}

void TimerListenerList::Unregister(TimerListener* listener) {
    thread::ScopedLock<thread::RMutex> lock(m_list_mutex);
    // Matches on the listener alone, so one registered twice stays in the list with its other
    // entry.
    m_list.RemoveFirst([listener](const ListenerParam& p) { return p.m_listener == listener; });
}

void TimerListenerList::Update() {
    thread::ScopedLock<thread::RMutex> lock(m_list_mutex);
    m_list.Walk([](const ListenerParam& p) { p.m_listener->DoTick(p.m_data1, p.m_data2); },
                [](const ListenerParam& p) {
                    // An interval listener fires OnFinish and starts over in the same update.
                    if (p.m_interval && (!p.m_listener->m_timer || p.m_listener->IsFinished()))
                        p.m_listener->ResetTimer();
                });
}

}  // namespace quv
