#include "std/stdc++/kiv_quv_malloc.h"

#include <stdlib.h>

#include "misc/allocator/heap_registry.h"
#include "std/stdc++/global_heap.h"

using quv::memory::HeapAllocator;

namespace {

// Entries without a heap (before its initialiser, after its finaliser) find no memory.
HeapAllocator* Global() {
    return GetGlobalHeapAllocator();
}

}  // namespace

extern "C" {

void* kiv_quv_malloc(size_t size) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? nullptr : heap->kiv_quv_malloc(size);
}

void* kiv_quv_memalign(size_t align, size_t size) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? nullptr : heap->kiv_quv_memalign(align, size);
}

void* kiv_quv_realloc(void* p, size_t size) {
    HeapAllocator* heap = p == nullptr ? Global() : quv::memory::FindHeapOf(p);
    if (heap == nullptr) return p == nullptr ? nullptr : realloc(p, size);
    return heap->kiv_quv_realloc(p, size);
}

void* kiv_quv_calloc(size_t num, size_t size) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? nullptr : heap->kiv_quv_calloc(num, size);
}

void kiv_quv_free(void* p) {
    if (p == nullptr) return;
    HeapAllocator* heap = quv::memory::FindHeapOf(p);
    if (heap != nullptr) {
        heap->kiv_quv_free(p);
    } else if (!quv::memory::IsInRetiredGlobalHeap(p)) {
        free(p);
    }
}

int kiv_quv_mtrim(void) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? 0 : heap->kiv_quv_mtrim();
}

size_t kiv_quv_musable_size(void* p) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? 0 : heap->kiv_quv_musable_size(p);
}

void kiv_quv_dump_heap_info(int value) {
    if (HeapAllocator* heap = Global()) heap->kiv_quv_dump_heap_info(value);
}

void kiv_quv_dump_heap_status(void) {
    if (HeapAllocator* heap = Global()) heap->kiv_quv_dump_heap_status();
}

int kiv_quv_report_memoryblocks(kiv_quv_report_memoryblocks_callback cb, void* userdata) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? 0 : heap->kiv_quv_report_memoryblocks(cb, userdata);
}

int kiv_quv_check_memorybounds(void) {
    HeapAllocator* heap = Global();
    return heap == nullptr ? 0 : heap->kiv_quv_check_memorybounds();
}

}  // extern "C"
