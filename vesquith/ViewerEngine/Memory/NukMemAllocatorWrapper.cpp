// The allocator wrapper: FwMem blocks for code written against the engine allocator interface.
#include "Memory/NukMemAllocatorWrapper.h"

#include <cstring>

#include "Fp/FwMem.h"
#include "Memory/MemManager.h"

void* NukMemAllocatorWrapper::Allocate(unsigned size, unsigned alignment, const char*, int) {
    return FwMem::CallAllocCallback(size, AlignmentOf(alignment), nullptr, 0);
}

void NukMemAllocatorWrapper::Deallocate(void* pointer, unsigned, const char*, int) {
    FwMem::CallFreeCallback(pointer);
}

// The new block first, then the contents (the smaller of the two sizes), then the old block
// goes: a failed reallocation keeps the old block.
void* NukMemAllocatorWrapper::Reallocate(void* pointer, unsigned size, unsigned alignment,
                                         const char* file, int line) {
    void* block = Allocate(size, alignment, file, line);
    if (!block) return nullptr;
    if (pointer) {
        unsigned old = 0;
        if (MemManager* manager = MemManager::ms_pSingleton) {
            const unsigned known = manager->GetSystemPool()->GetMemorySize(pointer);
            if (known != 0xFFFFFFFFu) old = known;
        }
        std::memcpy(block, pointer, old < size ? old : size);
        Deallocate(pointer, 0, file, line);
    }
    return block;
}
