// Free navigation: zoom limits from the spread, whole-page views, edge restriction, button and
// pinch zoom, and the view frame's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Comic/FreeNavController.h"
#include "comic_writer.h"

namespace {

// A one-spread "0.21" binary whose first spread is read in place.
struct OneSpread {
    // Makes a comic with a single spread and a single mip. The mip's pixel width is the aspect
    // times the height, cut to a whole number, so 0.7059 at 1400 pixels gives 988.
    OneSpread(float aspect, uint32_t pixelHeight) {
        kivcomic::ComicDesc comic;
        kivcomic::SpreadDesc spread;
        spread.aspect = aspect;
        spread.mips = {{uint32_t(aspect * float(pixelHeight)), pixelHeight, 4, 4}};
        comic.spreads = {spread};
        bytes = kivcomic::WriteComic(comic, false);
        // The header is read straight from the buffer without a copy, and the spread table's first
        // entry is resolved to a pointer into that same buffer.
        auto const* header = reinterpret_cast<ComicHeader const*>(bytes.data());
        spreadRecord = ResolveRelative<Spread>(header->GetSpreadTable()[0]);
    }
    // Owns the memory that spreadRecord points into, so the object must outlive any controller
    // that was given its spread, and bytes must not be refilled.
    kivcomic::Bytes bytes;
    Spread const* spreadRecord;
};

TEST(FreeNavTest, SpreadsGiveTheirWholePageViewAndLimits) {
    struct Row {
        float aspect;
        uint32_t pixelHeight;
        // Height of the whole-page view, in units of the spread's height. It is 1 unless the
        // spread is wider than the 480 by 272 screen; aspect 3 then needs 3 * 272 / 480 = 1.7.
        float fullHeight;
        // Base-2 logarithm of 1.25 times the whole-page height, so 1.7 gives log2(2.125).
        float maxLogHeight;
        // Depends on the pixel height alone: the first two rows differ in aspect but share this
        // limit.
        float minLogHeight;
    };
    const Row rows[] = {
        {1.0f, 1088, 1.0f, std::log2(1.25f), std::log2(299.2f / 1088.0f)},
        {3.0f, 1088, 1.7f, std::log2(2.125f), std::log2(299.2f / 1088.0f)},
        {0.7059f, 1400, 1.0f, std::log2(1.25f), std::log2(299.2f / 1400.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aspect);
        OneSpread comic(row.aspect, row.pixelHeight);
        FreeNavController nav;
        nav.SetSpread(comic.spreadRecord);
        float x, y, height;
        nav.GetFullScreenParamsAsPosAndHeight(x, y, height);
        // Positions count in spread heights, so a spread runs from 0 to its aspect in x and from 0
        // to 1 in y, and its middle is at aspect / 2 and 0.5.
        EXPECT_FLOAT_EQ(x, row.aspect * 0.5f);
        EXPECT_FLOAT_EQ(y, 0.5f);
        EXPECT_NEAR(height, row.fullHeight, 1e-5);
        EXPECT_NEAR(nav.GetMaxLogHeight(), row.maxLogHeight, 1e-5);
        EXPECT_NEAR(nav.GetMinLogHeight(), row.minLogHeight, 1e-5);
        // SetSpread alone already puts the controller at the whole-page view. The zoom is the
        // base-2 logarithm of the view's height, so zooming in makes it smaller.
        EXPECT_NEAR(nav.GetZoom(), std::log2(row.fullHeight), 1e-5);
        EXPECT_NEAR(nav.GetHeight(), row.fullHeight, 1e-5);
    }
}

// Pushed far beyond each edge, the centre stops where the spread still covers half the view, or
// shows whole where it is smaller than that; a spread so small in pixels that 100 of its pixels
// are more than half the view keeps those 100 in view, and one of fewer than 100 pixels (a
// picture of 16, 24 or 32) keeps all of itself in view.
TEST(FreeNavTest, RestrictKeepsTheSpreadOnScreen) {
    struct Case {
        float aspect;
        float height;  // the view's
        float pixelHeight;
    };
    const Case cases[] = {{1.0f, 0.5f, 1088},  {3.0f, 0.5f, 1088}, {0.7f, 1.0f, 1088},
                          {3.0f, 1.25f, 1088}, {1.0f, 0.5f, 150},  {1.0f, 1.0f, 16},
                          {1.0f, 1.25f, 24},   {0.75f, 1.0f, 32}};
    for (const Case& c : cases) {
        // The restriction is checked for a 16:9 view, while the frame edges in the last test use
        // 480 / 272, which is a little under one percent narrower.
        const float width = c.height * 16.0f / 9.0f;
        // 100 / pixelHeight scaled by the view's height. Height 0.5 on 150 pixels gives 0.333,
        // more than half the view's height, 0.25, so that case is ruled by this term in y.
        const float pixels = c.height * 100.0f / c.pixelHeight;
        // The least width that must stay in view. The outer min caps it at the spread itself: with
        // 16 pixels and height 1 the pixel term is 6.25, but a spread of aspect 1 can show no more
        // than 1.
        const float keepX = std::min(std::max(pixels, std::min(c.aspect, width * 0.5f)), c.aspect);
        const float keepY = std::min(std::max(pixels, std::min(1.0f, c.height * 0.5f)), 1.0f);
        // Each row pushes one axis and leaves the other at the spread's middle. Pushed left, the
        // view's right edge stops at keepX, so the centre is keepX - width / 2. With aspect 1 and
        // height 0.5 at 1088 pixels that is 0.444 - 0.444 = 0, and pushed right it is 1.
        const struct {
            float pushX, pushY, expectX, expectY;
        } rows[] = {
            {-50.0f, 0.5f, keepX - width * 0.5f, 0.5f},
            {50.0f, 0.5f, c.aspect + width * 0.5f - keepX, 0.5f},
            {c.aspect * 0.5f, -50.0f, c.aspect * 0.5f, keepY - c.height * 0.5f},
            {c.aspect * 0.5f, 50.0f, c.aspect * 0.5f, 1.0f + c.height * 0.5f - keepY},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << c.aspect << " " << c.height << " " << c.pixelHeight
                                            << " " << row.pushX << " " << row.pushY);
            OneSpread comic(c.aspect, uint32_t(c.pixelHeight));
            FreeNavController nav;
            nav.SetSpread(comic.spreadRecord);
            ViewFrame frame;
            frame.SetFromPosAndHeight(row.pushX, row.pushY, c.height);
            // Set hands the pushed frame to the controller and Update writes the restricted
            // position back into the same frame, which is why the results are read from frame and
            // not from nav.
            nav.Set(&frame);
            nav.Update(&frame);
            float x, y, h;
            frame.GetAsPosAndHeight(x, y, h);
            EXPECT_NEAR(x, row.expectX, 1e-5);
            EXPECT_NEAR(y, row.expectY, 1e-5);
            EXPECT_FLOAT_EQ(h, c.height);
            // Some of the spread is in view on both axes.
            EXPECT_GT(std::min(x + width * 0.5f, c.aspect) - std::max(x - width * 0.5f, 0.0f),
                      0.0f);
            EXPECT_GT(std::min(y + h * 0.5f, 1.0f) - std::max(y - h * 0.5f, 0.0f), 0.0f);
            // From 1 upwards the pixel term covers the whole spread in these cases, so the view
            // must reach past both edges on each axis. The limit lands exactly on an edge, hence
            // the 1e-5 for rounding.
            if (pixels >= 1.0f) {
                EXPECT_LE(x - width * 0.5f, 1e-5f);
                EXPECT_GE(x + width * 0.5f, c.aspect - 1e-5f);
                EXPECT_LE(y - h * 0.5f, 1e-5f);
                EXPECT_GE(y + h * 0.5f, 1.0f - 1e-5f);
            }
        }
    }
}

TEST(FreeNavTest, ButtonZoomStopsShortOfItsLimits) {
    OneSpread comic(1.0f, 1088);
    FreeNavController nav;
    nav.SetSpread(comic.spreadRecord);
    nav.ZoomIn(0.1f);
    // Zoom starts at log2(1) = 0 and moves by 1.8 per unit of the argument, so 0.1 gives -0.18, a
    // height of about 0.883.
    EXPECT_NEAR(nav.GetZoom(), -0.18f, 1e-5);
    EXPECT_NEAR(nav.GetHeight(), std::exp2(-0.18f), 1e-5);
    // Just above the zoom-in limit a long frame keeps the old zoom.
    ViewFrame frame;
    // The limit is log2(299.2 / 1088), about -1.86, so this view has 0.01 left while the step of
    // 1.0 asks for 1.8. The step is dropped whole and does not stop at the limit.
    frame.SetFromPosAndHeight(0.5f, 0.5f, std::exp2(nav.GetMinLogHeight() + 0.01f));
    nav.Set(&frame);
    float before = nav.GetZoom();
    nav.ZoomIn(1.0f);
    EXPECT_FLOAT_EQ(nav.GetZoom(), before);
    // Back to zoom 0, so that the zoom-out steps below start from the whole-page view.
    nav.Reset();
    nav.ZoomOut(0.1f);
    EXPECT_NEAR(nav.GetZoom(), 0.18f, 1e-5);
    nav.ZoomOut(0.1f);  // would pass log2(1.25)
    // A second step would reach 0.36, past 0.322, so it is dropped and the zoom stays where the
    // first step left it.
    EXPECT_NEAR(nav.GetZoom(), 0.18f, 1e-5);
}

TEST(FreeNavTest, PinchZoomMovesTowardsItsCentreWithoutAZoomInLimit) {
    OneSpread comic(1.0f, 1088);
    FreeNavController nav;
    nav.SetSpread(comic.spreadRecord);
    nav.SetZoom(-1.0f, FwVector(0.5f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(nav.GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(nav.GetX(), 0.5f);
    EXPECT_FLOAT_EQ(nav.GetY(), 0.5f);
    nav.SetZoom(-2.0f, FwVector(1.0f, 0.0f, 0.0f));  // height 0.25: change -0.25
    // The centre moves by its offset from the pinch point times the height change: (1 - 0.5) *
    // 0.25 = 0.125 in x. The point's y runs the other way from the view's, so a point at y 0
    // raises y by 0.125 too.
    EXPECT_FLOAT_EQ(nav.GetX(), 0.5f + 0.5f * 0.25f);
    EXPECT_FLOAT_EQ(nav.GetY(), 0.5f + 0.5f * 0.25f);
    // Far below the button limit of about -1.86, yet accepted. The pinch point in the middle
    // leaves x at 0.625, which the last check builds on.
    nav.SetZoom(-20.0f, FwVector(0.5f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(nav.GetZoom(), -20.0f);
    nav.SetZoom(1.0f, FwVector(0.5f, 0.5f, 0.0f));  // past the zoom-out limit: dropped
    EXPECT_FLOAT_EQ(nav.GetZoom(), -20.0f);
    nav.SetMoveX(0.5f, 2.0f);
    // A move is scaled by the view's height, here 2^-20. The shift is about 9.5e-7, or 16 float
    // steps at 0.625, so the four steps EXPECT_FLOAT_EQ allows cannot hide a missing move.
    EXPECT_FLOAT_EQ(nav.GetX(), 0.625f + 0.5f * 2.0f * std::exp2(-20.0f));
}

TEST(FreeNavTest, FramesGiveTheirEdges) {
    ViewFrame frame;
    frame.SetFromPosAndHeight(1.0f, 0.5f, 1.0f);
    ViewFrame::Edges edges;
    frame.GetExpandedFrame(edges);
    // The expanded frame is 1.2 times the view in both directions about the same centre, so a view
    // of height 1 at x 1 has edges 2.118 apart in x.
    EXPECT_FLOAT_EQ(edges.maxY - edges.minY, 1.2f);
    EXPECT_FLOAT_EQ(edges.maxX - edges.minX, 1.2f * 480.0f / 272.0f);
    EXPECT_FLOAT_EQ((edges.minX + edges.maxX) * 0.5f, 1.0f);
    // The plain edges carry enough to rebuild position and height, so going through SetFromEdges
    // must return the starting values.
    frame.GetFrame(edges);
    ViewFrame copy;
    copy.SetFromEdges(edges);
    float x, y, h;
    copy.GetAsPosAndHeight(x, y, h);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(h, 1.0f);
    // Height follows from width as width * 272 / 480, so a width of 480 / 272 gives 1.
    copy.SetFromPosAndWidth(0, 0, 480.0f / 272.0f);
    copy.GetAsPosAndHeight(x, y, h);
    EXPECT_FLOAT_EQ(h, 1.0f);
}

}  // namespace
