// Surface pools: the heap over the pool's memory, counts and the class-wide list.
#include "graphics/surface/surface_pool.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <new>

#include "graphics/surface/surface.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace quv::graph {
namespace {

using Lock = quv::thread::ScopedLock<quv::thread::Mutex>;

// Hands out blocks of a caller's memory through a heap and keeps one list of the pools. Allocate
// and Free hold the pool's own mutex, pass the request through the allocator object to the heap,
// and then update the block count; Allocate also tracks peak usage. The constructor lists a pool
// once its allocator and name are set, and the destructor takes it off again. GetPool, GetIndex
// and FindPool walk that list in creation order under the list's separate mutex.
struct PoolList {
    quv::thread::Mutex mutex{"SurfacePoolMutex"};
    std::list<SurfacePool*> pools;
};

PoolList& pool_list() {
    static PoolList* list = new PoolList;  // pools may outlive other static objects
    return *list;
}

}  // namespace

// A heap that cannot be created leaves m_heap null; the methods test for that and answer null, 0
// or true instead.
SurfacePoolAllocator_Heap::SurfacePoolAllocator_Heap(
    void* addr, size_t size, const char* heap_name,
    const quv::memory::HeapAllocator::Option* option)
    : m_heap(new (std::nothrow) quv::memory::HeapAllocator(addr, size, heap_name, option)),
      m_disable_dbgprint(option && option->disable_dbgprint) {}

SurfacePoolAllocator_Heap::~SurfacePoolAllocator_Heap() {
    delete m_heap;
}

void* SurfacePoolAllocator_Heap::Allocate(size_t align_bytes, size_t size) {
    return m_heap ? m_heap->kiv_quv_memalign(align_bytes, size) : nullptr;
}

void SurfacePoolAllocator_Heap::Free(void* ptr) {
    if (m_heap) m_heap->kiv_quv_free(ptr);
}

size_t SurfacePoolAllocator_Heap::GetFreeSize() {
    return m_heap ? m_heap->GetFreeSize() : 0;
}

int SurfacePoolAllocator_Heap::CheckMemoryBounds(void* ptr) {
    return m_heap ? m_heap->CheckMemoryBounds(ptr) : 0;
}

bool SurfacePoolAllocator_Heap::GetDebugPrintFlag() {
    return !m_heap || !m_disable_dbgprint;
}

SurfacePool::SurfacePool(void* pool_addr, size_t pool_size, const char* pool_name,
                         const quv::memory::HeapAllocator::Option* option, bool)
    : m_addr(pool_addr), m_size(pool_size) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(pool_addr);
    // Rounds up to a multiple of 16: a 100-byte block at 0x1005 starts at 0x1010, so 11 bytes are
    // skipped and the heap gets 89.
    const uintptr_t aligned = (start + 15) & ~uintptr_t(15);
    // A block too small to reach its first 16-byte boundary gets no allocator.
    if (pool_addr && aligned - start < pool_size) {
        m_allocator = new (std::nothrow) SurfacePoolAllocator_Heap(
            reinterpret_cast<void*>(aligned), pool_size - (aligned - start), pool_name, option);
    }
    // The peak starts at what a fresh pool already lacks, including bytes skipped for alignment,
    // since usage is counted as m_size minus the free size.
    m_max_usage = m_allocator ? m_size - m_allocator->GetFreeSize() : 0;
    if (pool_name) {
        const size_t n = std::strlen(pool_name) + 1;
        m_name = static_cast<char*>(kiv_quv_malloc(n));
        if (m_name) std::memcpy(m_name, pool_name, n);
    }
    PoolList& list = pool_list();
    Lock lock(list.mutex);
    list.pools.push_back(this);
}

SurfacePool::~SurfacePool() {
    // Surfaces and colour tables are detached while the allocator still exists; deleting it first
    // would leave them holding memory of a heap that is gone.
    Surface::DeactivateSurfacePool(this);
    SurfaceCLUT::DeactivateSurfacePool(this);
    delete m_allocator;
    m_allocator = nullptr;
    kiv_quv_free(m_name);
    m_name = nullptr;
    PoolList& list = pool_list();
    Lock lock(list.mutex);
    list.pools.remove(this);
}

void* SurfacePool::Allocate(size_t align_bytes, size_t surf_size) {
    Lock lock(m_mutex);
    if (!m_allocator) return nullptr;
    void* p = m_allocator->Allocate(align_bytes < 16 ? 16 : align_bytes, surf_size);
    if (p) ++m_count;
    // Measured after the allocation, so it includes whatever the heap spends besides the requested
    // bytes. Free leaves the peak alone.
    const size_t used = m_size - m_allocator->GetFreeSize();
    if (used > m_max_usage) m_max_usage = used;
    return p;
}

void SurfacePool::Free(void* mem) {
    Lock lock(m_mutex);
    if (!m_allocator) return;
    m_allocator->Free(mem);
    --m_count;
}

size_t SurfacePool::GetFreeSize() {
    Lock lock(m_mutex);
    return m_allocator ? m_allocator->GetFreeSize() : 0;
}

bool SurfacePool::GetDebugPrintFlag() {
    Lock lock(m_mutex);
    return !m_allocator || m_allocator->GetDebugPrintFlag();
}

SurfacePool* SurfacePool::GetPool(int index) {
    PoolList& list = pool_list();
    Lock lock(list.mutex);
    int i = 0;
    for (SurfacePool* pool : list.pools)
        if (i++ >= index) return pool;
    return nullptr;
}

// The pointer is only compared, not followed, so a pool no longer listed gives -1. Indexes shift
// down when an earlier pool is destroyed.
int SurfacePool::GetIndex(const SurfacePool* pool) {
    PoolList& list = pool_list();
    Lock lock(list.mutex);
    int i = 0;
    for (SurfacePool* p : list.pools) {
        if (p == pool) return i;
        ++i;
    }
    return -1;
}

// With duplicate names the pool created first wins; pools without a name are passed over.
SurfacePool* SurfacePool::FindPool(const char* name) {
    if (!name) return nullptr;
    PoolList& list = pool_list();
    Lock lock(list.mutex);
    for (SurfacePool* pool : list.pools)
        if (pool->m_name && std::strcmp(pool->m_name, name) == 0) return pool;
    return nullptr;
}

}  // namespace quv::graph
