// Chunk compaction: unlocked handle blocks are packed to the front of their chunk and of the
// earliest chunk of their slot size, empty chunks take the blocks of later ones, and the empty
// tail of each arena goes back to the arena.
#include "memory/memory_handle_master_chunky.h"

#include <cstring>
#include <vector>

namespace Memory {

void MemoryHandleMasterChunky::MoveSlot(MemoryChunk* from, unsigned fromIndex, MemoryChunk* to,
                                        unsigned toIndex, MemoryAllocatorChunky& a) {
    MemoryAllocatorGeneric& parts = a.m_parts;
    char* source = from->Slot(fromIndex);
    char* destination = to->Slot(toIndex);
    const uint32_t handle = a.Compactable() ? *a.HandleWordOf(from, fromIndex) : kMemoryNoHandle;
    const unsigned entry = handle & 0xFFFFFFu;
    MemoryMoveCallback callback = parts.m_defaultMoveCallback;
    if (entry < parts.m_moveCapacity && parts.m_moveTable[entry])
        callback = parts.m_moveTable[entry];
    if (callback) callback(handle, source, destination, MemoryMoveAction(0));
    std::memcpy(destination, source, from->m_slotSize);
    if (a.SizeWords()) *a.SizeWord(from, fromIndex) = from->m_slotSize - 4;
    if (a.m_freeFill >= 0) std::memset(source, a.m_freeFill, a.RequestedSize(from, fromIndex));
    if (entry < parts.m_handleCapacity) parts.m_handleTable[entry] = MemoryAddressWord(destination);
    if (callback) callback(handle, source, destination, MemoryMoveAction(1));
    from->SetUsed(fromIndex, false);
    --from->m_used;
    to->SetUsed(toIndex, true);
    ++to->m_used;
    // The free bytes move from one chunk to the other.
    if (a.OnList(from)) a.m_fragmentation += from->m_slotSize;
    if (a.OnList(to)) a.m_fragmentation -= to->m_slotSize;
}

bool MemoryHandleMasterChunky::RelocateChunk(MemoryChunk* destination, MemoryChunk* source,
                                             MemoryAllocatorChunky& a) {
    MemoryAllocatorGeneric& parts = a.m_parts;
    for (unsigned i = 0; i < source->m_count; ++i)
        if (source->IsUsed(i) && !a.Movable(source, i)) return false;
    a.UnlinkChunk(destination);
    a.UnlinkChunk(source);
    const unsigned count = source->m_count;
    const unsigned firstSlot =
        (kMemoryChunkHeaderSize + 4 * ((count + 31) / 32) + parts.m_granularity - 1) /
        parts.m_granularity * parts.m_granularity;
    a.InitChunk(destination, source->m_totalSize, firstSlot, count, source->m_slotSize);
    destination->m_owner = source->m_owner;
    unsigned next = 0;
    for (unsigned i = 0; i < count; ++i)
        if (source->IsUsed(i)) MoveSlot(source, i, destination, next++, a);
    a.LinkChunk(destination);
    return true;
}

namespace {

// Compaction order: arena index, then address.
struct ChunkPlace {
    unsigned arena;
    uintptr_t address;
    bool operator<(const ChunkPlace& o) const {
        return arena != o.arena ? arena < o.arena : address < o.address;
    }
};

}  // namespace

unsigned MemoryHandleMasterChunky::AllocateHandleSlot(void* block, unsigned size, unsigned slotSize,
                                                      MemoryAllocatorChunky& allocator) {
    MemoryAllocatorGeneric& parts = allocator.m_parts;
    if (!parts.MakeHandleRoom(parts)) return kMemoryNoHandle;
    MemoryLockHold hold(parts.m_lock);
    const unsigned handle = parts.EnterHandleBlock(block, parts.m_objectIndex);
    char* slot = static_cast<char*>(block);
    if (allocator.SizeWords())
        *reinterpret_cast<uint32_t*>(slot + slotSize - 4) |= MemoryAllocatorChunky::kMovableMark;
    if (allocator.Compactable()) *allocator.HandleWordAt(slot, size) = handle;
    return handle;
}

bool MemoryHandleMasterChunky::PackAndFill(MemoryChunk* chunk, unsigned arenaIndex,
                                           MemoryAllocatorChunky& a) {
    MemoryAllocatorGeneric& parts = a.m_parts;
    bool moved = false;
    const unsigned count = chunk->m_count;
    auto nextFree = [&](unsigned from) {
        while (from < count && chunk->IsUsed(from)) ++from;
        return from;
    };
    unsigned hole = nextFree(0);
    for (unsigned j = hole + 1; j < count && hole < count; ++j)
        if (chunk->IsUsed(j) && a.Movable(chunk, j)) {
            MoveSlot(chunk, j, chunk, hole, a);
            moved = true;
            hole = nextFree(hole + 1);
        }
    auto placeOf = [&](MemoryChunk* c) {
        for (unsigned i = 0; i < parts.m_arenaCount; ++i) {
            const uintptr_t base = uintptr_t(parts.m_arenas[i].m_base);
            if (uintptr_t(c) >= base && uintptr_t(c) < base + parts.m_arenas[i].m_size)
                return ChunkPlace{i, uintptr_t(c)};
        }
        return ChunkPlace{~0u, uintptr_t(c)};
    };
    const ChunkPlace here{arenaIndex, uintptr_t(chunk)};
    auto takeFrom = [&](MemoryChunk* donor) {
        if (donor->m_slotSize != chunk->m_slotSize || !donor->m_used || !(here < placeOf(donor)))
            return;
        for (unsigned i = 0; i < donor->m_count && hole < count; ++i)
            if (donor->IsUsed(i) && a.Movable(donor, i)) {
                MoveSlot(donor, i, chunk, hole, a);
                moved = true;
                hole = nextFree(hole + 1);
            }
    };
    for (MemoryChunk* d = MemoryChunk::FromWord(chunk->m_previous); d && hole < count;
         d = MemoryChunk::FromWord(d->m_previous))
        takeFrom(d);
    for (MemoryChunk* d = MemoryChunk::FromWord(chunk->m_next); d && hole < count;
         d = MemoryChunk::FromWord(d->m_next))
        takeFrom(d);
    return moved;
}

bool MemoryHandleMasterChunky::RelocateAndRelease(unsigned arenaIndex, MemoryAllocatorChunky& a) {
    MemoryAllocatorGeneric& parts = a.m_parts;
    MemoryArenaItem& arena = parts.m_arenas[arenaIndex];
    bool changed = false;
    MemoryChunk* lastFull = nullptr;
    std::vector<MemoryChunk*> chunks;
    const bool intact = a.WalkChunks(arena, [&](MemoryChunk* c) {
        chunks.push_back(c);
        return true;
    });
    if (!intact) return changed;
    for (size_t k = 0; k < chunks.size(); ++k) {
        MemoryChunk* empty = chunks[k];
        if (empty->m_used) {
            lastFull = empty;
            continue;
        }
        // A later chunk whose blocks fit here, in this arena or a later one.
        std::vector<MemoryChunk*> donors(chunks.begin() + long(k) + 1, chunks.end());
        for (unsigned i = arenaIndex + 1; i < parts.m_arenaCount; ++i)
            a.WalkChunks(parts.m_arenas[i], [&](MemoryChunk* c) {
                donors.push_back(c);
                return true;
            });
        for (MemoryChunk* donor : donors) {
            if (!donor->m_used || donor->m_totalSize > empty->m_totalSize) continue;
            const unsigned room = empty->m_totalSize;
            if (!RelocateChunk(empty, donor, a)) continue;
            changed = true;
            lastFull = empty;
            if (donor->m_totalSize < room) {
                // The rest becomes an empty one-slot chunk on no list, the next to fill.
                MemoryChunk* rest = reinterpret_cast<MemoryChunk*>(empty->End());
                const unsigned total = room - empty->m_totalSize;
                const unsigned firstSlot =
                    (44 + parts.m_granularity - 1) / parts.m_granularity * parts.m_granularity;
                a.InitChunk(rest, total, firstSlot, 1, total - 2 * kMemoryChunkHeaderSize);
                chunks[k] = rest;
                --k;  // fill the rest next
            }
            break;
        }
    }
    // Release the empty tail.
    char* base = static_cast<char*>(arena.m_base);
    char* from = lastFull ? lastFull->End()
                          : reinterpret_cast<char*>((uintptr_t(base) + a.m_chunkUnit - 1) /
                                                    a.m_chunkUnit * a.m_chunkUnit);
    char* end = base + arena.m_used;
    if (from >= end) return changed;
    for (MemoryChunk* c : chunks)
        if (reinterpret_cast<char*>(c) >= from) a.UnlinkChunk(c);
    a.GiveBack(from, unsigned(end - from));
    return changed;
}

bool MemoryAllocatorChunky::Compact() {
    if (!Compactable()) return false;
    MemoryLockHold hold(m_parts.m_lock);
    return MemoryHandleMasterChunky::DoChunkyCompact(*this);
}

bool MemoryHandleMasterChunky::DoChunkyCompact(MemoryAllocatorChunky& a) {
    MemoryAllocatorGeneric& parts = a.m_parts;
    bool moved = false;
    for (unsigned i = 0; i < parts.m_arenaCount; ++i) {
        const bool intact = a.WalkChunks(parts.m_arenas[i], [&](MemoryChunk* c) {
            if (c->m_used > 0 && c->m_used < c->m_count && PackAndFill(c, i, a)) moved = true;
            return true;
        });
        if (!intact) return moved;
    }
    for (unsigned i = 0; i < parts.m_arenaCount; ++i)
        if (RelocateAndRelease(i, a)) moved = true;
    return moved;
}

}  // namespace Memory
