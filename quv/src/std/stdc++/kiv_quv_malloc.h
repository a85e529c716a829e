// The plain allocation entries over the global heap. kiv_quv_free finds the heap a block
// belongs to, so a block of any heap may be released through it.
#pragma once

#include <kiv/types.h>
#include <stddef.h>

#include "misc/allocator/heap_allocator.h"

extern "C" {

// Size of the global heap in bytes, defined by the application.
extern KivUInt32 kiv_quv_global_heap_size;
// Non-zero at start-up: the global heap takes a common-dialog memory block.
extern int kiv_quv_is_common_dialog_mode;

void* kiv_quv_malloc(size_t size);
void* kiv_quv_memalign(size_t align, size_t size);
// For blocks of the global heap; a block of another heap goes to its own heap.
void* kiv_quv_realloc(void* p, size_t size);
void* kiv_quv_calloc(size_t num, size_t size);
// Null does nothing; a block of no registered heap goes to the C library.
void kiv_quv_free(void* p);
int kiv_quv_mtrim(void);
size_t kiv_quv_musable_size(void* p);
void kiv_quv_dump_heap_info(int);
void kiv_quv_dump_heap_status(void);
int kiv_quv_report_memoryblocks(kiv_quv_report_memoryblocks_callback cb, void* userdata);
int kiv_quv_check_memorybounds(void);
}

// The global heap; null before its static initialiser has run.
quv::memory::HeapAllocator* GetGlobalHeapAllocator();
