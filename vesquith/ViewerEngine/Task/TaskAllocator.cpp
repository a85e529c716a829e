// Task memory through the reader's allocation entry, which the memory manager points at its pools.
#include "Task/TaskAllocator.h"

#include "Fp/FwMem.h"

void* TaskAllocator::Allocate(unsigned size) {
    return FwMem::CallAllocCallback(size, 16, nullptr, 0);
}

void TaskAllocator::Deallocate(void* pointer, unsigned) {
    if (pointer) FwMem::CallFreeCallback(pointer);
}
