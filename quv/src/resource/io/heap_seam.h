// Blocks of the resource and CXML code: from the framework heap given, else from the global
// heap. A block is freed through the heap it came from.
#pragma once

#include <cstddef>

namespace quv::memory {
class HeapAllocator;
}

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator* heap, void* old_addr, size_t size);
void HeapFree(quv::memory::HeapAllocator* heap, void* addr);

}  // namespace quv::rsc_io
