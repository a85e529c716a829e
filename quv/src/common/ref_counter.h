// The counter record that the shared and weak pointers of one object share.
#pragma once

#include <atomic>
#include <cstdint>

namespace quv::common::detail {

class RefCounter {
public:
    using Deleter = void (*)(void*);

    RefCounter(void* ptr, Deleter deleter)
        : m_ptr(ptr), m_counter(1), m_weak_counter(1), m_deleter(deleter) {}
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;

    void* get() const { return m_ptr; }

    int32_t inc_counter() { return m_counter.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t dec_counter() { return m_counter.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int32_t inc_weak_counter() {
        return m_weak_counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    int32_t dec_weak_counter() {
        return m_weak_counter.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    int32_t counter() const { return m_counter.load(std::memory_order_acquire); }
    int32_t weak_counter() const { return m_weak_counter.load(std::memory_order_acquire); }

    // Takes a strong reference only while the object is alive, as one atomic step, so that a
    // weak owner never revives an object whose destruction has begun.
    bool inc_counter_if_alive() {
        int32_t count = m_counter.load(std::memory_order_relaxed);
        while (count > 0) {
            if (m_counter.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                                std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    void destroy_object() { m_deleter(m_ptr); }

private:
    void* m_ptr;
    std::atomic<int32_t> m_counter;
    std::atomic<int32_t> m_weak_counter;
    Deleter m_deleter;
};

}  // namespace quv::common::detail
