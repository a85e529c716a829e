// Movable handles of the generic allocator and compaction, which slides movable blocks down
// into the free space below them.
#include <cstring>

#include "memory/memory_allocator_generic.h"

namespace Memory {

// Grows the handle table to `count` entries and never shrinks it. The result is true even when no
// table could be had, so MakeHandleRoom compares count and capacity again afterwards. The new
// table is allocated before the lock is taken and the old one freed after it is released; the lock
// covers the copy and the switch.
bool MemoryAllocatorGeneric::HandlePresize(unsigned count) {
    if (count <= m_handleCapacity) return true;
    const uint64_t bytes = uint64_t(count) * sizeof(uint32_t);
    if (bytes > 0xFFFFFFFFu) return true;
    uint32_t* table =
        static_cast<uint32_t*>(m_self->MemoryAllocateOperation(unsigned(bytes), 0, nullptr));
    if (!table) return true;
    uint32_t* old;
    {
        MemoryLockHold hold(m_lock);
        old = m_handleTable;
        if (old) std::memcpy(table, old, m_handleCapacity * sizeof(uint32_t));
        std::memset(table + m_handleCapacity, 0, (count - m_handleCapacity) * sizeof(uint32_t));
        // Entry 0 is reserved: it holds the address of the table itself, so the count and the
        // search start at 1. As it is never zero, EnterHandleBlock passes over it. A grown table
        // lies elsewhere, hence the rewrite on each growth.
        if (!old) m_handleCount = m_handleNext = 1;
        table[0] = MemoryAddressWord(table);
        // A compactable pool keeps a handle word in its blocks. The table's word is 0, matching
        // entry 0, which points back at the table.
        if (Compactable())
            *HandleWord(MemoryHeader8::At(reinterpret_cast<char*>(table) - m_granularity),
                        unsigned(bytes)) = 0;
        m_handleTable = table;
        m_handleCapacity = count;
    }
    if (old) m_self->MemoryDeallocateOperation(old, nullptr);
    return true;
}

bool MemoryHandleMaster::MakeHandleRoom(MemoryAllocatorGeneric& allocator) {
    if (m_handleCount < m_handleCapacity) return true;
    // Capacity starts at 1000 and doubles. A handle has 24 bits for its entry, hence the limit of
    // 0x1000000: from 1000, doubling reaches 16,384,000 and the next step, 32,768,000, is refused.
    const uint64_t grown = m_handleCapacity ? uint64_t(m_handleCapacity) * 2 : 1000;
    if (grown <= 0x1000000u) allocator.HandlePresize(unsigned(grown));
    return m_handleCount < m_handleCapacity;
}

// The caller holds the lock and has made sure that an entry is free; in a full table the search
// would not end. It resumes after the last entry given out and wraps at the end. The object index
// goes into the top byte: index 0x102 with entry 5 gives 0x02000005.
unsigned MemoryHandleMaster::EnterHandleBlock(void* block, unsigned objectIndex) {
    unsigned entry = m_handleNext < m_handleCapacity ? m_handleNext : 0;
    while (m_handleTable[entry] != 0) entry = entry + 1 == m_handleCapacity ? 0 : entry + 1;
    // Addresses are kept as 32-bit words, and zero marks a free entry.
    m_handleTable[entry] = MemoryAddressWord(block);
    ++m_handleCount;
    m_handleNext = entry + 1 == m_handleCapacity ? 0 : entry + 1;
    return ((objectIndex & 0xFFu) << 24) | entry;
}

// `block` is the caller's pointer, with its header m_granularity bytes below. Room is made before
// the lock is taken, because growing the table allocates from the pool. The block becomes movable
// here, so compaction may shift it from now on.
unsigned MemoryHandleMasterArenaHeader::AllocateHandleSlot(void* block, unsigned size, unsigned,
                                                           MemoryAllocatorGeneric& allocator) {
    if (!MakeHandleRoom(allocator)) return kMemoryNoHandle;
    MemoryLockHold hold(allocator.m_lock);
    const unsigned handle = EnterHandleBlock(block, allocator.m_objectIndex);
    MemoryHeader8* header = MemoryHeader8::At(static_cast<char*>(block) - allocator.m_granularity);
    header->SetMovable(true);
    // This is the way back from block to handle, which HandleGetHandle and MoveBlock rely on.
    if (allocator.Compactable()) *allocator.HandleWord(header, size) = handle;
    return handle;
}

unsigned MemoryAllocatorGeneric::HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                         const MemoryAnnotation* annotation) {
    void* pointer = m_self->MemoryAllocateOperation(size, alignment, annotation);
    if (!pointer) return kMemoryNoHandle;
    MemoryHeader8* block = MemoryHeader8::At(static_cast<char*>(pointer) - m_granularity);
    // The size is read back from the header because HandleGetHandle and MoveBlock find the handle
    // word through RequestedSize as well; all of them must arrive at the same place.
    const unsigned handle = AllocateHandleSlot(pointer, RequestedSize(block), block->m_size, *this);
    // A full table that cannot grow has no entry for the block.
    if (handle == kMemoryNoHandle) m_self->MemoryDeallocateOperation(pointer, nullptr);
    return handle;
}

// The address is fetched under the lock, which is released before the pool's own deallocation
// runs. An empty entry gives false, and so does a refused deallocation, after which this method
// leaves the entry alone.
bool MemoryAllocatorGeneric::HandleDeallocateOperation(unsigned handle,
                                                       const MemoryAnnotation* annotation) {
    const unsigned entry = handle & 0xFFFFFFu;
    uint32_t word;
    {
        MemoryLockHold hold(m_lock);
        word = entry < m_handleCapacity ? m_handleTable[entry] : 0;
    }
    if (!word) return false;
    void* pointer = reinterpret_cast<void*>(uintptr_t(word));
    if (!m_self->MemoryDeallocateOperation(pointer, annotation)) return false;
    // Without Compactable the deallocation does not know the handle: clear the entry here.
    MemoryLockHold hold(m_lock);
    ClearHandleEntry(entry, word);
    return true;
}

// The handle keeps its value even if the block moves; its table entry is redirected instead. On
// failure kMemoryNoHandle comes back and the entry is not touched here.
unsigned MemoryAllocatorGeneric::HandleReallocateOperation(unsigned handle, unsigned size,
                                                           MemoryAlignment alignment,
                                                           const MemoryAnnotation* annotation) {
    const unsigned entry = handle & 0xFFFFFFu;
    uint32_t word;
    {
        MemoryLockHold hold(m_lock);
        word = entry < m_handleCapacity ? m_handleTable[entry] : 0;
    }
    if (!word) return kMemoryNoHandle;
    void* pointer = reinterpret_cast<void*>(uintptr_t(word));
    // Read before the reallocation, since the block may afterwards have a different header.
    // Restoring it below keeps a locked block locked.
    const bool movable = MemoryHeader8::At(static_cast<char*>(pointer) - m_granularity)->Movable();
    void* moved = m_self->MemoryReallocateOperation(pointer, size, alignment, annotation);
    if (!moved) return kMemoryNoHandle;
    MemoryLockHold hold(m_lock);
    // Redirected only while the entry still holds the old address, so a change made in the
    // meantime is not overwritten.
    if (entry < m_handleCapacity && m_handleTable[entry] == word)
        m_handleTable[entry] = MemoryAddressWord(moved);
    MemoryHeader8::At(static_cast<char*>(moved) - m_granularity)->SetMovable(movable);
    return handle;
}

// Pins the block by clearing its movable flag, which CompactArena respects. It is a flag and not a
// count: after two locks a single HandleUnlock makes the block movable again, and a second one
// returns false.
void* MemoryAllocatorGeneric::HandleLock(unsigned handle) {
    MemoryLockHold hold(m_lock);
    const unsigned entry = handle & 0xFFFFFFu;
    if (entry >= m_handleCapacity || !m_handleTable[entry]) return nullptr;
    char* pointer = reinterpret_cast<char*>(uintptr_t(m_handleTable[entry]));
    MemoryHeader8::At(pointer - m_granularity)->SetMovable(false);
    return pointer;
}

bool MemoryAllocatorGeneric::HandleUnlock(unsigned handle) {
    MemoryLockHold hold(m_lock);
    const unsigned entry = handle & 0xFFFFFFu;
    if (entry >= m_handleCapacity || !m_handleTable[entry]) return false;
    MemoryHeader8* block =
        MemoryHeader8::At(reinterpret_cast<char*>(uintptr_t(m_handleTable[entry])) - m_granularity);
    if (block->Movable()) return false;
    block->SetMovable(true);
    return true;
}

// Does not pin the block: for a movable one the address holds until a compaction shifts it. An
// empty entry yields null, as its word is zero.
void* MemoryAllocatorGeneric::HandleGetPointer(unsigned handle) {
    MemoryLockHold hold(m_lock);
    const unsigned entry = handle & 0xFFFFFFu;
    if (entry >= m_handleCapacity) return nullptr;
    return reinterpret_cast<void*>(uintptr_t(m_handleTable[entry]));
}

// Without Compactable, blocks carry no handle word, so even a block that has a handle gives
// kMemoryNoHandle.
unsigned MemoryAllocatorGeneric::HandleGetHandle(void* pointer) {
    MemoryHeader8* block = OwnBlock(pointer);
    if (!block || !Compactable()) return kMemoryNoHandle;
    return *HandleWord(block, RequestedSize(block));
}

bool MemoryAllocatorGeneric::HandleRegisterMoveCallback(unsigned handle,
                                                        MemoryMoveCallback callback) {
    // kMemoryNoHandle sets the default callback, which MoveBlock uses for blocks whose entry has
    // none of its own.
    if (handle == kMemoryNoHandle) {
        m_defaultMoveCallback = callback;
        return true;
    }
    const unsigned entry = handle & 0xFFFFFFu;
    if (entry >= m_moveCapacity) {
        const uint64_t bytes = (uint64_t(entry) + 1) * sizeof(MemoryMoveCallback);
        MemoryMoveCallback* table =
            bytes > 0xFFFFFFFFu ? nullptr
                                : static_cast<MemoryMoveCallback*>(
                                      m_self->MemoryAllocateOperation(unsigned(bytes), 0, nullptr));
        if (!table) return false;
        MemoryMoveCallback* old;
        {
            MemoryLockHold hold(m_lock);
            old = m_moveTable;
            // The table grows to just entry + 1 slots. With capacity 10 and entry 40 it gets 41:
            // ten are copied and 31 cleared, so that they fall back to the default.
            for (unsigned i = 0; i <= entry; ++i) table[i] = i < m_moveCapacity ? old[i] : nullptr;
            m_moveTable = table;
            m_moveCapacity = entry + 1;
        }
        if (old) m_self->MemoryDeallocateOperation(old, nullptr);
    }
    m_moveTable[entry] = callback;
    return true;
}

// Moves an allocated block (header included) and tells its handle's callback before and after.
void MemoryAllocatorGeneric::MoveBlock(MemoryHeader8* from, char* to) {
    char* oldPayload = from->Bytes() + m_granularity;
    char* newPayload = to + m_granularity;
    // Read before the copy: when a block slides by less than its size, the copy overwrites part of
    // the old place, the header included.
    const unsigned handle =
        Compactable() ? *HandleWord(from, RequestedSize(from)) : kMemoryNoHandle;
    const unsigned entry = handle & 0xFFFFFFu;
    MemoryMoveCallback callback =
        entry < m_moveCapacity && m_moveTable[entry] ? m_moveTable[entry] : m_defaultMoveCallback;
    // Compact holds the lock across both calls. At the first the contents are still at the old
    // address; at the second they are at the new one and the table entry already follows.
    if (callback) callback(handle, oldPayload, newPayload, 0);
    // The ranges may overlap, for example when a 64-byte block slides down by 24, so memcpy would
    // not do.
    std::memmove(to, from, from->m_size);
    if (entry < m_handleCapacity && m_handleTable[entry] == MemoryAddressWord(oldPayload))
        m_handleTable[entry] = MemoryAddressWord(newPayload);
    if (callback) callback(handle, oldPayload, newPayload, 1);
}

// One arena: holes are filled by sliding the next movable block down or by the first movable
// block above that fits; what stays free is cached afresh, a hole at the top is given back.
bool MemoryAllocatorGeneric::CompactArena(MemoryArenaItem& arena, bool& moved) {
    char* const base = static_cast<char*>(arena.m_base);
    char* const top = base + arena.m_used;
    const unsigned index = m_objectIndex & MemoryHeader8::kIndexMask;
    // `p` walks the blocks upwards. `hole`, when set, is the start of a free stretch that reaches
    // up to p; it has no valid header of its own until MakeFreeBlock writes one. `previous` serves
    // the corruption message.
    char* p = base;
    char* previous = nullptr;
    char* hole = nullptr;
    auto allocatedMovable = [](MemoryHeader8* h) {
        return h->State() == MemoryHeader8::kStateAllocated && h->Movable();
    };
    while (p < top) {
        MemoryHeader8* h = MemoryHeader8::At(p);
        // A size below 8 or one reaching past the top cannot be followed; the check after the loop
        // reports it.
        if (h->State() == MemoryHeader8::kStateFence || h->m_size < 8 || p + h->m_size > top) break;
        if (h->State() != MemoryHeader8::kStateAllocated) {
            if (!hole) hole = p;
            previous = p;
            p += h->m_size;
            continue;
        }
        if (!hole) {
            previous = p;
            p += h->m_size;
            continue;
        }
        if (h->Movable()) {
            // Saved first, as the move may overwrite h. With the hole at offset 64 and a 48-byte
            // block at 96, the block lands on 64 to 112 and p goes to 144: the hole is again 32
            // bytes, now further up.
            const unsigned size = h->m_size;
            MoveBlock(h, hole);
            MemoryHeader8::At(hole)->SetIndex(index);
            moved = true;
            hole += size;
            previous = p;
            p += size;
            // The moved block's old place is free: the hole reaches p again.
            continue;
        }
        // A locked block ends the hole: fill it with movable blocks from above that fit.
        for (;;) {
            const uint64_t room = uint64_t(p - hole);
            MemoryHeader8* fit = nullptr;
            for (char* q = p + h->m_size; q < top;) {
                MemoryHeader8* c = MemoryHeader8::At(q);
                if (c->State() == MemoryHeader8::kStateFence || c->m_size < 8 ||
                    q + c->m_size > top)
                    break;
                if (allocatedMovable(c) && c->m_size <= room) {
                    fit = c;
                    break;
                }
                q += c->m_size;
            }
            if (!fit) break;
            const unsigned size = fit->m_size;
            const unsigned index12 = fit->Index();
            char* oldPlace = fit->Bytes();
            MoveBlock(fit, hole);
            MemoryHeader8* placed = MemoryHeader8::At(hole);
            placed->SetIndex(index);
            moved = true;
            // The vacated place needs a free header of the same size, or the walk could not step
            // over it later.
            MakeFreeBlock(oldPlace, size, index12);
            // With a split minimum of 24, a 48-byte block in a room of 64 leaves 16, which it
            // absorbs. In a room of 96 it leaves 48, and the search goes on for another block. An
            // exact fit takes the first way with a rest of 0.
            const unsigned rest = unsigned(room) - size;
            if (rest < m_minimumSplitSize) {
                // Too small to stand alone: the moved block takes it as slack.
                const unsigned requested = RequestedSize(placed);
                // The block's size changes but the requested size does not, so the statistics see
                // the old block go and a larger one come.
                if (m_statistics.Updating()) {
                    m_statistics.RecordDeallocation(requested, placed->m_size);
                    m_statistics.RecordAllocation(requested, placed->m_size + rest);
                }
                placed->m_size += rest;
                // Slack grows along with the size so that RequestedSize stays the same, and with
                // it the place of the handle word. For granularity 8, 48 bytes without slack and
                // 64 with 16 both give 40.
                placed->SetSlack(placed->m_size - m_granularity - requested);
                hole = nullptr;
                break;
            }
            hole += size;
        }
        // What no block could fill becomes one free block ending at the locked one.
        if (hole) MakeFreeBlock(hole, unsigned(p - hole), index);
        hole = nullptr;
        previous = p;
        p += h->m_size;
    }
    MemoryHeader8* stop = MemoryHeader8::At(p);
    // An intact arena ends the walk exactly at the top, on the fence. Otherwise the rebuild below
    // is skipped, and unless the response is to continue, Compact stops too.
    if (p != top || stop->State() != MemoryHeader8::kStateFence) {
        MemoryInformation info(0xB81, p, p < top ? RequestedSize(stop) : 0, m_granularity, 0,
                               m_objectId);
        MemoryErrorResponse response = m_messager.DispatchFormatMemoryError(
            kMemorySeverityError, kMemoryErrorReasonCorruption, info, 0,
            "Pool possibly corrupt, block 0x%08x, arena end 0x%08x, last block 0x%08x.\n",
            MemoryAddressWord(p), MemoryAddressWord(top), MemoryAddressWord(previous));
        return response == kMemoryErrorResponseContinue;
    }
    // The hole reaches the top, so it returns to the uncarved part. If 1000 bytes were carved and
    // the hole starts at 800, m_used drops to 800, m_unusedSize gains 200 and a new fence marks
    // the end.
    if (hole) {
        m_unusedSize += unsigned(top - hole);
        arena.m_used = unsigned(hole - base);
        WriteFence(hole);
    }
    // Rebuild the free cache and the below-free bits of the carved part.
    char* end = base + arena.m_used;
    // Moved headers brought along the below-free bit of their old place, so the bit is set anew
    // for each block.
    bool belowFree = false;
    for (char* q = base; q < end;) {
        MemoryHeader8* c = MemoryHeader8::At(q);
        c->SetBelowFree(belowFree);
        if (c->State() == MemoryHeader8::kStateAllocated) {
            belowFree = false;
            q += c->m_size;
            continue;
        }
        // Join a run of free blocks into one.
        char* runEnd = q + c->m_size;
        // Vacated places can border on other free blocks: 32 and 48 bytes side by side become one
        // block of 80.
        while (runEnd < end && MemoryHeader8::At(runEnd)->State() == MemoryHeader8::kStateFree)
            runEnd += MemoryHeader8::At(runEnd)->m_size;
        MemoryHeader8* run = MakeFreeBlock(q, unsigned(runEnd - q), index);
        run->SetBelowFree(belowFree);
        // Linked after the joined size is in place, since Link picks the list by size.
        Link(run);
        belowFree = true;
        q = runEnd;
    }
    // The fence is not visited by the loop, so it gets its bit here.
    if (arena.m_used) MemoryHeader8::At(end)->SetBelowFree(belowFree);
    return true;
}

// True means that at least one block moved. False covers a pool that is not compactable, nothing
// to move, and a stop on a corrupt arena, even if blocks had moved before it.
bool MemoryAllocatorGeneric::Compact() {
    if (!Compactable()) return false;
    MemoryLockHold hold(m_lock);
    // The list links lie within the free blocks, which moves overwrite. The lists are therefore
    // emptied first, and CompactArena links the remaining free blocks again.
    if (m_cacheFlags & 1u) EmptyCache();
    bool moved = false;
    for (unsigned i = 0; i < m_arenaCount; ++i) {
        if (m_arenas[i].m_used == 0) continue;
        if (!CompactArena(m_arenas[i], moved)) return false;
    }
    // Done once after the loop, when the tops given back by all arenas have been counted.
    TrimIfOverThreshold();
    return moved;
}

}  // namespace Memory
