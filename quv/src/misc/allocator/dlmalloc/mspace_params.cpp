#include "misc/allocator/dlmalloc/mspace_params.h"

#include <kiv/kernel.h>

namespace quv::memory::dlmalloc {

namespace {

enum : int { kTrimThreshold = -1, kGranularity = -2, kMmapThreshold = -3 };

}  // namespace

MallocParams MakeParams() {
    MallocParams params;
    params.page_size = 4096;
    params.granularity = 65536;
    // Memory-mapped chunks never exist: the threshold sits at the maximum.
    params.mmap_threshold = SIZE_MAX;
    params.trim_threshold = 0x200000;
    params.default_flags = 4;
    params.magic = ((kivKernelGetSystemTimeLow() ^ 0x55555555u) | 8u) & ~7u;
    return params;
}

int mspace_mallopt(int param_number, int value) {
    MallocParams& params = Params();
    const size_t v = value == -1 ? SIZE_MAX : static_cast<size_t>(value);
    switch (param_number) {
        case kTrimThreshold:
            params.trim_threshold = v;
            return 1;
        case kGranularity:
            if (v >= params.page_size && (v & (v - 1)) == 0) {
                params.granularity = v;
                return 1;
            }
            return 0;
        case kMmapThreshold:
            params.mmap_threshold = v;
            return 1;
        default:
            return 0;
    }
}

}  // namespace quv::memory::dlmalloc
