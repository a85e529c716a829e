// comic.txt reading and writing.
#include "comic_text.h"

#include <cstdlib>
#include <sstream>

namespace kivcomic {
namespace {

bool ReadU32(std::istringstream& in, uint32_t* value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    unsigned long number = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || number > UINT32_MAX) return false;
    *value = uint32_t(number);
    return true;
}

// The rest of the line, without its surrounding blanks; false when nothing is left.
bool ReadText(std::istringstream& in, std::string* text) {
    std::getline(in >> std::ws, *text);
    text->erase(text->find_last_not_of(" \t\r") + 1);
    return !text->empty();
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

bool ReadComicText(const std::string& text, ComicText* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        ComicDesc& comic = out->comic;
        SpreadDesc* spread = comic.spreads.empty() ? nullptr : &comic.spreads.back();
        bool ok = true;
        if (key == "direction") {
            std::string direction;
            ok = bool(in >> direction) && (direction == "ltr" || direction == "rtl");
            if (direction == "rtl") comic.flags |= 0x4;
        } else if (key == "reversed") {
            comic.flags |= 0x8;
        } else if (key == "tile") {
            ok = ReadU32(in, &comic.tileWidth) && ReadU32(in, &comic.tileHeight);
        } else if (key == "interval") {
            ok = bool(in >> comic.sampleInterval) && comic.sampleInterval > 0;
        } else if (key == "title") {
            ok = ReadText(in, &out->info.title);
        } else if (key == "series") {
            ok = ReadText(in, &out->info.series);
        } else if (key == "issue") {
            ok = ReadU32(in, &out->info.issue);
        } else if (key == "publisher") {
            ok = ReadText(in, &out->info.publisher);
        } else if (key == "summary") {
            ok = ReadText(in, &out->info.summary);
        } else if (key == "artist") {
            ok = ReadText(in, &out->info.artist);
        } else if (key == "spread") {
            std::string picture;
            ok = bool(in >> picture);
            comic.spreads.emplace_back();
            out->pictures.push_back(picture);
        } else if (!spread) {
            ok = false;
        } else if (key == "number") {
            ok = bool(in >> spread->pageNumber);
        } else if (key == "count") {
            ok = ReadU32(in, &spread->pageCount);
        } else if (key == "flags") {
            ok = ReadU32(in, &spread->flags);
        } else if (key == "background") {
            ok = ReadU32(in, &spread->background[0]) && ReadU32(in, &spread->background[1]);
        } else if (key == "panel") {
            PanelRect panel;
            for (uint32_t& value : panel) ok = ok && ReadU32(in, &value);
            spread->panels.push_back(panel);
        } else if (key == "path") {
            std::vector<Sample> path;
            for (Sample sample; in >> sample[0] >> sample[1] >> sample[2];) path.push_back(sample);
            ok = !path.empty();
            spread->anims.push_back(path);
        } else if (key == "clip") {
            ClipDesc clip;
            ok = bool(in >> clip.name) && ReadU32(in, &clip.playCount) &&
                 ReadU32(in, &clip.playForward) && ReadU32(in, &clip.playBackward) &&
                 bool(in >> clip.animIndex) && ReadU32(in, &clip.sampleIndex);
            spread->clips.push_back(clip);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "comic.txt line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (out->comic.spreads.empty()) return *error = "comic.txt names no spread", false;
    return true;
}

std::string WriteComicText(const ComicText& description) {
    const ComicDesc& comic = description.comic;
    std::ostringstream out;
    out.precision(9);  // floats read back exactly
    out << "# A sample comic of kivcomic.\n";
    out << "direction " << (comic.flags & 0x4 ? "rtl" : "ltr") << "\n";
    if (comic.flags & 0x8) out << "reversed\n";
    out << "tile " << comic.tileWidth << " " << comic.tileHeight << "\n";
    out << "interval " << comic.sampleInterval << "\n";
    const ComicInfo& info = description.info;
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
        out << "background " << Hex(spread.background[0]) << " " << Hex(spread.background[1])
            << "\n";
        for (const PanelRect& panel : spread.panels)
            out << "panel " << panel[0] << " " << panel[1] << " " << panel[2] << " " << panel[3]
                << "\n";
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

void CompleteSpread(SpreadDesc& spread, uint32_t width, uint32_t height, const ComicDesc& comic) {
    spread.aspect = float(width) / float(height);
    spread.mips = MipPyramid(width, height, comic.tileWidth, comic.tileHeight);
    if (!spread.panels.empty())
        spread.anims = PanelPaths(spread.panels, width, height, comic.sampleInterval);
}

}  // namespace kivcomic
