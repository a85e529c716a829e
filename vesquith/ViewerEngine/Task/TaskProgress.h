// Progress of a task: current out of total. The task advances it on the worker thread while the
// main thread shows it, so both counts are atomic; they order nothing else.
#pragma once

#include <atomic>

class TaskProgress {
public:
    void Initialise(unsigned total, unsigned current) {
        m_total.store(total, std::memory_order_relaxed);
        m_current.store(current, std::memory_order_relaxed);
    }
    void SetCurrent(unsigned value) {
        if (value <= GetTotal()) m_current.store(value, std::memory_order_relaxed);
    }
    // Only the task changes the current count, so a read and then a store lose no step.
    void IncByOne() {
        if (GetCurrent() < GetTotal()) m_current.store(GetCurrent() + 1, std::memory_order_relaxed);
    }
    void DecByOne() {
        if (GetCurrent() > 0) m_current.store(GetCurrent() - 1, std::memory_order_relaxed);
    }
    void SetPercentage(float percent) {
        if (percent >= 0.0f && percent <= 100.0f)
            m_current.store(unsigned(float(GetTotal()) * percent / 100.0f),
                            std::memory_order_relaxed);
    }
    float GetPercentage() const {
        const unsigned total = GetTotal();
        return total ? float(GetCurrent()) / float(total) * 100.0f : 0.0f;
    }
    unsigned GetCurrent() const { return m_current.load(std::memory_order_relaxed); }
    unsigned GetTotal() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<unsigned> m_current{0};
    std::atomic<unsigned> m_total{0};
};
