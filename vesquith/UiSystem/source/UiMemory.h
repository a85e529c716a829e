// The UI pool, pool-backed arrays and the construct/destroy helpers every UI object goes through.
#pragma once

#include <cstring>
#include <new>
#include <utility>

#include "memory/memory_master.h"
#include "memory/memory_pool.h"

namespace UiSystem {

// Holds the one UI pool; set by UiManager::Initialise.
struct UiPoolFinder {
    static Memory::MemoryPoolID s_pool;
    static Memory::MemoryPoolID GetPool() { return s_pool; }
};

inline void* PoolAllocate(Memory::MemoryPoolID pool, unsigned size) {
    Memory::MemoryPool* p = pool.GetPool();
    return p ? p->MemoryAllocate(size) : nullptr;
}

inline void PoolFree(Memory::MemoryPoolID pool, void* block) {
    if (!block) return;
    if (Memory::MemoryPool* p = pool.GetPool()) p->MemoryDeallocate(block);
}

// Constructs a T in the pool; null when the pool is exhausted.
template <class T, class... Args>
T* PoolNew(Memory::MemoryPoolID pool, Args&&... args) {
    void* block = PoolAllocate(pool, sizeof(T));
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

template <class T>
void PoolDelete(Memory::MemoryPoolID pool, T* object) {
    if (!object) return;
    object->~T();
    PoolFree(pool, object);
}

// A copy of a text in the pool (null for a null text or an exhausted pool).
inline char* PoolStrDup(Memory::MemoryPoolID pool, const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(PoolAllocate(pool, static_cast<unsigned>(n)));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

// Growable array of trivially copyable elements (pointers and small records) whose storage
// comes from the pool named by Finder.
template <class T, class Finder = UiPoolFinder>
class Vector {
public:
    Vector() = default;
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    ~Vector() { Free(); }

    unsigned Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    T& operator[](unsigned i) { return m_data[i]; }
    const T& operator[](unsigned i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

    bool Reserve(unsigned capacity) {
        if (capacity <= m_capacity) return true;
        Memory::MemoryPoolID pool = Finder::GetPool();
        T* grown = static_cast<T*>(PoolAllocate(pool, capacity * sizeof(T)));
        if (!grown) return false;
        if (m_size) std::memcpy(static_cast<void*>(grown), m_data, m_size * sizeof(T));
        if (!m_borrowed) PoolFree(m_pool, m_data);
        m_data = grown;
        m_capacity = capacity;
        m_pool = pool;
        m_borrowed = false;
        return true;
    }
    // Starts the vector empty on `capacity` elements of storage its owner keeps: that storage
    // is never returned to a pool, and growing past it moves the elements into pool storage.
    void UseStorage(T* storage, unsigned capacity) {
        Free();
        m_data = storage;
        m_capacity = capacity;
        m_borrowed = true;
    }
    bool PushBack(const T& value) {
        if (m_size == m_capacity && !Reserve(m_capacity ? m_capacity * 2 : 4)) return false;
        m_data[m_size++] = value;
        return true;
    }
    void Erase(unsigned index) {
        if (index >= m_size) return;
        std::memmove(static_cast<void*>(m_data + index), m_data + index + 1,
                     (m_size - index - 1) * sizeof(T));
        --m_size;
    }
    // Removes the first element equal to value; false when there is none.
    bool EraseFirst(const T& value) {
        const int i = IndexOf(value);
        if (i < 0) return false;
        Erase(static_cast<unsigned>(i));
        return true;
    }
    int IndexOf(const T& value) const {
        for (unsigned i = 0; i < m_size; ++i)
            if (m_data[i] == value) return static_cast<int>(i);
        return -1;
    }
    void Clear() { m_size = 0; }
    void Free() {
        if (!m_borrowed) PoolFree(m_pool, m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
        m_borrowed = false;
    }
    // Drops the storage without returning it (after the pool itself was reset).
    void Forget() {
        m_data = nullptr;
        m_size = m_capacity = 0;
        m_borrowed = false;
    }

private:
    T* m_data = nullptr;
    unsigned m_size = 0;
    unsigned m_capacity = 0;
    Memory::MemoryPoolID m_pool;
    bool m_borrowed = false;  // m_data is the owner's storage (UseStorage), not the pool's
};

}  // namespace UiSystem
