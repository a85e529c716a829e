// Writer of MNB book containers from a description: profile, metadata units, cover PNGs with
// their sample descriptions, private and content sections packed as archives, and the damaged
// variants the reader must refuse.
#pragma once

#include <string>
#include <vector>

#include "box_builder.h"

namespace kivmnb {

struct Unit {
    uint32_t type = 0;
    uint8_t flags = 0;
    uint16_t encoding = 0;
    Bytes payload;
};

struct Cover {
    Bytes png;
    uint16_t width = 0, height = 0;
};

struct Book {
    std::string profile = "QOMA";  // the book format tag
    std::string major = "TYRV";
    std::vector<std::string> compatible = {"TYRV", "isom"};
    std::vector<Unit> units;
    std::vector<Cover> covers;
    Bytes privateSection;  // a packed archive; written for the comic format or when given
    Bytes content;         // a packed archive
};

struct Options {
    bool large = false;         // 64-bit sizes on every top-level box
    bool contentToEnd = false;  // the content box with size 0
    std::string damage;         // empty, or one of DamageKinds()
};

const std::vector<std::string>& DamageKinds();

// A description, one item a line ('#' starts a comment), paths relative to `folder`:
//   profile TAG                 book format tag (BKSF, QOMA, XMDF, or any four characters)
//   brands MAJOR COMPATIBLE...  the file type brands (default TYRV TYRV isom)
//   unit TYPE [flags=N] [encoding=N] [text=UTF-8 TEXT | number=N | hex=BYTES]
//                               a metadata unit; text is stored as UTF-16 big-endian
//   cover IMAGE                 an image description for imggen ("png 60x80 seed=2") or
//                               file=PATH of a PNG
//   private FOLDER              the private section, packed
//   content FOLDER              the content section, packed
bool ReadDescription(const std::string& text, const std::string& folder, Book* book,
                     std::string* error);
// The container's boxes, in file order.
bool BuildBoxes(const Book& book, const Options& options, std::vector<Box>* boxes,
                std::string* error);
// The container's bytes, damage applied.
bool Write(const Book& book, const Options& options, Bytes* out, std::string* error);

// UTF-8 text to UTF-16 big-endian bytes.
Bytes Utf16Be(const std::string& text);
// A PNG's width and height from its header; false when it is no PNG.
bool PngSize(const Bytes& png, uint16_t* width, uint16_t* height);

}  // namespace kivmnb
