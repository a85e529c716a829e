// Allocator-wide parameters, set once on first use and shared by every space.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace quv::memory::dlmalloc {

struct MallocParams {
    uint32_t magic;
    size_t page_size;
    size_t granularity;
    size_t mmap_threshold;
    size_t trim_threshold;
    uint32_t default_flags;
};

MallocParams MakeParams();

// The parameters, initialised on the first call. The magic comes from the system clock.
inline MallocParams& Params() {
    static MallocParams params = MakeParams();
    return params;
}

// Tunables: -1 trim threshold, -2 granularity (a power of two not below the page size),
// -3 mapping threshold. Returns 1 when taken, 0 when refused.
int mspace_mallopt(int param_number, int value);

}  // namespace quv::memory::dlmalloc
