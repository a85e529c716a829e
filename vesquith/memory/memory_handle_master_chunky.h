// The handle master's compaction of a chunky pool: chunks packed and filled with the unlocked
// handle blocks of later chunks, empty chunks relocated into, and the empty tail given back.
#pragma once

#include "memory/memory_allocator_chunky.h"

namespace Memory {

class MemoryHandleMasterChunky {
public:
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
