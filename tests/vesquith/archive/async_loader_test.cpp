// The asynchronous loader: rooms per priority, serving order, cancels, Resize, loads queued
// from the loader thread itself; resources requested through it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Fs/FileManager.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Resources/SyncLoader.h"
#include "engine_memory_fixture.h"

namespace {

// Records the paths it is asked for; the first load waits until the gate opens.
class GatedLoader : public SyncLoader {
public:
    void* LoadFs(FileServerStack::FileServerType type, char const* path, unsigned int* size,
                 Allocator*) override {
        {
            // The lock covers only the two pushes and is released before the wait below. Holding
            // it across the wait would block Served(), and WaitServed() could never see that the
            // held load has begun.
            std::lock_guard<std::mutex> lock(mutex);
            served.push_back(path);
            types.push_back(type);
        }
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *size = 0;
        // Null data with size 0 makes Count() take a served load as cancelled, so tests using this
        // loader cannot tell the two apart by the counters.
        return nullptr;
    }
    std::vector<std::string> Served() {
        std::lock_guard<std::mutex> lock(mutex);
        return served;
    }
    // Counts loads begun, not finished: a path is recorded before its load waits at the gate. The
    // count includes "hold".
    void WaitServed(size_t count) {
        while (Served().size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Atomic because a test thread sets it while the loader thread polls it. Once open it stays
    // open, so later loads pass straight through.
    std::atomic<bool> open{false};
    std::mutex mutex;
    std::vector<std::string> served;
    std::vector<FileServerStack::FileServerType> types;
};

struct Calls {
    std::atomic<int> cancelled{0};
    std::atomic<int> done{0};
};

// The user value carries the address of a Calls, so a load queued with Count and user 0 must never
// reach its callback.
void Count(char* data, unsigned int, uintptr_t user) {
    Calls* calls = reinterpret_cast<Calls*>(user);
    ++(data ? calls->done : calls->cancelled);
}

class AsyncLoaderTest : public archive_test::EngineMemoryFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Thread::InitialiseEnvironment()); }
    // Starts a loader whose thread is held inside its first load ("hold").
    std::unique_ptr<AsyncLoader> HeldLoader() {
        auto loader = std::make_unique<AsyncLoader>(&gated);
        EXPECT_TRUE(loader->Load("hold", nullptr, 0, Count, uintptr_t(&calls)));
        // Once "hold" is being served it is out of the queue, so the tests can count exactly what
        // they queue behind it.
        gated.WaitServed(1);
        return loader;
    }
    // The fixture's members outlive the loaders, which are locals of the test bodies, so the
    // loader thread can use the gate and the counters until it ends.
    GatedLoader gated;
    Calls calls;
};

TEST_F(AsyncLoaderTest, RoomsWithTwelveQueuedAndTheServingOrder) {
    auto loader = HeldLoader();
    // Items 0 to 3 go in at priority 2 and items 4 to 9 at priority 1, all named p2_, so "p2_4" is
    // the first priority-1 load.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(loader->Load(("p2_" + std::to_string(i)).c_str(), nullptr, i < 4 ? 2 : 1, Count,
                                 uintptr_t(&calls)));
    ASSERT_TRUE(loader->Load("first", nullptr, 0, Count, uintptr_t(&calls)));
    ASSERT_TRUE(loader->Load("second", nullptr, 0, Count, uintptr_t(&calls)));
    // Twelve queued: priority 0 has room, 1 and 2 wait.
    EXPECT_TRUE(loader->IsRoomForLoad(0));
    EXPECT_FALSE(loader->IsRoomForLoad(1));
    EXPECT_FALSE(loader->IsRoomForLoad(2));
    // Load() waits for room when called from another thread, so the flag turns true only after the
    // gate has opened and the queue has moved.
    std::atomic<bool> queued{false};
    std::thread waiter(
        [&] { queued = loader->Load("late", nullptr, 1, Count, uintptr_t(&calls)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(queued);
    gated.open = true;
    waiter.join();
    EXPECT_TRUE(queued);
    // Fourteen is the held load, the twelve queued and "late".
    gated.WaitServed(14);
    std::vector<std::string> served = gated.Served();
    ASSERT_GE(served.size(), 4u);
    // Index 0 is "hold", so the checks on the order start at 1.
    EXPECT_EQ(served[1], "first");
    EXPECT_EQ(served[2], "second");
    EXPECT_EQ(served[3], "p2_4");  // priority 1 before the earlier priority-2 loads
}

TEST_F(AsyncLoaderTest, CancelsChangesAndRefusals) {
    auto loader = HeldLoader();
    for (const char* path : {"a", "b", "c", "d"})
        ASSERT_TRUE(loader->Load(path, nullptr, 2, Count, uintptr_t(&calls)));
    // The first call moves "c" out of list 2, so the same call again finds nothing there and
    // returns false.
    EXPECT_TRUE(loader->ChangePriority(FwHashedString("c"), 2, 0));
    EXPECT_FALSE(loader->ChangePriority(FwHashedString("c"), 2, 0));
    EXPECT_TRUE(loader->RemoveFromLoadList(FwHashedString("b"), 2));
    EXPECT_FALSE(loader->RemoveFromLoadList(FwHashedString("b"), 2));
    // The callback has already run when RemoveFromLoadList() returns, so the count can be read
    // without waiting.
    EXPECT_EQ(calls.cancelled, 1);
    loader->CancelUnstartedLoadsOfPriority(2);  // a and d
    EXPECT_EQ(calls.cancelled, 3);
    loader->LockLoadLists();
    EXPECT_EQ(loader->GetLockedLoadList(0).GetCount(), 1u);
    loader->UnlockLoadLists();
    // 255 characters is the longest path accepted. The refused loads here pass user 0, which
    // Count() would dereference, so a refusal must not call back.
    EXPECT_FALSE(loader->Load(std::string(256, 'x').c_str(), nullptr, 0, Count, 0));
    EXPECT_TRUE(loader->Load(std::string(255, 'x').c_str(), nullptr, 0, Count, uintptr_t(&calls)));
    EXPECT_FALSE(loader->Load("x", nullptr, 3, Count, 0));
    EXPECT_FALSE(loader->IsCurrentThreadAsyncLoadThread());
    // Rooms over rooms[0] are clamped: four items serve priority 2 without running dry.
    int rooms[3] = {4, 10, 8};
    loader->Resize(rooms);
    // Three were cancelled before; Resize() cancels the two still queued, giving five. The held
    // load is not among them.
    EXPECT_EQ(calls.cancelled, 5);  // c and the long path
    // The gate is still shut, so a Load() that found no room would block this thread for good. All
    // four must fit at once.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(loader->Load("again", nullptr, 2, Count, uintptr_t(&calls)));
    EXPECT_FALSE(loader->IsRoomForLoad(2));
    // The flush waits for the load under way, so another thread has to open the gate. The delay
    // lets the flush start first.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        gated.open = true;
    });
    loader->CancelAndFlushAllLoads();
    EXPECT_FALSE(loader->IsBusy());
    opener.join();
}

// The loader ends while its thread is held in a load: the loads it never reached complete as
// cancelled, so a resource waiting on one returns from its wait.
TEST_F(AsyncLoaderTest, LoadsLeftQueuedCompleteAsCancelledWhenTheLoaderEnds) {
    // Declared before the loader, so it is still there when the loader completes the resource's
    // queued load.
    ResourceManager resources;
    auto loader = HeldLoader();
    for (const char* path : {"a", "b", "c"})
        ASSERT_TRUE(loader->Load(path, nullptr, 1, Count, uintptr_t(&calls)));
    ResourcePtr waiting = resources.Request("texture.dds", 2, nullptr, 0);
    ASSERT_TRUE(waiting);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        gated.open = true;
    });
    loader.reset();
    opener.join();
    // The sum is checked because it holds whether the held load ends with data or without. The
    // texture has its own completion and is not counted here.
    EXPECT_EQ(calls.cancelled + calls.done, 4) << "the held load and the three queued behind it";
    // This would never return if the loader dropped the queued request without completing it.
    waiting->WaitForLoad();
    EXPECT_EQ(waiting->GetState(), Resource::kFailed);
}

// A callback on the loader thread that queues loads: refused when full, never waiting on
// itself; the flush from the main thread meanwhile does not block it.
AsyncLoader* g_loader = nullptr;
std::atomic<int> g_refused{0};
void QueueFromLoaderThread(char*, unsigned int, uintptr_t) {
    // Serving happens on this same thread, so a Load() that waited for room here would wait for
    // itself. Five of the six are expected to fit.
    for (int i = 0; i < 6; ++i)
        if (!g_loader->Load("inner", nullptr, 2, nullptr, 0)) ++g_refused;
}

TEST_F(AsyncLoaderTest, LoadsQueuedOnTheLoaderThread) {
    AsyncLoader loader(&gated);
    // Set before "outer" is queued, because the callback reads it on the loader thread.
    g_loader = &loader;
    g_refused = 0;
    ASSERT_TRUE(loader.Load("outer", nullptr, 0, QueueFromLoaderThread, 0));
    gated.WaitServed(1);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        gated.open = true;
    });
    loader.CancelAndFlushAllLoads();
    opener.join();
    while (loader.IsBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read only once the loader is idle, when the callback that counts refusals has finished.
    EXPECT_EQ(g_refused, 1);
    loader.CancelAndFlushAllLoads();
}

TEST_F(AsyncLoaderTest, AQueuedLoadReadsOnTheServerCurrentWhenQueued) {
    FileServerStack servers;
    servers.PushFileServerType(0);
    auto loader = HeldLoader();
    servers.PushFileServerType(5);
    // Queued while 5 is on top of the stack and served after it is popped, so the type has to be
    // recorded with the load.
    ASSERT_TRUE(loader->Load("save", nullptr, 0, Count, uintptr_t(&calls)));
    servers.PopFileServerType();
    ASSERT_TRUE(loader->Load("host", nullptr, 0, Count, uintptr_t(&calls)));
    gated.open = true;
    gated.WaitServed(3);
    loader->CancelAndFlushAllLoads();
    // The vectors are read directly here, not through Served(), so the test takes their lock
    // itself.
    std::lock_guard<std::mutex> lock(gated.mutex);
    EXPECT_EQ(gated.served[1], "save");
    EXPECT_EQ(gated.types[1], 5);
    EXPECT_EQ(gated.types[2], 0);
}

std::atomic<int> g_resourceCalls{0};
void CountResource(unsigned int) {
    ++g_resourceCalls;
}

TEST_F(AsyncLoaderTest, RequestedResourcesLoadOrFail) {
    FileServerStack servers;
    servers.PushFileServerType(0);
    FileManager files;
    SyncLoader sync;
    // The stack, the file manager and the sync loader are declared first, so they are destroyed
    // after the loader that reads through them.
    AsyncLoader loader(&sync);
    ResourceManager resources;
    g_resourceCalls = 0;
    ResourcePtr missing = resources.Request("no/such/file.bin", 1, CountResource, 0);
    ASSERT_TRUE(missing);
    missing->WaitForLoad();
    EXPECT_EQ(missing->GetState(), Resource::kFailed);
    EXPECT_EQ(missing->GetData(), nullptr);
    while (missing->GetRefCount() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above ends when only the test's reference is left, by which time the completion
    // must have run exactly once.
    EXPECT_EQ(g_resourceCalls, 1);
    // Dropped at once: the record stays until the loader has completed it.
    resources.Request("no/such/other.bin", 0, CountResource, 0).Reset();
    while (g_resourceCalls < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    loader.CancelAndFlushAllLoads();
}

}  // namespace
