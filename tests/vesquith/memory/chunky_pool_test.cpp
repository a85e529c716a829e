// "MemoryPoolChunky": chunk geometry, slot lookup, reuse, reallocation, handles and compaction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "memory/memory_handle_master_chunky.h"
#include "memory/memory_pool_chunky.h"
#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;
using memory_test::ShareAmongThreads;

// Count and first offset depend on each other: the more slots a chunk has, the further back the
// first one lies. Fully packed rows end exactly at the chunk's end, as 104 + 499 * 8 and 64 + 168
// * 24 both give 4096.
TEST(MemoryChunkGeometryTest, SlotSizesGiveCountsOffsetsAndTotals) {
    struct Row {
        unsigned slot, alignment, count, firstSlot, total;
    };
    // A second 2048-byte slot would end at 48 + 4096 = 4144, so one fits. A 4056-byte slot ends at
    // 4104 and pushes the total to the next multiple of 4096.
    const Row rows[] = {
        {8, 8, 499, 104, 4096},      {24, 8, 168, 64, 4096}, {256, 8, 15, 48, 4096},
        {2048, 8, 1, 48, 4096},      {4056, 8, 1, 48, 8192}, {8192, 8, 1, 48, 12288},
        {4096, 4096, 1, 4096, 8192},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        const MemoryChunkGeometry g = MemoryChunkGeometryFor(row.slot, row.alignment, 4096);
        EXPECT_EQ(g.count, row.count);
        EXPECT_EQ(g.firstSlot, row.firstSlot);
        EXPECT_EQ(g.totalSize, row.total);
    }
}

// Leaves the pool configured but inactive, because some tests set flags before they activate it.
// The arena is a member and TearDown releases the pool before members are destroyed, so the memory
// outlives its user.
class MemoryChunkyPoolTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        m_pool = new MemoryPoolChunky;
        m_pool->SetName("Chunky");
        m_pool->SetObjectID(9);
        m_pool->SetObjectIndex(2);
        m_pool->SetMemoryErrorCallback(Recorder::Callback);
        m_pool->AddArena(m_arena.Base(), m_arena.Size(), 0);
    }
    void TearDown() override {
        m_pool->Deactivate();
        m_pool->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    MemoryChunk* ChunkOf(void* p) {
        unsigned index;
        return m_pool->Chunky().Lookup(p, &index);
    }
    // Arena bytes held by chunks, whether or not their slots are in use. An empty chunk that the
    // pool keeps still counts, so the number falls when a chunk goes back to the arena, not when a
    // block is freed.
    unsigned Used() { return m_pool->GetArenaSize(0) - m_pool->GetUnusedSize(); }

    LowArena m_arena{0x40000};
    MemoryPoolChunky* m_pool = nullptr;
};

TEST_F(MemoryChunkyPoolTest, SlotsComeFromChunksAndAreReused) {
    ASSERT_TRUE(m_pool->Activate());
    struct Row {
        unsigned size;
        unsigned slot;
    };
    // Sizes round up to multiples of 8, and a request for 0 still gets a real slot. 5000 does not
    // fit one 4096-byte unit and gets a larger chunk with a single slot.
    const Row rows[] = {{0, 8}, {1, 8}, {24, 24}, {248, 248}, {5000, 5000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        void* p = m_pool->MemoryAllocate(row.size);
        ASSERT_NE(p, nullptr);
        MemoryChunk* chunk = ChunkOf(p);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->m_slotSize, row.slot);
        EXPECT_EQ(uintptr_t(chunk) % 4096, 0u);
        EXPECT_EQ(m_pool->GetMemorySize(p), row.slot);
        EXPECT_TRUE(m_pool->MemoryDeallocate(p));
    }
    // A chunk that empties stays on its list and serves the next request of its size.
    const unsigned used = Used();
    // 168 is the slot count of one 24-byte chunk, so this fills the chunk kept from the loop above
    // to its last slot without taking a new one.
    std::vector<void*> blocks;
    for (unsigned i = 0; i < 168; ++i) blocks.push_back(m_pool->MemoryAllocate(24));
    EXPECT_EQ(Used(), used);
    for (void* p : blocks) EXPECT_TRUE(m_pool->MemoryDeallocate(p));
    // Free slots in kept chunks count as fragmentation: 4032 bytes in slots of 24, 3992 in slots
    // of 8, 3968 in slots of 248 and the one slot of 5000, together 16992. The requests for 0 and
    // 1 shared a chunk, so the 8-byte chunk counts once.
    EXPECT_EQ(m_pool->GetFragmentationSize(), 168u * 24 + 499u * 8 + 16u * 248 + 5000u);
    void* again = m_pool->MemoryAllocate(24);
    EXPECT_EQ(ChunkOf(again), ChunkOf(blocks[0]));
    EXPECT_EQ(Used(), used);
    EXPECT_TRUE(m_pool->MemoryDeallocate(again));
    EXPECT_EQ(Recorder::Texts(), "");
}

TEST_F(MemoryChunkyPoolTest, ForeignMidSlotAndDoubleFreesChangeNothing) {
    ASSERT_TRUE(m_pool->Activate());
    char* p = static_cast<char*>(m_pool->MemoryAllocate(32));
    char* q = static_cast<char*>(m_pool->MemoryAllocate(24));  // slots of no power of two
    char outside[16];
    // Both inner addresses are 8 bytes into their slot and still aligned to 8, so alignment cannot
    // expose them; the lookup has to compare against slot starts. The net count of 2 shows that
    // neither p nor q was freed through them.
    for (char* bad : {p + 8, q + 8, outside}) {
        SCOPED_TRACE(bad == outside ? "outside" : bad == p + 8 ? "mid-slot" : "mid-slot of 24");
        Recorder::Reset();
        EXPECT_FALSE(m_pool->MemoryDeallocate(bad));
        EXPECT_EQ(m_pool->GetMemorySize(bad), kMemoryNotProvided);
        EXPECT_EQ(m_pool->MemoryReallocate(bad, 64), nullptr);
        ASSERT_EQ(Recorder::Messages().size(), 3u);
        char line[96];
        std::snprintf(line, sizeof(line),
                      "Pool possibly corrupt, block 0x%08x, doesn't belong to pool Chunky.\n",
                      MemoryAddressWord(bad));
        EXPECT_EQ(Recorder::Messages()[0].text, line);
        EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonDeallocate);
        EXPECT_EQ(m_pool->GetNetAllocatedCount(), 2u);
    }
    EXPECT_TRUE(m_pool->MemoryDeallocate(q));
    EXPECT_TRUE(m_pool->MemoryDeallocate(p));
    // The callback's answer decides what the call returns, not what it does. With Continue the
    // second free reports success, yet the net count stays 0 and the deallocated count stays 2.
    for (MemoryErrorResponse answer : {kMemoryErrorResponseNone, kMemoryErrorResponseContinue}) {
        Recorder::Reset();
        Recorder::DefaultAnswer() = answer;
        EXPECT_EQ(m_pool->MemoryDeallocate(p), answer == kMemoryErrorResponseContinue);
        EXPECT_EQ(Recorder::Texts().rfind("Attempt to double-deallocate block", 0), 0u);
        EXPECT_EQ(m_pool->GetNetAllocatedCount(), 0u);
        EXPECT_EQ(m_pool->GetDeallocatedCount(), 2u);
    }
}

TEST_F(MemoryChunkyPoolTest, EightThreadsShareOnePool) {
    ASSERT_TRUE(m_pool->Activate());
    ShareAmongThreads(m_pool, 8, 120);
    EXPECT_TRUE(Recorder::Messages().empty());
}

TEST_F(MemoryChunkyPoolTest, AlignmentsUpToTheChunkUnit) {
    ASSERT_TRUE(m_pool->Activate());
    // The page itself starts on a 4096-byte boundary. Rounding its address down would give the
    // page and not the chunk header, which lies a full unit lower, so the lookup has to find the
    // header another way.
    char* page = static_cast<char*>(m_pool->MemoryAllocateAligned(4096, 4096));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(uintptr_t(page) % 4096, 0u);
    MemoryChunk* chunk = ChunkOf(page);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->m_totalSize, 8192u);
    EXPECT_EQ(page - reinterpret_cast<char*>(chunk), 4096);
    EXPECT_TRUE(m_pool->IsMemoryOwner(page));
    EXPECT_TRUE(m_pool->MemoryDeallocate(page));
    EXPECT_EQ(m_pool->MemoryAllocateAligned(16, 8192), nullptr);  // above the chunk unit
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonSizeLimit);  // fixed-size pool
}

TEST_F(MemoryChunkyPoolTest, ReallocationCopiesTheSmallerSize) {
    // No part of this pool keeps the bit, but the slots now carry size words.
    EXPECT_FALSE(m_pool->SetFlag(kMemoryPoolAnnotate, true));
    ASSERT_TRUE(m_pool->Activate());
    char* p = static_cast<char*>(m_pool->MemoryAllocate(40));
    std::memset(p, 'a', 40);
    // 100 is no multiple of 8 and reads back as 104. After the step down to 16 one block is still
    // out, so each reallocation released the block it replaced.
    char* larger = static_cast<char*>(m_pool->MemoryReallocate(p, 100));
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(std::string(larger, 40), std::string(40, 'a'));
    EXPECT_EQ(m_pool->GetMemorySize(larger), 104u);
    char* smaller = static_cast<char*>(m_pool->MemoryReallocate(larger, 16));
    EXPECT_EQ(std::string(smaller, 16), std::string(16, 'a'));
    EXPECT_EQ(m_pool->GetNetAllocatedCount(), 1u);
    m_pool->SetFlag(kMemoryPoolAnnotate, false);
    EXPECT_TRUE(m_pool->MemoryDeallocate(smaller));
    char* same = static_cast<char*>(m_pool->MemoryAllocate(24));
    EXPECT_EQ(m_pool->MemoryReallocate(same, 24), same);
    EXPECT_TRUE(m_pool->MemoryDeallocate(same));
}

class MemoryChunkyHandleTest : public MemoryChunkyPoolTest {
protected:
    void SetUp() override {
        MemoryChunkyPoolTest::SetUp();
        ASSERT_TRUE(m_pool->SetFlag(kMemoryPoolCompactable, true));
        ASSERT_TRUE(m_pool->Activate());
        Moves().clear();
    }
    static std::vector<std::string>& Moves() {
        static std::vector<std::string> moves;
        return moves;
    }
    static void Record(unsigned handle, void*, void*, MemoryMoveAction action) {
        // Logs the low 24 bits, the handle's slot number without the pool index above it. An
        // action of zero is logged as moving, any other as moved.
        Moves().push_back(std::to_string(handle & 0xFFFFFF) + (action ? " moved" : " moving"));
    }
};

TEST_F(MemoryChunkyHandleTest, HandlesThroughGrowth) {
    const unsigned first = m_pool->HandleAllocate(16);
    // Slot 0 holds the handle table itself, which is why the first handle has slot 1, the count is
    // already 2 and handle 0 resolves to the table.
    EXPECT_EQ(first & 0xFFFFFFu, 1u);
    EXPECT_EQ(first >> 24, 2u);
    EXPECT_EQ(m_pool->Allocator().m_handleCount, 2u);
    EXPECT_EQ(m_pool->HandleGetPointer(0), m_pool->Allocator().m_handleTable);
    void* p = m_pool->HandleGetPointer(first);
    EXPECT_EQ(m_pool->HandleGetHandle(p), first);
    std::memset(p, 'h', 16);
    std::vector<unsigned> handles{first};
    // A thousand handles and the table's own entry make 1001, one more than the 1000 entries the
    // table starts with, so it grows to 2000. Handles and block addresses from before the growth
    // must stay valid.
    for (unsigned i = 1; i < 1000; ++i) handles.push_back(m_pool->HandleAllocate(16));
    EXPECT_EQ(m_pool->Allocator().m_handleCapacity, 2000u);
    EXPECT_EQ(m_pool->HandleGetPointer(first), p);
    EXPECT_EQ(std::string(static_cast<char*>(p), 16), std::string(16, 'h'));
    // The table now has slots 0 to 1999, so 2000 is the first number past its end.
    EXPECT_EQ(m_pool->HandleGetPointer(2000), nullptr);
    // Locking is a state: two locks, one unlock, movable again.
    EXPECT_EQ(m_pool->HandleLock(first), p);
    EXPECT_EQ(m_pool->HandleLock(first), p);
    EXPECT_TRUE(m_pool->HandleUnlock(first));
    unsigned index;
    MemoryChunk* chunk = m_pool->Chunky().Lookup(p, &index);
    // The mark is in a 4-byte word at the very end of the slot, behind the user's bytes. Finding
    // it set shows that one unlock undid both locks.
    EXPECT_TRUE(*reinterpret_cast<uint32_t*>(chunk->Slot(index) + chunk->m_slotSize - 4) &
                MemoryAllocatorChunky::kMovableMark);
    // A moving reallocation hands out a new handle.
    const unsigned grown = m_pool->HandleReallocate(first, 200);
    ASSERT_NE(grown, kMemoryNoHandle);
    EXPECT_EQ(std::string(static_cast<char*>(m_pool->HandleGetPointer(grown)), 16),
              std::string(16, 'h'));
    EXPECT_EQ(m_pool->HandleGetPointer(first), nullptr);
    handles[0] = grown;
    // Move-callback tables grow to the slot asked for and no further.
    EXPECT_TRUE(m_pool->HandleRegisterMoveCallback(5, Record));
    EXPECT_EQ(m_pool->Allocator().m_moveCapacity, 6u);
    EXPECT_TRUE(m_pool->HandleRegisterMoveCallback(2, Record));
    EXPECT_EQ(m_pool->Allocator().m_moveCapacity, 6u);
    for (unsigned h : handles) EXPECT_TRUE(m_pool->HandleDeallocate(h));
    EXPECT_EQ(m_pool->Allocator().m_handleCount, 1u);
    EXPECT_EQ(Recorder::Texts(), "");
}

// The handle master enters blocks from its hint on: slot 0 is the table's, the first block
// gets slot 1, and the handle carries the pool's object index in its top byte.
TEST_F(MemoryChunkyHandleTest, HandleSlotsAreTakenFromTheHintOn) {
    MemoryAllocatorGeneric& parts = m_pool->Allocator();
    void* first = m_pool->MemoryAllocate(16);
    void* second = m_pool->MemoryAllocate(16);
    const unsigned slot = m_pool->Chunky().Lookup(first, nullptr)->m_slotSize;
    // Both blocks come from plain allocations and have no handle until this call enters them in
    // the table. Block size and slot size are separate arguments because a slot can be larger than
    // its block.
    const unsigned a =
        MemoryHandleMasterChunky::AllocateHandleSlot(first, 16, slot, m_pool->Chunky());
    const unsigned b =
        MemoryHandleMasterChunky::AllocateHandleSlot(second, 16, slot, m_pool->Chunky());
    EXPECT_EQ(a, (2u << 24) | 1u);
    EXPECT_EQ(b, (2u << 24) | 2u);
    EXPECT_EQ(parts.m_handleCount, 3u);
    EXPECT_EQ(parts.m_handleCapacity, 1000u);
    EXPECT_EQ(m_pool->HandleGetPointer(a), first);
    EXPECT_EQ(m_pool->HandleGetPointer(b), second);
    EXPECT_TRUE(m_pool->HandleDeallocate(a));
    EXPECT_TRUE(m_pool->HandleDeallocate(b));
    EXPECT_EQ(parts.m_handleCount, 1u);
}

TEST_F(MemoryChunkyHandleTest, CompactionScenes) {
    // One registration under kMemoryNoHandle covers the moves of h[3] and h[5] alike, though
    // neither is named.
    EXPECT_TRUE(m_pool->HandleRegisterMoveCallback(kMemoryNoHandle, Record));
    // Two chunks of 1312-byte slots (three slots each), half used after frees.
    std::vector<unsigned> h;
    // h[0] to h[2] fill low and h[3] to h[5] fill high. Three slots of 1312 end at 48 + 3936 =
    // 3984, and a fourth would pass 4096.
    for (unsigned i = 0; i < 6; ++i) h.push_back(m_pool->HandleAllocate(1300));
    void* firstChunkSlot0 = m_pool->HandleGetPointer(h[0]);
    MemoryChunk* low = m_pool->Chunky().Lookup(firstChunkSlot0, nullptr);
    MemoryChunk* high = m_pool->Chunky().Lookup(m_pool->HandleGetPointer(h[5]), nullptr);
    ASSERT_NE(low, high);
    ASSERT_EQ(low->m_count, 3u);
    for (unsigned i : {0u, 2u, 4u}) EXPECT_TRUE(m_pool->HandleDeallocate(h[i]));
    ASSERT_EQ(m_pool->HandleLock(h[1]), low->Slot(1));  // stays where it is
    std::memcpy(m_pool->HandleGetPointer(h[3]), "three", 6);
    const unsigned usedBefore = Used();
    // Compaction fills the gaps on both sides of the locked slot with h[3] and h[5], which empties
    // high. A lock pins its own block but does not keep the rest of the chunk from being used.
    EXPECT_TRUE(m_pool->Compact());
    EXPECT_EQ(m_pool->HandleGetPointer(h[1]), low->Slot(1));
    EXPECT_EQ(low->m_used, 3u);
    EXPECT_EQ(high->m_used, 0u);
    EXPECT_STREQ(static_cast<char*>(m_pool->HandleGetPointer(h[3])), "three");
    // Moving and moved come as a pair for one block before the next block starts.
    EXPECT_EQ(Moves(), (std::vector<std::string>{std::to_string(h[3] & 0xFFFFFF) + " moving",
                                                 std::to_string(h[3] & 0xFFFFFF) + " moved",
                                                 std::to_string(h[5] & 0xFFFFFF) + " moving",
                                                 std::to_string(h[5] & 0xFFFFFF) + " moved"}));
    EXPECT_LT(Used(), usedBefore);  // the empty tail went back to the arena
    EXPECT_TRUE(m_pool->HandleUnlock(h[1]));
    for (unsigned i : {1u, 3u, 5u}) EXPECT_TRUE(m_pool->HandleDeallocate(h[i]));
    EXPECT_EQ(Recorder::Texts(), "");
}

// The handle master's relocation of one chunk into another of its size: refused while a slot
// is locked, then every allocated slot moves down in index order and its handle follows.
TEST_F(MemoryChunkyHandleTest, RelocatingAChunkMovesItsSlotsAndNeverALockedOne) {
    std::vector<unsigned> h;
    for (unsigned i = 0; i < 6; ++i) h.push_back(m_pool->HandleAllocate(1300));
    MemoryChunk* low = m_pool->Chunky().Lookup(m_pool->HandleGetPointer(h[0]), nullptr);
    MemoryChunk* high = m_pool->Chunky().Lookup(m_pool->HandleGetPointer(h[3]), nullptr);
    ASSERT_NE(low, high);
    ASSERT_EQ(high->m_totalSize, low->m_totalSize);
    // Empties low and leaves h[3] in slot 0 and h[5] in slot 2 of high. The gap closes during
    // relocation, so h[5] ends up in slot 1 of low.
    for (unsigned i : {0u, 1u, 2u, 4u}) EXPECT_TRUE(m_pool->HandleDeallocate(h[i]));
    ASSERT_EQ(low->m_used, 0u);
    std::memcpy(m_pool->HandleGetPointer(h[5]), "five", 5);
    void* locked = m_pool->HandleLock(h[3]);
    // The target comes first, the source second. Refusal is all or nothing: h[5] is not locked,
    // yet high still counts both blocks afterwards.
    EXPECT_FALSE(MemoryHandleMasterChunky::RelocateChunk(low, high, m_pool->Chunky()));
    EXPECT_EQ(high->m_used, 2u);
    EXPECT_EQ(m_pool->HandleGetPointer(h[3]), locked);
    EXPECT_TRUE(m_pool->HandleUnlock(h[3]));
    ASSERT_TRUE(MemoryHandleMasterChunky::RelocateChunk(low, high, m_pool->Chunky()));
    EXPECT_EQ(low->m_used, 2u);
    EXPECT_EQ(high->m_used, 0u);
    EXPECT_EQ(m_pool->HandleGetPointer(h[3]), low->Slot(0));
    EXPECT_EQ(m_pool->HandleGetPointer(h[5]), low->Slot(1));
    EXPECT_STREQ(static_cast<char*>(m_pool->HandleGetPointer(h[5])), "five");
    for (unsigned i : {3u, 5u}) EXPECT_TRUE(m_pool->HandleDeallocate(h[i]));
    EXPECT_EQ(Recorder::Texts(), "");
}

TEST_F(MemoryChunkyHandleTest, SmallChunkMovesIntoALargerEmptyOne) {
    const unsigned big = m_pool->HandleAllocate(4500);    // an 8192-byte chunk
    const unsigned small = m_pool->HandleAllocate(2000);  // a 4096-byte chunk above the table
    MemoryChunk* bigChunk = m_pool->Chunky().Lookup(m_pool->HandleGetPointer(big), nullptr);
    ASSERT_EQ(bigChunk->m_totalSize, 8192u);
    ASSERT_TRUE(m_pool->HandleDeallocate(big));
    std::memcpy(m_pool->HandleGetPointer(small), "small", 6);
    // The emptied 8192-byte chunk takes in the contents of the 4096-byte one. bigChunk keeps its
    // address, but its header now describes a chunk of the smaller size.
    EXPECT_TRUE(m_pool->Compact());
    char* moved = static_cast<char*>(m_pool->HandleGetPointer(small));
    EXPECT_STREQ(moved, "small");
    MemoryChunk* now = m_pool->Chunky().Lookup(moved, nullptr);
    EXPECT_EQ(now, bigChunk);
    EXPECT_EQ(now->m_totalSize, 4096u);
    // The other 4096 bytes must become a chunk of their own with a valid signature, so that the
    // two together still cover the old 8192.
    MemoryChunk* rest = reinterpret_cast<MemoryChunk*>(now->End());
    EXPECT_EQ(rest->m_signature, kMemoryChunkSignature);
    EXPECT_EQ(rest->m_totalSize, 4096u);
    EXPECT_EQ(rest->m_slotSize, 4016u);
    EXPECT_EQ(rest->m_used, 0u);
    EXPECT_TRUE(m_pool->HandleDeallocate(small));
}

TEST_F(MemoryChunkyPoolTest, CompactNeedsHandlesAndMasterKnowsTheTypes) {
    ASSERT_TRUE(m_pool->Activate());
    EXPECT_FALSE(m_pool->Compact());
    for (const char* type : {"MemoryPoolChunky", "MemoryPoolChunkyNoDebug"}) {
        SCOPED_TRACE(type);
        MemoryPool* pool = g_pMemoryMaster->CreateMemoryPool(type, type, 50);
        ASSERT_NE(pool, nullptr);
        EXPECT_STREQ(pool->GetTypeName(), type);
        // An alignment of 4 is accepted but raised to 8.
        EXPECT_TRUE(pool->SetDefaultAlignment(4));
        EXPECT_EQ(pool->GetDefaultAlignment(), 8u);
    }
    // Drops whatever the calls above recorded, so the comparison below sees the refusal alone.
    Recorder::Reset();
    EXPECT_FALSE(m_pool->SetDefaultAlignment(16));
    EXPECT_EQ(Recorder::Texts(),
              "MemoryAllocatorChunky::SetDefaultAlignment cannot be called when the object is "
              "not deactivated.");
}

TEST_F(MemoryChunkyPoolTest, RoundsOfTakingAndGivingBackReuseTheSameChunks) {
    ASSERT_TRUE(m_pool->Activate());
    for (unsigned size : {16u, 64u, 256u}) {
        SCOPED_TRACE(size);
        // Taken while all 64 blocks of the first round are out and compared at the same point in
        // later rounds. At 256 bytes a chunk holds 15 slots, so 64 blocks need five chunks; if
        // emptied chunks were not used again, the number would rise.
        unsigned used = 0;
        for (int round = 0; round < 50; ++round) {
            void* live[64];
            for (void*& p : live) ASSERT_NE(p = m_pool->MemoryAllocate(size), nullptr);
            if (round == 0) used = Used();
            EXPECT_EQ(Used(), used);
            for (int i = 64; i-- > 0;) ASSERT_TRUE(m_pool->MemoryDeallocate(live[i]));
        }
    }
    EXPECT_EQ(m_pool->GetNetAllocatedCount(), 0u);
}

}  // namespace
