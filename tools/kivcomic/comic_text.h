// comic.txt: the text description kivcomic packs a comic from, one item a line ('#' starts a
// comment); page pictures are named relative to the description's folder:
//   direction ltr|rtl      reading direction (rtl sets header flag 0x4)
//   reversed               the spread table is stored last spread first (flag 0x8)
//   tile W H               tile size in pixels      interval SECONDS   sample interval
//   title TEXT             the title the library shows (default "Sample <archive name>")
//   series TEXT            the series (default "Samples")    issue N   its issue (default 1)
//   publisher TEXT         the publisher (default "Sample Press")
//   summary TEXT           the summary the details show    artist TEXT   the art's credit
//   spread PICTURE         a new spread (stored order) from a .png or .jpg page picture
//   number N  count N  flags N  background WORD WORD     the spread's page number (0 none,
//                          -n first page n, +n cover n), page count, flags, background block
//   panel X Y W H          a panel in page pixels: paths run from the whole page to panel 0,
//                          then from panel to panel
//   path X Y H [X Y H...]  a panel animation given by its samples (spread-height units)
//   clip NAME PLAYS FORWARD BACKWARD ANIM SAMPLE   an audio clip ("clip<seconds>s.mp3")
#pragma once

#include <string>
#include <vector>

#include "comic_metadata.h"
#include "comic_writer.h"

namespace kivcomic {

struct ComicText {
    ComicDesc comic;  // spreads without mips until their pictures are read
    std::vector<std::string> pictures;
    ComicInfo info;
};

bool ReadComicText(const std::string& text, ComicText* out, std::string* error);
std::string WriteComicText(const ComicText& description);
// Sizes a spread from its picture: aspect, mip levels, and the paths of its panels.
void CompleteSpread(SpreadDesc& spread, uint32_t width, uint32_t height, const ComicDesc& comic);

}  // namespace kivcomic
