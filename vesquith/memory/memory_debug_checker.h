// The checker policy of debug pools: the check level ("LightChecking", "ModerateChecking",
// "HeavyChecking"; setting one replaces the level) and the checks of that level that run on
// the block an operation touches. Their results are reported, never acted on.
#pragma once

#include "memory/memory_debug_flag_word.h"
#include "memory/memory_debug_walker.h"

namespace Memory {

constexpr unsigned kMemoryCheckLevels =
    kMemoryPoolLightChecking | kMemoryPoolModerateChecking | kMemoryPoolHeavyChecking;

class MemoryCheckerEmpty : public MemoryDebugNoFlags<MemoryCheckerEmpty> {};

class MemoryChecker : public MemoryDebugFlagWord<kMemoryCheckLevels> {
public:
    // One level at a time: setting replaces the level, clearing removes the given bits.
    bool SetFlag(unsigned flags, bool on) {
        if (!(flags & kMemoryCheckLevels)) return false;
        m_flags = on ? flags & kMemoryCheckLevels : m_flags & ~flags;
        return true;
    }

    // The levels are thresholds, each with the checks of those below: the block and its
    // neighbours, then the fill of every cached free block, then the whole pool. The caller
    // holds the pool lock.
    template <typename Allocator>
    bool DoOnTheFlyArenaHeaderPoolCheck(MemoryHeader8* header, Allocator& allocator) const {
        if (m_flags < kMemoryPoolLightChecking) return true;
        bool result = MemoryCheckHeaderBlock(allocator, header, nullptr);
        if (header->BelowFree() && !allocator.CheckNeighbours(header, result)) return false;
        if (m_flags >= kMemoryPoolModerateChecking && allocator.m_debug.m_filler.IsOn() &&
            !allocator.ScanFreeLists())
            result = false;
        if (m_flags >= kMemoryPoolHeavyChecking) {
            MemoryCheckerFunctor<Allocator> checker(allocator);
            if (!MemoryWalker::DoWalkArenaHeaderPool(checker, MemoryCriteria(), nullptr,
                                                     allocator) ||
                !checker.Result())
                result = false;
        }
        return result;
    }

    // A chunky pool runs the check of its level alone: the slot, the fill of every free slot
    // of the listed chunks, or the whole pool. It takes the pool lock itself.
    template <typename Allocator>
    void DoOnTheFlyChunkyPoolCheck(void* slot, Allocator& allocator) const {
        if (!m_flags) return;
        MemoryLockHold hold(allocator.Allocator().m_lock);
        if (m_flags >= kMemoryPoolHeavyChecking) {
            MemoryChunkyCheckerFunctor<Allocator> checker(allocator);
            MemoryWalker::DoWalkChunkyPool(checker, MemoryCriteria(), nullptr, allocator);
        } else if (m_flags >= kMemoryPoolModerateChecking) {
            allocator.ScanFreeSlots();
        } else if (MemoryChunk* chunk = allocator.Chunky().Lookup(slot, nullptr)) {
            bool functorResult = true;
            MemoryCheckChunkBlock(allocator, chunk, slot, functorResult);
        }
    }
};

}  // namespace Memory
