// MemoryAllocatorGeneric: the general-purpose allocator behind "MemoryPoolDefault": 8-byte
// block headers, a 47-class free cache with boundary-tag coalescing, arenas carved from the
// top and grown from the first arena source that is set, handles and compaction.
#pragma once

#include <atomic>

#include "memory/memory_handle_master.h"
#include "memory/memory_header.h"
#include "memory/memory_list.h"
#include "memory/memory_pool.h"
#include "memory/memory_statistics.h"

namespace Memory {

struct MemoryArenaItem {
    unsigned m_size = 0;
    unsigned m_used = 0;  // offset of the first byte not yet carved
    void* m_base = nullptr;
    unsigned m_flags = 0;  // kMemoryArenaOwned: obtained from a source and given back to it
};
constexpr unsigned kMemoryArenaOwned = 0x1;

class MemoryAllocatorGeneric : public MemoryHandleMasterArenaHeader {
public:
    static constexpr unsigned kClassCount = 47;

    explicit MemoryAllocatorGeneric(MemoryPool* self);
    ~MemoryAllocatorGeneric();
    MemoryAllocatorGeneric(const MemoryAllocatorGeneric&) = delete;
    MemoryAllocatorGeneric& operator=(const MemoryAllocatorGeneric&) = delete;

    // Life cycle.
    bool Activate();
    bool Deactivate();
    bool Clean();
    bool Reset(bool full);
    bool Trim();
    bool Compact();
    bool IsActivated() const;
    // Releases what Clean leaves when the pool is destroyed.
    void Destroy();

    // Blocks.
    void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                  const MemoryAnnotation* annotation);
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation);
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                    const MemoryAnnotation* annotation);
    MemoryErrorResponse MiscellaneousError(unsigned kind, void* address, unsigned size,
                                           MemoryAlignment alignment,
                                           const MemoryAnnotation* annotation,
                                           MemoryErrorReason reason, int retry, const char* format,
                                           ...) __attribute__((format(printf, 9, 10)));

    // Free cache.
    bool AddCachedMemoryBlock(MemoryHeader8* block);
    MemoryHeader8* AllocateAlignedMemoryBlock(unsigned blockSize, MemoryAlignment alignment);
    unsigned ClassOf(uint32_t size) const {
        if (size < m_linearLimit) {
            const unsigned c = size >> __builtin_ctz(m_granularity);  // a power of two
            return c > 31 ? 31 : c;
        }
        if (size < m_logarithmicLimit) {
            const unsigned c = 31 - unsigned(__builtin_clz(size)) - m_linearLog2 + 32;
            return c > 45 ? 45 : c;
        }
        return 46;
    }

    // Arena part.
    void* AllocateFenced(unsigned size, unsigned fence);
    bool AddArena(void* pointer, unsigned size, unsigned flags);
    bool RemoveArena(unsigned index);
    unsigned GetLargestAvailableBlockSize();
    unsigned PageSize() const;

    // Handles.
    bool HandlePresize(unsigned count);
    unsigned HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                     const MemoryAnnotation* annotation);
    bool HandleDeallocateOperation(unsigned handle, const MemoryAnnotation* annotation);
    unsigned HandleReallocateOperation(unsigned handle, unsigned size, MemoryAlignment alignment,
                                       const MemoryAnnotation* annotation);
    void* HandleLock(unsigned handle);
    bool HandleUnlock(unsigned handle);
    void* HandleGetPointer(unsigned handle);
    unsigned HandleGetHandle(void* pointer);
    bool HandleRegisterMoveCallback(unsigned handle, MemoryMoveCallback callback);

    // Queries.
    MemoryHeader8* OwnBlock(const void* pointer) const;  // in an arena, with our index
    bool InArena(const void* pointer) const {
        return const_cast<MemoryAllocatorGeneric*>(this)->ArenaContaining(pointer) != nullptr;
    }
    unsigned RequestedSize(MemoryHeader8* block) const {
        return block->m_size - block->Slack() - m_granularity;
    }
    bool GetMemoryInformation(const void* pointer, MemoryInformation& info);
    unsigned GetFlags() const;
    bool SetFlags(unsigned flags);
    bool SetFlag(unsigned flags, bool on);
    bool SetDefaultAlignment(MemoryAlignment alignment);
    unsigned GetUnallocatedSize() const;

    // Child pools.
    bool AddChildPool(MemoryPool* child);
    bool RemoveIndexedChildPool(unsigned index);
    bool RemoveReferencedChildPool(MemoryPool* child);

    void DisplayStatisticsShort(bool labels);

    // Base part.
    MemoryName m_name;
    unsigned m_objectId = kMemoryNoID;
    unsigned m_objectIndex = 0xFFFFFFFFu;
    unsigned m_baseFlags = 0;
    MemoryLock m_lock;
    MemoryMessager m_messager;

    // Arena part.
    MemoryPager* m_pager = nullptr;
    MemoryPool* m_parentPool = nullptr;
    NUK::Memory::Allocator* m_parentAllocator = nullptr;
    unsigned m_parentAlignment = 0;
    MemoryAllocationCallback m_allocationCallback = nullptr;
    MemoryExtendCallback m_extendCallback = nullptr;
    MemoryDeallocationCallback m_deallocationCallback = nullptr;
    unsigned m_arenaFlags = 0;
    unsigned m_arenaCapacity = 0;
    unsigned m_arenaCount = 0;
    MemoryArenaItem* m_arenas = nullptr;
    // Whether no two arenas share a byte: an address lookup may then try the arena of the
    // last one first (which also runs outside the lock, hence atomic).
    bool m_arenasApart = true;
    // Whether the table lists the arenas by ascending base: apart too, a lookup then halves.
    bool m_arenasAscending = true;
    mutable std::atomic<unsigned> m_lastArena{0};
    unsigned m_size = 0;
    unsigned m_minimumSize = 0;
    unsigned m_maximumSize = 0;
    unsigned m_growthSize = 0;
    unsigned m_unusedSize = 0;
    unsigned m_trimThresholdSize = 0;
    unsigned m_trimRemainderSize = 0;

    MemoryList<MemoryPool> m_children;

    // Free cache.
    unsigned m_cacheFlags = 0;  // bit 0: initialised; kMemoryPoolDelayFree
    unsigned m_granularity = 8;
    unsigned m_minimumSplitSize = 24;
    unsigned m_linearLimit = 256;
    unsigned m_logarithmicLimit = 0x400000;
    unsigned m_linearLog2 = 8;
    unsigned m_cachedBytes = 0;
    MemoryHeader8* m_lists[kClassCount] = {};
    uint64_t m_nonEmptyLists = 0;  // bit c: list c has a block

    MemoryStatisticsFull m_statistics;
    unsigned m_activated = 0;
    unsigned m_payloadOffset = 8;
    unsigned m_minimumGap = 24;

    MemoryPool* const m_self;
    // Where a block keeps its handle word, for pools that put more behind the caller's bytes.
    uint32_t* (*m_handleWordOf)(const MemoryAllocatorGeneric&, MemoryHeader8*) = nullptr;
    const void* m_handleWordContext = nullptr;  // what m_handleWordOf reads the layout from

    // The parts of the block operations that pools with debugging build on; the caller holds
    // the lock. AllocateBlock finds a block for `bytes`, records `size` as the requested size
    // and counts it; the handle word is the caller's to write.
    MemoryHeader8* AllocateBlock(uint64_t bytes, unsigned size, MemoryAlignment alignment,
                                 const MemoryAnnotation* annotation);
    bool CheckBlock(void* pointer, unsigned kind, MemoryErrorReason reason,
                    const MemoryAnnotation* annotation, MemoryHeader8*& block);
    void ShrinkInPlace(MemoryHeader8* block, unsigned blockSize);
    void ReleaseHandle(MemoryHeader8* block, void* pointer);
    // Frees a handle-table entry that still holds `address` (and its move callback).
    void ClearHandleEntry(unsigned entry, uint32_t address);
    void FreeBlock(MemoryHeader8* block);
    bool IsLinked(MemoryHeader8* block);
    uint64_t BlockSizeFor(uint64_t size) const {
        if (Compactable()) size = MemoryRoundUp(size, 4) + 4;
        const uint64_t b = m_granularity + size;
        return MemoryRoundUp(b < 24 ? 24 : b, m_granularity);
    }
    uint32_t* HandleWord(MemoryHeader8* block, unsigned requested) const;
    // The first arena that holds `p`; apart, the only one, so the one of the last answer is
    // tried first (inline: every free looks up its block's arena).
    MemoryArenaItem* ArenaContaining(const void* p) {
        const unsigned last = m_lastArena.load(std::memory_order_relaxed);
        if (m_arenasApart && last < m_arenaCount) {
            const uintptr_t base = uintptr_t(m_arenas[last].m_base);
            if (uintptr_t(p) >= base && uintptr_t(p) < base + m_arenas[last].m_size)
                return &m_arenas[last];
        }
        return SearchArenas(p);
    }
    // Keeps m_arenasApart and m_arenasAscending once arena `index` has come or grown, and once
    // arenas have gone.
    void NoteArenaExtent(unsigned index);
    void NoteArenaGone();
    MemoryErrorResponse ReportOutOfMemory(unsigned kind, unsigned size, MemoryAlignment alignment,
                                          const MemoryAnnotation* annotation, int retry);
    bool Compactable() const { return m_handleFlags & kMemoryPoolCompactable; }

private:
    MemoryArenaItem* SearchArenas(const void* p);
    void Link(MemoryHeader8* block);
    void Unlink(MemoryHeader8* block);
    MemoryHeader8* SearchCache(unsigned blockSize);
    void SplitTail(MemoryHeader8* block, unsigned keep);
    MemoryHeader8* MakeFreeBlock(char* at, unsigned size, unsigned index);
    void WriteFence(char* at) {
        MemoryHeader8* fence = MemoryHeader8::At(at);
        fence->m_size = 8;
        fence->m_bits = (fence->m_bits & 0x0F7FF000u) |
                        (m_objectIndex & MemoryHeader8::kIndexMask) |
                        (uint32_t(MemoryHeader8::kStateFence) << MemoryHeader8::kStateShift);
    }
    MemoryArenaItem* ArenaWithTop(const char* end);
    void GiveBackTop(MemoryArenaItem* arena, unsigned size);
    bool GiveBackToArena(MemoryHeader8* block);
    void* TakeFenced(unsigned size, unsigned fence);
    MemoryHeader8* CarveTop(unsigned blockSize);
    MemoryHeader8* CarveAligned(unsigned blockSize, MemoryAlignment alignment, bool& silentFailure);
    MemoryHeader8* FindBlock(unsigned blockSize, MemoryAlignment alignment, bool& silentFailure);
    void ClearHandleMaster();
    bool AppendArena(void* base, unsigned size, unsigned used, unsigned flags);
    void* ObtainFromSource(uint64_t size, unsigned& obtained);
    void* ExtendFromSource(void* end, unsigned size);
    bool ReleaseToSource(void* base, unsigned size);
    bool ReleaseRangeToSource(void* base, unsigned size, bool wholeArena);
    void TrimIfOverThreshold();
    void EmptyCache();
    void MoveBlock(MemoryHeader8* from, char* to);
    bool CompactArena(MemoryArenaItem& arena, bool& moved);
};

// The free-list operations, inline: every block operation links and unlinks.
inline void MemoryAllocatorGeneric::Link(MemoryHeader8* block) {
    const unsigned c = ClassOf(block->m_size);
    MemoryHeader8* head = m_lists[c];
    block->Prev() = 0;
    block->Next() = MemoryAddressWord(head);
    if (head) head->Prev() = MemoryAddressWord(block);
    m_lists[c] = block;
    m_nonEmptyLists |= uint64_t(1) << c;
    m_cachedBytes += block->m_size;
}

inline void MemoryAllocatorGeneric::Unlink(MemoryHeader8* block) {
    const unsigned c = ClassOf(block->m_size);
    MemoryHeader8* prev = MemoryHeader8::FromWord(block->Prev());
    MemoryHeader8* next = MemoryHeader8::FromWord(block->Next());
    if (prev)
        prev->Next() = block->Next();
    else
        m_lists[c] = next;
    if (next) next->Prev() = block->Prev();
    if (!m_lists[c]) m_nonEmptyLists &= ~(uint64_t(1) << c);
    block->Prev() = block->Next() = 0;
    m_cachedBytes -= block->m_size;
}

// A free block is in its list when its neighbours (or the list head) point back at it.
inline bool MemoryAllocatorGeneric::IsLinked(MemoryHeader8* block) {
    if (block->State() != MemoryHeader8::kStateFree) return false;
    if (block->Prev())
        return MemoryHeader8::FromWord(block->Prev())->Next() == MemoryAddressWord(block);
    return m_lists[ClassOf(block->m_size)] == block;
}

}  // namespace Memory
