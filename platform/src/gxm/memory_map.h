// Memory mapped for the GPU: GPU reads and writes of a mapped block stay inside it.
#pragma once

#include <cstddef>

namespace kivhost::gxm {

// False when [data, data + size) starts inside a mapped block but runs past its end, or, with
// KIV_GXM_CHECK=1, when it lies in no mapped block at all.
bool GpuMayAccess(const void* data, size_t size);

}  // namespace kivhost::gxm
