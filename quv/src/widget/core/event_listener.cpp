// Event listeners and listener lists.
#include "widget/core/event_listener.h"

#include <algorithm>

namespace quv::ui {

int32_t EventCBListener::Do(int32_t id, Handler* self, Event* e) {
    if (IsKilled()) return -1;
    if (m_func) m_func(id, self, e, m_data);
    return 0;
}

EventListenerList::~EventListenerList() {
    m_on_exec = 0;
    DelAll();
}

void EventListenerList::Destroy(EventListener* l) {
    if (l && l->IsAutoDelete()) delete l;
}

int EventListenerList::Add(EventListener* l) {
    if (l && Find(l)) return -1;
    m_list.push_back(l);
    return 0;
}

int EventListenerList::AddFront(EventListener* l) {
    if (l && Find(l)) return -1;
    m_list.push_front(l);
    return 0;
}

void EventListenerList::RunListeners(int32_t id, Handler* self, Event* e) {
    // The successor is read after each call, so listeners appended meanwhile run in this pass;
    // no node is unlinked while any run is active.
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if (*it) (*it)->Do(id, self, e);
    }
}

void EventListenerList::EndExec() {
    if (m_on_exec > 0) --m_on_exec;
    if (m_on_exec == 0) UpdateKill();
}

int EventListenerList::Do(int32_t id, Handler* self, Event* e) {
    BeginExec();
    RunListeners(id, self, e);
    EndExec();
    return 0;
}

int EventListenerList::Del(EventListener* l) {
    if (!l) return -1;
    if (m_on_exec) {
        l->Kill();
        return 0;
    }
    auto it = std::find(m_list.begin(), m_list.end(), l);
    if (it == m_list.end()) return -1;
    Destroy(l);
    m_list.erase(it);
    return 0;
}

int EventListenerList::DelAll() {
    if (m_on_exec) {
        for (EventListener* l : m_list)
            if (l) l->Kill();
        return 0;
    }
    for (EventListener* l : m_list) Destroy(l);
    m_list.clear();
    return 0;
}

EventListener* EventListenerList::Find(EventListener* l) const {
    auto it = std::find(m_list.begin(), m_list.end(), l);
    return it == m_list.end() ? nullptr : *it;
}

EventListener* EventListenerList::Find(HandlerCB func) const {
    for (EventListener* l : m_list)
        if (l && l->GetFunc() == func) return l;
    return nullptr;
}

bool EventListenerList::UpdateKill() {
    for (auto it = m_list.begin(); it != m_list.end();) {
        EventListener* l = *it;
        if (!l || l->IsKilled()) {
            // A listener that is not auto-delete belongs to its caller, killed or not.
            Destroy(l);
            it = m_list.erase(it);
        } else {
            ++it;
        }
    }
    return m_list.empty();
}

}  // namespace quv::ui
