// The chunky allocator's slots: geometry, bitmap search, lookup, reallocation and handles.
#include "memory/memory_allocator_chunky.h"

#include <cstring>

#include "memory/memory_handle_master_chunky.h"
#include "memory/memory_system.h"

namespace Memory {

// Serves blocks as equal slots inside chunks that are carved from the arenas of the generic part,
// m_parts. An allocation rounds its size up to a slot size, searches the bin of that size's class
// for a chunk with a free slot, and opens a new chunk when there is none. Chunks start on
// multiples of the chunk unit, so a release or query rounds the pointer down to reach the chunk's
// header and its bitmap. Slots are taken and released under the parts' lock. Handles are a layer
// above: table entries that hold block addresses.
MemoryChunkGeometry MemoryChunkGeometryFor(unsigned slotSize, unsigned alignment,
                                           unsigned chunkUnit) {
    unsigned count =
        chunkUnit > kMemoryChunkHeaderSize ? (chunkUnit - kMemoryChunkHeaderSize) / slotSize : 0;
    // A slot larger than the unit still gets a chunk, with one slot in it.
    if (count == 0) count = 1;
    const unsigned bitmapBytes = 4 * ((count + 31) / 32);
    // The first count ignored the bitmap, so the slots it displaces are taken off now. 500 slots
    // of 8 bytes need 16 words, 64 bytes, which costs 8 slots and leaves 492. The bitmap was sized
    // for the larger count and therefore covers the smaller one.
    count = count > bitmapBytes / slotSize ? count - bitmapBytes / slotSize : 1;
    if (count == 0) count = 1;
    const unsigned firstSlot =
        unsigned(MemoryRoundUp(kMemoryChunkHeaderSize + bitmapBytes, alignment));
    // The total is a whole number of units, and more than one when header, bitmap, padding and
    // slots outgrow the first. Pointers into the second unit are what the second candidate in
    // LookupAnyArena is for.
    return {count, firstSlot, MemoryRoundUp(uint64_t(count) * slotSize + firstSlot, chunkUnit)};
}

MemoryAllocatorChunky::MemoryAllocatorChunky(MemoryAllocatorGeneric& parts)
    : m_chunkUnit(g_memorySystem.m_pageSize ? g_memorySystem.m_pageSize : 4096), m_parts(parts) {
    // The generic part does not know the slot layout, so it reaches a block's handle word through
    // this hook. The context is this object's address, which must stay the same while the parts
    // use it.
    parts.m_handleWordOf = &HandleWordHook;
    parts.m_handleWordContext = this;
}

uint32_t* MemoryAllocatorChunky::HandleWordHook(const MemoryAllocatorGeneric& parts,
                                                MemoryHeader8* block) {
    const auto& self = *static_cast<const MemoryAllocatorChunky*>(parts.m_handleWordContext);
    unsigned index;
    // The parts name a block by its header address; the lookup wants the address one granularity
    // further on.
    MemoryChunk* chunk = self.Lookup(block->Bytes() + parts.m_granularity, &index);
    return chunk ? self.HandleWordOf(chunk, index) : nullptr;
}

bool MemoryAllocatorChunky::Activate() {
    if (!m_parts.Activate()) return false;
    // While m_cacheActive is set, another Activate leaves the bins and the chunks linked in them
    // alone.
    if (!m_cacheActive) {
        for (MemoryChunk*& bin : m_bins) bin = nullptr;
        m_fragmentation = 0;
        m_cacheActive = true;
    }
    return true;
}

bool MemoryAllocatorChunky::Reset(bool trim) {
    if (!m_parts.Reset(trim)) return false;
    // The bins are emptied without following a chunk's links, and only once the parts have agreed
    // to reset; a refusal leaves the lists as they were.
    for (MemoryChunk*& bin : m_bins) bin = nullptr;
    m_fragmentation = 0;
    return true;
}

bool MemoryAllocatorChunky::SetDefaultAlignment(MemoryAlignment alignment) {
    if (m_parts.IsActivated()) {
        m_parts.m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
            "%s cannot be called when the object is not deactivated.",
            "MemoryAllocatorChunky::SetDefaultAlignment");
        return false;
    }
    return m_parts.SetDefaultAlignment(alignment);
}

// ---- Chunks --------------------------------------------------------------------------------

void MemoryAllocatorChunky::LinkChunk(MemoryChunk* chunk) {
    MemoryChunk*& head = m_bins[m_parts.ClassOf(chunk->m_slotSize)];
    chunk->m_previous = 0;
    chunk->m_next = MemoryAddressWord(head);
    if (head) head->m_previous = MemoryAddressWord(chunk);
    head = chunk;
    // m_fragmentation is the sum of free slot bytes in linked chunks. A chunk of 10 slots of 32
    // bytes with one taken adds 9 * 32 = 288.
    m_fragmentation += (chunk->m_count - chunk->m_used) * chunk->m_slotSize;
}

void MemoryAllocatorChunky::UnlinkChunk(MemoryChunk* chunk) {
    // An unlinked chunk has no share in m_fragmentation, so it must leave before the subtraction
    // below, or the unsigned sum would come out too small or wrap.
    if (!OnList(chunk)) return;
    MemoryChunk*& head = m_bins[m_parts.ClassOf(chunk->m_slotSize)];
    if (chunk->m_previous)
        MemoryChunk::FromWord(chunk->m_previous)->m_next = chunk->m_next;
    else
        head = MemoryChunk::FromWord(chunk->m_next);
    if (chunk->m_next) MemoryChunk::FromWord(chunk->m_next)->m_previous = chunk->m_previous;
    chunk->m_previous = chunk->m_next = 0;
    m_fragmentation -= (chunk->m_count - chunk->m_used) * chunk->m_slotSize;
}

void MemoryAllocatorChunky::InitChunk(MemoryChunk* chunk, uint64_t total, unsigned firstSlot,
                                      unsigned count, unsigned slotSize) {
    chunk->m_signature = kMemoryChunkSignature;
    chunk->m_totalSize = uint32_t(total);
    // The narrowing to 16 bits here and for the count loses nothing, because NewChunk has refused
    // larger values.
    chunk->m_firstSlot = uint16_t(firstSlot);
    chunk->m_reserved = 0;
    chunk->m_searchIndex = 0;
    chunk->m_owner = m_parts.m_objectIndex;
    chunk->m_previous = chunk->m_next = 0;
    chunk->m_used = 0;
    chunk->m_count = uint16_t(count);
    chunk->m_slotSize = slotSize;
    std::memset(chunk->Bitmap(), 0, 4 * ((count + 31) / 32));
    // A negative m_freeFill means that no fill pattern is set; new slots are zeroed then.
    std::memset(chunk->Slot(0), m_freeFill < 0 ? 0 : m_freeFill, uint64_t(count) * slotSize);
    // Follows the fill, which covers the last 4 bytes of each slot as well. A free slot's size
    // word holds the full payload, slotSize - 4, and ReleaseSlot restores that value.
    if (SizeWords())
        for (unsigned i = 0; i < count; ++i) *SizeWord(chunk, i) = slotSize - 4;
}

// Gives the last piece taken from an arena back to it.
void MemoryAllocatorChunky::GiveBack(char* at, unsigned size) {
    for (unsigned i = 0; i < m_parts.m_arenaCount; ++i) {
        MemoryArenaItem& arena = m_parts.m_arenas[i];
        // Only the topmost piece of an arena can be undone, since m_used is a single end mark.
        // When no arena ends at this piece, nothing is given back.
        if (static_cast<char*>(arena.m_base) + arena.m_used != at + size) continue;
        const unsigned back = arena.m_used < size ? arena.m_used : size;
        arena.m_used -= back;
        m_parts.m_unusedSize += back;
        return;
    }
}

MemoryChunk* MemoryAllocatorChunky::NewChunk(unsigned slotSize, unsigned alignment,
                                             unsigned& overhead) {
    const MemoryChunkGeometry g = MemoryChunkGeometryFor(slotSize, alignment, m_chunkUnit);
    if (g.totalSize > kWordLimit || g.firstSlot > 0xFFFF || g.count > 0xFFFF) return nullptr;
    const unsigned total = unsigned(g.totalSize);
    char* at = static_cast<char*>(m_parts.AllocateFenced(total, 0));
    if (!at) return nullptr;
    // Header, bitmap and any padding are charged to the allocation that opens the chunk:
    // AllocateSlot records its slot size plus this overhead.
    overhead = g.firstSlot;
    // The first attempt shows where the arena stands. Off a unit boundary it is undone, the gap is
    // filled and the chunk is taken again: at 0x1100 with a unit of 4096 the remainder is 256, and
    // 3840 bytes of padding lead to 0x2000.
    if (const unsigned misaligned = unsigned(uintptr_t(at) % m_chunkUnit)) {
        GiveBack(at, total);
        const unsigned padding = m_chunkUnit - misaligned;
        if (!m_parts.AllocateFenced(padding, 0)) return nullptr;
        overhead += padding;
        at = static_cast<char*>(m_parts.AllocateFenced(total, 0));
        // The repeated request may be met from another arena, so its alignment is tested again.
        if (!at || uintptr_t(at) % m_chunkUnit) return nullptr;
    }
    MemoryChunk* chunk = reinterpret_cast<MemoryChunk*>(at);
    InitChunk(chunk, total, g.firstSlot, g.count, slotSize);
    return chunk;
}

inline char* MemoryAllocatorChunky::TakeSlot(MemoryChunk* chunk, unsigned alignment) {
    const unsigned count = chunk->m_count;
    // The search starts at the hint that ReleaseSlot leaves; a hint beyond the last slot counts as
    // 0.
    const unsigned start = chunk->m_searchIndex < count ? chunk->m_searchIndex : 0;
    // The mask is valid for powers of two only; other alignments take the remainder.
    auto aligned = [alignment](uintptr_t value) {
        return (alignment & (alignment - 1)) == 0 ? (value & (alignment - 1)) == 0
                                                  : value % alignment == 0;
    };
    // When the first slot and the slot size are aligned, so is every slot: the first free
    // bit is the answer.
    const bool everyAligned = aligned(uintptr_t(chunk->Slot(0))) && aligned(chunk->m_slotSize);
    const uint32_t* bitmap = chunk->Bitmap();
    // The first free, aligned slot in [from, to), a bitmap word at a time.
    auto scan = [&](unsigned from, unsigned to) -> int {
        for (unsigned word = from / 32; word * 32 < to; ++word) {
            uint32_t free = ~bitmap[word];
            // Hides the slots before the start: from slot 37, word 1 loses bits 0 to 4, which are
            // slots 32 to 36.
            if (word == from / 32) free &= ~0u << (from % 32);
            // Hides the slots past the end: up to slot 40, word 1 keeps its low 8 bits. The test
            // also avoids a shift by 32, which is undefined.
            if (to - word * 32 < 32) free &= (1u << (to - word * 32)) - 1;
            // Dropping the lowest set bit moves on to the next free slot when this one is not
            // aligned.
            for (; free; free &= free - 1) {
                const unsigned i = word * 32 + unsigned(std::countr_zero(free));
                if (everyAligned || aligned(uintptr_t(chunk->Slot(i)))) return int(i);
            }
        }
        return -1;
    };
    int found = scan(start, count);
    // The second pass ends where the first began, so no slot is examined twice.
    if (found < 0 && start > 0) found = scan(0, start);
    if (found < 0) return nullptr;
    return MarkTaken(chunk, unsigned(found));
}

// ---- Blocks --------------------------------------------------------------------------------

// Out of line, so that the short path makes no call but in its last step.
void* MemoryAllocatorChunky::HandOnLock(char* slot, unsigned size, MemoryAlignment alignment,
                                        const MemoryAnnotation* annotation) {
    // The caller arrives with the lock held. It is let go before AllocateSlot, which takes it for
    // itself.
    m_parts.m_lock.Unlock();
    return slot ? slot : AllocateSlot(size, alignment, annotation);
}

void* MemoryAllocatorChunky::AllocateSlot(unsigned size, MemoryAlignment alignment,
                                          const MemoryAnnotation* annotation) {
    // Held through the whole loop, so the out-of-memory report at its end runs under the lock too.
    MemoryLockHold hold(m_parts.m_lock);
    const unsigned a = alignment > m_parts.m_granularity ? alignment : m_parts.m_granularity;
    // A request for 0 bytes gets one full alignment step, so the block still has an address of its
    // own.
    const uint64_t n = size ? MemoryRoundUp(size, a) : a;
    // The slot holds the payload, an optional trailer, the handle word and, in its last 4 bytes,
    // the size word. With alignment 16, both words and no trailer, 20 bytes give n = 32, s = 40
    // and a slot of 48: the handle word lies at 32 and the size word at 44.
    uint64_t s = n;
    const unsigned trailer = m_trailer ? m_trailer->BytesFor(annotation) : 0;
    if (trailer || Compactable()) s = MemoryRoundUp(s, 4) + trailer;
    if (Compactable()) s += 4;
    if (SizeWords()) s += 4;
    const uint64_t slotSize = MemoryRoundUp(s, a);
    // Slots must lie where a block's chunk is found again: alignments above the unit fail.
    const bool possible = a <= m_chunkUnit && slotSize <= kWordLimit;
    // The cast can cut off high bits, so S has meaning only while `possible` holds; each use below
    // depends on that.
    const unsigned S = unsigned(slotSize);
    for (int retry = 0;; ++retry) {
        char* slot = nullptr;
        unsigned overhead = 0;
        if (possible) {
            // A bin gathers the slot sizes of one class, so the exact size is compared, and a full
            // chunk is passed over before its bitmap is read.
            for (MemoryChunk* c = m_bins[m_parts.ClassOf(S)]; c && !slot;
                 c = MemoryChunk::FromWord(c->m_next))
                if (c->m_slotSize == S && c->m_used < c->m_count && a < c->m_totalSize &&
                    (slot = TakeSlot(c, a)) != nullptr)
                    m_fragmentation -= S;
            if (!slot)
                if (MemoryChunk* c = NewChunk(S, a, overhead)) {
                    // Taken before the chunk is linked, so LinkChunk counts just the slots left
                    // over and m_fragmentation needs no correction by S as in the search above.
                    slot = TakeSlot(c, a);
                    LinkChunk(c);
                }
        }
        if (slot) {
            if (m_parts.m_statistics.Updating()) {
                m_parts.m_statistics.RecordAllocation(unsigned(n), S + overhead);
            }
            if (SizeWords()) *reinterpret_cast<uint32_t*>(slot + S - 4) = uint32_t(n);
            // A block starts without a handle; until one is entered, HandleGetHandle answers
            // kMemoryNoHandle for it.
            if (Compactable())
                *reinterpret_cast<uint32_t*>(slot + MemoryRoundUp(n, 4) + trailer) =
                    kMemoryNoHandle;
            return slot;
        }
        // An impossible request comes straight here without a search. The size is capped because
        // the report takes 32 bits, and any answer but retry ends in null.
        if (m_parts.ReportOutOfMemory(1, unsigned(n > kWordLimit ? kWordLimit : n), a, annotation,
                                      retry) != kMemoryErrorResponseRetry)
            return nullptr;
    }
}

inline MemoryChunk* MemoryAllocatorChunky::ChunkAt(uintptr_t address, const MemoryArenaItem* from,
                                                   const void* pointer, unsigned* index) const {
    const MemoryArenaItem* end = m_parts.m_arenas + m_parts.m_arenaCount;
    for (const MemoryArenaItem* arena = from; arena < end; ++arena) {
        const uintptr_t base = uintptr_t(arena->m_base);
        // The whole header must lie inside the arena before SlotOf may read it. A candidate
        // rounded down below the arena's base is turned away here as well.
        if (address < base || address + kMemoryChunkHeaderSize > base + arena->m_size) continue;
        return SlotOf(address, pointer, index);
    }
    return nullptr;
}

[[gnu::always_inline]] inline MemoryChunk* MemoryAllocatorChunky::FindSlot(
    const void* pointer, unsigned* index, bool secondCandidate) const {
    if (MemoryChunk* chunk = CachedSlot(pointer, index)) return chunk;
    return LookupAnyArena(pointer, index, secondCandidate);
}

MemoryChunk* MemoryAllocatorChunky::Lookup(const void* pointer, unsigned* index,
                                           bool secondCandidate) const {
    return FindSlot(pointer, index, secondCandidate);
}

MemoryChunk* MemoryAllocatorChunky::LookupAnyArena(const void* pointer, unsigned* index,
                                                   bool secondCandidate) const {
    const uintptr_t p = uintptr_t(pointer);
    auto holds = [&](unsigned i) {
        return p >= uintptr_t(m_parts.m_arenas[i].m_base) &&
               p < uintptr_t(m_parts.m_arenas[i].m_base) + m_parts.m_arenas[i].m_size;
    };
    // Arenas never overlap, so the first one that holds the pointer is the only one.
    unsigned found = m_lookupArena.load(std::memory_order_relaxed);
    // The remembered index is only a hint that `holds` checks again each time, so relaxed ordering
    // is enough; a stale value costs one more search.
    if (found >= m_parts.m_arenaCount || !holds(found)) {
        found = 0;
        while (found < m_parts.m_arenaCount && !holds(found)) ++found;
        if (found == m_parts.m_arenaCount) return nullptr;
        m_lookupArena.store(found, std::memory_order_relaxed);
    }
    const MemoryArenaItem* arena = &m_parts.m_arenas[found];
    const uintptr_t unit = m_chunkUnit;
    uintptr_t candidate = (unit & (unit - 1)) == 0 ? p & ~(unit - 1) : p / unit * unit;
    // A slot never starts at its chunk's first byte, where the header is, so a pointer on a
    // boundary belongs to a chunk that begins earlier. With alignment equal to a unit of 4096, the
    // first slot of a chunk at 0x4000 is at 0x5000, and the candidate must become 0x4000.
    if (candidate == p) candidate -= m_chunkUnit;
    if (MemoryChunk* chunk = ChunkAt(candidate, arena, pointer, index)) return chunk;
    // Stepping back from a candidate below one unit would wrap around.
    if (!secondCandidate || candidate < m_chunkUnit) return nullptr;
    return ChunkAt(candidate - m_chunkUnit, arena, pointer, index);
}

MemoryErrorResponse MemoryAllocatorChunky::ReportForeign(const void* pointer) {
    return m_parts.MiscellaneousError(
        4, const_cast<void*>(pointer), 0, m_parts.m_granularity, nullptr,
        kMemoryErrorReasonDeallocate, 0,
        "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
        MemoryAddressWord(pointer), m_parts.m_name.Get());
}

MemoryChunk* MemoryAllocatorChunky::LookupReported(const void* pointer, unsigned* index) {
    MemoryChunk* chunk = Lookup(pointer, index);
    if (!chunk) ReportForeign(pointer);
    return chunk;
}

[[gnu::always_inline]] inline void MemoryAllocatorChunky::ReleaseSlot(MemoryChunk* chunk,
                                                                      unsigned index) {
    // Read before the stores below, which the compiler cannot tell from stores to this object.
    const unsigned slotSize = chunk->m_slotSize;
    const bool onList = OnList(chunk);
    if (Compactable()) {
        uint32_t* word = HandleWordOf(chunk, index);
        // The low 24 bits of the handle word are the table entry, as in the handle operations.
        const unsigned entry = *word & 0xFFFFFFu;
        *word = kMemoryNoHandle;
        m_parts.ClearHandleEntry(entry, MemoryAddressWord(chunk->Slot(index)));
    }
    // Returns to the value InitChunk gave it, which also removes a movable mark kept in this word.
    if (SizeWords()) *SizeWord(chunk, index) = slotSize - 4;
    if (m_freeFill >= 0) std::memset(chunk->Slot(index), m_freeFill, RequestedSize(chunk, index));
    chunk->SetUsed(index, false);
    --chunk->m_used;
    // The next search in this chunk begins at the slot just released and so tends to use it again
    // first.
    chunk->m_searchIndex = index;
    if (onList) m_fragmentation += slotSize;
}

bool MemoryAllocatorChunky::HandOnLock(bool released, void* pointer,
                                       const MemoryAnnotation* annotation) {
    m_parts.m_lock.Unlock();
    return released || DeallocateBlock(pointer, annotation);
}

bool MemoryAllocatorChunky::DeallocateBlock(void* pointer, const MemoryAnnotation* annotation) {
    if (!pointer) {
        m_parts.m_messager.DispatchFormattedMessage(kMemorySeverityDisplay,
                                                    "Null pointer argument.\n");
        return false;
    }
    unsigned index;
    MemoryChunk* chunk = FindSlot(pointer, &index, true);
    if (!chunk) {
        ReportForeign(pointer);
        return false;
    }
    // Read ahead of the release, because ReleaseSlot overwrites the size word and the statistics
    // need the old size.
    const unsigned n = RequestedSize(chunk, index);
    {
        MemoryLockHold hold(m_parts.m_lock);
        if (ReleasePlainSlot(m_parts, chunk, index)) return true;
    }
    // The lock was dropped at the brace above and ReleaseBlock takes it anew. Another thread may
    // get in between, which is why the slot's bit is tested there again.
    return ReleaseBlock(pointer, chunk, index, n, annotation);
}

bool MemoryAllocatorChunky::ReleaseBlock(void* pointer, MemoryChunk* chunk, unsigned index,
                                         unsigned n, const MemoryAnnotation* annotation) {
    MemoryLockHold hold(m_parts.m_lock);
    // A clear bit means that the slot is already free, and it is not released twice. The report's
    // answer decides the result: continue makes the call count as successful.
    if (!chunk->IsUsed(index))
        return m_parts.MiscellaneousError(4, pointer, n, m_parts.m_granularity, annotation,
                                          kMemoryErrorReasonDeallocate, 0,
                                          "Attempt to double-deallocate block 0x%08x with pool %s.",
                                          MemoryAddressWord(pointer),
                                          m_parts.m_name.Get()) == kMemoryErrorResponseContinue;
    const unsigned slotSize = chunk->m_slotSize;
    // Only the slot size is taken off. The overhead recorded when the chunk was opened stays, as
    // the chunk itself does even when its last slot is released.
    if (m_parts.m_statistics.Updating()) m_parts.m_statistics.RecordDeallocation(n, slotSize);
    ReleaseSlot(chunk, index);
    return true;
}

void* MemoryAllocatorChunky::MemoryReallocateOperation(void* pointer, unsigned size,
                                                       MemoryAlignment alignment,
                                                       const MemoryAnnotation* annotation) {
    if (!pointer) {
        m_parts.m_messager.DispatchFormattedMessage(kMemorySeverityDisplay,
                                                    "Null pointer argument.\n");
        return nullptr;
    }
    unsigned index;
    MemoryChunk* chunk = LookupReported(pointer, &index);
    if (!chunk) return nullptr;  // a foreign block is not resized
    const unsigned old = RequestedSize(chunk, index);
    // An unchanged size keeps the block, unless the pool annotates; then it is moved so that the
    // new annotation is passed to an allocation.
    if (old == size && !(m_tailFlags & kMemoryPoolAnnotate)) return pointer;
    MemoryPool* self = m_parts.m_self;
    // Goes through the outer pool's operation, as the release below does, and takes place before
    // the old block is touched: on failure the caller still has it intact.
    void* moved = self->MemoryAllocateOperation(size, alignment, annotation);
    if (!moved) return nullptr;
    const unsigned a = alignment > m_parts.m_granularity ? alignment : m_parts.m_granularity;
    // Rounding matches what the new block surely holds. Shrinking 100 bytes to 20 at granularity
    // 16 copies 32; growing 20 to 40 also rounds to 32 but is cut back to 20.
    uint64_t copy = MemoryRoundUp(old < size ? old : size, a);
    if (copy == 0) copy = a;
    if (copy > old) copy = old;  // never beyond what the old block holds
    std::memcpy(moved, pointer, size_t(copy));
    // When the old block cannot be released, the new one is given up, so the caller is not left
    // with two.
    if (!self->MemoryDeallocateOperation(pointer, annotation)) {
        self->MemoryDeallocateOperation(moved, nullptr);
        return nullptr;
    }
    return moved;
}

// ---- Handles -------------------------------------------------------------------------------

unsigned MemoryAllocatorChunky::RegisterHandle(void* pointer) {
    unsigned index;
    MemoryChunk* chunk = Lookup(pointer, &index);
    if (!chunk) return kMemoryNoHandle;
    return MemoryHandleMasterChunky::AllocateHandleSlot(pointer, RequestedSize(chunk, index),
                                                        chunk->m_slotSize, *this);
}

unsigned MemoryAllocatorChunky::HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                        const MemoryAnnotation* annotation) {
    void* pointer = m_parts.m_self->MemoryAllocateOperation(size, alignment, annotation);
    if (!pointer) return kMemoryNoHandle;
    const unsigned handle = RegisterHandle(pointer);
    // A full table that cannot grow has no entry for the block.
    if (handle == kMemoryNoHandle) m_parts.m_self->MemoryDeallocateOperation(pointer, nullptr);
    return handle;
}

unsigned MemoryAllocatorChunky::HandleReallocateOperation(unsigned handle, unsigned size,
                                                          MemoryAlignment alignment,
                                                          const MemoryAnnotation* annotation) {
    // The upper 8 bits take no part: 0x05000012 names entry 0x12. An entry outside the table reads
    // as 0, the same as an empty one.
    const unsigned entry = handle & 0xFFFFFFu;
    uint32_t word;
    {
        MemoryLockHold hold(m_parts.m_lock);
        word = entry < m_parts.m_handleCapacity ? m_parts.m_handleTable[entry] : 0;
    }
    if (!word) return kMemoryNoHandle;
    void* pointer = reinterpret_cast<void*>(uintptr_t(word));
    void* moved = m_parts.m_self->MemoryReallocateOperation(pointer, size, alignment, annotation);
    if (!moved) return kMemoryNoHandle;
    // The block did not move, so its entry still fits and the handle stays valid.
    if (moved == pointer) return handle;
    {
        // Without handle words the release of the old block did not free its slot.
        MemoryLockHold hold(m_parts.m_lock);
        m_parts.ClearHandleEntry(entry, word);
    }
    // The old entry has been cleared by now, so the caller must go on with the returned handle,
    // not the one passed in.
    const unsigned fresh = RegisterHandle(moved);
    if (fresh == kMemoryNoHandle) m_parts.m_self->MemoryDeallocateOperation(moved, nullptr);
    return fresh;
}

// Sets or clears the movable mark of a handle's block; answers whether the handle names one.
bool MemoryAllocatorChunky::MarkHandleBlock(unsigned handle, bool movable, void*& pointer) {
    const unsigned entry = handle & 0xFFFFFFu;
    MemoryLockHold hold(m_parts.m_lock);
    const uint32_t word = entry < m_parts.m_handleCapacity ? m_parts.m_handleTable[entry] : 0;
    pointer = reinterpret_cast<void*>(uintptr_t(word));
    if (!word) return false;
    unsigned index;
    MemoryChunk* chunk = Lookup(pointer, &index);
    if (!chunk) {
        ReportForeign(pointer);
        pointer = nullptr;
        // The handle did have an entry, so the answer is true; the null pointer tells HandleLock's
        // caller that no block was found.
        return true;
    }
    // The movable mark is a bit of the size word. In a pool without size words nothing is
    // recorded, and locking just yields the address.
    if (SizeWords())
        *SizeWord(chunk, index) = movable ? *SizeWord(chunk, index) | kMovableMark
                                          : *SizeWord(chunk, index) & ~kMovableMark;
    return true;
}

void* MemoryAllocatorChunky::HandleLock(unsigned handle) {
    void* pointer;
    // The answer can be ignored because MarkHandleBlock writes the pointer on each path, null when
    // there is no block.
    MarkHandleBlock(handle, false, pointer);
    return pointer;
}

bool MemoryAllocatorChunky::HandleUnlock(unsigned handle) {
    void* pointer;
    return MarkHandleBlock(handle, true, pointer);
}

unsigned MemoryAllocatorChunky::HandleGetHandle(const void* pointer) {
    unsigned index;
    MemoryChunk* chunk = LookupReported(pointer, &index);
    if (!chunk || !Compactable()) return kMemoryNoHandle;
    return *HandleWordOf(chunk, index);
}

// ---- Queries -------------------------------------------------------------------------------

bool MemoryAllocatorChunky::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    unsigned index;
    MemoryChunk* chunk = LookupReported(pointer, &index);
    if (!chunk) return false;
    const unsigned kind = chunk->IsUsed(index) ? 1 : 4;
    // Flags of 0 select the default set. Otherwise the caller's flags stay and just the low three
    // bits are replaced by the state, 1 for used and 4 for free: 0x1B87 becomes 0x1B84 for a free
    // slot.
    info.m_flags = info.m_flags == 0 ? 0x1B80u | kind : (info.m_flags & ~7u) | kind;
    info.m_address = const_cast<void*>(pointer);
    info.m_size = RequestedSize(chunk, index);
    info.m_alignment = m_parts.m_granularity;
    info.m_poolId = m_parts.m_objectId;
    if ((info.m_flags & kMemoryInformationAnnotation) && info.m_annotation.m_valid == 0)
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

unsigned MemoryAllocatorChunky::GetLargestAvailableBlockSize() const {
    unsigned bins = 0;
    // Walks down from the highest class and stops after the first one with chunks. From class 32
    // up, the chunks of a bin are compared with each other for the largest slot size.
    for (unsigned c = MemoryAllocatorGeneric::kClassCount; c-- > 32 && !bins;)
        for (MemoryChunk* chunk = m_bins[c]; chunk; chunk = MemoryChunk::FromWord(chunk->m_next))
            if (chunk->m_slotSize > bins) bins = chunk->m_slotSize;
    // Below 32 the head chunk stands for its whole class.
    for (unsigned c = 32; c-- > 0 && !bins;)
        if (m_bins[c]) bins = m_bins[c]->m_slotSize;
    unsigned arena = 0;
    for (unsigned i = 0; i < m_parts.m_arenaCount; ++i) {
        const unsigned room = m_parts.m_arenas[i].m_size - m_parts.m_arenas[i].m_used;
        // Requiring two headers' worth of room keeps the subtraction from wrapping and leaves at
        // least one header's size for slots.
        if (room >= 2 * kMemoryChunkHeaderSize && room - kMemoryChunkHeaderSize > arena)
            arena = room - kMemoryChunkHeaderSize;
    }
    return bins > arena ? bins : arena;
}

unsigned MemoryAllocatorChunky::GetUnallocatedSize() const {
    // kMemoryNotProvided marks a missing figure and must not enter the sum; when both are missing,
    // the marker itself is returned.
    if (m_fragmentation == kMemoryNotProvided) return m_parts.m_unusedSize;
    if (m_parts.m_unusedSize == kMemoryNotProvided) return m_fragmentation;
    return m_fragmentation + m_parts.m_unusedSize;
}

}  // namespace Memory
