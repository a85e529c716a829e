/*
 * Checks the heap both through its calls and through the raw bytes around a block: the head word
 * before it, the guard bytes and marker behind the requested bytes, and the owner word after the
 * usable ones. Most tests read the free size before and after an operation to prove that memory
 * was returned, or that a refused release changed nothing. Warnings go to standard output and are
 * captured there. The HeapTest cases share one static array, but each builds a new heap over it,
 * so no block carries over from one test to the next.
 */
#include "misc/allocator/heap_allocator.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "std/stdc++/kiv_quv_malloc.h"

namespace {

using quv::memory::HeapAllocator;
using quv::memory::HeapInfo;

// Gives the 32-bit word just before the block. Its upper bits hold the chunk size, a multiple of
// 16, and the low four bits are left for flags: 2 marks a chunk in use and 4 says that guard bytes
// follow the request.
uint32_t HeadWord(void* p) {
    return static_cast<uint32_t*>(p)[-1];
}

// A heap over caller memory, large enough for every case here.
class HeapTest : public ::testing::Test {
protected:
    static constexpr size_t kSize = 256 * 1024;
    // Being static keeps the 256 KiB out of each fixture object, and the alignment lets the heap
    // start on a 16-byte boundary.
    alignas(16) static inline uint8_t memory[kSize];
    HeapAllocator heap{memory, kSize, "TestHeap"};
};

// A chunk is the request plus 8 bytes, rounded up to 16, and spare is what the rounding leaves
// over. A request of 9 needs 17, so the chunk is 32, the usable size 24 and the spare 15.
struct ChunkCase {
    size_t request;
    uint32_t chunk;
    uint32_t spare;
};

// GoogleTest finds this by argument-dependent lookup and prints the request instead of the raw
// bytes of the struct.
void PrintTo(const ChunkCase& c, std::ostream* os) { *os << "request " << c.request; }

class ChunkLayoutTest : public HeapTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkLayoutTest, ChunkSizeGuardBytesAndUsableSize) {
    const ChunkCase c = GetParam();
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_malloc(c.request));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    const uint32_t head = HeadWord(p);
    EXPECT_EQ(head & ~15u, c.chunk);
    EXPECT_EQ((head & 4u) != 0, c.spare != 0);
    EXPECT_NE(head & 2u, 0u) << "in use";
    // All spare bytes but the last hold 0xAF; the last is the marker, from which the spare count
    // can be recovered. For a request of 20 with 4 spare, bytes 20 to 22 are 0xAF and byte 23 is
    // 255 - 3 = 252.
    if (c.spare != 0) {
        for (uint32_t i = 0; i + 1 < c.spare; ++i) EXPECT_EQ(p[c.request + i], 0xAF) << i;
        EXPECT_EQ(p[c.request + c.spare - 1], 255 - (c.spare - 1));
    }
    EXPECT_EQ(heap.kiv_quv_musable_size(p), c.chunk - 8);
    EXPECT_EQ(heap.CheckMemoryBounds(p), 0);
    heap.kiv_quv_free(p);
    EXPECT_EQ(heap.kiv_quv_musable_size(p), 0u) << "a free block has no usable size";
}

INSTANTIATE_TEST_SUITE_P(Requests, ChunkLayoutTest,
                         ::testing::Values(ChunkCase{24, 32, 0}, ChunkCase{20, 32, 4},
                                           ChunkCase{0, 16, 8}, ChunkCase{6, 16, 2},
                                           ChunkCase{8, 16, 0}, ChunkCase{9, 32, 15},
                                           ChunkCase{1000, 1008, 0}, ChunkCase{1001, 1024, 15},
                                           ChunkCase{300, 320, 12}),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             // GoogleTest needs each name to be unique and made of letters, digits
                             // or underscores.
                             return "Request" + std::to_string(info.param.request);
                         });

TEST(HeapConstruction, ManagesSizeRoundedDownToSixteen) {
    // 1000 is not a multiple of 16; the heap manages 62 * 16 = 992 bytes and leaves the last 8
    // alone.
    alignas(16) static uint8_t memory[1000];
    HeapAllocator heap(memory, sizeof memory, "Small");
    void* addr = nullptr;
    size_t size = 0;
    heap.GetRange(&addr, &size);
    EXPECT_EQ(addr, memory);
    EXPECT_EQ(size, 992u);
    void* p = heap.kiv_quv_malloc(100);
    EXPECT_NE(p, nullptr);
    heap.kiv_quv_free(p);
}

TEST(HeapConstruction, OwnMemoryBlockManagesTheRequestedSize) {
    // With null memory the heap gets its own block, which starts on a 4096-byte boundary. The size
    // is still rounded down: 5000 becomes 312 * 16 = 4992.
    HeapAllocator heap(nullptr, 5000, "OwnBlock");
    void* addr = nullptr;
    size_t size = 0;
    heap.GetRange(&addr, &size);
    ASSERT_NE(addr, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(addr) % 4096, 0u);
    EXPECT_EQ(size, 4992u);
    void* p = heap.kiv_quv_malloc(4000);
    EXPECT_NE(p, nullptr);
    heap.kiv_quv_free(p);
}

TEST(HeapConstruction, NameIsCutAtSixtyThreeCharacters) {
    const std::string long_name(80, 'n');
    alignas(16) static uint8_t memory[4096];
    HeapAllocator heap(memory, sizeof memory, long_name.c_str());
    EXPECT_EQ(std::string(heap.GetName()), long_name.substr(0, 63));
    EXPECT_EQ(heap.GetType(), HeapAllocator::Type_HeapAllocator);
}

TEST(HeapConstruction, HeapThatCannotBeSetUpFailsEveryAllocation) {
    alignas(16) static uint8_t memory[256];
    // Construction does not report that 256 bytes are too few; the failure shows at the first
    // allocation, whose warning can still give the heap's name.
    HeapAllocator heap(memory, sizeof memory, "TooSmall");
    testing::internal::CaptureStdout();
    EXPECT_EQ(heap.kiv_quv_malloc(16), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "warning : couldn't allocate memory 16 bytes (name = TooSmall)\n");
}

TEST_F(HeapTest, RequestTooLargeWarnsAndGivesNull) {
    testing::internal::CaptureStdout();
    // The heap's own bookkeeping takes part of the 256 KiB, so a request for all of it cannot fit.
    // The second size is 64 below 2^32: adding the overhead in 32 bits could wrap to a small
    // number, and the warning prints it as a signed value, -64.
    EXPECT_EQ(heap.kiv_quv_malloc(kSize), nullptr);
    EXPECT_EQ(heap.kiv_quv_malloc(0xFFFFFFC0u), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "warning : couldn't allocate memory 262144 bytes (name = TestHeap)\n"
              "warning : couldn't allocate memory -64 bytes (name = TestHeap)\n");
}

TEST_F(HeapTest, DisabledDebugPrintStaysQuiet) {
    const HeapAllocator::Option quiet(0, 0, true, false, HeapAllocator::AllocationBlockType_User);
    alignas(16) static uint8_t memory[4096];
    HeapAllocator silent(memory, sizeof memory, "Quiet", &quiet);
    testing::internal::CaptureStdout();
    // The request still fails with null; only the warning text is left out.
    EXPECT_EQ(silent.kiv_quv_malloc(8192), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(HeapTest, OverflowIntoGuardBytesWarnsAndStillReleases) {
    const size_t before = heap.GetFreeSize();
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_malloc(20));
    // Byte 20 is the first one past the request, so this damages a guard byte. The owner word at p
    // + 24 is intact, which is why the block can still be released after the warning.
    p[20] = 0;
    testing::internal::CaptureStdout();
    heap.kiv_quv_free(p);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warning : memory buffer overflow detected. (addr = 0x"), std::string::npos);
    EXPECT_NE(out.find("name = TestHeap)\n"), std::string::npos);
    EXPECT_EQ(heap.GetFreeSize(), before);
}

TEST_F(HeapTest, DamagedMarkerIsReportedByTheBoundsCheckOnce) {
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_malloc(20));
    p[23] = 0x10;  // the marker
    EXPECT_EQ(heap.CheckMemoryBounds(p), 1);
    // The check cleared the guard mark: the block is now judged by its owner word alone.
    EXPECT_EQ(heap.CheckMemoryBounds(p), 0);
    heap.kiv_quv_free(p);
}

TEST_F(HeapTest, OverwrittenOwnerWordWarnsAndReleasesNothing) {
    // A request of 24 leaves no spare bytes, so the owner word follows the data directly. The 4
    // bytes written below stop short of the head word of q at p + 28.
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_malloc(24));
    void* q = heap.kiv_quv_malloc(24);
    const size_t before = heap.GetFreeSize();
    memset(p + 24, 0x41, 4);  // the owner word of p
    testing::internal::CaptureStdout();
    heap.kiv_quv_free(p);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("memory buffer overflow detected"),
              std::string::npos);
    // Without a valid owner word the release is refused, so the block stays allocated and the free
    // size does not move.
    EXPECT_EQ(heap.GetFreeSize(), before);
    heap.kiv_quv_free(q);
}

TEST_F(HeapTest, BlockOfAnotherHeapIsRefused) {
    alignas(16) static uint8_t other_memory[8192];
    HeapAllocator other(other_memory, sizeof other_memory, "Other");
    void* foreign = other.kiv_quv_malloc(64);
    const size_t heap_free = heap.GetFreeSize();
    const size_t other_free = other.GetFreeSize();
    testing::internal::CaptureStdout();
    // Both calls find that the block belongs to the other heap. They warn and change neither heap,
    // so the block stays valid for the release below.
    heap.kiv_quv_free(foreign);
    EXPECT_EQ(heap.kiv_quv_realloc(foreign, 128), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(addr = 0x"), std::string::npos);
    EXPECT_NE(out.find("(oldaddr = 0x"), std::string::npos);
    EXPECT_EQ(heap.GetFreeSize(), heap_free);
    EXPECT_EQ(other.GetFreeSize(), other_free);
    // The plain release entry finds the owner from the block.
    kiv_quv_free(foreign);
    EXPECT_GT(other.GetFreeSize(), other_free);
}

TEST_F(HeapTest, DoubleReleaseIsRefused) {
    // The held blocks on both sides keep p from merging with a neighbour or the top when it is
    // released, so the second release meets it as a separate free chunk.
    void* keep = heap.kiv_quv_malloc(40);
    void* p = heap.kiv_quv_malloc(40);
    void* after = heap.kiv_quv_malloc(40);
    heap.kiv_quv_free(p);
    const size_t before = heap.GetFreeSize();
    testing::internal::CaptureStdout();
    heap.kiv_quv_free(p);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("overflow detected"), std::string::npos);
    EXPECT_EQ(heap.GetFreeSize(), before);
    heap.kiv_quv_free(keep);
    heap.kiv_quv_free(after);
}

TEST_F(HeapTest, CallocZeroesAndRefusesOverflow) {
    // Filling and releasing a block of the same size first means that calloc may be handed dirty
    // memory, so the zeros below are not just those of a fresh heap.
    auto* dirty = static_cast<uint8_t*>(heap.kiv_quv_malloc(400));
    memset(dirty, 0x5A, 400);
    heap.kiv_quv_free(dirty);
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_calloc(10, 40));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(p[i], 0) << i;
    heap.kiv_quv_free(p);

    testing::internal::CaptureStdout();
    // 0x10000 * 0x10001 is 0x100010000; cut to 32 bits it would be 65536, which this heap could
    // serve, and the caller would get far too small a block. The next call overflows size_t
    // itself.
    EXPECT_EQ(heap.kiv_quv_calloc(0x10000, 0x10001), nullptr);
    EXPECT_EQ(heap.kiv_quv_calloc(SIZE_MAX / 2, 4), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("couldn't allocate memory"), std::string::npos);
}

TEST_F(HeapTest, MemalignAlignsAndGivesTheRemaindersBack) {
    struct Case {
        size_t align;
        size_t expected;
    };
    // An alignment below 16 is raised to 16, and one that is not a power of two goes up to the
    // next, so 100 becomes 128.
    const Case cases[] = {{8, 16}, {16, 16}, {32, 32}, {64, 64}, {100, 128}, {4096, 4096}};
    void* filler = heap.kiv_quv_malloc(24);  // moves the top off its initial alignment
    const size_t before = heap.GetFreeSize();
    for (const Case& c : cases) {
        void* p = heap.kiv_quv_memalign(c.align, 100);
        ASSERT_NE(p, nullptr) << c.align;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.expected, 0u) << c.align;
        EXPECT_GE(heap.kiv_quv_musable_size(p), 100u);
        // 100 + 8 rounded up to 16 is 112, whatever the alignment asked for.
        EXPECT_EQ(HeadWord(p) & ~15u, 112u) << "the trailing remainder is released";
        memset(p, 1, 100);
        EXPECT_EQ(heap.CheckMemoryBounds(p), 0);
        heap.kiv_quv_free(p);
        // Equality shows that the part cut off in front to reach the alignment was given back too,
        // and that everything merged again.
        EXPECT_EQ(heap.GetFreeSize(), before) << c.align;
    }
    heap.kiv_quv_free(filler);
}

TEST_F(HeapTest, ReallocShrinksGrowsAndMoves) {
    auto* p = static_cast<uint8_t*>(heap.kiv_quv_malloc(200));
    for (int i = 0; i < 200; ++i) p[i] = static_cast<uint8_t>(i);
    // Bordering the top: grows in place.
    EXPECT_EQ(heap.kiv_quv_realloc(p, 1000), p);
    EXPECT_EQ(HeadWord(p) & ~15u, 1008u);
    // Shrinks in place, splitting off the rest.
    EXPECT_EQ(heap.kiv_quv_realloc(p, 100), p);
    EXPECT_EQ(HeadWord(p) & ~15u, 112u);
    // Size 0 does not release the block: it shrinks to the smallest chunk, 16 bytes, and the same
    // pointer stays valid.
    EXPECT_EQ(heap.kiv_quv_realloc(p, 0), p);
    EXPECT_EQ(HeadWord(p) & ~15u, 16u);
    // The smallest chunk kept only 8 usable bytes, so just the first 8 are written again and
    // compared after the move.
    p = static_cast<uint8_t*>(heap.kiv_quv_realloc(p, 100));
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(i);
    // Blocked by a neighbour: moves and keeps the content.
    void* wall = heap.kiv_quv_malloc(16);
    auto* moved = static_cast<uint8_t*>(heap.kiv_quv_realloc(p, 4000));
    ASSERT_NE(moved, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(moved[i], i);
    EXPECT_EQ(heap.CheckMemoryBounds(moved), 0);
    heap.kiv_quv_free(moved);
    heap.kiv_quv_free(wall);
    EXPECT_NE(heap.kiv_quv_realloc(nullptr, 10), nullptr) << "null allocates";
}

TEST_F(HeapTest, ReportWalksTopThenTreeBinsThenSmallBins) {
    struct Report {
        uint8_t* block;
        size_t size;
        int count;
    };
    // Free blocks of 1024, 48, 512, 32 and 512 bytes, each fenced by a held block so that
    // nothing merges.
    std::vector<void*> held;
    std::vector<void*> released;
    // With 8 bytes added, the requests give chunks of 1024, 48, 512, 32 and 512 bytes.
    for (size_t request : {1016, 40, 504, 24, 504}) {
        released.push_back(heap.kiv_quv_malloc(request));
        held.push_back(heap.kiv_quv_malloc(8));
    }
    // The releases wait until all blocks exist; an earlier one could be reused by a later request
    // and upset the layout.
    for (void* p : released) heap.kiv_quv_free(p);
    std::vector<Report> reports;
    // The callback captures nothing, so it converts to a plain function pointer; its state comes
    // in through userdata. A nonzero return asks the walk to go on.
    auto collect = [](void* block, size_t size, int count, void* userdata) {
        static_cast<std::vector<Report>*>(userdata)->push_back(
            {static_cast<uint8_t*>(block), size, count});
        return 1;
    };
    const int reported = heap.kiv_quv_report_memoryblocks(collect, &reports);
    // Six chunks are free but only five are reported, since the walk passes over the second
    // 512-byte one. QueryInfo below counts all six.
    ASSERT_EQ(reported, 5);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0].count, 1);  // the top
    EXPECT_GT(reports[0].size, 200000u);
    // Tree bins in order; the second 512-byte chunk hangs off the trie node, not below it.
    EXPECT_EQ(reports[1].size, 512u);
    EXPECT_EQ(reports[1].count, 1);
    EXPECT_EQ(reports[2].size, 1024u);
    EXPECT_EQ(reports[2].count, 1);
    // The small bins come after the tree bins, also in rising size, although these chunks are
    // smaller than the ones before.
    EXPECT_EQ(reports[3].size, 32u);
    EXPECT_EQ(reports[4].size, 48u);

    auto stop_after_two = [](void*, size_t, int, void* userdata) {
        // Returns the budget left: 1 after the first block, which continues, and 0 after the
        // second, which stops. The block that stopped the walk is still counted, so the result is
        // 2.
        return --*static_cast<int*>(userdata);
    };
    int budget = 2;
    EXPECT_EQ(heap.kiv_quv_report_memoryblocks(stop_after_two, &budget), 2);

    HeapInfo info;
    heap.QueryInfo(&info);
    EXPECT_EQ(info.num_of_free, 6) << "the top and five free blocks";
    testing::internal::CaptureStdout();
    heap.kiv_quv_dump_heap_status();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "total free size = " + std::to_string(info.total_free_size) +
                  " bytes / num of free spaces = 6\n");
    for (void* p : held) heap.kiv_quv_free(p);
}

// Random allocations, releases and resizes against a record of what each block holds;
// every block keeps its content and, at the end, all memory merges back into the top.
TEST_F(HeapTest, RandomWorkloadKeepsContentAndMergesBack) {
    const size_t initial = heap.GetFreeSize();
    struct Block {
        uint8_t* p;
        size_t size;
        uint8_t fill;
    };
    std::vector<Block> blocks;
    // The standard fixes the output of mt19937, so this seed repeats the same operations on each
    // run, and a step number in a failure message can be reached again.
    std::mt19937 rng(12345);
    auto check = [](const Block& b) {
        for (size_t i = 0; i < b.size; ++i) {
            if (b.p[i] != b.fill) return false;
        }
        return true;
    };
    for (int step = 0; step < 20000; ++step) {
        const unsigned action = rng() % 10;
        // Actions 0 to 4 allocate, 5 to 7 release and 8 to 9 resize. At 300 blocks the allocating
        // actions fall through to a release, and an empty list always allocates, so the other
        // branches have a block to pick.
        if ((action < 5 && blocks.size() < 300) || blocks.empty()) {
            // A quarter of the requests reach up to 2999 bytes and the rest stay below 200, which
            // mixes small and large chunks; 0 can occur. One in eight uses an alignment of 32, 64,
            // 128 or 256, and 0 here means a plain malloc.
            const size_t size = (rng() % 4 == 0) ? rng() % 3000 : rng() % 200;
            const size_t align = (rng() % 8 == 0) ? (size_t{32} << (rng() % 4)) : 0;
            auto* p = static_cast<uint8_t*>(align ? heap.kiv_quv_memalign(align, size)
                                                  : heap.kiv_quv_malloc(size));
            if (p == nullptr) continue;
            const uint8_t fill = static_cast<uint8_t>(rng());
            memset(p, fill, size);
            blocks.push_back({p, size, fill});
        } else if (action < 8) {
            const size_t i = rng() % blocks.size();
            ASSERT_TRUE(check(blocks[i])) << step;
            ASSERT_EQ(heap.CheckMemoryBounds(blocks[i].p), 0) << step;
            heap.kiv_quv_free(blocks[i].p);
            // The last record fills the gap, which avoids shifting the others; their order does
            // not matter.
            blocks[i] = blocks.back();
            blocks.pop_back();
        } else {
            Block& b = blocks[rng() % blocks.size()];
            ASSERT_TRUE(check(b)) << step;
            const size_t size = rng() % 2500;
            auto* p = static_cast<uint8_t*>(heap.kiv_quv_realloc(b.p, size));
            // A failed resize leaves the old block allocated and unchanged, so its record stays as
            // it was and is checked again later.
            if (p == nullptr) continue;
            b.p = p;
            b.size = size;
            // Bytes gained by growing have no known content, so the whole new size is filled again
            // for the next check.
            memset(p, b.fill, size);
        }
    }
    for (const Block& b : blocks) {
        ASSERT_TRUE(check(b));
        heap.kiv_quv_free(b.p);
    }
    // The free size returns to its first value only if each chunk, with its overhead, was given
    // back; the count of 1 below shows that they also merged.
    EXPECT_EQ(heap.GetFreeSize(), initial);
    HeapInfo info;
    heap.QueryInfo(&info);
    EXPECT_EQ(info.num_of_free, 1) << "only the top is left";
}

TEST_F(HeapTest, BlocksOfOneHeapFromSeveralThreads) {
    const size_t initial = heap.GetFreeSize();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The loop changes t while the threads run, so each takes its own copy.
        threads.emplace_back([this, t] {
            std::mt19937 rng(t);
            // Each thread releases only blocks from its own list, so the heap is the one thing
            // they share. Its bookkeeping must hold up when allocations and releases overlap.
            std::vector<void*> mine;
            for (int i = 0; i < 2000; ++i) {
                if (mine.size() < 50 && rng() % 2 == 0) {
                    if (void* p = heap.kiv_quv_malloc(rng() % 500)) mine.push_back(p);
                } else if (!mine.empty()) {
                    heap.kiv_quv_free(mine.back());
                    mine.pop_back();
                }
            }
            for (void* p : mine) heap.kiv_quv_free(p);
        });
    }
    // Each thread empties its list before it ends, so the free size can be compared only after all
    // have been joined.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(heap.GetFreeSize(), initial);
}

}  // namespace
