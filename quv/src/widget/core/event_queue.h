// The environment's event queue: copies of events, oldest first, under one recursive lock so
// that any thread may post and a queue call may run while its thread holds the lock.
//
// The lock ("WidgetEventQueueMutex") is a process recursive mutex, not a kernel lightweight
// mutex: the kernel's lightweight mutex hands ownership to the next waiter at every unlock,
// which with several posting threads turns every queue call into a thread switch.
#pragma once

#include <deque>
#include <mutex>

#include "widget/core/event.h"

namespace quv::ui {

class EventQueue {
public:
    explicit EventQueue(int size);
    virtual ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    int PushBack(const Event& e);
    int PushFront(const Event& e);
    // 0, or -1 and `e` untouched when the queue is empty.
    int PopFront(Event& e);
    // Copies event `num` (0 = oldest); -1 when out of range.
    int Get(Event& e, int num);
    // Inserts before event `num`: 1, or 0 and nothing inserted when `num` is out of range.
    int Add(const Event& e, int num);
    int Remove(int num);
    // Removes every event matching `e` under the COMP_ flags of `mode`; 0 when any went.
    int Cancel(const Event& e, uint32_t mode);
    // Removes every event addressed to `target`; the number removed.
    int DropTarget(const Handler* target);
    int Clear();
    int Size();

    // Held by the caller to keep a run of calls together.
    std::recursive_mutex& GetMutex() { return m_mutex; }

private:
    std::deque<Event> m_queue;
    std::recursive_mutex m_mutex;
};

}  // namespace quv::ui
