// A space: one bin allocator over a single memory segment given at creation. The segment
// is the whole space; it never grows and nothing is given back. Spaces take no lock.
// Every block handed out carries the owner's 32-bit tag in its owner word.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace quv::memory::dlmalloc {

using mspace = void*;

// Null when the capacity is too small for the state and a minimal top.
mspace create_mspace_with_base(void* base, size_t capacity, int locked);
// The segment is the caller's: destroying releases nothing and returns 0.
size_t destroy_mspace(mspace msp);

void* mspace_malloc(mspace msp, size_t bytes, uint32_t owner);
// Blocks that are not in use in this space are ignored.
void mspace_free(mspace msp, void* mem);
// Null mem allocates; a block not in use gives null and stays as it is.
void* mspace_realloc(mspace msp, void* mem, size_t bytes, uint32_t owner);
void* mspace_memalign(mspace msp, size_t alignment, size_t bytes, uint32_t owner);
// Chunk size - 8 for a block in use in this space, else 0.
size_t mspace_usable_size(mspace msp, const void* mem);

enum class BlockState { Sound, GuardDamaged, NotOwned };
// Guard bytes (checked once: the mark is cleared), then the owner word and magic.
BlockState mspace_check_block(mspace msp, void* mem, uint32_t owner);

// The segment never shrinks: trimming releases nothing and returns 0.
int mspace_trim(mspace msp, size_t pad);
size_t mspace_footprint(mspace msp);
size_t mspace_max_footprint(mspace msp);
// No memory-mapped chunks exist; always 1.
int mspace_track_large_chunks(mspace msp, int enable);

}  // namespace quv::memory::dlmalloc
