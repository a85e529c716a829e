// Pool-aware array new and delete, and the default pager pointer.
#include "memory/memory_pool.h"

namespace Memory {

MemoryPager* g_pDefaultPager = nullptr;

namespace {

// The offset from the block to the returned address; the request in 64 bits, so that a size
// that does not fit the pool's 32-bit word fails instead of wrapping to a small block.
void* ArrayNew(size_t size, MemoryPool* pool, MemoryAlignment alignment, int cookie,
               const MemoryAnnotation* annotation) {
    const uint64_t offset = int64_t(alignment) > int64_t(cookie) ? uint64_t(alignment) - cookie : 0;
    const uint64_t total = uint64_t(size) + offset;
    // A request beyond the pool's size word asks for 0xFFFFFFFF bytes, which no pool has:
    // it fails through the pool's out-of-memory report.
    const unsigned request = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(total);
    void* block = annotation ? pool->MemoryAllocateAlignedAnnotated(request, alignment, *annotation)
                             : pool->MemoryAllocateAligned(request, alignment);
    if (!block || total > 0xFFFFFFFFu) {
        if (block) pool->MemoryDeallocate(block);
        return nullptr;
    }
    return static_cast<char*>(block) + offset;
}

void* ArrayBlock(void* elements, MemoryAlignment alignment, int cookie) {
    const int64_t back = int64_t(alignment) > int64_t(cookie) ? int64_t(alignment) : cookie;
    return static_cast<char*>(elements) - back;
}

}  // namespace
}  // namespace Memory

void* operator new[](size_t size, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                     int cookie) {
    return Memory::ArrayNew(size, pool, alignment, cookie, nullptr);
}

void* operator new[](size_t size, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                     int cookie, const Memory::MemoryAnnotation& annotation) {
    return Memory::ArrayNew(size, pool, alignment, cookie, &annotation);
}

void operator delete[](void* elements, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                       int cookie) {
    pool->MemoryDeallocate(Memory::ArrayBlock(elements, alignment, cookie));
}

void operator delete[](void* elements, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                       int cookie, const Memory::MemoryAnnotation& annotation) {
    pool->MemoryDeallocateAnnotated(Memory::ArrayBlock(elements, alignment, cookie), annotation);
}
