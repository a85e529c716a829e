// The page table's range queries and the default pager's activation, reports and teardown.
#include <gtest/gtest.h>

#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

using MemoryPagerTest = MemoryLibraryTest;

// Nothing is mapped at the addresses made here. The page table only calculates with them, so they
// must never be dereferenced.
void* At(uintptr_t a) {
    return reinterpret_cast<void*>(a);
}

TEST_F(MemoryPagerTest, PageRangeStateAtEveryLevel) {
    struct Geometry {
        uint64_t pages;
        unsigned levels;
    };
    // The page count decides the depth of the table: 1024 pages need no upper level, 65536 need
    // one and 100000 need two. The same queries must give the same answers at each depth.
    for (const Geometry g : {Geometry{1024, 0}, Geometry{65536, 1}, Geometry{100000, 2}}) {
        SCOPED_TRACE(g.levels);
        MemoryPageTable<MemoryMessager> table;
        const uintptr_t base = 0x40000000;
        table.Configure(0x1000, g.pages, base, 0);
        ASSERT_EQ(table.m_levels, g.levels);
        // 20 pages reserved and free, then 4 in use.
        ASSERT_TRUE(table.Mark(At(base), 24 * 0x1000, 0x55555555u, 0xFFFFFFFFu));
        // Each page has two bits, so a 32-bit word covers 16 pages. The pattern 0x55555555 puts 01
        // in each page, reserved and free; 0xFFFFFFFF puts 11, in use. This second call overwrites
        // the last 4 of the 24 pages.
        ASSERT_TRUE(table.Mark(At(base + 20 * 0x1000), 4 * 0x1000, 0xFFFFFFFFu, 0xFFFFFFFFu));
        struct Row {
            uintptr_t address;
            unsigned size, state, mask, expected;
        };
        // The answer is the number of bytes from the address on whose pages match the state in the
        // masked bits, up to the size asked for. For example, 0x3000 bytes from base - 0x1000 with
        // state 0 and mask 3 give 0x1000, because the page at base is reserved. With mask 2 only
        // the in-use bit counts, which is clear in all three pages, so the answer is 0x3000.
        const Row rows[] = {
            {base, 20 * 0x1000, 1, 3, 20 * 0x1000},  // ends inside a 16-page word
            {base, 24 * 0x1000, 1, 3, 20 * 0x1000},  // stops at the first page in use
            {base + 0x800, 0x1000, 1, 3, 0x1000},    // unaligned start
            {base, 24 * 0x1000, 1, 1, 24 * 0x1000},  // the reserved bit alone
            {base + 20 * 0x1000, 8 * 0x1000, 3, 3, 4 * 0x1000},
            {base + 24 * 0x1000, 0x10000, 0, 3, 0x10000},
            {base - 0x3000, 0x2000, 0, 3, 0x2000},  // below the base
            {base - 0x3000, 0x2000, 1, 3, 0},
            {base - 0x1000, 0x3000, 0, 3, 0x1000},
            {base - 0x1000, 0x3000, 0, 2, 0x3000},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << r.address << " " << r.size << " " << r.state);
            EXPECT_EQ(table.GetPageRangeState(At(r.address), r.size, r.state, r.mask), r.expected);
        }
        // Beyond the covered length: state 0 reaches the top of the address space.
        const uint64_t past = base + table.m_coveredLength;
        // A deep table may cover everything up to 4 GiB, and then there is nothing past it to ask
        // about. Otherwise the answer is cut at 4 GiB: from 0x80000000 it would be 0x80000000,
        // although 0xFFFFFFFF was asked for.
        if (past < 0x100000000ull) {
            EXPECT_EQ(table.GetPageRangeState(At(past), 0xFFFFFFFFu, 0, 3),
                      unsigned(0x100000000ull - past));
            EXPECT_EQ(table.GetPageRangeState(At(past), 0x1000, 1, 3), 0u);
        }
        // Marking the first pages made only the first table, so the address one table span further
        // on has none.
        if (g.levels) {
            // A table not yet made: whole for state 0, nothing for any other.
            const uintptr_t missing = base + table.m_tableSpan;
            EXPECT_EQ(table.GetPageRangeState(At(missing), 0x5000, 0, 3), 0x5000u);
            EXPECT_EQ(table.GetPageRangeState(At(missing), 0x5000, 1, 3), 0u);
            // This range begins in the unmarked rest of the first table and ends in the one not
            // yet made. Both count as state 0, so the run does not stop at the border.
            EXPECT_EQ(
                table.GetPageRangeState(At(base + 24 * 0x1000), unsigned(table.m_tableSpan), 0, 3),
                unsigned(table.m_tableSpan));
        }
        // After Reset the marked pages read as state 0 again.
        EXPECT_TRUE(table.Reset());
        EXPECT_EQ(table.GetPageRangeState(At(base), 24 * 0x1000, 0, 3), 24u * 0x1000);
    }
}

TEST_F(MemoryPagerTest, BadLevelIsReportedByResetAndClean) {
    MemoryMessager messager;
    MemoryBaseVirtual owner;
    owner.SetMemoryErrorCallback(Recorder::Callback);
    messager.m_owner = &owner;
    // The table is declared last and so destroyed first, while the messager and the owner it
    // reports through still exist.
    MemoryPageTable<MemoryMessager> table;
    table.m_messager = &messager;
    table.m_levels = 5;
    EXPECT_FALSE(table.Reset());
    table.Clean();
    // Reset and Clean each report the bad level once, and Reset also returns false.
    ASSERT_EQ(Recorder::Messages().size(), 2u);
    EXPECT_EQ(Recorder::Messages()[0].text, "Page table corrupted.  Bad level:  5\n");
    EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonCorruption);
    table.m_levels = 0;
}

TEST_F(MemoryPagerTest, ActivationReservesMarksAndDeactivationGivesBack) {
    auto* pager = new MemoryPagerDefault;
    EXPECT_EQ(pager->GetFlags(), 0x41004u);
    EXPECT_EQ(pager->GetPageSize(), 0x1000u);
    EXPECT_STREQ(pager->GetTypeName(), "MemoryPagerDefault");
    pager->SetName("Pages");
    pager->SetObjectID(3);
    pager->SetMemoryErrorCallback(Recorder::Callback);
    // 0x18000 is one and a half regions of 0x10000, so two are reserved.
    pager->SetSize(0x18000);
    ASSERT_TRUE(pager->Activate());
    EXPECT_TRUE(pager->IsFlag(kMemoryPoolActivated));
    ASSERT_EQ(pager->GetArenaCount(), 1u);
    EXPECT_EQ(pager->GetSize(), 0x20000u) << "rounded up to the region";
    char* base = static_cast<char*>(pager->GetArenaPointer(0));
    EXPECT_TRUE(MemoryFitsAddressWord(base, 0x20000));
    EXPECT_TRUE(pager->IsMemoryOwner(base));
    EXPECT_TRUE(pager->IsMemoryOwner(base + 0x1FFFF));
    // The arena's end is exclusive: base + 0x1FFFF is its last byte.
    EXPECT_FALSE(pager->IsMemoryOwner(base + 0x20000));
    EXPECT_EQ(pager->GetUnallocatedSize(), 0x20000u);
    EXPECT_EQ(pager->GetLargestAvailableBlockSize(), 0x20000u);
    EXPECT_EQ(pager->GetUnusedSize(), 0x20000u);
    // With no page in use there is nothing for free pages to lie below, so fragmentation is zero.
    EXPECT_EQ(pager->GetFragmentationSize(), 0u);
    EXPECT_EQ(g_memorySystem.m_pageSize, 0x1000u);

    Recorder::Reset();
    EXPECT_TRUE(pager->DisplayMemoryInformation(MemoryCriteria(), nullptr));
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    char line[64];
    // The address is printed as a 32-bit word, which is enough because the arena fits below 4 GiB.
    std::snprintf(line, sizeof(line), "    RD 0x%08x(0x00020000)\n", MemoryAddressWord(base));
    EXPECT_EQ(Recorder::Messages()[0].text, line);
    EXPECT_EQ(Recorder::Messages()[0].info.m_poolId, 3u);
    Recorder::Reset();
    EXPECT_TRUE(pager->DisplayMemoryInformation(MemoryCriteria(0x10, nullptr, 0, 0, 0), nullptr));
    EXPECT_TRUE(Recorder::Messages().empty()) << "no committed runs";

    // The short statistics are written while the arena is still held: they show 131072 bytes and
    // one arena, whereas both figures read zero once Deactivate has returned.
    pager->SetFlag(kMemoryPoolStatisticsShortOnDeactivate, true);
    Recorder::Reset();
    EXPECT_TRUE(pager->Deactivate());
    EXPECT_EQ(Recorder::Texts(),
              " Name                    Size    NetAlloc     Unalloc  ArenaCount\n"
              "Pages                  131072           0      131072           1\n");
    EXPECT_EQ(pager->GetArenaCount(), 0u);
    EXPECT_EQ(pager->GetSize(), 0u);
    EXPECT_FALSE(pager->IsFlag(kMemoryPoolActivated));
    Recorder::Reset();
    EXPECT_TRUE(pager->Deactivate()) << "a second time does nothing";
    EXPECT_TRUE(Recorder::Messages().empty());
    EXPECT_TRUE(pager->Clean());
    pager->DecrementReference();
}

// It claims support for extension and refuses every other operation, so each attempt to reserve
// fails.
int RefuseReserve(unsigned operation, void**, unsigned) {
    return operation == kMemorySystemSupportsExtension;
}

TEST_F(MemoryPagerTest, RefusedReservationIsReportedAndRetried) {
    MemorySetSystemCallback(RefuseReserve);
    // The answer steers what follows the report. 0 gives up, so Activate fails. 1 tries again,
    // which fails and reports a second time, and the queued 0 then ends it. 2 goes on without the
    // memory, so Activate succeeds.
    for (MemoryErrorResponse answer : {0, 1, 2}) {
        SCOPED_TRACE(answer);
        MemoryPagerDefault pager;
        pager.SetMemoryErrorCallback(Recorder::Callback);
        pager.SetSize(0x10000);
        Recorder::Reset();
        Recorder::Answers() = {answer, 0};
        EXPECT_EQ(pager.Activate(), answer == 2);
        ASSERT_EQ(Recorder::Messages().size(), answer == 1 ? 2u : 1u);
        EXPECT_EQ(Recorder::Messages()[0].text,
                  "System reserve memory failed, address 0x00000000, size 0x00010000.");
        EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonSystemAllocate);
        pager.Deactivate();
    }
}

TEST_F(MemoryPagerTest, LongStatisticsBlockAndCallerArenas) {
    // The arena is declared before the pager, so it is destroyed after it and outlives every use
    // the pager makes of it.
    memory_test::LowArena arena(0x10000);
    MemoryPagerDefault pager;
    pager.SetName("P");
    pager.SetMemoryErrorCallback(Recorder::Callback);
    ASSERT_TRUE(pager.AddArena(arena.Base(), arena.Size(), 0));
    EXPECT_FALSE(pager.AddArena(reinterpret_cast<void*>(uintptr_t(0x1FFFF0000ull)), 0x10000, 0))
        << "arenas above 4 GiB are refused";
    ASSERT_TRUE(pager.Activate());
    Recorder::Reset();
    EXPECT_TRUE(pager.DisplayStatisticsLong("Title"));
    const std::string texts = Recorder::Texts();
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(texts.rfind("TitleTitle P:\n    Type:                    MemoryPagerDefault\n", 0),
              0u);
    // 0x441005 is the initial 0x41004 plus 0x1 for Activated and 0x400000, a bit for which no name
    // is printed.
    EXPECT_NE(texts.find("    Flags:                   0x00441005 (Activated UseLock ErrorMessages "
                         "UpdateStatistics)\n"),
              std::string::npos);
    EXPECT_NE(texts.find("    Size:                         65536 (0x00010000)\n"),
              std::string::npos);
    EXPECT_NE(texts.find("    UnallocatedSize:              65536 (0x00010000)\n"),
              std::string::npos);
    EXPECT_TRUE(pager.Deactivate());
    EXPECT_EQ(pager.GetArenaCount(), 1u) << "caller arenas stay";
}

}  // namespace
