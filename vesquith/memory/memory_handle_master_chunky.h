// The handle master's compaction of a chunky pool: chunks packed and filled with the unlocked
// handle blocks of later chunks, empty chunks relocated into, and the empty tail given back.
#pragma once

#include "memory/memory_allocator_chunky.h"

namespace Memory {

class MemoryHandleMasterChunky {
public:
    // Enters a freshly allocated slot (its caller size and slot size) into the pool's handle
    // table; in a pool with size words the slot starts unlocked (the movable mark), and its
    // handle word names the handle. kMemoryNoHandle when the table is full and cannot grow.
    static unsigned AllocateHandleSlot(void* block, unsigned size, unsigned slotSize,
                                       MemoryAllocatorChunky& allocator);
    // Moves every allocated slot of `source`, in index order, into `destination` rebuilt with
    // the source's geometry; false, with nothing changed, when a slot of the source is locked.
    static bool RelocateChunk(MemoryChunk* destination, MemoryChunk* source,
                              MemoryAllocatorChunky& allocator);
    // One compaction pass, run with the pool lock held: true when a slot moved or a chunk was
    // relocated or split.
    static bool DoChunkyCompact(MemoryAllocatorChunky& allocator);

private:
    static void MoveSlot(MemoryChunk* from, unsigned fromIndex, MemoryChunk* to, unsigned toIndex,
                         MemoryAllocatorChunky& allocator);
    static bool PackAndFill(MemoryChunk* chunk, unsigned arenaIndex,
                            MemoryAllocatorChunky& allocator);
    static bool RelocateAndRelease(unsigned arenaIndex, MemoryAllocatorChunky& allocator);
};

}  // namespace Memory
