// The walker and finder policies of debug pools. The walker visits every block of a pool in
// address order and hands the blocks its criteria accept to a functor (the functors are in
// memory_debug_visitors.h); the finder keeps the first of them. Callers hold the pool lock.
#pragma once

#include "memory/memory_debug_visitors.h"

namespace Memory {

// Pools without debugging walk nothing: their walk operations take and release the pool
// lock and answer false.
class MemoryWalkerEmpty {};

class MemoryWalker {
public:
    // Every block of every arena, up to the arena's fence; a chain that ends elsewhere is
    // reported, and the walk ends there unless the answer is 2. False when the functor ended
    // the walk.
    template <typename Functor, typename Allocator>
    static bool DoWalkArenaHeaderPool(Functor& functor, const MemoryCriteria& criteria, void* user,
                                      Allocator& allocator) {
        MemoryAllocatorGeneric& a = allocator.Allocator();
        for (unsigned i = 0; i < a.m_arenaCount; ++i) {
            const MemoryArenaItem& arena = a.m_arenas[i];
            char* base = static_cast<char*>(arena.m_base);
            char* limit = base + arena.m_used;
            char* at = base;
            char* last = nullptr;
            while (at < limit) {
                MemoryHeader8* block = MemoryHeader8::At(at);
                if (block->State() == MemoryHeader8::kStateFence) break;
                const MemoryInformation info = allocator.RecordOf(block);
                if ((criteria.m_bits == 0 || criteria.IsMatch(info)) &&
                    !functor.DoOperation(info, criteria, user))
                    return false;
                if (block->m_size == 0 || at + block->m_size <= at) break;
                last = at;
                at += block->m_size;
            }
            const bool onFence = at < base + arena.m_size &&
                                 MemoryHeader8::At(at)->State() == MemoryHeader8::kStateFence;
            if (at != limit && !onFence) {
                const unsigned size = at < limit ? MemoryHeader8::At(at)->m_size : 0;
                if (allocator.Corrupt(at, size,
                                      "Pool possibly corrupt, block 0x%08x, arena end 0x%08x, "
                                      "last block 0x%08x.\n",
                                      MemoryAddressWord(at), MemoryAddressWord(limit),
                                      MemoryAddressWord(last)) != kMemoryErrorResponseContinue)
                    return false;
            }
        }
        return true;
    }

    // Every slot of every chunk, chunks in address order and slots in index order; a chunk
    // without its signature is reported by the chunk walk.
    template <typename Functor, typename Allocator>
    static bool DoWalkChunkyPool(Functor& functor, const MemoryCriteria& criteria, void* user,
                                 Allocator& allocator) {
        MemoryAllocatorGeneric& a = allocator.Allocator();
        bool stopped = false;
        for (unsigned i = 0; i < a.m_arenaCount && !stopped; ++i) {
            const bool intact =
                allocator.Chunky().WalkChunks(a.m_arenas[i], [&](MemoryChunk* chunk) {
                    for (unsigned k = 0; k < chunk->m_count; ++k) {
                        const MemoryInformation info = allocator.RecordOf(chunk, k);
                        if ((criteria.m_bits == 0 || criteria.IsMatch(info)) &&
                            !functor.DoOperation(info, criteria, user)) {
                            stopped = true;
                            return false;
                        }
                    }
                    return true;
                });
            if (!intact) return false;
        }
        return !stopped;
    }
};

// Pools without debugging find nothing: FindMemoryBlock answers false.
class MemoryFinderEmpty {};

class MemoryFinder {
public:
    // The first block that `walk` (a walk over a functor) hands on, in `info`; an empty record
    // when there is none.
    template <typename Walk>
    static bool FindMemoryBlock(MemoryInformation& info, Walk walk) {
        MemoryFinderFunctor finder;
        walk(finder);
        info = finder.Found() ? finder.Block() : MemoryInformation();
        return finder.Found();
    }
};

}  // namespace Memory
