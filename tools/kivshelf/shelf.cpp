// The library shelf: archives packed by the archive writer, books by the book writer, covers
// encoded by the texture writer.
#include "shelf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "imggen.h"
#include "lodex_writer.h"
#include "mnb_writer.h"
#include "texture_files.h"

namespace kivshelf {

namespace {

namespace fs = std::filesystem;

// Side of the square cover in pixels. Cover derives the buffer size, the row stride and the far
// edges of the frame from it.
constexpr uint32_t kCoverSide = 128;

// Makes a text fit for an XML attribute in double quotes. It works in one pass over the input, so
// the ampersand of an entity just written is not escaped again. The bytes of a UTF-8 letter such
// as the é of "Marée basse" match no case and pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Keys of the comic's texts, localised in the comic's own language.
std::string Metadata(const ShelfComic& comic) {
    // The name up to its first dot keeps the keys of different comics apart: night_01_fr.lodex
    // gives title_night_01_fr and series_night_01_fr. A name without a dot is used whole, since
    // substr takes npos as "to the end".
    const std::string base = comic.file.substr(0, comic.file.find('.'));
    const std::string titleKey = "title_" + base, seriesKey = "series_" + base;
    std::string genres, entries;
    // Tags go in as they stand, like the file name, type and language below, so they must hold no
    // XML special characters. Title, series and publisher go through Escaped.
    for (const std::string& genre : comic.genres) genres += "<genre tag=\"" + genre + "\"/>\n";
    // The item and series elements carry only keys, and this table maps them to the texts, so both
    // places must use the same key strings.
    entries += "<entry key=\"" + titleKey + "\" value=\"" + Escaped(comic.title) + "\"/>\n";
    entries += "<entry key=\"" + seriesKey + "\" value=\"" + Escaped(comic.series) + "\"/>\n";
    // The keys="2" further down is a literal that counts the two entries above; a third entry
    // needs it raised as well.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n<iteminfo>\n"
           "<internal version=\"0.21\" sdkversion=\"1.0\"/>\n"
           "<launch data=\"comic:" +
           comic.file +
           "/media1.bin\"/>\n"
           "<thumb><image name=\"cover_sd.dxt3\" quality=\"sd\" tile_width=\"256\" "
           "tile_height=\"256\" img_width=\"768\"/></thumb>\n"
           "<item typetag=\"" +
           comic.type + "\" displaytag=\"" + titleKey + "\"/>\n<series tag=\"" + seriesKey +
           "\" number=\"" + std::to_string(comic.issue) + "\" shownum=\"1\"/>\n" + genres +
           "<agerating data=\"0\"/>\n<language data=\"" + comic.language +
           "\"/>\n<publish name=\"" + Escaped(comic.publisher) +
           "\" day=\"1\" month=\"6\" year=\"2026\"/>\n</iteminfo>\n<localisation>\n"
           "<languages supported=\"" +
           comic.language + "\" num=\"1\" keys=\"2\"/>\n<table lang=\"" + comic.language + "\">\n" +
           entries + "</table>\n</localisation>\n</metadata>\n";
}

// A cover of one shade with a lighter frame, so that a drawn cover shows which comic it is.
bool Cover(uint8_t shade, Bytes* out, std::string* error) {
    texcodec::Image image;
    image.width = image.height = kCoverSide;
    // Four bytes a pixel, 128 * 128 * 4 = 65536 in all, sized up front because the loop writes by
    // index.
    image.rgba.resize(size_t(kCoverSide) * kCoverSide * 4);
    for (uint32_t y = 0; y < kCoverSide; ++y) {
        for (uint32_t x = 0; x < kCoverSide; ++x) {
            // The frame is 8 pixels wide on each side: columns and rows 0 to 7 and 120 to 127.
            const bool frame = x < 8 || y < 8 || x >= kCoverSide - 8 || y >= kCoverSide - 8;
            uint8_t* p = &image.rgba[(size_t(y) * kCoverSide + x) * 4];
            // Green falls as red rises, so shades differ in hue as well as brightness: 0x20 gives
            // (0x20, 0xDF, 0x10) and 0xB0 gives (0xB0, 0x4F, 0x58).
            p[0] = frame ? 0xF0 : shade;
            p[1] = frame ? 0xF0 : uint8_t(0xFF - shade);
            p[2] = frame ? 0xF0 : uint8_t(shade / 2);
            p[3] = 0xFF;
        }
    }
    kivtex::Options options;
    // Must agree with the cover_sd.dxt3 name used by Metadata and ComicArchive.
    options.container = kivtex::Container::kDxt3;
    return kivtex::Write(image, options, out, error);
}

// Replaces a file that is already there. A failed open leaves the stream in a failed state in
// which write does nothing, so the one test afterwards also catches a folder that does not exist.
bool WriteFile(const fs::path& path, const Bytes& bytes, std::string* error) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (file) return true;
    *error = "cannot write " + path.string();
    return false;
}

}  // namespace

// Positions matter: WriteShelf takes entry 3 as the comic to replace, so an entry inserted before
// night_02 changes which one that is.
const std::vector<ShelfComic>& ShelfComics() {
    static const std::vector<ShelfComic> kComics = {
        {"harbour_01.lodex",
         "The Quay",
         "Harbour Lights",
         1,
         "en-GB",
         "metadata_doctype_Manga",
         {"metadata_genre_Drama"},
         "Quay Books",
         0x20},
        {"night_01.lodex",
         "Low Tide",
         "Night Harbour",
         1,
         "en-GB",
         "metadata_doctype_Comics",
         {"metadata_genre_Horror", "metadata_genre_Crime"},
         "Harbour Press",
         0x50},
        {"night_01_fr.lodex",
         "Marée basse",
         "Night Harbour",
         1,
         "fr-FR",
         "metadata_doctype_Comics",
         {"metadata_genre_Horror"},
         "Harbour Press",
         0x80},
        {"night_02.lodex",
         "High Water",
         "Night Harbour",
         2,
         "en-GB",
         "metadata_doctype_Comics",
         {"metadata_genre_Horror"},
         "Harbour Press",
         0xB0},
    };
    return kComics;
}

const char* BookName() {
    return "tides.mnb";
}

const std::vector<std::string>& BookGenres() {
    static const std::vector<std::string> kGenres = {"Horror", "Crime", "Fantasy"};
    return kGenres;
}

// Draws the cover before building the metadata, so a failed cover ends the call with its error and
// no archive is packed. The entry names must match what the metadata refers to.
bool ComicArchive(const ShelfComic& comic, Bytes* out, std::string* error) {
    Bytes cover;
    if (!Cover(comic.shade, &cover, error)) return false;
    const std::string metadata = Metadata(comic);
    return kivlodex::Write({{"metadata.xml", Bytes(metadata.begin(), metadata.end()), false},
                            {"cover_sd.dxt3", cover, true}},
                           kivlodex::Options{}, out, error);
}

bool Book(Bytes* out, std::string* error) {
    auto text = [](uint32_t type, const std::string& value) {
        return kivmnb::Unit{type, 0, 0, kivmnb::Utf16Be(value)};
    };
    std::string genres;
    // The book keeps its genres in one text unit, joined by tabs with none at either end: Horror,
    // tab, Crime, tab, Fantasy.
    for (const std::string& genre : BookGenres()) genres += (genres.empty() ? "" : "\t") + genre;
    kivmnb::Book book;
    book.profile = "BKSF";
    // Title, type, genres, the covers' unit (they are described in the section), issue 3,
    // publisher and author.
    book.units = {text(1, "Tides"),   text(9, "Graphic Novel"),     text(14, genres),
                  {0x0A04, 0, 0, {}}, {0x0A0B, 0, 0, {0, 0, 0, 3}}, text(0x0C01, "Quay Books"),
                  text(0x0C02, "Ann")};
    // Each size is narrowed to 16 bits on the way into the book, so a spec's width and height must
    // stay within 65535.
    for (const char* spec : {"png 60x80 seed=7", "png 120x160 seed=8"}) {
        imggen::Generated image;
        if (!imggen::Generate(spec, &image, error)) return false;
        book.covers.push_back({image.bytes, uint16_t(image.width), uint16_t(image.height)});
    }
    // The book's content is itself a complete archive with one 64-byte page, and has to be packed
    // before the book that carries it.
    if (!kivlodex::Write({{"page.bin", Bytes(64, 'p'), true}}, kivlodex::Options{}, &book.content,
                         error))
        return false;
    return kivmnb::Write(book, kivmnb::Options{}, out, error);
}

// The same seed gives the same bytes. Lengths run from 96 to 102: seed 99 leaves 1 when divided by
// 7, so 97 bytes. The seed must not be negative, as its remainder is converted to an unsigned
// size.
Bytes BrokenArchive(int seed) {
    Bytes bytes(96 + size_t(seed % 7), 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed * 31 + int(i) * 7);
    bytes[0] = 'X';  // never the archive's magic
    return bytes;
}

std::vector<std::string> BrokenNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 49; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "broken_%02d.lodex", i);
        names.push_back(name);
    }
    // 48 and 49 bytes with the extension: a slot of "CORRUPT.TXT" keeps "\r" only, or neither.
    names.push_back(std::string(42, 'm') + ".lodex");
    // Both counts rely on the extension being 6 characters long: 42 + 6 = 48 and 43 + 6 = 49.
    names.push_back(std::string(43, 'n') + ".lodex");
    return names;
}

// Stops at the first failure and leaves the files written so far in place. The result of creating
// the folders is not looked at here; a missing folder shows up as WriteFile's error.
bool WriteShelf(const std::string& root, std::string* error) {
    const fs::path comics = fs::path(root) / "host0" / "comics";
    const fs::path variants = fs::path(root) / "variants";
    std::error_code code;
    for (const char* folder : {"replaced", "unreadable", "broken"})
        fs::create_directories(variants / folder, code);
    fs::create_directories(comics, code);
    Bytes bytes;
    for (const ShelfComic& comic : ShelfComics()) {
        if (!ComicArchive(comic, &bytes, error) || !WriteFile(comics / comic.file, bytes, error))
            return false;
    }
    if (!Book(&bytes, error) || !WriteFile(comics / BookName(), bytes, error)) return false;

    // A newer copy of the second issue: a new title and cover, so its record must be read again.
    ShelfComic replaced = ShelfComics()[3];
    // This is a copy, so the shared list stays as it was. The file name is kept, and with it the
    // metadata keys, so the variant can take the place of night_02.lodex.
    replaced.title = "High Water (revised)";
    replaced.shade = 0xE0;
    replaced.genres.push_back("metadata_genre_Drama");
    if (!ComicArchive(replaced, &bytes, error) ||
        !WriteFile(variants / "replaced" / replaced.file, bytes, error))
        return false;
    if (!WriteFile(variants / "unreadable" / "torn.lodex", BrokenArchive(99), error)) return false;
    // Seeds follow the order of the names, 0 for broken_00 up to 50 for the last. Byte 1 of each
    // file is seed * 31 + 7 in 8 bits, which differs for all 51, so no two files are equal.
    int seed = 0;
    for (const std::string& name : BrokenNames())
        if (!WriteFile(variants / "broken" / name, BrokenArchive(seed++), error)) return false;
    return true;
}

}  // namespace kivshelf
