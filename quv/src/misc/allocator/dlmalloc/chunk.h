// Chunk words of the bin allocator. A chunk starts 8 bytes before the memory it hands out:
//   chunk + 0  previous chunk's footer (its size while it is free) or this chunk's owner slot
//   chunk + 4  head word: size (a multiple of 16) and the flag bits below
//   chunk + 8  user memory, 16-byte aligned
// The first word of the following chunk holds the owner word while the chunk is in use.
// Words stay 32 bits, so one space spans less than 4 GiB and links are offsets in it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace quv::memory::dlmalloc {

inline constexpr uint32_t kPrevInUse = 1u;  // the chunk before this one is in use
inline constexpr uint32_t kInUse = 2u;      // this chunk is in use
inline constexpr uint32_t kGuarded = 4u;    // guard bytes follow the request
inline constexpr uint32_t kFlagBits = 15u;
inline constexpr uint32_t kAlignment = 16u;
inline constexpr uint32_t kChunkOverhead = 8u;
inline constexpr uint32_t kMinChunk = 16u;
inline constexpr size_t kMaxRequest = 0xFFFFFFC0u;  // this and larger requests fail
inline constexpr uint32_t kOwnerMask = 0xDEADBEEFu;
inline constexpr uint8_t kGuardFill = 0xAF;
inline constexpr uint8_t kLowestMarker = 0xF1;

// Free chunks link through offsets from the space's base; 0 is the end of a list.
struct Chunk {
    uint32_t prev_foot;
    uint32_t head;
    uint32_t fd;
    uint32_t bk;

    uint32_t Size() const { return head & ~kFlagBits; }
    bool InUse() const { return (head & kInUse) != 0; }
    bool PrevInUse() const { return (head & kPrevInUse) != 0; }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    void* Mem() { return Bytes() + kChunkOverhead; }
    Chunk* At(uint32_t offset) { return reinterpret_cast<Chunk*>(Bytes() + offset); }
    Chunk* Next() { return At(Size()); }
};

// Free chunks of 256 bytes and more sit in bitwise tries; chunks of equal size hang in a
// ring off the one that is in the trie.
struct TreeChunk : Chunk {
    uint32_t child[2];
    uint32_t parent;  // 0 for the root of a bin
    uint32_t index;   // tree bin
    uint32_t in_tree;
};

inline Chunk* ChunkOfMem(void* mem) {
    return reinterpret_cast<Chunk*>(static_cast<uint8_t*>(mem) - kChunkOverhead);
}

// Chunk size for a request: request + 8 rounded up to 16, at least 16.
inline uint32_t PadRequest(size_t request) {
    const size_t padded = (request + kChunkOverhead + kAlignment - 1) & ~size_t{kAlignment - 1};
    return static_cast<uint32_t>(padded < kMinChunk ? kMinChunk : padded);
}

inline uint32_t OwnerWord(uint32_t owner) {
    return owner ^ kOwnerMask;
}

// Marks a chunk of exactly PadRequest(request) bytes in use for `request` bytes: guard
// bytes fill the spare room and the owner word goes into the next chunk.
inline void MarkInUse(Chunk* c, size_t request, uint32_t owner) {
    const uint32_t size = c->Size();
    const uint32_t spare = size - static_cast<uint32_t>(request) - kChunkOverhead;
    c->head = size | (c->head & kPrevInUse) | kInUse;
    if (spare != 0) {
        uint8_t* guard = c->Bytes() + size - spare;
        for (uint32_t i = 0; i + 1 < spare; ++i) guard[i] = kGuardFill;
        guard[spare - 1] = static_cast<uint8_t>(255 - (spare - 1));
        c->head |= kGuarded;
    }
    Chunk* next = c->Next();
    next->head |= kPrevInUse;
    next->prev_foot = OwnerWord(owner);
}

// Checks and clears the guard mark of an in-use chunk; false when the guard bytes changed.
inline bool TakeGuardSound(Chunk* c) {
    if ((c->head & kGuarded) == 0) return true;
    c->head &= ~kGuarded;
    const uint8_t* end = c->Bytes() + c->Size();
    const uint8_t marker = end[-1];
    if (marker < kLowestMarker) return false;
    const uint32_t fill = 255u - marker;
    for (uint32_t i = 1; i <= fill; ++i) {
        if (end[-1 - static_cast<int>(i)] != kGuardFill) return false;
    }
    return true;
}

}  // namespace quv::memory::dlmalloc
