// PoolAllocator: items of one size from one block, free items on a stack of item pointers;
// overflow allocations from the source when the block is used up.
#pragma once

#include <kiv/kernel.h>

#include "Memory/Allocator.h"

class PoolAllocator : public Allocator {
public:
    // 0: any thread (a lightweight mutex guards every operation); other values: one thread.
    typedef int AllowedThreadType;

    PoolAllocator(const char* name, int count, int itemSize, int alignment, bool flag,
                  AllowedThreadType threadType, Memory::MemoryPool* source);
    ~PoolAllocator() override;
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    int Resize(int count, int itemSize, int alignment, bool flag);
    void* Alloc(int size, int alignment) override;
    void Free(void* pointer) override;
    bool IsFromPool(const void* pointer) const;
    void* GetPoolItem(int index) const;
    int GetPoolIndex(const void* pointer) const;
    void* AcquireRawMemory(int size, int alignment, const char* file, short line);
    void ReleaseRawMemory(void* pointer);
    void Lock();
    void Unlock();

    int GetCount() const { return m_count; }
    int GetHandedOut() const { return m_handedOut; }
    int GetOverflowCount() const { return m_overflowCount; }

private:
    uint64_t ItemsBytes() const { return uint64_t(m_itemSize) * uint64_t(m_count); }

    char* m_items = nullptr;
    void** m_stack = nullptr;
    int m_count = 0;
    int m_itemSize = 0;
    int m_alignment = 0;
    int m_handedOut = 0;
    int m_overflowCount = 0;
    bool m_flag = false;
    AllowedThreadType m_threadType;
    KivUID m_creatingThread;
    KivKernelLwMutexWork m_mutex;
    Memory::MemoryPool* m_source;
};
