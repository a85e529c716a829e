// The cover picture the packer makes of a first page: the page at the cover's height in its own
// shape (never squeezed or stretched by more than a fiftieth), centred in the 256 x 256 texture
// with transparency beside it, as wide as the metadata says; a page wider than the widest cover
// shows its middle. Compressed as the packer stores it, a page to its edges keeps its colours
// there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "comic_cover.h"
#include "dxt_encode.h"
#include "gxm/texture_decode.h"

namespace {

// A page whose every pixel tells where it lies: red and green the low bytes of x and y, blue
// their high bits.
texcodec::Image AddressedPage(uint32_t width, uint32_t height) {
    texcodec::Image page{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &page.rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t((x >> 8) | (y >> 8) << 4);
            p[3] = 255;
        }
    return page;
}

struct PageAt {
    uint32_t x, y;
};

PageAt Address(const texcodec::Image& cover, uint32_t x, uint32_t y) {
    const uint8_t* p = &cover.rgba[(size_t(y) * cover.width + x) * 4];
    return {p[0] | uint32_t(p[2] & 15) << 8, p[1] | uint32_t(p[2] >> 4) << 8};
}

struct CoverCase {
    const char* page;
    uint32_t width, height;
    uint32_t imageWidth;  // the picture's width in the texture
    uint32_t shownLeft;   // the page's first column shown
    uint32_t shownWidth;  // how many of its columns are shown
};
constexpr CoverCase kCovers[] = {
    {"the sample comics' page", 768, 1088, 180, 0, 768},
    {"a page less than a fiftieth wider than the widest cover's shape: fitted whole", 1000, 1400,
     180, 0, 1000},
    {"a 600 x 900 page, narrower than the sample's", 600, 900, 171, 0, 600},
    {"a very narrow page", 100, 1000, 26, 0, 100},
    {"a page some twentieth wider than the widest cover's shape: its middle", 1000, 1340, 180, 29,
     942},
    {"a landscape page: its middle, in the widest cover's shape", 900, 600, 180, 239, 421},
    {"a square page: its middle", 512, 512, 180, 76, 360},
};

TEST(KivcomicCoverTest, TheFirstPageKeepsItsShapeCentredInTheCover) {
    for (const CoverCase& c : kCovers) {
        SCOPED_TRACE(c.page);
        const kivcomic::CoverPicture cover = kivcomic::Cover(AddressedPage(c.width, c.height));
        ASSERT_EQ(cover.texture.width, 256u);
        ASSERT_EQ(cover.texture.height, 256u);
        EXPECT_EQ(cover.imageWidth, c.imageWidth);
        const uint32_t left = (256 - c.imageWidth) / 2;
        // Opaque exactly over the picture's columns, transparent beside them.
        for (uint32_t x = 0; x < 256; ++x) {
            const bool inside = x >= left && x < left + c.imageWidth;
            for (uint32_t y : {0u, 128u, 255u})
                ASSERT_EQ(cover.texture.rgba[(size_t(y) * 256 + x) * 4 + 3], inside ? 255 : 0)
                    << "at " << x << ", " << y;
        }
        // The whole height and the shown columns, each texel from the page at one scale across
        // and down (within a page pixel of a texel's step), or at most a fiftieth apart.
        const double scale = double(c.height) / 256;
        const double across = double(c.shownWidth) / c.imageWidth;
        EXPECT_NEAR(across / scale, 1.0, 0.02);
        for (uint32_t y = 0; y < 256; y += 15)
            for (uint32_t x = 0; x < c.imageWidth; x += 7) {
                const PageAt at = Address(cover.texture, left + x, y);
                EXPECT_LE(std::abs(double(at.y) - y * scale), scale + 1) << x << ", " << y;
                EXPECT_LE(std::abs(double(at.x) - (c.shownLeft + x * across)), across + 1)
                    << x << ", " << y;
            }
        const PageAt last = Address(cover.texture, left + c.imageWidth - 1, 255);
        EXPECT_GE(last.x + 1 + across, c.shownLeft + c.shownWidth);
        EXPECT_LT(last.x, c.shownLeft + c.shownWidth);
        EXPECT_GE(last.y + 1 + scale, c.height);
    }
}

// A 600 x 900 page of red and green stripes to its edges, each two texels high in the cover, so
// that every compression block of the page holds two colours and keeps them: those astride the
// page's edges (on both sides, the page being 171 texels wide) too, with no black from the
// transparent texels beside it, which would darken the edge columns.
TEST(KivcomicCoverTest, TheStoredCoverKeepsThePagesColoursToItsEdges) {
    const uint8_t stripes[2][3] = {{200, 30, 30}, {50, 220, 50}};
    texcodec::Image page{600, 900, std::vector<uint8_t>(size_t(600) * 900 * 4)};
    for (uint32_t y = 0; y < 900; ++y)
        for (uint32_t x = 0; x < 600; ++x) {
            uint8_t* p = &page.rgba[(size_t(y) * 600 + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = stripes[y / 7 % 2][c];
            p[3] = 255;
        }
    const kivcomic::CoverPicture cover = kivcomic::Cover(page);
    const std::vector<uint8_t> blocks =
        texcodec::EncodeDxt(cover.texture, texcodec::DxtKind::kDxt3);
    ASSERT_EQ(blocks.size(), size_t(64) * 64 * 16);
    for (uint32_t by = 0; by < 64; ++by)
        for (uint32_t bx = 0; bx < 64; ++bx) {
            uint8_t decoded[64];
            kivhost::gxm::DecodeDxtBlock(kivhost::gxm::TexelKind::kDxt3,
                                         &blocks[(size_t(by) * 64 + bx) * 16], decoded);
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                const uint8_t* stored = &cover.texture.rgba[(size_t(y) * 256 + x) * 4];
                if (stored[3] == 0) continue;
                for (int c = 0; c < 3; ++c)  // within the 5 and 6 bits a channel keeps
                    ASSERT_LE(std::abs(int(decoded[i * 4 + c]) - stored[c]), 8)
                        << "at " << x << ", " << y;
            }
        }
}

}  // namespace
