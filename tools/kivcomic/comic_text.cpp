// comic.txt reading (a line at a time, every value checked as its line is read) and writing.
#include "comic_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Fp/String.h"
#include "background_colour.h"

namespace kivcomic {
namespace {

// Turns a text description into a ComicText and back. For reading, ReadComicText takes a line at a
// time, Split parts it into key, words and text, and ReadItem checks it and stores it, returning
// the broken rule as a string that ends the reading with a message. The state between lines lives
// in the ComicText: a spread line appends a spread, and the items after it go to the last one.
// CompleteSpread must wait until the whole text is read, because it uses the tile size and
// interval, which may stand on any line.
constexpr uint32_t kMinTile = 16, kMaxTile = 1024;  // SDX1 tiles: multiples of 16
constexpr float kMinInterval = 0.001f, kMaxInterval = 1.0f;
constexpr int32_t kMaxPageNumber = 9999;
constexpr uint32_t kKnownSpreadFlags = 0x1 | 0x2;
constexpr uint32_t kMaxPlays = 100;
constexpr size_t kMaxClipName = 31;  // the binary keeps 32 bytes with the terminator

// A whole number in decimal, whatever its leading zeros ("08" is 8).
bool ParseU32(const std::string& word, uint32_t* value, int base = 10) {
    // The first character must be a digit because strtoull itself accepts a sign: "-1" would
    // otherwise wrap to a huge number. A letter passes this test in base 10 too, but then strtoull
    // stops at it and the end test refuses the word.
    if (word.empty() || !std::isxdigit(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    // The C library sets errno on overflow but does not clear it on success, so an older error
    // would otherwise refuse a good number.
    errno = 0;
    const unsigned long long number = std::strtoull(word.c_str(), &end, base);
    // The end test refuses trailing characters, as in "12px". 4294967295 is the largest number
    // taken, and *value is written on success alone.
    if (*end != '\0' || errno != 0 || number > UINT32_MAX) return false;
    *value = uint32_t(number);
    return true;
}

// Flags and stored words: hexadecimal after "0x", else decimal.
bool ParseWord(const std::string& word, uint32_t* value) {
    // The prefix needs at least one character behind it, so a bare "0x" goes to the decimal
    // reading and fails there.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    return hex ? ParseU32(word.substr(2), value, 16) : ParseU32(word, value);
}

// Unlike ParseU32 this takes a sign, and "+3" reads as 3, which suits the page numbers where plus
// and minus mean different things.
bool ParseI32(const std::string& word, int32_t* value) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = int32_t(number);
    return true;
}

// A decimal number (not the C library's hexadecimal form).
bool ParseFloat(const std::string& word, float* value) {
    if (word.find_first_of("xX") != std::string::npos) return false;
    char* end = nullptr;
    *value = std::strtof(word.c_str(), &end);
    // An empty word leaves `end` on the terminator and needs its own test. isfinite refuses "inf"
    // and "nan", which strtof accepts, and numbers too large for a float, which it returns as
    // infinity. *value is written even when the result is false.
    return !word.empty() && *end == '\0' && std::isfinite(*value);
}

// The bytes of the UTF-8 character at `at` as the reader reads it, or 0 when none begins there.
size_t Utf8Character(const std::string& text, size_t at) {
    unsigned count = 0;
    return String::GetUtf8Character(text.c_str() + at, count) ? count : 0;
}

// C0 and C1 control characters and DEL, which the reader's fonts do not draw.
bool IsControl(const std::string& text, size_t at, size_t length) {
    // Takes the length Utf8Character found. C1 controls are two bytes in UTF-8: U+0085 is C2 85
    // and is caught, while the no-break space U+00A0, C2 A0, is not. A tab counts as a control, so
    // one inside a title is refused.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    return length == 1 ? byte(0) < 0x20 || byte(0) == 0x7F
                       : length == 2 && byte(0) == 0xC2 && byte(1) < 0xA0;
}

// Why a text the library shows cannot be shown as written, or empty: the reader takes UTF-8
// and draws no control character.
std::string TextFault(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Character(text, at);
        if (length == 0 || IsControl(text, at, length)) {
            char where[64];
            // The position counts from 1 within the text behind the key, not within the line. For
            // a two-byte control the byte shown is its first, 0xC2.
            std::snprintf(where, sizeof where, "its byte %zu (0x%02X) ", at + 1,
                          unsigned(static_cast<unsigned char>(text[at])));
            return std::string(where) + (length == 0 ? "is not UTF-8 (save comic.txt as UTF-8)"
                                                     : "is a control character");
        }
        // The length is at least 1 here, since 0 has returned above, so the loop moves on each
        // time.
        at += length;
    }
    return {};
}

// The line as a message quotes it: bytes that are no printable UTF-8 as \xHH.
std::string Quoted(const std::string& line) {
    std::string out;
    for (size_t at = 0; at < line.size();) {
        const size_t length = Utf8Character(line, at);
        if (length == 0 || IsControl(line, at, length)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X",
                          unsigned(static_cast<unsigned char>(line[at])));
            out += escape;
            // One byte at a time, so that the reading can take up again at the very next byte
            // after a broken sequence.
            ++at;
        } else {
            out.append(line, at, length);
            at += length;
        }
    }
    return out;
}

// A line's words after its key, and the text behind the key without its surrounding blanks.
struct Line {
    std::string key;
    std::vector<std::string> words;
    std::string text;
};

// The line "  title  My  comic " gives the key "title", the words "My" and "comic", and the text
// "My  comic" with its inner blanks kept. Items that are free text or a picture name use the text,
// the others the words. A blank line gives an empty key.
Line Split(const std::string& content) {
    Line line;
    std::istringstream in(content);
    in >> line.key;
    for (std::string word; in >> word;) line.words.push_back(word);
    // The key is the line's first word, so its first occurrence is the key itself and not a repeat
    // inside the text. The carriage return is among the blanks, which lets files with CR LF line
    // ends read the same.
    const size_t start =
        content.find_first_not_of(" \t\r", content.find(line.key) + line.key.size());
    if (start != std::string::npos) {
        line.text = content.substr(start);
        line.text.erase(line.text.find_last_not_of(" \t\r") + 1);
    }
    return line;
}

// Reads one line of at most kMaxComicTextLine bytes; false at the end or for a longer line.
enum class Got { kLine, kEnd, kTooLong };
Got ReadLine(std::istream& in, std::string* line) {
    line->clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        // An empty line in the middle is still kLine, so it does not end the reading.
        if (c == '\n') return Got::kLine;
        // The test comes before the byte is added, so a line of exactly 4096 bytes passes and the
        // next byte before a newline fails it. A carriage return counts as one of them. The rest
        // of a long line stays unread in the stream.
        if (line->size() == kMaxComicTextLine) return Got::kTooLong;
        line->push_back(char(c));
    }
    // A last line without a newline is still handed out; the call after it finds nothing and
    // reports the end.
    return line->empty() ? Got::kEnd : Got::kLine;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The rule a line breaks, or empty when it is read; `lines` is the current spread's.
std::string ReadItem(const Line& line, int number, ComicText* out) {
    ComicDesc& comic = out->comic;
    const std::vector<std::string>& w = line.words;
    // Taken afresh for each line, because a spread line grows these vectors and may move their
    // elements. The spreads, pictures and lines grow together there, so one index serves all
    // three, and `lines` is not null when `spread` is not.
    SpreadDesc* spread = comic.spreads.empty() ? nullptr : &comic.spreads.back();
    SpreadLines* lines = out->lines.empty() ? nullptr : &out->lines.back();
    // Asks for exactly `count` whole numbers. On failure some of the values may already be
    // written, which does no harm as the message ends the reading.
    auto u32s = [&](size_t count, uint32_t* values) {
        if (w.size() != count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!ParseU32(w[i], &values[i])) return false;
        return true;
    };
    const std::string& key = line.key;
    if (key == "direction") {
        if (w.size() != 1 || (w[0] != "ltr" && w[0] != "rtl")) return "the direction is ltr or rtl";
        // Clears the bit before setting it, so the last direction line wins. The reversed item
        // below just sets its bit, and repeating it changes nothing.
        comic.flags = (comic.flags & ~0x4u) | (w[0] == "rtl" ? 0x4u : 0u);
    } else if (key == "reversed") {
        if (!w.empty()) return "reversed takes nothing after it";
        comic.flags |= 0x8;
    } else if (key == "tile") {
        uint32_t size[2];
        if (!u32s(2, size)) return "tile takes a width and a height in pixels";
        for (uint32_t side : size)
            if (side < kMinTile || side > kMaxTile || side % 16 != 0)
                return "a tile's sides are multiples of 16 from 16 to 1024";
        comic.tileWidth = size[0];
        comic.tileHeight = size[1];
        // Kept for later messages, as the tile size is checked again once a page's size is known.
        out->tileLine = number;
    } else if (key == "interval") {
        float interval = 0;
        if (w.size() != 1 || !ParseFloat(w[0], &interval) || interval < kMinInterval ||
            interval > kMaxInterval)
            return "the sample interval is 0.001 to 1 second";
        comic.sampleInterval = interval;
    } else if (key == "title" || key == "series" || key == "publisher" || key == "summary" ||
               key == "artist") {
        if (line.text.empty()) return key + " takes a text";
        if (const std::string fault = TextFault(line.text); !fault.empty())
            return key + " takes UTF-8 text without control characters: " + fault;
        ComicInfo& info = out->info;
        (key == "title"       ? info.title
         : key == "series"    ? info.series
         : key == "publisher" ? info.publisher
         : key == "summary"   ? info.summary
                              : info.artist) = line.text;
    } else if (key == "issue") {
        if (!u32s(1, &out->info.issue)) return "the issue is a whole number from 0";
    } else if (key == "spread") {
        if (line.text.empty()) return "spread takes the name of its picture";
        if (comic.spreads.size() == kMaxSpreads) return "a comic has at most 2000 spreads";
        comic.spreads.emplace_back();
        out->pictures.push_back(line.text);
        // Starts this spread's record of line numbers with empty lists. Each panel, path and clip
        // adds its number below, so entry i there belongs to item i of the spread.
        out->lines.push_back({number, {}, {}, {}, {}});
    } else if (!spread) {
        return key == "number" || key == "count" || key == "flags" || key == "background" ||
                       key == "panel" || key == "path" || key == "clip"
                   ? key + " belongs to a spread: a spread line comes first"
                   : "unknown item " + key;
    } else if (key == "number") {
        // Widened to 64 bits before abs, because the lowest 32-bit number has no positive
        // counterpart in 32 bits.
        if (w.size() != 1 || !ParseI32(w[0], &spread->pageNumber) ||
            std::abs(int64_t(spread->pageNumber)) > kMaxPageNumber)
            return "the page number is -9999 to 9999 (0 none, -n page n, +n cover n)";
    } else if (key == "count") {
        if (!u32s(1, &spread->pageCount) || spread->pageCount < 1 || spread->pageCount > 2)
            return "the page count is 1, or 2 for a double page";
    } else if (key == "flags") {
        // Any bit outside the two known ones is refused: 3 or 0x3 passes, 4 does not.
        if (w.size() != 1 || !ParseWord(w[0], &spread->flags) ||
            (spread->flags & ~kKnownSpreadFlags) != 0)
            return "the spread's flags are 0x1 (turns show the background) and 0x2 (a panel "
                   "step goes on into the next spread's first panel)";
    } else if (key == "background") {
        // A single word must be a colour and is turned into a block; two words are taken as the
        // block itself. A single word that is no colour falls through to the size test and gets
        // the message.
        Rgb colour;
        if (w.size() == 1 && ParseColour(w[0], &colour))
            spread->background = PlainBlock(colour);
        else if (w.size() != 2 || !ParseWord(w[0], &spread->background[0]) ||
                 !ParseWord(w[1], &spread->background[1]))
            return "background takes a colour as #rrggbb (#20a040 a green), or the two 32-bit "
                   "words of a DXT1 block";
    } else if (key == "panel") {
        // X and Y may be 0, the sizes may not. Whether the panel lies on the page cannot be told
        // yet, since the picture has not been read.
        PanelRect panel;
        if (!u32s(4, panel.data()) || panel[2] == 0 || panel[3] == 0)
            return "panel takes X Y WIDTH HEIGHT in page pixels, the sizes from 1";
        // Panels become animations in CompleteSpread, which replaces `anims`; paths given beside
        // them would be lost. The path item makes the same test the other way round.
        if (!spread->anims.empty()) return "a spread has panels or paths, not both";
        if (spread->panels.size() == kMaxItemsPerSpread) return "a spread has at most 64 panels";
        spread->panels.push_back(panel);
        lines->panels.push_back(number);
    } else if (key == "path") {
        // Six words make two samples, and word 4 is then value 1 (Y) of sample 1. The empty test
        // is needed because 0 is a multiple of 3 too.
        if (w.empty() || w.size() % 3 != 0 || w.size() / 3 > kMaxSamplesPerPath)
            return "path takes samples of X Y HEIGHT, 1 to 4096 of them";
        std::vector<Sample> path(w.size() / 3);
        for (size_t i = 0; i < w.size(); ++i)
            if (!ParseFloat(w[i], &path[i / 3][i % 3]))
                return "a path's values are finite decimal numbers";
        for (const Sample& sample : path)
            if (!(sample[2] > 0)) return "a path sample's height is above 0";
        if (!spread->panels.empty()) return "a spread has panels or paths, not both";
        if (spread->anims.size() == kMaxItemsPerSpread) return "a spread has at most 64 paths";
        spread->anims.push_back(path);
        lines->paths.push_back(number);
    } else if (key == "clip") {
        ClipDesc clip;
        uint32_t anim = 0;
        if (w.size() != 6 || !ParseU32(w[1], &clip.playCount) ||
            !ParseU32(w[2], &clip.playForward) || !ParseU32(w[3], &clip.playBackward) ||
            !ParseU32(w[4], &anim) || !ParseU32(w[5], &clip.sampleIndex))
            return "clip takes an MP3 file, then PLAYS FORWARD BACKWARD ANIM SAMPLE";
        // The part behind the last slash: "sound/boom.mp3" is stored as "boom.mp3". Without a
        // slash, npos + 1 is 0 and the whole word is the name.
        clip.name = w[0].substr(w[0].find_last_of('/') + 1);
        if (clip.name.empty() || clip.name.size() > kMaxClipName)
            return "a clip's file name has 1 to 31 characters";
        // Stored beside the comic's own files under that name, which ".mp3" keeps apart.
        std::string extension = clip.name.substr(clip.name.find_last_of('.') + 1);
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The search for a dot matters: for a file named just "mp3" the extension above is the
        // whole name and would pass alone.
        if (clip.name.find('.') == std::string::npos || extension != "mp3")
            return "a clip is an .mp3 file";
        if (clip.playCount > kMaxPlays) return "a clip plays 0 (for ever) to 100 times";
        if (clip.playForward > 1 || clip.playBackward > 1) return "FORWARD and BACKWARD are 0 or 1";
        // Checked just against the most a spread can hold, because the panels or paths the clip
        // refers to may follow on later lines.
        if (anim >= kMaxItemsPerSpread) return "a clip's animation is one of the spread's";
        if (spread->clips.size() == kMaxItemsPerSpread) return "a spread has at most 64 clips";
        clip.animIndex = int32_t(anim);
        spread->clips.push_back(clip);
        lines->clips.push_back(number);
        // The path as written is kept here, since clip.name has lost its folder. The clip, its
        // line and its file are added together and share an index.
        lines->clipFiles.push_back(w[0]);
    } else {
        return "unknown item " + key;
    }
    return {};
}

}  // namespace

// Adds to `out` without clearing it, so pass a fresh one. On failure it keeps the items read
// before the bad line.
bool ReadComicText(std::istream& text, ComicText* out, std::string* error) {
    std::string content;
    // Comments and blank lines are counted as well, so that the number matches what an editor
    // shows.
    for (int number = 1;; ++number) {
        const Got got = ReadLine(text, &content);
        if (got == Got::kEnd) break;
        if (got == Got::kTooLong)
            return *error = "comic.txt line " + std::to_string(number) + ": longer than 4096 bytes",
                   false;
        // A comment is a line of its own, so that a '#' can begin a colour or stand in a title.
        const size_t first = content.find_first_not_of(" \t\r");
        if (first != std::string::npos && content[first] == '#') continue;
        const Line line = Split(content);
        if (line.key.empty()) continue;
        // A NUL ends the text a file name or C string takes: what follows would be dropped.
        const std::string rule = content.find('\0') != std::string::npos
                                     ? "a line holds no NUL byte"
                                     : ReadItem(line, number, out);
        if (!rule.empty()) {
            *error = "comic.txt line " + std::to_string(number) + ": \"" + Quoted(content) +
                     "\": " + rule;
            return false;
        }
    }
    // Settings alone make no comic, so a text that is empty or all comments fails here, with no
    // line to name.
    if (out->comic.spreads.empty()) return *error = "comic.txt names no spread", false;
    return true;
}

bool ReadComicText(const std::string& text, ComicText* out, std::string* error) {
    std::istringstream in(text);
    return ReadComicText(in, out, error);
}

// Writes settings first and then each spread with its items after it, the order ReadItem needs to
// attach them. There must be a picture name for each spread, or at() throws.
std::string WriteComicText(const ComicText& description) {
    const ComicDesc& comic = description.comic;
    std::ostringstream out;
    // Nine significant digits are enough to tell any two floats apart.
    out.precision(9);  // floats read back exactly
    out << "# A sample comic of kivcomic.\n";
    out << "direction " << (comic.flags & 0x4 ? "rtl" : "ltr") << "\n";
    if (comic.flags & 0x8) out << "reversed\n";
    out << "tile " << comic.tileWidth << " " << comic.tileHeight << "\n";
    out << "interval " << comic.sampleInterval << "\n";
    const ComicInfo& info = description.info;
    // Left out when empty, because the reader refuses a title line without text; the summary and
    // artist below are treated alike.
    if (!info.title.empty()) out << "title " << info.title << "\n";
    out << "series " << info.series << "\nissue " << info.issue << "\n";
    out << "publisher " << info.publisher << "\n";
    if (!info.summary.empty()) out << "summary " << info.summary << "\n";
    if (!info.artist.empty()) out << "artist " << info.artist << "\n";
    for (size_t s = 0; s < comic.spreads.size(); ++s) {
        const SpreadDesc& spread = comic.spreads[s];
        out << "spread " << description.pictures.at(s) << "\n";
        out << "number " << spread.pageNumber << "\ncount " << spread.pageCount << "\n";
        out << "flags " << Hex(spread.flags) << "\n";
        out << "background " << WriteBackground(spread.background) << "\n";
        for (const PanelRect& panel : spread.panels)
            out << "panel " << panel[0] << " " << panel[1] << " " << panel[2] << " " << panel[3]
                << "\n";
        // Paths are written for a spread without panels alone. With panels, the animations were
        // derived from them and are made again after reading, and both kinds in one spread would
        // be refused.
        if (spread.panels.empty())
            for (const auto& path : spread.anims) {
                out << "path";
                for (const Sample& sample : path)
                    out << " " << sample[0] << " " << sample[1] << " " << sample[2];
                out << "\n";
            }
        for (const ClipDesc& clip : spread.clips)
            out << "clip " << clip.name << " " << clip.playCount << " " << clip.playForward << " "
                << clip.playBackward << " " << clip.animIndex << " " << clip.sampleIndex << "\n";
    }
    return out.str();
}

// Both sides must be above 0, as the height divides. A page of 1600 x 1200 gets the aspect 1.333.
void CompleteSpread(SpreadDesc& spread, uint32_t width, uint32_t height, const ComicDesc& comic) {
    spread.aspect = float(width) / float(height);
    spread.mips = MipPyramid(width, height, comic.tileWidth, comic.tileHeight);
    // Animations given as paths are left as they were read. Those of panels are assigned anew, so
    // calling this again for another size replaces them instead of adding to them.
    if (!spread.panels.empty())
        spread.anims = PanelPaths(spread.panels, width, height, comic.sampleInterval);
}

}  // namespace kivcomic
