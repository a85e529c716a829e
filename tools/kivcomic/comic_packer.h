// Packing a comic into an archive or a book one page at a time: a page is read, cut into its
// tiles and levels and written before the next is read, so memory stays near one page's
// pictures whatever the page count.
#pragma once

#include <string>
#include <vector>

#include "comic_text.h"
#include "png_read.h"

namespace kivcomic {

// A comic to pack: its description and where its pages come from.
struct ComicSource {
    ComicText description;  // a sample's spreads are sized already, a comic.txt's once read
    std::string folder;     // the comic.txt's folder; empty for a sample, whose pages are drawn
};

// A comic.txt (by its ".txt" name) or a sample's name; false with a message.
bool LoadComicSource(const std::string& input, ComicSource* source, std::string* error);
// The picture of stored spread s, sizing the spread from it when it came from a comic.txt;
// false with a message naming the page.
bool LoadPage(ComicSource& source, size_t s, texcodec::Image* page, std::string* error);

struct PackRequest {
    std::string input;   // as LoadComicSource takes it
    std::string output;  // the ".lodex" archive, or the ".mnb" book
    bool book = false;
    bool v0_20 = false;
    bool inner = false;  // the binary as "Comic.bin" in a stored inner "media.lodex"
    std::string damage;  // empty, a binary damage kind or an archive damage kind
};

// The archive damages: the first tile missing, or cut to half its bytes.
const std::vector<std::string>& ArchiveDamageKinds();

// Packs the comic; false with a message naming what failed, and then nothing is left under
// the output's name.
bool PackComic(const PackRequest& request, std::string* error);

// Writes the bytes under a temporary name beside `path` (its folders made as needed) and
// renames them into place; false with a message.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace kivcomic
