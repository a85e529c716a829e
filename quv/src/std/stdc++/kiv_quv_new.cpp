#include "std/stdc++/kiv_quv_new.h"

#include "misc/allocator/heap_allocator.h"
#include "std/stdc++/kiv_quv_malloc.h"

using quv::memory::HeapAllocator;

namespace {

void* FromHeap(HeapAllocator* heap, size_t size) {
    return heap == nullptr ? nullptr : heap->kiv_quv_malloc(size);
}

void* FromHeapAligned(HeapAllocator* heap, unsigned int alignment, size_t size) {
    return heap == nullptr ? nullptr : heap->kiv_quv_memalign(alignment, size);
}

void ToHeap(HeapAllocator* heap, void* p) {
    if (heap != nullptr && p != nullptr) heap->kiv_quv_free(p);
}

}  // namespace

void* operator new(size_t size, unsigned int alignment) noexcept {
    return kiv_quv_memalign(alignment, size);
}
void* operator new[](size_t size, unsigned int alignment) noexcept {
    return kiv_quv_memalign(alignment, size);
}
void operator delete(void* p, unsigned int) noexcept {
    kiv_quv_free(p);
}
void operator delete[](void* p, unsigned int) noexcept {
    kiv_quv_free(p);
}
void operator delete(void* p, unsigned int, unsigned int) noexcept {
    kiv_quv_free(p);
}
void operator delete[](void* p, unsigned int, unsigned int) noexcept {
    kiv_quv_free(p);
}

void* operator new(size_t size, HeapAllocator* heap) noexcept {
    return FromHeap(heap, size);
}
void* operator new[](size_t size, HeapAllocator* heap) noexcept {
    return FromHeap(heap, size);
}
void* operator new(size_t size, unsigned int alignment, HeapAllocator* heap) noexcept {
    return FromHeapAligned(heap, alignment, size);
}
void* operator new[](size_t size, unsigned int alignment, HeapAllocator* heap) noexcept {
    return FromHeapAligned(heap, alignment, size);
}
void operator delete(void* p, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
void operator delete[](void* p, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
void operator delete(void* p, unsigned int, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
void operator delete[](void* p, unsigned int, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
void operator delete(void* p, unsigned int, unsigned int, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
void operator delete[](void* p, unsigned int, unsigned int, HeapAllocator* heap) noexcept {
    ToHeap(heap, p);
}
