// Free-chunk bins of a space: doubly linked small bins (one size each) and tree bins (size
// ranges kept as bitwise tries), each with a bit in the space's bin maps.
#pragma once

#include "misc/allocator/dlmalloc/mspace_state.h"

namespace quv::memory::dlmalloc {

uint32_t TreeIndex(uint32_t size);

void InsertChunk(MState* m, Chunk* c, uint32_t size);
void UnlinkChunk(MState* m, Chunk* c, uint32_t size);
// Removes and returns the head of a non-empty small bin.
Chunk* TakeSmallBinHead(MState* m, uint32_t index);

// Removes and returns the best fit among the tree bins for a chunk of nb bytes, or null when
// none leaves a remainder below rest_limit.
TreeChunk* FindBestTreeChunk(MState* m, uint32_t nb, uint32_t rest_limit);
// Removes and returns the smallest chunk of the least non-empty tree bin (the tree map is not empty).
TreeChunk* FindSmallestTreeChunk(MState* m);

inline uint32_t LeftChild(const TreeChunk* t) { return t->child[0] ? t->child[0] : t->child[1]; }

}  // namespace quv::memory::dlmalloc
