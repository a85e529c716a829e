// RingBuffer: bytes queued between the stream reads and the decoder, in a caller's block.
#pragma once

#include <cstring>

template <class T>
class RingBuffer {
public:
    void Set(T* data, unsigned size) {
        m_data = data;
        m_size = size;
        m_count = 0;
        m_read = 0;
    }
    bool IsSet() const { return m_data != nullptr; }
    void SetCompact(bool compact) { m_compact = compact; }
    void SetResetWhenEmpty(bool reset) { m_resetWhenEmpty = reset; }
    void Reset() {
        m_count = 0;
        m_read = 0;
    }
    unsigned GetSize() const { return m_size; }
    unsigned GetCount() const { return m_count; }
    unsigned GetFree() const { return m_size - m_count; }
    unsigned GetReadOffset() const { return m_read; }

    // Appends as much of src as fits; a compacting ring first moves its bytes to the start so
    // that they stay in one piece. Returns the number appended.
    unsigned Put(T const* src, unsigned n) {
        if (n > GetFree()) n = GetFree();
        if (m_compact && m_read != 0) {
            if (m_read + m_count <= m_size) {
                std::memmove(m_data, m_data + m_read, m_count * sizeof(T));
            } else {
                unsigned head = m_size - m_read;
                unsigned tail = m_count - head;
                std::memmove(m_data + head, m_data, tail * sizeof(T));
                std::memmove(m_data, m_data + m_read, head * sizeof(T));
            }
            m_read = 0;
        }
        unsigned write = (m_read + m_count) % (m_size ? m_size : 1);
        unsigned first = n < m_size - write ? n : m_size - write;
        std::memcpy(m_data + write, src, first * sizeof(T));
        std::memcpy(m_data, src + first, (n - first) * sizeof(T));
        m_count += n;
        return n;
    }

    // Drops up to n from the read offset; returns the number dropped.
    unsigned Drop(unsigned n) {
        if (n > m_count) n = m_count;
        m_read = m_size ? (m_read + n) % m_size : 0;
        m_count -= n;
        if (m_count == 0 && m_resetWhenEmpty) m_read = 0;
        return n;
    }

    // Copies up to n from the read offset (across the wrap) and drops them.
    unsigned Consume(T* dst, unsigned n) {
        if (n > m_count) n = m_count;
        unsigned first = n < m_size - m_read ? n : m_size - m_read;
        std::memcpy(dst, m_data + m_read, first * sizeof(T));
        std::memcpy(dst + first, m_data, (n - first) * sizeof(T));
        return Drop(n);
    }

    // The read position when n items lie there without wrapping, else null.
    T const* Get(unsigned n) const {
        if (n > m_count || m_read + n > m_size) return nullptr;
        return m_data + m_read;
    }

private:
    T* m_data = nullptr;
    unsigned m_size = 0;
    unsigned m_count = 0;
    unsigned m_read = 0;
    bool m_compact = false;
    bool m_resetWhenEmpty = true;
};
