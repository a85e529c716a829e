// Chunk words of the bin allocator. A chunk starts 8 bytes before the memory it hands out:
//   chunk + 0  previous chunk's footer (its size while it is free) or this chunk's owner slot
//   chunk + 4  head word: size (a multiple of 16) and the flag bits below
//   chunk + 8  user memory, 16-byte aligned
// The first word of the following chunk holds the owner word while the chunk is in use.
// Words stay 32 bits, so one space spans less than 4 GiB and links are offsets in it.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <bit>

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

// Guard bytes are read and written as the two 8-byte words that end a chunk: a chunk ends
// 8 bytes past a 16-byte boundary, so both words are aligned.
static_assert(std::endian::native == std::endian::little, "guard words assume little endian");
inline constexpr uint64_t kGuardFillWord = 0xAFAFAFAFAFAFAFAFull;

inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t w;
    memcpy(&w, p, sizeof w);
    return w;
}
inline void StoreWord(uint8_t* p, uint64_t w) {
    memcpy(p, &w, sizeof w);
}

inline uint8_t Marker(uint32_t spare) {
    return static_cast<uint8_t>(255 - (spare - 1));
}

// Fills the `spare` bytes (1 to 15) before `end` with guard bytes. The whole words that
// hold them are written, so up to 15 bytes of the request before them are overwritten:
// only for blocks whose content does not matter yet.
inline void WriteGuardWords(uint8_t* end, uint32_t spare) {
    StoreWord(end - 8, (kGuardFillWord >> 8) | (uint64_t{Marker(spare)} << 56));
    if (spare > 8) StoreWord(end - 16, kGuardFillWord);
}

// Fills the spare bytes before `end` with guard bytes and leaves the request untouched.
inline void WriteGuardBytes(uint8_t* end, uint32_t spare) {
    memset(end - spare, kGuardFill, spare - 1);
    end[-1] = Marker(spare);
}

// Marks a chunk of exactly PadRequest(request) bytes in use for `request` bytes: guard
// bytes fill the spare room and the owner word goes into the next chunk, whose
// previous-in-use bit is set here. With kFreshBlock the request's content is not kept.
template <bool kFreshBlock>
inline void MarkInUse(Chunk* c, size_t request, uint32_t owner) {
    const uint32_t size = c->Size();
    const uint32_t spare = size - static_cast<uint32_t>(request) - kChunkOverhead;
    uint8_t* end = c->Bytes() + size;
    uint32_t head = size | (c->head & kPrevInUse) | kInUse;
    if (spare != 0) {
        if constexpr (kFreshBlock) {
            WriteGuardWords(end, spare);
        } else {
            WriteGuardBytes(end, spare);
        }
        head |= kGuarded;
    }
    c->head = head;
    Chunk* next = reinterpret_cast<Chunk*>(end);
    next->head |= kPrevInUse;
    next->prev_foot = OwnerWord(owner);
}

// Checks and clears the guard mark of an in-use chunk; false when the guard bytes changed.
// The marker tells how many fill bytes precede it (0 to 14); they are compared a word at a
// time under a mask. A damaged marker may claim more fill bytes than the chunk has spare:
// the words read then reach into the request or the chunk's own head, still inside it.
inline bool TakeGuardSound(Chunk* c) {
    if ((c->head & kGuarded) == 0) return true;
    c->head &= ~kGuarded;
    const uint8_t* end = c->Bytes() + c->Size();
    const uint64_t last = LoadWord(end - 8);
    const uint32_t marker = static_cast<uint32_t>(last >> 56);
    if (marker < kLowestMarker) return false;
    const uint32_t fill = 255u - marker;
    const uint32_t fill_in_last = fill < 7 ? fill : 7;
    const uint64_t last_mask = ((uint64_t{1} << (8 * fill_in_last)) - 1)
                               << (8 * (7 - fill_in_last));
    if (((last ^ kGuardFillWord) & last_mask) != 0) return false;
    if (fill <= 7) return true;
    const uint64_t first_mask = ~uint64_t{0} << (8 * (15 - fill));
    return ((LoadWord(end - 16) ^ kGuardFillWord) & first_mask) == 0;
}

}  // namespace quv::memory::dlmalloc
