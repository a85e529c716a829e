// MemoryDebug: the debug policy set of a pool, in this order: fill, annotation, sentinel,
// checksum, monitor, tracker, walker, finder, checker and formatter. Each policy keeps the
// pool flag bits it owns; the set answers the union and routes each bit to its keeper. Pools
// with debugging carry MemoryDebugFull, the others MemoryDebugNone, whose policies keep
// nothing and do nothing.
#pragma once

#include "memory/memory_debug_checker.h"
#include "memory/memory_debug_fill.h"
#include "memory/memory_debug_monitor.h"
#include "memory/memory_debug_tracker.h"
#include "memory/memory_debug_trailer.h"
#include "memory/memory_debug_walker.h"
#include "memory/memory_formatter.h"

namespace Memory {

template <typename Filler, typename Annotator, typename Sentinel, typename Checksum,
          typename Monitor, typename Tracker, typename Walker, typename Finder, typename Checker,
          typename Formatter>
class MemoryDebug {
public:
    unsigned GetFlags() const {
        return m_filler.GetFlags() | m_annotator.GetFlags() | m_sentinel.GetFlags() |
               m_checksum.GetFlags() | m_tracker.GetFlags() | m_checker.GetFlags();
    }
    void SetFlags(unsigned flags) {
        m_filler.SetFlags(flags);
        m_annotator.SetFlags(flags);
        m_sentinel.SetFlags(flags);
        m_checksum.SetFlags(flags);
        m_tracker.SetFlags(flags);
        m_checker.SetFlags(flags);
    }
    // True when a policy keeps any bit of `flags`.
    bool SetFlag(unsigned flags, bool on) {
        bool touched = m_filler.SetFlag(flags, on);
        touched |= m_annotator.SetFlag(flags, on);
        touched |= m_sentinel.SetFlag(flags, on);
        touched |= m_checksum.SetFlag(flags, on);
        touched |= m_tracker.SetFlag(flags, on);
        touched |= m_checker.SetFlag(flags, on);
        return touched;
    }

    // The steps a generic block goes through before it leaves the caller (kind 4, or 6 for the
    // old block of a reallocation): the sentinel check, the monitor and the tracker, and the
    // on-the-fly check. The caller holds the pool lock.
    template <typename Allocator, typename Header>
    void DoArenaHeaderDeallocationDebugOperations(unsigned kind, Header* header, void* block,
                                                  unsigned size, MemoryAlignment alignment,
                                                  const MemoryAnnotation* annotation,
                                                  Allocator& allocator) {
        allocator.CheckSentinel(header, true);
        allocator.Report(kind, block, size, alignment, annotation);
        m_checker.DoOnTheFlyArenaHeaderPoolCheck(header, allocator);
    }

    [[no_unique_address]] Filler m_filler;
    [[no_unique_address]] Annotator m_annotator;
    [[no_unique_address]] Sentinel m_sentinel;
    [[no_unique_address]] Checksum m_checksum;
    [[no_unique_address]] Monitor m_monitor;
    [[no_unique_address]] Tracker m_tracker;
    [[no_unique_address]] Walker m_walker;
    [[no_unique_address]] Finder m_finder;
    [[no_unique_address]] Checker m_checker;
    [[no_unique_address]] Formatter m_formatter;
};

using MemoryDebugFull =
    MemoryDebug<MemoryFillerOptional, MemoryAnnotatorOptional<MemoryAnnotator>,
                MemorySentinelOptional, MemoryChecksumOptional<MemoryChecksum>, MemoryMonitor,
                MemoryTracker, MemoryWalker, MemoryFinder, MemoryChecker, MemoryFormatter>;
using MemoryDebugNone =
    MemoryDebug<MemoryFillerEmpty, MemoryAnnotatorEmpty, MemorySentinelEmpty, MemoryChecksumEmpty,
                MemoryMonitorEmpty, MemoryTrackerEmpty, MemoryWalkerEmpty, MemoryFinderEmpty,
                MemoryCheckerEmpty, MemoryFormatterEmpty>;

}  // namespace Memory
