// Image entries: decoded pixels, surfaces released by age when the pool is full, divided
// loads across the queues, and shutdown between the steps.
#include "cache_fixture.h"

namespace cachetest {
namespace {

using quv::intrusive_ptr;
using quv::graph::SurfacePtr;

TEST_F(CacheTest, PicturesDecodeIntoSurfacesInOneJobOrDivided) {
    std::vector<uint8_t> png_rgba;
    const std::string png = WritePng("a.png", 5, &png_rgba);
    imggen::Generated jpeg = Picture("jpeg 16x16 quality=100");
    const std::string jpg =
        folder_.Write("b.jpg", std::string(jpeg.bytes.begin(), jpeg.bytes.end()));
    for (bool divided : {false, true}) {
        SCOPED_TRACE(divided ? "divided" : "one job");
        CacheManager::Params params;
        params.image_cache_divide_thread = divided;
        auto manager = Manager(params);
        CacheImage::Option option;
        intrusive_ptr<CacheImage> entry;
        ASSERT_EQ(manager->CreateCache(png, entry, &option), 0);
        EXPECT_EQ(entry->GetJobStatus(),
                  divided ? quv::cache::CACHE_IMAGE_NONE : quv::cache::CACHE_IMAGE_1THREAD);
        EXPECT_FALSE(entry->GetImage());  // still loading
        ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
        EXPECT_EQ(entry->GetError(), 0);
        SurfacePtr surface = entry->GetImage();
        ASSERT_TRUE(surface);
        EXPECT_EQ(Pixels(*surface), png_rgba);
        EXPECT_EQ(entry->GetJobStatus(),
                  divided ? quv::cache::CACHE_IMAGE_NONE : quv::cache::CACHE_IMAGE_1THREAD);
        EXPECT_EQ(entry->GetJobQueue(), CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_LOCAL));

        intrusive_ptr<CacheImage> photo = LoadImage(*manager, jpg, &option);
        SurfacePtr decoded = photo->GetImage();
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->m_width, 16);
        const std::vector<uint8_t> pixels = Pixels(*decoded);
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(pixels[i] - jpeg.rgba[i]));
        EXPECT_LE(worst, 24);  // a lossy picture close to its pattern
    }
}

TEST_F(CacheTest, TheDecodeStepRunsOnTheOperatingQueue) {
    CacheManager::Params params;
    params.image_cache_divide_thread = true;
    auto manager = Manager(params);
    intrusive_ptr<CacheImage> entry;
    CacheImage::Option option;
    ASSERT_EQ(manager->CreateCache(WritePng("a.png", 2), entry, &option), 0);
    ASSERT_TRUE(Pump([&] { return entry->GetJobStatus() == quv::cache::CACHE_IMAGE_LOADED; }));
    EXPECT_EQ(entry->GetJobQueue(), CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_OPERATING));
    ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
    EXPECT_TRUE(entry->GetImage());
    EXPECT_EQ(entry->GetSize(), 0u);  // the bytes are not kept
    EXPECT_EQ(entry->GetJobStatus(), quv::cache::CACHE_IMAGE_NONE);

    // Shut down between the two steps: no surface and the shutdown code.
    intrusive_ptr<CacheImage> late;
    ASSERT_EQ(manager->CreateCache(WritePng("b.png", 3), late, &option), 0);
    // One check hands the load step to the worker; its finish waits for the next check.
    quv::job::JobQueue::CheckAllQueues();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (late->GetSize() == 0 && std::chrono::steady_clock::now() < end) quv::thread::Sleep(1);
    ASSERT_NE(late->GetSize(), 0u);
    manager->RequestShutdown();
    ASSERT_TRUE(Pump([&] { return Finished(late.get()); }));
    EXPECT_EQ(late->GetError(), quv::cache::kCacheShuttingDown);
    EXPECT_FALSE(late->HasSurface());
    intrusive_ptr<CacheImage> refused;
    EXPECT_EQ(manager->CreateCache(WritePng("c.png", 4), refused, &option),
              quv::cache::kCacheShuttingDown);
    EXPECT_FALSE(refused);
}

TEST_F(CacheTest, AFullPoolGivesUpTheOldestUnusedSurface) {
    auto manager = Manager();
    intrusive_ptr<CacheImage> first = LoadImage(*manager, WritePng("1.png", 1));
    CacheManager::Touch();
    intrusive_ptr<CacheImage> second = LoadImage(*manager, WritePng("2.png", 2));
    ASSERT_TRUE(first->HasSurface());
    ASSERT_TRUE(second->HasSurface());
    CacheManager::Touch();

    // Both held: the third picture finds no room and nothing to release.
    {
        SurfacePtr a = first->GetImage(), b = second->GetImage();
        intrusive_ptr<CacheImage> blocked = LoadImage(*manager, WritePng("3.png", 3));
        EXPECT_FALSE(blocked->HasSurface());
        EXPECT_LT(blocked->GetError(), 0);
        EXPECT_TRUE(first->HasSurface());
        EXPECT_TRUE(second->HasSurface());
    }
    // Unused now: the oldest one's surface goes, the third picture decodes.
    first = nullptr;
    second = nullptr;
    CacheManager::Touch();
    std::vector<uint8_t> rgba;
    intrusive_ptr<CacheImage> third;
    CacheImage::Option option;
    ASSERT_EQ(manager->CreateCache(WritePng("4.png", 4, &rgba), third, &option), 0);
    ASSERT_TRUE(Pump([&] { return Finished(third.get()); }));
    SurfacePtr fresh = third->GetImage();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Pixels(*fresh), rgba);
    intrusive_ptr<CacheImage> again;
    manager->FindCache(folder_.Path("1.png"), again, nullptr);
    EXPECT_FALSE(again);  // the oldest: released and removed
    // Every unused surface was released on the way; the younger entry stays without one.
    manager->FindCache(folder_.Path("2.png"), again, nullptr);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->HasSurface());

    // An evicted surface comes back through GetImage, empty until decoded again.
    fresh = nullptr;
    EXPECT_FALSE(again->GetImage());
    EXPECT_EQ(again->GetJobState(), quv::cache::CACHE_JOB_STATE_RUNNING);
    ASSERT_TRUE(Pump([&] { return Finished(again.get()); }));
    EXPECT_TRUE(again->GetImage());
}

TEST_F(CacheTest, MakingSpaceReleasesUnusedSurfacesUntilThePoolAnswers) {
    auto manager = Manager();
    intrusive_ptr<CacheImage> a = LoadImage(*manager, WritePng("1.png", 1));
    intrusive_ptr<CacheImage> b = LoadImage(*manager, WritePng("2.png", 2));
    const size_t page = size_t(quv::graph::Surface::GetPageSize(kSide, kSide, ImageMode_RGBA8888,
                                                                ImageOrder_Linear, 1, 0, 0));
    SurfacePtr held = a->GetImage();
    CacheImage* const unused = b.get();
    b = nullptr;
    // The last entry's release makes room, yet the answer says nothing was left.
    EXPECT_EQ(manager->MakeSpaceSurfacePool(page, 16), quv::cache::kCacheNothingToRelease);
    EXPECT_FALSE(unused->HasSurface());  // still in the map
    EXPECT_TRUE(a->HasSurface());
    EXPECT_EQ(manager->MakeSpaceSurfacePool(page, 16), 0);  // it fits now
    CacheManager::Params no_pool;
    no_pool.name = "without pool";
    CacheManager without(&no_pool);
    EXPECT_EQ(without.MakeSpaceSurfacePool(page, 16), quv::cache::kCacheMissingObject);
}

TEST_F(CacheTest, APictureThatCannotBeOpenedFinishesEmptyAndStartsAgain) {
    auto manager = Manager();
    intrusive_ptr<CacheImage> entry = LoadImage(*manager, folder_.Path("absent.png"));
    EXPECT_EQ(entry->GetError(), 0);
    EXPECT_FALSE(entry->HasSurface());
    EXPECT_FALSE(entry->GetImage());
    EXPECT_EQ(entry->GetJobState(), quv::cache::CACHE_JOB_STATE_RUNNING);
    ASSERT_TRUE(Pump([&] { return Finished(entry.get()); }));
}

}  // namespace
}  // namespace cachetest
