// The cover thumbnail's picture of a comic's first page.
#pragma once

#include <cstdint>

#include "png_read.h"

namespace kivcomic {

// The standard cover thumbnail, as the library's cover renderers crop it: a 256 x 256 texture
// holding the first page 256 high and as wide as its shape makes it, centred, transparent
// beside it (in the colour of the page's edge). The details screen leaves room for a cover at most
// 180 wide beside its texts: a page wider than that shape (a landscape page) shows its middle part
// of that shape, one at most a fiftieth wider is fitted to it whole.
constexpr uint32_t kCoverSide = 256;
constexpr uint32_t kCoverMostWidth = 180;
struct CoverPicture {
    texcodec::Image texture;
    uint32_t imageWidth;  // the page's width in the texture, which the metadata gives
};
CoverPicture Cover(const texcodec::Image& page);

}  // namespace kivcomic
