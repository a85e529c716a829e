// The generic allocator: block sizes, classes, coalescing, carving, reallocation, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;
using memory_test::ShareAmongThreads;

// The total size is the first word of the 8-byte header in front of the payload, two 32-bit words
// back. It includes the header and the rounding, so a 56-byte request reads 64. The pointer must
// be a payload from the allocator, not null.
uint32_t BlockSize(void* payload) {
    return static_cast<uint32_t*>(payload)[-2];
}

// Number of blocks in the free cache.
unsigned CachedBlocks(MemoryAllocatorGeneric& a) {
    // Walks each size-class list through its next words until one converts to null. Two free
    // neighbours that failed to merge count as two here, which the byte total from
    // GetFragmentationSize can't show.
    unsigned count = 0;
    for (MemoryHeader8* list : a.m_lists)
        for (MemoryHeader8* h = list; h; h = MemoryHeader8::FromWord(h->Next())) ++count;
    return count;
}

class MemoryGenericAllocatorTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        pool = NewPool(arena);
    }
    // Reverse order of SetUp: the pool gives up its reference while the base fixture is still in
    // place.
    void TearDown() override {
        pool->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    MemoryAllocatorGeneric& A() { return pool->Allocator(); }

    // 16 MiB leave room for the largest block of the size test, 0x400010 bytes. As a member the
    // arena outlives the pool, which TearDown has released before members are destroyed.
    LowArena arena{0x1000000};
    MemoryPoolDefault* pool = nullptr;
};

// A plain block is the request plus an 8-byte header, rounded up to 8 and at least 24 bytes: 17 +
// 8 = 25 becomes 32. A compactable pool needs a little more per block, so 16 goes from 24 to 32,
// while 17 still fits in 32 because 7 bytes were spare.
TEST_F(MemoryGenericAllocatorTest, RequestSizesGiveBlockSizesAndClasses) {
    struct Row {
        unsigned request, plain, compactable;
    };
    const Row rows[] = {
        {0, 24, 24},
        {16, 24, 32},
        {17, 32, 32},
        {248, 256, 264},
        {256, 264, 272},
        {0x3FFFF8, 0x400000, 0x400008},
        {0x400000, 0x400008, 0x400010},
    };
    for (bool compactable : {false, true}) {
        // The flag changes the block layout, so it is switched while the pool is inactive and no
        // blocks are live.
        pool->Deactivate();
        pool->SetFlag(kMemoryPoolCompactable, compactable);
        ASSERT_TRUE(pool->Activate());
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message()
                         << row.request << (compactable ? " compactable" : ""));
            void* p = pool->MemoryAllocate(row.request);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(BlockSize(p), compactable ? row.compactable : row.plain);
            // The pool reports the size asked for, not the rounded one: a request of 17 sits in a
            // 32-byte block but still reads 17.
            EXPECT_EQ(pool->GetMemorySize(p), row.request);
            EXPECT_EQ(uintptr_t(p) % 8, 0u);
            EXPECT_TRUE(pool->MemoryDeallocate(p));
        }
    }
    // Below 256 bytes the class is the size divided by 8, so 248 gives 31. From 256 on there is
    // one class per power of two, so 256 to 511 share 32 and 512 starts 33. Class 46 begins at
    // 0x400000 and takes everything larger.
    const unsigned classes[][2] = {{24, 3},   {248, 31},      {256, 32},      {511, 32},
                                   {512, 33}, {0x3FFFF8, 45}, {0x400000, 46}, {0xFFFFFFF8u, 46}};
    for (const auto& c : classes) EXPECT_EQ(A().ClassOf(c[0]), c[1]) << c[0];
}

TEST_F(MemoryGenericAllocatorTest, FreedNeighboursCoalesce) {
    struct Row {
        const char* name;
        // The order matters: {1, 2} makes block 2 find a free block below it, {2, 1} makes block 1
        // find one above, and {1, 3, 2} closes the gap between two free blocks.
        std::vector<int> frees;  // indices of blocks 0..3 (block 4 keeps the top)
        unsigned cachedBlocks;
        unsigned cachedBytes;
    };
    const Row rows[] = {
        {"none", {1}, 1, 64},        {"below", {1, 2}, 1, 128}, {"above", {2, 1}, 1, 128},
        {"both", {1, 3, 2}, 1, 192}, {"apart", {0, 2}, 2, 128},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty pool, so the five blocks are carved side by side and the
        // indices match their order in memory.
        pool->Reset(false);
        void* blocks[5];
        for (void*& b : blocks) b = pool->MemoryAllocate(56);  // 64-byte blocks
        for (int i : row.frees) ASSERT_TRUE(pool->MemoryDeallocate(blocks[i]));
        // Count and bytes are both needed: 128 cached bytes are one merged block in "below" but
        // two separate ones in "apart".
        EXPECT_EQ(CachedBlocks(A()), row.cachedBlocks);
        EXPECT_EQ(pool->GetFragmentationSize(), row.cachedBytes);
        // A merged block is found again whole.
        void* again = pool->MemoryAllocate(row.cachedBytes / row.cachedBlocks - 8);
        // The top still ends right after block 4, so the request came from the cache. For "both"
        // it asks for 192 / 1 - 8 = 184 bytes, which only the merged 192-byte block can hold.
        EXPECT_EQ(pool->GetArenaFreePointer(0), static_cast<char*>(blocks[4]) - 8 + 64);
        EXPECT_NE(again, nullptr);
    }
}

TEST_F(MemoryGenericAllocatorTest, FreeingTheTopGivesBackToTheArenaAndAbsorbsAFreeBlockBelow) {
    char* base = static_cast<char*>(pool->GetArenaPointer(0));
    void* a = pool->MemoryAllocate(56);
    void* b = pool->MemoryAllocate(56);
    void* c = pool->MemoryAllocate(56);
    EXPECT_EQ(pool->GetArenaFreePointer(0), base + 192);
    // b has live blocks on both sides, so it can't reach the top and goes to the cache instead.
    pool->MemoryDeallocate(b);
    EXPECT_EQ(pool->GetFragmentationSize(), 64u);
    pool->MemoryDeallocate(c);
    // Freeing c moves the top from 192 down to 128, and as b below is free too, on to 64. b must
    // leave the cache at the same time, or it would be handed out again from beyond the top.
    EXPECT_EQ(pool->GetArenaFreePointer(0), base + 64) << "c and the free b below it";
    EXPECT_EQ(pool->GetFragmentationSize(), 0u);
    // The fence is a bare 8-byte header at the free pointer, not counted as carved. It has to move
    // with the top, since it marks where the blocks of the arena end.
    const MemoryHeader8* fence = MemoryHeader8::At(base + 64);
    EXPECT_EQ(fence->State(), unsigned(MemoryHeader8::kStateFence));
    EXPECT_EQ(fence->m_size, 8u);
    pool->MemoryDeallocate(a);
    EXPECT_EQ(pool->GetArenaFreePointer(0), base);
    // With the last block gone, the whole arena counts as unused again.
    EXPECT_EQ(pool->GetUnusedSize(), pool->GetSize());
}

// Frees that switch between arenas at every step: each block goes back to its own arena, to
// the top when it ends there (with the free blocks below it), and the arenas end empty.
TEST_F(MemoryGenericAllocatorTest, BlocksOfSeveralArenasGoBackToTheirOwnArena) {
    // A 1000-byte request makes a 1008-byte block. Eight take 8064 of the 8192 bytes and a ninth
    // doesn't fit, so 24 blocks must fill all three arenas.
    constexpr unsigned kArena = 0x2000, kBlocksPerArena = 8, kRequest = 1000;
    const struct {
        const char* layout;
        // When arenas touch, the end of one is the start of the next, so a block must not be
        // merged or given back across that border. The last layout adds the arenas in descending
        // address order, so their index order and address order differ.
        unsigned offsets[3];  // of the three arenas in one piece of memory
    } rows[] = {
        {"apart", {0, 0x3000, 0x6000}},
        {"touching", {0, kArena, 2 * kArena}},
        {"added from the top down", {0x6000, 0x3000, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        LowArena memory(0x8000);
        MemoryPoolDefault* p = new MemoryPoolDefault;
        // Declared after the memory, so it is destroyed first: the pool is released before its
        // arenas vanish, even when an ASSERT leaves the test early.
        const std::unique_ptr<MemoryPoolDefault, void (*)(MemoryPoolDefault*)> owner(
            p, [](MemoryPoolDefault* q) { q->DecrementReference(); });
        p->SetName("Arenas");
        p->SetObjectIndex(2);
        p->SetMemoryErrorCallback(Recorder::Callback);
        char* base = static_cast<char*>(memory.Base());
        for (unsigned offset : row.offsets) ASSERT_TRUE(p->AddArena(base + offset, kArena, 0));
        p->Activate();
        std::vector<void*> blocks;
        for (unsigned i = 0; i < 3 * kBlocksPerArena; ++i) {
            blocks.push_back(p->MemoryAllocate(kRequest));
            ASSERT_NE(blocks.back(), nullptr) << i;
        }
        // The arena of every block, by address.
        auto arenaOf = [&](void* block) {
            // An address outside all three arenas gives 3, which lands in the fourth counter,
            // expected to be 0.
            for (unsigned a = 0; a < 3; ++a)
                if (block >= p->GetArenaPointer(a) && block < p->GetArenaEndPointer(a)) return a;
            return 3u;
        };
        std::vector<unsigned> counts(4, 0);
        for (void* block : blocks) ++counts[arenaOf(block)];
        EXPECT_EQ(counts, (std::vector<unsigned>{8, 8, 8, 0}));
        // The carved bytes are the live blocks and the cached ones, after every free.
        unsigned live = 0;
        for (void* block : blocks) live += BlockSize(block);
        // Sums the distance from start to free pointer over the arenas. Bytes in this range are
        // either in a live block or in the cache, so the sum drops only when a top moves down.
        auto carved = [&] {
            unsigned used = 0;
            for (unsigned a = 0; a < 3; ++a)
                used += unsigned(static_cast<char*>(p->GetArenaFreePointer(a)) -
                                 static_cast<char*>(p->GetArenaPointer(a)));
            return used;
        };
        // Every third block in turn, from the top of each arena down and then the rest.
        for (unsigned start : {2u, 0u, 1u})
            for (unsigned i = blocks.size() - 1 - start; i < blocks.size(); i -= 3) {
                // The size is read before the free, because afterwards the header may have been
                // merged into a neighbour.
                live -= BlockSize(blocks[i]);
                EXPECT_TRUE(p->MemoryDeallocate(blocks[i])) << i;
                EXPECT_EQ(carved(), live + p->GetFragmentationSize()) << i;
                // Cleared so that the check below skips blocks that are already free.
                blocks[i] = nullptr;
                // A payload lies 8 bytes into its block.
                for (void* block : blocks) {
                    if (!block) continue;
                    ASSERT_LE(static_cast<char*>(block) + BlockSize(block) - 8,
                              p->GetArenaFreePointer(arenaOf(block)))
                        << "a live block above its arena's top after freeing " << i;
                }
            }
        for (unsigned a = 0; a < 3; ++a)
            EXPECT_EQ(p->GetArenaFreePointer(a), p->GetArenaPointer(a)) << "arena " << a;
        EXPECT_EQ(p->GetFragmentationSize(), 0u);
        EXPECT_EQ(p->GetUnusedSize(), p->GetSize());
        EXPECT_EQ(p->GetNetAllocatedCount(), 0u);
        EXPECT_TRUE(Recorder::Messages().empty());
    }
}

// With the delay flag a freed block still counts as fragmentation, but an equal request is carved
// above the live blocks rather than taken from it.
TEST_F(MemoryGenericAllocatorTest, DelayFreeNeverHandsFreedBlocksOutAgain) {
    pool->SetFlag(kMemoryPoolDelayFree, true);
    void* a = pool->MemoryAllocate(56);
    void* keep = pool->MemoryAllocate(56);
    pool->MemoryDeallocate(a);
    void* b = pool->MemoryAllocate(56);
    EXPECT_NE(b, a);
    EXPECT_GT(b, keep);
    EXPECT_EQ(pool->GetFragmentationSize(), 64u);
}

TEST_F(MemoryGenericAllocatorTest, AlignedAllocationsFromTheTopAndFromTheCache) {
    for (unsigned alignment = 8; alignment <= 4096; alignment *= 2) {
        SCOPED_TRACE(alignment);
        pool->Reset(false);
        // The 48-byte filler block shifts the next payload off the larger alignments, so the
        // allocator has to skip bytes to reach an aligned address.
        void* filler = pool->MemoryAllocate(40);
        void* p = pool->MemoryAllocateAligned(100, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(uintptr_t(p) % alignment, 0u);
        // Bytes skipped for the alignment don't show in the reported size, which stays at the 100
        // requested.
        EXPECT_EQ(pool->GetMemorySize(p), 100u);
        std::memset(p, 0xAB, 100);
        // The carving's unused tail went back: the top is right after the block.
        EXPECT_EQ(pool->GetArenaFreePointer(0), static_cast<char*>(p) - 8 + BlockSize(p));
        // From the cache: free a large block, then ask for aligned pieces of it.
        void* big = pool->MemoryAllocate(3 * 4096);
        void* top = pool->MemoryAllocate(8);
        pool->MemoryDeallocate(big);
        void* q = pool->MemoryAllocateAligned(64, alignment);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(uintptr_t(q) % alignment, 0u);
        EXPECT_TRUE(q >= big && static_cast<char*>(q) < static_cast<char*>(big) + 3 * 4096)
            << "taken from the freed block";
        for (void* x : {filler, p, q, top}) EXPECT_TRUE(pool->MemoryDeallocate(x));
        EXPECT_EQ(pool->GetNetAllocatedCount(), 0u);
        // The top returns to the start only if the gaps left by aligned carving also merged with
        // their neighbours; one leftover piece would hold it up.
        EXPECT_EQ(pool->GetArenaFreePointer(0), pool->GetArenaPointer(0));
    }
}

// Follows one block through each way to reallocate. Its sizes build on each other, so a step can't
// be moved or dropped without working out the later numbers again.
TEST_F(MemoryGenericAllocatorTest, ReallocationInPlaceAndMoving) {
    // Shrinks: by less than 24 the block keeps its size, by 24 or more the tail is freed.
    void* a = pool->MemoryAllocate(200);
    // Keeps a away from the top, so that a can't grow into the unused part of the arena.
    void* guard = pool->MemoryAllocate(8);
    // 190 needs 200 bytes of the 208. The 8 left over are too few for a block of their own, as the
    // smallest is 24.
    EXPECT_EQ(pool->MemoryReallocate(a, 190), a);
    EXPECT_EQ(BlockSize(a), 208u);
    EXPECT_EQ(pool->GetMemorySize(a), 190u);
    // 100 needs 112 bytes, so the remaining 208 - 112 = 96 are split off as a free block.
    EXPECT_EQ(pool->MemoryReallocate(a, 100), a);
    EXPECT_EQ(BlockSize(a), 112u);
    EXPECT_EQ(pool->GetFragmentationSize(), 96u);
    // Grows into the free block above.
    std::memset(a, 0x5A, 100);
    // 180 needs 192 bytes. The block takes in the free 96 above it and is 208 again; the 16 to
    // spare are too few to split off, so nothing stays cached.
    EXPECT_EQ(pool->MemoryReallocate(a, 180), a);
    EXPECT_EQ(pool->GetFragmentationSize(), 0u);
    EXPECT_EQ(static_cast<unsigned char*>(a)[99], 0x5A);
    // Grows into the fence: the top block grows where it is.
    char* top = static_cast<char*>(pool->MemoryAllocate(16));
    EXPECT_EQ(pool->MemoryReallocate(top, 5000), top);
    EXPECT_EQ(pool->GetArenaFreePointer(0), top - 8 + 5008);
    // Moves when neither is there, keeping the contents and freeing the old block.
    std::memset(a, 0x3C, 180);
    // 400 needs 408 bytes, but guard sits right above the 208-byte block, so a copy to another
    // place is the only way.
    void* moved = pool->MemoryReallocate(a, 400);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    EXPECT_EQ(static_cast<unsigned char*>(moved)[179], 0x3C);
    // guard, top and the moved block: a move counts as one block, not as an extra allocation.
    EXPECT_EQ(pool->GetNetAllocatedCount(), 3u);
    // Unlike the C library's realloc, a null pointer isn't treated as a new allocation; it is
    // reported and gives null.
    EXPECT_EQ(pool->MemoryReallocate(nullptr, 10), nullptr);
    EXPECT_EQ(Recorder::Messages().back().text, "Null pointer argument.\n");
    EXPECT_EQ(Recorder::Messages().back().severity, 3u);
    (void)guard;
}

TEST_F(MemoryGenericAllocatorTest, MovingReallocationOnAFullPoolKeepsTheOldBlock) {
    LowArena small(4096);
    auto* full = NewPool(small, 2);
    void* a = full->MemoryAllocate(1000);
    void* b = full->MemoryAllocate(1000);
    std::memset(a, 0x11, 1000);
    Recorder::Reset();
    // The two blocks take 2016 of the 4096 bytes. The new one would need 3008 and b blocks growth
    // in place, so the move fails. The old block may only be freed after a new one is found,
    // otherwise the caller would lose the data.
    EXPECT_EQ(full->MemoryReallocate(a, 3000), nullptr);
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].info.m_flags, 0xF03u);
    EXPECT_EQ(Recorder::Messages()[0].text,
              "Fixed-size (4096 bytes) memory pool out of memory on request size 3000.");
    EXPECT_EQ(static_cast<unsigned char*>(a)[999], 0x11);
    EXPECT_EQ(full->GetMemorySize(a), 1000u);
    full->MemoryDeallocate(a);
    full->MemoryDeallocate(b);
    full->DecrementReference();
}

// Plays a source that has no memory to give, for the "source" case below.
void* NullSource(unsigned) {
    return nullptr;
}

TEST_F(MemoryGenericAllocatorTest, OutOfMemoryReportsPerCauseAndAnswer) {
    struct Cause {
        const char* name;
        const char* text;
        MemoryErrorReason reason;
    };
    const Cause causes[] = {
        {"fixed", "Fixed-size (4096 bytes) memory pool out of memory on request size 8000.", 4},
        {"maximum", "Maximum pool or pager size reached, address 0x00000000, size 0x00001f40.", 4},
        {"source", "Source memory pool or pager out of memory on request size 8000.", 3},
    };
    for (const Cause& cause : causes) {
        // Only answer 1 asks for another attempt; 0 and 2 both end the request with null after a
        // single report.
        for (MemoryErrorResponse answer : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << cause.name << " answer " << answer);
            LowArena small(4096);
            auto* p = new MemoryPoolDefault;
            p->SetName("P");
            p->SetMemoryErrorCallback(Recorder::Callback);
            if (std::string(cause.name) == "fixed") {
                p->AddArena(small.Base(), 4096, 0);
            } else if (std::string(cause.name) == "maximum") {
                p->SetMaximumSize(4096);
                // Size and maximum are equal, so the pool has no room left to grow for the 8000
                // bytes.
                p->SetSize(4096);
            } else {
                p->SetAllocationCallbacks(NullSource, nullptr, nullptr, nullptr);
            }
            // Activation may fail in the "source" case, as its callback gives nothing; the
            // allocation must still report the error properly.
            ASSERT_TRUE(p->Activate() || std::string(cause.name) == "source");
            Recorder::Reset();
            // Retry once, then give the scripted answer.
            Recorder::Answers() = {answer, 0};
            EXPECT_EQ(p->MemoryAllocate(8000), nullptr);
            const size_t expected = answer == 1 ? 2 : 1;
            ASSERT_EQ(Recorder::Messages().size(), expected);
            for (size_t i = 0; i < expected; ++i) {
                EXPECT_EQ(Recorder::Messages()[i].text, cause.text);
                EXPECT_EQ(Recorder::Messages()[i].reason, cause.reason);
                // The attempt number starts at 0 and goes up with each retry of the same request.
                EXPECT_EQ(Recorder::Messages()[i].attempt, int(i));
                EXPECT_EQ(Recorder::Messages()[i].info.m_flags, 0xF01u);
                EXPECT_EQ(Recorder::Messages()[i].info.m_size, 8000u);
            }
            p->DecrementReference();
        }
    }
}

TEST_F(MemoryGenericAllocatorTest, SizesNearTheTopOfTheWordFailInsteadOfWrapping) {
    void* keep = pool->MemoryAllocate(32);
    // Adding the 8-byte header to 0xFFFFFFFF wraps to 7, which would look like a tiny request that
    // fits. 0xFFFFFFE8 survives the header as 0xFFFFFFF0, but wraps once 64 bytes of alignment are
    // added.
    for (unsigned size : {0xFFFFFFFFu, 0xFFFFFFF9u, 0xFFFFFFF0u, 0xFFFFFFE8u}) {
        SCOPED_TRACE(size);
        Recorder::Reset();
        EXPECT_EQ(pool->MemoryAllocate(size), nullptr);
        EXPECT_EQ(pool->MemoryAllocateAligned(size, 64), nullptr);
        EXPECT_EQ(pool->MemoryReallocate(keep, size), nullptr);
        // The failed reallocation must leave the existing block with its old size.
        EXPECT_EQ(pool->GetMemorySize(keep), 32u);
        EXPECT_GE(Recorder::Messages().size(), 2u);
    }
    EXPECT_EQ(pool->GetNetAllocatedCount(), 1u);
}

TEST_F(MemoryGenericAllocatorTest, ForeignAndDoubleFreesLeaveThePoolByteIdentical) {
    LowArena other(0x10000);
    auto* stranger = NewPool(other, 3);
    void* foreign = stranger->MemoryAllocate(40);
    void* a = pool->MemoryAllocate(40);
    void* b = pool->MemoryAllocate(40);
    // b lies above a, so a stays in the cache as a free block instead of going back to the top,
    // where its header would no longer describe a free block.
    pool->MemoryDeallocate(a);  // a is now free: freeing it again is a double free
    const size_t span = 4096;
    // Taken after the legitimate free, which does change headers. The 4096 bytes cover both blocks
    // and the fence behind them, so any header or link written by a rejected call shows up.
    std::vector<char> before(static_cast<char*>(arena.Base()),
                             static_cast<char*>(arena.Base()) + span);
    const unsigned cached = pool->GetFragmentationSize(), count = pool->GetNetAllocatedCount();
    struct Row {
        void* pointer;
        const char* text;
    };
    char text[128];
    std::snprintf(text, sizeof(text),
                  "Pool possibly corrupt, block 0x%08x, doesn't belong to pool Test.\n",
                  MemoryAddressWord(foreign));
    const std::string foreignText = text;
    std::snprintf(text, sizeof(text), "Attempt to double-deallocate block 0x%08x with pool Test.",
                  MemoryAddressWord(a));
    const std::string doubleText = text;
    for (MemoryErrorResponse answer : {0, 1, 2}) {
        for (const auto& [pointer, expected] :
             {std::make_pair(foreign, foreignText), std::make_pair(a, doubleText)}) {
            SCOPED_TRACE(::testing::Message() << expected << " answer " << answer);
            Recorder::Reset();
            // Set after the reset and used for each report in this pass. Two messages are expected
            // even for answer 1, so a bad pointer isn't tried again as an out-of-memory request
            // is.
            Recorder::DefaultAnswer() = answer;
            EXPECT_FALSE(pool->MemoryDeallocate(pointer));
            EXPECT_EQ(pool->MemoryReallocate(pointer, 80), nullptr);
            ASSERT_EQ(Recorder::Messages().size(), 2u);
            EXPECT_EQ(Recorder::Messages()[0].text, expected);
            EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonDeallocate);
            EXPECT_EQ(Recorder::Messages()[1].reason, kMemoryErrorReasonReallocate);
            // Rejected calls must find the problem before they write anything; the counters below
            // must stand still as well.
            EXPECT_EQ(std::memcmp(before.data(), arena.Base(), span), 0);
            EXPECT_EQ(pool->GetFragmentationSize(), cached);
            EXPECT_EQ(pool->GetNetAllocatedCount(), count);
        }
    }
    pool->MemoryDeallocate(b);
    stranger->MemoryDeallocate(foreign);
    stranger->DecrementReference();
}

// A random trace against a shadow model: blocks never overlap, contents survive
// reallocation, counters match, and the pool's own arenas go back at deactivation.
TEST_F(MemoryGenericAllocatorTest, RandomTracesAgainstAShadowModel) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        auto* p = new MemoryPoolDefault;
        // No arena is added, so the pool has to obtain its own as it grows. The largest request,
        // 39999 bytes, fits in one growth step of 65536.
        p->SetGrowthSize(0x10000);
        p->SetMemoryErrorCallback(Recorder::Callback);
        ASSERT_TRUE(p->Activate());
        // A fixed seed repeats the same sequence of operations, so a failing step can be
        // reproduced. Adding or reordering calls to rng changes the whole trace after it.
        std::mt19937 rng(seed);
        struct Block {
            unsigned size;
            unsigned char fill;
        };
        // Keyed by payload address, so the neighbours of a new block are found by order.
        std::map<char*, Block> live;
        uint64_t netSize = 0;
        auto check = [&](char* at, const Block& b) {
            // Samples every seventh byte to keep the long trace quick; reallocation compares all
            // the bytes it keeps.
            for (unsigned i = 0; i < b.size; i += 7)
                if (static_cast<unsigned char>(at[i]) != b.fill) return false;
            return true;
        };
        for (int step = 0; step < 4000; ++step) {
            // Out of ten values, 0 to 4 allocate, 5 to 7 free and 8 or 9 reallocate, so the pool
            // tends to fill up over the trace.
            const unsigned op = rng() % 10;
            if (op < 5 || live.empty()) {
                // Three in four requests stay below 300 bytes, the rest go up to 39999, which
                // mixes small and large classes.
                const unsigned size = rng() % 4 ? rng() % 300 : rng() % 40000;
                // One request in five is aligned, to a power of two from 8 to 512; 0 means no
                // alignment was asked for.
                const unsigned alignment = rng() % 5 == 0 ? 8u << (rng() % 7) : 0;
                char* at = static_cast<char*>(p->MemoryAllocateAligned(size, alignment));
                ASSERT_NE(at, nullptr);
                if (alignment) {
                    ASSERT_EQ(uintptr_t(at) % alignment, 0u);
                }
                // The first live block at or above the new one must start after it ends, and the
                // one before must end at or below its start. As live blocks don't overlap each
                // other, checking these two is enough.
                auto next = live.lower_bound(at);
                if (next != live.end()) {
                    ASSERT_LE(at + size, next->first);
                }
                if (next != live.begin()) {
                    auto prev = std::prev(next);
                    ASSERT_LE(prev->first + prev->second.size, at);
                }
                const unsigned char fill = static_cast<unsigned char>(rng());
                std::memset(at, fill, size);
                live[at] = {size, fill};
                netSize += size;
            } else {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                ASSERT_TRUE(check(it->first, it->second));
                if (op < 8) {
                    netSize -= it->second.size;
                    ASSERT_TRUE(p->MemoryDeallocate(it->first));
                    live.erase(it);
                } else {
                    const unsigned size = rng() % 2000;
                    // Copied because the entry is erased further down while its size and fill are
                    // still needed.
                    Block b = it->second;
                    char* moved = static_cast<char*>(p->MemoryReallocate(it->first, size));
                    ASSERT_NE(moved, nullptr);
                    const unsigned kept = size < b.size ? size : b.size;
                    for (unsigned i = 0; i < kept; ++i)
                        ASSERT_EQ(static_cast<unsigned char>(moved[i]), b.fill);
                    // Fills the grown part as well, so later checks can expect one value across
                    // the whole new size.
                    std::memset(moved, b.fill, size);
                    netSize += size;
                    netSize -= b.size;
                    // Erased before the insert: when the block stayed in place both use the same
                    // key, and erasing afterwards would drop the new entry.
                    live.erase(it);
                    live[moved] = {size, b.fill};
                }
            }
        }
        EXPECT_EQ(p->GetNetAllocatedCount(), live.size());
        // The pool counts requested bytes here, without headers or rounding, which is why the
        // model adds up plain request sizes.
        EXPECT_EQ(p->GetNetAllocatedSize(), netSize);
        for (auto& [at, b] : live) ASSERT_TRUE(p->MemoryDeallocate(at));
        EXPECT_EQ(p->GetNetAllocatedCount(), 0u);
        EXPECT_EQ(p->GetFragmentationSize(), 0u) << "everything went back to the arena tops";
        // Deactivation is expected to succeed only now that all blocks are freed, and to leave
        // neither arenas nor size behind.
        EXPECT_TRUE(p->Deactivate());
        EXPECT_EQ(p->GetArenaCount(), 0u);
        EXPECT_EQ(p->GetSize(), 0u);
        EXPECT_TRUE(Recorder::Messages().empty());
        p->DecrementReference();
    }
}

// Has no expectations of its own; what is checked happens in the helper, on the fixture's single
// 16 MiB arena.
TEST_F(MemoryGenericAllocatorTest, EightThreadsShareOnePool) {
    ShareAmongThreads(pool, 8, 500);
}

}  // namespace
