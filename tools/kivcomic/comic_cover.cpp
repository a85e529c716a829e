// The cover picture: the page scaled to the cover's height with its own shape, nearest pixels.
#include "comic_cover.h"

#include <algorithm>
#include <vector>

namespace kivcomic {
namespace {

// The w x h picture of the part of the image at (x0, y0) of size sw x sh, nearest pixels.
texcodec::Image Scaled(const texcodec::Image& image, uint32_t x0, uint32_t y0, uint32_t sw,
                       uint32_t sh, uint32_t w, uint32_t h) {
    texcodec::Image out{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const size_t from =
                size_t(y0 + uint64_t(y) * sh / h) * image.width + size_t(x0 + uint64_t(x) * sw / w);
            std::copy_n(&image.rgba[from * 4], 4, &out.rgba[(size_t(y) * w + x) * 4]);
        }
    return out;
}

}  // namespace

CoverPicture Cover(const texcodec::Image& page) {
    // The page at the cover's height, as wide as its shape makes it. A page wider than the
    // widest cover shows its middle part of that shape, unless it is at most a fiftieth wider:
    // fitting that one to the cover changes its shape by less than anyone sees and keeps its
    // edges.
    const uint64_t naturalWidth =
        (uint64_t(kCoverSide) * page.width + page.height / 2) / page.height;
    const uint32_t imageWidth = uint32_t(std::clamp<uint64_t>(naturalWidth, 1, kCoverMostWidth));
    const uint32_t shownWidth =
        naturalWidth * 50 <= kCoverMostWidth * 51
            ? page.width
            : std::max<uint32_t>(1, uint32_t(uint64_t(page.height) * kCoverMostWidth / kCoverSide));
    const texcodec::Image image = Scaled(page, (page.width - shownWidth) / 2, 0, shownWidth,
                                         page.height, imageWidth, kCoverSide);
    CoverPicture cover{
        {kCoverSide, kCoverSide, std::vector<uint8_t>(size_t(kCoverSide) * kCoverSide * 4, 0)},
        imageWidth};
    const uint32_t left = (kCoverSide - imageWidth) / 2;
    for (uint32_t y = 0; y < kCoverSide; ++y) {
        uint8_t* row = &cover.texture.rgba[size_t(y) * kCoverSide * 4];
        std::copy_n(&image.rgba[size_t(y) * imageWidth * 4], size_t(imageWidth) * 4,
                    &row[left * 4]);
        // The transparent texels beside the page take the colour of its edge: the texture's
        // compression picks a block's colours from all its texels, so black there would darken
        // the page's edge columns where a block holds both, and filtering would fringe the edge
        // with black.
        for (uint32_t x = 0; x < kCoverSide; ++x)
            if (x < left || x >= left + imageWidth)
                std::copy_n(&row[(x < left ? left : left + imageWidth - 1) * 4], 3, &row[x * 4]);
    }
    return cover;
}

}  // namespace kivcomic
