// "MemoryPoolDefault": flag routing, children and ownership, Reset, handles, compaction and
// the statistics reports.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "memory/memory_pool_chunky.h"
#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

using MemoryDefaultPoolTest = MemoryLibraryTest;

// The pool is never activated here, so the walk, check and find calls below have no blocks to
// visit and have to answer false instead of failing.
TEST_F(MemoryDefaultPoolTest, NewPoolsStartWithTheirDefaults) {
    MemoryPoolDefault pool;
    EXPECT_EQ(pool.GetFlags(), 0x41004u);
    EXPECT_EQ(pool.GetDefaultAlignment(), 8u);
    EXPECT_EQ(pool.GetObjectID(), 0xFFFFFFFCu);
    EXPECT_EQ(pool.GetObjectIndex(), 0xFFFFFFFFu);
    EXPECT_STREQ(pool.GetTypeName(), "MemoryPoolDefault");
    EXPECT_TRUE(pool.MatchClass("MemoryPoolDefault"));
    // CreateInstance hands back a reference counted object, so the clone is given up with
    // DecrementReference and not with delete.
    MemoryBaseAbstract* clone = pool.CreateInstance();
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetTypeName(), "MemoryPoolDefault");
    clone->DecrementReference();
    EXPECT_FALSE(pool.WalkPool(nullptr, MemoryCriteria(), nullptr));
    EXPECT_FALSE(pool.CheckPool());
    EXPECT_FALSE(pool.FindMemoryBlock(MemoryCriteria(),
                                      *new (alloca(sizeof(MemoryInformation))) MemoryInformation));
    // Starting from "abc" means that a buffer handed back untouched would fail the check for an
    // empty string.
    char out[8] = "abc";
    EXPECT_STREQ(pool.FormatMemoryMessage(out, 7, g_emptyMemoryInformation, "#a"), "");
    EXPECT_STREQ(pool.GetDefaultFormatSpecifier(), "#e #a(#'%d's) #f(#l)#[\n    #m+#j]c\n");
}

// Pools without debugging keep no debugging flag, install no monitor and format nothing, while
// they allocate and free as usual.
TEST_F(MemoryDefaultPoolTest, PoolsWithoutDebuggingKeepNoMonitorAndFormatNothing) {
    // One pool class to try: its name for the failure trace and a function that builds it.
    struct Row {
        const char* type;
        MemoryPool* (*make)();
    };
    // The casts give the lambdas the same return type, MemoryPool*. A lambda without captures
    // converts to a function pointer only when the return types match exactly.
    const Row rows[] = {
        {"MemoryPoolDefault", [] { return static_cast<MemoryPool*>(new MemoryPoolDefault); }},
        {"MemoryPoolDefaultNoDebug",
         [] { return static_cast<MemoryPool*>(new MemoryPoolDefaultNoDebug); }},
        {"MemoryPoolChunky", [] { return static_cast<MemoryPool*>(new MemoryPoolChunky); }},
    };
    const char* const specifier = "#e #a(#'%d's) #f(#l)#[\n    #m+#j]c\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        LowArena arena(0x10000);
        MemoryPool* pool = row.make();
        // With the recorder listening from the start, the last check of the test can prove that
        // the refused calls below report no error either.
        pool->SetMemoryErrorCallback(Recorder::Callback);
        pool->AddArena(arena.Base(), arena.Size(), 0);
        ASSERT_TRUE(pool->Activate());
        // The refused SetFlag must leave the whole word as it was, so it is compared with a
        // snapshot and not with a constant that might differ between the three classes.
        const unsigned before = pool->GetFlags();
        EXPECT_FALSE(pool->SetFlag(kMemoryPoolTrackMemory | kMemoryPoolHeavyChecking, true));
        EXPECT_EQ(pool->GetFlags(), before);
        // The monitor gets the address of this counter as its user pointer. An installed monitor
        // would count the allocation and the free below, so 0 at the end shows that none was kept.
        int calls = 0;
        EXPECT_FALSE(pool->MonitorPool(
            [](const MemoryInformation*, const MemoryCriteria*, void* user) {
                ++*static_cast<int*>(user);
                return true;
            },
            MemoryCriteria(), &calls));
        void* block = pool->MemoryAllocate(24);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(pool->MemoryDeallocate(block));
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(pool->SetDefaultFormatSpecifier("#a\n"));
        EXPECT_STREQ(pool->GetDefaultFormatSpecifier(), specifier);
        char out[8] = "abc";
        // The return value is the caller's own buffer, now holding an empty string in place of
        // "abc".
        EXPECT_EQ(pool->FormatDefaultMemoryMessage(out, 7, g_emptyMemoryInformation), out);
        EXPECT_STREQ(out, "");
        pool->Deactivate();
        pool->DecrementReference();
    }
    EXPECT_EQ(Recorder::Texts(), "");
}

TEST_F(MemoryDefaultPoolTest, FlagsAreRoutedToTheirParts) {
    MemoryPoolDefault pool;
    // One SetFlag call: the mask, whether it switches on or off, the expected return value
    // (touched) and the full flag word afterwards.
    struct Row {
        unsigned flags;
        bool on;
        bool touched;
        unsigned after;
    };
    // The rows build on each other, as they share one pool. From the default 0x41004, clearing
    // 0x1000 gives 0x40004, setting 0x2000 gives 0x42004, and 0x820 changes nothing and returns
    // false. A row inserted or moved changes the expected word of those after it.
    const Row rows[] = {
        {0x1000, false, true, 0x40004},         {0x2000, true, true, 0x42004},
        {0x20 | 0x800, true, false, 0x42004},  // kept by no part of this pool
        {0x200, true, true, 0x42204},           {0x80000, true, true, 0xC2204},
        {0x2 | 0x100000, true, true, 0x1C2206}, {0x4, false, true, 0x1C2202},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.flags);
        EXPECT_EQ(pool.SetFlag(row.flags, row.on), row.touched);
        EXPECT_EQ(pool.GetFlags(), row.after);
    }
    // The lock, arena, messager and handle words take the whole mask.
    EXPECT_TRUE(pool.SetFlag(0x2 | 0x1000, true));
    // The first row switched 0x1000 off, so its presence here comes from the call just above.
    EXPECT_EQ(pool.Allocator().m_arenaFlags & 0x1000, 0x1000u);
    // SetFlags replaces the word where SetFlag changes single bits: 0x2000, 0x200, 0x80000 and
    // 0x100000 from the rows are gone afterwards.
    EXPECT_TRUE(pool.SetFlags(0x41004 | 0x20 | 0x400));
    EXPECT_EQ(pool.GetFlags(), 0x41004u) << "bits no part keeps are dropped";
    EXPECT_TRUE(pool.IsFlag(0x41000));
    // IsFlag wants every bit of the mask. 0x41000 is set but 0x1 is not, so the combined mask
    // 0x41001 fails.
    EXPECT_FALSE(pool.IsFlag(0x41001));
}

TEST_F(MemoryDefaultPoolTest, SetDefaultAlignmentOnlyWhileDeactivated) {
    // Declared before the pool so that it is destroyed after it: the pool is still active at the
    // end of the test and its blocks lie in this memory.
    LowArena arena(0x10000);
    MemoryPoolDefault pool;
    pool.SetMemoryErrorCallback(Recorder::Callback);
    EXPECT_TRUE(pool.SetDefaultAlignment(32));
    EXPECT_EQ(pool.GetDefaultAlignment(), 32u);
    // The smallest remainder worth splitting off follows the alignment, so both are 32 after the
    // one call.
    EXPECT_EQ(pool.Allocator().m_minimumSplitSize, 32u);
    pool.AddArena(arena.Base(), arena.Size(), 0);
    ASSERT_TRUE(pool.Activate());
    void* p = pool.MemoryAllocate(1);
    EXPECT_EQ(uintptr_t(p) % 32, 0u);
    // The alignment decides where the block lies, not its reported size, which stays the 1 byte
    // asked for.
    EXPECT_EQ(pool.GetMemorySize(p), 1u);
    EXPECT_FALSE(pool.SetDefaultAlignment(8));
    // Exactly one message also shows that the permitted SetDefaultAlignment call and the
    // activation reported nothing.
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonNotDeactivated);
    EXPECT_EQ(Recorder::Messages()[0].text,
              "MemoryAllocatorGeneric::SetDefaultAlignment cannot be called when the object is not "
              "deactivated.");
    pool.MemoryDeallocate(p);
}

TEST_F(MemoryDefaultPoolTest, ChildPoolsGrowFromTheParentAndOwnershipIsAnswered) {
    LowArena arena(0x100000);
    auto* parent = NewPool(arena, 1);
    auto* child = new MemoryPoolDefault;
    child->SetObjectIndex(2);
    child->SetMemoryErrorCallback(Recorder::Callback);
    // The child gets a size and a parent but no arena of its own. Its memory is taken from the
    // parent in Activate, so the parent has to be active by then.
    child->SetSize(0x8000);
    child->SetParentPool(parent);
    ASSERT_TRUE(parent->AddChildPool(child));
    EXPECT_EQ(parent->GetChildPoolCount(), 1u);
    ASSERT_TRUE(child->Activate());
    EXPECT_EQ(parent->GetNetAllocatedCount(), 1u) << "the child's arena is a block of the parent";
    void* inChild = child->MemoryAllocate(100);
    void* inParent = parent->MemoryAllocate(100);
    // The parent looks through its children and names the pool nearest to the block, although the
    // child's whole arena is itself a block of the parent.
    EXPECT_EQ(parent->GetOwningMemoryPool(inChild), child);
    EXPECT_EQ(parent->GetOwningMemoryPool(inParent), parent);
    // The two failures differ: a block that belongs to a child gives 0xFFFFFFFF, while an address
    // in no pool, here that of a stack object, gives 0.
    EXPECT_EQ(parent->GetMemorySize(inChild), 0xFFFFFFFFu);
    EXPECT_EQ(parent->GetMemorySize(&arena), 0u);
    EXPECT_EQ(child->GetMemorySize(inChild), 100u);
    EXPECT_TRUE(child->IsMemoryOwner(inChild));
    // Unlike GetOwningMemoryPool, IsMemoryOwner answers for the asked pool alone, so a child's
    // block does not count as the parent's.
    EXPECT_FALSE(parent->IsMemoryOwner(inChild));
    MemoryInformation info;
    ASSERT_TRUE(child->GetMemoryInformation(inChild, info));
    // The mask works out to 0xB81, which is 0x1B81 with bit 0x1000 off.
    EXPECT_EQ(info.m_flags, 0x1B81u & ~0x1000u);
    EXPECT_EQ(info.m_size, 100u);
    // Reset of the parent resets the child; the parent's blocks all go at once.
    child->MemoryDeallocate(inChild);
    // inParent is still allocated at this point. Reset drops it together with the block that held
    // the child's arena, so neither pointer may be used afterwards.
    EXPECT_TRUE(parent->Reset(false));
    EXPECT_EQ(parent->GetNetAllocatedCount(), 0u);
    EXPECT_EQ(parent->GetArenaCount(), 1u);
    // The arena itself is kept, and its free pointer is back at its start, so the next allocation
    // begins from an empty arena.
    EXPECT_EQ(parent->GetArenaFreePointer(0), parent->GetArenaPointer(0));
    EXPECT_EQ(child->GetNetAllocatedCount(), 0u);
    // Removal succeeds once, and a second try finds no such child. The child object outlives its
    // removal, and the test still has to drop its own reference.
    EXPECT_TRUE(parent->RemoveReferencedChildPool(child));
    EXPECT_FALSE(parent->RemoveReferencedChildPool(child));
    EXPECT_EQ(parent->GetChildPoolCount(), 0u);
    child->DecrementReference();
    parent->DecrementReference();
    // A pool that was never activated has nothing to reset and says so by returning false.
    MemoryPoolDefault idle;
    EXPECT_FALSE(idle.Reset(false));
}

void* g_lastSourceBlock = nullptr;
// Fits the low memory allocator to the pool's allocation callback, which passes only a size, and
// remembers the latest block.
void* LowSource(unsigned size) {
    return g_lastSourceBlock = kivClibLowAlloc(size, 0);
}
// The counterpart of LowSource: arenas obtained there have to be returned through the matching
// free function.
void LowRelease(void* p) {
    kivClibLowFree(p);
}

TEST_F(MemoryDefaultPoolTest, ArenasFromCallbacksGoBackAtDeactivateAndTrim) {
    auto* pool = new MemoryPoolDefault;
    pool->SetAllocationCallbacks(LowSource, nullptr, LowRelease, nullptr);
    pool->SetGrowthSize(0x10000);
    pool->SetMemoryErrorCallback(Recorder::Callback);
    ASSERT_TRUE(pool->Activate());
    // No arena was added by hand, so this one was fetched through LowSource during Activate.
    EXPECT_EQ(pool->GetArenaCount(), 1u);
    // 0x18000 bytes exceed the growth size of 0x10000, so the request cannot fit the first arena
    // and a second one has to be large enough for it.
    void* big = pool->MemoryAllocate(0x18000);
    EXPECT_EQ(pool->GetArenaCount(), 2u);
    pool->MemoryDeallocate(big);
    EXPECT_TRUE(pool->Trim()) << "the empty second arena goes back";
    EXPECT_EQ(pool->GetArenaCount(), 1u);
    // Left allocated on purpose, so that Deactivate has something to report.
    void* left = pool->MemoryAllocate(10);
    Recorder::Reset();
    // False tells of the outstanding block, yet the arenas are released all the same, so left
    // points to freed memory from here on.
    EXPECT_FALSE(pool->Deactivate());
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    // The two spaces enclose the pool's name, which is empty as none was set.
    EXPECT_EQ(Recorder::Messages()[0].text, "Deactivating pool  with 1 outstanding allocations:\n");
    EXPECT_EQ(pool->GetArenaCount(), 0u);
    (void)left;
    pool->DecrementReference();
}

TEST_F(MemoryDefaultPoolTest, HandlesLockUnlockAndFollowTheirBlocks) {
    LowArena arena(0x100000);
    // Both rounds use the same arena, which works because each pool is deactivated and dropped
    // before the next one is built.
    for (bool compactable : {false, true}) {
        SCOPED_TRACE(compactable);
        auto* pool = new MemoryPoolDefault;
        pool->SetObjectIndex(4);
        pool->SetFlag(kMemoryPoolCompactable, compactable);
        pool->AddArena(arena.Base(), arena.Size(), 0);
        ASSERT_TRUE(pool->Activate());
        const unsigned h = pool->HandleAllocate(100);
        ASSERT_NE(h, 0xFFFFFFFFu);
        // A handle carries the pool's object index in its top 8 bits and the table entry in the
        // lower 24, so index 4 and entry 1 make 0x04000001.
        EXPECT_EQ(h >> 24, 4u);
        EXPECT_EQ(h & 0xFFFFFF, 1u) << "entry 0 holds the table";
        void* p = pool->HandleGetPointer(h);
        ASSERT_NE(p, nullptr);
        // Going from a block back to its handle works only in a compactable pool; otherwise the
        // answer is 0xFFFFFFFF.
        EXPECT_EQ(pool->HandleGetHandle(p), compactable ? h : 0xFFFFFFFFu);
        EXPECT_FALSE(pool->HandleUnlock(h)) << "a new handle is unlocked";
        EXPECT_EQ(pool->HandleLock(h), p);
        EXPECT_TRUE(pool->HandleUnlock(h));
        // Growing from 100 to 5000 bytes may move the block, but the handle stays valid. The
        // pointer p must be fetched again.
        const unsigned same = pool->HandleReallocate(h, 5000);
        EXPECT_EQ(same, h);
        EXPECT_EQ(pool->GetMemorySize(pool->HandleGetPointer(h)), 5000u);
        const unsigned before = pool->GetNetAllocatedCount();
        EXPECT_TRUE(pool->HandleDeallocate(h));
        EXPECT_EQ(pool->GetNetAllocatedCount(), before - 1);
        EXPECT_EQ(pool->HandleGetPointer(h), nullptr) << "the entry is cleared in both modes";
        EXPECT_FALSE(pool->HandleDeallocate(h));
        // Only entry 0, which holds the table itself, is still counted.
        EXPECT_EQ(pool->Allocator().m_handleCount, 1u);
        EXPECT_EQ(pool->HandleGetPointer(0x00FFFFFF), nullptr);
        pool->Deactivate();
        pool->DecrementReference();
    }
}

TEST_F(MemoryDefaultPoolTest, AFullHandleTableThatCannotGrowFreesTheBlock) {
    LowArena arena(0x10000);
    auto* pool = NewPool(arena);
    // The 100 entries include entry 0, so the loop below fills the table with 99 handles.
    ASSERT_TRUE(pool->HandlePresize(100));
    for (int i = 1; i < 100; ++i) ASSERT_NE(pool->HandleAllocate(16), 0xFFFFFFFFu);
    // The loop below allocates until the pool fails, and that expected failure should not be
    // reported.
    pool->SetFlag(kMemoryPoolErrorMessages, false);
    // The table is full; growing it needs 800 bytes, and the pool has only one small hole.
    std::vector<void*> fill;
    while (void* p = pool->MemoryAllocate(16)) fill.push_back(p);
    // The hole fits the 16 bytes of the new handle's block but not the larger table, so
    // HandleAllocate gets past its first step and fails at the second.
    pool->MemoryDeallocate(fill.front());
    const unsigned count = pool->GetNetAllocatedCount();
    EXPECT_EQ(pool->HandleAllocate(16), 0xFFFFFFFFu);
    EXPECT_EQ(pool->GetNetAllocatedCount(), count) << "the new block went back";
    EXPECT_EQ(pool->Allocator().m_handleCount, 100u);
    pool->DecrementReference();
}

// One call of the move callback, kept for checking after Compact has returned.
struct Move {
    unsigned handle;
    void* from;
    void* to;
    MemoryMoveAction action;
};
// The callback takes no user pointer, so the record has to be shared state. A test must clear it
// before the calls it wants to see.
std::vector<Move>& Moves() {
    static std::vector<Move> moves;
    return moves;
}
void RecordMove(unsigned handle, void* from, void* to, MemoryMoveAction action) {
    // Before the copy the old place still holds the data; after it the new one does.
    Moves().push_back({handle, from, to, action});
}

TEST_F(MemoryDefaultPoolTest, CompactSlidesMovableBlocksAndKeepsLockedOnesInPlace) {
    LowArena arena(0x10000);
    auto* pool = new MemoryPoolDefault;
    pool->SetFlag(kMemoryPoolCompactable, true);
    pool->AddArena(arena.Base(), arena.Size(), 0);
    ASSERT_TRUE(pool->Activate());
    // Six handles and entry 0 need 7 entries, so a table of 16 does not have to grow between the
    // blocks.
    pool->HandlePresize(16);
    pool->HandleRegisterMoveCallback(0xFFFFFFFF, RecordMove);
    unsigned h[6];
    for (unsigned& x : h) {
        x = pool->HandleAllocate(52);
        // Each block is filled with the low byte of its own handle, so data that ends up under the
        // wrong handle shows.
        std::memset(pool->HandleGetPointer(x), int(x & 0xFF), 52);
    }
    void* lockedAt = pool->HandleLock(h[3]);
    // Holes now lie below h[1], h[3] and h[5]. The first and last may slide down, while the locked
    // h[3] must stay although there is room below it.
    pool->HandleDeallocate(h[0]);
    pool->HandleDeallocate(h[2]);
    pool->HandleDeallocate(h[4]);
    Moves().clear();
    ASSERT_TRUE(pool->Compact());
    EXPECT_EQ(pool->HandleGetPointer(h[3]), lockedAt) << "locked blocks stay";
    ASSERT_EQ(Moves().size() % 2, 0u);
    ASSERT_FALSE(Moves().empty());
    // Each move is reported twice, with action 0 before the copy and 1 after it, so the record is
    // read in pairs.
    for (size_t i = 0; i < Moves().size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Moves()[i].action, 0u);
        EXPECT_EQ(Moves()[i + 1].action, 1u);
        EXPECT_EQ(Moves()[i].handle, Moves()[i + 1].handle);
        EXPECT_EQ(Moves()[i].to, Moves()[i + 1].to);
        EXPECT_LT(Moves()[i].to, Moves()[i].from) << "blocks move down";
    }
    // The first and last bytes show that all 52 were carried over, and the reverse lookup shows
    // that the moved block still knows its handle.
    for (unsigned x : {h[1], h[5]}) {
        unsigned char* p = static_cast<unsigned char*>(pool->HandleGetPointer(x));
        EXPECT_EQ(p[0], x & 0xFF);
        EXPECT_EQ(p[51], x & 0xFF);
        EXPECT_EQ(pool->HandleGetHandle(p), x);
    }
    // Everything still frees cleanly afterwards.
    for (unsigned x : {h[1], h[3], h[5]}) EXPECT_TRUE(pool->HandleDeallocate(x));
    // This fails only if a second Compact returns true while more than two blocks are left.
    EXPECT_FALSE(pool->Compact() && pool->GetNetAllocatedCount() > 2);
    pool->Deactivate();
    pool->DecrementReference();
    MemoryPoolDefault plain;
    EXPECT_FALSE(plain.Compact());
}

// A file that cannot be opened gives an empty string, so a missing golden text shows up as a
// mismatch in the comparing test.
std::string ReadGolden(const char* name) {
    std::ifstream in(std::string(KIV_MEMORY_GOLDEN) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MemoryDefaultPoolTest, StatisticsReportsMatchTheGoldenTexts) {
    LowArena arena(0x10000);
    auto* pool = NewPool(arena);
    void* a = pool->MemoryAllocate(100);
    void* b = pool->MemoryAllocate(1000);
    // Freeing the first block leaves a hole in front of a live one, so the reports have both free
    // and used space to describe.
    pool->MemoryDeallocate(a);
    Recorder::Reset();
    // The golden text holds the three reports joined in this order: short, long without a caption,
    // long with one.
    pool->DisplayStatisticsShort(true);
    pool->DisplayStatisticsLong(nullptr);
    pool->DisplayStatisticsLong("Report for");
    EXPECT_EQ(Recorder::Texts(), ReadGolden("pool_statistics.txt"));
    for (const auto& m : Recorder::Messages()) EXPECT_EQ(m.severity, 3u);
    pool->MemoryDeallocate(b);
    pool->DecrementReference();
}

}  // namespace
