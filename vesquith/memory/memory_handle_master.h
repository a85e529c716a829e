// The handle master of a compactable pool: the table from handles to the blocks' current
// addresses (slot 0 holds the table itself) and the move callbacks.
#pragma once

#include <cstdint>

#include "memory/memory_pool.h"

namespace Memory {

class MemoryAllocatorGeneric;

// The table part, which the pools' handle masters share: a freshly allocated block is entered
// by the handle master of its pool (AllocateHandleSlot), which marks the block as its own
// layout says.
class MemoryHandleMaster {
public:
    // Room for one more entry: the table grows (to 1000 entries, then twice as many) when it
    // is full. False when it is full and cannot grow. Runs without the pool lock, since the
    // table is a block of the pool.
    bool MakeHandleRoom(MemoryAllocatorGeneric& allocator);
    // Under the pool lock: the first free slot from the hint on takes `block`. The handle is
    // the slot index with the pool's object index in the top byte.
    unsigned EnterHandleBlock(void* block, unsigned objectIndex);

    unsigned m_handleFlags = 0;
    unsigned m_handleCapacity = 0;
    unsigned m_handleCount = 0;
    unsigned m_handleNext = 0;
    uint32_t* m_handleTable = nullptr;  // payload addresses, entry 0 the table itself
    unsigned m_moveCapacity = 0;
    MemoryMoveCallback* m_moveTable = nullptr;
    MemoryMoveCallback m_defaultMoveCallback = nullptr;
};

// The handle master of the generic pools: a new handle block starts unlocked (the movable bit
// of its header) and its handle word names its handle.
class MemoryHandleMasterArenaHeader : public MemoryHandleMaster {
public:
    // The block, its caller size and its block size; the handle, or kMemoryNoHandle when the
    // table is full and cannot grow.
    unsigned AllocateHandleSlot(void* block, unsigned size, unsigned blockSize,
                                MemoryAllocatorGeneric& allocator);
};

}  // namespace Memory
