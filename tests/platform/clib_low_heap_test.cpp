// The low-address heap: blocks below 4 GiB, page-granular, reallocated in place when they can.
#include <gtest/gtest.h>
#include <kiv/clib.h>
#include <kiv/kernel.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The sum is one past the last byte, so a block that ends exactly at 4 GiB still counts as low.
bool Low(const void* p, size_t size) {
    return uintptr_t(p) + size <= 0x100000000ull;
}

TEST(ClibLowHeap, BlocksLieBelow4GiBAndAreAligned) {
    struct Row {
        KivSize size, alignment, expectedAlignment;
    };
    // Alignments 0 and 64 are both expected to give 4096, because blocks start on pages whatever
    // smaller value is asked for; 0x100000 is above a page and must be met itself.
    const Row rows[] = {
        {1, 0, 4096}, {4096, 0, 4096}, {5000, 64, 4096}, {0x10000, 0x100000, 0x100000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        void* p = kivClibLowAlloc(row.size, row.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Low(p, row.size));
        EXPECT_EQ(uintptr_t(p) % row.expectedAlignment, 0u);
        EXPECT_TRUE(kivClibLowOwns(p));
        std::memset(p, 0x5A, row.size);
        kivClibLowFree(p);
    }
    EXPECT_EQ(kivClibLowAlloc(0, 0), nullptr);
    EXPECT_EQ(kivClibLowAlloc(4096, 12288), nullptr) << "not a power of two";
    EXPECT_EQ(kivClibLowAlloc(KivSize(1) << 40, 0), nullptr);
    int local = 0;
    EXPECT_FALSE(kivClibLowOwns(&local));
    kivClibLowFree(&local);  // ignored
    kivClibLowFree(nullptr);
}

TEST(ClibLowHeap, FreedRunsJoinAndAreHandedOutAgain) {
    void* a = kivClibLowAlloc(0x3000, 0);
    void* b = kivClibLowAlloc(0x3000, 0);
    void* c = kivClibLowAlloc(0x3000, 0);
    ASSERT_TRUE(a && b && c);
    kivClibLowFree(a);
    kivClibLowFree(b);
    void* joined = kivClibLowAlloc(0x6000, 0);
    // Two runs of 0x3000 make exactly 0x6000, so the block can start at the lower of the two
    // addresses only if the runs were adjacent and merged.
    EXPECT_EQ(joined, a < b ? a : b) << "the two freed runs form one";
    EXPECT_EQ(static_cast<unsigned char*>(joined)[0x5FFF], 0) << "freed pages come back zeroed";
    kivClibLowFree(joined);
    kivClibLowFree(c);
}

TEST(ClibLowHeap, ReallocateGrowsInPlaceShrinksAndMoves) {
    void* a = kivClibLowAlloc(0x2000, 0);
    void* gap = kivClibLowAlloc(0x2000, 0);
    void* b = kivClibLowAlloc(0x1000, 0);
    ASSERT_TRUE(a && gap && b);
    // Freeing this block opens 0x2000 bytes between a and b, just what a needs to grow from 0x2000
    // to 0x4000 without moving.
    kivClibLowFree(gap);
    std::memset(a, 0x77, 0x2000);
    EXPECT_EQ(kivClibLowRealloc(a, 0x4000), a) << "into the free run above";
    // After shrinking to one page, 0xFFF is the last byte of a still owned, which is why the
    // content check below reads there.
    EXPECT_EQ(kivClibLowRealloc(a, 0x1000), a);
    void* moved = kivClibLowRealloc(b, 0x10000);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(a)[0xFFF], 0x77);
    EXPECT_EQ(kivClibLowRealloc(a, KivSize(1) << 40), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(a)[0], 0x77) << "a failed reallocation keeps the block";
    // Null is the expected answer to size zero here, not a sign of failure as in the 1 TiB request
    // above; moved is not used again.
    EXPECT_EQ(kivClibLowRealloc(moved, 0), nullptr);
    void* fresh = kivClibLowRealloc(nullptr, 100);
    ASSERT_NE(fresh, nullptr);
    kivClibLowFree(fresh);
    kivClibLowFree(a);
}

TEST(ClibLowHeap, ThreadsShareTheHeap) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                // Sizes cycle through 4096, 8192 and 12288, so threads free and claim runs of
                // different lengths side by side. A block handed to two threads at once could show
                // up as the other thread's number in p[0].
                auto* p = static_cast<unsigned char*>(kivClibLowAlloc(4096 * (1 + i % 3), 0));
                // A fatal assertion returns from this lambda alone; the other threads carry on and
                // are still joined.
                ASSERT_NE(p, nullptr);
                p[0] = static_cast<unsigned char>(t);
                ASSERT_EQ(p[0], t);
                kivClibLowFree(p);
            }
        });
    for (auto& t : threads) t.join();
}

TEST(ClibLowHeap, MemoryBlocksComeFromTheLowHeapFirst) {
    KivUID id = kivKernelAllocMemBlock("low", KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 0x100000, nullptr);
    ASSERT_GT(id, 0);
    void* base = nullptr;
    ASSERT_EQ(kivKernelGetMemBlockBase(id, &base), 0);
    EXPECT_TRUE(Low(base, 0x100000));
    EXPECT_TRUE(kivClibLowOwns(base));
    EXPECT_EQ(kivKernelFreeMemBlock(id), 0);
}

}  // namespace
