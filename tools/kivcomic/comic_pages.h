// The sample comics' pictures: pages drawn from their description, mip levels each half the
// last, SDX1 tiles with black edges and the small DXT3 cover.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comic_writer.h"
#include "lodex_writer.h"
#include "png_read.h"

namespace kivcomic {

// The page picture of a stored spread at its largest mip: paper, border, panel boxes.
texcodec::Image DrawPage(const SpreadDesc& spread, unsigned storedIndex);
// Half the width and height, each pixel the mean of its four.
texcodec::Image Halve(const texcodec::Image& image);
// Takes each file as it is made; false stops the making with the message it set.
using FileSink = std::function<bool(kivlodex::File&&, std::string*)>;
// "cover_sd.dxt3" from the first page, with the width of its picture; false with a message when
// it cannot be encoded.
bool CoverFile(const texcodec::Image& page, kivlodex::File* file, uint32_t* imageWidth,
               std::string* error);
// Every "S%uM%uX%uY%u.sdx1" tile of one stored spread, level by level from its page picture,
// which is consumed as the smaller levels are made (so a page and its next level are all that
// is held); false with a message when a tile does not fit its container.
bool SpreadTiles(const ComicDesc& comic, size_t storedIndex, texcodec::Image page,
                 const FileSink& sink, std::string* error);

}  // namespace kivcomic
