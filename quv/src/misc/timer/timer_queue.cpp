#include "misc/timer/timer_queue.h"

namespace quv {
namespace {

// A listener without a timer counts as finished.
bool HasFinished(const TimerListener* listener) {
    return !listener->m_timer || listener->m_timer->IsFinished();
}

}  // namespace

TimerQueue::~TimerQueue() {
    ClearAll();
}

int32_t TimerQueue::PushBack(TimerListener* listener) {
    m_list.push_back(listener);
    if (listener) m_total += listener->GetTotalTime();
    return 0;
}

int32_t TimerQueue::PushFront(TimerListener* listener) {
    m_list.push_front(listener);
    if (listener) m_total += listener->GetTotalTime();
    return 0;
}

void TimerQueue::DropNullFront() {
    while (!m_list.empty() && !m_list.front()) m_list.pop_front();
}

TimerListener* TimerQueue::GetFront() {
    DropNullFront();
    return m_list.empty() ? nullptr : m_list.front();
}

TimerListener* TimerQueue::GetBack() {
    while (!m_list.empty() && !m_list.back()) m_list.pop_back();
    return m_list.empty() ? nullptr : m_list.back();
}

int32_t TimerQueue::EraseFront(bool auto_delete) {
    if (m_list.empty()) return -2;
    DropNullFront();
    if (m_list.empty()) return -1;
    TimerListener* front = m_list.front();
    m_total -= front->GetTotalTime();
    m_list.pop_front();
    if (auto_delete) delete front;
    return 0;
}

float TimerQueue::DoTick(void* data1, void* data2) {
    TimerListener* front = GetFront();
    if (!front) return 0.0f;
    if (!HasFinished(front)) return front->DoTick(data1, data2);
    EraseFront(true);
    front = GetFront();
    return front ? front->DoTick(data1, data2) : 0.0f;
}

bool TimerQueue::IsFinished() {
    TimerListener* front = GetFront();
    if (!front) return true;
    return HasFinished(front) && m_list.size() == 1;
}

void TimerQueue::ClearAll() {
    for (TimerListener* listener : m_list) delete listener;
    m_list.clear();
    m_total = 0.0f;
}

void TimerQueue::Clear() {
    TimerListener* front = GetFront();
    if (!front) {
        m_total = 0.0f;
        return;
    }
    m_list.pop_front();
    ClearAll();
    m_list.push_back(front);
    m_total = front->GetTotalTime();
}

}  // namespace quv
