#include "common/main_thread_call_list.h"

#include "misc/timer/timer_listener_list.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "thread/mutex.h"

namespace quv::common {
namespace {

thread::RMutex s_giant_lock("quv::MainThreadCallList");

// Exists while at least one callback is registered. Its one-tick timer finishes on every
// update of the default list, which then calls OnFinish and restarts it.
class CallListListener : public TimerListener {
public:
    CallListListener()
        : TimerListener(new Timer(0.01f, Timer::FUNC_LINEAR, Timer::REPEAT_NONE, -1, nullptr),
                        nullptr) {
        TimerListenerList::s_default_list->Register(
            TimerListenerList::ListenerParam(this, true, nullptr, nullptr));
    }

    ~CallListListener() override {
        if (TimerListenerList::s_default_list) TimerListenerList::s_default_list->Unregister(this);
    }

    void OnFinish(void*, void*) override;

    CallList m_list;
    bool m_is_calling = false;
};

CallListListener* s_instance = nullptr;

void DestroyIfUnused() {
    if (s_instance && !s_instance->m_is_calling && s_instance->m_list.GetNum() == 0) {
        delete s_instance;
        s_instance = nullptr;
    }
}

void CallListListener::OnFinish(void*, void*) {
    thread::ScopedLock<thread::RMutex> lock(s_giant_lock);
    m_is_calling = true;
    m_list.Update();
    m_is_calling = false;
    DestroyIfUnused();
}

}  // namespace

// The main thread's tick holds the default list's lock when it takes the giant lock;
// registration takes them in the same order so that the two cannot deadlock.
class MainThreadCallList::Lock {
public:
    Lock() : m_list(TimerListenerList::s_default_list) {
        if (m_list) m_list->m_list_mutex.Lock();
        s_giant_lock.Lock();
    }
    ~Lock() {
        s_giant_lock.Unlock();
        if (m_list) m_list->m_list_mutex.Unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    TimerListenerList* m_list;
};

void MainThreadCallList::Register(CallList::Function func, void* userdata) {
    Lock lock;
    if (!TimerListenerList::s_default_list) {
        kiv_quv_printf("MainThreadCallList: no default timer listener list, call dropped\n");
        return;
    }
    if (!s_instance) s_instance = new CallListListener();
    s_instance->m_list.Register(func, userdata);
}

void MainThreadCallList::Unregister(CallList::Function func, void* userdata) {
    Lock lock;
    if (!s_instance) return;
    s_instance->m_list.Unregister(func, userdata);
    DestroyIfUnused();
}

}  // namespace quv::common
