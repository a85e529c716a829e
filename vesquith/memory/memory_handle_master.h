// The handle master of a compactable pool: the table from handles to the blocks' current
// addresses (slot 0 holds the table itself) and the move callbacks.
#pragma once

#include <cstdint>

#include "memory/memory_pool.h"

namespace Memory {

class MemoryAllocatorGeneric;

class MemoryHandleMaster {
public:
    // Enters a freshly allocated block into the table, which grows (to 1000 entries, then
    // twice as many) when it is full: the block's handle, its slot index with the pool's object
    // index in the top byte, or kMemoryNoHandle when the table is full and cannot grow. The
    // block's movable mark and handle word are its allocator's to set.
    unsigned AllocateHandleSlot(void* block, MemoryAllocatorGeneric& allocator);

    unsigned m_handleFlags = 0;
    unsigned m_handleCapacity = 0;
    unsigned m_handleCount = 0;
    unsigned m_handleNext = 0;
    uint32_t* m_handleTable = nullptr;  // payload addresses, entry 0 the table itself
    unsigned m_moveCapacity = 0;
    MemoryMoveCallback* m_moveTable = nullptr;
    MemoryMoveCallback m_defaultMoveCallback = nullptr;
};

}  // namespace Memory
