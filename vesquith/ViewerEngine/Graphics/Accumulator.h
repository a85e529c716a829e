// Accumulator: a bump allocator of elements over storage it does not own, emptied per frame.
#pragma once

template <class T>
class Accumulator {
public:
    Accumulator() = default;

    // False when the buffer is null or smaller than one element.
    bool Initialise(char* buffer, unsigned bytes) {
        if (!buffer || bytes < sizeof(T)) return false;
        m_base = reinterpret_cast<T*>(buffer);
        m_capacity = unsigned(bytes / sizeof(T));
        m_used = 0;
        return true;
    }

    // n elements, or null; the last element is never handed out. Compared as n against what is
    // left so that a huge n cannot wrap the sum past the capacity.
    T* Alloc(unsigned n) {
        if (m_used >= m_capacity || n >= m_capacity - m_used) return nullptr;
        T* block = m_base + m_used;
        m_used += n;
        return block;
    }

    void Reset() { m_used = 0; }

    // The old base; the accumulator is empty and without storage afterwards.
    T* Terminate() {
        T* base = m_base;
        m_base = nullptr;
        m_capacity = 0;
        m_used = 0;
        return base;
    }

    T* GetBase() const { return m_base; }
    unsigned GetCapacity() const { return m_capacity; }
    unsigned GetUsed() const { return m_used; }

private:
    T* m_base = nullptr;
    unsigned m_capacity = 0;
    unsigned m_used = 0;
};
