// Resources: wrapped, replaced and duplicated data; loads completed by the archive callback,
// with and without data; the last release of a requested resource waits for its load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "Fp/FwMem.h"
#include "Resources/ResourceManager.h"
#include "engine_memory_fixture.h"

namespace {

class ResourceTest : public archive_test::EngineMemoryFixture {
protected:
    // Copies the text without its terminator, so the sizes passed with a block are bare lengths,
    // such as 10 for "0123456789". The memory comes from the engine's allocation callback because
    // resources that own their data free it.
    char* Block(const char* text) {
        size_t size = std::strlen(text);
        char* block = static_cast<char*>(FwMem::CallAllocCallback(unsigned(size), 16, nullptr, 0));
        std::memcpy(block, text, size);
        return block;
    }
    ResourceManager resources;
};

std::atomic<int> g_calls{0};
std::atomic<int> g_stateSeen{0};

TEST_F(ResourceTest, WrappedReplacedAndDuplicatedData) {
    ResourcePtr wrapped = resources.Request(Block("0123456789"), 10, true, nullptr);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->GetState(), Resource::kLoaded);
    EXPECT_EQ(wrapped->GetRefCount(), 1);
    ResourcePtr copy = resources.DuplicateResource(wrapped);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetState(), Resource::kLoaded);
    EXPECT_EQ(copy->GetSize(), 10u);
    EXPECT_NE(copy->GetData(), wrapped->GetData());
    // The copy is aligned to 64 although the source block asked for only 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy->GetData()) % 64, 0u);
    // Writing to one and reading the other shows that the two share no memory.
    wrapped->GetData()[0] = 'x';
    EXPECT_EQ(copy->GetData()[0], '0');
    EXPECT_FALSE(resources.DuplicateResource(ResourcePtr()));

    // Replacing frees owned data and keeps the state; an empty pointer gets a new resource.
    resources.ReplaceUnderlyingData(wrapped, Block("pixels"), 6, true, nullptr);
    EXPECT_EQ(wrapped->GetSize(), 6u);
    EXPECT_EQ(0, std::memcmp(wrapped->GetData(), "pixels", 6));
    EXPECT_EQ(wrapped->GetState(), Resource::kLoaded);
    // Lives on the stack and is passed as not owned, so the resource must never free it. It is
    // declared before the pointer and so outlives it.
    char borrowed[4] = {'a', 'b', 'c', 'd'};
    ResourcePtr empty;
    resources.ReplaceUnderlyingData(empty, borrowed, 4, false, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->OwnsData());
    EXPECT_EQ(empty->GetState(), Resource::kLoaded);
}

// The completion sees state 2 and runs once; the final state follows the data.
Resource* g_completing = nullptr;
// The callback is not told which resource completed, so the test leaves it in g_completing before
// the completion runs.
void RecordState(unsigned int) {
    ++g_calls;
    g_stateSeen = g_completing->GetState();
}

TEST_F(ResourceTest, ArchiveCompletionsWithAndWithoutData) {
    struct Case {
        const char* what;
        bool data;
        int state;
    } cases[] = {{"data", true, Resource::kLoaded}, {"cancelled", false, Resource::kFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls = 0;
        Resource** holder = resources.CreateForLoad(RecordState, nullptr);
        ASSERT_NE(holder, nullptr);
        // A second reference beside the holder's own, hence the count of 2 below.
        ResourcePtr resource(*holder);
        g_completing = resource.Get();
        resource->SetArchiveRequestId(7);
        EXPECT_EQ(resource->GetState(), Resource::kRequested);
        EXPECT_EQ(resource->GetRefCount(), 2);
        // The second argument marks the load as cancelled. The call uses up the holder and its
        // reference, so the count falls to 1 and the holder is not touched again.
        ResourceManager::LoadArcMgrCallback(7, !c.data, c.data ? Block("tile") : nullptr,
                                            c.data ? 4 : 0, holder);
        EXPECT_EQ(g_calls, 1);
        EXPECT_EQ(g_stateSeen, Resource::kArrived);
        EXPECT_EQ(resource->GetState(), c.state);
        // The id set to 7 above is back to -1, which means no request is pending.
        EXPECT_EQ(resource->GetArchiveRequestId(), -1);
        EXPECT_EQ(resource->GetRefCount(), 1);
        // The load is already complete, so this must return at once, after a failure too.
        resource->WaitForLoad();
    }
}

TEST_F(ResourceTest, RequesterLetsGoWhileTheLoadIsUnderWay) {
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData);
        Resource** holder = resources.CreateForLoad(nullptr, nullptr);
        ASSERT_NE(holder, nullptr);
        ResourcePtr mine(*holder);
        char* data = withData ? Block("late data") : nullptr;
        std::thread loader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The null case is passed as not cancelled, so missing data without that flag is
            // covered as well.
            ResourceManager::LoadArcMgrCallback(1, false, data, withData ? 9 : 0, holder);
        });
        // Runs while the completion is still to come on the other thread, so letting go must not
        // free the record under it.
        mine.Reset();  // the holder's reference keeps the record until the completion is done
        loader.join();
    }
}

}  // namespace
