// Named pools of GPU-visible memory that surfaces and colour tables take their pixels from.
#pragma once

#include <cstddef>

#include "misc/allocator/heap_allocator.h"
#include "thread/mutex.h"

namespace quv::graph {

class SurfacePoolAllocator {
public:
    virtual ~SurfacePoolAllocator() = default;
    virtual void* Allocate(size_t align_bytes, size_t size) = 0;
    virtual void Free(void* ptr) = 0;
    virtual size_t GetFreeSize() = 0;
    virtual int CheckMemoryBounds(void* ptr) = 0;
    virtual void DumpFreeChunk() = 0;
    virtual bool GetDebugPrintFlag() = 0;
};

// A framework heap over the pool's memory.
class SurfacePoolAllocator_Heap : public SurfacePoolAllocator {
public:
    SurfacePoolAllocator_Heap(void* addr, size_t size, const char* heap_name,
                              const quv::memory::HeapAllocator::Option* option);
    ~SurfacePoolAllocator_Heap() override;
    void* Allocate(size_t align_bytes, size_t size) override;
    void Free(void* ptr) override;
    size_t GetFreeSize() override;
    int CheckMemoryBounds(void* ptr) override;
    void DumpFreeChunk() override {}
    bool GetDebugPrintFlag() override;

private:
    quv::memory::HeapAllocator* m_heap;
    // The heap's own setting, as its option gave it.
    bool m_disable_dbgprint;
};

class SurfacePool {
public:
    // The pool covers the caller's block from its first 16-byte boundary; the block stays the
    // caller's.
    SurfacePool(void* pool_addr, size_t pool_size, const char* pool_name,
                const quv::memory::HeapAllocator::Option* option = nullptr,
                bool force_indirect_heap = false);
    // Surfaces and tables still using the pool lose their memory but stay alive.
    virtual ~SurfacePool();
    SurfacePool(const SurfacePool&) = delete;
    SurfacePool& operator=(const SurfacePool&) = delete;

    // Aligned to at least 16 bytes; null without room.
    void* Allocate(size_t align_bytes, size_t surf_size);
    void Free(void* mem);
    size_t GetFreeSize();
    const char* GetName() const { return m_name; }
    size_t GetSize() const { return m_size; }
    size_t GetCount() const { return m_count; }
    size_t GetMaxUsage() const { return m_max_usage; }
    bool GetDebugPrintFlag();

    static SurfacePool* GetPool(int index);
    static int GetIndex(const SurfacePool* pool);
    static SurfacePool* FindPool(const char* name);

private:
    SurfacePoolAllocator* m_allocator = nullptr;
    void* m_addr;
    size_t m_size;
    char* m_name = nullptr;
    size_t m_count = 0;
    size_t m_max_usage = 0;
    quv::thread::Mutex m_mutex{"SurfacePool Mutex"};
};

}  // namespace quv::graph
