// Cache managers: the list and lookup, queue choice, entry matching by options, eviction by
// age, shutdown and teardown.
#include <chrono>
#include <cstring>

#include "cache_fixture.h"
#include "misc/cache/cache_job_runner.h"

namespace cachetest {
namespace {

using quv::intrusive_ptr;

TEST_F(CacheTest, ManagersAreListedByNameAndShareTheQueuesWhileAnyLives) {
    // The counts are absolute, so this test needs every manager of earlier tests to be gone.
    EXPECT_EQ(CacheManager::GetCacheManagerCount(), 0u);
    EXPECT_EQ(CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL), nullptr);
    {
        CacheManager::Params a_params, b_params;
        a_params.name = "pictures";
        b_params.name = "pictures";
        auto a = Manager(a_params);
        auto b = Manager(b_params);
        auto c = Manager();
        // Two managers may share a name; both are counted, and the lookup by name gives the one
        // created first.
        EXPECT_EQ(CacheManager::GetCacheManagerCount(), 3u);
        EXPECT_EQ(CacheManager::GetCacheManager("pictures"), a.get());  // the first one
        EXPECT_EQ(CacheManager::GetCacheManager("test"), c.get());
        EXPECT_EQ(CacheManager::GetCacheManager("Pictures"), nullptr);
        for (auto type : {CacheManager::JOBQ_TYPE_LOCAL, CacheManager::JOBQ_TYPE_NET,
                          CacheManager::JOBQ_TYPE_OPERATING})
            EXPECT_NE(CacheManager::GetJobQueue(type), nullptr);
        EXPECT_EQ(CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_MAX), nullptr);
        // The queues belong to all managers together, so dropping one of three leaves them in
        // place.
        a.reset();
        EXPECT_NE(CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL), nullptr);
        // Touch() moves the shared tick on by one. The eviction tests below use it as the step
        // from one frame to the next.
        const int32_t before = CacheManager::GetTicks();
        CacheManager::Touch();
        EXPECT_EQ(CacheManager::GetTicks(), before + 1);
    }
    EXPECT_EQ(CacheManager::GetCacheManagerCount(), 0u);
    EXPECT_EQ(CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_NET), nullptr);
}

TEST_F(CacheTest, PathsChooseTheirQueue) {
    // The queues exist only while a manager lives, so one is made before they are fetched.
    auto manager = Manager();
    quv::job::JobQueue* local = CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL);
    quv::job::JobQueue* net = CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_NET);
    quv::job::JobQueue* operating = CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_OPERATING);
    struct Row {
        const char* path;
        quv::job::JobQueue* given;
        quv::job::JobQueue* expected;
    };
    // A null queue leaves the choice to the path, while a given queue wins over it. The httpx row
    // goes to the net queue although it is no URL, because the prefix alone decides.
    const Row rows[] = {
        {"http://127.0.0.1/a.png", nullptr, net},
        {"https://127.0.0.1/a.png", nullptr, net},
        {"HTTP://127.0.0.1/a.png", nullptr, local},  // only the lower-case prefix counts
        {"httpx/a.png", nullptr, net},
        {"host0:pictures/a.png", nullptr, local},
        {"http://127.0.0.1/a.png", operating, operating},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(CacheManager::GetJobQueue(row.path, row.given), row.expected);
    }
}

TEST_F(CacheTest, EntriesMatchWhenTheirOptionsCompareEqual) {
    auto manager = Manager();
    // Builds a default option with one change, so that a row differs from the defaults in just the
    // field it names.
    auto with = [](auto change) {
        CacheImage::Option o;
        change(o);
        return o;
    };
    struct Row {
        const char* name;
        CacheImage::Option first, second;
        // True when the second request must return the entry made by the first.
        bool same;
    };
    const Row rows[] = {
        {"both sub-rectangles empty", {}, {}, true},
        {"empty against 0 x 5",
         {},
         with([](auto& o) {
             // A width of 0 is enough to make the rectangle empty, so the position 3, 4 and the
             // height 5 do not count in the comparison.
             o.sub_rect = {{3, 4}, {0, 5}};
         }),
         true},
        {"equal rectangles", with([](auto& o) {
             o.sub_rect = {{1, 2}, {8, 8}};
         }),
         with([](auto& o) {
             o.sub_rect = {{1, 2}, {8, 8}};
         }),
         true},
        {"unequal rectangles", with([](auto& o) {
             o.sub_rect = {{1, 2}, {8, 8}};
         }),
         with([](auto& o) {
             o.sub_rect = {{1, 3}, {8, 8}};
         }),
         false},
        {"rectangle against empty",
         with([](auto& o) {
             // The position is all zero but the size is not, so this is a real rectangle and
             // differs from an empty one.
             o.sub_rect = {{0, 0}, {8, 8}};
         }),
         {},
         false},
        {"scale",
         {},
         with([](auto& o) {
             o.scale = {32, 32};
         }),
         false},
        {"resize type",
         {},
         with([](auto& o) { o.resize_type = quv::image::ImageResizeType_Linear; }),
         false},
        {"read size", {}, with([](auto& o) { o.read_size = 10; }), false},
        {"read offset", {}, with([](auto& o) { o.read_offset = 10; }), false},
        {"direct load", {}, with([](auto& o) { o.direct_load = true; }), false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The files do not exist, and need not: entries are matched by path and option, whatever
        // their load comes to. A new path per row keeps entries of earlier rows out of the match.
        const std::string path = folder_.Path("missing" + std::to_string(n++) + ".png");
        intrusive_ptr<CacheImage> first, second, found;
        ASSERT_EQ(manager->CreateCache(path, first, &row.first), 0);
        ASSERT_EQ(manager->CreateCache(path, second, &row.second), 0);
        EXPECT_EQ(first.get() == second.get(), row.same);
        // When the options differ, two entries share one path, and the lookup must pick by the
        // option instead of taking the first.
        EXPECT_EQ(manager->FindCache(path, found, &row.second), 0);
        EXPECT_EQ(found.get(), second.get());
    }
    // A plain entry matches any option; image lookups do not see it.
    intrusive_ptr<CacheBase> plain, again;
    const std::string path = folder_.Path("plain.bin");
    ASSERT_EQ(manager->CreateCache(path, plain), 0);
    CacheImage::Option scaled;
    scaled.scale = {5, 5};
    // DiffOption() tells whether the options differ, so false means a match.
    EXPECT_FALSE(plain->DiffOption(&scaled));
    CacheBase::Option other;
    other.read_size = 3;
    // The request for 3 bytes gets the existing entry, which was made without a range. Callers
    // that need different ranges of one file cannot count on separate plain entries.
    ASSERT_EQ(manager->CreateCache(path, again, &other), 0);
    EXPECT_EQ(again.get(), plain.get());
    intrusive_ptr<CacheImage> image;
    // Finding nothing is not an error: the result is 0 and the pointer stays empty, so callers
    // must test the pointer.
    EXPECT_EQ(manager->FindCache(path, image, nullptr), 0);
    EXPECT_FALSE(image);
    // Lets the loads of the missing files run out before the manager and the folder go.
    EXPECT_TRUE(Pump([&] { return manager->GetQueuedJobCount() == 0; }));
}

// Bytes written into a plain entry's data by hand, so that eviction has something to free.
class EvictionTest : public CacheTest {
protected:
    // The heap holds 49152 bytes. Two 20000-byte files fit and leave at most 9152, too little for
    // the 15000 bytes requested below until one of them is evicted.
    EvictionTest()
        : heap_memory_(48 * 1024),
          heap_(heap_memory_.data(), heap_memory_.size(), "CacheTestLongLife", &heap_option_) {}

    // The manager uses the fixture's heap without owning it. The tests keep the manager in a local
    // variable, so it is destroyed before the fixture's members.
    std::unique_ptr<CacheManager> SmallManager() {
        CacheManager::Params params;
        params.longlife_heap = &heap_;
        return Manager(params);
    }

    // A plain entry of a 20000-byte file, loaded.
    intrusive_ptr<CacheBase> Loaded(CacheManager& manager, const std::string& name) {
        const std::string path = folder_.Write(name, std::string(20000, 'x'));
        intrusive_ptr<CacheBase> entry;
        EXPECT_EQ(manager.CreateCache(path, entry), 0);
        EXPECT_TRUE(Pump([&] { return Finished(entry.get()); }));
        // GetData() also touches the entry. It therefore comes back with age 0 and can be evicted
        // only after a later Touch().
        EXPECT_NE(entry->GetData(), nullptr);
        return entry;
    }

    // The order of these three members matters: heap_ is built from the option and the memory, so
    // both must be declared, and thus constructed, before it.
    quv::memory::HeapAllocator::Option heap_option_{
        0, 0, true, true, quv::memory::MemoryAllocator::AllocationBlockType_User};
    std::vector<uint8_t> heap_memory_;
    quv::memory::HeapAllocator heap_;
};

TEST_F(EvictionTest, FailedLongLifeAllocationsFreeTheOldestUnusedEntry) {
    auto manager = SmallManager();
    CacheManagerImpl* impl = manager->GetImpl();
    // The odd starting value shows that the check itself writes null when there is no candidate.
    // The check returns true even then.
    CacheBase* victim = reinterpret_cast<CacheBase*>(1);
    EXPECT_TRUE(impl->CheckCacheAll(CacheBase::CheckLongLifeHeap, &victim));
    EXPECT_EQ(victim, nullptr);  // an empty cache
    EXPECT_EQ(impl->AllocLongLifeHeap(100000), nullptr);

    // A Touch() between the two loads and another after them gives the entries different ages, 2
    // for old.bin and 1 for new.bin.
    intrusive_ptr<CacheBase> old_one = Loaded(*manager, "old.bin");
    CacheManager::Touch();
    intrusive_ptr<CacheBase> new_one = Loaded(*manager, "new.bin");
    // Both held by users: nothing to evict.
    EXPECT_EQ(impl->AllocLongLifeHeap(15000), nullptr);
    // Together with the two files, 15000 bytes would need 55000, so the allocation fails. It must
    // not take the data from an entry that a user still holds.
    EXPECT_NE(old_one->GetSize(), 0u);

    // Kept for comparing addresses only; the entry is destroyed by the eviction, so this must not
    // be dereferenced.
    CacheBase* const old_raw = old_one.get();
    old_one = nullptr;
    new_one = nullptr;
    CacheManager::Touch();
    // The older entry goes first; it is gone from the map since nobody held it.
    void* room = impl->AllocLongLifeHeap(15000);
    ASSERT_NE(room, nullptr);
    // One eviction frees 20000 bytes, enough for the request, so the newer entry is left alone.
    EXPECT_EQ(manager->GetCacheCount(), 1);
    intrusive_ptr<CacheBase> kept;
    EXPECT_EQ(manager->FindCache(folder_.Path("new.bin"), kept), 0);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.get(), old_raw);
    EXPECT_NE(kept->GetSize(), 0u);
    // The block came from the manager's heap and must go back through the same manager while it
    // still exists.
    impl->FreeLongLifeHeap(room);
}

TEST_F(EvictionTest, AnEntryTouchedThisFrameIsKept) {
    auto manager = SmallManager();
    CacheManagerImpl* impl = manager->GetImpl();
    intrusive_ptr<CacheBase> a = Loaded(*manager, "a.bin");
    intrusive_ptr<CacheBase> b = Loaded(*manager, "b.bin");
    // Both entries now have age 1. Reading a.bin sets it back to 0, which leaves b.bin as the one
    // candidate.
    CacheManager::Touch();
    a->GetData();  // touched in the current frame: age 0
    a = nullptr;
    b = nullptr;
    CacheBase* victim = nullptr;
    // The check only names a victim; the entry stays until an allocation needs its space.
    ASSERT_TRUE(impl->CheckCacheAll(CacheBase::CheckLongLifeHeap, &victim));
    ASSERT_NE(victim, nullptr);
    EXPECT_EQ(victim->GetPath(), folder_.Path("b.bin"));
    // Only the untouched one can go; the touched one stays loaded.
    EXPECT_EQ(impl->AllocLongLifeHeap(100000), nullptr);
    // The request is larger than the whole heap, so the eviction goes on until no candidate is
    // left, and a.bin still survives it.
    intrusive_ptr<CacheBase> still;
    manager->FindCache(folder_.Path("a.bin"), still);
    ASSERT_TRUE(still);
    EXPECT_NE(still->GetSize(), 0u);
}

TEST_F(EvictionTest, EntriesOfTheSameAgeGoInPathOrder) {
    auto manager = SmallManager();
    // b.bin is loaded first, so load order and path order disagree and the result shows which one
    // breaks the tie.
    intrusive_ptr<CacheBase> b = Loaded(*manager, "b.bin");
    intrusive_ptr<CacheBase> a = Loaded(*manager, "a.bin");
    a = nullptr;
    b = nullptr;
    CacheManager::Touch();
    CacheBase* victim = nullptr;
    ASSERT_TRUE(manager->GetImpl()->CheckCacheAll(CacheBase::CheckLongLifeHeap, &victim));
    ASSERT_NE(victim, nullptr);
    EXPECT_EQ(victim->GetPath(), folder_.Path("a.bin"));
}

TEST_F(EvictionTest, AnEvictedPathIsNotFoundUntilItIsMadeAgain) {
    auto manager = SmallManager();
    CacheManagerImpl* impl = manager->GetImpl();
    intrusive_ptr<CacheBase> gone = Loaded(*manager, "gone.bin");
    gone = nullptr;
    CacheManager::Touch();
    // With the file loaded, 30000 more bytes would need 50000 of 49152, which forces the eviction.
    void* room = impl->AllocLongLifeHeap(30000);
    ASSERT_NE(room, nullptr);
    intrusive_ptr<CacheBase> found;
    EXPECT_EQ(manager->FindCache(folder_.Path("gone.bin"), found), 0);
    EXPECT_FALSE(found);
    impl->FreeLongLifeHeap(room);

    // The 30000 bytes had to be freed first, or the reloaded file would not fit beside them.
    intrusive_ptr<CacheBase> again = Loaded(*manager, "gone.bin");
    EXPECT_EQ(manager->FindCache(folder_.Path("gone.bin"), found), 0);
    EXPECT_EQ(found.get(), again.get());
    // The evicted entry left the map, so the path is counted once after it is made again.
    EXPECT_EQ(manager->GetCacheCount(), 1);
}

TEST_F(EvictionTest, AnImageWhoseDataWasDroppedAfterDecodingIsEvictedOnce) {
    CacheManager::Params params;
    params.longlife_heap = &heap_;
    auto manager = Manager(params);
    const std::string path = WritePng("one.png", 3);
    intrusive_ptr<CacheImage> image = LoadImage(*manager, path);
    // The surface proves that decoding took place, the point after which the file's bytes are
    // dropped.
    ASSERT_TRUE(image->HasSurface());
    EXPECT_NE(image->GetSize(), 0u);  // the size stays though the bytes are freed
    image = nullptr;
    CacheManager::Touch();
    // Evicted (nothing to free twice), and then there is nothing left to try.
    EXPECT_EQ(manager->GetImpl()->AllocLongLifeHeap(100000), nullptr);
    // The allocation fails because 100000 bytes exceed the heap, yet the entry is gone: the
    // eviction is not undone when the request fails.
    EXPECT_EQ(manager->GetCacheCount(), 0);
}

TEST_F(CacheTest, RequestsAfterShutdownAreRefused) {
    auto manager = Manager();
    manager->RequestShutdown();
    intrusive_ptr<CacheBase> held;
    // A refusal leaves the caller's pointer empty and adds nothing to the map.
    ASSERT_EQ(manager->CreateCache(folder_.Write("a.bin", "abc"), held),
              quv::cache::kCacheShuttingDown);
    EXPECT_FALSE(held);
    EXPECT_EQ(manager->GetCacheCount(), 0);
    EXPECT_EQ(manager->MakeSpaceSurfacePool(), quv::cache::kCacheShuttingDown);
    // A manager built from a null pointer answers with an error code instead of crashing.
    // GetCacheCount() returns that code in place of a count, so its result cannot be taken as a
    // count unchecked.
    CacheManager without(nullptr);
    EXPECT_EQ(without.GetCacheCount(), quv::cache::kCacheMissingObject);
    EXPECT_EQ(without.CreateCache("x", held), quv::cache::kCacheMissingObject);
    EXPECT_EQ(without.GetName(), "");
}

TEST_F(CacheTest, ADetachedEntryRefusesItsWork) {
    auto manager = Manager();
    intrusive_ptr<CacheBase> entry;
    ASSERT_EQ(manager->CreateCache(folder_.Write("a.bin", "abcdef"), entry), 0);
    // The load must be over before the entry is detached, so that the direct calls to its job
    // steps below do not overlap with a worker.
    ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
    ASSERT_NE(entry->GetData(), nullptr);
    // The reference held here keeps the entry alive after the map is cleared. It loses its manager
    // and its data, and both job steps then refuse to run.
    CacheManagerImpl::ClearCacheAll(manager->GetImpl());
    EXPECT_EQ(entry->GetManager(), nullptr);
    EXPECT_EQ(entry->GetData(), nullptr);
    EXPECT_EQ(entry->JobRun(), quv::cache::kCacheDetached);
    bool finished = false;
    EXPECT_EQ(entry->JobFinish(0, finished), quv::cache::kCacheDetached);
}

// An entry whose every step asks for another one.
class EndlessEntry : public CacheBase {
public:
    // The base constructor is given no path, so it is set by hand.
    EndlessEntry(CacheManagerImpl* manager, const std::string& path)
        : CacheBase(manager, nullptr, quv::cache::CACHE_TYPE_MODEL) {
        m_path = path;
    }
    int32_t JobRun() override { return 0; }
    // Reports success but not completion, so the job has to be started again after each round.
    int32_t JobFinish(int32_t, bool& is_finished) override {
        is_finished = false;
        return 0;
    }
    // Matches the plain new with which the test below makes the entry.
    void DestroyInstance() override { delete this; }
};

TEST_F(CacheTest, AnEntryThatCannotBeRestartedFinishesWithTheFailure) {
    auto manager = Manager();
    intrusive_ptr<CacheBase> entry(new EndlessEntry(manager->GetImpl(), "endless"));
    // Goes straight to AddCache(), since this entry type is made by the test and not by
    // CreateCache().
    ASSERT_EQ(manager->GetImpl()->AddCache(
                  entry.get(), CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL)),
              0);
    // Three rounds of handling results on this thread, with a pause for the workers, show that the
    // entry does not end by itself.
    for (int i = 0; i < 3; ++i) quv::job::JobQueue::CheckAllQueues(), quv::thread::Sleep(2);
    EXPECT_EQ(entry->GetJobState(), quv::cache::CACHE_JOB_STATE_RUNNING);
    // After this the next restart is refused. The entry must then finish with that error, or
    // whoever waits for it would wait forever.
    manager->RequestShutdown();
    ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
    EXPECT_EQ(entry->GetError(), quv::cache::kCacheShuttingDown);
    const auto start = std::chrono::steady_clock::now();
    // An entry still marked as running would hold up the teardown; the one-second limit would show
    // it.
    manager.reset();  // nothing left to wait for
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(CacheTest, TheLastManagerGoesOnTheMainThreadWithQueuedWork) {
    auto manager = Manager();
    std::vector<intrusive_ptr<CacheImage>> entries;
    for (int i = 0; i < 20; ++i) {
        intrusive_ptr<CacheImage> entry;
        // The queues are not pumped in this loop, so the manager is destroyed with jobs still
        // outstanding.
        ASSERT_EQ(manager->CreateCache(WritePng("q" + std::to_string(i) + ".png", i), entry), 0);
        entries.push_back(entry);
    }
    // A refused first enqueue leaves an entry without a job, which must not be waited for.
    const quv::job::JobQueue::Option no_workers{160, 16384, 0};
    quv::job::JobQueue refusing("CacheTestRefusing", &no_workers);
    intrusive_ptr<CacheImage> orphan;
    // The call fails and hands out no entry, but the entry stays in the map, which is why the
    // count below is 21 and not 20.
    EXPECT_LT(manager->CreateCache(WritePng("orphan.png", 1), orphan, nullptr, &refusing), 0);
    EXPECT_FALSE(orphan);
    EXPECT_EQ(manager->GetCacheCount(), 21);
    const auto start = std::chrono::steady_clock::now();
    // Reset by hand, while the refusing queue and the held entries still exist. The destructor
    // must return without waiting for the orphan, whose job was never queued.
    manager.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL), nullptr);
    // Entries outlive their manager when a user holds them, and must then no longer point to it.
    for (auto& entry : entries) EXPECT_EQ(entry->GetManager(), nullptr);
}

}  // namespace
}  // namespace cachetest
