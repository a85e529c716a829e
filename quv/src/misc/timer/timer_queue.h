// Chains timer listeners so that each takes over when the one before it has finished. The
// queue owns its listeners. Null entries are tolerated and dropped when met at an end.
#pragma once

#include <cstdint>
#include <list>

#include "misc/timer/timer_listener.h"

namespace quv {

class TimerQueue {
public:
    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;
    virtual ~TimerQueue();

    int32_t PushBack(TimerListener* listener);
    int32_t PushFront(TimerListener* listener);
    int32_t Size() const { return static_cast<int32_t>(m_list.size()); }
    TimerListener* GetFront();
    TimerListener* GetBack();
    // 0 when the front listener was removed, -1 when only null entries were left, -2 for an
    // empty queue.
    int32_t EraseFront(bool auto_delete);
    // Ticks the front listener; one whose timer has finished is deleted first and its
    // successor ticked instead. 0 for an empty queue.
    float DoTick(void* data1, void* data2);
    bool IsFinished();
    void ClearAll();
    // Keeps only the front listener.
    void Clear();

    std::list<TimerListener*> m_list;
    // Sum of the queued timers' total times in milliseconds.
    float m_total = 0.0f;

private:
    void DropNullFront();
};

}  // namespace quv
