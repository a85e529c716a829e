// The default pager's page runs: first fit, growth, extension, release, trim and reset.
#include <gtest/gtest.h>

#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

// The pager is reference-counted and made on the heap. It is created after the base SetUp, and its
// one reference is dropped before the base TearDown, so it lives wholly inside the library state
// the base class sets up.
class MemoryPagerRunsTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        pager = new MemoryPagerDefault;
        pager->SetName("P");
        pager->SetMemoryErrorCallback(Recorder::Callback);
    }
    void TearDown() override {
        pager->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    MemoryPagerDefault* pager = nullptr;
};

TEST_F(MemoryPagerRunsTest, FirstFitAndGrowthByRegions) {
    ASSERT_TRUE(pager->Activate());
    EXPECT_EQ(pager->GetArenaCount(), 0u);
    char* first = static_cast<char*>(pager->Allocate(4096));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pager->GetSize(), 0x10000u) << "one region reserved";
    // One page of the 0x10000-byte region is handed out: 65536 - 4096 = 61440.
    EXPECT_EQ(pager->GetUnallocatedSize(), 61440u);
    EXPECT_EQ(pager->GetMemoryRunSize(first, true), 4096u);
    char* second = static_cast<char*>(pager->Allocate(4096));
    EXPECT_EQ(second, first + 4096) << "the next page, without reserving";
    EXPECT_EQ(pager->GetArenaCount(), 1u);
    // Only 14 pages are left in the first arena, so 0x20000 bytes need a second one. The net
    // figure is then 2 * 0x1000 + 0x20000 = 0x22000.
    char* big = static_cast<char*>(pager->Allocate(0x20000));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pager->GetArenaCount(), 2u);
    EXPECT_EQ(pager->GetNetAllocatedSize(), 0x22000u);
    EXPECT_TRUE(pager->IsMemoryOwner(big + 0x1FFFF));
    std::memset(big, 1, 0x20000);
    EXPECT_TRUE(pager->Deallocate(first, 4096));
    EXPECT_FALSE(pager->Deallocate(first, 4096)) << "not handed out any more";
    // This range starts on a page in use and ends on one that is not. It is refused as a whole, so
    // second keeps its single page.
    EXPECT_FALSE(pager->Deallocate(second, 8192)) << "partly not handed out: nothing changes";
    EXPECT_EQ(pager->GetMemoryRunSize(second, true), 4096u);
    EXPECT_EQ(pager->Allocate(4096), first) << "first fit";
    // The free tail of the first arena lies below the run in the second.
    EXPECT_EQ(pager->GetFragmentationSize(), 57344u);
    // Fragmentation counts free pages that lie below a page in use. With first and second both
    // held, 14 free pages gave 57344; freeing first makes that 15 pages, or 61440.
    EXPECT_TRUE(pager->Deallocate(first, 4096));
    EXPECT_EQ(pager->GetFragmentationSize(), 61440u) << "and now a free page below one in use";
    EXPECT_TRUE(pager->Deallocate(second, 4096));
    EXPECT_TRUE(pager->Deallocate(big, 0x20000));
    EXPECT_EQ(pager->GetNetAllocatedSize(), 0u);
    // The two arenas took at least 0x10000 + 0x20000 = 0x30000 bytes, so a smaller size afterwards
    // shows that Trim gave memory back.
    EXPECT_TRUE(pager->Trim());
    EXPECT_LT(pager->GetSize(), 0x30000u);
    EXPECT_TRUE(pager->Deactivate());
}

TEST_F(MemoryPagerRunsTest, SizesLimitsAndAnswers) {
    struct Row {
        unsigned size;
        bool fixed;
        unsigned maximum;
        MemoryErrorResponse answer;
        bool served;
        const char* text;
    };
    // With answer 0 a misaligned size is refused; with answer 2 the request goes on after the
    // report and is served. The fixed-size pager has no arena and may not reserve one, so it
    // returns null without any report. In the last row 0x30000 bytes would exceed the 0x20000
    // maximum.
    const Row rows[] = {
        {4096, false, 0, 0, true, nullptr},
        {5000, false, 0, 0, false, "P.Allocate:  Size 0x1388 not page-aligned.\n"},
        {5000, false, 0, 2, true, "P.Allocate:  Size 0x1388 not page-aligned.\n"},
        {65537, false, 0, 2, true, "P.Allocate:  Size 0x10001 not page-aligned.\n"},
        {4096, true, 0, 0, false, nullptr},
        {0x30000, false, 0x20000, 0, false,
         "Maximum pool or pager size reached, address 0x00000000, size 0x00030000."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.size << " fixed " << row.fixed << " max "
                                          << row.maximum << " answer " << row.answer);
        MemoryPagerDefault p;
        p.SetName("P");
        p.SetMemoryErrorCallback(Recorder::Callback);
        p.SetFlag(kMemoryPoolFixedSize, row.fixed);
        p.SetMaximumSize(row.maximum);
        ASSERT_TRUE(p.Activate());
        // Clearing the record after Activate means that the messages checked below come from
        // Allocate alone.
        Recorder::Reset();
        Recorder::DefaultAnswer() = row.answer;
        void* run = p.Allocate(row.size);
        EXPECT_EQ(run != nullptr, row.served);
        if (row.text) {
            ASSERT_FALSE(Recorder::Messages().empty());
            EXPECT_EQ(Recorder::Messages()[0].text, row.text);
        } else {
            EXPECT_TRUE(Recorder::Messages().empty());
        }
        if (run) {
            // The size is read back instead of using row.size, because a misaligned request such
            // as 5000 is served with whole pages.
            EXPECT_EQ(p.GetMemoryRunSize(run, true) % 4096, 0u);
            EXPECT_TRUE(p.Deallocate(run, p.GetMemoryRunSize(run, true)));
        }
        // The default answer is shared by all rows, so it goes back to 0 before Deactivate and the
        // next row.
        Recorder::DefaultAnswer() = 0;
        p.Deactivate();
    }
}

TEST_F(MemoryPagerRunsTest, ExtensionOverFreeCommittedAndUnreservedPages) {
    ASSERT_TRUE(pager->Activate());
    char* a = static_cast<char*>(pager->Allocate(4096));
    ASSERT_NE(a, nullptr);
    // Extension asks for pages at an exact address. The two new pages join the page already held,
    // giving one run of 3 * 4096 = 12288 bytes that a single Deallocate releases.
    EXPECT_EQ(pager->AllocateExtend(a + 4096, 8192), a + 4096) << "over free pages";
    EXPECT_EQ(pager->GetMemoryRunSize(a, true), 12288u);
    EXPECT_EQ(pager->AllocateExtend(a, 4096), nullptr) << "over committed pages";
    // Beyond the reservation: without a system callback nothing can be reserved at an address.
    EXPECT_EQ(pager->AllocateExtend(a + 0x10000, 4096), nullptr);
    EXPECT_TRUE(pager->Deallocate(a, 12288));
}

TEST_F(MemoryPagerRunsTest, ResetKeepsCallerArenasAndMarksThemAgain) {
    LowArena one(0x10000), two(0x10000);
    pager->AddArena(one.Base(), one.Size(), 0);
    pager->AddArena(two.Base(), two.Size(), 0);
    ASSERT_TRUE(pager->Activate());
    void* run = pager->Allocate(0x8000);
    ASSERT_NE(run, nullptr);
    // 0x20000 bytes are more than either caller arena holds, so the pager has to reserve a third.
    void* grown = pager->Allocate(0x20000);  // a reservation of the pager's own
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pager->GetArenaCount(), 3u);
    EXPECT_TRUE(pager->Reset(false));
    EXPECT_EQ(pager->GetArenaCount(), 2u) << "the pager's own reservation went back";
    EXPECT_EQ(pager->GetNetAllocatedSize(), 0u);
    // Both caller arenas count in full again, 2 * 0x10000, including the 0x8000 bytes of run that
    // were never deallocated. State 1 under mask 3 means reserved and not in use.
    EXPECT_EQ(pager->GetUnallocatedSize(), 0x20000u);
    for (const LowArena* arena : {&one, &two})
        EXPECT_EQ(pager->Allocator().m_table.GetPageRangeState(arena->Base(), 0x10000, 1, 3),
                  0x10000u);
    // The arenas go out of scope at the end of this body while the pager lives until TearDown, so
    // it must let go of them here.
    EXPECT_TRUE(pager->Deactivate());
}

TEST_F(MemoryPagerRunsTest, TheWindowIsRebuiltForArenasOutsideIt) {
    // Two caller arenas far apart: the table grows to a window over both, keeping the states.
    void* low = kivClibLowAlloc(0x10000, 0x1000000);
    void* high = kivClibLowAlloc(0x10000, 0x10000000);
    ASSERT_TRUE(low && high);
    pager->AddArena(low, 0x10000, 0);
    ASSERT_TRUE(pager->Activate());
    void* run = pager->Allocate(0x4000);
    ASSERT_EQ(run, low);
    const unsigned levelsBefore = pager->Allocator().m_table.m_levels;
    pager->AddArena(high, 0x10000, 0);
    EXPECT_TRUE(pager->Reset(false)) << "the new arena's pages become usable at Reset";
    EXPECT_GE(pager->Allocator().m_table.m_levels, levelsBefore);
    EXPECT_EQ(pager->GetUnallocatedSize(), 0x20000u);
    // With false the call measures a free run instead of one in use, so the whole new arena
    // answers.
    EXPECT_EQ(pager->GetMemoryRunSize(high, false), 0x10000u);
    EXPECT_NE(pager->Allocate(0x10000), nullptr);
    // The pager is deactivated before its caller arenas are freed, since it still refers to them
    // until then.
    pager->Deactivate();
    kivClibLowFree(low);
    kivClibLowFree(high);
}

TEST_F(MemoryPagerRunsTest, PageSizeShiftIsTheLowestSetBit) {
    // Each row holds the size asked for, the size reported and the shift. Zero selects 4096. A
    // size need not be a power of two: 12288 is 0x3000, whose lowest set bit is 12, and 4097 has
    // bit 0 set.
    const unsigned rows[][3] = {
        {0, 4096, 12}, {12288, 12288, 12}, {65536, 65536, 16}, {4097, 4097, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        MemoryPagerDefault p;
        EXPECT_TRUE(p.SetPageSize(row[0]));
        EXPECT_EQ(p.GetPageSize(), row[1]);
        EXPECT_EQ(p.Allocator().m_table.m_pageShift, row[2]);
    }
    // A pager refuses the sentinel flag and its flags keep their initial value, 0x41004.
    EXPECT_FALSE(pager->SetFlag(kMemoryPoolSentinels, true));
    EXPECT_EQ(pager->GetFlags(), 0x41004u);
}

TEST_F(MemoryPagerRunsTest, TheMastersDefaultPoolDrawsFromTheDefaultPager) {
    MemoryPool* pool = MemoryPoolID(0xFFFFFFFDu).GetPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->GetName(), "Default");
    void* a = pool->MemoryAllocate(100);
    ASSERT_NE(a, nullptr);
    void* b = pool->MemoryAllocate(50000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_pDefaultPager, pool->GetPager());
    EXPECT_TRUE(g_pDefaultPager->IsMemoryOwner(a));
    EXPECT_TRUE(g_pDefaultPager->IsMemoryOwner(b));
    // 50000 bytes need at least 13 pages, or 53248 bytes, so the pager's net figure passes the
    // size asked for.
    EXPECT_GT(g_pDefaultPager->GetNetAllocatedSize(), 50000u);
    EXPECT_TRUE(pool->MemoryDeallocate(b));
    EXPECT_TRUE(pool->MemoryDeallocate(a));
    // Deactivating the master also clears the global pager pointer, so both blocks are returned
    // first and the pager is not used afterwards.
    EXPECT_TRUE(g_pMemoryMaster->Deactivate());
    EXPECT_EQ(g_pDefaultPager, nullptr);
}

}  // namespace
