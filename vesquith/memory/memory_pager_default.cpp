// The default pager: arena reservation, page-table set-up, reports and teardown.
#include "memory/memory_pager_default.h"

#include <cstdarg>

namespace Memory {

// Runs the default pager from reservation to teardown. Arenas from the caller or the system sit in
// one array sorted by address, and a page table records the state of their pages. Activate
// reserves what is missing, sets up the table from the lowest arena and marks the pages reserved;
// Deactivate reports leftovers while the table is still filled, then empties it and returns the
// system's arenas. Size and fragmentation queries are worked out from the table's runs or its
// range limits. Clean works only on an inactive pager, so the pager's destructor deactivates
// first.
MemoryPageAllocator::MemoryPageAllocator(MemoryPager* self) : m_self(self) {
    m_messager.m_owner = self;
    m_table.m_messager = &m_messager;
    m_formatter.SetDefaultFormatSpecifier(g_memoryStringDefaultPagerFormatSpecifier);
}

MemoryPageAllocator::~MemoryPageAllocator() {
    MemoryNewBootstrap::operator delete[](m_arenas);
}

unsigned MemoryPageAllocator::GetFlags() const {
    return m_lock.m_flags | m_messager.m_level | m_arenaFlags | m_table.m_flags |
           m_statistics.m_flags | m_fillerFlags | m_ownFlags;
}

// Deals one flag word out to the parts, each of which keeps its own bits; GetFlags joins them
// again. Every part is overwritten, so a live pager needs its activated and kPlaced bits in f, and
// bits that no part keeps are dropped although the result is true.
bool MemoryPageAllocator::SetFlags(unsigned f) {
    m_table.m_flags = f & (kMemoryPoolActivated | MemoryPageTable<MemoryMessager>::kPlaced);
    m_ownFlags = f & (kMemoryPoolActivated | kMemoryPoolStatisticsShortOnDeactivate |
                      kMemoryPoolStatisticsLongOnDeactivate);
    m_arenaFlags = f & kMemoryPoolFixedSize;
    m_lock.m_flags = f & (kMemoryPoolUseLock | kMemoryPoolLockDisabled);
    m_fillerFlags = f & (kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks);
    m_messager.m_level = f & kMemoryMessageLevelMask;
    m_statistics.m_flags = f & kMemoryStatisticsFlagMask;
    return true;
}

// Changes just the bits in f that some part keeps, and returns false if none does.
// kMemoryPoolActivated lives in both the table's and the pager's own word, so both change
// together.
bool MemoryPageAllocator::SetFlag(unsigned f, bool on) {
    bool touched = false;
    auto part = [&](unsigned& word, unsigned kept) {
        if (!(f & kept)) return;
        word = on ? word | (f & kept) : word & ~(f & kept);
        touched = true;
    };
    part(m_table.m_flags, kMemoryPoolActivated | MemoryPageTable<MemoryMessager>::kPlaced);
    part(m_ownFlags, kMemoryPoolActivated | kMemoryPoolStatisticsShortOnDeactivate |
                         kMemoryPoolStatisticsLongOnDeactivate);
    part(m_arenaFlags, kMemoryPoolFixedSize);
    part(m_lock.m_flags, kMemoryPoolUseLock | kMemoryPoolLockDisabled);
    part(m_fillerFlags, kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks);
    part(m_messager.m_level, kMemoryMessageLevelMask);
    part(m_statistics.m_flags, kMemoryStatisticsFlagMask);
    return touched;
}

bool MemoryPageAllocator::AppendArena(const MemoryPagerArenaItem& item) {
    if (m_arenaCount == m_arenaCapacity) {
        const unsigned capacity = m_arenaCapacity ? m_arenaCapacity * 2 : 4;
        auto* table = static_cast<MemoryPagerArenaItem*>(
            MemoryNewBootstrap::operator new[](capacity * sizeof(MemoryPagerArenaItem)));
        if (!table) return false;
        for (unsigned i = 0; i < capacity; ++i)
            table[i] = i < m_arenaCount ? m_arenas[i] : MemoryPagerArenaItem();
        MemoryNewBootstrap::operator delete[](m_arenas);
        m_arenas = table;
        m_arenaCapacity = capacity;
    }
    // Arenas stay in address order.
    unsigned at = m_arenaCount;
    // Inserts from the back: with bases 0x10000 and 0x30000 held, 0x20000 moves the last one up
    // and lands at index 1. IsMemoryOwner's binary search and the use of m_arenas[0] as the lowest
    // arena in Activate rely on this order.
    while (at > 0 && uintptr_t(m_arenas[at - 1].m_base) > uintptr_t(item.m_base)) {
        m_arenas[at] = m_arenas[at - 1];
        --at;
    }
    m_arenas[at] = item;
    ++m_arenaCount;
    return true;
}

void MemoryPageAllocator::RemoveArenaAt(unsigned index) {
    for (unsigned i = index; i + 1 < m_arenaCount; ++i) m_arenas[i] = m_arenas[i + 1];
    m_arenas[--m_arenaCount] = MemoryPagerArenaItem();
}

bool MemoryPageAllocator::AddArena(void* base, unsigned size, unsigned flags) {
    if (!base || !MemoryFitsAddressWord(base, size)) return false;
    MemoryPagerArenaItem item;
    item.m_reservedSize = size;
    item.m_base = base;
    // Without the reserved bit, RemoveArena and UnreserveArenas do not hand the caller's memory to
    // the system.
    item.m_flags = flags & ~kMemoryPagerArenaReserved;
    if (!AppendArena(item)) return false;
    m_size += size;
    m_freeReserve += size;
    return true;
}

bool MemoryPageAllocator::RemoveArena(unsigned index) {
    if (index >= m_arenaCount) return false;
    MemoryPagerArenaItem& a = m_arenas[index];
    m_size -= a.m_reservedSize;
    m_freeReserve -= a.m_reservedSize < m_freeReserve ? a.m_reservedSize : m_freeReserve;
    bool result = true;
    if (a.m_flags & kMemoryPagerArenaReserved) result = UnreserveWithRetry(a, true);
    // Comes last because a refers to the slot being closed up. The arena leaves the array even if
    // the system would not take it back; result tells of that.
    RemoveArenaAt(index);
    return result;
}

bool MemoryPageAllocator::ReserveArena(unsigned size) {
    for (int attempt = 0;; ++attempt) {
        MemoryPagerArenaItem item;
        if (g_memorySystem.ReserveArena(item, size)) {
            if (!MemoryFitsAddressWord(item.m_base, item.m_reservedSize) || !AppendArena(item)) {
                // An arena that does not fit the address word or cannot be listed goes straight
                // back, since nothing would record it for a later release.
                g_memorySystem.UnreserveArena(item);
                return false;
            }
            m_reservedTotal += item.m_reservedSize;
            return true;
        }
        MemoryInformation info(kMemoryInformationAddress | kMemoryInformationSize, nullptr, size, 0,
                               0, kMemoryNoID);
        const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonSystemAllocate, info, attempt,
            "System reserve memory failed, address 0x%08x, size 0x%08x.", 0u, size);
        // The handler alone ends the retries, with attempt rising by one each time. Any answer
        // other than retry and none yields true without a new arena, so a true result does not
        // prove that memory was reserved.
        if (response == kMemoryErrorResponseRetry) continue;
        return response != kMemoryErrorResponseNone;
    }
}

bool MemoryPageAllocator::Activate() {
    if (IsActivated()) return true;
    m_statistics.Clear();
    const unsigned page = m_table.m_pageSize;
    g_memorySystem.m_pageSize = page;
    if (m_maximumSize) g_memorySystem.m_maximumSize = m_maximumSize;
    g_memorySystem.Activate();
    m_canExtend = g_memorySystem.SupportsArenaExtension();
    // Takes the largest of size, minimum and growth, capped by a nonzero maximum. With 0x18000
    // wanted, nothing held and a region size of 0x10000, the reservation below is 0x20000.
    uint64_t wanted = m_size;
    if (m_minimumSize > wanted) wanted = m_minimumSize;
    if (m_growthSize > wanted) wanted = m_growthSize;
    if (m_maximumSize && wanted > m_maximumSize) wanted = m_maximumSize;
    uint64_t held = 0;
    for (unsigned i = 0; i < m_arenaCount; ++i) held += m_arenas[i].m_reservedSize;
    if (wanted > held || m_arenaCount == 0) {
        uint64_t reserve =
            MemoryRoundUp(wanted > held ? wanted - held : 0, g_memorySystem.m_regionSize);
        if (reserve && reserve <= 0xFFFFFFFFu && !ReserveArena(unsigned(reserve))) return false;
    }
    // The pager's size covers its arenas.
    held = 0;
    for (unsigned i = 0; i < m_arenaCount; ++i) held += m_arenas[i].m_reservedSize;
    if (held > m_size && held <= 0xFFFFFFFFu) m_size = unsigned(held);
    m_freeReserve = unsigned(held);
    // Geometry: pages of the maximum size, or of the first arena.
    uint64_t pages;
    if (m_maximumSize)
        pages = MemoryRoundUp(m_maximumSize, page) / page;
    else
        pages = m_arenaCount ? m_arenas[0].m_reservedSize / page : 0;
    // m_arenas[0] has the lowest base, so no arena starts below the table's base. With no maximum
    // and no arena, pages is 0 and Configure assumes 4096.
    m_table.Configure(page, pages, m_arenaCount ? uintptr_t(m_arenas[0].m_base) : 0,
                      m_maximumSize ? MemoryRoundUp(m_maximumSize, page) : 0);
    for (unsigned i = 0; i < m_arenaCount; ++i) {
        const MemoryPagerArenaItem& a = m_arenas[i];
        // 0x55555555 puts 01, reserved and free, into each page's pair, and the full mask replaces
        // both bits.
        if (!MarkPages(uintptr_t(a.m_base), a.m_reservedSize, 0x55555555u, 0xFFFFFFFFu))
            return false;
    }
    if (!m_lock.Activate()) return false;
    m_table.m_flags |= kMemoryPoolActivated;
    m_ownFlags |= kMemoryPoolActivated;
    return true;
}

// Goes backwards because RemoveArenaAt shifts the later entries down. Arenas from AddArena are
// skipped and stay listed. refused is only ever set here, so the caller has to start it at false;
// a refused arena is dropped from the array all the same.
bool MemoryPageAllocator::UnreserveArenas(bool& refused) {
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryPagerArenaItem& a = m_arenas[i];
        if (!(a.m_flags & kMemoryPagerArenaReserved)) continue;
        const unsigned size = a.m_reservedSize;
        void* base = a.m_base;
        m_size -= size;
        m_reservedTotal -= size;
        for (int attempt = 0;; ++attempt) {
            if (g_memorySystem.UnreserveArena(a)) break;
            MemoryInformation info(0x4 | kMemoryInformationAddress | kMemoryInformationSize, base,
                                   size, 0, 0, kMemoryNoID);
            const MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
                kMemorySeverityError, kMemoryErrorReasonDeallocate, info, attempt,
                "System unreserve memory failed, address 0x%08x, size 0x%08x.",
                MemoryAddressWord(base), size);
            if (response == kMemoryErrorResponseRetry) continue;
            if (response == kMemoryErrorResponseNone) refused = true;
            break;
        }
        RemoveArenaAt(i);
    }
    return !refused;
}

bool MemoryPageAllocator::Deactivate() {
    bool result = true;
    if (!(GetFlags() & kMemoryPoolActivated)) return true;
    // State 0 under mask 2 asks whether no page has its committed bit set; if so, the arena's
    // committed size is cleared. This has to happen before m_table.Reset, after which every page
    // would pass.
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryPagerArenaItem& a = m_arenas[i];
        if (a.m_committedSize &&
            m_table.GetPageRangeState(a.m_base, a.m_reservedSize, 0, 2) == a.m_reservedSize)
            a.m_committedSize = 0;
    }
    const unsigned flags = GetFlags();
    // The short statistics and the walk below read the page table, so they come before its reset.
    if (flags & kMemoryPoolStatisticsShortOnDeactivate) DisplayStatisticsShort(true);
    if (flags & kMemoryPoolStatisticsLongOnDeactivate) DisplayStatisticsLong(nullptr);
    if (m_statistics.m_netAllocatedSize != 0) {
        m_messager.DispatchFormattedMessage(kMemorySeverityError,
                                            "Deactivating pager %s with outstanding allocations:\n",
                                            m_name.Get());
        if (m_messager.Passes(kMemorySeverityError)) {
            const unsigned objectId = m_objectId;
            WalkRuns(m_table.m_lowestReserved, m_table.m_reservedEnd, true,
                     [&](unsigned state, uint64_t a, uint64_t length, unsigned ordinal) {
                         MemoryInformation info(g_memoryPageStateKinds[state] | 0xD80,
                                                reinterpret_cast<void*>(uintptr_t(a)),
                                                unsigned(length), 0, ordinal, objectId);
                         if (!MemoryCriteria().IsMatch(info)) return;
                         char* text = MemoryFormatter::FormatMemoryMessage(
                             nullptr, 128, info, g_memoryStringDefaultPagerFormatSpecifier);
                         if (text)
                             m_messager.DispatchMemoryError(
                                 kMemorySeverityDisplay, kMemoryErrorReasonMessage, info, 0, text);
                     });
        }
    }
    if (!m_lock.Deactivate()) result = false;
    if (!m_table.Reset()) result = false;
    // An empty range is kept as lowest 0xFFFFFFFF and end 0, for which GetUnusedSize,
    // GetUnallocatedSize and GetLargestAvailableBlockSize return 0 without a walk.
    m_table.m_lowestReserved = m_table.m_lowestCommitted = 0xFFFFFFFFu;
    m_table.m_reservedEnd = m_table.m_committedEnd = 0;
    m_table.m_flags &= ~(kMemoryPoolActivated | MemoryPageTable<MemoryMessager>::kPlaced);
    bool refused = false;
    if (!UnreserveArenas(refused)) result = false;
    m_reservedTotal = m_size;
    g_memorySystem.Deactivate();
    // Also clears the two statistics-on-deactivate requests; they have to be set again for the
    // next activation.
    m_ownFlags = 0;
    return result;
}

bool MemoryPageAllocator::Clean() {
    if (IsActivated()) return false;
    bool refused = false;
    UnreserveArenas(refused);
    m_size = 0;
    m_reservedTotal = 0;
    // Arenas from AddArena are forgotten here without being released; they remain the caller's.
    m_arenaCount = m_arenaCapacity = 0;
    MemoryNewBootstrap::operator delete[](m_arenas);
    m_arenas = nullptr;
    return !refused;
}

bool MemoryPageAllocator::IsMemoryOwner(const void* address) const {
    const uintptr_t at = uintptr_t(address);
    auto inside = [&](const MemoryPagerArenaItem& a) {
        return at >= uintptr_t(a.m_base) && at < uintptr_t(a.m_base) + a.m_reservedSize;
    };
    // The binary search needs the address order kept by AppendArena and arenas that do not
    // overlap. With 8 arenas it first looks at index 4; an address past the end of an arena moves
    // the search to the right.
    if (m_arenaCount > 7) {
        unsigned low = 0, high = m_arenaCount;
        while (low < high) {
            const unsigned mid = (low + high) / 2;
            if (at < uintptr_t(m_arenas[mid].m_base))
                high = mid;
            else if (inside(m_arenas[mid]))
                return true;
            else
                low = mid + 1;
        }
        return false;
    }
    for (unsigned i = m_arenaCount; i-- > 0;)
        if (inside(m_arenas[i])) return true;
    return false;
}

// Counts just the tail above the last committed page: reserved up to 0x500000 and committed up to
// 0x440000 gives 0xC0000. Free pages lower down are left to GetFragmentationSize.
unsigned MemoryPageAllocator::GetUnusedSize() const {
    const uint64_t end = m_table.m_reservedEnd;
    if (end == 0 || end <= m_table.m_lowestReserved) return 0;
    // With nothing committed, the whole reserved range is unused.
    const uint64_t committed =
        m_table.m_committedEnd ? m_table.m_committedEnd : m_table.m_lowestReserved;
    return end > committed ? unsigned(end - committed) : 0;
}

unsigned MemoryPageAllocator::GetUnallocatedSize() const {
    if (m_table.m_reservedEnd <= m_table.m_lowestReserved) return 0;
    uint64_t sum = 0;
    WalkRuns(m_table.m_base, m_table.m_reservedEnd, false,
             [&](unsigned state, uint64_t, uint64_t length, unsigned) {
                 if (state == kMemoryPageReservedFree) sum += length;
             });
    return unsigned(sum);
}

unsigned MemoryPageAllocator::GetLargestAvailableBlockSize() const {
    if (m_table.m_reservedEnd <= m_table.m_lowestReserved) return 0;
    uint64_t largest = 0;
    WalkRuns(m_table.m_base, m_table.m_reservedEnd, false,
             [&](unsigned state, uint64_t, uint64_t length, unsigned) {
                 if (state == kMemoryPageReservedFree && length > largest) largest = length;
             });
    return unsigned(largest);
}

// A free run counts once an in-use run follows it: in use, free 0x3000, in use, free 0x5000 gives
// 0x3000, as the last run has nothing after it.
unsigned MemoryPageAllocator::GetFragmentationSize() const {
    if (m_table.m_committedEnd == 0) return 0;
    uint64_t sum = 0, lastFree = 0;
    WalkRuns(m_table.m_base, m_table.m_committedEnd, false,
             [&](unsigned state, uint64_t, uint64_t length, unsigned) {
                 if (state == kMemoryPageReservedFree) lastFree = length;
                 if (state == kMemoryPageInUse) {
                     sum += lastFree;
                     lastFree = 0;
                 }
             });
    return unsigned(sum);
}

bool MemoryPageAllocator::DisplayStatisticsShort(bool heading) {
    MemoryDisplayPagerShort(m_messager, heading, m_name.Get(), m_size,
                            m_statistics.m_netAllocatedSize, GetUnallocatedSize(), m_arenaCount);
    return true;
}

bool MemoryPageAllocator::DisplayStatisticsLong(const char* title) {
    MemoryDisplayPagerLong(m_messager, *m_self, title, GetFlags());
    return true;
}

// Works on runs, not single pages: criteria sees a run's address, length and ordinal, and one
// message is dispatched for each run that matches.
bool MemoryPageAllocator::DisplayMemoryInformation(const MemoryCriteria& criteria,
                                                   const char* format) {
    if (!format) format = g_memoryStringDefaultPagerFormatSpecifier;
    const unsigned objectId = m_objectId;
    if (m_table.m_reservedEnd > m_table.m_lowestReserved)
        WalkRuns(m_table.m_lowestReserved, m_table.m_reservedEnd, true,
                 [&](unsigned state, uint64_t a, uint64_t length, unsigned ordinal) {
                     MemoryInformation info(g_memoryPageStateKinds[state] | 0xD80,
                                            reinterpret_cast<void*>(uintptr_t(a)), unsigned(length),
                                            0, ordinal, objectId);
                     if (!criteria.IsMatch(info)) return;
                     char text[256];
                     MemoryFormatter::FormatMemoryMessage(text, sizeof(text) - 1, info, format);
                     m_messager.DispatchMemoryError(kMemorySeverityDisplay,
                                                    kMemoryErrorReasonMessage, info, 0, text);
                 });
    return true;
}

// Clean refuses while the pager is active, hence the order. The results are ignored, as a
// destructor has no way to return them.
MemoryPagerDefault::~MemoryPagerTemplate() {
    if (m_allocator.IsActivated()) m_allocator.Deactivate();
    m_allocator.Clean();
    m_allocator.m_table.Clean();
    m_allocator.m_name.Clear();
}

// va_end must run in the function that called va_start, so the response waits in r until the list
// is closed.
MemoryErrorResponse MemoryPagerDefault::FormatMemoryError(MemorySeverity severity,
                                                          MemoryErrorReason reason,
                                                          const MemoryInformation& info,
                                                          int attempt, const char* format, ...) {
    va_list args;
    va_start(args, format);
    MemoryErrorResponse r =
        m_allocator.m_messager.FormatMemoryError(severity, reason, info, attempt, format, args);
    va_end(args);
    return r;
}

MemoryErrorResponse MemoryPagerDefault::FormattedMessage(MemorySeverity severity,
                                                         const char* format, ...) {
    va_list args;
    va_start(args, format);
    MemoryErrorResponse r = m_allocator.m_messager.FormattedMessage(severity, format, args);
    va_end(args);
    return r;
}

// Call before Activate, which derives the rest of the geometry from m_pageSize; a change
// afterwards leaves the spans and word sizes as they were. The table's masks use m_pageSize - 1,
// so the size has to be a power of two, such as 0x2000 with shift 13.
bool MemoryPagerDefault::SetPageSize(unsigned size) {
    if (size == 0) size = 0x1000;
    // The shift is the position of the lowest set bit (0 for an odd size).
    m_allocator.m_table.m_pageSize = size;
    m_allocator.m_table.m_pageShift = unsigned(__builtin_ctz(size));
    return true;
}

}  // namespace Memory
