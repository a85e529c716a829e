// Ticks every registered timer listener once per Update; the default list is ticked by the
// framework's main loop once per frame.
#pragma once

#include "common/safe_walk_list.h"
#include "misc/timer/timer_listener.h"
#include "thread/mutex.h"

namespace quv::common {
class MainThreadCallList;
}

namespace quv {

class TimerListenerList {
public:
    struct ListenerParam {
        ListenerParam(TimerListener* listener, bool interval, void* data1, void* data2)
            : m_listener(listener), m_data1(data1), m_data2(data2), m_interval(interval) {}

        TimerListener* m_listener;  // not owned
        void* m_data1;
        void* m_data2;
        // Restart the timer whenever it has finished.
        bool m_interval : 1;
    };

    TimerListenerList();
    TimerListenerList(const TimerListenerList&) = delete;
    TimerListenerList& operator=(const TimerListenerList&) = delete;
    // The listeners still named are not deleted.
    ~TimerListenerList() = default;

    static void Init();
    static void Exit();

    // From any thread, and from the ticks of this list. A listener may be registered twice.
    void Register(const ListenerParam& param);
    // Removes the first entry of `listener`.
    void Unregister(TimerListener* listener);
    // Ticks every entry once, on the calling thread, holding the list's lock.
    void Update();

    static TimerListenerList* s_default_list;

private:
    common::SafeWalkList<ListenerParam> m_list;
    thread::RMutex m_list_mutex;

    // Takes this lock before its own, the order Update takes them in.
    friend class common::MainThreadCallList;
};

}  // namespace quv
