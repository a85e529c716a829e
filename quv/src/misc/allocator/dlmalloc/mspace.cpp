#include "misc/allocator/dlmalloc/mspace.h"

#include <string.h>

#include "misc/allocator/dlmalloc/bins.h"
#include "misc/allocator/dlmalloc/mspace_params.h"

namespace quv::memory::dlmalloc {

namespace {

MState* StateOf(mspace msp) {
    return static_cast<MState*>(msp);
}

uint32_t Bit(uint32_t index) {
    return 1u << index;
}

// Free chunk of `size` bytes whose next chunk already knows it is free.
void SetFreeSize(Chunk* c, uint32_t size) {
    c->head = size | kPrevInUse;
    c->At(size)->prev_foot = size;
}

void SetFree(Chunk* c, uint32_t size, Chunk* next) {
    next->head &= ~kPrevInUse;
    SetFreeSize(c, size);
}

void SetInUse(Chunk* c, uint32_t size) {
    c->head = size | (c->head & kPrevInUse) | kInUse;
    c->At(size)->head |= kPrevInUse;
}

void ReplaceDv(MState* m, Chunk* c, uint32_t size) {
    if (m->dvsize != 0) InsertChunk(m, m->At(m->dv), m->dvsize);
    m->dv = m->OffsetOf(c);
    m->dvsize = size;
}

// Keeps nb bytes of a chunk taken from a bin; a remainder becomes the designated victim
// (small requests) or goes back to its bin.
Chunk* Split(MState* m, Chunk* c, uint32_t nb, bool remainder_to_dv) {
    const uint32_t size = c->Size();
    const uint32_t rest = size - nb;
    if (rest < kMinChunk) {
        SetInUse(c, size);
        return c;
    }
    SetInUse(c, nb);
    Chunk* r = c->At(nb);
    SetFreeSize(r, rest);
    if (remainder_to_dv) {
        ReplaceDv(m, r, rest);
    } else {
        InsertChunk(m, r, rest);
    }
    return c;
}

Chunk* TakeFromDv(MState* m, uint32_t nb) {
    Chunk* c = m->At(m->dv);
    const uint32_t rest = m->dvsize - nb;
    if (rest >= kMinChunk) {
        SetInUse(c, nb);
        Chunk* r = c->At(nb);
        SetFreeSize(r, rest);
        m->dv = m->OffsetOf(r);
        m->dvsize = rest;
    } else {
        SetInUse(c, m->dvsize);
        m->dv = 0;
        m->dvsize = 0;
    }
    return c;
}

Chunk* TakeFromTop(MState* m, uint32_t nb) {
    Chunk* c = m->Top();
    m->topsize -= nb;
    m->top += nb;
    m->Top()->head = m->topsize | kPrevInUse;
    c->head = nb | kPrevInUse | kInUse;
    return c;
}

// Finds a chunk of at least nb bytes (exactly nb unless the rest is below the minimum) and
// marks it in use, without guard bytes or owner word.
Chunk* AllocateChunk(MState* m, uint32_t nb) {
    if (IsSmall(nb)) {
        const uint32_t index = SmallIndex(nb);
        if ((m->smallmap & Bit(index)) != 0) {
            Chunk* c = TakeSmallBinHead(m, index);
            SetInUse(c, nb);
            return c;
        }
        if (nb > m->dvsize) {
            const uint32_t larger = m->smallmap & ~(Bit(index + 1) - 1);
            if (larger != 0) return Split(m, TakeSmallBinHead(m, __builtin_ctz(larger)), nb, true);
            if (m->treemap != 0) return Split(m, FindSmallestTreeChunk(m), nb, true);
        }
    } else if (m->treemap != 0) {
        // Prefer the designated victim unless a tree chunk fits more tightly.
        TreeChunk* c = FindBestTreeChunk(m, nb, m->dvsize - nb);
        if (c != nullptr) return Split(m, c, nb, false);
    }
    if (nb <= m->dvsize) return TakeFromDv(m, nb);
    if (nb < m->topsize) return TakeFromTop(m, nb);
    return nullptr;
}

// The chunk of mem when it lies in the used part of the space and does not run past the
// top; null otherwise.
Chunk* ChunkInSpace(MState* m, const void* mem) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(mem);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m);
    if (mem == nullptr || address % kAlignment != 0 || address < base + m->least + kChunkOverhead ||
        address >= base + m->top + kChunkOverhead) {
        return nullptr;
    }
    Chunk* c = ChunkOfMem(const_cast<void*>(mem));
    const uint64_t end = uint64_t{m->OffsetOf(c)} + c->Size();
    if (c->Size() < kMinChunk || end > m->top) return nullptr;
    return c;
}

// The chunk of mem when the space considers it in use.
Chunk* InUseChunk(MState* m, const void* mem) {
    Chunk* c = ChunkInSpace(m, mem);
    if (c == nullptr || !c->InUse() || !c->Next()->PrevInUse()) return nullptr;
    return c;
}

void ReleaseChunk(MState* m, Chunk* c) {
    uint32_t size = c->Size();
    Chunk* next = c->Next();
    next->prev_foot = 0;  // the owner word leaves with the block
    if (!c->PrevInUse()) {
        const uint32_t prevsize = c->prev_foot;
        if (prevsize > m->OffsetOf(c) - m->least) return;  // a damaged footer: leave it be
        c = reinterpret_cast<Chunk*>(c->Bytes() - prevsize);
        size += prevsize;
        if (m->OffsetOf(c) != m->dv) {
            UnlinkChunk(m, c, prevsize);
        } else if (next->InUse()) {
            m->dvsize = size;
            SetFree(c, size, next);
            return;
        }
    }
    if (!next->InUse()) {
        const uint32_t offset = m->OffsetOf(c);
        if (next == m->Top()) {
            m->topsize += size;
            m->top = offset;
            c->head = m->topsize | kPrevInUse;
            if (offset == m->dv) {
                m->dv = 0;
                m->dvsize = 0;
            }
            return;
        }
        if (m->OffsetOf(next) == m->dv) {
            m->dvsize += size;
            m->dv = offset;
            SetFreeSize(c, m->dvsize);
            return;
        }
        const uint32_t nsize = next->Size();
        UnlinkChunk(m, next, nsize);
        size += nsize;
        SetFreeSize(c, size);
        if (offset == m->dv) {
            m->dvsize = size;
            return;
        }
    } else {
        SetFree(c, size, next);
    }
    InsertChunk(m, c, size);
}

// Cuts an in-use chunk down to nb bytes and releases the rest.
void ShrinkInPlace(MState* m, Chunk* c, uint32_t nb) {
    const uint32_t rest = c->Size() - nb;
    c->head = nb | (c->head & kPrevInUse) | kInUse;
    Chunk* r = c->At(nb);
    r->head = rest | kPrevInUse | kInUse;
    ReleaseChunk(m, r);
}

}  // namespace

mspace create_mspace_with_base(void* base, size_t capacity, int locked) {
    if (base == nullptr) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    const uintptr_t aligned = (start + kAlignment - 1) & ~uintptr_t{kAlignment - 1};
    if (capacity < aligned - start) return nullptr;
    size_t usable = (capacity - (aligned - start)) & ~size_t{kAlignment - 1};
    if (usable > 0xFFFFFFF0u) usable = 0xFFFFFFF0u;  // offsets are 32 bits
    if (usable < kMinCapacity) return nullptr;

    const MallocParams& params = Params();
    MState* m = reinterpret_cast<MState*>(aligned);
    memset(m, 0, sizeof(MState));
    m->magic = params.magic;
    m->mflags = params.default_flags;
    m->seg_flags = kExternSegment;
    m->seg_base = static_cast<uint8_t*>(base);
    m->seg_size = capacity;
    m->footprint = m->max_footprint = capacity;
    m->least = kFirstChunkOffset;
    m->fence = static_cast<uint32_t>(usable - kChunkOverhead);
    m->top = m->least;
    m->topsize = m->fence - m->top;
    m->Top()->prev_foot = 0;
    m->Top()->head = m->topsize | kPrevInUse;
    m->At(m->fence)->head = kInUse;  // the fence is never free, so nothing merges past it
    (void)locked;
    return m;
}

size_t destroy_mspace(mspace msp) {
    return 0;
}

void* mspace_malloc(mspace msp, size_t bytes, uint32_t owner) {
    if (bytes >= kMaxRequest) return nullptr;
    Chunk* c = AllocateChunk(StateOf(msp), PadRequest(bytes));
    if (c == nullptr) return nullptr;
    MarkInUse(c, bytes, owner);
    return c->Mem();
}

void mspace_free(mspace msp, void* mem) {
    MState* m = StateOf(msp);
    Chunk* c = InUseChunk(m, mem);
    if (c != nullptr) ReleaseChunk(m, c);
}

void* mspace_realloc(mspace msp, void* mem, size_t bytes, uint32_t owner) {
    if (mem == nullptr) return mspace_malloc(msp, bytes, owner);
    if (bytes >= kMaxRequest) return nullptr;
    MState* m = StateOf(msp);
    Chunk* c = InUseChunk(m, mem);
    if (c == nullptr) return nullptr;
    const uint32_t nb = PadRequest(bytes);
    const uint32_t old_size = c->Size();
    if (old_size >= nb) {
        if (old_size - nb >= kMinChunk) ShrinkInPlace(m, c, nb);
        MarkInUse(c, bytes, owner);
        return mem;
    }
    if (c->Next() == m->Top() && uint64_t{old_size} + m->topsize > nb) {
        const uint32_t new_top_size = old_size + m->topsize - nb;
        c->head = nb | (c->head & kPrevInUse) | kInUse;
        m->top = m->OffsetOf(c) + nb;
        m->topsize = new_top_size;
        m->Top()->head = new_top_size | kPrevInUse;
        MarkInUse(c, bytes, owner);
        return mem;
    }
    void* moved = mspace_malloc(msp, bytes, owner);
    if (moved == nullptr) return nullptr;
    const size_t old_usable = old_size - kChunkOverhead;
    memcpy(moved, mem, old_usable < bytes ? old_usable : bytes);
    ReleaseChunk(m, c);
    return moved;
}

void* mspace_memalign(mspace msp, size_t alignment, size_t bytes, uint32_t owner) {
    if (alignment <= kAlignment) return mspace_malloc(msp, bytes, owner);
    if ((alignment & (alignment - 1)) != 0) {
        size_t raised = 32;
        while (raised < alignment && raised < kMaxRequest) raised <<= 1;
        alignment = raised;
    }
    if (bytes >= kMaxRequest || alignment >= kMaxRequest - bytes) return nullptr;
    MState* m = StateOf(msp);
    const uint32_t nb = PadRequest(bytes);
    if (uint64_t{nb} + alignment + kAlignment >= kMaxRequest) return nullptr;
    Chunk* c = AllocateChunk(m, PadRequest(nb + alignment));
    if (c == nullptr) return nullptr;
    const uintptr_t mem = reinterpret_cast<uintptr_t>(c->Mem());
    if (mem % alignment != 0) {
        // Give back the chunk's leading part; it is at least one minimal chunk, since
        // both ends are 16-byte aligned and differ.
        const uintptr_t aligned = (mem + alignment - 1) & ~uintptr_t{alignment - 1};
        const uint32_t lead = static_cast<uint32_t>(aligned - mem);
        Chunk* placed = c->At(lead);
        placed->head = (c->Size() - lead) | kPrevInUse | kInUse;
        c->head = lead | (c->head & kPrevInUse) | kInUse;
        ReleaseChunk(m, c);
        c = placed;
    }
    if (c->Size() - nb >= kMinChunk) ShrinkInPlace(m, c, nb);
    MarkInUse(c, bytes, owner);
    return c->Mem();
}

size_t mspace_usable_size(mspace msp, const void* mem) {
    if (msp == nullptr) return 0;
    Chunk* c = InUseChunk(StateOf(msp), mem);
    return c == nullptr ? 0 : c->Size() - kChunkOverhead;
}

BlockState mspace_check_block(mspace msp, void* mem, uint32_t owner) {
    if (msp == nullptr || mem == nullptr) return BlockState::Sound;
    MState* m = StateOf(msp);
    Chunk* c = ChunkInSpace(m, mem);
    if (c == nullptr) return BlockState::NotOwned;
    const bool guard_sound = TakeGuardSound(c);
    if (!c->InUse() || c->Next()->prev_foot != OwnerWord(owner) || m->magic != Params().magic) {
        return BlockState::NotOwned;
    }
    return guard_sound ? BlockState::Sound : BlockState::GuardDamaged;
}

int mspace_trim(mspace msp, size_t pad) {
    return 0;
}

size_t mspace_footprint(mspace msp) {
    return StateOf(msp)->footprint;
}

size_t mspace_max_footprint(mspace msp) {
    return StateOf(msp)->max_footprint;
}

int mspace_track_large_chunks(mspace msp, int enable) {
    return 1;
}

}  // namespace quv::memory::dlmalloc
