// The comic view over the tile cache, a scripted loader and a recording canvas: set-up and its
// failures, spreads, the back cover and modes, pages and covers, media removal, the mip choice,
// drawing from tiles, and page-curl turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "Comic/Comic.h"
#include "Comic/Prefetcher.h"
#include "Comic/ReaderHelper.h"
#include "Textures/TextureManager.h"
#include "common/counting_new.h"
#include "recording_canvas.h"
#include "tile_fixture.h"

namespace {

using Calls = std::vector<std::string>;
constexpr float kFrameMs = 20.0f;

struct ViewHelper : ReaderHelper {
    void ShowBusy() override { busy = true; }
    void HideBusy() override { busy = false; }
    void OnInitialise(unsigned spreads, bool rightToLeft) override {
        log.push_back("OnInitialise " + std::to_string(spreads) + " " +
                      std::to_string(rightToLeft));
    }
    void OnChangedPosition(unsigned now, unsigned old, bool notify) override {
        log.push_back("OnChangedPosition " + std::to_string(now) + " " + std::to_string(int(old)) +
                      " " + std::to_string(notify));
    }
    bool busy = false;
    Calls log;
};

// Spreads of 768 x 1024 pixels in mips of 3 x 4, 2 x 2 and 1 x 1 tiles of 256.
kivcomic::SpreadDesc PageSpread(int32_t pageNumber, uint32_t pages, uint32_t flags = 0) {
    kivcomic::SpreadDesc spread;
    spread.aspect = 0.75f;
    spread.pageNumber = pageNumber;
    spread.pageCount = pages;
    spread.flags = flags;
    spread.background = {0x0000F800u, 0};
    spread.mips = {{768, 1024, 3, 4}, {384, 512, 2, 2}, {192, 256, 1, 1}};
    spread.anims = {{{0.375f, 0.25f, 0.5f}, {0.375f, 0.75f, 0.5f}}};
    return spread;
}

kivcomic::ComicDesc Book(int spreads, uint32_t flags = 0) {
    kivcomic::ComicDesc comic;
    comic.flags = flags;
    comic.spreads.push_back(PageSpread(1, 1));
    for (int i = 1; i + 1 < spreads; ++i) comic.spreads.push_back(PageSpread(-(2 * i), 2));
    comic.spreads.push_back(PageSpread(2, 1));
    return comic;
}

class ComicViewTest : public comic_test::TileFixture {
protected:
    void TearDown() override {
        DropView();
        TileFixture::TearDown();
    }
    // The loads go first: their textures live in the view's tile pools.
    void DropView() {
        loader->Forget();
        view.reset();
    }
    bool Start(kivcomic::ComicDesc const& comic, unsigned start = 0,
               unsigned anim = Comic::kNoAnimPosition) {
        binary = kivcomic::WriteComic(comic, false);
        DropView();
        view = std::make_unique<Comic>(&helper);
        return view->Initialise(1, "", reinterpret_cast<ComicHeader const*>(binary.data()),
                                unsigned(binary.size()), start, anim, anim, 0);
    }
    // Frames until nothing of the spread is waiting, completing every load.
    void Settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            view->Update(kFrameMs);
            loader->CompleteAll();
        }
    }
    // Holds the view where the test puts it.
    void Look(float x, float y, float height) {
        view->SetMode(Comic::ComicMode(2));
        view->GetViewFrame().SetFromPosAndHeight(x, y, height);
    }

    ViewHelper helper;
    comic_test::RecordingCanvas canvas;
    std::unique_ptr<Comic> view;
};

TEST_F(ComicViewTest, InitialiseRefusesWhatItCannotShow) {
    view = std::make_unique<Comic>(&helper);
    EXPECT_FALSE(view->Initialise(1, "", nullptr, 0, 0, 0, 0, 0));
    kivcomic::Bytes damaged = kivcomic::DamagedComic(Book(3), false, "no-spreads");
    ASSERT_FALSE(damaged.empty());
    view = std::make_unique<Comic>(&helper);
    EXPECT_FALSE(view->Initialise(1, "", reinterpret_cast<ComicHeader const*>(damaged.data()),
                                  unsigned(damaged.size()), 0, 0, 0, 0));
    EXPECT_FALSE(view->IsHeaderValid());
    ASSERT_TRUE(Start(Book(3)));
    EXPECT_TRUE(view->IsHeaderValid());
    EXPECT_EQ(helper.log.back(), "OnInitialise 3 0");
}

TEST_F(ComicViewTest, InitialiseFailsWhenThePoolRunsOut) {
    Memory::MemoryPool* pool = MemManager::ms_pSingleton->GetMediaCachePool();
    struct Row {
        unsigned left;
        bool ok;  // with room for the parts but not one tile: a cache that serves nothing
    };
    for (Row row : {Row{16, false}, Row{128, false}, Row{512, false}, Row{8192, true}}) {
        SCOPED_TRACE(row.left);
        std::vector<void*> filler;
        for (unsigned largest;
             (largest = manager->GetLargestAvailableBlockSize(pool)) > row.left + 64;)
            if (void* block = manager->Alloc(pool, largest - row.left - 64, 16, "filler", 0))
                filler.push_back(block);
            else
                break;
        EXPECT_EQ(Start(Book(3)), row.ok);
        EXPECT_TRUE(view->IsHeaderValid());
        if (row.ok) {
            EXPECT_EQ(view->GetTileCache()->GetNumTiles(), 0);
            view->Update(kFrameMs);
            EXPECT_TRUE(loader->issued.empty());
            EXPECT_TRUE(helper.busy);
        }
        DropView();  // the destructor copes with whatever was made
        for (void* block : filler) manager->Free(pool, block);
    }
    EXPECT_TRUE(Start(Book(3)));
}

TEST_F(ComicViewTest, SpreadChangesWalkToTheBackCoverAndBack) {
    ASSERT_TRUE(Start(Book(3)));
    struct Step {
        ComicDirection direction;
        int spread;
        bool backCover;
        bool nextTurn, previousTurn;
    };
    const Step steps[] = {
        {kComicBackward, 0, false, true, false}, {kComicForward, 1, false, true, true},
        {kComicForward, 2, false, true, true},   {kComicForward, 2, true, false, true},
        {kComicForward, 2, true, false, true},   {kComicBackward, 2, false, true, true},
        {kComicBackward, 1, false, true, true},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(testing::Message() << step.direction << " to " << step.spread);
        view->ChangeSpread(step.direction, false);
        EXPECT_EQ(int(view->GetCurrentSpreadIndex()), step.spread);
        EXPECT_EQ(view->IsBackCoverShown(), step.backCover);
        EXPECT_EQ(view->HasSpreadInDirection(kComicForward), step.nextTurn);
        EXPECT_EQ(view->HasSpreadInDirection(kComicBackward), step.previousTurn);
    }
    helper.log.clear();
    view->SetSpread(1, true, false, true);  // already shown: nothing
    EXPECT_TRUE(helper.log.empty());
    view->SetSpread(7, true, false, true);  // past the end: nothing
    EXPECT_EQ(view->GetCurrentSpreadIndex(), 1u);
    view->SetSpread(0, true, false, true);
    EXPECT_EQ(helper.log, (Calls{"OnChangedPosition 0 1 1"}));
    EXPECT_TRUE(view->IsWaitingForSpread());
}

TEST_F(ComicViewTest, PagesAndCoversFollowTheSpreadsPageFields) {
    kivcomic::ComicDesc comic;
    comic.spreads = {PageSpread(1, 1), PageSpread(-2, 2), PageSpread(-4, 2), PageSpread(-6, 2),
                     PageSpread(2, 1)};
    ASSERT_TRUE(Start(comic, 3));
    EXPECT_EQ(view->GetFirstPage(), 6);
    EXPECT_EQ(view->GetPageTotal(), 8u);
    EXPECT_EQ(view->GetCoverTotal(), 2u);
    struct Row {
        unsigned spread;
        bool cover;
        unsigned first, count;
        int coverIndex;
    };
    const Row rows[] = {{0, true, 1, 1, 0}, {1, false, 2, 2, -1}, {4, true, 2, 1, 1}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.spread);
        view->SetSpread(row.spread, true, false, false);
        bool cover;
        unsigned first, count;
        ASSERT_TRUE(view->GetCurrentSpreadPageNumbers(cover, first, count));
        EXPECT_EQ(cover, row.cover);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(view->CountCurrentCover(), row.coverIndex);
    }
    for (auto& spread : comic.spreads) spread.pageNumber = 0;
    ASSERT_TRUE(Start(comic, 2));
    bool cover;
    unsigned first, count;
    view->GetCurrentSpreadPageNumbers(cover, first, count);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(view->CountCurrentCover(), -1);
    view->PrintDetails();
}

TEST_F(ComicViewTest, TheMipPairFollowsTheVisibleHeight) {
    ASSERT_TRUE(Start(Book(3)));
    struct Row {
        float height;
        int primary, secondary;
    };
    const Row rows[] = {{0.25f, 0, 1}, {0.5f, 0, 1}, {0.6f, 1, 2}, {1.0f, 1, 2}, {2.0f, 2, -1}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.height);
        Look(0.375f, 0.5f, row.height);
        view->CalcClosestTwoMips();
        EXPECT_EQ(view->GetPrimaryMip(), row.primary);
        EXPECT_EQ(view->GetSecondaryMip(), row.secondary);
    }
}

TEST_F(ComicViewTest, ANewSpreadShowsNothingButTheBusyIconUntilItsTilesAreReady) {
    ASSERT_TRUE(Start(Book(3)));
    view->Update(kFrameMs);
    EXPECT_TRUE(helper.busy);
    EXPECT_TRUE(canvas.draws.empty());
    EXPECT_EQ(canvas.calls, (Calls{"Clear 00000000"}));
    // Waiting: the expanded frame at priority 1 (the next sharper level around the centre at
    // 2), prefetching after them at 3.
    auto first3 = std::find_if(loader->issued.begin(), loader->issued.end(),
                               [](auto const& r) { return r.priority == 3; });
    ASSERT_NE(first3, loader->issued.begin());
    EXPECT_TRUE(std::all_of(loader->issued.begin(), first3, [](auto const& r) {
        return r.priority == (r.name.rfind("S0M0", 0) == 0 ? 2 : 1);
    }));
    EXPECT_TRUE(
        std::all_of(first3, loader->issued.end(), [](auto const& r) { return r.priority == 3; }));
    for (int i = 0; i < 50; ++i) view->Update(kFrameMs);  // no time-out
    EXPECT_TRUE(helper.busy);
    EXPECT_TRUE(canvas.draws.empty());

    loader->CompleteAll();
    canvas.Reset();
    view->Update(kFrameMs);
    EXPECT_FALSE(helper.busy);
    EXPECT_FALSE(view->IsWaitingForSpread());
    // The whole page at mips 1 and 2: four tiles, each blended with the one tile of mip 2.
    auto drawn = canvas.DrawsOf("RectScreen");
    ASSERT_EQ(drawn.size(), 4u);
    for (auto const& draw : drawn) EXPECT_EQ(draw.secondTexture, loader->Pixels("S0M2X0Y0.sdx1"));
    EXPECT_EQ(drawn[0].texture, loader->Pixels("S0M1X0Y0.sdx1"));
    EXPECT_EQ(drawn[2].texture, loader->Pixels("S0M1X1Y0.sdx1"));
    EXPECT_FLOAT_EQ(drawn[2].portionU, 0.5f);
    EXPECT_FLOAT_EQ(drawn[1].portionV, 0.5f);
    // Tile (0, 0) spans x 0 to 0.5 and y 0 to 0.5 of a frame 1.765 wide from -0.507.
    ViewFrame::Edges frame;
    view->GetViewFrame().GetFrame(frame);
    float iw = 1.0f / (frame.maxX - frame.minX);
    EXPECT_NEAR(drawn[0].vertices[0].x, -frame.minX * iw, 1e-5f);
    EXPECT_NEAR(drawn[0].vertices[1].x, (0.5f - frame.minX) * iw, 1e-5f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].y, 1.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[1].y, 0.5f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[1].v, 1.0f);
    // The next sharper level is asked for around the centre at priority 2.
    EXPECT_NE(
        std::find_if(loader->issued.begin(), loader->issued.end(),
                     [](auto const& r) { return r.name.rfind("S0M0", 0) == 0 && r.priority == 2; }),
        loader->issued.end());
}

TEST_F(ComicViewTest, CellsAreTrimmedToTheFrameAndDrawnFromWhatIsReady) {
    ASSERT_TRUE(Start(Book(3)));
    Look(0.6f, 0.5f, 0.5f);  // mips 0 and 1, the frame from x 0.159
    Settle();
    canvas.Reset();
    view->Update(kFrameMs);
    ViewFrame::Edges frame;
    view->GetViewFrame().GetFrame(frame);
    auto drawn = canvas.DrawsOf("RectScreen");
    ASSERT_FALSE(drawn.empty());
    auto first = drawn.front();  // tile (0, 0) of mip 0: x 0 to 0.25
    EXPECT_EQ(first.texture, loader->Pixels("S0M0X0Y0.sdx1"));
    EXPECT_FLOAT_EQ(first.vertices[0].x, 0.0f);
    EXPECT_NEAR(first.vertices[0].u, frame.minX / 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(first.vertices[1].u, 1.0f);

    // Only the smaller level ready: the new spread still waits for the sharper one.
    ASSERT_TRUE(Start(Book(3)));
    Look(0.6f, 0.5f, 0.5f);
    canvas.Reset();
    view->Update(kFrameMs);
    for (auto& request : loader->issued)
        if (request.name.rfind("S0M1", 0) == 0) comic_test::FakeTileLoader::Complete(request, true);
    view->Update(kFrameMs);  // still waiting: mip 0 is missing
    EXPECT_TRUE(canvas.DrawsOf("RectScreen").empty());
}

TEST_F(ComicViewTest, WithoutTheMediaTilesAreOnlyLookedUpAndPrefetchingPauses) {
    ASSERT_TRUE(Start(Book(3)));
    view->NotifyTavrinPresentState(false);
    view->Update(kFrameMs);
    EXPECT_TRUE(loader->issued.empty());
    EXPECT_TRUE(helper.busy);
    auto* prefetcher = static_cast<Prefetcher*>(view->GetPrefetcher());
    EXPECT_TRUE(prefetcher->IsPaused());
    view->NotifyTavrinPresentState(true);
    EXPECT_EQ(prefetcher->GetLevel(), Prefetcher::kCurrentSpread);
    view->Update(kFrameMs);
    EXPECT_FALSE(loader->issued.empty());
}

TEST_F(ComicViewTest, PanelModeGlidesBackToThePanelAfterFreeNavigation) {
    ASSERT_TRUE(Start(Book(3)));
    view->SetMode(Comic::kPanelAnimation);
    for (int i = 0; i < 60; ++i) view->Update(kFrameMs);
    float x, y, height;
    view->GetViewFrame().GetAsPosAndHeight(x, y, height);
    EXPECT_FLOAT_EQ(height, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(ComicViewTest, AFrameOfAShownSpreadAllocatesNothing) {
    ASSERT_TRUE(Start(Book(3)));
    Look(0.3f, 0.4f, 0.45f);
    for (int i = 0; i < 40; ++i) {
        view->Update(kFrameMs);
        loader->CompleteAll();
    }
    ComicCanvas::Install(nullptr);  // the recording canvas allocates; the real one does not
    Memory::MemoryPool* pool = MemManager::ms_pSingleton->GetMediaCachePool();
    unsigned poolBytes = manager->GetAllocatedSize(pool);
    long calls = kivtest::NewCalls();
    for (int i = 0; i < 50; ++i) {
        view->GetViewFrame().SetFromPosAndHeight(0.3f + 0.002f * float(i), 0.4f, 0.45f);
        view->Update(kFrameMs);
    }
    EXPECT_EQ(kivtest::NewCalls(), calls);
    EXPECT_EQ(manager->GetAllocatedSize(pool), poolBytes);
    ComicCanvas::Install(&canvas);
}

void Arrived(ComicDirection direction, uintptr_t log) {
    reinterpret_cast<Calls*>(log)->push_back("arrived " + std::to_string(direction));
}

TEST_F(ComicViewTest, TheGlideBeforeATurnPlaysInFreeNavigationToo) {
    ASSERT_TRUE(Start(Book(3)));
    ASSERT_EQ(view->GetMode(), Comic::kFreeNavigation);
    view->GetFreeNavController().SetZoom(-1.0f, FwVector(0.5f, 0.5f, 0.0f));
    view->Update(kFrameMs);
    Calls arrivals;
    view->GetAnimationController()->TransitionToFullScreen(Arrived, kComicForward,
                                                           uintptr_t(&arrivals), 0.125f);
    for (int i = 0; i < 60 && arrivals.empty(); ++i) view->Update(kFrameMs);
    EXPECT_EQ(arrivals, (Calls{"arrived 1"}));
}

void TurnDone(ComicDirection direction, uintptr_t log) {
    reinterpret_cast<Calls*>(log)->push_back("done " + std::to_string(direction));
}

class ComicTurnTest : public ComicViewTest {
protected:
    // Frames of a turn, completing loads after `waitFrames`; the frames drawn until it ended.
    int Turn(ComicDirection direction, int waitFrames = 0) {
        view->TurnPage(direction, false, TurnDone, uintptr_t(&done));
        int frames = 0;
        for (int i = 0; i < waitFrames; ++i) view->Update(kFrameMs);
        while (view->IsTurning() && frames < 500) {
            loader->CompleteAll();
            view->Update(kFrameMs);
            ++frames;
        }
        return frames;
    }
    Calls done;
};

TEST_F(ComicTurnTest, ATurnWaitsForBothSpreadsThenCurlsAndCallsBackOnce) {
    ASSERT_TRUE(Start(Book(3)));
    loader->room[3] = false;  // nothing of the next spread is prefetched
    Settle();
    view->TurnPage(kComicForward, false, TurnDone, uintptr_t(&done));
    EXPECT_EQ(view->GetCurrentSpreadIndex(), 1u);
    canvas.Reset();
    for (int i = 0; i < 30; ++i) view->Update(kFrameMs);
    EXPECT_TRUE(view->IsTurning());
    EXPECT_TRUE(helper.busy);
    EXPECT_TRUE(done.empty());
    // Meanwhile the old spread stays, clipped like a page.
    EXPECT_FALSE(canvas.draws.empty());
    EXPECT_EQ(std::count(canvas.calls.begin(), canvas.calls.end(), "StartPosition"), 0);

    canvas.Reset();
    int frames = 0;
    while (view->IsTurning() && frames < 500) {
        loader->CompleteAll();
        view->Update(kFrameMs);
        ++frames;
    }
    EXPECT_EQ(done, (Calls{"done 1"}));
    EXPECT_NEAR(frames, 52, 6);
    EXPECT_FALSE(helper.busy);
    // The back of the page is drawn rotated each frame of the curl.
    EXPECT_GE(std::count(canvas.calls.begin(), canvas.calls.end(), "StartPosition"), frames - 2);
    EXPECT_FALSE(canvas.DrawsOf("TexturedFan").empty());
    canvas.Reset();
    Settle(2);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_FALSE(canvas.DrawsOf("RectScreen").empty());
}

// The page below is drawn where the turning page leaves it to be seen: a cell of it that the
// turning page's front covers whole is left out, the fold uncovering the bottom right one first,
// until near the end of the turn all of them show.
TEST_F(ComicTurnTest, ThePageBelowIsDrawnOnlyWhereTheTurningPageUncoversIt) {
    ASSERT_TRUE(Start(Book(3)));
    Settle();
    view->TurnPage(kComicForward, false, TurnDone, uintptr_t(&done));
    // The cells of the page below (spread 1, the mip of 2 x 2 tiles) drawn in each curl frame.
    std::vector<std::set<std::string>> below;
    for (int frame = 0; view->IsTurning() && frame < 500; ++frame) {
        canvas.Reset();
        loader->CompleteAll();
        view->Update(kFrameMs);
        if (std::count(canvas.calls.begin(), canvas.calls.end(), "StartPosition") == 0) continue;
        std::set<std::string> cells;
        for (char const* cell : {"X0Y0", "X1Y0", "X0Y1", "X1Y1"})
            for (auto const& draw : canvas.draws)
                if (draw.texture == loader->Pixels(std::string("S1M1") + cell + ".sdx1"))
                    cells.insert(cell);
        below.push_back(cells);
    }
    ASSERT_GT(below.size(), 10u);
    EXPECT_EQ(below.front(), (std::set<std::string>{"X1Y1"}));
    EXPECT_EQ(below[below.size() - 2].size(), 4u);
    for (size_t frame = 1; frame < below.size(); ++frame)
        EXPECT_GE(below[frame].size(), below[frame - 1].size()) << "frame " << frame;
}

TEST_F(ComicTurnTest, TurningOffTheLastSpreadShowsTheBackCoverUnderABlackPage) {
    ASSERT_TRUE(Start(Book(2), 1));
    Settle();
    canvas.Reset();
    Turn(kComicForward);
    EXPECT_EQ(view->GetCurrentSpreadIndex(), 1u);
    EXPECT_TRUE(view->IsBackCoverShown());
    // Below the turning page lies nothing but black: every frame is cleared, the last spread's
    // page turns over opaque black, and nothing of another spread is drawn.
    auto fills = canvas.DrawsOf("FilledFan");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().vertices[0].colour, 0xFF000000u);
    EXPECT_GE(std::count(canvas.calls.begin(), canvas.calls.end(), "Clear 00000000"),
              std::count(canvas.calls.begin(), canvas.calls.end(), "StartPosition"));
    for (auto const& request : loader->issued) {
        if (request.name.rfind("S1", 0) == 0) continue;
        for (auto const& draw : canvas.draws)
            EXPECT_NE(draw.texture, loader->Pixels(request.name)) << request.name;
    }
    EXPECT_EQ(done, (Calls{"done 1"}));

    Turn(kComicBackward);
    EXPECT_EQ(view->GetCurrentSpreadIndex(), 1u);
    EXPECT_FALSE(view->IsBackCoverShown());
    EXPECT_EQ(done, (Calls{"done 1", "done 0"}));
    Turn(kComicBackward);
    EXPECT_EQ(view->GetCurrentSpreadIndex(), 0u);
}

// The first texel of the background texture a spread's block makes.
std::vector<char> BackgroundTexel(kivcomic::SpreadDesc const& spread) {
    std::array<uint32_t, 2> block = spread.background;
    TexturePtr texture = TextureManager::ms_pSingleton->RequestDxt1(block.data(), 4, 4);
    char const* texels = texture->GetMetaData().data;
    return {texels, texels + 4};
}

// Each frame of a turn paints the page below over the background of the spread it shows and the
// turning page over the background of the spread it leaves, also when the next turn leaves the
// spread the last one showed.
TEST_F(ComicTurnTest, ATurnPaintsTheBackgroundsOfTheSpreadsItTurnsBetween) {
    kivcomic::ComicDesc comic = Book(3);
    const uint32_t colours[3] = {0x0000F800u, 0x000007E0u, 0x0000001Fu};
    for (size_t i = 0; i < comic.spreads.size(); ++i) {
        comic.spreads[i].flags = Spread::kBackgroundOnTurn;
        comic.spreads[i].background = {colours[i], 0};
    }
    ASSERT_TRUE(Start(comic));
    Settle();
    for (unsigned to = 1; to <= 2; ++to) {
        SCOPED_TRACE(to);
        const std::vector<char> leaving = BackgroundTexel(comic.spreads[to - 1]);
        const std::vector<char> shown = BackgroundTexel(comic.spreads[to]);
        view->TurnPage(kComicForward, false, TurnDone, uintptr_t(&done));
        for (int frame = 0; frame < 3; ++frame) {
            canvas.Reset();
            loader->CompleteAll();
            view->Update(kFrameMs);
            // The page below's background is the frame's first draw, a plain rectangle of four
            // corners; the turning page's is the first fan cut by the fold.
            ASSERT_FALSE(canvas.draws.empty());
            auto texel = [](char const* texels) { return std::vector<char>(texels, texels + 4); };
            EXPECT_EQ(canvas.draws.front().call, "TexturedFan");
            EXPECT_EQ(canvas.draws.front().vertices.size(), 4u);
            EXPECT_EQ(texel(canvas.draws.front().texture), shown);
            auto turning = std::find_if(canvas.draws.begin() + 1, canvas.draws.end(),
                                        [](auto& draw) { return draw.call == "TexturedFan"; });
            ASSERT_NE(turning, canvas.draws.end());
            EXPECT_EQ(texel(turning->texture), leaving);
        }
        while (view->IsTurning()) {
            loader->CompleteAll();
            view->Update(kFrameMs);
        }
        EXPECT_EQ(view->GetCurrentSpreadIndex(), to);
    }
}

TEST_F(ComicTurnTest, ASpreadWithItsBackgroundBlockPaintsItUnderTheTiles) {
    kivcomic::ComicDesc comic = Book(2);
    for (auto& spread : comic.spreads) spread.flags = Spread::kBackgroundOnTurn;
    ASSERT_TRUE(Start(comic));
    Settle();
    canvas.Reset();
    Turn(kComicForward);
    EXPECT_TRUE(canvas.DrawsOf("FilledFan").empty());
    EXPECT_FALSE(canvas.DrawsOf("TexturedFan").empty());
}

}  // namespace
