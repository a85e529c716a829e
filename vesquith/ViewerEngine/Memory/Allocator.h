// Allocator: allocation through one pool of the memory manager, or through FwMem; and
// AllocatorStack, a short per-thread stack whose top is the current allocator.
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

// Every thread has a stack of its own over the shared default allocator: what one thread pushes
// directs only the objects that thread creates next. Loaders and completions run on other
// threads than the requests they serve, and must not allocate from an allocator that some other
// thread has made current for the moment (nor move its top while that thread pushes and pops).
class AllocatorStack {
public:
    static constexpr int kSlots = 5;
    // Stacks a thread may hold pushes on at one time (the engine's managers have three).
    static constexpr int kStacksPerThread = 8;

    AllocatorStack();
    ~AllocatorStack();
    AllocatorStack(const AllocatorStack&) = delete;
    AllocatorStack& operator=(const AllocatorStack&) = delete;

    // A push past the five slots and a pop of the default allocator are refused with a warning.
    void Push(Allocator* allocator);
    void Pop();
    // The calling thread's current allocator and depth.
    Allocator* Get() const;
    int Depth() const;

private:
    // The serial names the stack in the threads' records; it is never reused, so a record that
    // another thread left on a stack that is gone cannot be taken for a later one at the same
    // address.
    const unsigned long long m_serial;
    mutable Allocator m_default;
};
