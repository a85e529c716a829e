// The process-wide table of live heaps. It finds the heap whose memory holds a block
// without trusting any word stored in the block, and hands each heap its owner tag.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace quv::memory {

class HeapAllocator;

// Enters a heap with its managed range; returns its owner tag, or 0 when the table is full.
uint32_t RegisterHeap(HeapAllocator* heap, const void* addr, size_t size);
void UnregisterHeap(HeapAllocator* heap);
// The registered heap whose range holds p, or null. Takes no lock.
HeapAllocator* FindHeapOf(const void* p);

}  // namespace quv::memory
