// Surface pools: alignment of the heap and blocks, counts and peak, lookups by name and index.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/surface/surface_pool.h"

namespace {

using quv::graph::SurfacePool;

TEST(SurfacePoolTest, BlocksAreSixteenByteAlignedAndCountedWithTheirPeak) {
    // memory + 4 breaks the alignment on purpose. The pool has to move up to memory + 16, which
    // leaves at most 65536 - 16 bytes.
    alignas(16) static unsigned char memory[1 << 16];
    SurfacePool pool(memory + 4, sizeof memory - 4, "Aligned");
    EXPECT_LE(pool.GetFreeSize(), sizeof memory - 16);
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        // Asks for an alignment of only 4, yet the blocks are expected at multiples of 16.
        void* p = pool.Allocate(4, 1000);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_GE(static_cast<unsigned char*>(p), memory + 16);
        blocks.push_back(p);
    }
    EXPECT_EQ(pool.GetCount(), 4u);
    // Read while all four blocks are live; freeing them must not lower it.
    const size_t peak = pool.GetMaxUsage();
    for (void* p : blocks) pool.Free(p);
    EXPECT_EQ(pool.GetCount(), 0u);
    EXPECT_EQ(pool.GetMaxUsage(), peak);
    EXPECT_GE(peak, 4000u);
    EXPECT_EQ(pool.Allocate(16, sizeof memory), nullptr);
}

TEST(SurfacePoolTest, LookupsFindTheOlderPoolAndSkipUnnamedOnes) {
    alignas(16) static unsigned char a[4096], b[4096], c[4096];
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto first = std::make_unique<SurfacePool>(a, sizeof a, "Same");
    SurfacePool second(b, sizeof b, "Same");
    SurfacePool unnamed(c, sizeof c, nullptr);
    EXPECT_EQ(SurfacePool::FindPool("Same"), first.get());
    // A negative index is treated as 0.
    EXPECT_EQ(SurfacePool::GetPool(-3), SurfacePool::GetPool(0));
    EXPECT_EQ(unnamed.GetName(), nullptr);
    EXPECT_EQ(SurfacePool::FindPool(nullptr), nullptr);
    const int index = SurfacePool::GetIndex(&second);
    EXPECT_EQ(SurfacePool::GetPool(index), &second);
    first.reset();
    // first.get() is null after the reset, and a null pool has no index.
    EXPECT_EQ(SurfacePool::GetIndex(first.get()), -1);
    EXPECT_EQ(SurfacePool::FindPool("Same"), &second);
}

TEST(SurfacePoolTest, ABlockTooSmallForTheAlignmentGetsNoAllocator) {
    alignas(16) static unsigned char memory[32];
    // The next multiple of 16 is memory + 16, but the block ends at memory + 14, so no byte is
    // usable.
    SurfacePool pool(memory + 4, 10, "Tiny");
    EXPECT_EQ(pool.Allocate(16, 1), nullptr);
    EXPECT_EQ(pool.GetFreeSize(), 0u);
    EXPECT_TRUE(pool.GetDebugPrintFlag());
}

}  // namespace
