// The web plane: its checkerboard, the engine's rectangles in the surface's byte order and
// clipped to it, and the drag snapshot shifted under the page.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "web_fixture.h"

namespace quv_widget_test {
namespace {

using quv::WebPlane;
using quv::math::v2;
using quv::math::v3;

class WebPlaneTest : public WebFixture {
protected:
    // Pixel (c, r) of the page surface as RGBA bytes packed 0xRRGGBBAA.
    uint32_t At(WebPlane& plane, int c, int r) {
        const quv::graph::SurfacePtr& s = plane.GetSurface();
        const uint8_t* p = s->GetPagePtr(0) + r * s->GetStride(0) + c * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // A rectangle of engine words, all `word`.
    static std::vector<uint32_t> Fill(int w, int h, uint32_t word) {
        return std::vector<uint32_t>(size_t(w) * size_t(h), word);
    }
    static uint8_t* Bytes(std::vector<uint32_t>& v) { return reinterpret_cast<uint8_t*>(v.data()); }
};

constexpr uint32_t kGrey = 0xBEBEBEFF, kWhite = 0xFFFFFFFF;

TEST_F(WebPlaneTest, TheCheckerboardHasEightPixelSquaresStartingGrey) {
    std::vector<uint8_t> image(16 * 16 * 4);
    WebPlane::_makeCheckImages(image.data(), 16, 16);
    struct Row {
        int c, r;
        uint8_t v;
    } rows[] = {{0, 0, 190}, {7, 7, 190}, {8, 0, 255}, {0, 8, 255}, {8, 8, 190}, {15, 9, 190}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.c << "," << row.r);
        const uint8_t* p = &image[size_t(row.r * 16 + row.c) * 4];
        EXPECT_EQ(p[0], row.v);
        EXPECT_EQ(p[2], row.v);
        EXPECT_EQ(p[3], 255);
    }
}

TEST_F(WebPlaneTest, ASizeWithAZeroSideKeepsTheSurfaceAndMakesNoCheckerboard) {
    WebPlane plane;
    plane.SetSize(v3(0, 20, 0));
    EXPECT_EQ(plane.GetSurface()->m_width, 1);
    EXPECT_EQ(plane.GetCheckImage(), nullptr);
    EXPECT_EQ(plane.setTextureSize(16, 8), 0);
    EXPECT_EQ(plane.GetSurface()->m_width, 16);
    EXPECT_EQ(plane.GetSurface()->m_height, 8);
    ASSERT_NE(plane.GetCheckImage(), nullptr);
    EXPECT_EQ(At(plane, 0, 0), kGrey);  // the checkerboard is on the surface
    EXPECT_EQ(At(plane, 8, 0), kWhite);
}

TEST_F(WebPlaneTest, EngineWordsLandInRgbaOrderAtTheDocumentOffset) {
    WebPlane plane;
    plane.SetSize(v3(16, 16, 0));
    auto px = Fill(2, 2, 0x80112233);  // A8R8G8B8
    plane.saveDocPort(v2(100, 200));
    EXPECT_EQ(plane.updateTexture(103, 205, 2, 2, 4, Bytes(px)), 0);
    EXPECT_EQ(At(plane, 3, 5), 0x11223380u);
    EXPECT_EQ(At(plane, 4, 6), 0x11223380u);
    EXPECT_EQ(At(plane, 2, 5), kGrey);
}

TEST_F(WebPlaneTest, RectanglesAreClippedToTheSurfaceAndOddPixelSizesIgnored) {
    struct Row {
        const char* what;
        int x, y, w, h, bpp;
        int c, r;  // a pixel that must be written, or -1
    } rows[] = {
        {"over the right and bottom edges", 14, 14, 4, 4, 4, 15, 15},
        {"over the left and top edges", -3, -3, 4, 4, 4, 0, 0},
        {"wholly outside", 40, 0, 4, 4, 4, -1, -1},
        {"three bytes a pixel", 0, 0, 4, 4, 3, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WebPlane plane;
        plane.SetSize(v3(16, 16, 0));
        auto px = Fill(row.w, row.h, 0xFF0000FF);
        EXPECT_EQ(plane.updateTexture(row.x, row.y, row.w, row.h, row.bpp, Bytes(px)), 0);
        if (row.c >= 0) {
            EXPECT_EQ(At(plane, row.c, row.r), 0x0000FFFFu);
        }
        EXPECT_EQ(At(plane, 8, 8), kGrey);  // untouched inside
    }
}

TEST_F(WebPlaneTest, ADragShowsTheSnapshotShiftedOverACheckerboard) {
    WebPlane plane;
    plane.SetSize(v3(16, 16, 0));
    // A page with one marked pixel at (5, 1).
    auto page = Fill(16, 16, 0xFF000000);
    page[1 * 16 + 5] = 0xFFFF0000;
    ASSERT_EQ(plane.updateTexture(0, 0, 16, 16, 4, Bytes(page)), 0);
    EXPECT_EQ(plane.moveTexture(3, -2), 0);  // the first call only takes the snapshot
    EXPECT_EQ(At(plane, 5, 1), 0xFF0000FFu);
    ASSERT_TRUE(plane.GetSnapshot());
    EXPECT_EQ(plane.moveTexture(0, 0), 0);  // no shift: nothing changes
    EXPECT_EQ(At(plane, 5, 1), 0xFF0000FFu);
    // (3, -2): the block from (3, 0) of the snapshot goes to (0, 2).
    EXPECT_EQ(plane.moveTexture(3, -2), 0);
    EXPECT_EQ(At(plane, 2, 3), 0xFF0000FFu);
    EXPECT_EQ(At(plane, 12, 2), 0x000000FFu);  // last copied column
    EXPECT_EQ(At(plane, 13, 2), kWhite);       // uncovered, bits of 16 and 2 both clear
    EXPECT_EQ(At(plane, 0, 0), kGrey);         // bit 3 of -2 is set
    // A shift wider than the page copies nothing and leaves only the checkerboard.
    EXPECT_EQ(plane.moveTexture(40, 0), 0);
    EXPECT_EQ(At(plane, 2, 3), kGrey);
    EXPECT_EQ(At(plane, 0, 8), kWhite);
    // A full-width update makes the snapshot stale.
    ASSERT_EQ(plane.updateTexture(0, 0, 16, 1, 4, Bytes(page)), 0);
    EXPECT_FALSE(plane.GetSnapshot());
}

}  // namespace
}  // namespace quv_widget_test
