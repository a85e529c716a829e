// Blocks of the resource and CXML code: taken from a framework heap when one is given,
// else from the global heap. Until the framework heaps are linked here both come from the
// C library's heap, so a block is always freed the way it was allocated.
#pragma once

#include <cstddef>

namespace quv::memory {
class HeapAllocator;
}

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator* heap, void* old_addr, size_t size);
void HeapFree(quv::memory::HeapAllocator* heap, void* addr);

}  // namespace quv::rsc_io
