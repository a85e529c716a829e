// The library shelf: comic archives and books whose metadata the media database lists (series,
// issues, languages, genres, publishers, covers), and the variants a library meets over time:
// a replaced copy, an unreadable archive and a folder of broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivshelf {

using Bytes = std::vector<uint8_t>;

struct ShelfComic {
    std::string file;  // the archive's name in the comics folder
    std::string title;
    std::string series;
    int issue = 1;
    std::string language = "en-GB";
    std::string type = "metadata_doctype_Comics";
    std::vector<std::string> genres;  // table tags ("metadata_genre_Horror")
    std::string publisher = "Harbour Press";
    uint8_t shade = 0x40;  // the cover's colour, so that covers tell comics apart
};

// The comics of the shelf's comics folder, in name order.
const std::vector<ShelfComic>& ShelfComics();
// The book of the shelf: its file name and its three genres as the book stores them.
const char* BookName();
const std::vector<std::string>& BookGenres();

// A comic archive: "metadata.xml" and a 128 x 128 DXT3 "cover_sd.dxt3".
bool ComicArchive(const ShelfComic& comic, Bytes* out, std::string* error);
// The book: title, series, issue, type, three genres, publisher and two PNG covers.
bool Book(Bytes* out, std::string* error);
// A file with a supported extension that is no archive at all.
Bytes BrokenArchive(int seed);
// The names of the broken folder's 51 archives: two are 48 and 49 bytes long.
std::vector<std::string> BrokenNames();

// Writes `root`/host0/comics/ with the shelf, `root`/variants/{replaced,unreadable,broken}/.
bool WriteShelf(const std::string& root, std::string* error);

}  // namespace kivshelf
