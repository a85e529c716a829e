#include "kernel/wait_queue.h"

#include "kernel/futex.h"

namespace kivhost::kernel {

void WaitQueue::Push(Waiter& w, bool by_priority) {
    w.since = std::chrono::steady_clock::now();
    w.state.store(kParked, std::memory_order_relaxed);
    Waiter* after = tail_;
    if (by_priority)
        while (after && after->priority > w.priority) after = after->prev;
    w.prev = after;
    w.next = after ? after->next : head_;
    (w.next ? w.next->prev : tail_) = &w;
    (after ? after->next : head_) = &w;
    ++size_;
}

void WaitQueue::Erase(Waiter& w) {
    (w.prev ? w.prev->next : head_) = w.next;
    (w.next ? w.next->prev : tail_) = w.prev;
    w.prev = w.next = nullptr;
    --size_;
}

void WaitQueue::Wake(Waiter& w) {
    const bool awake = w.awake;
    w.state.store(kWoken, std::memory_order_release);
    if (!awake) FutexWakeOne(w.state);
}

void WaitQueue::WakeAll() {
    for (Waiter* w = head_; w; w = w->next) Wake(*w);
}

void WaitQueue::Grant(Waiter& w) {
    Erase(w);
    // Read before the grant: a granted waiter returns at once and its record goes away.
    const bool awake = w.awake;
    w.awake = false;
    w.granted = std::chrono::steady_clock::now();
    w.state.store(kGranted, std::memory_order_release);
    if (awake) return;
    // Only the word's address is used from here on: a stale wake-up is harmless, since every
    // futex sleeper checks its condition again.
    FutexWakeOne(w.state);
}

uint32_t WaitQueue::Park(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline) {
    w.state.store(kParked, std::memory_order_relaxed);
    held.unlock();
    uint32_t state = kParked;
    for (bool in_time = true; in_time;) {
        state = w.state.load(std::memory_order_acquire);
        if (state != kParked) break;
        in_time = deadline.SleepOn(w.state, kParked);
    }
    if (state == kGranted) return state;
    held.lock();
    return w.state.load(std::memory_order_acquire);
}

uint32_t WaitQueue::AwaitGrant(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline,
                               const std::atomic<bool>& retired) {
    uint32_t state = w.state.load(std::memory_order_relaxed);
    while (state != kGranted && !retired.load(std::memory_order_relaxed)) {
        state = Park(w, held, deadline);
        if (state == kParked) break;  // the time is up
    }
    return state;
}

}  // namespace kivhost::kernel
