// Counts of the GPU library's calls, for the tests' view of call sequences (kiv/testing.h).
#pragma once

#include <kiv/testing.h>

#include <cstdint>

namespace kivhost::gxm {

// The live counters; the GPU calls update them on the drawing thread.
KivTestGxmCounters& Counters();

inline void CountDraw(uint32_t primitive, const void* indices, uint32_t count,
                      const void* stream0) {
    KivTestGxmCounters& c = Counters();
    ++c.draws;
    c.lastPrimitive = primitive;
    c.lastIndexData = indices;
    c.lastIndexCount = count;
    c.lastVertexStream = stream0;
}

}  // namespace kivhost::gxm
