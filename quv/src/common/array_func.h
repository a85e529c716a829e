// A fixed-capacity view over an array the caller owns.
#pragma once

#include <cstddef>

namespace quv::common {

template <typename T>
class ArrayFunc {
public:
    ArrayFunc() = default;
    ArrayFunc(T* buffer, size_t capacity, size_t size) { assign(buffer, capacity, size); }

    void assign(T* buffer, size_t capacity, size_t size) {
        m_buffer = buffer;
        m_capacity = capacity;
        m_size = size;
    }

    T& front() { return m_buffer[0]; }
    T& at(size_t i) { return m_buffer[i]; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }

    // A full view keeps its elements: the value is dropped rather than written past the end.
    void push_back(const T& v) {
        if (m_size >= m_capacity) return;
        m_buffer[m_size++] = v;
    }

private:
    T* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

}  // namespace quv::common
