#include "resource/io/heap_seam.h"

#include "std/stdc++/kiv_quv_malloc.h"

namespace quv::rsc_io {

void* HeapRealloc(quv::memory::HeapAllocator* heap, void* old_addr, size_t size) {
    return heap ? heap->kiv_quv_realloc(old_addr, size) : kiv_quv_realloc(old_addr, size);
}

void HeapFree(quv::memory::HeapAllocator* heap, void* addr) {
    if (heap) {
        heap->kiv_quv_free(addr);
    } else {
        kiv_quv_free(addr);
    }
}

}  // namespace quv::rsc_io
