#include "resource/io/heap_seam.h"

#include <cstdlib>

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator*, void* old_addr, size_t size) {
    return std::realloc(old_addr, size == 0 ? 1 : size);
}

void HeapFree(quv::memory::HeapAllocator*, void* addr) { std::free(addr); }

}  // namespace quv::rsc_io
