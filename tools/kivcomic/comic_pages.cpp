// Sample pictures: procedural pages (so no picture is taken from elsewhere), halved mips, tiles
// cut from each level padded with black, encoded by kivtex's writer.
#include "comic_pages.h"

#include <algorithm>
#include <cstdio>

#include "comic_cover.h"
#include "texture_files.h"

namespace kivcomic {
namespace {

// Turns page pictures into encoded files held in memory. A page is drawn from its spread's largest
// level, or comes from the caller, and is then used for the cover and for the tiles. SpreadTiles
// cuts one level into tiles, encodes each and hands it to the sink before cutting the next, then
// halves the page for the level after. The functions share no state, but the spread must have its
// mips before DrawPage or SpreadTiles runs, since sizes and tile counts come from them.
constexpr int kSdx1Rows = 4;  // 4 x 4 sub-images a tile

// Paints the half-open box from (x0, y0) up to but without (x1, y1). The far edges are clamped to
// the image, so a panel reaching past the page is cut off there, and a box starting beyond it
// paints nothing.
void Fill(texcodec::Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1,
          const uint8_t rgba[4]) {
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            std::copy(rgba, rgba + 4, &image.rgba[(y * image.width + x) * 4]);
}

// The part of the picture at (x, y) of size w x h, outside pixels black.
texcodec::Image Cut(const texcodec::Image& image, uint32_t x0, uint32_t y0, uint32_t w,
                    uint32_t h) {
    texcodec::Image tile{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0)};
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = &tile.rgba[size_t(y) * w * 4];
        // The whole row gets its alpha before the picture is copied over it, so that pixels right
        // of the picture, and rows below it, stay opaque black rather than transparent.
        for (size_t i = 3; i < size_t(w) * 4; i += 4) row[i] = 255;  // opaque black
        // This test also keeps the unsigned subtraction below from wrapping when the tile starts
        // right of the picture.
        if (y0 + y >= image.height || x0 >= image.width) continue;
        // With a page 300 wide and tiles of 256, the tile at x0 = 256 copies 44 pixels and leaves
        // 212 black.
        uint32_t copy = std::min(w, image.width - x0);
        std::copy_n(&image.rgba[(size_t(y0 + y) * image.width + x0) * 4], size_t(copy) * 4, row);
    }
    return tile;
}

}  // namespace

texcodec::Image DrawPage(const SpreadDesc& spread, unsigned storedIndex) {
    // A spread without mips throws here, so it must have been sized first.
    const MipDesc& mip = spread.mips.at(0);
    texcodec::Image page{mip.width, mip.height,
                         std::vector<uint8_t>(size_t(mip.width) * mip.height * 4)};
    const uint8_t paper[4] = {250, 246, 236, 255}, ink[4] = {20, 20, 24, 255};
    Fill(page, 0, 0, page.width, page.height, paper);
    // A 64th of the height, but at least 4 pixels: a page 1024 high gets 16, one 200 high gets 4
    // instead of 3.
    uint32_t border = std::max(4u, page.height / 64);
    Fill(page, 0, 0, page.width, border, ink);
    Fill(page, 0, page.height - border, page.width, page.height, ink);
    Fill(page, 0, 0, border, page.height, ink);
    Fill(page, page.width - border, 0, page.width, page.height, ink);
    // A box per panel (one in the middle without panels), tinted by the spread.
    const uint8_t tint[4] = {uint8_t(60 + 40 * (storedIndex % 5)),
                             uint8_t(120 + 20 * (storedIndex % 3)),
                             uint8_t(200 - 30 * (storedIndex % 4)), 255};
    // A copy, so that the box added for a spread without panels stays out of the description.
    std::vector<PanelRect> panels = spread.panels;
    if (panels.empty())
        panels.push_back({page.width / 4, page.height / 4, page.width / 2, page.height / 2});
    for (const PanelRect& panel : panels) {
        Fill(page, panel[0], panel[1], panel[0] + panel[2], panel[1] + panel[3], ink);
        Fill(page, panel[0] + border, panel[1] + border, panel[0] + panel[2] - border,
             panel[1] + panel[3] - border, tint);
    }
    return page;
}

// Odd sizes round down: a width of 5 gives 2 and the last column is dropped, so 2 * x + 1 stays
// inside the source. Alpha is averaged like the colours.
texcodec::Image Halve(const texcodec::Image& image) {
    texcodec::Image half{image.width / 2, image.height / 2, {}};
    half.rgba.resize(size_t(half.width) * half.height * 4);
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                auto at = [&](uint32_t px, uint32_t py) {
                    return image.rgba[(size_t(py) * image.width + px) * 4 + c];
                };
                unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                               at(2 * x + 1, 2 * y + 1);
                // The division truncates: 10, 10, 10 and 13 sum to 43 and give 10.
                half.rgba[(size_t(y) * half.width + x) * 4 + c] = uint8_t(sum / 4);
            }
    return half;
}

bool CoverFile(const texcodec::Image& page, kivlodex::File* file, uint32_t* imageWidth,
               std::string* error) {
    kivtex::Options options;
    options.container = kivtex::Container::kDxt3;
    *file = {"cover_sd.dxt3", {}, false};
    CoverPicture cover = Cover(page);
    *imageWidth = cover.imageWidth;
    return kivtex::Write(cover.texture, options, &file->bytes, error);
}

// The tile counts come from the description, while the pixels come from the page halved once per
// level, so the levels must each be half the last. The first failure of the encoder or the sink
// ends the work; files already handed over stay with the sink.
bool SpreadTiles(const ComicDesc& comic, size_t storedIndex, texcodec::Image page,
                 const FileSink& sink, std::string* error) {
    kivtex::Options tileOptions;
    tileOptions.container = kivtex::Container::kSdx1;
    tileOptions.sdx1Rows = kSdx1Rows;
    const SpreadDesc& spread = comic.spreads.at(storedIndex);
    for (size_t m = 0; m < spread.mips.size(); ++m) {
        // Level 0 is the page as passed in. Assigning over it releases the larger level once the
        // smaller one is made.
        if (m > 0) page = Halve(page);
        const MipDesc& mip = spread.mips[m];
        for (uint32_t y = 0; y < mip.tilesY; ++y)
            for (uint32_t x = 0; x < mip.tilesX; ++x) {
                texcodec::Image tile = Cut(page, x * comic.tileWidth, y * comic.tileHeight,
                                           comic.tileWidth, comic.tileHeight);
                // Even the longest numbers fit: two of 20 digits, two of 10, four letters, the
                // extension and the terminator make 70 bytes.
                char name[96];
                std::snprintf(name, sizeof name, "S%zuM%zuX%uY%u.sdx1", storedIndex, m, x, y);
                kivlodex::File file{name, {}, false};
                if (!kivtex::Write(tile, tileOptions, &file.bytes, error) ||
                    !sink(std::move(file), error))
                    return false;
            }
    }
    return true;
}

}  // namespace kivcomic
