// FwMem: default callbacks over the C library heap, installed callbacks, the access lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

#include "Fp/FwMem.h"
#include "Fp/FwMemAllocator.h"

namespace {

// A request of 0 bytes must still give a block that is not null and can be freed. Alignment 0 is
// accepted too and is held to 8 bytes. Each block goes back through the address the caller got, so
// the free callback has to find the heap block from that address alone.
TEST(FwMemTest, DefaultCallbacksAlignEveryPowerOfTwoAndKeepTheBlockBehindTheAddress) {
    FwMem::Initialise(nullptr, true);
    for (unsigned alignment : {0u, 1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 256u, 1024u, 4096u}) {
        SCOPED_TRACE(alignment);
        for (unsigned size : {0u, 1u, 100u, 5000u}) {
            auto* block =
                static_cast<unsigned char*>(FwMem::CallAllocCallback(size, alignment, nullptr, 0));
            ASSERT_NE(block, nullptr);
            const unsigned effective = alignment == 0 ? 8 : alignment;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % effective, 0u);
            std::memset(block, 0xA5, size);  // the whole request is usable
            FwMem::CallFreeCallback(block);
        }
    }
    FwMem::Shutdown();
}

// Sizes are 32 bits wide, so adding the alignment wraps: 0xFFFFFFF8 + 16 becomes 8. Without a
// check for this, a tiny block would be returned as if it were almost 4 GB.
TEST(FwMemTest, AWrappingRequestAnswersNullAndFreeOfNullDoesNothing) {
    FwMem::Initialise(nullptr, false);
    EXPECT_EQ(FwMem::CallAllocCallback(0xFFFFFFF8u, 16, nullptr, 0), nullptr);
    EXPECT_EQ(FwMem::CallAllocCallback(0xFFFFFFFFu, 4096, nullptr, 0), nullptr);
    FwMem::CallFreeCallback(nullptr);
    FwMem::Shutdown();
}

// The configuration is static and shared with the other tests in the process, so it is saved first
// and put back at the end. An allocator object on top of FwMem has to pass the null on.
TEST(FwMemTest, BeforeTheFirstInitialiseAllocationsFailAndFreesDoNothing) {
    const FwMemConfig installed = FwMem::ms_memConfig;
    FwMem::ms_memConfig = {nullptr, nullptr};  // as at program start
    EXPECT_EQ(FwMem::CallAllocCallback(64, 16, nullptr, 0), nullptr);
    FwMemAllocator allocator;
    EXPECT_EQ(allocator.Allocate(24), nullptr);
    // The address of a local never came from the heap, so the free call must not hand it to the C
    // library.
    int local = 0;
    FwMem::CallFreeCallback(&local);
    FwMem::ms_memConfig = installed;
}

// These counters are atomic because, if the lock did not hold, two threads would be in the
// callback at once, and plain ints would then be a data race.
std::atomic<int> g_inside{0};
std::atomic<int> g_overlaps{0};
std::atomic<int> g_calls{0};
void* CountingAlloc(unsigned size, unsigned alignment, const char*, short) {
    // fetch_add answers the count before the addition, so anything but 0 means another thread is
    // inside at this moment.
    if (g_inside.fetch_add(1) != 0) ++g_overlaps;
    ++g_calls;
    // Yielding while g_inside is raised gives the other thread a chance to enter, which makes a
    // missing lock far more likely to show.
    std::this_thread::yield();
    void* block = FwMem::DefaultAllocCallback(size, alignment, nullptr, 0);
    g_inside.fetch_sub(1);
    return block;
}
// Starts as neither null nor a real block, so finding null here later proves that the callback ran
// with null. It is a plain pointer written from both threads, and so relies on the lock covering
// frees as well.
void* g_lastFreed = reinterpret_cast<void*>(1);
void RecordingFree(void* block) {
    g_lastFreed = block;
    FwMem::DefaultFreeCallback(block);
}

// Two threads with 2000 rounds each make the 4000 expected calls. The threads are joined before
// the counters are read and before Shutdown, so no callback is still running then.
TEST(FwMemTest, WithLockingTwoThreadsNeverRunTheCallbackAtOnce) {
    const FwMemConfig config = {CountingAlloc, RecordingFree};
    FwMem::Initialise(&config, true);
    EXPECT_TRUE(FwMem::ms_isInitialised);
    auto work = [] {
        for (int i = 0; i < 2000; ++i)
            FwMem::CallFreeCallback(FwMem::CallAllocCallback(32, 16, nullptr, 0));
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(g_calls.load(), 4000);
    EXPECT_EQ(g_overlaps.load(), 0);
    FwMem::CallFreeCallback(nullptr);
    EXPECT_EQ(g_lastFreed, nullptr);  // null reaches the installed callback
    FwMem::Shutdown();
    EXPECT_FALSE(FwMem::ms_isInitialised);
    EXPECT_EQ(FwMem::ms_memConfig.m_allocCallback, &CountingAlloc);  // callbacks stay installed
}

TEST(FwMemTest, TheAllocatorSingletonRegistersItselfAndAllocatesThroughFwMem) {
    FwMem::Initialise(nullptr, true);
    {
        // The allocator must register itself on construction and clear the pointer on destruction.
        // Allocate takes only a size here, and its blocks must be aligned to 16.
        FwMemAllocator allocator;
        EXPECT_EQ(FwSingleton<FwMemAllocator>::ms_pSingleton, &allocator);
        EXPECT_STREQ(allocator.GetTag(), "FwMemAllocator Default");
        void* block = allocator.Allocate(24);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        allocator.Free(block);
    }
    EXPECT_EQ(FwSingleton<FwMemAllocator>::ms_pSingleton, nullptr);
    FwMem::Shutdown();
}

}  // namespace
