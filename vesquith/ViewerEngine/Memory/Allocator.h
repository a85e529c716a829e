// Allocator: allocation through one pool of the memory manager, or through FwMem; and
// AllocatorStack, a short stack whose top is the current allocator.
#pragma once

#include "memory/memory_pool.h"

// A block from the pool through the memory manager, or from FwMem without a pool.
void* EngineAllocate(Memory::MemoryPool* pool, unsigned size, unsigned alignment);
void EngineFree(Memory::MemoryPool* pool, void* pointer);

class Allocator {
public:
    explicit Allocator(const char* name = nullptr, Memory::MemoryPool* pool = nullptr)
        : m_name(name), m_pool(pool) {}
    virtual ~Allocator() {}
    virtual void* Alloc(int size, int alignment);
    virtual void Free(void* pointer);

    const char* GetName() const { return m_name; }
    Memory::MemoryPool* GetPool() const { return m_pool; }

protected:
    const char* m_name;
    Memory::MemoryPool* m_pool;
};

class AllocatorStack {
public:
    static constexpr int kSlots = 5;

    AllocatorStack();
    ~AllocatorStack() {}
    AllocatorStack(const AllocatorStack&) = delete;
    AllocatorStack& operator=(const AllocatorStack&) = delete;

    // A push past the five slots and a pop of the default allocator are refused with a warning.
    void Push(Allocator* allocator);
    void Pop();
    Allocator* Get() const { return m_slots[m_top]; }
    int Depth() const { return m_top + 1; }

private:
    Allocator* m_slots[kSlots];
    int m_top = -1;
    Allocator m_default;
};
