// "MemoryPoolChunkyDebug": slot fills, post-free damage found on the fly and by CheckPool,
// walks, searches, the monitor, check levels and the listing of outstanding blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "memory/memory_master.h"
#include "memory/memory_pool_chunky_debug.h"
#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::Hex;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

// Gives each test a debug pool on an arena of its own, with the Recorder collecting the messages.
// The pool is not yet active after SetUp: tests that allocate from it call Restart with the flags
// they need, then compare what the pool reports with the damage they did. The name and the id 11
// set here turn up in the expected messages.
class MemoryChunkyDebugPoolTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        m_pool = new MemoryPoolChunkyDebug;
        m_pool->SetName("ChunkyDebug");
        m_pool->SetObjectID(11);
        m_pool->SetObjectIndex(3);
        m_pool->SetMemoryErrorCallback(Recorder::Callback);
        m_pool->AddArena(m_arena.Base(), m_arena.Size(), 0);
    }
    // The pool is let go through its reference count, not by delete. It goes before the arena, a
    // member that lives until the fixture is destroyed.
    void TearDown() override {
        m_pool->Deactivate();
        m_pool->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    // Deactivates first, because flags that shape the slots are refused while blocks are in use,
    // and empties the Recorder after that, so messages about the old state do not reach the next
    // row. The asserts leave only this helper, not the calling test.
    void Restart(unsigned flags) {
        m_pool->Deactivate();
        Recorder::Reset();
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | flags));
        ASSERT_TRUE(m_pool->Activate());
    }
    static std::vector<std::string> TextsStarting(const char* prefix) {
        return Recorder::TextsStarting(prefix);
    }

    LowArena m_arena{0x40000};
    MemoryPoolChunkyDebug* m_pool = nullptr;
};

// Zeroing wins when both fills are asked for: the fourth row expects 0x00 for new and freed slots
// alike. With neither flag the bytes are not checked, as the pool leaves them as they were.
TEST_F(MemoryChunkyDebugPoolTest, FillsOfNewAndFreedSlots) {
    struct Row {
        unsigned flags;
        int fresh, freed;  // -1: left as it was
    };
    const Row rows[] = {{0, -1, -1},
                        {kMemoryPoolFillBlocks, 0xDB, 0xFE},
                        {kMemoryPoolZeroBlocks, 0x00, 0x00},
                        {kMemoryPoolFillBlocks | kMemoryPoolZeroBlocks, 0x00, 0x00},
                        {kMemoryPoolFillBlocks | kMemoryPoolSentinels, 0xDB, 0xFE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        Restart(row.flags);
        unsigned char* p = static_cast<unsigned char*>(m_pool->MemoryAllocate(24));
        ASSERT_NE(p, nullptr);
        if (row.fresh >= 0) {
            for (unsigned i = 0; i < 24; ++i) ASSERT_EQ(p[i], row.fresh) << i;
        }
        // Overwrites the whole block, so the bytes read after the free can only come from the fill
        // done by the free.
        std::memset(p, 0x11, 24);
        ASSERT_TRUE(m_pool->MemoryDeallocate(p));
        if (row.freed >= 0) {
            // Reads the block after it was freed on purpose; the arena still holds the memory and
            // nothing has been allocated since.
            for (unsigned i = 0; i < 24; ++i) ASSERT_EQ(p[i], row.freed) << i;
        }
        EXPECT_TRUE(m_pool->CheckPool());
        EXPECT_EQ(Recorder::Texts(), "");
    }
}

// Damages a freed slot at two offsets and counts what the next allocation reports. Without a
// level, or at the light one, that allocation says nothing; the moderate level names both offsets,
// and the heavy level only the first. CheckPool finds the damage whatever the level, and reports
// the first offset.
TEST_F(MemoryChunkyDebugPoolTest, PostFreeWritesAtEachLevelAndByCheckPool) {
    struct Row {
        unsigned level;
        size_t onNextAllocation;  // reports made by the next allocation
    };
    const Row rows[] = {{0, 0},
                        {kMemoryPoolLightChecking, 0},
                        {kMemoryPoolModerateChecking, 2},
                        {kMemoryPoolHeavyChecking, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        Restart(kMemoryPoolFillBlocks | row.level);
        char* freed = static_cast<char*>(m_pool->MemoryAllocate(64));
        // Stays allocated so that the chunk still has a block in use after the other is freed.
        void* neighbour = m_pool->MemoryAllocate(64);
        ASSERT_TRUE(m_pool->MemoryDeallocate(freed));
        freed[20] = 1;
        freed[30] = 2;
        void* other = m_pool->MemoryAllocate(200);  // another slot size: another chunk
        const std::string prefix = "Post-free write detected in block " + Hex(freed) + " size 64";
        const auto reports = TextsStarting(prefix.c_str());
        ASSERT_EQ(reports.size(), row.onNextAllocation);
        if (row.level == kMemoryPoolModerateChecking) {
            EXPECT_EQ(reports, (std::vector<std::string>{prefix + " at offset 20.\n",
                                                         prefix + " at offset 30.\n"}));
        }
        if (row.level == kMemoryPoolHeavyChecking) {
            EXPECT_EQ(reports[0], prefix + " at offset 20.\n");
        }
        // Drops what the allocation reported, so that the next comparison sees the reports of
        // CheckPool alone.
        Recorder::Reset();
        EXPECT_FALSE(m_pool->CheckPool());
        EXPECT_EQ(TextsStarting("Post-free"),
                  (std::vector<std::string>{prefix + " at offset 20.\n"}));
        // Writing the free fill back over the slot removes the damage, which shows that the check
        // compares bytes and keeps no memory of an earlier fault.
        std::memset(freed, 0xFE, 64);  // repaired
        EXPECT_TRUE(m_pool->CheckPool());
        m_pool->MemoryDeallocate(other);
        m_pool->MemoryDeallocate(neighbour);
    }
}

// Behind the requested bytes: the sentinel, the checksum word, the handle word; the slot's
// last word keeps the size.
TEST_F(MemoryChunkyDebugPoolTest, TrailerWordsShapeTheSlot) {
    struct Row {
        unsigned flags, size;
        int sentinel, checksum, handle;  // offsets; -1 absent
        unsigned slot;
    };
    // Second row traced: 20 bytes are raised to 24, the sentinel takes offset 24 and the size the
    // last word at 28, which makes a slot of 32. In the last two rows the handle word at 24 costs
    // nothing, because it fits into space the slot of 32 already had.
    const Row rows[] = {
        {0, 20, -1, -1, -1, 24},
        {kMemoryPoolSentinels, 20, 24, -1, -1, 32},
        {kMemoryPoolChecksumBlocks, 8, -1, 8, -1, 16},
        {kMemoryPoolSentinels | kMemoryPoolChecksumBlocks, 16, 16, 20, -1, 32},
        {kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolCompactable, 16, 16, 20, 24,
         32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.flags << " size " << row.size);
        Restart(row.flags);
        char* p = static_cast<char*>(m_pool->MemoryAllocate(row.size));
        ASSERT_NE(p, nullptr);
        unsigned index;
        MemoryChunk* chunk = m_pool->Chunky().Lookup(p, &index);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->m_slotSize, row.slot);
        // Rounds up to a multiple of 8: (20 + 7) / 8 * 8 = 24, while 8 and 16 stay as they are.
        // The pool reports this raised size, not the one asked for.
        const unsigned requested = (row.size + 7) / 8 * 8;
        EXPECT_EQ(m_pool->GetMemorySize(p), requested);
        // Copies the bytes out, so no pointer to char is read as a pointer to unsigned.
        auto word = [&](int offset) {
            unsigned w;
            std::memcpy(&w, p + offset, 4);
            return w;
        };
        if (row.sentinel >= 0) {
            EXPECT_EQ(word(row.sentinel), 0xEEEEEEEEu);
        }
        if (row.checksum >= 0) {
            // The checksum is the wrapping sum of all words before it. With sentinels on, that
            // takes in the sentinel too: a checksum at offset 20 covers the words at 0 to 16.
            unsigned sum = 0;
            for (int i = 0; i < row.checksum; i += 4) sum += word(i);
            EXPECT_EQ(word(row.checksum), sum);
        }
        // The block was allocated by pointer, not by handle, so its handle word is all ones.
        if (row.handle >= 0) {
            EXPECT_EQ(word(row.handle), 0xFFFFFFFFu);
        }
        EXPECT_TRUE(m_pool->CheckPool());
        EXPECT_TRUE(m_pool->MemoryDeallocate(p));
        EXPECT_EQ(Recorder::Texts(), "");
    }
}

// The annotation record follows the sentinel and checksum words; the handle word follows it.
TEST_F(MemoryChunkyDebugPoolTest, AnnotationRecordsAreKeptAndReadBack) {
    // The record holds a file pointer, so its length depends on the platform's pointer size.
    constexpr unsigned P = sizeof(void*);
    Restart(kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate |
            kMemoryPoolCompactable);
    const MemoryAnnotation fileLine("here.cpp", 12, 0);
    const unsigned handle = m_pool->HandleAllocateAnnotated(16, fileLine);
    char* p = static_cast<char*>(m_pool->HandleGetPointer(handle));
    ASSERT_NE(p, nullptr);
    unsigned mask;
    // For 16 bytes the sentinel is at 16 and the checksum at 20, so the record starts at 24 with
    // the mask of its valid fields.
    std::memcpy(&mask, p + 24, 4);
    EXPECT_EQ(mask, fileLine.m_valid);
    unsigned handleWord;
    // Skips the mask, the file pointer and the line number. With 8-byte pointers the handle word
    // is at 24 + 4 + 8 + 4 = 40.
    std::memcpy(&handleWord, p + 24 + 4 + P + 4, 4);
    EXPECT_EQ(handleWord, handle) << "the handle word follows the record";
    EXPECT_EQ(m_pool->HandleGetHandle(p), handle);
    MemoryInformation info;
    ASSERT_TRUE(m_pool->GetMemoryInformation(p, info));
    ASSERT_TRUE(info.m_flags & kMemoryInformationAnnotation);
    EXPECT_STREQ(info.m_annotation.m_file, "here.cpp");
    EXPECT_EQ(info.m_annotation.m_line, 12u);
    // The same info object is used again, so the call must also take away the annotation flag the
    // first block left in it.
    void* plain = m_pool->MemoryAllocate(16);
    ASSERT_TRUE(m_pool->GetMemoryInformation(plain, info));
    EXPECT_FALSE(info.m_flags & kMemoryInformationAnnotation);
    ASSERT_TRUE(
        m_pool->FindMemoryBlock(MemoryCriteria(1 | kMemoryCriteriaAddressEqual, p, 0, 0, 0), info));
    EXPECT_EQ(info.m_annotation.m_line, 12u);
    EXPECT_TRUE(m_pool->CheckPool());
    EXPECT_TRUE(m_pool->HandleDeallocate(handle));
    EXPECT_TRUE(m_pool->MemoryDeallocate(plain));
    EXPECT_EQ(Recorder::Texts(), "");
}

// The check reports the damage but does not stop the free: the block is given back and the net
// count returns to 0.
TEST_F(MemoryChunkyDebugPoolTest, DamagedSentinelIsReportedAndTheBlockStillFreed) {
    Restart(kMemoryPoolSentinels | kMemoryPoolFillBlocks);
    char* p = static_cast<char*>(m_pool->MemoryAllocate(16));
    // Changes the sentinel's lowest byte on a little-endian machine, which is why 0xeeeeeeee reads
    // as 0xeeeeee12. The message gives the address of the sentinel, p + 16, and not that of the
    // block.
    p[16] = 0x12;
    EXPECT_FALSE(m_pool->CheckPool());
    const std::string line =
        "Bad signature or sentinel 0xeeeeee12 detected in block " + Hex(p + 16) + ".\n";
    EXPECT_EQ(TextsStarting("Bad signature"), std::vector<std::string>{line});
    Recorder::Reset();
    // The free checks the sentinel by itself and repeats the report.
    EXPECT_TRUE(m_pool->MemoryDeallocate(p));
    EXPECT_EQ(TextsStarting("Bad signature"), std::vector<std::string>{line});
    EXPECT_EQ(m_pool->GetNetAllocatedCount(), 0u);
    EXPECT_TRUE(m_pool->CheckPool()) << "the freed slot took the free fill";
}

// A handle block may be written only between HandleLock and HandleUnlock. Unlocking renews the
// checksum, so the bytes set to 7 pass, while the write to p[3] afterwards no longer matches the
// stored sum.
TEST_F(MemoryChunkyDebugPoolTest, ChecksumGuardsUnlockedHandleBlocks) {
    Restart(kMemoryPoolChecksumBlocks | kMemoryPoolSentinels | kMemoryPoolCompactable);
    const unsigned handle = m_pool->HandleAllocate(20);
    ASSERT_NE(handle, kMemoryNoHandle);
    char* p = static_cast<char*>(m_pool->HandleLock(handle));
    ASSERT_NE(p, nullptr);
    std::memset(p, 7, 20);  // a locked block may be written
    EXPECT_TRUE(m_pool->HandleUnlock(handle));
    EXPECT_TRUE(m_pool->CheckPool());
    p[3] = 9;  // written while unlocked
    EXPECT_EQ(m_pool->HandleLock(handle), nullptr);
    EXPECT_FALSE(m_pool->CheckPool());
    const std::string line = "Bad checksum detected in block " + Hex(p) + ".\n";
    // One line is from the refused lock, the other from CheckPool.
    EXPECT_EQ(TextsStarting("Bad checksum"), (std::vector<std::string>{line, line}));
    ASSERT_FALSE(Recorder::Messages().empty());
    const MemoryInformation& locked = Recorder::Messages().front().info;
    EXPECT_EQ(locked.m_flags, 0x981u) << "address, size and pool id of the block in use";
    EXPECT_EQ(locked.m_address, p);
    EXPECT_EQ(locked.m_size, 24u) << "the 20 bytes raised to the default alignment";
    // With this answer from the callback the lock goes through despite the bad sum, and the unlock
    // after it renews the checksum, so the block can be freed.
    Recorder::DefaultAnswer() = kMemoryErrorResponseContinue;
    EXPECT_EQ(m_pool->HandleLock(handle), p) << "going on locks the block";
    EXPECT_TRUE(m_pool->HandleUnlock(handle));
    EXPECT_TRUE(m_pool->HandleDeallocate(handle));
}

// These four flags change how many words follow a block, so switching one while a block is in use
// would make the pool look for them in the wrong place. A refused change leaves the flag off.
TEST_F(MemoryChunkyDebugPoolTest, SlotShapingFlagsWaitForAnEmptyPool) {
    Restart(kMemoryPoolFillBlocks);
    void* p = m_pool->MemoryAllocate(8);
    for (unsigned flag : {unsigned(kMemoryPoolSentinels), unsigned(kMemoryPoolChecksumBlocks),
                          unsigned(kMemoryPoolAnnotate), unsigned(kMemoryPoolCompactable)}) {
        SCOPED_TRACE(flag);
        Recorder::Reset();
        EXPECT_FALSE(m_pool->SetFlag(flag, true));
        EXPECT_FALSE(m_pool->IsFlag(flag));
        EXPECT_EQ(Recorder::Texts(),
                  "Attempted to change an option flag that can only be changed when "
                  "deactivated.\n");
        EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonNotDeactivated);
    }
    // A check level changes only how much is examined, not the layout of a slot, so it may be set
    // with a block in use.
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolHeavyChecking, true)) << "levels may change";
    m_pool->MemoryDeallocate(p);
    // Freeing the only block is enough; the pool need not be deactivated first.
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolSentinels, true));
}

// An allocation line starts with A and a free line with D; address, size and alignment follow, and
// the pool id 11 stands before any file and line. The noted block is logged with the 5 bytes asked
// for when allocated, but with the raised 8 when freed.
TEST_F(MemoryChunkyDebugPoolTest, TrackerLines) {
    Restart(kMemoryPoolTrackMemory);
    const MemoryAnnotation note("reader.cpp", 77, 0);
    void* plain = m_pool->MemoryAllocate(16);
    void* noted = m_pool->MemoryAllocateAnnotated(5, note);
    m_pool->MemoryDeallocate(plain);
    m_pool->MemoryDeallocateAnnotated(noted, note);
    EXPECT_EQ(Recorder::Texts(), "A," + Hex(plain) + ",16,8,1,11\n" + "A," + Hex(noted) +
                                     ",5,8,2,11,reader.cpp,77\n" + "D," + Hex(plain) +
                                     ",16,8,2,11\n" + "D," + Hex(noted) +
                                     ",8,8,3,11,reader.cpp,77\n");
    // These are plain log lines, so they come with display severity and not as errors.
    for (const memory_test::Message& m : Recorder::Messages())
        EXPECT_EQ(m.severity, kMemorySeverityDisplay);
}

// One level at most is set at a time: heavy pushes out light, and clearing heavy does not bring
// light back, so the level bits under 0x38000 are all zero.
TEST_F(MemoryChunkyDebugPoolTest, SettingALevelReplacesThePreviousOne) {
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolLightChecking, true));
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolHeavyChecking, true));
    EXPECT_TRUE(m_pool->IsFlag(kMemoryPoolHeavyChecking));
    EXPECT_FALSE(m_pool->IsFlag(kMemoryPoolLightChecking));
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolHeavyChecking, false));
    EXPECT_EQ(m_pool->GetFlags() & 0x38000u, 0u);
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolFillBlocks, true));
    EXPECT_TRUE(m_pool->IsFlag(kMemoryPoolFillBlocks));
}

// Fills switched on while free slots exist give those slots the fill, so checks hold.
TEST_F(MemoryChunkyDebugPoolTest, FillsSwitchedOnLaterCoverEarlierFreeSlots) {
    Restart(0);
    // Keeps the chunk in use while the next line allocates and frees a second slot, leaving a free
    // slot that has not been filled.
    void* kept = m_pool->MemoryAllocate(32);
    m_pool->MemoryDeallocate(m_pool->MemoryAllocate(32));
    ASSERT_TRUE(m_pool->SetFlag(kMemoryPoolFillBlocks, true));
    EXPECT_TRUE(m_pool->CheckPool());
    EXPECT_EQ(Recorder::Texts(), "");
    m_pool->MemoryDeallocate(kept);
}

// Three allocations and one free pass the monitor; after that only a and c are in use, and the
// walk, the search, the listing and the refused deactivation must all agree on it.
TEST_F(MemoryChunkyDebugPoolTest, WalksSearchesMonitorAndDisplays) {
    Restart(kMemoryPoolFillBlocks);
    struct Event {
        unsigned kind;
        void* address;
        unsigned size;
    };
    // The callbacks are lambdas without captures, so they can reach only static data. It is
    // cleared by hand because it outlives a single run of the test.
    static std::vector<Event> events;
    events.clear();
    ASSERT_TRUE(m_pool->MonitorPool(
        [](const MemoryInformation* info, const MemoryCriteria*, void*) {
            events.push_back({info->m_flags & 0x7Fu, info->m_address, info->m_size});
            return true;
        },
        MemoryCriteria(), nullptr));
    void* a = m_pool->MemoryAllocate(16);
    void* b = m_pool->MemoryAllocate(16);
    void* c = m_pool->MemoryAllocate(100);
    ASSERT_TRUE(m_pool->MemoryDeallocate(b));
    ASSERT_EQ(events.size(), 4u);
    // Kind 4 marks the freed block; the searches below use the same number to ask for free slots,
    // and 1 for blocks in use.
    EXPECT_EQ(events[3].kind, 4u);
    EXPECT_EQ(events[3].address, b);

    static std::vector<void*> seen;
    seen.clear();
    auto record = [](const MemoryInformation* info, const MemoryCriteria*, void*) {
        seen.push_back(info->m_address);
        return true;
    };
    EXPECT_TRUE(m_pool->WalkPool(record, MemoryCriteria(1, nullptr, 0, 0, 0), nullptr));
    EXPECT_EQ(seen, (std::vector<void*>{a, c})) << "blocks in use, in address order";

    MemoryInformation info;
    ASSERT_TRUE(
        m_pool->FindMemoryBlock(MemoryCriteria(1 | kMemoryCriteriaAddressEqual, c, 0, 0, 0), info));
    EXPECT_EQ(info.m_address, c);
    // 100 bytes raised to the next multiple of 8.
    EXPECT_EQ(info.m_size, 104u);
    EXPECT_EQ(info.m_poolId, 11u);
    ASSERT_TRUE(
        m_pool->FindMemoryBlock(MemoryCriteria(4 | kMemoryCriteriaAddressEqual, b, 0, 0, 0), info));
    EXPECT_EQ(info.m_flags & 0x7Fu, 4u) << "free slots are found too";
    // Same address as just before, but asked for as a block in use: the kind has to match as well.
    EXPECT_FALSE(
        m_pool->FindMemoryBlock(MemoryCriteria(1 | kMemoryCriteriaAddressEqual, b, 0, 0, 0), info));

    Recorder::Reset();
    EXPECT_TRUE(m_pool->DisplayMemoryInformation(MemoryCriteria(1, nullptr, 0, 0, 0), "#a\n"));
    // One line for each block in use, a and c; the free slot at b is left out.
    EXPECT_EQ(Recorder::Messages().size(), 2u);
    ASSERT_TRUE(m_pool->SetDefaultFormatSpecifier("#s\n"));
    EXPECT_STREQ(m_pool->GetDefaultFormatSpecifier(), "#s\n");

    Recorder::Reset();
    // Deactivation fails while a and c are outstanding, and lists them in the default format set
    // above.
    EXPECT_FALSE(m_pool->Deactivate());
    const auto texts = Recorder::Messages();
    ASSERT_EQ(texts.size(), 3u) << "the message, then one line per block in use";
    EXPECT_EQ(texts[0].text, "Deactivating pool ChunkyDebug with 2 outstanding allocations:\n");
    // Takes the monitor off, so that the deactivation in TearDown no longer calls it.
    m_pool->MonitorPool(nullptr, MemoryCriteria(), nullptr);
}

// Freeing every second block leaves holes for Compact to close by moving blocks. The slots they
// move out of must get the free fill; otherwise CheckPool would take the old contents for writes
// after a free.
TEST_F(MemoryChunkyDebugPoolTest, CompactionFillsTheSlotsItEmpties) {
    Restart(kMemoryPoolFillBlocks | kMemoryPoolCompactable);
    std::vector<unsigned> handles;
    for (int i = 0; i < 6; ++i) handles.push_back(m_pool->HandleAllocate(1000));
    for (int i = 0; i < 6; i += 2) ASSERT_TRUE(m_pool->HandleDeallocate(handles[i]));
    m_pool->Compact();
    EXPECT_TRUE(m_pool->CheckPool());
    EXPECT_EQ(TextsStarting("Post-free"), std::vector<std::string>{});
    // The handles must still be good after the move, though the blocks behind them may have new
    // addresses.
    for (int i = 1; i < 6; i += 2) EXPECT_TRUE(m_pool->HandleDeallocate(handles[i]));
}

// The type is chosen by its name as a string. MatchClass does not accept the shorter
// "MemoryPoolChunky", although the debug name begins with it.
TEST_F(MemoryChunkyDebugPoolTest, MasterCreatesTheTypeByName) {
    MemoryMaster* master = new MemoryMaster;
    MemoryPool* pool = master->CreateMemoryPool("d", "MemoryPoolChunkyDebug", 5);
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->GetTypeName(), "MemoryPoolChunkyDebug");
    EXPECT_TRUE(pool->MatchClass("MemoryPoolChunkyDebug"));
    EXPECT_FALSE(pool->MatchClass("MemoryPoolChunky"));
    // Only the master is released; the pool it created is left to it.
    master->DecrementReference();
}

}  // namespace
