// Event listeners and listener lists.
#include "widget/core/event_listener.h"

#include <algorithm>
#include <new>

namespace quv::ui {

int32_t EventCBListener::Do(int32_t id, Handler* self, Event* e) {
    if (IsKilled()) return -1;
    if (m_func) m_func(id, self, e, m_data);
    return 0;
}

EventListenerList::~EventListenerList() {
    Reset();
    if (m_items != m_inside) delete[] m_items;
}

void EventListenerList::Destroy(EventListener* l) {
    if (!l || !l->IsAutoDelete()) return;
    if (static_cast<void*>(l) != m_callback_room) {
        delete l;
        return;
    }
    l->~EventListener();
    m_callback_room_taken = false;
}

EventListener* EventListenerList::MakeCallback(HandlerCB func, void* data) {
    if (m_callback_room_taken) return new EventCBListener(func, data);
    m_callback_room_taken = true;
    return new (m_callback_room) EventCBListener(func, data);
}

void EventListenerList::Open(uint32_t at) {
    if (m_size == m_capacity) {
        const uint32_t capacity = m_capacity * 2;
        auto* items = new EventListener*[capacity];
        std::copy(begin(), end(), items);
        if (m_items != m_inside) delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }
    std::copy_backward(m_items + at, end(), end() + 1);
    ++m_size;
}

int EventListenerList::Add(EventListener* l) {
    if (l && Find(l)) return -1;
    Open(m_size);
    m_items[m_size - 1] = l;
    return 0;
}

int EventListenerList::AddFront(EventListener* l) {
    if (l && Find(l)) return -1;
    Open(0);
    m_items[0] = l;
    ++m_fronts;
    return 0;
}

void EventListenerList::RunListeners(int32_t id, Handler* self, Event* e) {
    // Walks by position, reading the size after each call, so listeners appended meanwhile run
    // in this pass; entries put in front move the walk along with the one it stands on. No entry
    // is removed while any run is active.
    uint32_t fronts = m_fronts;
    for (uint32_t i = 0; i < m_size; ++i) {
        if (EventListener* l = m_items[i]) l->Do(id, self, e);
        i += m_fronts - fronts;
        fronts = m_fronts;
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
    EventListener** it = std::find(begin(), end(), l);
    if (it == end()) return -1;
    Destroy(l);
    std::copy(it + 1, end(), it);
    --m_size;
    return 0;
}

int EventListenerList::DelAll() {
    if (m_on_exec) {
        for (EventListener* l : *this)
            if (l) l->Kill();
        return 0;
    }
    for (EventListener* l : *this) Destroy(l);
    m_size = 0;
    return 0;
}

EventListener* EventListenerList::Find(EventListener* l) const {
    EventListener** it = std::find(begin(), end(), l);
    return it == end() ? nullptr : *it;
}

EventListener* EventListenerList::Find(HandlerCB func) const {
    for (EventListener* l : *this)
        if (l && l->GetFunc() == func) return l;
    return nullptr;
}

void EventListenerList::Reset() {
    m_on_exec = 0;
    DelAll();
}

bool EventListenerList::UpdateKill() {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_size; ++i) {
        EventListener* l = m_items[i];
        if (!l || l->IsKilled()) {
            // A listener that is not auto-delete belongs to its caller, killed or not.
            Destroy(l);
        } else {
            m_items[kept++] = l;
        }
    }
    m_size = kept;
    return m_size == 0;
}

}  // namespace quv::ui
