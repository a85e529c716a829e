// Threads parked on a kernel object. Each waiter sleeps on a futex word of its own, so that a
// wake-up reaches exactly the thread the object chose, in the order it keeps, and no other
// thread wakes only to sleep again. The queue is guarded by lock(); a waiter leaves it only
// while holding that lock or after being granted, so a waker holding the lock may still touch
// the waiter it wakes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "kernel/deadline.h"
#include "kernel/spin.h"

namespace kivhost::kernel {

class WaitQueue {
public:
    // Objects derive their own waiter from this one for what the waiter asks for.
    struct Waiter {
        int priority = 0;
        std::chrono::steady_clock::time_point since;    // when it was queued
        std::chrono::steady_clock::time_point granted;  // when it was handed what it waited for
        std::atomic<uint32_t> state{kParked};
        bool awake = false;  // spinning on `state` rather than asleep on it (under lock())
        Waiter* prev = nullptr;
        Waiter* next = nullptr;
    };
    static constexpr uint32_t kParked = 0;
    static constexpr uint32_t kWoken = 1;    // to look at the object again
    static constexpr uint32_t kGranted = 2;  // handed what it waited for, out of the queue

    std::mutex& lock() { return lock_; }

    // Queues at the back or, by priority, behind every waiter of the same or a higher priority
    // (a lower number).
    void Push(Waiter& w, bool by_priority);
    void Erase(Waiter& w);
    Waiter* front() const { return head_; }
    bool empty() const { return head_ == nullptr; }
    size_t size() const { return size_; }

    static void Wake(Waiter& w);
    void WakeAll();
    // Erases the waiter and hands it over; it returns without taking lock() again, so the
    // caller must not touch it afterwards.
    void Grant(Waiter& w);
    static bool Granted(const Waiter& w) {
        return w.state.load(std::memory_order_acquire) == kGranted;
    }

    // Sleeps until woken, granted or the time is up, with lock() given up meanwhile (`held`
    // holds it) and held again on return unless granted. Returns the waiter's state:
    // kParked when the time was up first.
    static uint32_t Park(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline);
    // As Park, but spinning instead of sleeping for as long as `stay()`, asked every few
    // microseconds, holds; kParked also once it no longer holds. A thread asleep when it is
    // woken or handed the object runs only once the machine schedules it again, which on a
    // busy machine, or one whose idle processors sleep deeply, can take milliseconds.
    template <class Stay>
    static uint32_t ParkAwake(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline,
                              Stay stay);
    // Parks until granted, the time is up or `retired` is set (retiring wakes every waiter).
    // Returns as Park does.
    static uint32_t AwaitGrant(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline,
                               const std::atomic<bool>& retired);

private:
    std::mutex lock_;
    Waiter* head_ = nullptr;
    Waiter* tail_ = nullptr;
    size_t size_ = 0;
};

template <class Stay>
uint32_t WaitQueue::ParkAwake(Waiter& w, std::unique_lock<std::mutex>& held, Deadline& deadline,
                              Stay stay) {
    constexpr int kLookEvery = 64;
    w.state.store(kParked, std::memory_order_relaxed);
    w.awake = true;
    held.unlock();
    uint32_t state;
    for (int spins = 0; (state = w.state.load(std::memory_order_acquire)) == kParked; ++spins) {
        if (spins % kLookEvery == 0 && (deadline.Passed() || !stay())) break;
        SpinStep(spins);
    }
    if (state == kGranted) return state;  // the granter cleared `awake`
    held.lock();
    w.awake = false;
    return w.state.load(std::memory_order_acquire);
}

}  // namespace kivhost::kernel
