// Many entries loading and decoding on the workers while the main thread reads, touches and
// evicts: the cache's locking under real concurrency (run under the thread sanitizer too).
#include <map>

#include "cache_fixture.h"

namespace cachetest {
namespace {

using quv::intrusive_ptr;

class CacheThreadTest : public CacheTest {};

TEST_F(CacheThreadTest, LoadsRaceWithReadsAndEviction) {
    constexpr int kFiles = 12;
    std::vector<std::string> paths;
    std::map<std::string, std::vector<uint8_t>> pixels;
    for (int i = 0; i < kFiles; ++i) {
        std::vector<uint8_t> rgba;
        paths.push_back(WritePng("t" + std::to_string(i) + ".png", i + 1, &rgba));
        pixels[paths.back()] = rgba;
    }
    const std::string plain = folder_.Write("plain.bin", std::string(5000, 'p'));
    for (bool divided : {false, true}) {
        SCOPED_TRACE(divided ? "divided" : "one job");
        CacheManager::Params params;
        params.image_cache_divide_thread = divided;
        auto manager = Manager(params);
        std::vector<intrusive_ptr<CacheImage>> held;
        for (int round = 0; round < 40; ++round) {
            // 5 and 12 share no factor, so the rounds visit files 0, 5, 10, 3 and so on, and all
            // twelve once in each 12 rounds. The 40 rounds thus come back to paths that may have
            // been evicted.
            const std::string& path = paths[size_t(round * 5 % kFiles)];
            intrusive_ptr<CacheImage> entry;
            ASSERT_EQ(manager->CreateCache(path, entry), 0);
            // The image is null until it is ready, so pixels are compared only in rounds where it
            // is. A wrong pixel would reveal a surface handed out too early or reused too soon.
            if (quv::graph::SurfacePtr surface = entry->GetImage()) {
                EXPECT_EQ(Pixels(*surface), pixels[path]);
            }
            intrusive_ptr<CacheBase> bytes;
            ASSERT_EQ(manager->CreateCache(plain, bytes), 0);
            bytes->GetData();
            if (round % 3 == 0) held.push_back(entry);
            // At most two images stay held: when round 6 adds a third, the one from round 0 is let
            // go and becomes open to eviction.
            if (held.size() > 2) held.erase(held.begin());
            if (round % 7 == 0) manager->MakeSpaceSurfacePool();
            CacheManager::Touch();
            quv::job::JobQueue::CheckAllQueues();
            quv::thread::Sleep(1);
        }
        held.clear();
        // All jobs must end before the next mode makes its own manager.
        EXPECT_TRUE(Pump([&] { return manager->GetQueuedJobCount() == 0; }));
    }
}

}  // namespace
}  // namespace cachetest
