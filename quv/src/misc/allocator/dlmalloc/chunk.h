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

// Writes the guard bytes for `spare` (0 to 15) spare bytes before `end` as the words that
// end the chunk, whatever the count: the fill word goes 16 bytes before the end when the
// spare room reaches that far (else 8 before, where the next store covers it) and the
// word with the marker over the last 8. The words also cover request bytes, so this is
// only for blocks whose content does not matter yet; with no spare bytes the words land in
// the request alone and the head keeps its guard bit clear.
inline void WriteGuardWords(uint8_t* end, uint32_t spare) {
    StoreWord(end - (spare > 8 ? 16 : 8), kGuardFillWord);
    StoreWord(end - 8, (kGuardFillWord >> 8) | (uint64_t{Marker(spare)} << 56));
}

// Fills the spare bytes before `end` with guard bytes and leaves the request untouched.
inline void WriteGuardBytes(uint8_t* end, uint32_t spare) {
    if (spare == 0) return;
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
    if constexpr (kFreshBlock) {
        WriteGuardWords(end, spare);
    } else {
        WriteGuardBytes(end, spare);
    }
    c->head = size | (c->head & kPrevInUse) | kInUse | (spare != 0 ? kGuarded : 0);
    Chunk* next = reinterpret_cast<Chunk*>(end);
    next->head |= kPrevInUse;
    next->prev_foot = OwnerWord(owner);
}

// Masks of the fill bytes before the marker in the two words that end a chunk, by their
// number (0 to 15): fill byte k (from the marker back) is byte 14 - k of the pair.
struct FillMask {
    uint64_t first;
    uint64_t last;
};
inline constexpr auto kFillMasks = [] {
    struct {
        FillMask by_fill[16];
    } table{};
    for (uint32_t fill = 0; fill < 16; ++fill) {
        for (uint32_t k = 0; k < fill; ++k) {
            const uint32_t byte = 14 - k;
            uint64_t& word = byte < 8 ? table.by_fill[fill].first : table.by_fill[fill].last;
            word |= uint64_t{0xFF} << (8 * (byte % 8));
        }
    }
    return table;
}();

// Checks and clears the guard mark of an in-use chunk; false when the guard bytes changed.
// The marker tells how many fill bytes precede it (0 to 14); the two words that end the
// chunk are compared with the fill under the mask of those bytes, without branching on
// their number. In a 16-byte chunk the first word is the chunk's own head, which a damaged
// marker claiming more fill than the chunk has spare then reaches (and fails on).
inline bool TakeGuardSound(Chunk* c) {
    if ((c->head & kGuarded) == 0) return true;
    c->head &= ~kGuarded;
    const uint8_t* end = c->Bytes() + c->Size();
    const uint64_t last = LoadWord(end - 8);
    const uint32_t marker = static_cast<uint32_t>(last >> 56);
    // Only meaningful from the lowest marker up; the mask keeps the index in the table.
    const uint32_t fill = (255u - marker) & 15u;
    const FillMask& mask = kFillMasks.by_fill[fill];
    // With fill bytes in the last word alone the first mask is 0: read the last word again
    // rather than a word that may lie in the cache line before.
    const uint64_t first = LoadWord(end - (fill > 7 ? 16 : 8));
    const uint64_t damage =
        ((first ^ kGuardFillWord) & mask.first) | ((last ^ kGuardFillWord) & mask.last);
    return (marker >= kLowestMarker) & (damage == 0);
}

}  // namespace quv::memory::dlmalloc
