// Statistics and the free-block report of a space.
#pragma once

#include <stddef.h>

#include "misc/allocator/dlmalloc/mspace.h"

namespace quv::memory::dlmalloc {

struct MallInfo {
    size_t arena;     // bytes of all chunks
    size_t ordblks;   // free blocks, the top included
    size_t hblkhd;    // bytes held outside the chunks (footprint - arena)
    size_t usmblks;   // maximum footprint
    size_t uordblks;  // bytes in use
    size_t fordblks;  // bytes free
    size_t keepcost;  // size of the top
};

MallInfo mspace_mallinfo(mspace msp);
// Prints the maximum footprint, the footprint and the bytes in use.
void mspace_malloc_stats(mspace msp);

// Called per reported block; returning 0 ends the walk.
using ReportCallback = int (*)(void* block, size_t size, int count, void* userdata);
// Reports the top, then each non-empty tree bin as its root with the summed size and
// count of the chunks below it, then every chunk of each small bin. Returns the number
// of reports made.
int mspace_report_free_blocks(mspace msp, ReportCallback callback, void* userdata);

}  // namespace quv::memory::dlmalloc
