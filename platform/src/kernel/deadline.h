// The time-out of a kernel wait: microseconds through a pointer, null meaning no limit.
// Waits always run in real time, even when the system time is virtual. When the wait
// ends, the time left is written back through the pointer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>

#include <kiv/types.h>

#include "kernel/futex.h"

namespace kivhost::kernel {

class Deadline {
public:
    explicit Deadline(KivUsec* timeout)
        : timeout_(timeout),
          // Without a limit the clock is not read: untimed waits are the common fast path.
          end_(timeout ? std::chrono::steady_clock::now() + std::chrono::microseconds(*timeout)
                       : std::chrono::steady_clock::time_point()) {}
    ~Deadline() { WriteBackRemaining(); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool Unlimited() const { return timeout_ == nullptr; }
    bool Passed() const { return timeout_ && std::chrono::steady_clock::now() >= end_; }

    // Waits on cv until ready() holds or the time is up; returns ready()'s last value.
    template <typename Predicate>
    bool Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Predicate ready) {
        if (Unlimited()) {
            cv.wait(lock, ready);
            return true;
        }
        return cv.wait_until(lock, end_, ready);
    }

    // Sleeps on the futex word while it holds `expected`; false once the time is up.
    bool SleepOn(const std::atomic<uint32_t>& word, uint32_t expected) {
        if (Unlimited()) {
            FutexWait(word, expected, nullptr);
            return true;
        }
        if (std::chrono::steady_clock::now() >= end_) return false;
        auto since_epoch = end_.time_since_epoch();
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
        timespec until{
            time_t(seconds.count()),
            long(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds)
                     .count())};
        FutexWait(word, expected, &until);
        return true;
    }

    void WriteBackRemaining() {
        if (!timeout_) return;
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            end_ - std::chrono::steady_clock::now());
        *timeout_ = left.count() > 0 ? KivUsec(left.count()) : 0;
    }

private:
    KivUsec* timeout_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace kivhost::kernel
