// Fast hash of memory contents, to notice when the CPU changed GPU-visible memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivhost::gxm {

uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);

}  // namespace kivhost::gxm
