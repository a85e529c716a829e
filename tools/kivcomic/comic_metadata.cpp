// metadata.xml writing: the shown texts live in the localisation table under short keys, since
// the reader keeps an item's and a series' key in 20 bytes with its terminator.
#include "comic_metadata.h"

#include <cstdio>

namespace kivcomic {
namespace {

// Builds the whole document in memory as two strings that grow together: elements, which refer to
// texts by key, and entries, which give each key its English value. Key keeps the name-based keys
// within this capacity, and Escaped makes free text fit for an attribute. A key added to one
// string needs its partner in the other and a step of the count.
constexpr size_t kKeyCapacity = 19;

// prefix + name, or prefix + a hash of the name when that would not fit.
std::string Key(const std::string& prefix, const std::string& name) {
    // "title_" leaves 13 characters for the name and "series_" 12, so a 13-character name keeps
    // its title key but gets a hashed series key.
    if (prefix.size() + name.size() <= kKeyCapacity) return prefix + name;
    uint32_t hash = 2166136261u;  // FNV-1a
    // The product wraps at 32 bits, as FNV-1a expects. Taking unsigned char keeps bytes from 0x80
    // up from being sign-extended, so a name hashes alike on every platform.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char hex[9];
    // Padded to exactly 8 digits, which with the terminator fill hex; "series_" then makes a key
    // of 15.
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return prefix + hex;
}

// The text as an attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersand of an inserted entity is not escaped again.
    // Apostrophes stay because the attributes here are in double quotes.
    for (char c : text) switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    return out;
}

}  // namespace

std::string ComicMetadata(const std::string& name, const ComicInfo& info, const std::string& binary,
                          uint32_t coverWidth) {
    const std::string titleKey = Key("title_", name), seriesKey = Key("series_", name);
    const std::string title = info.title.empty() ? "Sample " + name : info.title;
    std::string elements =
        "<item typetag=\"type_comic\" displaytag=\"" + titleKey + "\"/>\n<series tag=\"" +
        seriesKey + "\" number=\"" + std::to_string(info.issue) +
        "\" shownum=\"1\"/>\n"
        "<genre tag=\"genre_test\"/>\n<agerating data=\"0\"/>\n<language data=\"en-GB\"/>\n";
    std::string entries = "<entry key=\"" + titleKey + "\" value=\"" + Escaped(title) +
                          "\"/>\n<entry key=\"" + seriesKey + "\" value=\"" + Escaped(info.series) +
                          "\"/>\n"
                          "<entry key=\"type_comic\" value=\"Comic\"/>\n"
                          "<entry key=\"genre_test\" value=\"Test\"/>\n";
    // Counts the four entries above; it is written as the table's keys attribute, so each optional
    // entry below must raise it.
    int keys = 4;
    if (!info.summary.empty()) {
        elements += "<summary tag=\"summary\"/>\n";
        entries += "<entry key=\"summary\" value=\"" + Escaped(info.summary) + "\"/>\n";
        ++keys;
    }
    if (!info.artist.empty()) {
        // The tag is a key whose entry reads "Art"; the artist's name itself goes straight into
        // data.
        elements += "<credit tag=\"role_art\" data=\"" + Escaped(info.artist) + "\"/>\n";
        entries += "<entry key=\"role_art\" value=\"Art\"/>\n";
        ++keys;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n<iteminfo>\n"
           "<internal version=\"0.21\" sdkversion=\"1.0\"/>\n"
           "<launch data=\"comic:" +
           Escaped(name) + ".lodex/" + binary +
           "\"/>\n"
           // The cover thumbnail: 256 x 256, holding the first page coverWidth wide.
           "<thumb><image name=\"cover_sd.dxt3\" quality=\"sd\" tile_width=\"256\" "
           "tile_height=\"256\" img_width=\"" +
           std::to_string(coverWidth) + "\"/></thumb>\n" + elements + "<publish name=\"" +
           Escaped(info.publisher) +
           "\" day=\"1\" month=\"6\" year=\"2026\"/>\n"
           "</iteminfo>\n<localisation>\n"
           "<languages supported=\"en-GB\" num=\"1\" keys=\"" +
           std::to_string(keys) + "\"/>\n<table lang=\"en-GB\">\n" + entries +
           "</table>\n</localisation>\n</metadata>\n";
}

}  // namespace kivcomic
