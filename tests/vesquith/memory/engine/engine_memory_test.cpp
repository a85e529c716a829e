// The engine memory manager, the allocator wrapper, the allocator stack and item pools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <semaphore>
#include <sstream>
#include <thread>
#include <vector>

#include "Fp/FwMem.h"
#include "Fp/FwMemAllocator.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Memory/NukMemAllocatorWrapper.h"
#include "Memory/PoolAllocator.h"
#include "common/device_folder.h"
#include "memory/memory_master.h"

// The program's C-heap size setting, which the manager reads; the reader defines the same.
extern "C" KivUInt32 kivLibcHeapSize;
// 0x8000000 is 128 MiB. The system pool size expected below, 0x7600000, is 0xA00000 (10 MiB) less,
// so a change here has to be carried over to that check.
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// Each test builds its own manager and leaves the library's globals as it found them.
class EngineMemoryTest : public ::testing::Test {
protected:
    // The manager goes first, while the master still exists. The global is emptied before the
    // master's reference is dropped, so it does not point to a destroyed object. A test that has
    // already reset the manager does no harm, since resetting an empty unique_ptr does nothing.
    void TearDown() override {
        manager.reset();
        if (Memory::MemoryMaster* master = Memory::g_pMemoryMaster.Peek()) {
            Memory::g_pMemoryMaster.Set(nullptr);
            master->DecrementReference();
        }
        Memory::g_pDefaultErrorReportingObject = nullptr;
    }
    // Built anew for each test, before its body runs. Tests may reset it early to look at the
    // teardown.
    std::unique_ptr<MemManager> manager = std::make_unique<MemManager>();
};

TEST_F(EngineMemoryTest, ConstructionRoutesFwMemIntoTheSystemPool) {
    EXPECT_EQ(MemManager::ms_pSingleton, manager.get());
    Memory::MemoryPool* system = manager->GetSystemPool();
    EXPECT_STREQ(system->GetName(), "SystemPool");
    EXPECT_EQ(system->GetObjectID(), 1u);
    EXPECT_EQ(system->GetSize(), 0x7600000u);
    EXPECT_TRUE(system->IsFlag(Memory::kMemoryPoolFixedSize | Memory::kMemoryPoolActivated));
    // There is no separate UI pool: the getter gives the system pool, and DedicatedUiPool
    // therefore answers false.
    EXPECT_EQ(manager->GetUiPool(), system);
    EXPECT_FALSE(manager->DedicatedUiPool());
    Memory::MemoryPool* media = manager->GetMediaCachePool();
    EXPECT_STREQ(media->GetName(), "MediaCachePool");
    // 0x4000000 is the 67108864 that the printed summaries and error texts below spell out.
    EXPECT_EQ(media->GetSize(), 0x4000000u);
    EXPECT_EQ(media->GetParentPool(), system);
    EXPECT_EQ(system->GetIndexedChildPool(0), media);
    ASSERT_NE(FwMemAllocator::ms_pSingleton, nullptr);
    EXPECT_STREQ(FwMemAllocator::ms_pSingleton->GetTag(), "FwMemAllocator Default");
    // The allocator object itself lives in the system pool, so it has to be gone before that pool
    // is.
    EXPECT_TRUE(system->IsMemoryOwner(FwMemAllocator::ms_pSingleton));
    void* block = FwMem::CallAllocCallback(1000, 64, "f.cpp", 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(uintptr_t(block) % 64, 0u);
    EXPECT_EQ(system->GetOwningMemoryPool(block), system);
    // A null pool stands for the system pool in this call.
    EXPECT_EQ(manager->GetLargestAvailableBlockSize(nullptr),
              system->GetLargestAvailableBlockSize());
    FwMem::CallFreeCallback(block);
    // Naming a pool sends the block there, and the system pool, asked for the owner, finds it in
    // its child.
    void* media_block = manager->Alloc(media, 4096, 16, "x.cpp", 1);
    EXPECT_EQ(system->GetOwningMemoryPool(media_block), media);
    manager->Free(media, media_block);
}

TEST_F(EngineMemoryTest, TeardownGivesEverythingBack) {
    Memory::MemoryPool* system = manager->GetSystemPool();
    // The extra reference keeps the pool object readable once the manager has dropped its own.
    // Without it the checks below would read a destroyed object.
    system->IncrementReference();
    manager.reset();
    EXPECT_EQ(MemManager::ms_pSingleton, nullptr);
    EXPECT_EQ(FwMemAllocator::ms_pSingleton, nullptr);
    EXPECT_FALSE(system->IsFlag(Memory::kMemoryPoolActivated));
    EXPECT_EQ(system->GetChildPoolCount(), 0u);
    system->DecrementReference();
}

// A program that keeps its manager to the end and leaves a block out: the master's exit-time
// teardown reports the block, and the report still finds its pools.
TEST_F(EngineMemoryTest, ExitWithTheManagerAliveEndsCleanly) {
    // The statement runs in a child process, so releasing the manager there leaves this process's
    // manager to TearDown. std::exit is needed because it runs the exit-time teardown. The pattern
    // covers stderr from start to end, so any further line there would fail the test.
    EXPECT_EXIT(
        {
            manager.release();
            std::fprintf(stderr, "left %p\n", FwMem::CallAllocCallback(100, 16, nullptr, 0));
            std::fflush(stdout);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^left 0x[0-9a-f]+\n$");
}

// Runs the function and returns what it printed to stdout. Calls cannot be nested, as googletest
// allows one stdout capture at a time. Failure messages of checks inside the function land in the
// captured text too.
std::string Capture(const std::function<void()>& run) {
    ::testing::internal::CaptureStdout();
    run();
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(EngineMemoryTest, PrintStatsGivesTheCaptionAndTwoSummaries) {
    const std::string text = Capture([&] { manager->PrintStats("OnFailure"); });
    Memory::MemoryPool* s = manager->GetSystemPool();
    std::ostringstream expected;
    // The system pool's figures are read from the pool, since the manager's own blocks are in it.
    // The media pool is untouched, so its figures are fixed: everything free, nothing allocated.
    expected << "\nOnFailure\n=== SystemPool ===\n\tMax: " << int(s->GetSize())
             << "\n\tAlloced: " << int(s->GetNetAllocatedSize())
             << "\n\tFree: " << int(manager->GetFreeSize(s))
             << "\n\tLargest: " << int(s->GetLargestAvailableBlockSize())
             << "\n\tFrag waste: 0\n\tNet high size: " << int(s->GetNetAllocatedSizeHigh())
             << "\n\n=== MediaCachePool ===\n\tMax: 67108864\n\tAlloced: 0\n\tFree: 67108864\n"
             << "\tLargest: 67108864\n\tFrag waste: 0\n\tNet high size: 0\n\n";
    EXPECT_EQ(text, expected.str());
}

TEST_F(EngineMemoryTest, DumpHoldsTheTwoHeaders) {
    kivtest::DeviceFolder folder("memdump");
    const std::string path = folder.Path("MemDump.txt");
    // ms_dumpPath keeps a bare pointer into path, so the usual name has to be put back before path
    // goes out of scope, or later dumps would read freed memory.
    MemManager::ms_dumpPath = path.c_str();
    Capture([&] { manager->PrintIndividualAllocStats(); });
    MemManager::ms_dumpPath = "host0:MemDump.txt";
    // The dump is written under the device path and read back here through the host's path to the
    // same folder.
    std::ifstream in(folder.Host() / "MemDump.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The system pool is not empty, as the FwMemAllocator lives in it, yet no rows follow either
    // header.
    EXPECT_EQ(text.str(),
              "=== SystemPool ===\nHex Address,Address,Size,Tag + Line\n"
              "=== MediaCachePool ===\nHex Address,Address,Size,Tag + Line\n");
}

TEST_F(EngineMemoryTest, ErrorCallbackPrintsAndContinues) {
    Memory::MemoryPool* media = manager->GetMediaCachePool();
    // 0x5000000 is 83886080 bytes, more than the pool's whole 67108864, so the request fails
    // however empty the pool is.
    std::string text = Capture([&] { EXPECT_EQ(media->MemoryAllocate(0x5000000), nullptr); });
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the phrase. Here it must not, while the same form further down expects a match.
    EXPECT_EQ(text.rfind("Memory error (MediaCachePool):  Allocation of 83886080 bytes failed.  "
                         "Out of memory.\n=== MediaCachePool ===\n\tMax: 67108864\n",
                         0),
              std::string::npos)
        << "fixed-size pools report reason 4, not out of memory";
    // The message brings its own full stop and the callback adds another, hence the two dots.
    EXPECT_NE(
        text.find("Memory Error (pool MediaCachePool):  Fixed-size (67108864 bytes) memory pool "
                  "out of memory on request size 83886080.."),
        std::string::npos);
    // The last argument selects the pool named in the text: 4 gives MediaCachePool, while 99
    // matches no pool and prints as unknown.
    Memory::MemoryInformation info(0xF01, nullptr, 77, 0, 0, 4);
    text = Capture([&] {
        EXPECT_EQ(MemoryErrorCb(2, Memory::kMemoryErrorReasonSourceOutOfMemory, info, 0, "x"), 2);
    });
    EXPECT_EQ(
        text.rfind(
            "Memory error (MediaCachePool):  Allocation of 77 bytes failed.  Out of memory.\n", 0),
        0u);
    // The returned action is 2 for severity 3 as well, so an error and a plain message are
    // answered alike.
    text = Capture([&] {
        EXPECT_EQ(MemoryErrorCb(3, 1, Memory::MemoryInformation(0, nullptr, 0, 0, 0, 99), 0,
                                "Null pointer argument.\n"),
                  2);
    });
    EXPECT_EQ(text, "Null pointer argument.\n") << "severity 3 prints its text as it is";
    // Severity 1 is worded as a warning, and the callback adds the full stop and line end to the
    // bare "t".
    text = Capture(
        [&] { MemoryErrorCb(1, 5, Memory::MemoryInformation(0, nullptr, 0, 0, 0, 99), 0, "t"); });
    EXPECT_EQ(text, "Memory Warning (pool unknown):  t.\n");
}

TEST_F(EngineMemoryTest, WrapperExponentsAndReallocation) {
    NukMemAllocatorWrapper wrapper;
    EXPECT_EQ(FwSingleton<NukMemAllocatorWrapper>::ms_pSingleton, &wrapper);
    // Alignments are passed as exponents of two: 4 means 16 and 31 means 0x80000000. From 32 on
    // the result has to be 0, which needs its own case because C++ leaves shifting a 32-bit value
    // that far undefined. 0x104 gives 16 just as 4 does, so the 0x100 bit is ignored.
    const unsigned rows[][2] = {{0, 1}, {4, 16}, {31, 0x80000000u}, {32, 0}, {40, 0}, {0x104, 16}};
    for (const auto& row : rows)
        EXPECT_EQ(NukMemAllocatorWrapper::AlignmentOf(row[0]), row[1]) << row[0];
    // Exponent 6 asks for 64-byte alignment.
    auto* a = static_cast<unsigned char*>(wrapper.Allocate(100, 6, nullptr, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(uintptr_t(a) % 64, 0u);
    std::memset(a, 0x42, 100);
    // Byte 99 is the last of the old block, so finding 0x42 there shows that all 100 bytes were
    // copied into the larger one.
    auto* b = static_cast<unsigned char*>(wrapper.Reallocate(a, 300, 4, nullptr, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[99], 0x42) << "the old contents are carried over";
    // When shrinking, only the new size may be copied; byte 9 is the last that has to survive.
    auto* c = static_cast<unsigned char*>(wrapper.Reallocate(b, 10, 4, nullptr, 0));
    EXPECT_EQ(c[9], 0x42);
    // The next request, close to 2 GiB, is far beyond the pool and meant to fail, so its report is
    // switched off.
    manager->GetSystemPool()->SetFlag(Memory::kMemoryPoolErrorMessages, false);
    EXPECT_EQ(wrapper.Reallocate(c, 0x7FFFFFF0u, 4, nullptr, 0), nullptr);
    EXPECT_EQ(c[0], 0x42) << "a failed reallocation keeps the old block";
    wrapper.Deallocate(c, 10, nullptr, 0);
}

TEST_F(EngineMemoryTest, AllocatorStackPushPopAndBounds) {
    AllocatorStack stack;
    ASSERT_NE(stack.Get(), nullptr);
    EXPECT_STREQ(stack.Get()->GetName(), "AllocatorStackDefaultAllocator");
    void* block = stack.Get()->Alloc(64, 16);
    EXPECT_TRUE(manager->GetSystemPool()->IsMemoryOwner(block)) << "the default goes through FwMem";
    stack.Get()->Free(block);
    // a is tied to the media pool, which shows in the owner of the block it hands out below.
    Allocator a("A", manager->GetMediaCachePool()), b("B");
    stack.Push(&a);
    stack.Push(&b);
    stack.Pop();
    EXPECT_EQ(stack.Get(), &a);
    void* fromMedia = stack.Get()->Alloc(32, 8);
    EXPECT_EQ(manager->GetSystemPool()->GetOwningMemoryPool(fromMedia),
              manager->GetMediaCachePool());
    // Freed while a is still on top, so the block goes back through the allocator that made it.
    stack.Get()->Free(fromMedia);
    stack.Push(&b);
    stack.Push(&b);
    stack.Push(&b);
    // The default allocator, a and three times b make 5. The same allocator may be on the stack
    // more than once.
    EXPECT_EQ(stack.Depth(), 5);
    // A push on a full stack prints a refusal and leaves the depth alone, so the caller must not
    // pop for it.
    std::string text = Capture([&] { stack.Push(&a); });
    EXPECT_EQ(stack.Depth(), 5);
    EXPECT_NE(text.find("refused"), std::string::npos);
    // Four pops take the depth from 5 to 1, leaving the default allocator, which the next pop must
    // not remove.
    for (int i = 0; i < 4; ++i) stack.Pop();
    text = Capture([&] { stack.Pop(); });
    EXPECT_EQ(stack.Depth(), 1) << "the default allocator stays";
    EXPECT_NE(text.find("refused"), std::string::npos);
}

// Every thread has its own stack: what another thread pushes neither shows here nor moves this
// thread's top, in whatever order the two push and pop.
TEST_F(EngineMemoryTest, EachThreadPushesAndPopsOnlyItsOwnAllocators) {
    AllocatorStack stack;
    Allocator* const fallback = stack.Get();
    Allocator mine("Mine"), theirs("Theirs");
    stack.Push(&mine);
    // The two semaphores fix the order: the other thread pushes, this one checks and pops, and
    // only then does the other look again and pop.
    std::binary_semaphore pushed{0}, popped{0};
    // The other thread only stores what it sees. The values are checked after join, when it can no
    // longer write to them.
    Allocator* seenAtStart = nullptr;
    Allocator* seenAfterOurPop = nullptr;
    int depthAtStart = 0;
    std::thread other([&] {
        seenAtStart = stack.Get();
        depthAtStart = stack.Depth();
        stack.Push(&theirs);
        pushed.release();
        popped.acquire();
        seenAfterOurPop = stack.Get();
        stack.Pop();
    });
    pushed.acquire();
    EXPECT_EQ(stack.Get(), &mine);
    EXPECT_EQ(stack.Depth(), 2);
    // Popped while the other thread's push is still in place. With a shared top this would remove
    // theirs and not mine.
    stack.Pop();
    EXPECT_EQ(stack.Get(), fallback);
    popped.release();
    other.join();
    // Mine was pushed before the thread started, yet the new thread begins with the default
    // allocator and depth 1.
    EXPECT_EQ(seenAtStart, fallback);
    EXPECT_EQ(depthAtStart, 1);
    EXPECT_EQ(seenAfterOurPop, &theirs);
    EXPECT_EQ(stack.Get(), fallback);
}

// A thread keeps a record per stack it has pushes on: a stack that went with a push left on it
// leaves nothing to a later stack (even at the same address), and pushes on more stacks than
// the records hold are refused like pushes on a full stack.
TEST_F(EngineMemoryTest, AThreadsRecordsBelongToOneStackEach) {
    Allocator a("A");
    // Kept outside the thread so that the stacks outlive it and are destroyed here after the join.
    std::vector<std::unique_ptr<AllocatorStack>> stacks;
    std::string refused;
    std::thread fresh([&] {  // a thread of its own: no record is taken yet
        auto gone = std::make_unique<AllocatorStack>();
        gone->Push(&a);
        std::thread([&] { gone->Push(&a); }).join();  // another thread's push, left too
        gone.reset();
        // May well get the address just freed, so a record matched by address alone would show the
        // old push as depth 2.
        auto later = std::make_unique<AllocatorStack>();
        EXPECT_EQ(later->Depth(), 1);
        EXPECT_STREQ(later->Get()->GetName(), "AllocatorStackDefaultAllocator");
        later.reset();
        // One stack more than a thread has records for: each earlier push takes a record, and the
        // last finds none left.
        for (int i = 0; i <= AllocatorStack::kStacksPerThread; ++i) {
            stacks.push_back(std::make_unique<AllocatorStack>());
            if (i < AllocatorStack::kStacksPerThread)
                stacks.back()->Push(&a);
            else
                refused = Capture([&] { stacks.back()->Push(&a); });
        }
        EXPECT_EQ(stacks.front()->Get(), &a);
        EXPECT_EQ(stacks[AllocatorStack::kStacksPerThread - 1]->Depth(), 2);
        // The refused push left only the default allocator on this stack.
        EXPECT_EQ(stacks.back()->Depth(), 1);
        EXPECT_NE(refused.find("refused"), std::string::npos);
        // This pop removes the stack's only push, which frees its record for the push that
        // follows.
        stacks.front()->Pop();
        stacks.back()->Push(&a);  // a freed record is taken again
        EXPECT_EQ(stacks.back()->Get(), &a);
    });
    fresh.join();
}

TEST_F(EngineMemoryTest, PoolAllocatorHandsOutItemsLastInFirstOut) {
    // Both thread types have to hand out items in the same way, so all the checks run once for
    // each.
    for (int threadType : {0, 1}) {
        SCOPED_TRACE(threadType);
        PoolAllocator pool("TileImageAllocator", 3, 48, 16, false, threadType, nullptr);
        EXPECT_EQ(pool.GetCount(), 3);
        char* a = static_cast<char*>(pool.Alloc(48, 16));
        char* b = static_cast<char*>(pool.Alloc(10, 8));
        char* c = static_cast<char*>(pool.Alloc(48, 16));
        // Items lie 48 bytes apart with no gap, as 48 is a multiple of the alignment 16. The
        // request for 10 bytes still takes a whole item.
        EXPECT_EQ(b, a + 48);
        EXPECT_EQ(c, a + 96);
        EXPECT_EQ(pool.GetPoolIndex(pool.GetPoolItem(2)), 2);
        // All three items are out, so the fourth request is met with a block from outside the pool
        // and counted as overflow.
        void* overflow = pool.Alloc(48, 16);
        EXPECT_EQ(pool.GetOverflowCount(), 1);
        EXPECT_FALSE(pool.IsFromPool(overflow));
        pool.Free(b);
        pool.Free(a);
        // b was freed first and a last, so a comes back first. Both pointers are in use again and
        // are freed at the end.
        EXPECT_EQ(pool.Alloc(1, 1), a);
        EXPECT_EQ(pool.Alloc(1, 1), b);
        pool.Free(overflow);
        EXPECT_EQ(pool.GetOverflowCount(), 0);
        pool.Free(nullptr);
        // Too big or too strictly aligned for an item: an overflow block of the request's size.
        char* big = static_cast<char*>(pool.Alloc(4096, 16));
        EXPECT_FALSE(pool.IsFromPool(big));
        // With no pool given, overflow blocks come from the system pool. The size must be the
        // request's and not the item's 48, or the memset below would run past the end.
        EXPECT_GE(manager->GetSystemPool()->GetMemorySize(big), 4096u);
        std::memset(big, 1, 4096);
        pool.Free(big);
        void* aligned = pool.Alloc(8, 256);
        EXPECT_EQ(uintptr_t(aligned) % 256, 0u);
        pool.Free(aligned);
        for (void* p : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c)})
            pool.Free(p);
        // The surplus free must not take the count of items handed out below 0.
        pool.Free(a);  // nothing handed out: ignored
        EXPECT_EQ(pool.GetHandedOut(), 0);
    }
}

TEST_F(EngineMemoryTest, PoolAllocatorEdgeSizes) {
    // With no items at all, even a request of the exact item size becomes an overflow block.
    PoolAllocator empty("filterAllocator", 0, 32, 8, false, 1, nullptr);
    void* p = empty.Alloc(32, 8);
    EXPECT_EQ(empty.GetOverflowCount(), 1);
    empty.Free(p);
    manager->GetSystemPool()->SetFlag(Memory::kMemoryPoolErrorMessages, false);
    std::string text;
    {
        ::testing::internal::CaptureStdout();
        // 0x10000 items of 0x10000 bytes come to 4 GiB, which wraps to 0 in 32 bits. A wrapped
        // size would be easy to get and leave items without memory behind them, so the expected
        // count is 0. The capture is done by hand because the pool has to outlive it for that
        // check.
        PoolAllocator huge("VaultImageAllocator", 0x10000, 0x10000, 16, false, 1, nullptr);
        text = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(huge.GetCount(), 0) << "a block that cannot be had leaves no items";
    }
    // The printed message has to name the pool that got no memory.
    EXPECT_NE(text.find("VaultImageAllocator"), std::string::npos);
}

TEST_F(EngineMemoryTest, TwoThreadsShareAnAnyThreadPool) {
    PoolAllocator pool("shared", 64, 32, 8, false, 0, manager->GetMediaCachePool());
    // Each round takes an item, marks it and reads the mark back. If both threads got the same
    // item, one could overwrite the other's mark between the two steps.
    auto work = [&pool](unsigned char mark) {
        for (int i = 0; i < 2000; ++i) {
            auto* p = static_cast<unsigned char*>(pool.Alloc(32, 8));
            ASSERT_NE(p, nullptr);
            p[0] = mark;
            ASSERT_EQ(p[0], mark);
            pool.Free(p);
        }
    };
    // Each thread holds at most one item at a time, so 64 items are plenty and the overflow count
    // must stay 0.
    std::thread one(work, 1), two(work, 2);
    one.join();
    two.join();
    // Read after both joins, when no thread can still change the counts.
    EXPECT_EQ(pool.GetHandedOut(), 0);
    EXPECT_EQ(pool.GetOverflowCount(), 0);
}

}  // namespace
