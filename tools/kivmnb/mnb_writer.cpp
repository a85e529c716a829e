// Book containers from descriptions: the box layout the reader's container parser and
// metadata reader walk, and the damages.
#include "mnb_writer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "imggen.h"
#include "lodex_writer.h"

namespace kivmnb {

namespace {

// Turns the text of a description into a Book, and a Book into container bytes. ReadDescription
// fills the Book line by line, loading covers and packing folders as it meets them; BuildBoxes
// arranges the Book as top-level boxes, with MetadataSection supplying the part inside moov; Write
// serializes the result. The damages change fields or boxes while the tree is built, except for
// one that shortens the finished bytes. A failure stops the work, and its message reaches the
// caller through error.
const std::string kCommon = "\x21\xD2\x4F\xCE\xBB\x88\x69\x5C\xFA\xC9\xC7\x40";
// Four letters and the 12 bytes of kCommon make the 16 that a uuid box needs, so Serialize neither
// pads nor cuts them. kCommon must stay defined above, as these strings are initialized in order.
const std::string kProfileType = "PROF" + kCommon;
const std::string kMetadataType = "USMT" + kCommon;
const std::string kCoversType = "MTSD" + kCommon;
const std::string kPrivateType = "\x50\x8E\x0C\xF1\x21\x86\x4C\xCF\xAA\xB2\x63\x44\xD2\x49\x80\x06";

bool Damaged(const Options& options, const char* kind) {
    return options.damage == kind;
}

bool ReadFile(const std::string& path, Bytes* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Packs with default archive options, so the damage chosen for the container never reaches the
// archives inside it.
bool PackFolder(const std::string& folder, Bytes* archive, std::string* error) {
    std::vector<kivlodex::File> files;
    return kivlodex::ReadFolder(folder, &files, error) &&
           kivlodex::Write(files, kivlodex::Options{}, archive, error);
}

// Whitespace goes first, so "0A 1B" and "0A1B" give the same two bytes. Bytes are appended to out,
// and those before a bad pair stay there when the result is false.
bool ParseHex(const std::string& text, Bytes* out) {
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        out->push_back(uint8_t(value));
    }
    return true;
}

// Numbers are read with base 0, so 0x10 is 16 and 010 is 8. text= and hex= take the rest of the
// line, inner spaces included, and so must be the last field. number= and hex= append to the
// payload while text= replaces it: "number=1 hex=FF" gives 00 00 00 01 FF, but "number=1 text=A"
// gives only 00 41.
bool ReadUnit(std::istringstream& words, Unit* unit, std::string* error) {
    std::string type;
    words >> type;
    char* end = nullptr;
    unit->type = uint32_t(std::strtoul(type.c_str(), &end, 0));
    if (type.empty() || *end) {
        *error = "unit needs a numeric type";
        return false;
    }
    std::string word;
    while (words >> word) {
        if (word.rfind("flags=", 0) == 0) {
            unit->flags = uint8_t(std::strtoul(word.c_str() + 6, nullptr, 0));
        } else if (word.rfind("encoding=", 0) == 0) {
            unit->encoding = uint16_t(std::strtoul(word.c_str() + 9, nullptr, 0));
        } else if (word.rfind("text=", 0) == 0) {
            std::string rest;
            std::getline(words, rest);
            unit->payload = Utf16Be(word.substr(5) + rest);
            return true;
        } else if (word.rfind("number=", 0) == 0) {
            PutBe32(unit->payload, uint32_t(std::strtoul(word.c_str() + 7, nullptr, 0)));
        } else if (word.rfind("hex=", 0) == 0) {
            std::string rest;
            std::getline(words, rest);
            if (!ParseHex(word.substr(4) + rest, &unit->payload)) {
                *error = "bad hex bytes in a unit";
                return false;
            }
            return true;
        } else {
            *error = "unknown unit field " + word;
            return false;
        }
    }
    return true;
}

bool ReadCover(const std::string& spec, const std::string& folder, Cover* cover,
               std::string* error) {
    if (spec.rfind("file=", 0) == 0) {
        if (!ReadFile(folder + "/" + spec.substr(5), &cover->png, error)) return false;
    } else {
        imggen::Generated image;
        if (!imggen::Generate(spec, &image, error)) return false;
        cover->png = image.bytes;
    }
    // Both sources pass through here, so an imggen description of another image format is refused
    // too, and the stored size comes from the PNG itself.
    if (!PngSize(cover->png, &cover->width, &cover->height)) {
        *error = "a cover is no PNG: " + spec;
        return false;
    }
    return true;
}

// The metadata section's boxes: the units, and the covers' descriptions whose sample offsets
// count from the covers box's first byte.
Box MetadataSection(const Book& book, const Options& options, uint64_t coversHeader) {
    Bytes units;
    PutBe16(units, uint32_t(book.units.size()));
    for (size_t i = 0; i < book.units.size(); ++i) {
        const Unit& unit = book.units[i];
        // The size counts the unit's own 10 header bytes (2 + 4 + 1 + 1 + 2), so a 4-byte payload
        // gives 14. The damaged values 0 and 9 are below that minimum, while the unit's bytes are
        // still written in full.
        uint32_t size = uint32_t(10 + unit.payload.size());
        if (i == 0 && Damaged(options, "unit-size-0")) size = 0;
        if (i == 0 && Damaged(options, "unit-size-9")) size = 9;
        PutBe16(units, size);
        PutBe32(units, unit.type);
        units.push_back(unit.flags);
        units.push_back(0);
        PutBe16(units, unit.encoding);
        Append(units, unit.payload);
    }
    std::vector<Box> entries;
    Bytes samples(4, 0);
    // The damage raises only this count: one cover then claims six records where a single 20-byte
    // one follows, and the MTHD and stsd counts stay true.
    const uint32_t count = uint32_t(book.covers.size()) + (Damaged(options, "mdst-count") ? 5 : 0);
    PutBe32(samples, count);
    // The first PNG starts right after the covers box's header. With a 24-byte header and PNGs of
    // 100 and 50 bytes, the offsets are 24 and 124. The PNGs must therefore lie in the payload in
    // this order with nothing between them.
    uint64_t offset = coversHeader;
    for (size_t i = 0; i < book.covers.size(); ++i) {
        const Cover& cover = book.covers[i];
        const uint16_t depth = i == 0 && Damaged(options, "depth-32") ? 32 : 24;
        entries.push_back(VisualSampleEntry("PNG ", cover.width, cover.height, depth));
        PutBe32(samples, uint32_t(i + 1));
        PutBe32(samples, uint32_t(offset));
        PutBe32(samples, uint32_t(cover.png.size()));
        samples.insert(samples.end(), 8, 0);
        offset += cover.png.size();
    }
    Bytes header(4, 0);
    PutBe32(header, uint32_t(book.covers.size()));
    Bytes references(4, 0);
    PutBe32(references, 1);
    Bytes self = {0, 0, 0, 1};  // the data is in this file
    Box dinf("dinf", {}, {Box("dref", references, {Box("url ", self)})});
    Box samplesBox("MTSM", {},
                   {Box("MTHD", header), dinf, Stsd(std::move(entries)), Box("MDST", samples)});
    return Box::Uuid(kMetadataType, {}, {Box("MTDT", units), samplesBox});
}

}  // namespace

const std::vector<std::string>& DamageKinds() {
    static const std::vector<std::string> kinds = {
        "isom-major",  "no-isom",     "ftyp-72",    "moov-first", "no-private", "child-past-parent",
        "unit-size-0", "unit-size-9", "mdst-count", "short-bprf", "depth-32",   "cut"};
    return kinds;
}

Bytes Utf16Be(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the lead byte's data bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, stored as 00 E9. The loop
        // below stops at the end of the text, so a cut sequence is not read past it.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = code << 6 | (uint8_t(text[i + k]) & 0x3F);
        i += 1 + extra;
        // Code points above 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, whose upper
        // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            PutBe16(out, 0xD800 | (code >> 10));
            PutBe16(out, 0xDC00 | (code & 0x3FF));
        } else {
            PutBe16(out, code);
        }
    }
    return out;
}

bool PngSize(const Bytes& png, uint16_t* width, uint16_t* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature, the first chunk's length and type, and its 4-byte width and
    // height. The length test must come first, since the reads below go up to byte 23. They take
    // the low halves of both fields, as Cover keeps 16 bits.
    if (png.size() < 24 || !std::equal(kSignature, kSignature + 8, png.begin())) return false;
    *width = uint16_t(png[18] << 8 | png[19]);
    *height = uint16_t(png[22] << 8 | png[23]);
    return true;
}

bool ReadDescription(const std::string& text, const std::string& folder, Book* book,
                     std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before the line is split, so no value, not even a unit's text, can
        // contain '#'.
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        std::istringstream restWords(rest);
        bool ok = true;
        if (key == "profile") {
            ok = rest.size() == 4;
            book->profile = rest;
        } else if (key == "brands") {
            restWords >> book->major;
            // The defaults are dropped, so a line with only a major brand leaves the compatible
            // list empty.
            book->compatible.clear();
            for (std::string brand; restWords >> brand;) book->compatible.push_back(brand);
        } else if (key == "unit") {
            Unit unit;
            ok = ReadUnit(restWords, &unit, error);
            book->units.push_back(unit);
        } else if (key == "cover") {
            Cover cover;
            ok = ReadCover(rest, folder, &cover, error);
            book->covers.push_back(cover);
        } else if (key == "private" || key == "content") {
            ok = PackFolder(folder + "/" + rest,
                            key == "private" ? &book->privateSection : &book->content, error);
        } else {
            ok = false;
            *error = "unknown item " + key;
        }
        // Helpers leave their own message in error; an item that fails without one, such as a
        // profile tag that is not four bytes long, gets "bad" and its key. This relies on error
        // being empty when the call starts.
        if (!ok) {
            *error =
                "line " + std::to_string(number) + ": " + (error->empty() ? "bad " + key : *error);
            return false;
        }
    }
    return true;
}

bool BuildBoxes(const Book& book, const Options& options, std::vector<Box>* boxes,
                std::string* error) {
    // A misspelled damage is refused here; otherwise no test below would match it and an undamaged
    // book would be written.
    if (!options.damage.empty() && std::find(DamageKinds().begin(), DamageKinds().end(),
                                             options.damage) == DamageKinds().end()) {
        *error = "unknown damage " + options.damage;
        return false;
    }
    std::vector<std::string> compatible = book.compatible;
    std::string major = Damaged(options, "isom-major") ? "isom" : book.major;
    if (Damaged(options, "no-isom"))
        compatible.erase(std::remove(compatible.begin(), compatible.end(), "isom"),
                         compatible.end());
    // A 72-byte payload: major brand, minor version and sixteen compatible brands.
    if (Damaged(options, "ftyp-72")) compatible.resize(16, "TYRV");
    Box ftyp = Ftyp(major, compatible);

    Bytes profile(16, 0);
    // The tag fills bytes 8 to 11, so the short variant of 12 bytes ends right after it.
    std::copy(book.profile.begin(), book.profile.end(), profile.begin() + 8);
    if (Damaged(options, "short-bprf")) profile.resize(12);
    Box bprf("BPRF", profile);
    // The box holds 8 + 16 = 24 bytes but states 32, while its parent's size still counts 24, so
    // the child ends 8 bytes past the parent.
    if (Damaged(options, "child-past-parent")) bprf.sizeDelta = 8;
    Box profileBox = Box::Uuid(kProfileType, Bytes(8, 0), {bprf});

    Box covers = Box::Uuid(kCoversType);
    // The header form must be set before MetadataSection runs, because HeaderSize grows from 24 to
    // 32 and the sample offsets start from it.
    if (options.large) covers.header = Header::kLarge;
    for (const Cover& cover : book.covers) Append(covers.payload, cover.png);
    Box moov("moov", {}, {Mvhd(0, 1000), MetadataSection(book, options, covers.HeaderSize())});

    *boxes = {ftyp};
    if (Damaged(options, "moov-first"))
        boxes->insert(boxes->end(), {moov, profileBox});
    else
        boxes->insert(boxes->end(), {profileBox, moov});
    boxes->push_back(covers);
    // This format gets a private box even when the section is empty; other formats get one only
    // when there are bytes for it.
    const bool comic = book.profile == "QOMA";
    if ((comic || !book.privateSection.empty()) && !Damaged(options, "no-private"))
        boxes->push_back(Box::Uuid(kPrivateType, book.privateSection));
    boxes->push_back(Box("mdat", book.content));
    // Only top-level boxes change; boxes nested in them keep 32-bit sizes.
    if (options.large)
        for (Box& box : *boxes) box.header = Header::kLarge;
    // Set after the loop above so that it wins over the 64-bit form. It fits only the last box,
    // since size 0 would take in whatever followed.
    if (options.contentToEnd) boxes->back().header = Header::kToEnd;
    return true;
}

// The cut comes after serialization, so the sizes already written stay as they were. A content of
// 100 bytes loses 50, and an empty or one-byte content still costs the file one byte.
bool Write(const Book& book, const Options& options, Bytes* out, std::string* error) {
    std::vector<Box> boxes;
    if (!BuildBoxes(book, options, &boxes, error)) return false;
    *out = Serialize(boxes);
    // Cut inside the content box, so it claims more than the file holds.
    if (Damaged(options, "cut"))
        out->resize(out->size() - std::max<size_t>(1, book.content.size() / 2));
    return true;
}

}  // namespace kivmnb
