// Allocators of GPU-visible memory over the graphics system-memory heap.
#include "graphics/arl/gxm/vram_allocator.h"

#include "graphics/graphmem/graph_mem.h"

namespace quv::graph::arl {

// Backs buffer objects with blocks from the graphics heap, or with one address the caller
// supplied. A VramBufferObject holds one block at a time and passes its MemInfo to the allocator,
// which fills it in Alloc and clears it in Free; a null address there means that no block is held.
void VramAllocator::Alloc(MemInfo& m, size_t size) {
    m.m_addr = nullptr;
    m.m_size = 0;
    auto heap = quv::GraphMem::SystemMemoryHeap().lock();
    if (!heap) return;
    m.m_addr = heap->kiv_quv_malloc(size);
    if (!m.m_addr) return;
    m.m_size = uint32_t(size);
    m_total_allocated += uint32_t(size);
}

void VramAllocator::Free(MemInfo& m) {
    if (!m.m_addr) return;
    m_total_allocated -= m.m_size;
    if (auto heap = quv::GraphMem::SystemMemoryHeap().lock()) heap->kiv_quv_free(m.m_addr);
    m.m_addr = nullptr;
    m.m_size = 0;
}

void VramAllocatorUserMemory::Alloc(MemInfo& m, size_t size) {
    m.m_size = uint32_t(size);
    m.m_addr = m_user_addr;
    ++m_alloc_count;
}

void VramAllocatorUserMemory::Free(MemInfo& m) {
    m.m_size = 0;
    m.m_addr = nullptr;
    --m_alloc_count;
}

VramBufferObject::~VramBufferObject() {
    Release();
}

bool VramBufferObject::Allocate(uint32_t size) {
    // The old block goes back first, so a failed call leaves the buffer empty rather than with its
    // former contents.
    Release();
    if (!m_allocator) return false;
    m_allocator->Alloc(m_mem_info, size);
    if (!m_mem_info.m_addr) return false;
    m_size = size;
    return true;
}

void VramBufferObject::Release() {
    if (m_allocator && m_mem_info.m_addr) m_allocator->Free(m_mem_info);
    m_mem_info = {};
    m_size = 0;
}

}  // namespace quv::graph::arl
