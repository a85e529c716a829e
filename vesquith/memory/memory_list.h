// MemoryList: the library's arrays of object pointers from the bootstrap allocation.
#pragma once

#include <cstring>

#include "memory/memory_base.h"

namespace Memory {

// Positions below the count may be empty; growth doubles the capacity (at least to the
// position asked for); a list that cannot grow drops the insertion.
template <typename T, typename LockPolicy = MemoryLockEmpty,
          typename Allocator = MemoryNewBootstrap>
class MemoryList {
public:
    MemoryList() = default;
    MemoryList(const MemoryList&) = delete;
    MemoryList& operator=(const MemoryList&) = delete;
    ~MemoryList() { Free(); }

    unsigned Count() const { return m_count; }
    unsigned Capacity() const { return m_capacity; }
    T* At(unsigned index) const { return m_items && index < m_capacity ? m_items[index] : nullptr; }

    // Scans from position 0, stopping after as many non-empty entries as the count.
    bool GetIndexOf(const T* object, unsigned& index) const {
        unsigned seen = 0;
        for (index = 0; index < m_count && seen < m_count; ++index) {
            if (!m_items[index]) continue;
            if (m_items[index] == object) return true;
            ++seen;
        }
        return false;
    }

    // Makes room for `position`; false when the array cannot grow.
    bool Reserve(unsigned position) {
        if (position < m_capacity) return true;
        uint64_t capacity = uint64_t(m_capacity) * 2;
        if (capacity < uint64_t(position) + 1) capacity = uint64_t(position) + 1;
        if (capacity * sizeof(T*) > 0xFFFFFFFFu) return false;
        T** items = static_cast<T**>(Allocator::operator new[](size_t(capacity * sizeof(T*))));
        if (!items) return false;
        std::memset(items, 0, size_t(capacity * sizeof(T*)));
        if (m_items) std::memcpy(items, m_items, m_capacity * sizeof(T*));
        Allocator::operator delete[](m_items);
        m_items = items;
        m_capacity = unsigned(capacity);
        return true;
    }

    // Stores at a position, raising the count past it.
    bool Put(unsigned position, T* object) {
        if (!Reserve(position)) return false;
        m_items[position] = object;
        if (position >= m_count) m_count = position + 1;
        return true;
    }

    // The first empty position below the count, or the count.
    unsigned FirstFree() const {
        for (unsigned i = 0; i < m_count; ++i)
            if (!m_items[i]) return i;
        return m_count;
    }

    // Inserts at a position of a dense list, moving the later entries up.
    bool InsertAt(unsigned position, T* object) {
        if (m_count >= m_capacity && !Reserve(m_count)) return false;
        std::memmove(m_items + position + 1, m_items + position, (m_count - position) * sizeof(T*));
        m_items[position] = object;
        ++m_count;
        return true;
    }

    // Removes a position of a dense list, moving the later entries down.
    T* RemoveAt(unsigned position) {
        if (position >= m_count) return nullptr;
        T* object = m_items[position];
        std::memmove(m_items + position, m_items + position + 1,
                     (m_count - position - 1) * sizeof(T*));
        m_items[--m_count] = nullptr;
        return object;
    }

    // Clears a position of a list with holes; the count drops when it was the last.
    void Clear(unsigned position) {
        m_items[position] = nullptr;
        if (position + 1 == m_count) --m_count;
    }

    // Releases one reference of every entry (when the list owns them) and the array.
    void Free(bool releaseReferences = false) {
        if (releaseReferences && m_items)
            for (unsigned i = 0; i < m_capacity; ++i)
                if (m_items[i]) m_items[i]->DecrementReference();
        Allocator::operator delete[](m_items);
        m_items = nullptr;
        m_count = m_capacity = 0;
    }

    void SetCount(unsigned count) { m_count = count; }
    T** Items() const { return m_items; }

private:
    T** m_items = nullptr;
    unsigned m_count = 0;
    unsigned m_capacity = 0;
};

}  // namespace Memory
