// Page runs of the default pager: first-fit allocation over runs of free pages, growth by
// new reservations, extension in place, release, commit bookkeeping, trim and reset.
#include <cstring>
#include <vector>

#include "memory/memory_pager_default.h"

namespace Memory {

namespace {

// One past the last 32-bit address. It needs 64 bits, which is why range ends in this code are
// computed as uint64_t before they are compared.
constexpr uint64_t kTop = 0x100000000ull;
// Each page has two bits in the table, and these words repeat one bit pair sixteen times. The low
// bit of a pair says reserved and the high bit committed, so a free reserved page reads 01, one in
// use 11, and one outside every reservation 00.
constexpr unsigned kReservedPattern = 0x55555555u;
constexpr unsigned kCommittedPattern = 0xAAAAAAAAu;
constexpr unsigned kFullMask = 0xFFFFFFFFu;

}  // namespace

// Zero counts as aligned, so callers that cannot take an empty size test for it themselves. A
// misaligned value is reported, and the handler's answer decides whether the request goes on.
bool MemoryPageAllocator::CheckAligned(unsigned& value, const char* operation, bool address) {
    const unsigned page = m_table.m_pageSize;
    if (value % page == 0) return true;
    const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonPageAlignment, g_emptyMemoryInformation, 0,
        address ? "%s.%s:  Address 0x%x not page-aligned.\n"
                : "%s.%s:  Size 0x%x not page-aligned.\n",
        m_name.Get(), operation, value);
    // Only Continue accepts the rounded value; any other answer refuses the request. With 0x1000
    // byte pages, 0x1234 then becomes 0x2000.
    if (response != kMemoryErrorResponseContinue) return false;
    const uint64_t rounded = MemoryRoundUp(value, page);
    // Rounding up can leave the 32-bit range: 0xFFFFF001 becomes 0x100000000, which would be
    // stored as 0.
    if (rounded > 0xFFFFFFFFu) return false;
    value = unsigned(rounded);
    return true;
}

// Rebuilds the table for a window that also covers [start, end), keeping every page state.
bool MemoryPageAllocator::RebuildTable(uint64_t start, uint64_t end) {
    struct Run {
        uint64_t address, length;
        unsigned state;
    };
    // The states are copied out as runs first, because Clean below discards the table they are
    // read from. The walk covers only the reserved extent, which relies on MarkPages widening that
    // extent with each reservation.
    std::vector<Run> runs;
    if (m_table.m_reservedEnd > m_table.m_lowestReserved)
        WalkRuns(m_table.m_lowestReserved, m_table.m_reservedEnd, true,
                 [&](unsigned state, uint64_t a, uint64_t length, unsigned) {
                     // Pages with state 0 need no entry, since replaying the others onto a fresh
                     // table leaves them at 0.
                     if (state) runs.push_back({a, length, state});
                 });
    // With nothing reserved yet, the extent is 0xFFFFFFFF to 0, so both comparisons fall to the
    // new range.
    const uint64_t low = m_table.m_lowestReserved < start ? m_table.m_lowestReserved : start;
    const uint64_t high = m_table.m_reservedEnd > end ? m_table.m_reservedEnd : end;
    const unsigned page = m_table.m_pageSize;
    // The four extents are saved before the table is cleaned and put back after the replay, which
    // goes straight to the table and not through MarkPages.
    const uint32_t lowestCommitted = m_table.m_lowestCommitted,
                   committedEnd = m_table.m_committedEnd;
    const uint32_t lowestReserved = m_table.m_lowestReserved, reservedEnd = m_table.m_reservedEnd;
    m_table.Clean();
    // Enough pages for the union, counted from the lowest table boundary.
    uint64_t pages = (high - (low & ~uint64_t(0x3FFFFF))) / page + 1;
    // The first page count can be too small for where Configure puts the base, so the count is
    // multiplied by 16 until the covered range reaches the upper end or the table has two levels.
    // For low 0x510000, high 0x910000 and 0x1000 byte pages, the first count is 0x510000 / 0x1000
    // + 1 = 1297.
    for (;;) {
        m_table.Configure(page, pages, uintptr_t(low), m_table.m_maximumSpan);
        if (m_table.m_base + m_table.m_coveredLength >= high || m_table.m_levels == 2) break;
        pages *= 16;
    }
    if (m_table.m_base + m_table.m_coveredLength < high) return false;
    // From here on the base may not simply be moved, because the table is about to hold marks that
    // are relative to it.
    m_table.m_flags |= MemoryPageTable<MemoryMessager>::kPlaced;
    // Multiplying by 0x55555555 repeats the two-bit state for every page in a word: state 1 gives
    // 0x55555555 and state 3 gives 0xFFFFFFFF.
    for (const Run& r : runs)
        if (!m_table.Mark(reinterpret_cast<void*>(uintptr_t(r.address)), unsigned(r.length),
                          r.state * 0x55555555u, kFullMask))
            return false;
    m_table.m_lowestCommitted = lowestCommitted;
    m_table.m_committedEnd = committedEnd;
    m_table.m_lowestReserved = lowestReserved;
    m_table.m_reservedEnd = reservedEnd;
    return true;
}

// The mask selects which bits of each page change and the value says what they become. Reserving
// writes 01 under the full mask, committing sets the high bit under the committed mask, and
// releasing clears that bit, so the reserved bit survives both of the latter.
bool MemoryPageAllocator::MarkPages(uint64_t address, uint64_t length, unsigned value,
                                    unsigned mask) {
    if (length == 0) return true;
    const uint64_t end = address + length;
    if (end > kTop) return false;
    // Once the table is placed, a configured maximum span fixes how far above the base it may
    // reach, and ranges beyond that are refused.
    if (m_table.m_maximumSpan && end > m_table.m_base + m_table.m_maximumSpan &&
        (m_table.m_flags & MemoryPageTable<MemoryMessager>::kPlaced))
        return false;
    const bool inside =
        address >= m_table.m_base && end <= m_table.m_base + m_table.m_coveredLength;
    if (!inside) {
        const uint64_t span = m_table.m_tableSpan;
        // Rounds down to a table boundary, which needs the span to be a power of two. With a span
        // of 0x400000, address 0x12345000 gives base 0x12000000.
        const uint64_t movedBase = address & ~(span - 1);
        // A table that is not yet placed can slide to the new address without copying any states,
        // provided the range then fits in what it covers. All other cases need a rebuild.
        if (!(m_table.m_flags & MemoryPageTable<MemoryMessager>::kPlaced) &&
            end <= movedBase + m_table.m_coveredLength) {
            m_table.m_base = uintptr_t(movedBase);
        } else if (!RebuildTable(address, end)) {
            return false;
        }
    }
    if (!m_table.Mark(reinterpret_cast<void*>(uintptr_t(address)), unsigned(length), value, mask)) {
        m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonInternalAllocation, g_emptyMemoryInformation, 0,
            "Bootstrap pool out of memory on request size %d.", m_table.m_wordsPerTable * 4);
        return false;
    }
    // The extents widen to the marked pages.
    const uint32_t from = uint32_t(address), to = uint32_t(end == kTop ? 0xFFFFFFFFu : end);
    // An extent end at the very top is held as 0xFFFFFFFF, because 0x100000000 does not fit in 32
    // bits. The extents only widen here: clearing bits does not shrink them, so they are outer
    // bounds and may contain free pages.
    if ((mask & kReservedPattern) && (value & kReservedPattern)) {
        if (from < m_table.m_lowestReserved) m_table.m_lowestReserved = from;
        if (to > m_table.m_reservedEnd) m_table.m_reservedEnd = to;
    }
    if ((mask & kCommittedPattern) && (value & kCommittedPattern)) {
        if (from < m_table.m_lowestCommitted) m_table.m_lowestCommitted = from;
        if (to > m_table.m_committedEnd) m_table.m_committedEnd = to;
    }
    return true;
}

// Commits or decommits a range that may cross arenas, one arena's part at a time. It changes arena
// and reserve bookkeeping but not page states, so callers mark the pages themselves.
bool MemoryPageAllocator::CommitRange(uint64_t address, uint64_t length, bool commit) {
    uint64_t at = address;
    const uint64_t end = address + length;
    // For arenas at 0x400000 and 0x420000, a range of 0x2000 bytes at 0x41F000 is handled as two
    // parts of 0x1000.
    while (at < end) {
        MemoryPagerArenaItem* arena = nullptr;
        for (unsigned i = m_arenaCount; i-- > 0;) {
            const uint64_t base = uintptr_t(m_arenas[i].m_base);
            if (at >= base && at < base + m_arenas[i].m_reservedSize) {
                arena = &m_arenas[i];
                break;
            }
        }
        if (!arena) {
            // Part of the range lies in no arena: undo what was committed of it.
            if (commit && at > address) CommitRange(address, at - address, false);
            return false;
        }
        const uint64_t arenaEnd = uintptr_t(arena->m_base) + arena->m_reservedSize;
        const unsigned part = unsigned((end < arenaEnd ? end : arenaEnd) - at);
        void* where = reinterpret_cast<void*>(uintptr_t(at));
        if (arena->m_flags & kMemoryPagerArenaReserved) {
            // Retry repeats the system call with a higher attempt number and None gives up. Any
            // other answer leaves the loop, and the part is then counted like a successful one.
            for (int attempt = 0;; ++attempt) {
                const bool ok = commit ? g_memorySystem.CommitArena(*arena, where, part)
                                       : g_memorySystem.DecommitArena(*arena, where, part);
                if (ok) break;
                MemoryInformation info(kMemoryInformationAddress | kMemoryInformationSize, where,
                                       part, 0, 0, kMemoryNoID);
                const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
                    kMemorySeverityError,
                    commit ? kMemoryErrorReasonSystemAllocate : kMemoryErrorReasonDeallocate, info,
                    attempt,
                    commit ? "System commit memory failed, address 0x%08x, size 0x%08x."
                           : "System decommit memory failed, address 0x%08x, size 0x%08x.",
                    MemoryAddressWord(where), part);
                if (response == kMemoryErrorResponseRetry) continue;
                if (response == kMemoryErrorResponseNone) return false;
                break;
            }
        } else if (commit) {
            // An arena without the reserved flag gets no system call; only its committed size
            // advances. The sum is taken in 64 bits so that it cannot wrap before it is capped at
            // the arena's size.
            const uint64_t used = uint64_t(arena->m_committedSize) + part;
            arena->m_committedSize =
                used > arena->m_reservedSize ? arena->m_reservedSize : unsigned(used);
        }
        // The reserve is unsigned, so the subtraction stops at zero: taking 0x5000 from 0x3000
        // leaves 0 and not a huge number.
        if (commit)
            m_freeReserve -= part < m_freeReserve ? part : m_freeReserve;
        else
            m_freeReserve += part;
        at += part;
    }
    return true;
}

void MemoryPageAllocator::Count(unsigned size, bool allocation) {
    // Nothing is recorded while statistics are not being updated, so the counters cover just the
    // requests made while they were.
    if (!m_statistics.Updating()) return;
    if (allocation) {
        m_statistics.RecordAllocation(size, size);
    } else {
        m_statistics.RecordDeallocation(size, size);
    }
}

void MemoryPageAllocator::Fill(void* address, unsigned size, bool allocation) const {
    // Zeroing wins when both flags are set, and with neither flag the memory is not touched. The
    // pages must be committed when this runs.
    if (m_fillerFlags & kMemoryPoolZeroBlocks)
        std::memset(address, 0, size);
    else if (m_fillerFlags & kMemoryPoolFillBlocks)
        std::memset(address, allocation ? 0xDB : 0xFE, size);
}

// First fit by address: the lowest free run that is long enough wins, even if a later one fits
// better. For a request of 0x4000 and free runs of 0x2000, 0x8000 and 0x4000, in that order, the
// second is taken. A run may span neighbouring arenas, which CommitRange later splits.
void* MemoryPageAllocator::FindFreeRun(unsigned size) const {
    uint64_t found = 0;
    // A separate flag records success, so that the found address needs no special value. It also
    // keeps later matches from replacing the first, as the walk goes on to the end.
    bool have = false;
    const uint64_t end = m_table.m_base + m_table.m_coveredLength;
    WalkRuns(m_table.m_base, end < kTop ? end : kTop, false,
             [&](unsigned state, uint64_t a, uint64_t length, unsigned) {
                 if (!have && state == kMemoryPageReservedFree && length >= size) {
                     found = a;
                     have = true;
                 }
             });
    return have ? reinterpret_cast<void*>(uintptr_t(found)) : nullptr;
}

bool MemoryPageAllocator::MaximumAllows(uint64_t end, uint64_t growth) {
    // With a size of 0x300000, a growth of 0x20000 and a maximum of 0x310000, the sum 0x320000 is
    // over the limit and the handler is asked. Retry tests again, which helps if the handler
    // raised the maximum or freed memory.
    for (int attempt = 0; m_maximumSize && uint64_t(m_size) + growth > m_maximumSize; ++attempt) {
        MemoryInformation info(kMemoryInformationAddress | kMemoryInformationSize,
                               reinterpret_cast<void*>(uintptr_t(end)), unsigned(growth), 0, 0,
                               kMemoryNoID);
        const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonSizeLimit, info, attempt,
            "Maximum pool or pager size reached, address 0x%08x, size 0x%08x.", uint32_t(end),
            unsigned(growth));
        if (response == kMemoryErrorResponseRetry) continue;
        // Continue and the responses ordered above it let the pager exceed its maximum, so this
        // depends on the order of the enum values.
        return response >= kMemoryErrorResponseContinue;
    }
    return true;
}

// Reserves exactly [address, address + length): by extending the arena that ends there,
// else by a reservation at that address.
bool MemoryPageAllocator::ReserveAt(uint64_t address, uint64_t length) {
    if (address + length > kTop) return false;
    void* at = reinterpret_cast<void*>(uintptr_t(address));
    if (m_canExtend)
        for (unsigned i = m_arenaCount; i-- > 0;) {
            MemoryPagerArenaItem& a = m_arenas[i];
            // Only an arena that ends exactly at the address can be extended. If its extension
            // fails, the search stops and a separate reservation is tried.
            if (uintptr_t(a.m_base) + a.m_reservedSize != address) continue;
            if ((a.m_flags & kMemoryPagerArenaReserved) &&
                g_memorySystem.ReserveExtendArena(a, at, unsigned(length))) {
                m_size += unsigned(length);
                m_reservedTotal += length;
                m_freeReserve += unsigned(length);
                return true;
            }
            break;
        }
    MemoryPagerArenaItem item;
    // Failure here is not reported to the handler, so Grow can go on to reserve somewhere else.
    if (!g_memorySystem.ReserveCheckArena(item, at, unsigned(length))) return false;
    // Without an entry in the arena list nothing would ever release this reservation, so it is
    // given back at once.
    if (!AppendArena(item)) {
        g_memorySystem.UnreserveArena(item);
        return false;
    }
    m_size += unsigned(length);
    m_reservedTotal += length;
    m_freeReserve += unsigned(length);
    return true;
}

// Returns the start of new pages that are reserved but not yet committed. The size is rounded up
// to the system's region size, so with 0x10000 byte regions a request for 0x11000 reserves 0x20000
// and the rest stays free for later requests.
void* MemoryPageAllocator::Grow(unsigned size) {
    const uint64_t growth = MemoryRoundUp(size, g_memorySystem.m_regionSize);
    if (growth > 0xFFFFFFFFu) return nullptr;
    // Space directly after the reserved extent is tried first, which keeps the table's window
    // compact and lets free runs join up. Failing that, the system chooses the address.
    if (m_table.m_reservedEnd > m_table.m_lowestReserved) {
        const uint64_t end = m_table.m_reservedEnd;
        if (MaximumAllows(end, growth) && ReserveAt(end, growth)) {
            if (!MarkPages(end, growth, kReservedPattern, kFullMask)) return nullptr;
            return reinterpret_cast<void*>(uintptr_t(end));
        }
    }
    if (!MaximumAllows(0, growth)) return nullptr;
    for (int attempt = 0;; ++attempt) {
        MemoryPagerArenaItem item;
        if (g_memorySystem.ReserveArena(item, unsigned(growth))) {
            // The page table handles 32-bit addresses only, so a reservation that does not fit
            // there goes back to the system.
            if (!MemoryFitsAddressWord(item.m_base, item.m_reservedSize) || !AppendArena(item)) {
                g_memorySystem.UnreserveArena(item);
                return nullptr;
            }
            m_size += item.m_reservedSize;
            m_reservedTotal += item.m_reservedSize;
            m_freeReserve += item.m_reservedSize;
            if (!MarkPages(uintptr_t(item.m_base), item.m_reservedSize, kReservedPattern,
                           kFullMask))
                return nullptr;
            return item.m_base;
        }
        MemoryInformation info(kMemoryInformationAddress | kMemoryInformationSize, nullptr,
                               unsigned(growth), 0, 0, kMemoryNoID);
        const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonSystemAllocate, info, attempt,
            "System reserve memory failed, address 0x%08x, size 0x%08x.", 0u, unsigned(growth));
        // Only Retry asks the system again; every other answer ends the request with null.
        if (response != kMemoryErrorResponseRetry) return nullptr;
    }
}

// Finds or reserves a free run, commits it, marks it and counts it, in that order. Only after the
// commit has succeeded does the table show the pages as in use.
void* MemoryPageAllocator::Allocate(unsigned size) {
    if (!CheckAligned(size, "Allocate", false) || size == 0) return nullptr;
    void* run;
    {
        MemoryLockHold hold(m_lock);
        run = FindFreeRun(size);
        if (!run) {
            // A fixed-size pager serves requests from the arenas it already has and never reserves
            // more.
            if (m_arenaFlags & kMemoryPoolFixedSize) return nullptr;
            run = Grow(size);
            if (!run) return nullptr;
        }
        if (!CommitRange(uintptr_t(run), size, true)) return nullptr;
        if (!MarkPages(uintptr_t(run), size, kCommittedPattern, kCommittedPattern)) return nullptr;
        Count(size, true);
    }
    // The fill can run outside the lock, because the pages are already marked in use and other
    // requests will not pick them.
    Fill(run, size, true);
    return run;
}

void* MemoryPageAllocator::AllocateExtend(void* address, unsigned size) {
    if (!CheckAligned(size, "AllocateExtend", false) || size == 0) return nullptr;
    const uint64_t at = uintptr_t(address);
    if (at + size > kTop) return nullptr;
    {
        MemoryLockHold hold(m_lock);
        // When the whole range is already reserved and free, it only has to be committed.
        if (m_table.GetPageRangeState(address, size, kMemoryPageReservedFree, 3) != size) {
            // This tests the committed bit alone: pages may be free or unreserved, but a single
            // page in use within the range refuses the request.
            if (m_table.GetPageRangeState(address, size, 0, 2) != size) return nullptr;
            // Reserve what lies beyond the reserved run at the address.
            const uint64_t kept =
                m_table.StateOf(uintptr_t(at)) == kMemoryPageReservedFree
                    ? m_table.GetPageRangeState(address, size, kMemoryPageReservedFree, 3)
                    : 0;
            // Only the part beyond the free pages at the address is reserved. For a size of
            // 0x30000 with 0x10000 already reserved, the new range starts 0x10000 further on and
            // is 0x20000 long, before rounding to the region size.
            const uint64_t start = at + kept;
            const uint64_t length = MemoryRoundUp(size - kept, g_memorySystem.m_regionSize);
            if (!MaximumAllows(start, length) || !ReserveAt(start, length)) return nullptr;
            if (!MarkPages(start, length, kReservedPattern, kFullMask)) return nullptr;
        }
        if (!CommitRange(at, size, true)) return nullptr;
        if (!MarkPages(at, size, kCommittedPattern, kCommittedPattern)) return nullptr;
        Count(size, true);
    }
    Fill(address, size, true);
    return address;
}

bool MemoryPageAllocator::Deallocate(void* address, unsigned size) {
    unsigned at = MemoryAddressWord(address);
    if (!MemoryFitsAddressWord(address) || !CheckAligned(at, "Deallocate", true)) return false;
    if (!CheckAligned(size, "Deallocate", false) || size == 0) return false;
    void* start = reinterpret_cast<void*>(uintptr_t(at));
    MemoryLockHold hold(m_lock);
    // Every page of the range must be in use, so releasing a run twice, or with too large a size,
    // returns false and changes nothing.
    if (m_table.GetPageRangeState(start, size, kMemoryPageInUse, 3) != size) return false;
    // The release pattern must be written before the decommit, after which the pages may no longer
    // be accessible.
    Fill(start, size, false);
    if (!CommitRange(at, size, false)) return false;
    // Clears just the committed bit. The pages stay reserved, so FindFreeRun can hand them out
    // again.
    MarkPages(at, size, 0, kCommittedPattern);
    Count(size, false);
    if (m_trimThresholdSize && m_freeReserve >= m_trimThresholdSize) {
        // The committed sizes have to be brought up to date first, since TrimArenas uses them to
        // decide what it can give back.
        ClearUncommittedArenas();
        TrimArenas();
    }
    return true;
}

// Measures from the address to the end of its run, not from the run's start. One page into a run
// of four 0x1000 byte pages the result is 0x3000, and an address in another state gives 0.
unsigned MemoryPageAllocator::GetMemoryRunSize(const void* address, bool committed) const {
    const unsigned state = committed ? kMemoryPageInUse : kMemoryPageReservedFree;
    if (m_table.StateOf(uintptr_t(address)) != state) return 0;
    return m_table.GetPageRangeState(address, 0xFFFFFFFFu, state, 3);
}

void MemoryPageAllocator::ClearUncommittedArenas() {
    for (unsigned i = 0; i < m_arenaCount; ++i) {
        MemoryPagerArenaItem& a = m_arenas[i];
        // Asks whether the committed bit is clear across the whole arena. An arena with even one
        // committed page keeps its committed size, while an empty one becomes a candidate for
        // release as a whole.
        if (m_table.GetPageRangeState(a.m_base, a.m_reservedSize, 0, 2) == a.m_reservedSize)
            a.m_committedSize = 0;
    }
}

bool MemoryPageAllocator::UnreserveWithRetry(MemoryPagerArenaItem& item, bool retry) {
    // Size and base are read before the system call, so the accounting and the message do not
    // depend on what that call leaves in the item.
    const unsigned size = item.m_reservedSize;
    void* base = item.m_base;
    for (int attempt = 0;; ++attempt) {
        if (g_memorySystem.UnreserveArena(item)) {
            m_reservedTotal -= size;
            return true;
        }
        MemoryInformation info(0x4 | kMemoryInformationAddress | kMemoryInformationSize, base, size,
                               0, 0, kMemoryNoID);
        const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonDeallocate, info, attempt,
            "System unreserve memory failed, address 0x%08x, size 0x%08x.", MemoryAddressWord(base),
            size);
        if (retry && response == kMemoryErrorResponseRetry) continue;
        // True does not prove that the memory was released: any answer except None lets the caller
        // carry on. The reserved total falls only on real success, and the caller adjusts the
        // pager's size.
        return response != kMemoryErrorResponseNone;
    }
}

// Gives back free reserve from the last arena to the first, either whole arenas or uncommitted
// tails. The result tells whether anything was given back.
bool MemoryPageAllocator::TrimArenas() {
    uint64_t surplus =
        m_freeReserve > m_trimRemainderSize ? m_freeReserve - m_trimRemainderSize : 0;
    // Limits the surplus so that the size stays at the minimum or above. A free reserve of 0x50000
    // with a remainder of 0x10000 gives 0x40000, but with a size of 0x60000 and a minimum of
    // 0x30000 only 0x30000 may go.
    if (m_size < uint64_t(m_minimumSize) + surplus)
        surplus = m_size > m_minimumSize ? m_size - m_minimumSize : 0;
    bool given = false;
    for (unsigned i = m_arenaCount; i-- > 0 && surplus;) {
        MemoryPagerArenaItem& a = m_arenas[i];
        // Arenas without the reserved flag were not reserved by the pager, so they are not
        // released here.
        if (!(a.m_flags & kMemoryPagerArenaReserved)) continue;
        const unsigned tail = a.m_reservedSize - a.m_committedSize;
        const bool wholeFits = a.m_committedSize == 0 && a.m_reservedSize <= surplus;
        if (wholeFits) {
            const unsigned size = a.m_reservedSize;
            m_size -= size;
            m_freeReserve -= size < m_freeReserve ? size : m_freeReserve;
            UnreserveWithRetry(a, true);
            // The reference to the entry must not be used after this, which is why the size was
            // copied beforehand.
            RemoveArenaAt(i);
            surplus -= size;
            given = true;
            if (tail >= surplus + size) break;
            continue;
        }
        // An arena that is partly committed, or larger than the surplus, loses at most its tail: a
        // tail of 0x30000 with a surplus of 0x20000 is cut by 0x20000.
        const unsigned cut = unsigned(tail < surplus ? tail : surplus);
        if (cut && g_memorySystem.TrimArena(a, cut)) {
            m_size -= cut;
            m_reservedTotal -= cut;
            m_freeReserve -= cut < m_freeReserve ? cut : m_freeReserve;
            given = true;
            if (tail >= surplus) break;
            surplus -= cut;
        }
    }
    return given;
}

// An explicit trim ignores the threshold that Deallocate applies, but still respects the remainder
// and the minimum size.
bool MemoryPageAllocator::Trim() {
    ClearUncommittedArenas();
    return TrimArenas();
}

bool MemoryPageAllocator::Reset(bool trim) {
    if (!IsActivated()) return false;
    ClearUncommittedArenas();
    // Committed runs go back, from the top of the committed extent down.
    if (m_table.m_committedEnd > m_table.m_lowestCommitted) {
        struct Run {
            uint64_t address, length;
        };
        // WalkRuns goes upwards only, so the committed runs are collected first and then
        // decommitted in reverse.
        std::vector<Run> committed;
        WalkRuns(m_table.m_lowestCommitted, m_table.m_committedEnd, true,
                 [&](unsigned state, uint64_t a, uint64_t length, unsigned) {
                     if (state & 2) committed.push_back({a, length});
                 });
        for (size_t i = committed.size(); i-- > 0;)
            CommitRange(committed[i].address, committed[i].length, false);
    }
    bool result = m_table.Reset();
    // A lowest address of all ones and an end of 0 form an empty extent, which the first mark
    // replaces whatever its address.
    m_table.m_lowestReserved = m_table.m_lowestCommitted = 0xFFFFFFFFu;
    m_table.m_reservedEnd = m_table.m_committedEnd = 0;
    // With no marks left, the table may again slide to wherever the next range lies.
    m_table.m_flags &= ~MemoryPageTable<MemoryMessager>::kPlaced;
    if (trim) TrimArenas();
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryPagerArenaItem& a = m_arenas[i];
        // Arenas with the reserved flag are released whether or not a trim was asked for. The
        // others stay in the list with nothing committed.
        if (a.m_flags & kMemoryPagerArenaReserved) {
            m_size -= a.m_reservedSize;
            UnreserveWithRetry(a, true);
            RemoveArenaAt(i);
        } else {
            a.m_committedSize = 0;
        }
    }
    // Whatever size is left is now wholly uncommitted, so all of it counts as free reserve.
    m_freeReserve = m_size;
    // The table was emptied above, so the remaining arenas must be marked as reserved again or
    // FindFreeRun would not see their pages.
    for (unsigned i = 0; i < m_arenaCount; ++i)
        if (!MarkPages(uintptr_t(m_arenas[i].m_base), m_arenas[i].m_reservedSize, kReservedPattern,
                       kFullMask))
            result = false;
    m_statistics.Clear();
    return result;
}

}  // namespace Memory
