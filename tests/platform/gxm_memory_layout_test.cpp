// Grid sizes of the surface and texture layouts, down to the widest strides a record can hold.
#include "gxm/memory_layout.h"

#include <gtest/gtest.h>

namespace {

using kivhost::gxm::GridElements;
using kivhost::gxm::MemoryOrder;
using kivhost::gxm::NextPowerOfTwo;

TEST(GxmMemoryLayout, NextPowerOfTwoStopsAtTheLargestThirtyTwoBitPower) {
    struct Case {
        uint32_t value, expected;
    };
    const Case cases[] = {{0, 1},
                          {1, 1},
                          {3, 4},
                          {960, 1024},
                          {0x80000000u, 0x80000000u},
                          {0x80000001u, 0x80000000u},
                          {0xFFFFFFFFu, 0x80000000u}};
    for (const Case& c : cases) EXPECT_EQ(NextPowerOfTwo(c.value), c.expected) << c.value;
}

TEST(GxmMemoryLayout, SwizzledGridOfAHugeStrideIsLargerThanAnyBlock) {
    EXPECT_EQ(GridElements(MemoryOrder::kSwizzled, 4, 4, 0xFFFFFFF0u), size_t(0x80000000u) * 4);
}

}  // namespace
