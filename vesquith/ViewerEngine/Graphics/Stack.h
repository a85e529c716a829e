// Stack: a bounded stack over caller storage (the model-matrix stack).
#pragma once

template <class T>
class Stack {
public:
    Stack() = default;

    bool Initialise(T* storage, unsigned capacity) {
        if (!storage || capacity == 0) return false;
        m_storage = storage;
        m_capacity = capacity;
        m_top = -1;
        return true;
    }

    bool IsEmpty() const { return m_top < 0; }
    bool IsFull() const { return m_top >= int(m_capacity) - 1; }
    T* GetTop() const { return m_storage && !IsEmpty() ? &m_storage[m_top] : nullptr; }
    int GetDepth() const { return m_top + 1; }

    // The new top is a copy of `element` when one is given.
    bool Push(const T* element) {
        if (!m_storage || IsFull()) return false;
        ++m_top;
        if (element) m_storage[m_top] = *element;
        return true;
    }

    bool Pop(T* element) {
        if (!m_storage || IsEmpty()) return false;
        if (element) *element = m_storage[m_top];
        --m_top;
        return true;
    }

private:
    T* m_storage = nullptr;
    unsigned m_capacity = 0;
    int m_top = -1;
};
