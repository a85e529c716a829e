// MemoryAllocatorChunky: the slab allocator behind the chunky pools. Arenas are cut into
// chunks aligned to the chunk unit; each chunk holds equal slots and a bitmap of the used ones.
// It shares the arena, lock, messager, child, handle-table and statistics parts of the
// generic allocator, which it is built over.
#pragma once

#include <atomic>
#include <bit>

#include "memory/memory_allocator_generic.h"

namespace Memory {

constexpr uint32_t kMemoryChunkSignature = 0xFEEDDEEDu;
constexpr unsigned kMemoryChunkHeaderSize = 40;  // the fields and the first bitmap word

struct MemoryChunk {
    uint32_t m_signature;
    uint32_t m_totalSize;
    uint16_t m_firstSlot;
    uint16_t m_reserved;
    uint32_t m_searchIndex;
    uint32_t m_owner;
    uint32_t m_previous;  // chunk addresses; arenas lie below 4 GiB
    uint32_t m_next;
    uint16_t m_used;
    uint16_t m_count;
    uint32_t m_slotSize;
    // The bitmap follows the fields (bit i of word i / 32 set = slot i used); it is reached
    // through the address so that the compiler does not take it for a member array.
    uint32_t* Bitmap() const {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(this) + 36);
    }

    static MemoryChunk* FromWord(uint32_t word) {
        return reinterpret_cast<MemoryChunk*>(uintptr_t(word));
    }
    char* Slot(unsigned i) { return reinterpret_cast<char*>(this) + m_firstSlot + i * m_slotSize; }
    // The slot that starts `offset` bytes behind the first one, rounded down; slot sizes are
    // mostly powers of two, which a shift divides.
    unsigned SlotAt(uint32_t offset) const {
        if ((m_slotSize & (m_slotSize - 1)) == 0) return offset >> std::countr_zero(m_slotSize);
        return offset / m_slotSize;
    }
    bool IsUsed(unsigned i) const { return Bitmap()[i / 32] & (1u << (i % 32)); }
    void SetUsed(unsigned i, bool on) {
        if (on)
            Bitmap()[i / 32] |= 1u << (i % 32);
        else
            Bitmap()[i / 32] &= ~(1u << (i % 32));
    }
    char* End() { return reinterpret_cast<char*>(this) + m_totalSize; }
};
static_assert(sizeof(MemoryChunk) == 36, "the chunk fields take 36 bytes");

// Where the chunk arithmetic puts a new chunk's slots.
struct MemoryChunkGeometry {
    unsigned count;
    unsigned firstSlot;
    uint64_t totalSize;
};
MemoryChunkGeometry MemoryChunkGeometryFor(unsigned slotSize, unsigned alignment,
                                           unsigned chunkUnit);

// Debug words that a pool keeps between a block's requested bytes and its handle word.
class MemoryChunkyTrailer {
public:
    virtual unsigned BytesFor(const MemoryAnnotation* annotation) const = 0;   // a new block
    virtual unsigned BytesOf(const char* slot, unsigned requested) const = 0;  // a block in place

protected:
    ~MemoryChunkyTrailer() = default;
};

class MemoryAllocatorChunky {
public:
    static constexpr uint32_t kMovableMark = 0x80000000u;
    static constexpr unsigned kTailFlags = kMemoryPoolCompactable | kMemoryPoolAnnotate |
                                           kMemoryPoolSentinels | kMemoryPoolChecksumBlocks;

    explicit MemoryAllocatorChunky(MemoryAllocatorGeneric& parts);

    bool Activate();
    bool Reset(bool trim);
    bool Compact();
    bool SetDefaultAlignment(MemoryAlignment alignment);
    void SetTailFlags(unsigned poolFlags) { m_tailFlags = poolFlags & kTailFlags; }

    void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                  const MemoryAnnotation* annotation);
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation);
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                    const MemoryAnnotation* annotation);

    unsigned HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                     const MemoryAnnotation* annotation);
    unsigned HandleReallocateOperation(unsigned handle, unsigned size, MemoryAlignment alignment,
                                       const MemoryAnnotation* annotation);
    void* HandleLock(unsigned handle);
    bool HandleUnlock(unsigned handle);
    unsigned HandleGetHandle(const void* pointer);

    // The chunk of a block and its slot index; null when the pointer is no slot of this pool.
    MemoryChunk* Lookup(const void* pointer, unsigned* index, bool secondCandidate = true) const;
    MemoryChunk* LookupReported(const void* pointer, unsigned* index);
    unsigned RequestedSize(MemoryChunk* chunk, unsigned index) const {
        return SizeWords() ? *SizeWord(chunk, index) & ~kMovableMark : chunk->m_slotSize;
    }
    bool GetMemoryInformation(const void* pointer, MemoryInformation& info);
    unsigned GetLargestAvailableBlockSize() const;
    unsigned GetUnallocatedSize() const;
    // Visits the chunks of an arena in address order until `visit` answers false; a chunk
    // start without the signature is reported, and the walk then answers the report's verdict.
    template <typename Visit>
    bool WalkChunks(const MemoryArenaItem& arena, Visit visit);

    unsigned m_chunkUnit;
    int m_freeFill = -1;  // the byte free slots are filled with; -1: new chunks are zeroed
    const MemoryChunkyTrailer* m_trailer = nullptr;
    unsigned m_tailFlags = 0;
    unsigned m_fragmentation = 0;
    MemoryChunk* m_bins[MemoryAllocatorGeneric::kClassCount] = {};
    bool m_cacheActive = false;

private:
    static constexpr uint64_t kWordLimit = 0xFFFFFFFFull;

    bool SizeWords() const { return m_tailFlags != 0; }
    // No trailer and no size words, in one test.
    bool Plain() const { return (reinterpret_cast<uintptr_t>(m_trailer) | m_tailFlags) == 0; }
    bool Compactable() const { return m_parts.Compactable(); }
    uint32_t* SizeWord(MemoryChunk* chunk, unsigned index) const {
        return reinterpret_cast<uint32_t*>(chunk->Slot(index) + chunk->m_slotSize - 4);
    }
    uint32_t* HandleWordOf(MemoryChunk* chunk, unsigned index) const {
        return HandleWordAt(chunk->Slot(index), RequestedSize(chunk, index));
    }
    // Behind the requested bytes, raised to a word, and the debug words.
    uint32_t* HandleWordAt(char* slot, unsigned requested) const {
        return reinterpret_cast<uint32_t*>(slot + ((requested + 3) & ~3u) +
                                           (m_trailer ? m_trailer->BytesOf(slot, requested) : 0));
    }
    static uint32_t* HandleWordHook(const MemoryAllocatorGeneric& parts, MemoryHeader8* block);
    MemoryChunk* SlotOf(uintptr_t address, const void* pointer, unsigned* index) const;
    MemoryChunk* ChunkAt(uintptr_t address, const MemoryArenaItem* from, const void* pointer,
                         unsigned* index) const;
    MemoryChunk* CachedSlot(const void* pointer, unsigned* index) const;
    MemoryChunk* FindSlot(const void* pointer, unsigned* index, bool secondCandidate) const;
    MemoryChunk* LookupAnyArena(const void* pointer, unsigned* index, bool secondCandidate) const;
    char* TakeSlot(MemoryChunk* chunk, unsigned alignment);
    static char* MarkTaken(MemoryChunk* chunk, unsigned i);
    static int NearFreeSlot(const MemoryChunk* chunk, unsigned alignment);
    // The short paths take the generic parts as read once by their caller: the compiler reads
    // the reference again behind every store to the lock.
    char* TakePlainSlot(MemoryAllocatorGeneric& parts, unsigned size, MemoryAlignment alignment);
    [[gnu::noinline]] void* AllocateSlot(unsigned size, MemoryAlignment alignment,
                                         const MemoryAnnotation* annotation);
    MemoryChunk* NewChunk(unsigned slotSize, unsigned alignment, unsigned& overhead);
    void InitChunk(MemoryChunk* chunk, uint64_t total, unsigned firstSlot, unsigned count,
                   unsigned slotSize);
    void LinkChunk(MemoryChunk* chunk);
    void UnlinkChunk(MemoryChunk* chunk);
    bool OnList(MemoryChunk* chunk) const {
        return chunk->m_previous || m_bins[m_parts.ClassOf(chunk->m_slotSize)] == chunk;
    }
    void ReleaseSlot(MemoryChunk* chunk, unsigned index);
    bool ReleasePlainSlot(MemoryAllocatorGeneric& parts, MemoryChunk* chunk, unsigned index);
    [[gnu::noinline]] bool DeallocateBlock(void* pointer, const MemoryAnnotation* annotation);
    // After a short path, when somebody came to wait for the lock: hands it on, then answers
    // the short path's result or takes the whole path.
    [[gnu::noinline]] void* HandOnLock(char* slot, unsigned size, MemoryAlignment alignment,
                                       const MemoryAnnotation* annotation);
    [[gnu::noinline]] bool HandOnLock(bool released, void* pointer,
                                      const MemoryAnnotation* annotation);
    [[gnu::noinline]] bool ReleaseBlock(void* pointer, MemoryChunk* chunk, unsigned index,
                                        unsigned n, const MemoryAnnotation* annotation);
    MemoryErrorResponse ReportForeign(const void* pointer);
    unsigned RegisterHandle(void* pointer);
    bool MarkHandleBlock(unsigned handle, bool movable, void*& pointer);
    void GiveBack(char* at, unsigned size);

    // Compaction is the handle master's, over these parts.
    friend class MemoryHandleMasterChunky;
    bool Movable(MemoryChunk* chunk, unsigned index) const {
        return !SizeWords() || (*SizeWord(chunk, index) & kMovableMark);
    }

    MemoryAllocatorGeneric& m_parts;
    // The arena that held the last block looked up, tried first by the next lookup (which
    // also runs outside the pool lock, hence atomic).
    mutable std::atomic<unsigned> m_lookupArena{0};
};

// ---- Short paths, inline into the pools ----------------------------------------------------

[[gnu::always_inline]] inline char* MemoryAllocatorChunky::MarkTaken(MemoryChunk* chunk,
                                                                     unsigned i) {
    chunk->Bitmap()[i / 32] |= 1u << (i % 32);
    ++chunk->m_used;
    chunk->m_searchIndex = i + 1 == chunk->m_count ? 0 : i + 1;
    return chunk->Slot(i);
}

// The first free slot at or behind the search index within its bitmap word, when every slot
// of the chunk is aligned to `alignment` (a power of two); -1 when that word has none.
[[gnu::always_inline]] inline int MemoryAllocatorChunky::NearFreeSlot(const MemoryChunk* chunk,
                                                                      unsigned alignment) {
    const unsigned count = chunk->m_count;
    const unsigned start = chunk->m_searchIndex < count ? chunk->m_searchIndex : 0;
    const uintptr_t first = uintptr_t(chunk) + chunk->m_firstSlot;
    if (((first | chunk->m_slotSize) & (alignment - 1)) != 0) return -1;
    const unsigned word = start / 32;
    uint32_t free = ~chunk->Bitmap()[word] & (~0u << (start % 32));
    if (count - word * 32 < 32) free &= (1u << (count - word * 32)) - 1;
    return free ? int(word * 32 + unsigned(std::countr_zero(free))) : -1;
}

// A plain slot (no words behind the bytes, the pool's own alignment) from the first chunk of
// its class, near its search index; null for other requests, and when that chunk has none
// there. The whole path finds the same slot first. The caller holds the lock.
[[gnu::always_inline]] inline char* MemoryAllocatorChunky::TakePlainSlot(
    MemoryAllocatorGeneric& parts, unsigned size, MemoryAlignment alignment) {
    const unsigned a = parts.m_granularity;
    const uint64_t unit = a;  // tested as the rounding tests it, which then tests no more
    if (!Plain() || parts.Compactable() || alignment > a || a > m_chunkUnit || unit == 0 ||
        (unit & (unit - 1)) != 0)
        return nullptr;
    const uint64_t n = MemoryRoundUp(size ? size : 1, unit);  // no bytes take a slot of `a`
    if (n > kWordLimit) return nullptr;
    const unsigned S = unsigned(n);
    MemoryChunk* c = m_bins[parts.ClassOf(S)];
    if (!c || c->m_slotSize != S || c->m_used >= c->m_count || a >= c->m_totalSize) return nullptr;
    const int i = NearFreeSlot(c, a);
    if (i < 0) return nullptr;
    char* slot = MarkTaken(c, unsigned(i));
    m_fragmentation -= S;
    if (parts.m_statistics.Updating()) parts.m_statistics.RecordAllocation(S, S);
    return slot;
}

[[gnu::always_inline]] inline void* MemoryAllocatorChunky::MemoryAllocateOperation(
    unsigned size, MemoryAlignment alignment, const MemoryAnnotation* annotation) {
    // Most requests: a plain slot while nobody else holds the lock, with no call on the way;
    // the rest, and a held lock, take the whole path.
    MemoryAllocatorGeneric& parts = m_parts;
    MemoryLock& lock = parts.m_lock;
    if (const MemoryLock::Way way = lock.TakeIfFree(); way != MemoryLock::Way::kBusy) {
        char* slot = TakePlainSlot(parts, size, alignment);
        if (!lock.ReleaseIfAlone(way)) return HandOnLock(slot, size, alignment, annotation);
        if (slot) return slot;
    }
    return AllocateSlot(size, alignment, annotation);
}

// The slot of `chunk` that starts at `pointer`, when the chunk is one of this pool's.
[[gnu::always_inline]] inline MemoryChunk* MemoryAllocatorChunky::SlotOf(uintptr_t address,
                                                                         const void* pointer,
                                                                         unsigned* index) const {
    MemoryChunk* chunk = reinterpret_cast<MemoryChunk*>(address);
    if (chunk->m_signature != kMemoryChunkSignature || chunk->m_owner != m_parts.m_objectIndex ||
        !chunk->m_slotSize)
        return nullptr;
    const uintptr_t first = address + chunk->m_firstSlot;
    const uintptr_t p = uintptr_t(pointer);
    // Below the first slot the difference wraps; past the chunk's end the index would lie
    // beyond its count.
    if (p - first >= chunk->m_totalSize) return nullptr;
    // The pointer must start a slot (of a power-of-two size when its low bits are clear).
    const uint32_t offset = uint32_t(p - first);
    const unsigned size = chunk->m_slotSize;
    const unsigned i = chunk->SlotAt(offset);
    const bool starts = (size & (size - 1)) == 0 ? (offset & (size - 1)) == 0 : i * size == offset;
    if (i >= chunk->m_count || !starts) return nullptr;
    if (index) *index = i;
    return chunk;
}

// The common case: the pointer lies in the arena of the last lookup, and the chunk unit below
// it, inside that arena too, starts the block's chunk; null when it does not.
[[gnu::always_inline]] inline MemoryChunk* MemoryAllocatorChunky::CachedSlot(
    const void* pointer, unsigned* index) const {
    const uintptr_t p = uintptr_t(pointer);
    const uintptr_t unit = m_chunkUnit;
    const unsigned cached = m_lookupArena.load(std::memory_order_relaxed);
    if (cached < m_parts.m_arenaCount && (unit & (unit - 1)) == 0) {
        const MemoryArenaItem& arena = m_parts.m_arenas[cached];
        const uintptr_t base = uintptr_t(arena.m_base);
        const uintptr_t end = base + arena.m_size;
        // The unit start below the pointer, the one below that when the pointer starts one;
        // at or above the base, it puts the pointer above the base too.
        const uintptr_t candidate = (p - 1) & ~(unit - 1);
        if (p < end && candidate >= base && candidate + kMemoryChunkHeaderSize <= end)
            return SlotOf(candidate, pointer, index);
    }
    return nullptr;
}

// Releases a used plain slot (no words behind the bytes, no fill); false for any other. The
// caller holds the lock.
[[gnu::always_inline]] inline bool MemoryAllocatorChunky::ReleasePlainSlot(
    MemoryAllocatorGeneric& parts, MemoryChunk* chunk, unsigned index) {
    uint32_t& word = chunk->Bitmap()[index / 32];
    const uint32_t bit = 1u << (index % 32);
    if (!(word & bit) || parts.Compactable() || SizeWords() || m_freeFill >= 0) return false;
    const unsigned slotSize = chunk->m_slotSize;
    const bool onList = OnList(chunk);
    if (parts.m_statistics.Updating())
        parts.m_statistics.RecordDeallocation(RequestedSize(chunk, index), slotSize);
    word &= ~bit;
    --chunk->m_used;
    chunk->m_searchIndex = index;
    if (onList) m_fragmentation += slotSize;
    return true;
}

[[gnu::always_inline]] inline bool MemoryAllocatorChunky::MemoryDeallocateOperation(
    void* pointer, const MemoryAnnotation* annotation) {
    // Most frees: a used plain slot in the arena of the last lookup while nobody else holds the
    // lock, with no call on the way; the rest, and a held lock, take the whole path.
    unsigned index;
    MemoryChunk* chunk = pointer ? CachedSlot(pointer, &index) : nullptr;
    MemoryAllocatorGeneric& parts = m_parts;
    MemoryLock& lock = parts.m_lock;
    if (!chunk) return DeallocateBlock(pointer, annotation);
    if (const MemoryLock::Way way = lock.TakeIfFree(); way != MemoryLock::Way::kBusy) {
        const bool released = ReleasePlainSlot(parts, chunk, index);
        if (!lock.ReleaseIfAlone(way)) return HandOnLock(released, pointer, annotation);
        if (released) [[likely]]
            return true;
    }
    return DeallocateBlock(pointer, annotation);
}

template <typename Visit>
inline bool MemoryAllocatorChunky::WalkChunks(const MemoryArenaItem& arena, Visit visit) {
    char* base = static_cast<char*>(arena.m_base);
    char* limit = base + arena.m_used;
    char* at =
        reinterpret_cast<char*>((uintptr_t(base) + m_chunkUnit - 1) / m_chunkUnit * m_chunkUnit);
    char* previous = at - kMemoryChunkHeaderSize;
    while (at > previous && at < limit &&
           reinterpret_cast<MemoryChunk*>(at)->m_signature == kMemoryChunkSignature) {
        MemoryChunk* chunk = reinterpret_cast<MemoryChunk*>(at);
        if (!visit(chunk)) return true;
        previous = at;
        at += chunk->m_totalSize;
    }
    if (at == limit) return true;
    return m_parts.MiscellaneousError(
               1, at, 0, m_parts.m_granularity, nullptr, kMemoryErrorReasonCorruption, 0,
               "Chunky pool possibly corrupt, chunk 0x%08x, arena end 0x%08x, last chunk "
               "0x%08x.\n",
               MemoryAddressWord(at), MemoryAddressWord(limit),
               MemoryAddressWord(previous)) == kMemoryErrorResponseContinue;
}

}  // namespace Memory
