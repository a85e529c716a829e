// The prefetcher over the tile cache and a scripted loader: page orders around the spread,
// the level walk, the frame budget, a full cache, pausing and resuming.
#include <gtest/gtest.h>

#include "Comic/Prefetcher.h"
#include "tile_fixture.h"

namespace {

using Names = std::vector<std::string>;

class PrefetcherTest : public comic_test::TileFixture {
protected:
    // Opens a comic whose spreads share the given tile grids, one pair per mip with the largest
    // first, then builds a cache of the given number of records and a prefetcher at spread at. The
    // cache must exist before SetTileCache is given its pointer.
    void Start(int spreads, std::vector<std::pair<uint32_t, uint32_t>> grids, int records = 200,
               int at = 0) {
        Open(comic_test::GridComic(spreads, grids));
        MakeCache(records, 256, 4);
        prefetcher = std::make_unique<Prefetcher>(&table);
        prefetcher->SetTileCache(cache.get());
        prefetcher->SetSpread(at);
    }
    void TearDown() override {
        // The prefetcher holds pointers to the fixture's table and cache, so it goes before the
        // fixture takes them down.
        prefetcher.reset();
        TileFixture::TearDown();
    }
    std::unique_ptr<Prefetcher> prefetcher;
};

TEST_F(PrefetcherTest, PagesComeTwoAheadForEveryOneBehindUntilTheWalksMeet) {
    struct Row {
        int spreads, at, count;
        std::vector<int> pages;
    };
    // Spreads wrap round at both ends. From 3 of 7 the order is 4 and 5 ahead, 2 behind, then 6
    // and 0 ahead and 1 behind, which has visited all the others. The count caps the list earlier,
    // as with 3 of 50.
    const Row rows[] = {
        {1, 0, 20, {}},
        {2, 0, 20, {1}},
        {7, 3, 20, {4, 5, 2, 6, 0, 1}},
        {50, 0, 20, {1, 2, 49, 3, 4, 48, 5, 6, 47, 7, 8, 46, 9, 10, 45, 11, 12, 44, 13, 14}},
        {50, 0, 3, {1, 2, 49}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.spreads << " at " << row.at);
        Start(row.spreads, {{1, 1}}, 4, row.at);
        std::vector<int> pages;
        prefetcher->InitNextPageToFetchCalculator(row.count);
        // HasNextPage tells whether there is a first page; after that GetNextPageToFetch both
        // advances and tells whether there is another.
        for (bool more = prefetcher->HasNextPage(); more; more = prefetcher->GetNextPageToFetch())
            pages.push_back(prefetcher->GetNextPage());
        EXPECT_EQ(pages, row.pages);
    }
}

TEST_F(PrefetcherTest, TheLevelsWalkTheSpreadThenLowMipsThenEverything) {
    Start(3, {{2, 1}, {1, 1}});
    loader->autoComplete = true;
    prefetcher->Update();
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kFinished);
    // The current spread comes first, its small mip before its large one, then the small mips of
    // the others and last their large ones. Nine tiles fit into one frame's budget.
    EXPECT_EQ(loader->Names(), (Names{"S0M1X0Y0.sdx1", "S0M0X0Y0.sdx1", "S0M0X1Y0.sdx1",
                                      "S1M1X0Y0.sdx1", "S2M1X0Y0.sdx1", "S1M0X0Y0.sdx1",
                                      "S1M0X1Y0.sdx1", "S2M0X0Y0.sdx1", "S2M0X1Y0.sdx1"}));
    for (auto const& request : loader->issued) EXPECT_EQ(request.priority, 3);
}

TEST_F(PrefetcherTest, OneSpreadFinishesAfterItselfAndTwoVisitTheOtherOnce) {
    Start(1, {{1, 1}});
    prefetcher->Update();
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kFinished);
    EXPECT_EQ(loader->Names(), (Names{"S0M0X0Y0.sdx1"}));
    Start(2, {{1, 1}, {1, 1}});
    prefetcher->Update();
    // With two spreads, the one ahead and the one behind are the same, yet each of its tiles is
    // asked for once.
    EXPECT_EQ(loader->Names(),
              (Names{"S0M1X0Y0.sdx1", "S0M0X0Y0.sdx1", "S1M1X0Y0.sdx1", "S1M0X0Y0.sdx1"}));
}

TEST_F(PrefetcherTest, EachFrameSpendsABudgetOfSixtyAndStopsWithoutRoom) {
    Start(2, {{10, 10}});
    prefetcher->Update();
    // The spread has 100 tiles, so the first frame leaves 40. The second takes those and 20 from
    // the next spread, whose only mip is also its smallest.
    EXPECT_EQ(loader->issued.size(), 60u);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
    prefetcher->Update();  // the rest of the spread, then the next one's smallest mip
    EXPECT_EQ(loader->issued.size(), 120u);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kLowMips);
    // Index 3 matches the priority that prefetch requests carry. Without room the frame issues
    // nothing, although 80 tiles are still wanted.
    loader->room[3] = false;
    prefetcher->Update();
    EXPECT_EQ(loader->issued.size(), 120u);
}

TEST_F(PrefetcherTest, ARefusedRequestStopsTheRunUntilARestart) {
    // Three records are too few for the spread's four tiles: two requests go out and the next is
    // refused.
    Start(2, {{4, 1}}, 3);
    prefetcher->Update();
    EXPECT_TRUE(prefetcher->IsCacheFull());
    EXPECT_TRUE(cache->IsPartialPrefetch());
    EXPECT_EQ(loader->issued.size(), 2u);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
    // The full state lasts over frames, so this update issues nothing; SetSpread clears it and
    // starts again at the first level.
    prefetcher->Update();
    EXPECT_EQ(loader->issued.size(), 2u);
    prefetcher->SetSpread(1);
    EXPECT_FALSE(prefetcher->IsCacheFull());
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
}

TEST_F(PrefetcherTest, PausingKeepsTheProgressAndResumingRestartsAtTheSpread) {
    Start(1, {{1, 1}});
    loader->autoComplete = true;
    prefetcher->Update();
    ASSERT_EQ(prefetcher->GetLevel(), Prefetcher::kFinished);
    prefetcher->SetPauseState(true);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kFinished);
    prefetcher->SetPauseState(false);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
    prefetcher->SetPauseState(true);
    // While paused, Update leaves the level alone; the same call after resuming runs through to
    // the end.
    prefetcher->Update();
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
    prefetcher->SetPauseState(false);
    prefetcher->Update();
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kFinished);
    EXPECT_EQ(loader->issued.size(), 1u);  // the cached tile is asked for, not loaded again
}

}  // namespace
