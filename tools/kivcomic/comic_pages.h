// The sample comics' pictures: pages drawn from their description, mip levels each half the
// last, SDX1 tiles with black edges and the small DXT3 cover.
#pragma once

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
// "cover_sd.dxt3": the cover picture made from the first page; false with a message when it
// does not fit its container.
bool CoverFile(const texcodec::Image& firstPage, kivlodex::File* file, std::string* error);
// Every "S%uM%uX%uY%u.sdx1" tile of every spread from its page picture (stored order), and
// "cover_sd.dxt3" of the first; false with a message when a picture does not fit its container.
bool PictureFiles(const ComicDesc& comic, const std::vector<texcodec::Image>& pages,
                  std::vector<kivlodex::File>* files, std::string* error);

}  // namespace kivcomic
