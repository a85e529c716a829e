// The generic allocator: free cache, carving from arena tops, arena sources, handles.
#include "memory/memory_allocator_generic.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "memory/memory_system.h"

namespace Memory {

namespace {

// Sizes and arena totals are 32-bit fields, so sums that might pass them are formed in 64 bits and
// compared with this limit before they are narrowed.
constexpr uint64_t kWordLimit = 0xFFFFFFFFull;

// A unit of 0 means no rounding, which also keeps the division defined. With a unit of 8, 100
// becomes 96.
uint64_t RoundDown(uint64_t value, uint64_t unit) {
    return unit ? value / unit * unit : value;
}

// The position of the highest set bit, so 256 gives 31 - 23 = 8. The value must not be 0, for
// which __builtin_clz is undefined.
unsigned Log2(uint32_t value) {
    return 31 - unsigned(__builtin_clz(value));
}

}  // namespace

MemoryAllocatorGeneric::MemoryAllocatorGeneric(MemoryPool* self) : m_self(self) {
    m_messager.m_owner = self;
}

MemoryAllocatorGeneric::~MemoryAllocatorGeneric() {
    Destroy();
}

// ---- Flags and state ------------------------------------------------------------------

bool MemoryAllocatorGeneric::IsActivated() const {
    // The activated bit is kept in several flag words, and the pool counts as active while any one
    // of them still carries it. Whoever turns the pool off must therefore clear it in all of these
    // words, as Deactivate does.
    return (m_lock.m_flags | m_messager.m_level | m_arenaFlags | m_handleFlags |
            m_statistics.m_flags | m_activated) &
           kMemoryPoolActivated;
}

unsigned MemoryAllocatorGeneric::GetFlags() const {
    // Bit 0 of the cache word is an internal mark that the free lists are set up, not a pool flag,
    // so it is masked out of the answer.
    return m_activated | m_lock.m_flags | m_arenaFlags | (m_cacheFlags & ~1u) | m_messager.m_level |
           m_handleFlags | m_statistics.m_flags;
}

bool MemoryAllocatorGeneric::SetFlags(unsigned f) {
    // Replaces the whole flag state: a flag missing from `f` is turned off. Each part receives the
    // flags it acts on, and all but the cache word also get the activated bit.
    m_activated = f & kMemoryPoolActivated;
    m_lock.m_flags = f & (kMemoryPoolUseLock | kMemoryPoolLockDisabled | kMemoryPoolActivated);
    m_arenaFlags = f & (kMemoryPoolFixedSize | kMemoryPoolActivated);
    // Bit 0 survives the replacement, since losing it would make the next Activate empty free
    // lists that may still be in use.
    m_cacheFlags = (m_cacheFlags & 1u) | (f & kMemoryPoolDelayFree);
    m_messager.m_level = f & (kMemoryMessageLevelMask | kMemoryPoolActivated);
    m_handleFlags = f & (kMemoryPoolCompactable | kMemoryPoolActivated);
    m_statistics.m_flags = f & (kMemoryStatisticsFlagMask | kMemoryPoolActivated);
    return true;
}

bool MemoryAllocatorGeneric::SetFlag(unsigned f, bool on) {
    bool touched = false;
    // The lock, arena, messager and handle-master words take the whole mask.
    auto whole = [&](unsigned& word, unsigned kept) {
        // `kept` decides whether the word is touched at all; after that all of `f` goes in or out.
        // Setting the lock and fixed-size flags in one call thus puts both bits into both words,
        // and clearing them needs the same reach.
        if (!(f & kept)) return;
        word = on ? word | f : word & ~f;
        touched = true;
    };
    // Stores just the bits the part knows, so foreign bits in `f` leave this word alone.
    auto own = [&](unsigned& word, unsigned kept) {
        if (!(f & kept)) return;
        word = on ? word | (f & kept) : word & ~(f & kept);
        touched = true;
    };
    own(m_activated, kMemoryPoolActivated);
    whole(m_lock.m_flags, kMemoryPoolUseLock | kMemoryPoolLockDisabled);
    whole(m_arenaFlags, kMemoryPoolFixedSize);
    own(m_cacheFlags, kMemoryPoolDelayFree);
    whole(m_messager.m_level, kMemoryMessageLevelMask);
    whole(m_handleFlags, kMemoryPoolCompactable);
    own(m_statistics.m_flags, kMemoryStatisticsFlagMask);
    // False tells the caller that no part knows any of the bits in `f`.
    return touched;
}

bool MemoryAllocatorGeneric::SetDefaultAlignment(MemoryAlignment alignment) {
    // The granularity fixes where the payload starts in a block, so changing it under live blocks
    // would make their payload pointers lead to the wrong headers.
    if (IsActivated()) {
        m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
            "%s cannot be called when the object is not deactivated.",
            "MemoryAllocatorGeneric::SetDefaultAlignment");
        return false;
    }
    // Alignments below 8 are raised to 8. The payload offset equals the granularity, so a larger
    // alignment also widens the space kept for the header.
    const unsigned a = alignment >= 8 ? alignment : 8;
    m_granularity = m_payloadOffset = a;
    // A free block holds an 8-byte header, two 4-byte links and a 4-byte footer, 20 bytes in all.
    // 24 rounded up to the alignment covers that: 24 for an alignment of 8, 32 for 16. A smaller
    // rest could not stand as a free block.
    m_minimumSplitSize = m_minimumGap = unsigned(MemoryRoundUp(24, a));
    return true;
}

unsigned MemoryAllocatorGeneric::GetUnallocatedSize() const {
    // Either counter may hold the kMemoryNotProvided mark. It must not enter the sum, so the other
    // counter is answered alone.
    if (m_cachedBytes == kMemoryNotProvided) return m_unusedSize;
    if (m_unusedSize == kMemoryNotProvided) return m_cachedBytes;
    return m_cachedBytes + m_unusedSize;
}

unsigned MemoryAllocatorGeneric::PageSize() const {
    // The pool's own pager decides first, then the default pager, then the system. Rounding for a
    // pager's allocation and its release both use this answer, so it has to stay the same between
    // the two.
    if (m_pager) return m_pager->GetPageSize();
    if (g_pDefaultPager) return g_pDefaultPager->GetPageSize();
    return g_memorySystem.m_pageSize;
}

// ---- Block helpers ---------------------------------------------------------------------

uint32_t* MemoryAllocatorGeneric::HandleWord(MemoryHeader8* block, unsigned requested) const {
    // A pool that puts extra words behind the payload supplies this hook, and its answer replaces
    // the plain layout below.
    if (m_handleWordOf) return m_handleWordOf(*this, block);
    // With a granularity of 8 and 10 requested bytes the word lies 8 + 12 = 20 bytes behind the
    // block start. The place depends on the requested size, so it must be found before that size
    // changes.
    return reinterpret_cast<uint32_t*>(block->Bytes() + m_granularity +
                                       MemoryRoundUp(requested, 4));
}

// Writes a complete free block, but does not put it on a list; the caller hands it to
// AddCachedMemoryBlock or back to the arena. The bits are written afresh, so slack and the
// below-free flag start at zero, and a caller whose lower neighbour is free must set that flag
// again.
MemoryHeader8* MemoryAllocatorGeneric::MakeFreeBlock(char* at, unsigned size, unsigned index) {
    MemoryHeader8* block = MemoryHeader8::At(at);
    block->m_size = size;
    block->m_bits = (index & MemoryHeader8::kIndexMask) |
                    (uint32_t(MemoryHeader8::kStateFree) << MemoryHeader8::kStateShift);
    block->Prev() = block->Next() = 0;
    block->WriteFooter();
    return block;
}

// Cuts a block that is already off its list and caches the part behind `keep`. The caller checks
// first that the rest reaches m_minimumSplitSize, since a smaller tail would have no room for its
// links and footer.
inline void MemoryAllocatorGeneric::SplitTail(MemoryHeader8* block, unsigned keep) {
    const unsigned rest = block->m_size - keep;
    block->m_size = keep;
    MemoryHeader8* tail = MakeFreeBlock(block->Bytes() + keep, rest, block->Index());
    AddCachedMemoryBlock(tail);
}

// Puts a block on the free lists after joining it with free neighbours, so that no two listed
// blocks lie side by side. The block may come from a free, a split or an alignment gap, and need
// not have valid links or a footer yet.
bool MemoryAllocatorGeneric::AddCachedMemoryBlock(MemoryHeader8* block) {
    block->m_bits = (block->m_bits & 0x0F800FFFu) |
                    (uint32_t(MemoryHeader8::kStateFree) << MemoryHeader8::kStateShift);
    block->Prev() = block->Next() = 0;
    block->WriteFooter();
    // The upper neighbour must know that the block below it is free, or freeing it later would not
    // join the two. There is a header to write to even at an arena's top, because a fence stands
    // there.
    block->Above()->SetBelowFree(true);
    // Join the free block below; the seam (old footer, header, links) takes the fill below it.
    if (block->BelowFree()) {
        // The flag says that the lower block is free, and IsLinked then confirms that it is on a
        // list. A block that is not listed must not be unlinked or absorbed.
        MemoryHeader8* below = block->Below();
        if (IsLinked(below)) {
            // Lists are chosen by size, so the neighbour leaves its list before its size changes.
            Unlink(below);
            // The seam starts at the lower block's old footer. Its 20 bytes are that footer (4),
            // this block's header (8) and its links (8), which all end up in the middle of the
            // joined block. The byte just before the footer supplies the fill.
            char* seam = below->Bytes() + below->m_size - 4;
            below->m_size += block->m_size;
            below->SetSlack(0);
            std::memset(seam, static_cast<unsigned char>(seam[-1]), 20);
            below->WriteFooter();
            block = below;
        }
    }
    MemoryHeader8* above = block->Above();
    // The same join upwards. The upper block's end does not move, so the flag in the block behind
    // it is already right, and the new footer lands on the old one with the larger size.
    if (IsLinked(above)) {
        Unlink(above);
        char* seam = block->Bytes() + block->m_size - 4;
        block->m_size += above->m_size;
        std::memset(seam, static_cast<unsigned char>(seam[-1]), 20);
        block->WriteFooter();
    }
    // Linked once, after both joins, so that the list matches the final size.
    Link(block);
    return true;
}

// Best fit within the class of the size, otherwise the first block of the next higher class in
// use. The result is off its list but still marked free; FindBlock marks it allocated.
[[gnu::always_inline]] inline MemoryHeader8* MemoryAllocatorGeneric::SearchCache(
    unsigned blockSize) {
    const unsigned c = ClassOf(blockSize);
    MemoryHeader8* best = nullptr;
    for (MemoryHeader8* h = m_lists[c]; h; h = MemoryHeader8::FromWord(h->Next())) {
        if (h->m_size == blockSize) {
            best = h;
            break;
        }
        if (h->m_size > blockSize && (!best || h->m_size < best->m_size)) best = h;
    }
    if (!best) {
        // Shifting right and back clears the bits up to class `c`: for c = 3, bits 0 to 3 go. The
        // test before it spares the last class, which has none above it, an oversized shift.
        const uint64_t above = c + 1 < kClassCount ? m_nonEmptyLists >> (c + 1) << (c + 1) : 0;
        if (!above) return nullptr;
        // Blocks of a higher class are larger than the request, so the first one will do and no
        // search is needed.
        best = m_lists[__builtin_ctzll(above)];
    }
    Unlink(best);
    // A smaller rest stays with the block and later counts as slack. With a minimum of 24, a
    // 64-byte block taken for 48 bytes is not split, as 16 bytes are left.
    if (best->m_size - blockSize >= m_minimumSplitSize) SplitTail(best, blockSize);
    return best;
}

MemoryHeader8* MemoryAllocatorGeneric::AllocateAlignedMemoryBlock(unsigned blockSize,
                                                                  MemoryAlignment alignment) {
    // With delayed freeing cached blocks are not reused here; the null answer sends the caller on
    // to carve fresh memory.
    if (m_cacheFlags & kMemoryPoolDelayFree) return nullptr;
    if (alignment <= m_granularity) return SearchCache(blockSize);
    // The payload has to be aligned, not the block start, so the header space is added before the
    // test.
    auto aligned = [&](MemoryHeader8* h) {
        return (uintptr_t(h->Bytes()) + m_granularity) % alignment == 0;
    };
    const unsigned c = ClassOf(blockSize);
    MemoryHeader8* best = nullptr;
    for (MemoryHeader8* h = m_lists[c]; h; h = MemoryHeader8::FromWord(h->Next())) {
        if (!aligned(h) || h->m_size < blockSize) continue;
        if (h->m_size == blockSize) {
            best = h;
            break;
        }
        if (!best || h->m_size < best->m_size) best = h;
    }
    if (!best) {
        const uint64_t above = c + 1 < kClassCount ? m_nonEmptyLists >> (c + 1) << (c + 1) : 0;
        if (above) {
            // One list is searched here, the lowest class in use above `c`. Its blocks are large
            // enough, so just the alignment is tested; if none fits, the wide search below
            // follows.
            for (MemoryHeader8* h = m_lists[__builtin_ctzll(above)]; h;
                 h = MemoryHeader8::FromWord(h->Next()))
                if (aligned(h)) {
                    best = h;
                    break;
                }
        }
    }
    if (best) {
        Unlink(best);
        if (best->m_size - blockSize >= m_minimumSplitSize) SplitTail(best, blockSize);
        return best;
    }
    // The lead computed below is less than alignment + m_minimumSplitSize, so a block of this size
    // holds the lead and the request wherever it happens to lie.
    const uint64_t wide = uint64_t(blockSize) + alignment + m_minimumSplitSize;
    if (wide > kWordLimit) return nullptr;
    MemoryHeader8* h = SearchCache(unsigned(wide));
    if (!h) return nullptr;
    const unsigned misalignment = unsigned((uintptr_t(h->Bytes()) + m_granularity) % alignment);
    // The lead becomes a free block of its own and so must reach the minimum size. For alignment
    // 32 and a minimum of 24, a misalignment of 8 gives a lead of 24, while 16 gives 16, which is
    // raised to 48. An aligned payload still gets a lead of at least the alignment.
    unsigned lead = alignment - misalignment;
    while (lead < m_minimumSplitSize) lead += alignment;
    MemoryHeader8* block = MemoryHeader8::At(h->Bytes() + lead);
    block->m_size = h->m_size - lead;
    // Marked allocated at once: the lead block's merge must not take it for a free neighbour.
    block->m_bits = (h->Index() & MemoryHeader8::kIndexMask) | MemoryHeader8::kBelowFree |
                    (uint32_t(MemoryHeader8::kStateAllocated) << MemoryHeader8::kStateShift);
    // Index and below-free flag are read out before MakeFreeBlock writes a new header over the old
    // one at the same address.
    const unsigned index = h->Index();
    const bool leadBelowFree = h->BelowFree();
    MemoryHeader8* leadBlock = MakeFreeBlock(h->Bytes(), lead, index);
    leadBlock->SetBelowFree(leadBelowFree);
    // The aligned part already has its size and state by now, because the join looks at the block
    // above the lead through that very header.
    AddCachedMemoryBlock(leadBlock);
    if (block->m_size - blockSize >= m_minimumSplitSize) SplitTail(block, blockSize);
    return block;
}

// ---- Arenas and their sources ------------------------------------------------------------

inline MemoryArenaItem* MemoryAllocatorGeneric::ArenaWithTop(const char* end) {
    // Apart and none empty, only the arena that holds the byte below `end` can have its top
    // there, unless it ends at `end` too, where the next one may start.
    if (m_arenasApart)
        if (MemoryArenaItem* a = ArenaContaining(end - 1)) {
            const char* base = static_cast<const char*>(a->m_base);
            // Strictly inside an arena the answer is final, either this one or none. For an arena
            // at 0x1000 of size 0x1000, an end of 0x1800 is settled here, but 0x2000 goes on to
            // the loop.
            if (end < base + a->m_size) return base + a->m_used == end ? a : nullptr;
        }
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryArenaItem& a = m_arenas[i];
        if (static_cast<char*>(a.m_base) + a.m_used == end) return &a;
    }
    return nullptr;
}

MemoryArenaItem* MemoryAllocatorGeneric::SearchArenas(const void* p) {
    const uintptr_t at = uintptr_t(p);
    // The range is half open: the address at base + size is no longer part of the arena and may be
    // the next one's first byte.
    auto holds = [&](unsigned i) {
        const uintptr_t base = uintptr_t(m_arenas[i].m_base);
        return at >= base && at < base + m_arenas[i].m_size;
    };
    // Apart and in address order, the arena that holds the address is the last one that
    // starts at or below it.
    if (m_arenasApart && m_arenasAscending) {
        // Finds the number of arenas that start at or below the address. With bases 0x1000, 0x3000
        // and 0x5000, the address 0x3800 ends with low = 2, so the arena with index 1 is the
        // candidate.
        unsigned low = 0, high = m_arenaCount;
        while (low < high) {
            const unsigned mid = (low + high) / 2;
            if (uintptr_t(m_arenas[mid].m_base) <= at)
                low = mid + 1;
            else
                high = mid;
        }
        // A result of 0 means the address lies below the first arena; a candidate that does not
        // hold it means the address falls in a gap between arenas.
        if (low == 0 || !holds(low - 1)) return nullptr;
        // Relaxed order is enough for a bare index, but it orders nothing else, so a reader has to
        // check the index against the arena table.
        m_lastArena.store(low - 1, std::memory_order_relaxed);
        return &m_arenas[low - 1];
    }
    // Overlapping, empty or unordered arenas rule the binary search out. The first match in table
    // order is the answer.
    for (unsigned i = 0; i < m_arenaCount; ++i)
        if (holds(i)) {
            m_lastArena.store(i, std::memory_order_relaxed);
            return &m_arenas[i];
        }
    return nullptr;
}

// To be called after an arena was added or grew. It can only clear the two layout flags that the
// fast searches rely on, and NoteArenaGone is where they may become true again.
void MemoryAllocatorGeneric::NoteArenaExtent(unsigned index) {
    const uintptr_t base = uintptr_t(m_arenas[index].m_base);
    const uintptr_t end = base + m_arenas[index].m_size;
    // An empty arena has its top where another one may have it too.
    if (base == end) m_arenasApart = false;
    // Comparing with both neighbours is enough for the order, since the other pairs did not
    // change. Equal bases count as unordered.
    if (index > 0 && uintptr_t(m_arenas[index - 1].m_base) >= base) m_arenasAscending = false;
    if (index + 1 < m_arenaCount && uintptr_t(m_arenas[index + 1].m_base) <= base)
        m_arenasAscending = false;
    for (unsigned i = 0; i < m_arenaCount && m_arenasApart; ++i) {
        const uintptr_t otherBase = uintptr_t(m_arenas[i].m_base);
        const uintptr_t otherEnd = otherBase + m_arenas[i].m_size;
        // Two half-open ranges overlap when each starts before the other ends. Arenas that merely
        // touch stay apart.
        if (i != index && base < otherEnd && otherBase < end) m_arenasApart = false;
    }
}

// A removal can take away the arena that spoiled the order or overlapped another, so both flags
// are worked out again from what is left.
void MemoryAllocatorGeneric::NoteArenaGone() {
    m_arenasAscending = true;
    for (unsigned i = 1; i < m_arenaCount && m_arenasAscending; ++i)
        if (uintptr_t(m_arenas[i - 1].m_base) >= uintptr_t(m_arenas[i].m_base))
            m_arenasAscending = false;
    // Arenas that were apart remain so when one goes. Otherwise the flag is set on trial and every
    // arena tested until one clears it.
    if (m_arenasApart) return;
    m_arenasApart = true;
    for (unsigned i = 0; i < m_arenaCount && m_arenasApart; ++i) NoteArenaExtent(i);
}

// The range test comes before the header is read, since a foreign pointer may have no readable
// memory in front of it. The block's state is not tested, so a freed block still inside an arena
// can be answered too.
MemoryHeader8* MemoryAllocatorGeneric::OwnBlock(const void* pointer) const {
    if (!pointer) return nullptr;
    const char* block = static_cast<const char*>(pointer) - m_granularity;
    if (!InArena(block)) return nullptr;
    MemoryHeader8* h = MemoryHeader8::At(block);
    return MemoryIndexMatches(h->Index(), m_objectIndex) ? h : nullptr;
}

// Asks the first source that is configured, in a fixed order, and does not try the next one if it
// fails. `obtained` tells the real size, which a pager's page rounding makes larger than `n`; it
// is 0 on failure. The caller records the memory as an arena or gives it back.
void* MemoryAllocatorGeneric::ObtainFromSource(uint64_t n, unsigned& obtained) {
    obtained = 0;
    if (n == 0 || n > kWordLimit) return nullptr;
    const unsigned page = PageSize();
    const uint64_t paged = MemoryRoundUp(n, page);
    void* p = nullptr;
    unsigned size = unsigned(n);
    if (m_pager) {
        if (paged > kWordLimit) return nullptr;
        size = unsigned(paged);
        p = m_pager->Allocate(size);
    } else if (m_parentPool) {
        p = m_parentPool->MemoryAllocate(size);
    } else if (m_parentAllocator) {
        p = m_parentAllocator->Allocate(size, m_parentAlignment, nullptr, 0);
    } else if (m_allocationCallback) {
        p = m_allocationCallback(size);
    } else if (g_pMemoryAllocationCallback) {
        p = g_pMemoryAllocationCallback(size);
    } else if (g_pDefaultPager) {
        if (paged > kWordLimit) return nullptr;
        size = unsigned(paged);
        p = g_pDefaultPager->Allocate(size);
    } else {
        p = MemorySystem::RuntimeAllocate(size);
    }
    if (!p) return nullptr;
    // Block words hold 32-bit addresses: memory above 4 GiB cannot be an arena.
    if (!MemoryFitsAddressWord(p, size)) {
        // Given back at once, because nobody else would know of the memory after the null answer.
        ReleaseToSource(p, size);
        return nullptr;
    }
    obtained = size;
    return p;
}

// Asks for more memory exactly at `end`, so that an arena grows without moving its blocks. Parent
// pools and allocators have no such call, and null then makes the caller look for another arena or
// a new one.
void* MemoryAllocatorGeneric::ExtendFromSource(void* end, unsigned size) {
    if (m_pager) return m_pager->AllocateExtend(end, unsigned(MemoryRoundUp(size, PageSize())));
    if (m_parentPool || m_parentAllocator) return nullptr;
    if (m_extendCallback) return m_extendCallback(end, size);
    if (g_pMemoryAllocationExtendCallback) return g_pMemoryAllocationExtendCallback(end, size);
    if (g_pDefaultPager)
        return g_pDefaultPager->AllocateExtend(end, unsigned(MemoryRoundUp(size, PageSize())));
    return nullptr;
}

bool MemoryAllocatorGeneric::ReleaseToSource(void* base, unsigned size) {
    return ReleaseRangeToSource(base, size, true);
}

// Walks the sources in the order ObtainFromSource uses. The pagers get address and rounded size,
// while the parent, callback and runtime calls get just the address.
bool MemoryAllocatorGeneric::ReleaseRangeToSource(void* base, unsigned size, bool) {
    const unsigned page = PageSize();
    if (m_pager) return m_pager->Deallocate(base, unsigned(MemoryRoundUp(size, page)));
    if (m_parentPool) return m_parentPool->MemoryDeallocate(base);
    if (m_parentAllocator) {
        m_parentAllocator->Deallocate(base, m_parentAlignment, nullptr, 0);
        return true;
    }
    // Either callback selects this branch. With an allocation callback alone nothing is called and
    // the answer is still true, since such memory did not come from the runtime and must not be
    // passed to it.
    if (m_allocationCallback || m_deallocationCallback) {
        if (m_deallocationCallback) m_deallocationCallback(base);
        return true;
    }
    if (g_pMemoryAllocationCallback || g_pMemoryDeallocationCallback) {
        if (g_pMemoryDeallocationCallback) g_pMemoryDeallocationCallback(base);
        return true;
    }
    if (g_pDefaultPager)
        return g_pDefaultPager->Deallocate(base, unsigned(MemoryRoundUp(size, page)));
    MemorySystem::RuntimeDeallocate(base);
    return true;
}

// Records an arena without touching m_size or m_unusedSize, which stay the caller's task. Growing
// replaces the table, so item pointers and references taken before the call are no longer valid.
bool MemoryAllocatorGeneric::AppendArena(void* base, unsigned size, unsigned used, unsigned flags) {
    if (m_arenaCount == m_arenaCapacity) {
        // The capacity goes 0, 1, 2, 4 and so on. It is computed in 64 bits so that the byte count
        // can be checked before the allocation.
        const uint64_t capacity = m_arenaCapacity ? uint64_t(m_arenaCapacity) * 2 : 1;
        MemoryArenaItem* table =
            capacity * sizeof(MemoryArenaItem) > kWordLimit
                ? nullptr
                : static_cast<MemoryArenaItem*>(MemoryNewBootstrap::operator new[](
                      size_t(capacity * sizeof(MemoryArenaItem))));
        if (!table) {
            m_messager.DispatchFormatMemoryError(
                kMemorySeverityError, kMemoryErrorReasonInternalAllocation,
                g_emptyMemoryInformation, 0, "%s:  Internal allocation failed.",
                "MemoryArenaDynamic::AddArena");
            // Nothing has changed at this point: the old table stays in use and the caller still
            // owns `base`.
            return false;
        }
        for (unsigned i = 0; i < capacity; ++i)
            table[i] = i < m_arenaCount ? m_arenas[i] : MemoryArenaItem();
        MemoryNewBootstrap::operator delete[](m_arenas);
        m_arenas = table;
        m_arenaCapacity = unsigned(capacity);
    }
    MemoryArenaItem& item = m_arenas[m_arenaCount++];
    item.m_size = size;
    item.m_used = used;
    item.m_base = base;
    item.m_flags = flags;
    // Comes after the item is filled in, because the layout check reads it from the table.
    NoteArenaExtent(m_arenaCount - 1);
    return true;
}

bool MemoryAllocatorGeneric::AddArena(void* pointer, unsigned size, unsigned flags) {
    if (!pointer || !MemoryFitsAddressWord(pointer, size)) return false;
    // The pool's total must fit its 32-bit field, even if the arena alone would.
    if (uint64_t(m_size) + size > kWordLimit) return false;
    if (!AppendArena(pointer, size, 0, flags)) return false;
    m_size += size;
    m_unusedSize += size;
    // An arena that the pool does not own fixes the pool's size: from then on it neither extends
    // an arena nor asks its source for more.
    if (!(flags & kMemoryArenaOwned)) m_arenaFlags |= kMemoryPoolFixedSize;
    return true;
}

bool MemoryAllocatorGeneric::RemoveArena(unsigned index) {
    if (index >= m_arenaCount) return false;
    // A copy, since the move below overwrites the entry while its base and size are still needed.
    // Later arenas shift down by one, which is why callers that remove in a loop run from the last
    // index to the first.
    MemoryArenaItem item = m_arenas[index];
    m_size -= item.m_size;
    m_unusedSize -= item.m_size - item.m_used;
    std::memmove(m_arenas + index, m_arenas + index + 1,
                 (m_arenaCount - index - 1) * sizeof(MemoryArenaItem));
    m_arenas[--m_arenaCount] = MemoryArenaItem();
    NoteArenaGone();
    // Memory handed in by a caller is just forgotten; owned memory goes back to the source, unless
    // trimming has left nothing of it.
    if ((item.m_flags & kMemoryArenaOwned) && item.m_size)
        return ReleaseToSource(item.m_base, item.m_size);
    return true;
}

// The carving of an arena that has the room, the last one first; null when none has.
[[gnu::always_inline]] inline void* MemoryAllocatorGeneric::TakeFenced(unsigned size,
                                                                       unsigned fence) {
    // The fence must fit above the block but is not counted as used, so the next block overwrites
    // it. With 96 bytes left and a fence of 8, a block of 88 fits and one of 96 does not.
    const uint64_t need = uint64_t(size) + fence;
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryArenaItem& a = m_arenas[i];
        if (a.m_size - a.m_used < need) continue;
        void* result = static_cast<char*>(a.m_base) + a.m_used;
        a.m_used += size;
        m_unusedSize -= size;
        return result;
    }
    return nullptr;
}

// Tries three ways in turn: room in an existing arena, an arena extended in place, then a new
// arena from the source. Null means that all failed or that the pool may not grow.
void* MemoryAllocatorGeneric::AllocateFenced(unsigned size, unsigned fence) {
    if (void* result = TakeFenced(size, fence)) return result;
    const uint64_t need = uint64_t(size) + fence;
    if (m_arenaFlags & kMemoryPoolFixedSize) return nullptr;
    if (m_maximumSize && m_size + need > m_maximumSize) return nullptr;
    const unsigned page = PageSize();
    for (unsigned i = m_arenaCount; i-- > 0;) {
        MemoryArenaItem& a = m_arenas[i];
        // This cannot go below zero, since TakeFenced has just found every arena's room smaller
        // than `need`. With a need of 5000, 1000 bytes of room, no growth size and pages of 4096,
        // the missing 4000 become 4096.
        uint64_t ext = need - (a.m_size - a.m_used);
        if (ext < m_growthSize) ext = m_growthSize;
        ext = MemoryRoundUp(ext, page);
        // An arena that would outgrow its size field, or push the pool past its own, is skipped
        // and the next one tried.
        if (uint64_t(a.m_size) + ext > kWordLimit || uint64_t(m_size) + ext > kWordLimit) continue;
        char* end = static_cast<char*>(a.m_base) + a.m_size;
        if (!MemoryFitsAddressWord(end, ext) || !ExtendFromSource(end, unsigned(ext))) continue;
        m_size += unsigned(ext);
        // The difference may wrap when the block is larger than the extension, but unsigned
        // addition still gives the right sum: 1000 + (4096 - 4992) leaves 104.
        m_unusedSize += unsigned(ext) - size;
        void* result = static_cast<char*>(a.m_base) + a.m_used;
        a.m_size += unsigned(ext);
        a.m_used += size;
        // The arena's end has moved, so it may now overlap another one.
        NoteArenaExtent(i);
        return result;
    }
    uint64_t want = need > m_growthSize ? need : m_growthSize;
    want = MemoryRoundUp(want, page);
    if (uint64_t(m_size) + want > kWordLimit) return nullptr;
    unsigned obtained = 0;
    void* base = ObtainFromSource(want, obtained);
    if (!base) return nullptr;
    if (obtained < need) {
        ReleaseToSource(base, obtained);
        return nullptr;
    }
    // A table that cannot grow leaves the memory unrecorded, as the carving answers it.
    if (AppendArena(base, obtained, size, kMemoryArenaOwned)) {
        m_size += obtained;
        m_unusedSize += obtained - size;
    }
    return base;
}

inline void MemoryAllocatorGeneric::GiveBackTop(MemoryArenaItem* arena, unsigned size) {
    // Limited to what is in use, so that m_used cannot wrap below zero.
    const unsigned back = size > arena->m_used ? arena->m_used : size;
    arena->m_used -= back;
    m_unusedSize += back;
}

void MemoryAllocatorGeneric::TrimIfOverThreshold() {
    // A threshold of 0 turns automatic trimming off. The second test keeps the unsigned
    // subtraction in the third from wrapping.
    if (m_trimThresholdSize && m_unusedSize > m_payloadOffset &&
        m_unusedSize - m_payloadOffset > m_trimThresholdSize)
        Trim();
}

// Gives a block that ends at an arena top back to that arena, with a free block below it.
[[gnu::always_inline]] inline bool MemoryAllocatorGeneric::GiveBackToArena(MemoryHeader8* block) {
    // False means that the block is not the topmost of an arena and nothing has changed; the
    // caller then caches it.
    MemoryArenaItem* arena = ArenaWithTop(block->Bytes() + block->m_size);
    if (!arena) return false;
    GiveBackTop(arena, block->m_size);
    MemoryHeader8* lower = block;
    // A free block under the returned one would become the topmost block while still on a list. It
    // is taken off and given back as well. One step is enough, because joined free blocks do not
    // lie side by side.
    if (block->BelowFree()) {
        MemoryHeader8* below = block->Below();
        if (IsLinked(below)) {
            Unlink(below);
            GiveBackTop(arena, below->m_size);
            lower = below;
        }
    }
    // The block that is now on top needs a fence above it, since Above() leads there. It is
    // written before the trim, which leaves the fence's space inside the arena.
    if (ArenaContaining(lower)) WriteFence(lower->Bytes());
    TrimIfOverThreshold();
    return true;
}

void MemoryAllocatorGeneric::FreeBlock(MemoryHeader8* block) {
    if (!GiveBackToArena(block)) AddCachedMemoryBlock(block);
}

// Gives unused arena memory back to the source while keeping m_trimRemainderSize unused and
// m_minimumSize in total. True means that something was released, not that the whole excess went.
bool MemoryAllocatorGeneric::Trim() {
    const unsigned page = m_pager ? m_pager->GetPageSize() : 8;
    if (m_unusedSize < m_trimRemainderSize) return false;
    uint64_t excess = m_unusedSize - m_trimRemainderSize;
    // The excess is cut down so that the pool does not shrink below its minimum size.
    if (m_size - excess < m_minimumSize)
        excess = m_size > m_minimumSize ? m_size - m_minimumSize : 0;
    // Whole pages and whole growth steps are released. With 20000 bytes unused, a remainder of
    // 4096 and pages of 4096, the excess of 15904 becomes 12288.
    excess = RoundDown(excess, page);
    if (m_growthSize) excess = RoundDown(excess, m_growthSize);
    if (excess == 0) return false;
    bool result = false;
    // With these sources the end of an arena can be released on its own. Otherwise an arena goes
    // back whole or not at all.
    const bool shrinkable =
        !m_parentPool && !m_parentAllocator &&
        (m_pager || g_pDefaultPager || m_extendCallback || g_pMemoryAllocationExtendCallback);
    if (shrinkable) {
        for (unsigned i = m_arenaCount; i-- > 0 && excess;) {
            MemoryArenaItem& a = m_arenas[i];
            if (!(a.m_flags & kMemoryArenaOwned)) continue;
            // The first arena is left alone when it is exactly the minimum size the pool was set
            // up with.
            if (i == 0 && a.m_size == m_minimumSize) continue;
            // The fence above the carved part stays inside the arena.
            const unsigned reserve = a.m_used ? m_payloadOffset : 0;
            const unsigned top = a.m_size - a.m_used > reserve ? a.m_size - a.m_used - reserve : 0;
            // If this arena's free top covers the entire excess, one release finishes the job;
            // otherwise its whole pages go and the next arena supplies the rest.
            const bool covers = top >= excess;
            const unsigned chunk = covers ? unsigned(excess) : unsigned(RoundDown(top, page));
            if (!chunk) continue;
            char* at = static_cast<char*>(a.m_base) + a.m_size - chunk;
            if (!ReleaseRangeToSource(at, chunk, false)) continue;
            a.m_size -= chunk;
            // An arena trimmed to nothing stays in the table. Being empty it breaks the rule
            // behind m_arenasApart, so the fast searches are switched off.
            if (!a.m_size) m_arenasApart = false;
            m_size -= chunk;
            m_unusedSize -= chunk;
            excess -= chunk;
            result = true;
            if (covers) return true;
        }
        return result;
    }
    for (unsigned i = m_arenaCount; i-- > 0;) {
        // A copy, because RemoveArena moves the table entries and the size is needed afterwards.
        MemoryArenaItem a = m_arenas[i];
        // An arena with anything carved from it cannot go, nor one larger than what may still be
        // released.
        if (!(a.m_flags & kMemoryArenaOwned) || a.m_used != 0 || a.m_size > excess) continue;
        if (i == 0 && a.m_size == m_minimumSize) continue;
        if (RemoveArena(i)) {
            excess -= a.m_size;
            result = true;
        }
    }
    return result;
}

unsigned MemoryAllocatorGeneric::GetLargestAvailableBlockSize() {
    MemoryLockHold hold(m_lock);
    unsigned largest = 0;
    // From class 32 up, sizes within a list may differ, so the highest list in use is searched in
    // full.
    for (unsigned c = kClassCount; c-- > 32 && !largest;)
        for (MemoryHeader8* h = m_lists[c]; h; h = MemoryHeader8::FromWord(h->Next()))
            if (h->m_size > largest) largest = h->m_size;
    if (!largest)
        for (unsigned c = 32; c-- > 0;)
            if (m_lists[c]) {
                // For the classes below 32 the size of the first block stands for the whole list.
                largest = m_lists[c]->m_size;
                break;
            }
    // A cached block gives up its header space to be used, so that is taken off before it is
    // compared with the arena tops.
    largest = largest > m_granularity ? largest - m_granularity : 0;
    for (unsigned i = 0; i < m_arenaCount; ++i) {
        const unsigned top = m_arenas[i].m_size - m_arenas[i].m_used;
        if (top > largest) largest = top;
    }
    return largest;
}

// ---- Allocation ----------------------------------------------------------------------------

// Most blocks: carved at the top of an arena that has the room.
[[gnu::always_inline]] inline MemoryHeader8* MemoryAllocatorGeneric::CarveTop(unsigned blockSize) {
    // The inline attempt settles most requests; the full call is needed when the pool has to grow.
    char* at = static_cast<char*>(TakeFenced(blockSize, m_payloadOffset));
    if (!at) at = static_cast<char*>(AllocateFenced(blockSize, m_payloadOffset));
    if (!at) return nullptr;
    MemoryHeader8* block = MemoryHeader8::At(at);
    block->m_size = blockSize;
    // The below-free flag starts clear, because GiveBackToArena takes a free block under the top
    // away with it.
    block->m_bits = (m_objectIndex & MemoryHeader8::kIndexMask) |
                    (uint32_t(MemoryHeader8::kStateAllocated) << MemoryHeader8::kStateShift);
    WriteFence(at + blockSize);
    return block;
}

// A block whose bytes start at `alignment`: carved wide, the gap below it cached and the rest
// above it given back.
MemoryHeader8* MemoryAllocatorGeneric::CarveAligned(unsigned blockSize, MemoryAlignment alignment,
                                                    bool& silentFailure) {
    const unsigned index = m_objectIndex & MemoryHeader8::kIndexMask;
    // The extra alignment + m_minimumGap bytes leave room for the largest gap that can come up, so
    // the tail computed below cannot be negative.
    const uint64_t wide = uint64_t(blockSize) + alignment + m_minimumGap;
    char* p = wide > kWordLimit
                  ? nullptr
                  : static_cast<char*>(AllocateFenced(unsigned(wide), m_payloadOffset));
    if (!p) {
        // Tells AllocateBlock and MemoryReallocateOperation to answer null without an
        // out-of-memory report or a retry.
        silentFailure = true;
        return nullptr;
    }
    const unsigned misalignment = unsigned((uintptr_t(p) + m_payloadOffset) % alignment);
    unsigned gap = 0;
    // A payload that is aligned by chance needs no gap. For alignment 64, an offset of 8 and a
    // minimum gap of 24, a misalignment of 8 gives a gap of 56, while 48 gives 16, which is raised
    // to 80.
    if (misalignment) {
        gap = alignment - misalignment;
        while (gap < m_minimumGap) gap += alignment;
    }
    char* at = p + gap;
    const bool gapBelow = gap != 0;
    const unsigned tail = unsigned(wide) - gap - blockSize;
    // Null when AllocateFenced could not record the memory as an arena, in which case there is no
    // top to give the tail back to.
    MemoryArenaItem* arena = ArenaWithTop(p + wide);
    if (arena) {
        GiveBackTop(arena, tail);
    } else {
        blockSize += tail;  // unrecorded memory: the block keeps the whole carving
    }
    MemoryHeader8* block = MemoryHeader8::At(at);
    block->m_size = blockSize;
    block->m_bits = index | (gapBelow ? uint32_t(MemoryHeader8::kBelowFree) : 0u) |
                    (uint32_t(MemoryHeader8::kStateAllocated) << MemoryHeader8::kStateShift);
    WriteFence(at + blockSize);
    // The block's header and its fence are in place by now, because caching the gap looks at the
    // block above it to join and flag it.
    if (gapBelow) AddCachedMemoryBlock(MakeFreeBlock(p, gap, index));
    // Left to the end, since a trim can drop the arena's table entry and `arena` would then point
    // at something else.
    if (arena) TrimIfOverThreshold();
    return block;
}

[[gnu::always_inline]] inline MemoryHeader8* MemoryAllocatorGeneric::FindBlock(
    unsigned blockSize, MemoryAlignment alignment, bool& silentFailure) {
    MemoryHeader8* block = nullptr;
    // An alignment of 0 means no special request and takes the direct search. Any other value goes
    // through the aligned search, which makes its own delayed-free test.
    if (alignment == 0)
        block = (m_cacheFlags & kMemoryPoolDelayFree) ? nullptr : SearchCache(blockSize);
    else
        block = AllocateAlignedMemoryBlock(blockSize, alignment);
    if (block) {
        block->SetState(MemoryHeader8::kStateAllocated);
        block->SetMovable(false);
        // The block above still believes that its lower neighbour is free. If the flag stayed,
        // freeing that block would look for a free block here.
        block->Above()->SetBelowFree(false);
        return block;
    }
    // Carved blocks come back already marked allocated, unlike those from the free lists.
    return alignment == 0 ? CarveTop(blockSize) : CarveAligned(blockSize, alignment, silentFailure);
}

// Chooses the reason from the pool's state and passes on the handler's answer; the callers try
// again just when it is the retry response. `retry` tells the handler how many attempts went
// before.
MemoryErrorResponse MemoryAllocatorGeneric::ReportOutOfMemory(unsigned kind, unsigned size,
                                                              MemoryAlignment alignment,
                                                              const MemoryAnnotation* annotation,
                                                              int retry) {
    // The operation number is the count of allocations plus deallocations so far.
    MemoryInformation info(kind | 0xF00, nullptr, size, alignment,
                           m_statistics.m_allocatedCount + m_statistics.m_deallocatedCount,
                           m_objectId);
    if (annotation) {
        info.m_flags |= kMemoryInformationAnnotation;
        info.m_annotation = *annotation;
    }
    if (m_arenaFlags & kMemoryPoolFixedSize)
        return m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonSizeLimit, info, retry,
            "Fixed-size (%d bytes) memory pool out of memory on request size %d.", m_size, size);
    // There was still room under the maximum, so it is the source that failed. Otherwise the limit
    // itself is reported.
    if (m_maximumSize == 0 || uint64_t(m_size) + size <= m_maximumSize)
        return m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonSourceOutOfMemory, info, retry,
            "Source memory pool or pager out of memory on request size %d.", size);
    return m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonSizeLimit, info, retry,
        "Maximum pool or pager size reached, address 0x%08x, size 0x%08x.", 0u, size);
}

MemoryErrorResponse MemoryAllocatorGeneric::MiscellaneousError(unsigned kind, void* address,
                                                               unsigned size,
                                                               MemoryAlignment alignment,
                                                               const MemoryAnnotation* annotation,
                                                               MemoryErrorReason reason, int retry,
                                                               const char* format, ...) {
    // The address and size flags are set just for values that are not zero, so that a handler can
    // tell a missing value from a given one.
    MemoryInformation info(kind | 0xE00 | (address ? unsigned(kMemoryInformationAddress) : 0u) |
                               (size ? unsigned(kMemoryInformationSize) : 0u),
                           address, size, alignment,
                           m_statistics.m_allocatedCount + m_statistics.m_deallocatedCount,
                           m_objectId);
    if (annotation) {
        info.m_flags |= kMemoryInformationAnnotation;
        info.m_annotation = *annotation;
    }
    // A filtered message is not formatted, and the answer is None. Callers that go on only after
    // Continue therefore stop when errors are filtered out.
    if (!m_messager.Passes(kMemorySeverityError)) return kMemoryErrorResponseNone;
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 255 characters and the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return m_messager.DispatchMemoryError(kMemorySeverityError, reason, info, retry, text);
}

void* MemoryAllocatorGeneric::MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                      const MemoryAnnotation* annotation) {
    MemoryLockHold hold(m_lock);
    MemoryHeader8* block = AllocateBlock(size, size, alignment, annotation);
    if (!block) return nullptr;
    // The word has to be set for every new block, since ReleaseHandle reads it when the block is
    // freed and would otherwise take leftover bytes for a handle.
    if (Compactable()) *HandleWord(block, size) = kMemoryNoHandle;
    return block->Bytes() + m_granularity;
}

// `bytes` decides the block's size, while `size` is what gets reported, recorded and remembered as
// requested. The two differ when a pool needs room for words of its own. The caller holds the
// lock.
MemoryHeader8* MemoryAllocatorGeneric::AllocateBlock(uint64_t bytes, unsigned size,
                                                     MemoryAlignment alignment,
                                                     const MemoryAnnotation* annotation) {
    const uint64_t blockSize = BlockSizeFor(bytes);
    MemoryHeader8* block = nullptr;
    // Goes round again only while the error handler answers retry, for instance after it has
    // released memory.
    for (int retry = 0;; ++retry) {
        bool silent = false;
        // A request whose block does not fit the size word is out of memory, not a wrap.
        if (blockSize <= kWordLimit - m_payloadOffset)
            block = FindBlock(unsigned(blockSize), alignment, silent);
        if (block) break;
        if (silent) return nullptr;
        if (ReportOutOfMemory(1, size, alignment, annotation, retry) != kMemoryErrorResponseRetry)
            return nullptr;
    }
    // The slack lets RequestedSize be worked out from the header: a 32-byte block with a
    // granularity of 8 that serves 20 bytes has a slack of 4. It is computed from the real block
    // size, which may include a rest too small to split off.
    block->SetSlack(block->m_size - m_granularity - size);
    if (m_statistics.Updating()) m_statistics.RecordAllocation(size, block->m_size);
    return block;
}

// Ownership and state checks: a foreign or freed block is reported and the pool is left
// untouched, whatever the answer. They read under the lock, since other threads grow the arena
// list and flip the below-free bit in this block's header word while freeing its neighbour,
// but report after it, so that the error handler may use the pool.
bool MemoryAllocatorGeneric::CheckBlock(void* pointer, unsigned kind, MemoryErrorReason reason,
                                        const MemoryAnnotation* annotation, MemoryHeader8*& block) {
    char* at = static_cast<char*>(pointer) - m_granularity;
    block = MemoryHeader8::At(at);
    bool owned = false;
    bool allocated = false;
    unsigned requested = 0;
    {
        MemoryLockHold hold(m_lock);
        // The header is read only inside an arena. For an outside pointer `owned` stays false and
        // the reported size is 0.
        if (InArena(at)) {
            owned = MemoryIndexMatches(block->Index(), m_objectIndex);
            allocated = block->State() == MemoryHeader8::kStateAllocated;
            requested = RequestedSize(block);
        }
    }
    if (!owned) {
        // The handler's answer is ignored, as no answer could make this block usable.
        MiscellaneousError(kind, pointer, requested, m_granularity, annotation, reason, 0,
                           "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
                           MemoryAddressWord(pointer), m_name.Get());
        return false;
    }
    if (!allocated) {
        MiscellaneousError(kind, pointer, requested, m_granularity, annotation, reason, 0,
                           "Attempt to double-deallocate block 0x%08x with pool %s.",
                           MemoryAddressWord(pointer), m_name.Get());
        return false;
    }
    return true;
}

void MemoryAllocatorGeneric::ReleaseHandle(MemoryHeader8* block, void* pointer) {
    uint32_t* word = HandleWord(block, RequestedSize(block));
    // The low 24 bits of the handle are its index in the table.
    const uint32_t handle = *word;
    *word = kMemoryNoHandle;
    ClearHandleEntry(handle & 0xFFFFFFu, MemoryAddressWord(pointer));
}

void MemoryAllocatorGeneric::ClearHandleEntry(unsigned entry, uint32_t address) {
    // The entry is cleared only while it still leads to this block. An index out of range or an
    // entry that belongs to another block is left alone, so a stale word cannot drop somebody
    // else's handle.
    if (entry >= m_handleCapacity || m_handleTable[entry] != address) return;
    m_handleTable[entry] = 0;
    // The move table has a capacity of its own and may be shorter than the handle table.
    if (entry < m_moveCapacity) m_moveTable[entry] = nullptr;
    if (m_handleCount) --m_handleCount;
}

bool MemoryAllocatorGeneric::MemoryDeallocateOperation(void* pointer,
                                                       const MemoryAnnotation* annotation) {
    if (!pointer) {
        // A null pointer is a displayed message and a false answer, not an error passed to the
        // handler.
        m_messager.DispatchFormattedMessage(kMemorySeverityDisplay, "Null pointer argument.\n");
        return false;
    }
    // The order matters: the statistics and the handle word both need the requested size from the
    // header, which FreeBlock may overwrite or merge into another block.
    auto release = [&](MemoryHeader8* block) {
        if (m_statistics.Updating())
            m_statistics.RecordDeallocation(RequestedSize(block), block->m_size);
        if (Compactable()) ReleaseHandle(block, pointer);
        FreeBlock(block);
    };
    {
        // Mostly an allocated block of ours: checked and freed under one hold of the lock.
        char* at = static_cast<char*>(pointer) - m_granularity;
        MemoryHeader8* block = MemoryHeader8::At(at);
        MemoryLockHold hold(m_lock);
        // The range test comes first, as in the other checks, so that a foreign pointer's header
        // is not read.
        if (InArena(at) && MemoryIndexMatches(block->Index(), m_objectIndex) &&
            block->State() == MemoryHeader8::kStateAllocated) [[likely]] {
            release(block);
            return true;
        }
    }
    // The checks again, reporting what fails after the lock.
    MemoryHeader8* block;
    if (!CheckBlock(pointer, 4, kMemoryErrorReasonDeallocate, annotation, block)) return false;
    MemoryLockHold hold(m_lock);
    release(block);
    return true;
}

// Tries to keep the block where it is: shrinking, growing into a free block above, then growing at
// the arena's top. Failing these, it takes a new block, copies and frees the old one. On failure
// the answer is null and the old block stays valid.
void* MemoryAllocatorGeneric::MemoryReallocateOperation(void* pointer, unsigned size,
                                                        MemoryAlignment alignment,
                                                        const MemoryAnnotation* annotation) {
    if (!pointer) {
        m_messager.DispatchFormattedMessage(kMemorySeverityDisplay, "Null pointer argument.\n");
        return nullptr;
    }
    MemoryHeader8* block;
    if (!CheckBlock(pointer, 2, kMemoryErrorReasonReallocate, annotation, block)) return nullptr;
    // A stricter alignment than the block has is an error that the handler may wave through with
    // Continue. Compactable pools skip this test.
    if (alignment > m_granularity && uintptr_t(pointer) % alignment != 0 && !Compactable() &&
        MiscellaneousError(
            2, pointer, RequestedSize(block), m_granularity, annotation,
            kMemoryErrorReasonReallocate, 0,
            "Attempted to reallocate block 0x%08x with a different alignment with pool %s.",
            MemoryAddressWord(pointer), m_name.Get()) != kMemoryErrorResponseContinue)
        return nullptr;
    MemoryLockHold hold(m_lock);
    const uint64_t wanted = BlockSizeFor(size);
    // The old sizes and the handle are read before anything changes, since the handle word's place
    // follows from the old requested size and growth may overwrite it.
    const unsigned oldRequested = RequestedSize(block);
    const unsigned oldSize = block->m_size;
    const uint32_t handle = Compactable() ? *HandleWord(block, oldRequested) : kMemoryNoHandle;
    MemoryHeader8* result = nullptr;
    const bool fits = wanted <= kWordLimit - m_payloadOffset;
    // 0 stands for a size that does not fit; `fits` guards its uses below.
    const unsigned b = fits ? unsigned(wanted) : 0;
    if (fits && b <= oldSize) {
        ShrinkInPlace(block, b);
        result = block;
    } else if (fits) {
        MemoryHeader8* above = block->Above();
        MemoryArenaItem* arena = nullptr;
        if (IsLinked(above) && uint64_t(oldSize) + above->m_size >= b) {
            // Unlinked while its size is intact. Its header then becomes part of this block's
            // bytes, so nothing is read from it after the size below.
            Unlink(above);
            const unsigned total = oldSize + above->m_size;
            // A rest too small for a free block is kept, and the block behind must then learn that
            // its lower neighbour is in use. With sizes 64 + 64 and 112 wanted, 16 bytes are left
            // over, so the block takes all 128.
            if (total - b < m_minimumGap) {
                block->m_size = total;
                block->Above()->SetBelowFree(false);
            } else {
                block->m_size = b;
                AddCachedMemoryBlock(MakeFreeBlock(block->Bytes() + b, total - b, block->Index()));
            }
            result = block;
        } else if (above->State() == MemoryHeader8::kStateFence &&
                   (arena = ArenaWithTop(above->Bytes())) != nullptr) {
            const uint64_t growth = b - oldSize;
            const uint64_t room = arena->m_size - arena->m_used;
            // The room has to hold the growth and a fence above it, as in TakeFenced.
            bool grown = room >= growth + m_payloadOffset;
            if (!grown && !(m_arenaFlags & kMemoryPoolFixedSize)) {
                // Cannot wrap, because this branch is entered only when the room is smaller than
                // growth plus fence.
                uint64_t ext = growth + m_payloadOffset - room;
                if (ext < m_growthSize) ext = m_growthSize;
                ext = MemoryRoundUp(ext, PageSize());
                char* end = static_cast<char*>(arena->m_base) + arena->m_size;
                if ((!m_maximumSize || m_size + ext <= m_maximumSize) &&
                    uint64_t(m_size) + ext <= kWordLimit &&
                    uint64_t(arena->m_size) + ext <= kWordLimit &&
                    MemoryFitsAddressWord(end, ext) && ExtendFromSource(end, unsigned(ext))) {
                    m_size += unsigned(ext);
                    m_unusedSize += unsigned(ext);
                    arena->m_size += unsigned(ext);
                    // The index is the item's distance from the table's start; nothing in between
                    // has replaced the table.
                    NoteArenaExtent(unsigned(arena - m_arenas));
                    grown = true;
                }
            }
            if (grown) {
                arena->m_used += unsigned(growth);
                m_unusedSize -= unsigned(growth);
                block->m_size = b;
                // The old fence now lies inside the payload, so a new one is written above the
                // larger block.
                WriteFence(block->Bytes() + b);
                result = block;
            }
        }
    }
    if (!result) {
        for (int retry = 0;; ++retry) {
            bool silent = false;
            // The old block stays allocated during the search, so the new one cannot overlap it
            // and its contents last until they are copied.
            if (fits) result = FindBlock(b, alignment, silent);
            if (result) break;
            if (silent) return nullptr;
            if (ReportOutOfMemory(3, size, alignment, annotation, retry) !=
                kMemoryErrorResponseRetry)
                return nullptr;
        }
        // Reached when the block must grow, so all the old requested bytes fit the new one. The
        // copy comes before FreeBlock, which can overwrite the start of the old payload with
        // links.
        std::memmove(result->Bytes() + m_granularity, pointer, oldRequested);
        FreeBlock(block);
    }
    // Set before the handle word is located, since a HandleWord hook is given just the block and
    // has to find the new requested size through it.
    result->SetSlack(result->m_size - m_granularity - size);
    if (m_statistics.Updating()) {
        // Counted as a release and a new allocation, so the net count stays and the net sizes move
        // by the difference.
        m_statistics.RecordDeallocation(oldRequested, oldSize);
        m_statistics.RecordAllocation(size, result->m_size);
    }
    void* payload = result->Bytes() + m_granularity;
    // The handle has to follow the block: its word is written at the new place, and the table
    // entry gets the payload's address, which may have changed.
    if (Compactable()) {
        *HandleWord(result, size) = handle;
        const unsigned index = handle & 0xFFFFFFu;
        if (index < m_handleCapacity) m_handleTable[index] = MemoryAddressWord(payload);
    }
    return payload;
}

// Shrinks (or keeps) a block in place; a tail of at least the minimum gap is freed.
void MemoryAllocatorGeneric::ShrinkInPlace(MemoryHeader8* block, unsigned blockSize) {
    const unsigned oldSize = block->m_size;
    // A rest that could not stand as a free block stays part of this one; the caller then records
    // it as slack.
    if (oldSize - blockSize < m_minimumGap) return;
    block->m_size = blockSize;
    MemoryHeader8* rest =
        MakeFreeBlock(block->Bytes() + blockSize, oldSize - blockSize, block->Index());
    // Topmost rests go back to the arena, the others to the free lists.
    if (!GiveBackToArena(rest)) AddCachedMemoryBlock(rest);
}

// ---- Life cycle ------------------------------------------------------------------------------

void MemoryAllocatorGeneric::EmptyCache() {
    // Forgets the lists without touching the blocks on them. This fits only where the arenas are
    // new, emptied or about to be released, as otherwise the listed memory would be lost until a
    // reset.
    for (MemoryHeader8*& list : m_lists) list = nullptr;
    m_nonEmptyLists = 0;
    m_cachedBytes = 0;
}

// Gets the missing arena memory, recounts the totals, sets up the free lists and the lock, then
// activates the children. An active pool answers true at once.
bool MemoryAllocatorGeneric::Activate() {
    if (IsActivated()) return true;
    m_statistics.Clear();
    // Takes the largest of the present, minimum and growth sizes, limited by the maximum. A
    // minimum of 65536 with a growth of 131072 and a maximum of 100000 gives 100000.
    uint64_t s = m_size;
    if (m_minimumSize > s) s = m_minimumSize;
    if (m_growthSize > s) s = m_growthSize;
    if (m_maximumSize && s > m_maximumSize) s = m_maximumSize;
    uint64_t sum = 0;
    for (unsigned i = 0; i < m_arenaCount; ++i) sum += m_arenas[i].m_size;
    bool ok = true;
    // A pool over caller arenas does not grow, also not to its configured size.
    if (s > sum && !(sum && (m_arenaFlags & kMemoryPoolFixedSize))) {
        unsigned obtained = 0;
        // The arenas already present count towards the size, so just the difference is asked for.
        void* base = ObtainFromSource(s - sum, obtained);
        if (!base) {
            m_messager.DispatchFormatMemoryError(
                kMemorySeverityError, kMemoryErrorReasonActivation, g_emptyMemoryInformation, 0,
                "%s:  Arena activation failed.", "MemoryArenaDynamic::Activate");
            ok = false;
        } else if (!AppendArena(base, obtained, 0, kMemoryArenaOwned)) {
            ReleaseToSource(base, obtained);
            ok = false;
        } else {
            sum += obtained;
        }
    }
    // The pool's size is that of its arenas, also of those handed in by AddArena.
    m_size = unsigned(sum);
    // Counted afresh from the arenas instead of being carried over, so it agrees with what they
    // hold even if the source failed.
    m_unusedSize = 0;
    for (unsigned i = 0; i < m_arenaCount; ++i)
        m_unusedSize += m_arenas[i].m_size - m_arenas[i].m_used;
    if (!ok) return false;
    // Bit 0 marks the lists as ready, so lists that are in use are not emptied a second time.
    if (!(m_cacheFlags & 1u)) {
        m_linearLog2 = Log2(m_linearLimit);
        EmptyCache();
        m_cacheFlags |= 1u;
    }
    if (!m_lock.Activate()) return false;
    m_activated |= kMemoryPoolActivated;
    bool children = true;
    // A child that fails does not keep the others from being activated. The answer is false, but
    // this pool stays active.
    for (unsigned i = 0; i < m_children.Count(); ++i)
        if (MemoryPool* child = m_children.At(i))
            if (!child->Activate()) children = false;
    return children;
}

void MemoryAllocatorGeneric::ClearHandleMaster() {
    // The tables are copied out and the members cleared before either is freed. Freeing them runs
    // ReleaseHandle in a compactable pool, and the zero capacity keeps that from reading a table
    // that is being freed.
    void* table = m_handleTable;
    void* moves = m_moveTable;
    m_handleCapacity = m_handleCount = m_handleNext = 0;
    m_handleTable = nullptr;
    m_moveCapacity = 0;
    m_moveTable = nullptr;
    // The tables are blocks of this pool; without Compactable their handle words are absent.
    if (table) m_self->MemoryDeallocateOperation(table, nullptr);
    if (moves) m_self->MemoryDeallocateOperation(moves, nullptr);
}

bool MemoryAllocatorGeneric::Deactivate() {
    bool result = true;
    // Children go first, since they may live on memory of this pool, and in the opposite order to
    // their activation.
    for (unsigned i = m_children.Count(); i-- > 0;)
        if (MemoryPool* child = m_children.At(i))
            if (!child->Deactivate()) result = false;
    if (!IsActivated()) return result;
    // Done before the count of outstanding blocks, or the pool's own tables would be reported as
    // leaks.
    ClearHandleMaster();
    if (m_statistics.m_flags & kMemoryPoolStatisticsShortOnDeactivate) DisplayStatisticsShort(true);
    if (m_statistics.m_flags & kMemoryPoolStatisticsLongOnDeactivate)
        MemoryDisplayPoolLong(m_messager, *m_self, nullptr);
    if (m_statistics.m_netAllocatedCount > 0) {
        m_messager.DispatchFormattedMessage(
            kMemorySeverityError, "Deactivating pool %s with %d outstanding allocations:\n",
            m_name.Get(), m_statistics.m_netAllocatedCount);
        // Pools that can walk their blocks list them; the others answer false and print nothing.
        if (m_messager.Passes(kMemorySeverityError)) {
            const MemoryCriteria allocatedOnly(1, nullptr, 0, 0, 0);
            m_self->DisplayMemoryInformation(allocatedOnly, nullptr);
        }
        // Leaked blocks make the answer false but do not stop the shutdown; their memory goes with
        // the arenas.
        result = false;
    }
    if (!m_lock.Deactivate()) result = false;
    m_cacheFlags &= ~1u;
    EmptyCache();
    for (unsigned i = m_arenaCount; i-- > 0;) {
        if (!(m_arenas[i].m_flags & kMemoryArenaOwned)) {
            // Arenas handed in by a caller stay recorded and are merely emptied, so the pool can
            // be activated again over them.
            m_arenas[i].m_used = 0;
            continue;
        }
        if (!RemoveArena(i)) result = false;
    }
    // After the removals m_size covers just the arenas that stayed, all of them now empty.
    m_unusedSize = m_size;
    m_activated &= ~kMemoryPoolActivated;
    m_lock.m_flags &= ~kMemoryPoolActivated;
    m_messager.m_level &= ~kMemoryPoolActivated;
    m_arenaFlags &= ~kMemoryPoolActivated;
    m_handleFlags &= ~kMemoryPoolActivated;
    m_statistics.m_flags &= ~kMemoryPoolActivated;
    return result;
}

bool MemoryAllocatorGeneric::Clean() {
    // An active pool is refused, because its blocks would lose their arenas.
    if (IsActivated()) return false;
    // AddChildPool took a reference for each child, which is given up before the list is freed.
    for (unsigned i = 0; i < m_children.Count(); ++i)
        if (MemoryPool* child = m_children.At(i)) child->DecrementReference();
    m_children.Free();
    // Lists still marked as set up mean that the cache was not shut down, so the arenas are kept.
    if (m_cacheFlags & 1u) return false;
    bool result = true;
    m_cachedBytes = 0;
    for (unsigned i = m_arenaCount; i-- > 0;)
        if ((m_arenas[i].m_flags & kMemoryArenaOwned) && m_arenas[i].m_size &&
            !ReleaseToSource(m_arenas[i].m_base, m_arenas[i].m_size))
            result = false;
    // The entries are cleared together with the capacity and the table below, so a second call
    // finds nothing to release.
    m_size = m_unusedSize = m_arenaCount = m_arenaCapacity = 0;
    m_arenasApart = m_arenasAscending = true;
    MemoryNewBootstrap::operator delete[](m_arenas);
    m_arenas = nullptr;
    return result;
}

void MemoryAllocatorGeneric::Destroy() {
    if (IsActivated()) Deactivate();
    Clean();
    m_children.Free(true);
    // Does work only when Clean stopped early. After a full Clean the count is 0 and the table
    // pointer is null, so no arena is released twice.
    for (unsigned i = m_arenaCount; i-- > 0;)
        if ((m_arenas[i].m_flags & kMemoryArenaOwned) && m_arenas[i].m_size)
            ReleaseToSource(m_arenas[i].m_base, m_arenas[i].m_size);
    m_arenaCount = m_arenaCapacity = 0;
    m_arenasApart = m_arenasAscending = true;
    MemoryNewBootstrap::operator delete[](m_arenas);
    m_arenas = nullptr;
    m_name.Clear();
}

// Drops every block at once but keeps the pool active and its arenas ready for use. Pointers into
// the pool are invalid afterwards. With `full` the surplus memory also goes back to the source.
bool MemoryAllocatorGeneric::Reset(bool full) {
    if (!IsActivated()) return false;
    // Children are reset before this pool's memory is reused, since their arenas may be blocks of
    // it. One that fails stops the reset before this pool is changed.
    for (unsigned i = m_children.Count(); i-- > 0;)
        if (MemoryPool* child = m_children.At(i))
            if (!child->Reset(true)) return false;
    // Every block goes at once, the tables with them.
    m_handleCapacity = m_handleCount = m_handleNext = 0;
    m_handleTable = nullptr;
    m_moveCapacity = 0;
    m_moveTable = nullptr;
    m_defaultMoveCallback = nullptr;
    if (!(m_cacheFlags & 1u)) return false;
    EmptyCache();
    for (unsigned i = 0; i < m_arenaCount; ++i) m_arenas[i].m_used = 0;
    // Trim works from m_unusedSize, so it must already show the arenas as empty. It is set again
    // afterwards, as the trim may have made the pool smaller.
    m_unusedSize = m_size;
    if (full) Trim();
    m_unusedSize = m_size;
    m_statistics.Clear();
    return true;
}

// ---- Child pools ----------------------------------------------------------------------------

bool MemoryAllocatorGeneric::AddChildPool(MemoryPool* child) {
    const unsigned slot = m_children.Count();
    if (slot < m_children.Capacity()) {
        // There is room without growing, but a spare slot may still hold a pool, whose reference
        // is dropped before the slot is overwritten.
        if (MemoryPool* old = m_children.At(slot)) old->DecrementReference();
    } else if (!m_children.Reserve(slot)) {
        return false;
    }
    m_children.Put(slot, child);
    child->IncrementReference();
    return true;
}

bool MemoryAllocatorGeneric::RemoveIndexedChildPool(unsigned index) {
    const unsigned count = m_children.Count();
    if (index >= count) return false;
    MemoryPool* child = m_children.At(index);
    if (index + 1 == count) {
        // The freed slot is set to null so that AddChildPool, which releases what it finds there,
        // does not drop a reference twice.
        m_children.Items()[index] = nullptr;
    } else {
        std::memmove(m_children.Items() + index, m_children.Items() + index + 1,
                     (count - index - 1) * sizeof(MemoryPool*));
        m_children.Items()[count - 1] = nullptr;
    }
    m_children.SetCount(count - 1);
    // Dropped last, when the list is consistent again, since this may be the child's final
    // reference.
    if (child) child->DecrementReference();
    return true;
}

bool MemoryAllocatorGeneric::RemoveReferencedChildPool(MemoryPool* child) {
    unsigned index;
    if (!m_children.GetIndexOf(child, index)) return false;
    // The slot's reference and the caller's: the child leaves the list and is released.
    child->IncrementReference();
    RemoveIndexedChildPool(index);
    child->DecrementReference();
    return true;
}

// ---- Queries and reports ---------------------------------------------------------------------

bool MemoryAllocatorGeneric::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    MemoryHeader8* block = OwnBlock(pointer);
    if (!block) return false;
    // 1 stands for an allocated block and 4 for any other state, so a freed block is still
    // described.
    const unsigned kind = block->State() == MemoryHeader8::kStateAllocated ? 1 : 4;
    // Flags of 0 on entry ask for the default set. Otherwise the caller's flags are kept and only
    // the low three bits, which hold the kind, are replaced.
    info.m_flags = info.m_flags == 0 ? 0x1B80u | kind : (info.m_flags & ~7u) | kind;
    info.m_address = const_cast<void*>(pointer);
    info.m_size = RequestedSize(block);
    info.m_alignment = m_granularity;
    info.m_poolId = m_objectId;
    // The annotation flag is withdrawn when the record holds no valid annotation, so a reader does
    // not use empty fields.
    if ((info.m_flags & kMemoryInformationAnnotation) && info.m_annotation.m_valid == 0)
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

void MemoryAllocatorGeneric::DisplayStatisticsShort(bool labels) {
    MemoryDisplayPoolShort(m_messager, labels, m_name.Get(), m_size,
                           m_statistics.m_netAllocatedCount, m_statistics.m_netAllocatedSize,
                           GetUnallocatedSize(), m_arenaCount);
}

}  // namespace Memory
