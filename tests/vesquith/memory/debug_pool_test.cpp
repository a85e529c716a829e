// "MemoryPoolDefaultDebug": trailers, fills, sentinel, checksum and post-free damage, the
// monitor and tracker, walks, searches and the flags that cannot change while blocks are out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "memory/memory_pool_default_debug.h"
#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::Hex;
using memory_test::LowArena;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

// Gives each test a fresh pool and leaves it inactive, since the flags that shape a block cannot
// change once blocks are out. The object ID 7 returns as a field of the tracker lines.
class MemoryDebugPoolTest : public MemoryLibraryTest {
protected:
    void SetUp() override {
        MemoryLibraryTest::SetUp();
        m_pool = new MemoryPoolDefaultDebug;
        m_pool->SetName("Debug");
        m_pool->SetObjectID(7);
        m_pool->SetObjectIndex(1);
        m_pool->SetMemoryErrorCallback(Recorder::Callback);
        m_pool->AddArena(m_arena.Base(), m_arena.Size(), 0);
    }
    void TearDown() override {
        m_pool->Deactivate();
        m_pool->DecrementReference();
        MemoryLibraryTest::TearDown();
    }
    // Sets the flags on top of the defaults, before the first block can exist. A failing ASSERT
    // here leaves this helper, not the test that called it.
    void Start(unsigned flags) {
        ASSERT_TRUE(m_pool->SetFlag(flags, true));
        ASSERT_TRUE(m_pool->Activate());
    }
    MemoryHeader8* Header(void* pointer) {
        return MemoryHeader8::At(static_cast<char*>(pointer) - m_pool->GetDefaultAlignment());
    }
    static unsigned Word(const void* at) {
        unsigned word;
        // Copied rather than read through a cast, because a sentinel starts wherever the user's
        // bytes end, at offsets such as 5 or 10.
        std::memcpy(&word, at, 4);
        return word;
    }
    static std::vector<std::string> TextsStarting(const char* prefix) {
        return Recorder::TextsStarting(prefix);
    }

    LowArena m_arena{0x40000};
    MemoryPoolDefaultDebug* m_pool = nullptr;
};

// The annotation is counted as a 4-byte word, a pointer and another 4-byte word, so rows that have
// one depend on the pointer size. Without an annotation 4 bytes are enough: offset 12 + 4 + the
// 8-byte header gives 24.
constexpr unsigned P = sizeof(void*);

TEST_F(MemoryDebugPoolTest, TrailerShapesTheBlock) {
    const MemoryAnnotation fileLine("here.cpp", 12, 0);
    struct Row {
        unsigned flags;
        unsigned size;
        const MemoryAnnotation* annotation;
        unsigned sentinel, checksum, annotationAt;  // ~0u: absent
        unsigned blockSize;
    };
    const unsigned no = ~0u;
    // For size 5 the sentinel takes bytes 5 to 8, the checksum goes to the next multiple of 4,
    // which is 12, and ends at 16; the 8-byte header makes that 24. For size 30 the offsets are
    // 30, 36 and 40. Block sizes round up to multiples of 8.
    const Row rows[] = {
        {0, 10, nullptr, no, no, no, 24},
        {kMemoryPoolSentinels, 10, nullptr, 10, no, no, 24},
        {kMemoryPoolSentinels | kMemoryPoolChecksumBlocks, 5, nullptr, 5, 12, no, 24},
        {kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate, 1, nullptr, 1, 8,
         12, 24},
        {kMemoryPoolAnnotate, 16, &fileLine, no, no, 16, (8 + 16 + 4 + P + 4 + 7) / 8 * 8},
        {kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate, 30, &fileLine, 30,
         36, 40, (8 + 40 + 4 + P + 4 + 7) / 8 * 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << row.flags << " size " << std::dec << row.size);
        m_pool->Deactivate();
        // SetFlags replaces the whole set, so nothing from the previous row stays on. The pool is
        // deactivated first because these flags change the shape of a block.
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | row.flags));
        ASSERT_TRUE(m_pool->Activate());
        void* p = row.annotation ? m_pool->MemoryAllocateAnnotated(row.size, *row.annotation)
                                 : m_pool->MemoryAllocate(row.size);
        ASSERT_NE(p, nullptr);
        const auto t = m_pool->LayoutOf(static_cast<char*>(p), row.size);
        EXPECT_EQ(t.sentinel, row.sentinel == no ? MemoryPoolDefaultDebug::kAbsent : row.sentinel);
        EXPECT_EQ(t.checksum, row.checksum == no ? MemoryPoolDefaultDebug::kAbsent : row.checksum);
        EXPECT_EQ(t.annotation,
                  row.annotationAt == no ? MemoryPoolDefaultDebug::kAbsent : row.annotationAt);
        EXPECT_EQ(Header(p)->m_size, row.blockSize);
        // The size asked for comes back, 10 and not the 16 user bytes the block really has.
        EXPECT_EQ(m_pool->GetMemorySize(p), row.size);
        const char* bytes = static_cast<const char*>(p);
        if (row.sentinel != no) {
            EXPECT_EQ(Word(bytes + row.sentinel), 0xEEEEEEEEu);
        }
        if (row.checksum != no) {
            unsigned sum = 0;
            // The checksum is a plain sum of the 32-bit words in front of it and so covers the
            // sentinel and the padding too. For size 5 it adds the words at 0, 4 and 8.
            for (unsigned i = 0; i < row.checksum; i += 4) sum += Word(bytes + i);
            EXPECT_EQ(Word(bytes + row.checksum), sum);
        }
        if (row.annotationAt != no) {
            EXPECT_EQ(Word(bytes + row.annotationAt),
                      row.annotation ? row.annotation->m_valid : 0u);
        }
        EXPECT_TRUE(m_pool->MemoryDeallocate(p));
        EXPECT_TRUE(m_pool->CheckPool());
    }
    EXPECT_EQ(Recorder::Texts(), "");
}

TEST_F(MemoryDebugPoolTest, FillsNewFreedAndMergedBlocks) {
    struct Row {
        unsigned flags;
        unsigned char fresh, freed;
    };
    // With both flags set, zeroing wins over the patterns 0xDB for new and 0xFE for freed memory.
    const Row rows[] = {
        {kMemoryPoolFillBlocks, 0xDB, 0xFE},
        {kMemoryPoolZeroBlocks, 0x00, 0x00},
        {kMemoryPoolFillBlocks | kMemoryPoolZeroBlocks, 0x00, 0x00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        m_pool->Deactivate();
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | row.flags | kMemoryPoolModerateChecking));
        ASSERT_TRUE(m_pool->Activate());
        // 0x55 is none of the expected values, so a byte that matches below was written by the
        // pool and not left over. This has to come before the first allocation, or it would
        // overwrite block headers.
        std::memset(m_arena.Base(), 0x55, 0x1000);
        unsigned char* a = static_cast<unsigned char*>(m_pool->MemoryAllocate(40));
        unsigned char* b = static_cast<unsigned char*>(m_pool->MemoryAllocate(10));
        // Keeps b from merging with the free space behind it, so b stays a free block of its own
        // until a is freed.
        void* guard = m_pool->MemoryAllocate(8);
        for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(b[i], row.fresh) << i;
        std::memset(a, 1, 40);
        std::memset(b, 2, 10);
        ASSERT_TRUE(m_pool->MemoryDeallocate(b));
        // Behind the links (8 bytes) up to the footer (4 bytes) of the 16 user bytes.
        for (unsigned i = 8; i < 12; ++i) EXPECT_EQ(b[i], row.freed) << i;
        ASSERT_TRUE(m_pool->MemoryDeallocate(a));  // merges with b
        MemoryHeader8* merged = Header(a);
        const unsigned user = merged->m_size - 8;
        // The merged block has 48 + 24 = 72 bytes, 64 of them behind the header. Bytes 8 to 59
        // take in b's old header at 40 to 47 and b's old links at 48 to 55, so the merge has to
        // fill those over as well.
        for (unsigned i = 8; i < user - 4; ++i) ASSERT_EQ(a[i], row.freed) << i;
        // An aligned block carves a fragment in front of itself that reads as freed memory.
        void* aligned = m_pool->MemoryAllocateAligned(24, 256);
        ASSERT_NE(aligned, nullptr);
        EXPECT_TRUE(m_pool->CheckPool());
        EXPECT_TRUE(m_pool->MemoryDeallocate(aligned));
        EXPECT_TRUE(m_pool->MemoryDeallocate(guard));
        EXPECT_EQ(Recorder::Texts(), "");
    }
}

TEST_F(MemoryDebugPoolTest, DamagedSentinelIsReportedTwiceAndTheBlockStillFreed) {
    for (MemoryErrorResponse answer : {kMemoryErrorResponseNone, kMemoryErrorResponseContinue}) {
        SCOPED_TRACE(answer);
        m_pool->Deactivate();
        Recorder::Reset();
        Recorder::DefaultAnswer() = answer;
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | kMemoryPoolSentinels));
        ASSERT_TRUE(m_pool->Activate());
        char* p = static_cast<char*>(m_pool->MemoryAllocate(10));
        // Byte 10 is the first one past the user's bytes and, on a little-endian machine, the
        // lowest byte of the sentinel, which turns 0xEEEEEEEE into 0xeeeeee12.
        p[10] = 0x12;
        EXPECT_TRUE(m_pool->MemoryDeallocate(p));
        // The address in the message is the sentinel's, not the block's. The answer changes
        // neither the two reports nor the free.
        const std::string line =
            "Bad signature or sentinel 0xeeeeee12 detected in block " + Hex(p + 10) + ".\n";
        EXPECT_EQ(TextsStarting("Bad signature"), (std::vector<std::string>{line, line}));
        EXPECT_EQ(Recorder::Messages().at(0).reason, kMemoryErrorReasonCorruption);
        EXPECT_EQ(m_pool->GetNetAllocatedCount(), 0u);
    }
}

TEST_F(MemoryDebugPoolTest, PostFreeWritesAtEachLevelAndByCheckPool) {
    struct Row {
        unsigned level;
        size_t onNextAllocation;  // reports made by the next allocation
    };
    // Without a level, or with light checking, the next allocation does not notice the writes.
    // Moderate checking reports each damaged byte, and heavy checking adds a third line that
    // equals the one from CheckPool.
    const Row rows[] = {{0, 0},
                        {kMemoryPoolLightChecking, 0},
                        {kMemoryPoolModerateChecking, 2},
                        {kMemoryPoolHeavyChecking, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        m_pool->Deactivate();
        Recorder::Reset();
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | kMemoryPoolFillBlocks | row.level));
        ASSERT_TRUE(m_pool->Activate());
        char* freed = static_cast<char*>(m_pool->MemoryAllocate(64));
        // Keeps the freed block apart from the free space behind it, so its size in the message
        // stays 64.
        void* guard = m_pool->MemoryAllocate(8);
        ASSERT_TRUE(m_pool->MemoryDeallocate(freed));
        freed[20] = 1;
        freed[30] = 2;
        void* other = m_pool->MemoryAllocate(200);  // cannot take the damaged block
        const std::string prefix = "Post-free write detected in block " + Hex(freed) + " size 64";
        const auto reports = TextsStarting(prefix.c_str());
        ASSERT_EQ(reports.size(), row.onNextAllocation);
        if (row.level == kMemoryPoolModerateChecking) {
            EXPECT_EQ(reports[0], prefix + " at offset 20.\n");
            EXPECT_EQ(reports[1], prefix + " at offset 30.\n");
        }
        if (row.level == kMemoryPoolHeavyChecking) {
            EXPECT_EQ(reports[2], prefix + " at offset 12.\n");
        }
        Recorder::Reset();
        // CheckPool finds the damage whatever the level, even 0, and reports just the first
        // damaged byte. Its offset of 12 is byte 20 less the 8 bytes of links, while the per-byte
        // lines of the allocation check count from the start of the user's bytes.
        EXPECT_FALSE(m_pool->CheckPool());
        EXPECT_EQ(TextsStarting("Post-free"),
                  (std::vector<std::string>{prefix + " at offset 12.\n"}));
        // Covers bytes 8 to 55 and so both writes, without touching the links in front or the
        // footer behind. Otherwise the calls below could run into the damage again.
        std::memset(freed + 8, 0xFE, 48);  // repaired
        m_pool->MemoryDeallocate(other);
        m_pool->MemoryDeallocate(guard);
    }
}

TEST_F(MemoryDebugPoolTest, ChecksumGuardsUnlockedHandleBlocks) {
    Start(kMemoryPoolChecksumBlocks | kMemoryPoolSentinels | kMemoryPoolCompactable |
          kMemoryPoolAnnotate);
    const MemoryAnnotation note("file.cpp", 3, 0);
    const unsigned handle = m_pool->HandleAllocateAnnotated(20, note);
    ASSERT_NE(handle, kMemoryNoHandle);
    char* p = static_cast<char*>(m_pool->HandleGetPointer(handle));
    EXPECT_EQ(m_pool->HandleGetHandle(p), handle);
    EXPECT_TRUE(m_pool->CheckPool());
    ASSERT_EQ(m_pool->HandleLock(handle), p);
    std::memset(p, 7, 20);  // a locked block may be written
    // Unlocking takes the new contents into the checksum, which is why CheckPool passes after the
    // write.
    EXPECT_TRUE(m_pool->HandleUnlock(handle));
    EXPECT_TRUE(m_pool->CheckPool());
    p[3] = 9;  // written while unlocked
    // Locking verifies the checksum first. Here it refuses and returns null, so the caller gets no
    // pointer to the changed data and the test has nothing to unlock. CheckPool then adds the
    // second of the two lines.
    EXPECT_EQ(m_pool->HandleLock(handle), nullptr);
    EXPECT_FALSE(m_pool->CheckPool());
    const std::string line = "Bad checksum detected in block " + Hex(p) + ".\n";
    EXPECT_EQ(TextsStarting("Bad checksum"), (std::vector<std::string>{line, line}));
    Recorder::DefaultAnswer() = kMemoryErrorResponseContinue;
    // Continue overrides the refusal and hands out the block despite the mismatch.
    EXPECT_EQ(m_pool->HandleLock(handle), p);
    EXPECT_TRUE(m_pool->HandleUnlock(handle));
    EXPECT_EQ(m_pool->HandleGetHandle(p), handle);
    EXPECT_TRUE(m_pool->HandleDeallocate(handle));
}

// Handle blocks slide down with their trailers; the space they leave (the free block behind
// them and the arena tail) passes the free-block checks afterwards.
TEST_F(MemoryDebugPoolTest, CompactionMovesTrailersAndFillsWhatItVacates) {
    for (unsigned fill : {unsigned(kMemoryPoolFillBlocks), unsigned(kMemoryPoolZeroBlocks)}) {
        SCOPED_TRACE(fill);
        m_pool->Deactivate();
        Recorder::Reset();
        ASSERT_TRUE(m_pool->SetFlags(0x41004 | fill | kMemoryPoolSentinels |
                                     kMemoryPoolChecksumBlocks | kMemoryPoolCompactable |
                                     kMemoryPoolModerateChecking));
        ASSERT_TRUE(m_pool->Activate());
        const unsigned gone = m_pool->HandleAllocate(200);
        const unsigned kept = m_pool->HandleAllocate(40);
        const unsigned last = m_pool->HandleAllocate(40);
        char* before = static_cast<char*>(m_pool->HandleLock(kept));
        ASSERT_NE(before, nullptr);
        std::memset(before, 0x5A, 40);
        ASSERT_TRUE(m_pool->HandleUnlock(kept));
        ASSERT_TRUE(m_pool->HandleDeallocate(gone));
        ASSERT_TRUE(m_pool->Compact());
        char* after = static_cast<char*>(m_pool->HandleGetPointer(kept));
        ASSERT_LT(after, before);
        EXPECT_EQ(std::string(after, 40), std::string(40, '\x5A'));
        EXPECT_EQ(Word(after + 40), 0xEEEEEEEEu) << "the sentinel moved along";
        const unsigned char expected = fill == kMemoryPoolZeroBlocks ? 0x00 : 0xFE;
        // This address belongs to no block any more and is read as plain arena memory. The
        // 200-byte gap is wider than both 40-byte blocks with their headers and trailers, so
        // neither of them reaches this far after sliding down.
        EXPECT_EQ(static_cast<unsigned char>(before[0]), expected) << "vacated space is filled";
        EXPECT_TRUE(m_pool->CheckPool());
        void* probe = m_pool->MemoryAllocate(16);  // moderate check over the free blocks
        EXPECT_EQ(TextsStarting("Post-free"), std::vector<std::string>{});
        ASSERT_TRUE(m_pool->HandleLock(kept)) << "the checksum still holds";
        EXPECT_TRUE(m_pool->HandleUnlock(kept));
        m_pool->MemoryDeallocate(probe);
        m_pool->HandleDeallocate(kept);
        m_pool->HandleDeallocate(last);
    }
}

TEST_F(MemoryDebugPoolTest, TrackerLinesAndMonitorEvents) {
    Start(kMemoryPoolTrackMemory | kMemoryPoolAnnotate);
    struct Event {
        unsigned kind;
        void* address;
        unsigned size;
    };
    // Static, so the lambda can use it without a capture and still convert to a plain callback
    // pointer. Clearing it matters when the test runs more than once in a process.
    static std::vector<Event> events;
    events.clear();
    auto record = [](const MemoryInformation* info, const MemoryCriteria*, void* user) {
        EXPECT_EQ(user, &events);
        events.push_back({info->m_flags & 0x7F, info->m_address, info->m_size});
        return true;
    };
    ASSERT_TRUE(m_pool->MonitorPool(record, MemoryCriteria(), &events));
    void* plain = m_pool->MemoryAllocate(16);
    const MemoryAnnotation note("reader.cpp", 77, 0);
    void* noted = m_pool->MemoryAllocateAnnotated(5, note);
    void* grown = m_pool->MemoryReallocate(plain, 300);
    m_pool->MemoryDeallocateAnnotated(noted, note);
    // Ends the monitoring before the last free, so five events stand against six tracker lines.
    ASSERT_TRUE(m_pool->MonitorPool(nullptr, MemoryCriteria(), nullptr));
    m_pool->MemoryDeallocate(grown);
    // A reallocation gives two lines with a blank kind, the old block first. The fifth field does
    // not fall when blocks are freed, so it is no count of live blocks; the sixth is the pool's
    // object ID. File and line follow where the call had an annotation.
    const std::string expected = "A," + Hex(plain) + ",16,8,1,7\n" + "A," + Hex(noted) +
                                 ",5,8,2,7,reader.cpp,77\n" + " ," + Hex(plain) + ",16,8,2,7\n" +
                                 " ," + Hex(grown) + ",300,8,4,7\n" + "D," + Hex(noted) +
                                 ",5,8,4,7,reader.cpp,77\n" + "D," + Hex(grown) + ",300,8,5,7\n";
    EXPECT_EQ(Recorder::Texts(), expected);
    for (const memory_test::Message& m : Recorder::Messages())
        EXPECT_EQ(m.severity, kMemorySeverityDisplay);
    ASSERT_EQ(events.size(), 5u);
    // The reallocation accounts for two events, 6 for the old block and 3 for the new one with its
    // 300 bytes. 1 stands for an allocation and 4 for a free.
    const unsigned kinds[] = {1, 1, 6, 3, 4};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
    EXPECT_EQ(events[3].size, 300u);
}

TEST_F(MemoryDebugPoolTest, ReallocationKeepsDataAndRefreshesTheTrailer) {
    Start(kMemoryPoolFillBlocks | kMemoryPoolSentinels | kMemoryPoolChecksumBlocks |
          kMemoryPoolHeavyChecking);
    char* p = static_cast<char*>(m_pool->MemoryAllocate(40));
    std::memset(p, 'x', 40);
    char* small = static_cast<char*>(m_pool->MemoryReallocate(p, 12));
    EXPECT_EQ(small, p);  // shrinks in place, the tail goes back filled
    // The sentinel follows the new end, from offset 40 to 12.
    EXPECT_EQ(Word(small + 12), 0xEEEEEEEEu);
    void* guard = m_pool->MemoryAllocate(8);
    char* big = static_cast<char*>(m_pool->MemoryReallocate(small, 100));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::string(big, 12), std::string(12, 'x'));
    // Bytes 12 to 39 held 'x' before the shrink. They must read 0xDB like the rest of the added
    // part, so growing carries over just the 12 bytes the block still owned.
    for (unsigned i = 12; i < 100; ++i) ASSERT_EQ(static_cast<unsigned char>(big[i]), 0xDB) << i;
    EXPECT_EQ(Word(big + 100), 0xEEEEEEEEu);
    EXPECT_EQ(m_pool->GetMemorySize(big), 100u);
    EXPECT_EQ(m_pool->GetNetAllocatedCount(), 2u);
    EXPECT_TRUE(m_pool->CheckPool());
    EXPECT_TRUE(m_pool->MemoryDeallocate(big));
    EXPECT_TRUE(m_pool->MemoryDeallocate(guard));
    EXPECT_EQ(Recorder::Texts(), "");
}

TEST_F(MemoryDebugPoolTest, WalksSearchesAndDisplays) {
    Start(kMemoryPoolAnnotate);
    struct Row {
        MemoryWalkCallback callback;
        MemoryCriteria criteria;
        bool result;
        unsigned visited;
    };
    // Static so that both lambdas can count without a capture; the loop sets it back to 0 for each
    // row.
    static unsigned visited;
    auto stop = [](const MemoryInformation*, const MemoryCriteria*, void*) {
        ++visited;
        return false;
    };
    auto count = [](const MemoryInformation*, const MemoryCriteria*, void*) {
        ++visited;
        return true;
    };
    const MemoryAnnotation note("walk.cpp", 9, 0);
    void* first = m_pool->MemoryAllocateAnnotated(32, note);
    void* second = m_pool->MemoryAllocate(48);
    void* third = m_pool->MemoryAllocate(16);
    m_pool->MemoryDeallocate(second);
    // A walk returns false when the callback is null or stops it, and true when it runs to its
    // end, even without a match. The freed second block is visited too, which makes three; third
    // lies behind it and keeps it separate. Criteria of 1 leave the two allocated blocks.
    const Row rows[] = {
        {stop, MemoryCriteria(), false, 1},
        {nullptr, MemoryCriteria(), false, 0},
        {count, MemoryCriteria(), true, 3},
        {count, MemoryCriteria(1, nullptr, 0, 0, 0), true, 2},
        {stop, MemoryCriteria(kMemoryCriteriaSizeEqual, nullptr, 999, 0, 0), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.visited);
        visited = 0;
        EXPECT_EQ(m_pool->WalkPool(row.callback, row.criteria, nullptr), row.result);
        EXPECT_EQ(visited, row.visited);
    }
    MemoryInformation info;
    ASSERT_TRUE(m_pool->FindMemoryBlock(MemoryCriteria(), info));
    EXPECT_EQ(info.m_address, first);
    EXPECT_EQ(info.m_size, 32u);
    ASSERT_TRUE(info.m_flags & kMemoryInformationAnnotation);
    EXPECT_STREQ(info.m_annotation.m_file, "walk.cpp");
    EXPECT_EQ(info.m_annotation.m_line, 9u);
    EXPECT_EQ(info.m_flags, 0x1B81u) << "a walk's record carries no ordinal";
    ASSERT_TRUE(m_pool->FindMemoryBlock(MemoryCriteria(4, nullptr, 0, 0, 0), info));
    EXPECT_EQ(info.m_address, second);
    // The low bits tell a free block, 4, from an allocated one, 1. The difference between 0x1B81
    // for first and 0xB81 for third is the annotation bit, 0x1000.
    EXPECT_EQ(info.m_flags, 0xB84u);
    ASSERT_TRUE(m_pool->FindMemoryBlock(
        MemoryCriteria(1 | kMemoryCriteriaAddressEqual, third, 0, 0, 0), info));
    EXPECT_EQ(info.m_flags, 0xB81u) << "no annotation was given";
    EXPECT_FALSE(
        m_pool->FindMemoryBlock(MemoryCriteria(kMemoryCriteriaSizeEqual, nullptr, 5, 0, 0), info));
    MemoryInformation asked;
    ASSERT_TRUE(m_pool->GetMemoryInformation(third, asked));
    EXPECT_FALSE(asked.m_flags & kMemoryInformationAnnotation);
    ASSERT_TRUE(m_pool->GetMemoryInformation(first, asked));
    EXPECT_EQ(asked.m_annotation.m_line, 9u);

    Recorder::Reset();
    EXPECT_TRUE(m_pool->DisplayMemoryInformation(MemoryCriteria(1, nullptr, 0, 0, 0), "#a #s\n"));
    ASSERT_EQ(Recorder::Messages().size(), 2u);
    EXPECT_EQ(Recorder::Messages()[0].severity, kMemorySeverityDisplay);
    // Deactivating with blocks out lists them after the count line.
    Recorder::Reset();
    // Two blocks are still out, so the call returns false and gives one count line and one line
    // per block.
    EXPECT_FALSE(m_pool->Deactivate());
    ASSERT_EQ(Recorder::Messages().size(), 3u);
    EXPECT_EQ(Recorder::Messages()[0].text,
              "Deactivating pool Debug with 2 outstanding allocations:\n");
}

TEST_F(MemoryDebugPoolTest, FlagsKeptAndRefused) {
    EXPECT_EQ(m_pool->GetFlags() & 0x389E0u, 0u);  // every debugging feature starts off
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolLightChecking, true));
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolModerateChecking, true));
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolHeavyChecking, true));
    // The three checking levels exclude one another: setting one clears the other two. Clearing
    // heavy leaves no level at all instead of falling back to moderate.
    EXPECT_EQ(m_pool->GetFlags() & 0x38000u, kMemoryPoolHeavyChecking);
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolHeavyChecking, false));
    EXPECT_EQ(m_pool->GetFlags() & 0x38000u, 0u);
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolTrackMemory, true));
    EXPECT_TRUE(m_pool->IsFlag(kMemoryPoolTrackMemory | kMemoryPoolUseLock));
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolTrackMemory, false));
    ASSERT_TRUE(m_pool->Activate());
    // This one block is what makes the refusals below happen. Once it is freed, the pool accepts
    // kMemoryPoolSentinels while still active, so what counts is whether blocks are out.
    void* p = m_pool->MemoryAllocate(8);
    for (unsigned flag : {kMemoryPoolSentinels, kMemoryPoolChecksumBlocks, kMemoryPoolAnnotate,
                          kMemoryPoolCompactable}) {
        SCOPED_TRACE(flag);
        Recorder::Reset();
        EXPECT_FALSE(m_pool->SetFlag(flag, true));
        EXPECT_FALSE(m_pool->SetFlags(m_pool->GetFlags() | flag));
        EXPECT_FALSE(m_pool->IsFlag(flag));
        // One message comes from SetFlag and one from SetFlags, so neither way gets around the
        // rule.
        ASSERT_EQ(Recorder::Messages().size(), 2u);
        EXPECT_EQ(Recorder::Messages()[0].reason, kMemoryErrorReasonNotDeactivated);
        EXPECT_EQ(Recorder::Messages()[0].text,
                  "Attempted to change an option flag that can only be changed when "
                  "deactivated.\n");
    }
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolFillBlocks, true));  // does not shape the trailer
    m_pool->MemoryDeallocate(p);
    EXPECT_TRUE(m_pool->SetFlag(kMemoryPoolSentinels, true));
}

TEST_F(MemoryDebugPoolTest, MasterCreatesTheTypeByName) {
    // The name comes first and the type second. The name can be chosen freely, while the type
    // decides which pool is made.
    MemoryPool* pool = g_pMemoryMaster->CreateMemoryPool("Checked", "MemoryPoolDefaultDebug", 42);
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->GetTypeName(), "MemoryPoolDefaultDebug");
    EXPECT_TRUE(pool->SetFlag(kMemoryPoolSentinels, true));
    EXPECT_TRUE(pool->IsFlag(kMemoryPoolSentinels));
    EXPECT_STREQ(pool->GetDefaultFormatSpecifier(), "#e #a(#'%d's) #f(#l)#[\n    #m+#j]c\n");
    EXPECT_TRUE(pool->SetDefaultFormatSpecifier("#a\n"));
    EXPECT_STREQ(pool->GetDefaultFormatSpecifier(), "#a\n");
}

}  // namespace
