// The text surface cache: identity of cached pictures, recency, eviction that skips held
// pictures, a pool that outlives the cache for its pictures, and page-turning pictures on the
// shared clock.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <memory>
#include <vector>

#include "graphics/text/text_result.h"
#include "graphics/text/text_surface.h"
#include "graphics/text/text_surface_cache.h"

namespace {

using quv::intrusive_ptr;
using quv::common::SharedPtr;
using quv::graph::Surface;
using quv::graph::TextResult_Error;
using quv::graph::TextResult_InvalidArg;
using quv::graph::TextResult_NoMemory;
using quv::graph::TextStyle;
using quv::graph::TextSurfaceCache;
using quv::graph::TextSurfaceFlip;

constexpr int kSide = 64;  // A8 pictures of 4 KiB

// Equal arguments give separate objects with equal contents, so a cache hit through another object
// shows that styles are compared by content, not by address.
SharedPtr<TextStyle> Style(int family, bool bold) {
    auto* style = new TextStyle;
    style->m_family = static_cast<int8_t>(family);
    style->SetStyleAttribute(quv::graph::TextStyleAttribute_Bold, bold);
    return SharedPtr<TextStyle>(style);
}

// The smallest pool, in 256-byte steps, that holds `count` pictures of kSide × kSide.
int PoolSizeFor(int count) {
    // Starts from the bare pixel bytes, 3 × 64 × 64 = 12288 for three pictures, and grows until
    // the pool's own overhead fits too. The loop has no upper limit and ends only through the
    // return.
    for (int size = count * kSide * kSide;; size += 256) {
        TextSurfaceCache cache(nullptr, size, "probe");
        // Holding every picture keeps the cache from evicting an earlier one to make room. Without
        // this, a pool for a single picture would seem to hold them all.
        std::vector<intrusive_ptr<Surface>> held(static_cast<size_t>(count));
        int made = 0;
        // The count is tested first, so held is never indexed past its end. Each picture gets its
        // own key, as the text is the same for all.
        while (made < count && cache.CreateSurface(kSide, kSide, ImageMode_A8, 1, "r", {}, u"p", 1,
                                                   uint32_t(made), held[size_t(made)]) == 0)
            ++made;
        if (made == count) return size;
    }
}

// Gives each test a fresh cache with room for three pictures, so a fourth one forces either an
// eviction or a refusal.
class TextSurfaceCacheTest : public ::testing::Test {
protected:
    // A cache that holds exactly three pictures.
    TextSurfaceCacheTest() : cache_(nullptr, PoolSizeFor(3), "KivQuvTextSurfaceCache") {}

    // The caller picks the key freely instead of having it hashed from the text, which lets tests
    // make two texts collide.
    int Create(const char16_t* text, uint32_t key, intrusive_ptr<Surface>& out,
               const SharedPtr<TextStyle>& style = {}, int width = kSide) {
        return cache_.CreateSurface(width, kSide, ImageMode_A8, 1, "pgf", style, text,
                                    uint32_t(std::char_traits<char16_t>::length(text)), key, out);
    }
    // A hit also makes the picture the most recent one, so the order of these checks matters when
    // a Create follows. The reference taken here ends on return and leaves nothing held.
    bool Cached(const char16_t* text, uint32_t key, const SharedPtr<TextStyle>& style = {},
                int width = kSide, const char* ras = "pgf") {
        intrusive_ptr<Surface> out;
        return cache_.GetCachedSurface(width, kSide, ras, style, text,
                                       uint32_t(std::char_traits<char16_t>::length(text)), key,
                                       out) == 0;
    }
    TextSurfaceCache cache_;
};

TEST_F(TextSurfaceCacheTest, ThePoolHoldsExactlyThreePictures) {
    intrusive_ptr<Surface> a, b, c, d;
    ASSERT_EQ(Create(u"a", 1, a), 0);
    ASSERT_EQ(Create(u"b", 2, b), 0);
    ASSERT_EQ(Create(u"c", 3, c), 0);
    EXPECT_EQ(Create(u"d", 4, d), TextResult_NoMemory);  // all three held
    // The refused picture must leave no entry behind.
    EXPECT_EQ(cache_.GetItemCount(), 3u);
    EXPECT_FALSE(d);
}

TEST_F(TextSurfaceCacheTest, EmptyCacheFindsNothingAndEvictsNothing) {
    EXPECT_FALSE(Cached(u"a", 1));
    intrusive_ptr<Surface> big;
    // One MiB can never fit this pool, and there is nothing to evict, so the call has to give up
    // instead of searching on.
    EXPECT_EQ(cache_.CreateSurface(1024, 1024, ImageMode_A8, 1, "pgf", {}, u"a", 1, 1, big),
              TextResult_NoMemory);
    EXPECT_EQ(cache_.GetItemCount(), 0u);
}

TEST_F(TextSurfaceCacheTest, IdentityIsKeySizeRasteriserFontTypeAndText) {
    SharedPtr<TextStyle> style = Style(1, false);
    style->m_color = {1, 0, 0, 1};
    intrusive_ptr<Surface> item;
    ASSERT_EQ(Create(u"ab", 7, item, style), 0);
    // Built without the colour set above and with two line attributes added: none of these may
    // count, so one picture serves text in other colours.
    SharedPtr<TextStyle> recoloured = Style(1, false);
    recoloured->SetStyleAttribute(quv::graph::TextStyleAttribute_Underline, true);
    recoloured->SetStyleAttribute(quv::graph::TextStyleAttribute_Strike, true);
    // Each row departs from the stored picture in one respect. The colliding text keeps key 7 and
    // the length 2, so only comparing the characters can tell it apart.
    struct Case {
        const char* name;
        const char16_t* text;
        uint32_t key;
        SharedPtr<TextStyle> style;
        int width;
        const char* ras;
        bool found;
    } cases[] = {
        {"same", u"ab", 7, style, kSide, "pgf", true},
        {"colour, underline, strike", u"ab", 7, recoloured, kSide, "pgf", true},
        {"bold", u"ab", 7, Style(1, true), kSide, "pgf", false},
        {"family", u"ab", 7, Style(2, false), kSide, "pgf", false},
        {"no style", u"ab", 7, {}, kSide, "pgf", false},
        {"width", u"ab", 7, style, kSide / 2, "pgf", false},
        {"rasteriser", u"ab", 7, style, kSide, "emoji", false},
        {"colliding text", u"ba", 7, style, kSide, "pgf", false},
        {"shorter text", u"a", 7, style, kSide, "pgf", false},
        {"key", u"ab", 8, style, kSide, "pgf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cached(c.text, c.key, c.style, c.width, c.ras), c.found);
    }
}

TEST_F(TextSurfaceCacheTest, OneTextInTwoSizesIsTwoItemsUnderOneKey) {
    intrusive_ptr<Surface> wide, narrow;
    ASSERT_EQ(Create(u"t", 5, wide), 0);
    // Half the width needs half the pixels, so both held pictures fit the pool.
    ASSERT_EQ(Create(u"t", 5, narrow, {}, kSide / 2), 0);
    EXPECT_EQ(cache_.GetItemCount(), 2u);
    EXPECT_TRUE(Cached(u"t", 5));  // the older one, behind the newer
    EXPECT_TRUE(Cached(u"t", 5, {}, kSide / 2));
}

TEST_F(TextSurfaceCacheTest, LeastRecentlyUsedFreePicturesGoFirst) {
    {
        // One variable takes all three pictures in turn, and the block's end drops the last
        // reference, so all stay cached but free to be evicted.
        intrusive_ptr<Surface> s;
        ASSERT_EQ(Create(u"a", 1, s), 0);
        ASSERT_EQ(Create(u"b", 2, s), 0);
        ASSERT_EQ(Create(u"c", 3, s), 0);
    }
    // The order from oldest to newest is now b, c, a, so the next creation must evict b alone.
    ASSERT_TRUE(Cached(u"a", 1));  // now the most recent
    intrusive_ptr<Surface> d;
    ASSERT_EQ(Create(u"d", 4, d), 0);
    EXPECT_FALSE(Cached(u"b", 2));
    EXPECT_TRUE(Cached(u"a", 1));
    EXPECT_TRUE(Cached(u"c", 3));
    EXPECT_EQ(cache_.GetItemCount(), 3u);
}

TEST_F(TextSurfaceCacheTest, HeldPicturesStayAndTheirKeyIsFoundAgain) {
    intrusive_ptr<Surface> older, newer, other, fresh;
    ASSERT_EQ(Create(u"x", 9, older), 0);
    ASSERT_EQ(Create(u"y", 9, newer), 0);  // same key: the map points at this one
    ASSERT_EQ(Create(u"z", 2, other), 0);
    // Now y is the only picture not held, although x is the older one.
    newer = nullptr;
    ASSERT_EQ(Create(u"w", 3, fresh), 0);  // passes the held "x", evicts "y"
    EXPECT_FALSE(Cached(u"y", 9));
    // Evicting y must leave key 9 leading to x, or the held picture could no longer be found.
    EXPECT_TRUE(Cached(u"x", 9));
    EXPECT_TRUE(Cached(u"z", 2));

    intrusive_ptr<Surface> refused;
    // x, z and w are all held now, so nothing can make room and the cache must stay as it is.
    EXPECT_EQ(Create(u"v", 4, refused), TextResult_NoMemory);
    EXPECT_EQ(cache_.GetItemCount(), 3u);
    EXPECT_FALSE(refused);
}

TEST(TextSurfaceCacheLifeTest, PicturesOutliveTheCacheWithTheirPixels) {
    // Declared outside the block so that both references outlast the cache.
    intrusive_ptr<Surface> kept, palette;
    {
        TextSurfaceCache cache(nullptr, 64 * 1024, "KivQuvTextSurfaceCache");
        ASSERT_EQ(cache.CreateSurface(kSide, kSide, ImageMode_A8, 1, "pgf", {}, u"k", 1, 1, kept),
                  0);
        // Three pages give a page-turning picture, and the indexed mode gives it a colour table.
        // The single A8 page above gets neither.
        ASSERT_EQ(cache.CreateSurface(8, 8, ImageMode_index8, 3, "emoji", {}, u"e", 1, 2, palette),
                  0);
        ASSERT_TRUE(palette->m_clut);
        EXPECT_EQ(palette->m_clut->m_num_entry, 256);
        EXPECT_NE(dynamic_cast<TextSurfaceFlip*>(palette.get()), nullptr);
        EXPECT_EQ(dynamic_cast<TextSurfaceFlip*>(kept.get()), nullptr);
    }
    ASSERT_TRUE(kept->IsAllocated());
    auto* page = static_cast<uint8_t*>(kept->Lock(0));
    ASSERT_NE(page, nullptr);
    // Writing the last byte checks that the page's memory is still there to its very end.
    page[kept->m_page_size - 1] = 0x5A;
    kept->Unlock();
    ASSERT_NE(palette->m_clut->GetCLUT(), nullptr);
    // The last of the 256 entries, for the same reason.
    static_cast<uint32_t*>(palette->m_clut->GetCLUT())[255] = 1;
}

// Flip pictures share one clock that restarts every 60 s; the tests move it by hand.
class TextSurfaceFlipTest : public ::testing::Test {
protected:
    TextSurfaceFlipTest()
        : pool_(std::make_shared<quv::graph::SurfacePool>(block_, sizeof(block_), "flip")) {
        // Bring the shared clock to a restart, so it reads 0 from here on.
        kivTestAdvanceClock(61'000'000);
        // The clock is shared, so updating any picture restarts it. This throwaway one does so
        // after 61 s, past the 60 s limit.
        TextSurfaceFlip sync(pool_, 4, 4, ImageMode_A8, ImageOrder_Linear, 1, 1);
        sync.Update();
    }
    // The host's clock counts microseconds, so 1 ms is 1000 steps.
    static void AdvanceMs(int ms) { kivTestAdvanceClock(uint64_t(ms) * 1000); }
    intrusive_ptr<TextSurfaceFlip> Flip(int pages, float timeMs) {
        intrusive_ptr<TextSurfaceFlip> f(
            new TextSurfaceFlip(pool_, 4, 4, ImageMode_A8, ImageOrder_Linear, pages, 1));
        for (int i = 0; i < pages; ++i) f->SetPageTime(i, timeMs);
        return f;
    }
    // Declared before the pool that works in it, so the pool is destroyed first.
    alignas(16) uint8_t block_[16 * 1024];
    std::shared_ptr<quv::graph::SurfacePool> pool_;
};

TEST_F(TextSurfaceFlipTest, PageTimesAreSetOnlyForPagesThatExist) {
    auto f = Flip(3, 100);
    EXPECT_EQ(f->SetPageTime(-1, 5), TextResult_InvalidArg);
    EXPECT_EQ(f->SetPageTime(3, 5), TextResult_InvalidArg);
    EXPECT_EQ(f->SetPageTime(2, 5), 0);
    EXPECT_EQ(f->m_pageTime[2], 5.0f);
}

TEST_F(TextSurfaceFlipTest, PagesTurnOncePerDueUpdateAndWrapToTheFirst) {
    auto f = Flip(3, 100);
    // At 350 ms page 1 has been due since 200, yet a single update turns only one page. Page 2
    // then counts its 100 ms from 350, so it stays at 449 and wraps to page 0 at 450.
    struct Step {
        int advanceMs;
        int page;
    } steps[] = {{0, 0}, {99, 0}, {1, 1}, {250, 2}, {99, 2}, {1, 0}, {100, 1}};
    int at = 0;
    for (const Step& s : steps) {
        AdvanceMs(s.advanceMs);
        at += s.advanceMs;
        SCOPED_TRACE(testing::Message() << "at " << at << " ms");
        EXPECT_EQ(f->Update(), 0);
        EXPECT_EQ(f->GetActivePage(), s.page);
    }
}

TEST_F(TextSurfaceFlipTest, TimingSurvivesTheClockRestart) {
    auto f = Flip(2, 100);
    // Relies on the fixture having set the clock to 0, so that this lands 50 ms before the
    // restart.
    AdvanceMs(59'950);
    f->Update();     // starts showing page 0 at 59 950 ms
    AdvanceMs(100);  // the clock passes 60 000 and restarts at 0: 50 ms shown, not yet due
    f->Update();
    EXPECT_EQ(f->GetActivePage(), 0);
    // Makes 100 ms in total, 50 on either side of the restart. Had the first 50 been lost, page 0
    // would still show.
    AdvanceMs(50);
    f->Update();
    EXPECT_EQ(f->GetActivePage(), 1);
}

}  // namespace
