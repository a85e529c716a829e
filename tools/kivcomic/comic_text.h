// comic.txt: the text description kivcomic packs a comic from, one item a line (a line whose
// first character past its blanks is '#' is a comment, a line holds at most 4,096 bytes); page
// pictures and clips are named relative to the description's folder; numbers are decimal
// whatever their leading zeros (flags and block words also hexadecimal after "0x"), texts UTF-8:
//   direction ltr|rtl      reading direction (rtl sets header flag 0x4)
//   reversed               the spread table is stored last spread first (flag 0x8)
//   tile W H               tile size in pixels, multiples of 16 from 16 to 1024
//   interval SECONDS       sample interval, 0.001 to 1
//   title TEXT             the title the library shows (default "Sample <archive name>")
//   series TEXT            the series (default "Samples")    issue N   its issue (default 1)
//   publisher TEXT         the publisher (default "Sample Press")
//   summary TEXT           the summary the details show    artist TEXT   the art's credit
//   spread PICTURE         a new spread (stored order) from a PNG or JPEG page picture
//   number N  count N  flags N  background #RRGGBB     the spread's page number (0 none,
//                          -n first page n, +n cover n; at most 9999), page count (1 or 2),
//                          flags (0x1, 0x2), background colour (stored as a DXT1 block of its
//                          nearest RGB565, or given as the block's two words: what transparent
//                          parts of the page are composited over)
//   panel X Y W H          a panel in page pixels: paths run from the whole page to panel 0,
//                          then from panel to panel
//   path X Y H [X Y H...]  a panel animation given by its samples (spread-height units)
//   clip MP3 PLAYS FORWARD BACKWARD ANIM SAMPLE   an MP3 file played from sample SAMPLE of
//                          animation ANIM on (PLAYS times, 0 for ever; FORWARD and BACKWARD 1
//                          to start it when the view moves that way)
// Values are checked for range as their line is read, and against the page once its picture is
// read (CheckSpread); every message names the line.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "comic_metadata.h"
#include "comic_writer.h"

namespace kivcomic {

// Where a spread's items were written, for the checks made once its picture is read.
struct SpreadLines {
    int spread = 0;
    std::vector<int> panels, paths, clips;
    std::vector<std::string> clipFiles;  // each clip's file as written, beside its line
};

struct ComicText {
    ComicDesc comic;  // spreads without mips until their pictures are read
    std::vector<std::string> pictures;
    ComicInfo info;
    std::vector<SpreadLines> lines;  // one a spread when read from a comic.txt
    int tileLine = 0;
};

// Limits on what a comic.txt may hold, beyond the binary's own.
constexpr size_t kMaxComicTextLine = 4096;
constexpr size_t kMaxSpreads = 2000;
constexpr size_t kMaxItemsPerSpread = 64;  // panels, paths and clips each
constexpr size_t kMaxSamplesPerPath = 4096;

bool ReadComicText(std::istream& text, ComicText* out, std::string* error);
bool ReadComicText(const std::string& text, ComicText* out, std::string* error);
std::string WriteComicText(const ComicText& description);
// Sizes a spread from its picture: aspect, mip levels, and the paths of its panels.
void CompleteSpread(SpreadDesc& spread, uint32_t width, uint32_t height, const ComicDesc& comic);
// A completed spread's values against its page and the binary's limits: its tiles, panels,
// path samples and clips; false with a message naming the picture and the line.
bool CheckSpread(const ComicText& description, size_t s, std::string* error);

}  // namespace kivcomic
