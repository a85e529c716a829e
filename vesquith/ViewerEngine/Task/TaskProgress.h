// Progress of a task: current out of total.
#pragma once

class TaskProgress {
public:
    void Initialise(unsigned total, unsigned current) {
        m_total = total;
        m_current = current;
    }
    void SetCurrent(unsigned value) {
        if (value <= m_total) m_current = value;
    }
    void IncByOne() {
        if (m_current < m_total) ++m_current;
    }
    void DecByOne() {
        if (m_current > 0) --m_current;
    }
    void SetPercentage(float percent) {
        if (percent >= 0.0f && percent <= 100.0f)
            m_current = unsigned(float(m_total) * percent / 100.0f);
    }
    float GetPercentage() const {
        return m_total ? float(m_current) / float(m_total) * 100.0f : 0.0f;
    }
    unsigned GetCurrent() const { return m_current; }
    unsigned GetTotal() const { return m_total; }

private:
    unsigned m_current = 0;
    unsigned m_total = 0;
};
