// The page-curl geometry: how each layer cuts a rectangle against the fold in both reading
// modes, the polygons it makes, and the fold's motion, angles and fade per 20 ms frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Comic/ComicPageTurner.h"
#include "recording_canvas.h"

namespace {

using namespace ComicPageTurner;

struct Rect {
    float left, top, right, bottom;  // screen fractions, y upwards
};
// On the 480-wide screen these span 0 to 120, 360 to 480, 120 to 360 and a zero width at 240, so
// against a fold at 240 they lie left, right, across and exactly on it.
constexpr Rect kLeftOfFold{0.0f, 1.0f, 0.25f, 0.0f};
constexpr Rect kRightOfFold{0.75f, 1.0f, 1.0f, 0.0f};
constexpr Rect kAcrossFold{0.25f, 1.0f, 0.75f, 0.0f};
constexpr Rect kEmpty{0.5f, 1.0f, 0.5f, 0.0f};

// A vertical fold at x 240 from the page's foot upwards.
PageLimiter Limiter(PageLimiter::PageLimitType type, ReadMode mode) {
    // The fold runs up to 300, beyond the screen's height of 272, so it crosses a full-height
    // rectangle from bottom to top.
    PageLimiter limiter;
    limiter.SetLine({240.0f, 0.0f, 240.0f, 300.0f});
    limiter.SetLimitType(type, mode);
    limiter.SetPageInfo(0.0f, 0.0f, 480.0f);
    return limiter;
}

TEST(PageLimiterTest, EachLayerHidesKeepsOrCutsTheRectangle) {
    // The three outcomes of LimitSection: hidden is a true return, drawn is false with limited
    // cleared, and cut is false with limited set and the remaining polygon in area.
    enum Result { kHidden, kDrawn, kCut };
    struct Row {
        PageLimiter::PageLimitType type;
        ReadMode mode;
        Rect rect;
        Result result;
        // Corners of the polygon left in area; 0 unless the rectangle is cut, since an uncut one
        // needs no polygon.
        unsigned corners;
    };
    // Left to right, the current page keeps what lies left of the fold and the next page what lies
    // right of it; right to left swaps the sides. The back page lies on the current page's side,
    // and there even a rectangle clear of the fold comes back as a polygon, with six corners.
    const Row rows[] = {
        {PageLimiter::CurrPage, LeftToRight, kLeftOfFold, kDrawn, 0},
        {PageLimiter::CurrPage, LeftToRight, kRightOfFold, kHidden, 0},
        {PageLimiter::CurrPage, LeftToRight, kAcrossFold, kCut, 4},
        {PageLimiter::NextPage, LeftToRight, kLeftOfFold, kHidden, 0},
        {PageLimiter::NextPage, LeftToRight, kRightOfFold, kDrawn, 0},
        {PageLimiter::NextPage, LeftToRight, kAcrossFold, kCut, 4},
        {PageLimiter::BackPage, LeftToRight, kLeftOfFold, kCut, 6},
        {PageLimiter::BackPage, LeftToRight, kRightOfFold, kHidden, 0},
        {PageLimiter::BackPage, LeftToRight, kAcrossFold, kCut, 4},
        {PageLimiter::CurrPage, RightToLeft, kLeftOfFold, kHidden, 0},
        {PageLimiter::CurrPage, RightToLeft, kRightOfFold, kDrawn, 0},
        {PageLimiter::CurrPage, RightToLeft, kAcrossFold, kCut, 4},
        {PageLimiter::NextPage, RightToLeft, kLeftOfFold, kDrawn, 0},
        {PageLimiter::NextPage, RightToLeft, kRightOfFold, kHidden, 0},
        {PageLimiter::BackPage, RightToLeft, kRightOfFold, kCut, 6},
        {PageLimiter::BackPage, RightToLeft, kLeftOfFold, kHidden, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "layer " << row.type << " mode " << row.mode << " left " << row.rect.left);
        PageLimiter limiter = Limiter(row.type, row.mode);
        PageArea area;
        // Starts true so that the hidden and drawn rows show LimitSection clearing it.
        bool limited = true;
        bool hidden = limiter.LimitSection(row.rect.left, row.rect.top, row.rect.right,
                                           row.rect.bottom, 1.0f, 1.0f, limited, area);
        EXPECT_EQ(hidden, row.result == kHidden);
        EXPECT_EQ(limited, row.result == kCut);
        EXPECT_EQ(area.Size(), row.corners);
    }
    // A rectangle without width is hidden on each layer, even on those that would draw its
    // surroundings.
    for (auto type : {PageLimiter::CurrPage, PageLimiter::NextPage, PageLimiter::BackPage}) {
        PageLimiter limiter = Limiter(type, LeftToRight);
        PageArea area;
        bool limited;
        EXPECT_TRUE(limiter.LimitSection(kEmpty.left, kEmpty.top, kEmpty.right, kEmpty.bottom, 1, 1,
                                         limited, area));
    }
}

TEST(PageLimiterTest, ACutRectangleGivesComplementaryPolygonsMirroredBetweenModes) {
    // Cuts the rectangle across the fold with texture scales 0.5 and 2 and returns the corners as
    // x, y, u, v. Unequal scales make a swap of u and v visible.
    auto corners = [](PageLimiter::PageLimitType type, ReadMode mode) {
        PageLimiter limiter = Limiter(type, mode);
        PageArea area;
        bool limited;
        limiter.LimitSection(kAcrossFold.left, kAcrossFold.top, kAcrossFold.right,
                             kAcrossFold.bottom, 0.5f, 2.0f, limited, area);
        std::vector<std::array<float, 4>> points;
        for (unsigned i = 0; i < area.Size(); ++i) {
            auto const& v = area.m_vertices[i];
            points.push_back({v.x, v.y, v.u, v.v});
        }
        return points;
    };
    using Points = std::vector<std::array<float, 4>>;
    // The current page keeps the left half, the next page the right half; texture
    // coordinates follow the corners within the given scale.
    EXPECT_EQ(corners(PageLimiter::CurrPage, LeftToRight),
              (Points{{240, 0, 0.25f, 2}, {240, 272, 0.25f, 0}, {120, 272, 0, 0}, {120, 0, 0, 2}}));
    // The fold at 240 is halfway between 120 and 360, so u there is half of 0.5, or 0.25. Both
    // pages share the two fold corners, which leaves no gap between them.
    EXPECT_EQ(
        corners(PageLimiter::NextPage, LeftToRight),
        (Points{{240, 0, 0.25f, 2}, {240, 272, 0.25f, 0}, {360, 272, 0.5f, 0}, {360, 0, 0.5f, 2}}));
    // The back page is mirrored in u and drawn at scale 1.
    EXPECT_EQ(corners(PageLimiter::BackPage, LeftToRight),
              (Points{{240, 0, 0.5f, 1}, {240, 272, 0.5f, 0}, {120, 272, 1, 0}, {120, 0, 1, 1}}));
    // Right to left: the current page keeps the mirror image.
    Points ltr = corners(PageLimiter::CurrPage, LeftToRight);
    Points rtl = corners(PageLimiter::CurrPage, RightToLeft);
    // Checked before the loop, which indexes both lists by the same i. Corners come in the same
    // order in both modes, so x 120 pairs with 360.
    ASSERT_EQ(rtl.size(), ltr.size());
    for (size_t i = 0; i < ltr.size(); ++i) EXPECT_FLOAT_EQ(rtl[i][0], 480.0f - ltr[i][0]);
}

TEST(PageAreaTest, FewerThanThreeCornersDrawNothingAndFilledAreasDrawWithoutTexture) {
    // Draw takes no canvas, yet its calls end up in this object's log, so it has to exist before
    // the first Draw.
    comic_test::RecordingCanvas canvas;
    PageArea area;
    area.AddPoint(0, 0, 0, 0);
    area.AddPoint(1, 0, 1, 0);
    area.Draw();
    EXPECT_TRUE(canvas.calls.empty());
    area.AddPoint(1, 1, 1, 1);
    area.Draw();
    area.m_filled = true;
    area.Draw();
    // Drawing leaves the points in the area: the second call reuses the same three corners, and
    // only m_filled changes which fan is drawn.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"TexturedFan", "FilledFan"}));
}

// A screen-sized page that turns in 1000 ms without speed variation. Size, time and direction are
// set before Init, so a test that needs other values has to set up its own page in the same order.
Page ComicPage(Page::TurnDirection direction) {
    Page page;
    page.m_width = 480.0f;
    page.m_height = 272.0f;
    page.m_turnTime = 1000;
    page.m_speedVariation = 1.0f;
    page.SetTurnDirection(direction);
    page.Init();
    return page;
}

TEST(PageTest, AForwardTurnSweepsLeftTurningTheFoldAndFadingInTheLastQuarter) {
    Page page = ComicPage(Page::TurnForward);
    EXPECT_NEAR(page.m_foldLine.length, 328.6667f, 1e-3f);
    EXPECT_NEAR(page.m_foldLine.secondLength, -17.0f, 1e-3f);
    // The fold starts at the right edge, and the loop demands that each frame moves it strictly
    // further left.
    float last = 480.0f;
    int frames = 0;
    // Turn returns false on the call that finishes the turn, so that call is not counted in
    // frames.
    while (page.Turn(20.0f)) {
        ++frames;
        float p = page.GetTurnPosition();
        EXPECT_LT(p, last);
        // The fold tilts from 45 degrees at the right edge to upright at the left, and the back
        // line tilts twice as far: at p 240 they stand at 67.5 and 45 degrees.
        EXPECT_NEAR(page.m_foldLine.angle, 90.0f - p * 45.0f / 480.0f, 1e-4f);
        EXPECT_NEAR(page.m_backLine.angle, 90.0f - p * 90.0f / 480.0f, 1e-4f);
        // 120 is a quarter of the page width. Below it alpha falls in a straight line and is cut
        // to a whole number, so p 60 gives 127.
        if (p >= 120.0f)
            EXPECT_EQ(page.GetAlpha(), 255u) << p;
        else
            EXPECT_EQ(page.GetAlpha(), unsigned(p / 120.0f * 255.0f)) << p;
        last = p;
        // Ends the loop if the turn never finishes; 200 is four times the 50 frames that 1000 ms
        // takes at 20 ms each.
        ASSERT_LT(frames, 200);
    }
    EXPECT_TRUE(page.m_finished);
    EXPECT_EQ(page.GetTurnPosition(), 0.0f);
    EXPECT_EQ(page.GetAlpha(), 0u);
    EXPECT_NEAR(frames, 50, 5);  // about the turn time
    // Time is added on each call including the finishing one, hence the extra frame.
    EXPECT_EQ(page.m_elapsed, unsigned(frames + 1) * 20u);
}

TEST(PageTest, ABackwardTurnStartsTransparentAndIsOpaqueFromAQuarterOn) {
    Page page = ComicPage(Page::TurnBackward);
    // A backward turn is transparent before its first Turn, as the setup alone already sets alpha.
    EXPECT_EQ(page.GetAlpha(), 0u);
    while (page.Turn(20.0f)) {
        float p = page.GetTurnPosition();
        EXPECT_EQ(page.GetAlpha(), p >= 120.0f ? 255u : unsigned(p / 120.0f * 255.0f)) << p;
    }
    // The position stops exactly at the page width, whatever distance the last frame would have
    // covered.
    EXPECT_EQ(page.GetTurnPosition(), 480.0f);
}

// The screen, a portrait page in its middle and a wide page with bands above and below: the
// back line is the fold mirrored about the page's own centre line, and right to left mirrors the
// fold about it too.
TEST(PageTest, TheBackLineIsTheFoldMirroredAndLimitsMirrorRightToLeft) {
    const struct {
        float x, y, width, height;
    } pages[] = {{0.0f, 0.0f, 480.0f, 272.0f},
                 {144.0f, 0.0f, 192.0f, 272.0f},
                 {0.0f, 40.0f, 480.0f, 192.0f}};
    for (const auto& rect : pages) {
        SCOPED_TRACE(testing::Message() << rect.x << " " << rect.y << " " << rect.width);
        Page page;
        page.m_x = rect.x;
        page.m_y = rect.y;
        page.m_width = rect.width;
        page.m_height = rect.height;
        page.m_turnTime = 1000;
        page.m_speedVariation = 1.0f;
        page.SetTurnDirection(Page::TurnForward);
        page.Init();
        // A single step moves the fold off its starting edge, so that its foot lies strictly
        // inside the page and the mirrored lines can be told apart from the page's edges.
        page.Turn(200.0f);
        // Twice the centre's x, so mirror - x reflects x about the centre. The portrait page gives
        // 2 * 144 + 192 = 480, and a fold foot at 200 would land at 280.
        const float mirror = 2.0f * rect.x + rect.width;
        PageLimiter limiter;
        page.GetCurrPageLimit(limiter);
        // The order is to fill the limiter from the page, Reset it and then read the clip line.
        // The same limiter is filled again for each layer, so fold and back are kept as copies.
        limiter.Reset();
        PageLimiter::Segment fold = limiter.GetClipLine();
        EXPECT_NEAR(fold.startY, rect.y, 1e-3f);
        EXPECT_GT(fold.startX, rect.x);
        EXPECT_LT(fold.startX, rect.x + rect.width);
        page.GetBackPageLimit(limiter);
        limiter.Reset();
        PageLimiter::Segment back = limiter.GetClipLine();
        EXPECT_NEAR(back.startX, mirror - fold.startX, 1e-3f);
        EXPECT_NEAR(back.endX, mirror - fold.endX, 1e-3f);
        EXPECT_NEAR(back.startY, fold.startY, 1e-3f);
        EXPECT_NEAR(back.endY, fold.endY, 1e-3f);
        // Only the reading mode changes and the page does not turn, so the lines can be compared
        // with the fold read above.
        page.SetReadMode(RightToLeft);
        page.GetCurrPageLimit(limiter);
        limiter.Reset();
        EXPECT_NEAR(limiter.GetClipLine().startX, mirror - fold.startX, 1e-3f);
        EXPECT_NEAR(limiter.GetClipLine().endX, mirror - fold.endX, 1e-3f);
        page.GetBackPageLimit(limiter);
        limiter.Reset();
        // The back page mirrors the line once and right to left mirrors it again, which brings it
        // back to the original fold.
        EXPECT_NEAR(limiter.GetClipLine().startX, fold.startX, 1e-3f);
    }
}

TEST(PageTest, TurnSpeedIsKeptBetweenOneAndAHundred) {
    Page page;
    // The setter returns the speed it kept, so a value out of range is seen to be clamped: -3
    // becomes 1 and 150 becomes 100.
    EXPECT_EQ(page.SetTurnSpeed(0.0f), 1.0f);
    EXPECT_EQ(page.SetTurnSpeed(-3.0f), 1.0f);
    EXPECT_EQ(page.SetTurnSpeed(150.0f), 100.0f);
    EXPECT_EQ(page.SetTurnSpeed(7.0f), 7.0f);
}

TEST(PageTest, TheBackPageIsDrawnRotatedAboutTheFoldFoot) {
    comic_test::RecordingCanvas canvas;
    Page page = ComicPage(Page::TurnForward);
    page.Turn(100.0f);
    page.ApplyBackpageTranslateAndRotate();
    page.ClearBackpageTranslateAndRotate();
    float p = page.GetTurnPosition();
    char first[96], second[96];
    // The first position is the fold's foot, turned by the back line's angle less 90, which is -p
    // * 90 / 480: at p 240 that is -45 degrees.
    std::snprintf(first, sizeof first, "SetPosition %g %g %g", p, 0.0f,
                  page.m_backLine.angle - 90.0f);
    // The back line has its foot at 480 - p, so a shift of p - 480 takes that foot to the point
    // the rotation turns about.
    std::snprintf(second, sizeof second, "SetPosition %g %g %g", p - 480.0f, 0.0f, 0.0f);
    // The log pins the order as well: blending goes on after both positions, and clearing undoes
    // the position before the blending.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"StartPosition", first, second, "Blend 1",
                                                      "ClearPosition", "Blend 0"}));
}

}  // namespace
