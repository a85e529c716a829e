// System arenas with and without a system callback, the bootstrap pool and base objects.
#include <gtest/gtest.h>

#include <cstring>

#include "memory_test_support.h"

namespace {

using namespace Memory;
using memory_test::MemoryLibraryTest;
using memory_test::Recorder;

using MemorySystemTest = MemoryLibraryTest;

TEST_F(MemorySystemTest, RoundUpToRegion) {
    // Each row holds a size and the same size after rounding. Regions are 0x10000 bytes; 0 and
    // exact multiples stay as they are. The call changes its argument in place.
    const unsigned rows[][2] = {{0, 0}, {1, 0x10000}, {0x10000, 0x10000}, {0x10001, 0x20000}};
    for (const auto& row : rows) {
        unsigned size = row[0];
        MemorySystem::RoundUpToRegion(size);
        EXPECT_EQ(size, row[1]) << row[0];
    }
}

TEST_F(MemorySystemTest, WithoutCallbackArenasAreLowHeapBlocksAndCommitIsBookkeeping) {
    MemorySystem system;
    MemoryPagerArenaItem item;
    EXPECT_FALSE(system.SupportsArenaExtension());
    // Without a callback there is no way to ask for a given address, so both calls that reserve in
    // a particular place are refused.
    EXPECT_FALSE(system.ReserveArena(item, reinterpret_cast<void*>(uintptr_t(0x100000)), 0x10000));
    EXPECT_FALSE(system.ReserveCheckArena(item, nullptr, 0x10000));
    ASSERT_TRUE(system.ReserveArena(item, 0x10000));
    EXPECT_TRUE(MemoryFitsAddressWord(item.m_base, item.m_reservedSize))
        << "arenas lie below 4 GiB";
    EXPECT_EQ(item.m_flags, kMemoryPagerArenaReserved);
    EXPECT_EQ(system.m_reservedTotal, 0x10000u);
    // The whole arena can be written before any commit, because it is an ordinary heap block and
    // commit only keeps figures.
    std::memset(item.m_base, 1, item.m_reservedSize);
    char* base = static_cast<char*>(item.m_base);
    EXPECT_FALSE(system.ReserveExtendArena(item, base + 0x10000, 0x1000));
    EXPECT_FALSE(system.TrimArena(item, 0x1000));

    struct Step {
        bool commit;
        unsigned offset, size;
        unsigned committedAfter;
    };
    // The item records committed memory as one length counted from its base, so it changes only
    // when a step touches the end of that length. The third step would reach 0x4000 + 0x20000 =
    // 0x24000 and is held to the reserved 0x10000; the fourth cuts 0x10000 back to 0x8000.
    const Step steps[] = {
        {true, 0, 0x4000, 0x4000},         // at the end
        {true, 0x8000, 0x1000, 0x4000},    // elsewhere: total only
        {true, 0x4000, 0x20000, 0x10000},  // past the size: capped
        {false, 0x8000, 0x8000, 0x8000},   // reaches the end: cut back
        {false, 0x1000, 0x1000, 0x8000},   // elsewhere
    };
    uint64_t total = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offset);
        bool ok = s.commit ? system.CommitArena(item, base + s.offset, s.size)
                           : system.DecommitArena(item, base + s.offset, s.size);
        EXPECT_TRUE(ok);
        // Negating the unsigned 64-bit size wraps, and adding it therefore subtracts. The system
        // total counts each step at its full size, so it runs 0x4000, 0x5000, 0x25000, 0x1D000,
        // 0x1C000, whatever the item's own length does.
        total += s.commit ? s.size : -uint64_t(s.size);
        EXPECT_EQ(item.m_committedSize, s.committedAfter);
        EXPECT_EQ(system.m_committedTotal, total);
    }
    EXPECT_TRUE(system.UnreserveArena(item));
    EXPECT_EQ(item.m_base, nullptr);
    EXPECT_EQ(system.m_reservedTotal, 0u);
    // Releasing the item again fails and leaves the total at zero instead of taking the size off
    // twice.
    EXPECT_FALSE(system.UnreserveArena(item)) << "an empty item";
    EXPECT_EQ(system.m_reservedTotal, 0u);
}

// The system callback is a plain function and can carry no state of its own, so its log and its
// refusal switch live outside it.
std::vector<unsigned>& Operations() {
    static std::vector<unsigned> operations;
    return operations;
}
bool g_refuse = false;
int FakeSystem(unsigned operation, void** address, unsigned) {
    // The operation is logged before the refusal check, so refused calls appear in the log as
    // well.
    Operations().push_back(operation);
    if (g_refuse) return 0;
    // Only a reservation that names no address is given one. No memory stands behind 0x40000000,
    // so a test using this callback must not write to its arena.
    if (operation == kMemorySystemReserve && *address == nullptr)
        *address = reinterpret_cast<void*>(uintptr_t(0x40000000));
    return 1;
}

TEST_F(MemorySystemTest, WithCallbackEveryOperationGoesThroughItAndFailuresReportWhenEnabled) {
    MemorySetSystemCallback(FakeSystem);
    // The system is never told about this object. The first base object alive becomes the default
    // reporter, and the system's debug reports reach the Recorder through it.
    MemoryBaseVirtual reporter;
    reporter.SetMemoryErrorCallback(Recorder::Callback);
    MemorySystem system;
    MemoryPagerArenaItem item;
    Operations().clear();
    g_refuse = false;
    EXPECT_TRUE(system.SupportsArenaExtension());
    ASSERT_TRUE(system.ReserveArena(item, 0x20000));
    EXPECT_EQ(item.m_base, reinterpret_cast<void*>(uintptr_t(0x40000000)));
    char* base = static_cast<char*>(item.m_base);
    EXPECT_TRUE(system.ReserveExtendArena(item, base + 0x20000, 0x10000));
    EXPECT_EQ(item.m_reservedSize, 0x30000u);
    EXPECT_FALSE(system.ReserveExtendArena(item, base + 0x1000, 0x10000)) << "not at the end";
    EXPECT_TRUE(system.CommitArena(item, base, 0x30000));
    // Trimming takes 0x10000 off the end. Since 0x30000 bytes were committed, the committed size
    // falls with the reserved size, as it may not exceed it.
    EXPECT_TRUE(system.TrimArena(item, 0x10000));
    EXPECT_EQ(item.m_reservedSize, 0x20000u);
    EXPECT_EQ(item.m_committedSize, 0x20000u);
    // The log holds five distinct operations. The two extension requests would have logged the
    // same one twice, so the request away from the arena's end was refused without asking the
    // callback.
    EXPECT_EQ(Operations(), (std::vector<unsigned>{0, 2, 1, 3, 6}));

    // From here the callback answers 0 to everything. The first failure shows in the return value
    // alone; after EnableDebugError each failure also sends a message naming the method that
    // failed.
    g_refuse = true;
    EXPECT_FALSE(system.CommitArena(item, base, 0x1000));
    EXPECT_TRUE(Recorder::Messages().empty()) << "debug reports are off";
    system.EnableDebugError(true);
    EXPECT_FALSE(system.DecommitArena(item, base, 0x1000));
    EXPECT_FALSE(system.UnreserveArena(item));
    EXPECT_EQ(item.m_reservedSize, 0x20000u) << "a refused release keeps the item";
    ASSERT_EQ(Recorder::Messages().size(), 2u);
    EXPECT_EQ(Recorder::Messages()[0].text, "DecommitArena");
    EXPECT_EQ(Recorder::Messages()[0].severity, 3u);
    EXPECT_EQ(Recorder::Messages()[0].info.m_flags, 0x180u);
    EXPECT_EQ(Recorder::Messages()[1].text, "UnreserveArena");
    // Because the refused release kept the item intact, the same item can be released once the
    // callback agrees again.
    g_refuse = false;
    EXPECT_TRUE(system.UnreserveArena(item));
}

TEST_F(MemorySystemTest, RuntimeHeapIsLowWithoutCallbacks) {
    void* block = MemorySystem::RuntimeAllocate(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(MemoryFitsAddressWord(block, 100));
    // The block grows from 100 to 131072 bytes and the pointer is replaced, since the old one may
    // no longer be valid.
    block = MemorySystem::RuntimeReallocate(block, 0x20000);
    ASSERT_NE(block, nullptr);
    MemorySystem::RuntimeDeallocate(block);
}

TEST_F(MemorySystemTest, BootstrapPoolAnswersNotSupported) {
    MemoryPool* pool = MemoryGetBootstrapMemoryPool();
    EXPECT_EQ(pool, MemoryGetBootstrapMemoryPool());
    EXPECT_STREQ(pool->GetTypeName(), "MemoryPoolBootstrap");
    // Figures this pool does not keep come back as 0xFFFFFFFF, and a refused handle has the same
    // value; the arena count is a plain 0. Allocation itself does work, as the blocks below show.
    EXPECT_EQ(pool->GetSize(), 0xFFFFFFFFu);
    EXPECT_EQ(pool->GetArenaCount(), 0u);
    EXPECT_EQ(pool->GetNetAllocatedCount(), 0xFFFFFFFFu);
    EXPECT_EQ(pool->HandleAllocate(8), 0xFFFFFFFFu);
    EXPECT_FALSE(pool->DisplayStatisticsShort(true));
    EXPECT_TRUE(pool->Lock());
    void* block = pool->MemoryAllocateAligned(10, 64);
    ASSERT_NE(block, nullptr);
    block = pool->MemoryReallocate(block, 100);
    EXPECT_TRUE(pool->MemoryDeallocate(block));
    char out[4] = "xyz";
    // The buffer starts as "xyz", so an empty result shows that the call wrote a terminator and
    // did not leave the old text in place.
    EXPECT_STREQ(pool->FormatMemoryMessage(out, 3, g_emptyMemoryInformation, "#a"), "");

    // Its light messager passes the format text as it is.
    pool->SetMemoryErrorCallback(Recorder::Callback);
    pool->FormattedMessage(2, "out of %d", 5);
    ASSERT_EQ(Recorder::Messages().size(), 1u);
    EXPECT_EQ(Recorder::Messages()[0].text, "out of %d");
    // This pool is shared by the whole process, so the callback is taken off again before other
    // tests use it.
    pool->SetMemoryErrorCallback(nullptr);

    MemoryPoolBootstrap other;
    MemorySetBootstrapMemoryPool(&other);
    EXPECT_EQ(MemoryGetBootstrapMemoryPool(), &other);
    // The replacement is a local object. The global pointer has to drop it before this body ends
    // or it would dangle.
    MemorySetBootstrapMemoryPool(nullptr);
}

// One counter serves both callbacks, so a block that is allocated and freed adds two.
int g_bootstrapCalls = 0;
void* CountingAllocate(unsigned size) {
    ++g_bootstrapCalls;
    return std::malloc(size);
}
void CountingFree(void* p) {
    ++g_bootstrapCalls;
    std::free(p);
}

TEST_F(MemorySystemTest, LibraryObjectsComeFromTheBootstrapCallbacks) {
    MemorySetBootstrapCallbacks(CountingAllocate, nullptr, CountingFree);
    g_bootstrapCalls = 0;
    MemoryBaseVirtual* object = new MemoryBaseVirtual;
    EXPECT_TRUE(object->SetName("name"));
    // One call allocates the object and one the copy of its name.
    EXPECT_EQ(g_bootstrapCalls, 2);
    object->IncrementReference();
    // The count goes from 1 to 2 and back, which frees nothing. The next decrement reaches zero
    // and releases both blocks.
    object->DecrementReference();
    EXPECT_EQ(object->GetReferenceCount(), 1u);
    object->DecrementReference();
    EXPECT_EQ(g_bootstrapCalls, 4) << "name and object freed";
    // Deleting null must not reach the free callback, so the counter stays at 4.
    MemoryNewBootstrap::operator delete(nullptr);
    EXPECT_EQ(g_bootstrapCalls, 4);
    // A null text yields an allocated empty string, not null, and the caller has to free it like
    // any other.
    char* empty = MemoryPoolBootstrapStringAllocate(nullptr);
    EXPECT_STREQ(empty, "");
    MemoryPoolBootstrapDeallocate(empty);
}

TEST_F(MemorySystemTest, BaseObjectFlagsNamesAndDefaultReporter) {
    MemoryBaseVirtual first;
    EXPECT_EQ(g_pDefaultErrorReportingObject, &first);
    {
        MemoryBaseVirtual second;
        // A later object does not take over as default reporter while the first one lives.
        EXPECT_EQ(g_pDefaultErrorReportingObject, &first);
        EXPECT_STREQ(second.GetName(), "");
        EXPECT_TRUE(second.SetName(nullptr));
        EXPECT_TRUE(second.SetName("abc"));
        EXPECT_TRUE(second.MatchName("abc"));
        EXPECT_TRUE(second.MatchClass("MemoryBaseVirtual"));
        EXPECT_EQ(second.GetObjectID(), 0xFFFFFFFCu);
        EXPECT_EQ(second.GetObjectIndex(), 0xFFFFFFFFu);
        second.SetFlag(0x1, true);
        // IsFlag asks whether all the given bits are set. An empty mask is therefore true, and 0x3
        // is false while only 0x1 is set.
        EXPECT_TRUE(second.IsFlag(0));
        EXPECT_FALSE(second.IsFlag(0x3));
        EXPECT_FALSE(second.Lock());
    }
    char names[kMemoryFlagsStringSize];
    // 0x1005 is 0x1 + 0x4 + 0x1000, and the names are joined by single spaces in order of rising
    // bit value.
    EXPECT_STREQ(MemoryPoolFlagsString(names, 0x1005), "Activated UseLock ErrorMessages");
    // Bits without a name add no text, not even a separator.
    for (unsigned none : {0u, 0x10u, 0x100000u})
        EXPECT_STREQ(MemoryPoolFlagsString(names, none), "");
    // With every bit set the text reaches its full length, which the buffer must be able to hold.
    EXPECT_STREQ(MemoryPoolFlagsString(names, 0xFFFFFFFFu),
                 "Activated FixedSize UseLock LockDisabled ZeroBlocks FillBlocks ChecksumBlocks "
                 "Sentinels DelayFree Annotate TrackMemory ErrorMessages WarningMessages "
                 "InformationalMessages LightChecking ModerateChecking HeavyChecking "
                 "UpdateStatistics Compactable");
    EXPECT_STREQ(MemoryLookUpString(0x80000, g_memoryPoolFlagStringDictionary), "Compactable");
    EXPECT_EQ(MemoryLookUpString(0x10, g_memoryPoolFlagStringDictionary), nullptr);
}

TEST_F(MemorySystemTest, LockIsASemaphoreOnlyWhileActive) {
    MemoryLock lock;
    // Before activation there is no semaphore, so locking fails instead of blocking.
    EXPECT_FALSE(lock.Lock());
    ASSERT_TRUE(lock.Activate());
    const KivUID id = lock.m_semaphore;
    EXPECT_TRUE(lock.Activate());
    EXPECT_EQ(lock.m_semaphore, id) << "a second activation keeps the semaphore";
    EXPECT_TRUE(lock.Lock());
    // The thread that holds the lock is refused too. A blocking Lock in this place would wait for
    // itself, which is why the test polls.
    EXPECT_FALSE(lock.Poll()) << "not re-entrant";
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(lock.Poll());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(lock.Deactivate());
    EXPECT_FALSE(lock.Unlock());
    // Deactivating twice succeeds, though an Unlock in between fails.
    EXPECT_TRUE(lock.Deactivate());
}

struct Item {
    char bytes[28];
};

TEST_F(MemorySystemTest, ArrayNewKeepsTheElementsAligned) {
    memory_test::LowArena arena(0x10000);
    auto* pool = NewPool(arena);
    struct Row {
        unsigned alignment;
        int cookie;
        unsigned offset;
    };
    // The elements begin after the cookie, so p + cookie is what must be aligned. For alignment 16
    // and cookie 4, p lies 12 bytes into the block: 12 + 4 = 16. For 64 and 8 it is 56 + 8 = 64.
    // Alignments up to 8 need no shift.
    for (const Row& row : {Row{16, 4, 12}, Row{4, 8, 0}, Row{4, 4, 0}, Row{64, 8, 56}}) {
        SCOPED_TRACE(row.alignment);
        char* p = static_cast<char*>(operator new[](100, pool, row.alignment, row.cookie));
        ASSERT_NE(p, nullptr);
        char* block = p - row.offset;
        EXPECT_TRUE(pool->IsMemoryOwner(block));
        if (row.alignment > 8) {
            EXPECT_EQ(uintptr_t(p + row.cookie) % row.alignment, 0u);
        }
        const unsigned before = pool->GetNetAllocatedCount();
        // The delete operator receives the address of the elements, not p. It has to work back
        // over the cookie and the shift to find the block the pool handed out.
        operator delete[](p + row.cookie, pool, row.alignment, row.cookie);
        EXPECT_EQ(pool->GetNetAllocatedCount(), before - 1);
    }
    // A size beyond the pool's 32-bit word fails through the out-of-memory report.
    EXPECT_EQ(operator new[](size_t(0x100000000ull), pool, 16, 4), nullptr);
    // Cut to 32 bits, 0x100000000 would become 0 and pass for a tiny request; the size-limit
    // report shows that it was caught before that.
    ASSERT_FALSE(Recorder::Messages().empty());
    EXPECT_EQ(Recorder::Messages().back().reason, kMemoryErrorReasonSizeLimit);
    // The pool is released while its arena, a local of this body, still exists.
    pool->DecrementReference();
}

}  // namespace
