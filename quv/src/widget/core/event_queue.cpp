// The environment's event queue.
#include "widget/core/event_queue.h"

#include <algorithm>

namespace quv::ui {

using Lock = std::lock_guard<std::recursive_mutex>;

// Stores copies of events in a deque and guards every access with one mutex, which each call takes
// for itself. PopFront takes from the front, so PushBack keeps arrival order while PushFront jumps
// ahead of everything waiting. Indexes count from the front and shift with each insert or removal,
// so a caller that combines Size, Get and Remove must hold GetMutex across them.
EventQueue::EventQueue(int size) {
    (void)size;  // a deque grows by blocks; nothing to reserve
}

EventQueue::~EventQueue() {
    Clear();
}

int EventQueue::PushBack(const Event& e) {
    Lock lock(m_mutex);
    m_queue.push_back(e);
    return 0;
}

int EventQueue::PushFront(const Event& e) {
    Lock lock(m_mutex);
    m_queue.push_front(e);
    return 0;
}

int EventQueue::PopFront(Event& e) {
    Lock lock(m_mutex);
    if (m_queue.empty()) return -1;
    e = m_queue.front();
    m_queue.pop_front();
    return 0;
}

int EventQueue::Get(Event& e, int num) {
    Lock lock(m_mutex);
    if (num < 0 || static_cast<size_t>(num) >= m_queue.size()) return -1;
    e = m_queue[static_cast<size_t>(num)];
    return 0;
}

int EventQueue::Add(const Event& e, int num) {
    Lock lock(m_mutex);
    // An index equal to the size is refused too, so this never appends: with three events, 0 to 2
    // are accepted, and an empty queue takes nothing.
    if (num < 0 || static_cast<size_t>(num) >= m_queue.size()) return 0;
    m_queue.insert(m_queue.begin() + num, e);
    return 1;
}

int EventQueue::Remove(int num) {
    Lock lock(m_mutex);
    if (num < 0 || static_cast<size_t>(num) >= m_queue.size()) return -1;
    m_queue.erase(m_queue.begin() + num);
    return 0;
}

int EventQueue::Cancel(const Event& e, uint32_t mode) {
    // Unlike Comp, the detail is compared whole: there is no mask here.
    if ((mode & Event::COMP_ALL) == 0) return -1;
    Lock lock(m_mutex);
    size_t before = m_queue.size();
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&](const Event& q) { return q.Comp(e, mode, 0xFFFFFFFFu); }),
                  m_queue.end());
    return m_queue.size() < before ? 0 : -1;
}

int EventQueue::DropTarget(const Handler* target) {
    Lock lock(m_mutex);
    size_t before = m_queue.size();
    // Only the pointer is compared and the target is never dereferenced; a null target removes the
    // events that have none.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&](const Event& q) { return q.GetTarget() == target; }),
                  m_queue.end());
    return static_cast<int>(before - m_queue.size());
}

int EventQueue::Clear() {
    Lock lock(m_mutex);
    // The temporary takes the old blocks and frees them, where clear() may keep storage.
    std::deque<Event>().swap(m_queue);
    return 0;
}

int EventQueue::Size() {
    Lock lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

}  // namespace quv::ui
