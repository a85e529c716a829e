// The state of one space, stored at the start of the memory it manages. Chunks and bins
// are addressed by 32-bit offsets from the state itself.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "misc/allocator/dlmalloc/chunk.h"

namespace quv::memory::dlmalloc {

inline constexpr uint32_t kSmallBins = 32;
inline constexpr uint32_t kTreeBins = 32;
inline constexpr uint32_t kMinLargeSize = 256;  // chunks below this live in small bins
inline constexpr uint32_t kExternSegment = 8;   // segment flag: memory not ours to release

struct MState {
    uint32_t magic;
    uint32_t smallmap;
    uint32_t treemap;
    uint32_t dv;  // designated victim: the last remainder split off for a small request
    uint32_t dvsize;
    uint32_t top;  // the wilderness chunk that ends the segment
    uint32_t topsize;
    uint32_t least;  // first chunk
    uint32_t fence;  // the in-use pseudo chunk after the top
    uint32_t mflags;
    uint32_t seg_flags;
    size_t footprint;
    size_t max_footprint;
    uint8_t* seg_base;  // memory as handed in
    size_t seg_size;
    uint32_t smallbins[kSmallBins];
    uint32_t treebins[kTreeBins];

    uint8_t* Base() { return reinterpret_cast<uint8_t*>(this); }
    Chunk* At(uint32_t offset) { return reinterpret_cast<Chunk*>(Base() + offset); }
    TreeChunk* TreeAt(uint32_t offset) { return reinterpret_cast<TreeChunk*>(Base() + offset); }
    uint32_t OffsetOf(const void* c) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(c) -
                                     reinterpret_cast<const uint8_t*>(this));
    }
    Chunk* Top() { return At(top); }
};

// Offset of the first chunk: after the state, so that user memory is 16-byte aligned.
inline constexpr uint32_t kFirstChunkOffset =
    ((sizeof(MState) + kAlignment - 1) & ~(kAlignment - 1)) + kAlignment - kChunkOverhead;
// The space needs room for its state, a minimal top and the fence behind it.
inline constexpr size_t kMinCapacity = kFirstChunkOffset + kMinChunk + kChunkOverhead + 1;

inline bool IsSmall(uint32_t size) {
    return size < kMinLargeSize;
}
inline uint32_t SmallIndex(uint32_t size) {
    return size >> 3;
}

}  // namespace quv::memory::dlmalloc
