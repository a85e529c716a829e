// FwMemAllocator: container allocations through the single allocation entry.
#include "Fp/FwMemAllocator.h"

#include "Fp/FwMem.h"

void* FwMemAllocator::Allocate(unsigned size, unsigned alignment) {
    return FwMem::CallAllocCallback(size, alignment, nullptr, 0);
}

void FwMemAllocator::Free(void* block) {
    FwMem::CallFreeCallback(block);
}
