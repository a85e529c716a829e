// The tile cache over a scripted loader: sizing, request sequences across frames and the lists
// they leave, evictions with cancels, priority changes, failed and missing tiles, and
// positions outside a spread's table.
#include <gtest/gtest.h>

#include "Comic/TileCache.h"
#include "tile_fixture.h"

namespace {

using comic_test::Tiles;
using P = ArchiveManager::Priority;
constexpr P k1 = ArchiveManager::kPriority1;
constexpr P k3 = ArchiveManager::kPriority3;

class TileCacheTest : public comic_test::TileFixture {
protected:
    void SetUp() override { Open(comic_test::GridComic(3, {{4, 3}, {2, 2}, {1, 1}})); }
    Tile* Critical(int spread, int mip, int x, int y, P priority = k1) {
        return cache->RequestCritical(spread, mip, x, y, priority);
    }
    Tile* Prefetch(int spread, int mip, int x, int y) {
        return cache->RequestPrefetch(spread, mip, x, y, k3);
    }
};

TEST_F(TileCacheTest, TheBudgetBuysRecordsAndOneIsNeverServed) {
    EXPECT_EQ(TileCache::CapacityFor(0, 1000, 96), 0);
    EXPECT_EQ(TileCache::CapacityFor(TileCache::kReservedBytes - 1, 1000, 96), 0);
    for (int records : {0, 1, 2, 5}) {
        SCOPED_TRACE(records);
        MakeCache(records);
        EXPECT_EQ(cache->GetNumTiles(), records);
        EXPECT_EQ(cache->FreeList().GetCount(), records > 0 ? records - 1 : 0);
        int served = 0;
        for (int x = 0; x < 4; ++x)
            if (Critical(0, 0, x, 0)) ++served;
        EXPECT_EQ(served, std::min(4, std::max(records - 1, 0)));
    }
}

TEST_F(TileCacheTest, RequestsAcrossFramesMoveBetweenTheLists) {
    MakeCache(10);
    cache->BeginFrame();
    Tile* a = Critical(0, 0, 0, 0);
    Tile* b = Critical(0, 0, 1, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Critical(0, 0, 0, 0), a);  // asked again: neither list nor place changes
    EXPECT_EQ(Tiles(cache->CriticalList()), (std::vector<Tile*>{a, b}));
    cache->EndCritical();
    Tile* p = Prefetch(1, 2, 0, 0);
    EXPECT_EQ(Tiles(cache->PrefetchList()), (std::vector<Tile*>{p}));
    EXPECT_EQ(loader->Names(),
              (std::vector<std::string>{"S0M0X0Y0.sdx1", "S0M0X1Y0.sdx1", "S1M2X0Y0.sdx1"}));

    // Next frame only b is wanted: a goes to the front of the prefetch list.
    cache->BeginFrame();
    EXPECT_EQ(Critical(0, 0, 1, 0), b);
    cache->EndCritical();
    EXPECT_EQ(Tiles(cache->CriticalList()), (std::vector<Tile*>{b}));
    EXPECT_EQ(Tiles(cache->PrefetchList()), (std::vector<Tile*>{a, p}));
    EXPECT_EQ(cache->Find(0, 0, 0, 0), a);
    EXPECT_EQ(cache->Find(0, 0, 2, 0), nullptr);
    EXPECT_EQ(loader->issued.size(), 3u);  // nothing was requested twice
}

TEST_F(TileCacheTest, AFullCacheAnswersNullAndMarksThePrefetchPartial) {
    MakeCache(4);
    cache->BeginFrame();
    for (int x = 0; x < 3; ++x) ASSERT_NE(Critical(0, 0, x, 0), nullptr);
    EXPECT_FALSE(cache->IsPartialPrefetch());
    EXPECT_EQ(Critical(0, 0, 3, 0), nullptr);
    EXPECT_TRUE(cache->IsPartialPrefetch());
    EXPECT_EQ(cache->CriticalList().GetCount(), 3);
}

TEST_F(TileCacheTest, ACriticalRequestTakesFromTheCurrentPrefetchRunAndTheFlagSwapsTheRuns) {
    MakeCache(3);
    loader->autoComplete = true;
    cache->BeginFrame();
    cache->EndCritical();
    Tile* p0 = Prefetch(0, 2, 0, 0);
    Tile* p1 = Prefetch(1, 2, 0, 0);
    ASSERT_TRUE(p0 && p1);
    EXPECT_EQ(Prefetch(2, 2, 0, 0), nullptr);  // never from its own current run
    EXPECT_TRUE(cache->IsPartialPrefetch());

    cache->BeginFrame();  // the previous run (empty) goes to the free list, the runs swap
    EXPECT_FALSE(cache->IsPartialPrefetch());
    EXPECT_EQ(Tiles(cache->PrevPrefetchList()), (std::vector<Tile*>{p0, p1}));
    Tile* c = Critical(0, 0, 0, 0);  // from the back of the previous run, no flag
    EXPECT_EQ(c, p1);
    EXPECT_FALSE(cache->IsPartialPrefetch());
    EXPECT_EQ(cache->Find(1, 2, 0, 0), nullptr);
    cache->EndCritical();

    cache->BeginFrame();
    cache->EndCritical();
    EXPECT_EQ(Tiles(cache->PrefetchList()), (std::vector<Tile*>{c}));
    cache->BeginFrame();
    EXPECT_EQ(Critical(0, 0, 1, 0), p0);  // the rest of the previous run
    EXPECT_FALSE(cache->IsPartialPrefetch());
    // Free list and previous run are empty now: the current run gives, with the flag.
    EXPECT_EQ(Critical(0, 0, 2, 0), c);
    EXPECT_TRUE(cache->IsPartialPrefetch());
    cache->EndCritical();
    cache->BeginFrame();
    // Nothing left but the tiles that were critical in the previous frame.
    EXPECT_EQ(Critical(0, 0, 3, 0), c);
    EXPECT_EQ(Tiles(cache->PrevCriticalList()), (std::vector<Tile*>{p0}));
}

TEST_F(TileCacheTest, EvictionCancelsPendingLoadsAndSkipsWhatCannotBeCancelled) {
    MakeCache(3);
    cache->BeginFrame();
    Tile* a = Critical(0, 0, 0, 0);
    Tile* b = Critical(0, 0, 1, 0);
    cache->EndCritical();
    int idA = loader->issued[0].id, idB = loader->issued[1].id;
    loader->taken[idB] = true;  // b is being read
    cache->BeginFrame();
    cache->EndCritical();  // both now sit in the prefetch run
    cache->BeginFrame();
    Tile* c = Critical(0, 0, 2, 0);  // b at the back cannot be cancelled: a is taken
    EXPECT_EQ(c, a);
    EXPECT_EQ(loader->cancels, (std::vector<int>{idB, idA}));
    EXPECT_TRUE(loader->Find(idA)->texture->HasLoadFailed());
    EXPECT_EQ(cache->Find(0, 0, 0, 0), nullptr);
    EXPECT_EQ(cache->Find(0, 0, 1, 0), b);
    // Finished tiles are taken without asking.
    loader->CompleteAll();
    loader->cancels.clear();
    EXPECT_EQ(Critical(0, 0, 3, 0), b);
    EXPECT_TRUE(loader->cancels.empty());
}

TEST_F(TileCacheTest, PriorityChangesOnlyMoveQueuedLoads) {
    MakeCache(6);
    cache->BeginFrame();
    Tile* ready = Critical(0, 0, 0, 0, k3);
    Tile* queued = Critical(0, 0, 1, 0, k3);
    Tile* taken = Critical(0, 0, 2, 0, k3);
    loader->Complete("S0M0X0Y0.sdx1", true);
    loader->taken[loader->issued[2].id] = true;
    struct Row {
        Tile* tile;
        bool result;
        P kept;
        int changes;
    };
    const Row rows[] = {{ready, true, k3, 0}, {queued, true, k1, 1}, {taken, false, k3, 1}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kept);
        loader->changes.clear();
        EXPECT_EQ(cache->UpdateLoadPriority(row.tile, k1), row.result);
        EXPECT_EQ(row.tile->m_priority, row.kept);
        EXPECT_EQ(int(loader->changes.size()), row.changes);
    }
    loader->changes.clear();
    EXPECT_FALSE(cache->UpdateLoadPriority(queued, k1));  // already that priority
    EXPECT_TRUE(loader->changes.empty());
    // A request of the cached position re-prioritises it too.
    EXPECT_EQ(Critical(0, 0, 2, 0, ArchiveManager::kPriority2), taken);
    EXPECT_EQ(loader->changes.size(), 1u);
}

TEST_F(TileCacheTest, FailedAndMissingTilesAreRequestedAgainWhenThereIsRoom) {
    MakeCache(4);
    cache->BeginFrame();
    Tile* failed = Critical(0, 0, 0, 0);
    loader->Complete("S0M0X0Y0.sdx1", false);
    loader->refuse = true;
    Tile* missing = Critical(0, 0, 1, 0);
    ASSERT_TRUE(failed && missing);
    EXPECT_FALSE(missing->m_pTexture);
    loader->refuse = false;

    loader->room[k1] = false;  // no room: the tiles come back as they are
    EXPECT_EQ(Critical(0, 0, 0, 0), failed);
    EXPECT_EQ(Critical(0, 0, 1, 0), missing);
    EXPECT_EQ(loader->issued.size(), 1u);
    EXPECT_TRUE(failed->m_pTexture->HasLoadFailed());
    EXPECT_EQ(Critical(0, 0, 2, 0), nullptr);  // and nothing new is requested

    loader->room[k1] = true;
    EXPECT_EQ(Critical(0, 0, 0, 0), failed);
    EXPECT_EQ(Critical(0, 0, 1, 0), missing);
    EXPECT_EQ(loader->Names(),
              (std::vector<std::string>{"S0M0X0Y0.sdx1", "S0M0X0Y0.sdx1", "S0M0X1Y0.sdx1"}));
    EXPECT_FALSE(failed->m_pTexture->IsCreated());
    EXPECT_TRUE(missing->m_pTexture);
    // The retried tile's data could not be used: nothing waits for it. The tile refused a
    // request is only on its way now.
    EXPECT_TRUE(failed->IsSettled());
    EXPECT_FALSE(failed->IsReady());
    EXPECT_FALSE(missing->IsSettled());
}

TEST_F(TileCacheTest, PositionsOutsideTheTableAnswerNull) {
    MakeCache(6);
    struct Row {
        int spread, mip, x, y;
    };
    const Row rows[] = {{-1, 0, 0, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {0, -1, 0, 0}, {0, 0, 4, 0},
                        {0, 0, 0, 3},  {0, 1, 2, 0}, {0, 2, 0, 1}, {0, 0, -1, 0}, {0, 0, 0, -1}};
    cache->BeginFrame();
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.spread << " " << row.mip << " " << row.x << " " << row.y);
        EXPECT_EQ(Critical(row.spread, row.mip, row.x, row.y), nullptr);
        EXPECT_EQ(Prefetch(row.spread, row.mip, row.x, row.y), nullptr);
        EXPECT_EQ(cache->Find(row.spread, row.mip, row.x, row.y), nullptr);
    }
    EXPECT_TRUE(loader->issued.empty());
    EXPECT_EQ(cache->FreeList().GetCount(), 5);
}

TEST_F(TileCacheTest, TheTableCellsFollowEachMipOfTheSpread) {
    MakeCache(2, 20, 4);
    TileTable* spread = cache->GetTable(0);
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->m_mipEntries[0].m_firstSlot, 0);
    EXPECT_EQ(spread->m_mipEntries[1].m_firstSlot, 12);
    EXPECT_EQ(spread->m_mipEntries[1].m_columns, 2);
    EXPECT_EQ(spread->m_mipEntries[2].m_firstSlot, 16);
    EXPECT_EQ(spread->m_mipEntries[3].m_firstSlot, -1);
    EXPECT_EQ(spread->Cell(1, 1, 1), &spread->m_ppSlots[15]);
}

TEST_F(TileCacheTest, NamesUseTheStoredSpreadIndex) {
    Open(comic_test::GridComic(10, {{1, 1}}, ComicHeader::kReversedTable));
    MakeCache(2);
    char name[33];
    cache->GetImageName(name, sizeof name, 0, 0, 1, 2);
    EXPECT_STREQ(name, "S9M0X1Y2.sdx1");
    cache->GetImageName(name, sizeof name, 9, 3, 0, 0);
    EXPECT_STREQ(name, "S0M3X0Y0.sdx1");
}

TEST_F(TileCacheTest, ASpreadChangeFreesPendingCriticalTilesAndKeepsLoadedOnes) {
    MakeCache(6);
    cache->BeginFrame();
    Tile* loaded = Critical(0, 0, 0, 0);
    Tile* pending = Critical(0, 0, 1, 0);
    loader->Complete("S0M0X0Y0.sdx1", true);
    cache->EndCritical();
    cache->BeginFrame();
    Tile* stillCritical = Critical(0, 0, 2, 0);
    cache->SetSpread(1);
    EXPECT_EQ(Tiles(cache->PrevCriticalList()), (std::vector<Tile*>{loaded}));
    EXPECT_EQ(cache->CriticalList().GetCount(), 0);
    EXPECT_EQ(cache->FreeList().GetCount(), 4);
    EXPECT_EQ(cache->Find(0, 0, 1, 0), nullptr);
    EXPECT_EQ(cache->Find(0, 0, 2, 0), nullptr);
    EXPECT_EQ(loader->cancels.size(), 2u);
    (void)pending;
    (void)stillCritical;
    cache->EndCritical();
    cache->BeginFrame();
    cache->EndCritical();
    EXPECT_EQ(Tiles(cache->PrefetchList()).front(), loaded);
}

}  // namespace
