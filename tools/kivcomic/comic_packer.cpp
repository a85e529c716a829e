// The pack: clips, then each spread's tiles (the one read first with the cover) as its page is
// read, then the binary and the metadata; a book wraps the finished archive.
#include "comic_packer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "comic_clips.h"
#include "comic_metadata.h"
#include "comic_pages.h"
#include "lodex_stream.h"
#include "mnb_writer.h"
#include "page_files.h"
#include "sample_comics.h"

namespace kivcomic {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The archive's name without its folder and extensions: the comic's name in its metadata.
std::string ComicName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

bool KnownDamage(const std::string& damage) {
    auto in = [&](const std::vector<std::string>& kinds) {
        return std::find(kinds.begin(), kinds.end(), damage) != kinds.end();
    };
    return damage.empty() || in(ArchiveDamageKinds()) || in(DamageKinds());
}

// The whole of a finished file, which is then removed.
bool TakeFile(const std::string& path, kivlodex::Bytes* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const bool read = !in.bad();
    in.close();
    std::error_code code;
    std::filesystem::remove(path, code);
    return read || (*error = "cannot read " + path, false);
}

// The comic archive: "metadata.xml" and the cover (also given back) beside the comic's content,
// its binary, clips and tiles. The content is the archive itself with the binary as
// "media1.bin", or a stored inner "media.lodex" with the binary as "Comic.bin": the reader
// mounts that inner archive and reads every tile and clip from it. An inner archive is written
// to disk file by file as the archive is, then taken whole into the outer one.
bool PackArchive(ComicSource& source, const PackRequest& request, const std::string& path,
                 kivlodex::File* cover, uint32_t* coverWidth, std::string* error) {
    kivlodex::ArchiveStream archive, innerArchive;
    const std::string innerPath = path + ".inner";
    if (!archive.Open(path, kivlodex::Options{}, error) ||
        (request.inner && !innerArchive.Open(innerPath, kivlodex::Options{}, error)))
        return false;
    kivlodex::ArchiveStream& content = request.inner ? innerArchive : archive;
    ComicDesc& comic = source.description.comic;
    std::vector<kivlodex::File> clips;
    if (!ClipFiles(source.description, source.folder, &clips, error)) return false;
    for (kivlodex::File& clip : clips)
        if (!content.Add(clip, error)) return false;
    const bool archiveDamage = std::find(ArchiveDamageKinds().begin(), ArchiveDamageKinds().end(),
                                         request.damage) != ArchiveDamageKinds().end();
    // The first tile missing or cut, or every tile of every level of the second spread cut.
    const FileSink add = [&](kivlodex::File&& file, std::string* failure) {
        const bool first = file.name == "S0M0X0Y0.sdx1";
        if (request.damage == ArchiveDamageKinds()[0] && first) return true;
        if ((request.damage == ArchiveDamageKinds()[1] && first) ||
            (request.damage == ArchiveDamageKinds()[2] && file.name.rfind("S1M", 0) == 0))
            file.bytes.resize(file.bytes.size() / 2);
        return content.Add(file, failure);
    };
    // The cover is the page a reader meets first: the last one stored of a reversed table.
    const size_t coverSpread = (comic.flags & 0x8) ? comic.spreads.size() - 1 : 0;
    for (size_t s = 0; s < comic.spreads.size(); ++s) {
        texcodec::Image page;
        if (!LoadPage(source, s, &page, error)) return false;
        if (s == coverSpread &&
            (!CoverFile(page, cover, coverWidth, error) || !archive.Add(*cover, error)))
            return false;
        if (!SpreadTiles(comic, s, std::move(page), add, error)) return false;
    }
    const Bytes binary = request.damage.empty() || archiveDamage
                             ? WriteComic(comic, request.v0_20)
                             : DamagedComic(comic, request.v0_20, request.damage);
    const std::string launched = request.inner ? "media.lodex" : "media1.bin";
    if (!content.Add({request.inner ? "Comic.bin" : launched, binary, false}, error)) return false;
    if (request.inner) {
        kivlodex::File inner{launched, {}, true};
        if (!innerArchive.Finish(error) || !TakeFile(innerPath, &inner.bytes, error) ||
            !archive.Add(inner, error))
            return false;
    }
    const std::string metadata =
        ComicMetadata(ComicName(request.output), source.description.info, launched, *coverWidth);
    return archive.Add({"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false},
                       error) &&
           archive.Finish(error);
}

// The comic as a "QOMA" book: the title unit, the packed comic as its content and, as its
// private section, the archive of its metadata and cover (a comic book's covers are read there).
bool PackBook(ComicSource& source, const PackRequest& request, std::string* error) {
    const std::string content = request.output + ".content";
    kivlodex::File cover;
    uint32_t coverWidth = 0;
    kivmnb::Book book;
    if (!PackArchive(source, request, content, &cover, &coverWidth, error) ||
        !TakeFile(content, &book.content, error))
        return false;
    const std::string name = ComicName(request.output);
    const ComicInfo& info = source.description.info;
    book.profile = "QOMA";
    book.units.push_back(
        {1, 0, 0, kivmnb::Utf16Be(info.title.empty() ? "Sample " + name : info.title)});
    const std::string metadata = ComicMetadata(name, info, "media1.bin", coverWidth);
    kivlodex::Bytes out;
    return kivlodex::Write(
               {{"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false}, cover},
               kivlodex::Options{}, &book.privateSection, error) &&
           kivmnb::Write(book, kivmnb::Options{}, &out, error) &&
           WriteFileWhole(request.output, out, error);
}

}  // namespace

bool LoadComicSource(const std::string& input, ComicSource* source, std::string* error) {
    if (!EndsWith(input, ".txt")) {
        source->description.comic = SampleComic(input);
        if (source->description.comic.spreads.empty())
            return *error = "unknown sample " + input, false;
        // A sample's title is its archive's ("Sample damaged" for a damaged pack of a sample).
        ComicInfo& info = source->description.info;
        info.summary =
            "A sample comic drawn by the build: numbered pages of boxed panels to turn, zoom "
            "and step through.";
        info.artist = "Sample Press";
        source->folder.clear();
        return true;
    }
    std::ifstream file(input);
    if (!file) return *error = "cannot read " + input, false;
    if (!ReadComicText(file, &source->description, error)) return false;
    source->folder =
        input.find('/') == std::string::npos ? "." : input.substr(0, input.find_last_of('/'));
    return true;
}

bool LoadPage(ComicSource& source, size_t s, texcodec::Image* page, std::string* error) {
    ComicDesc& comic = source.description.comic;
    if (source.folder.empty()) {
        *page = DrawPage(comic.spreads.at(s), unsigned(s));
        return true;
    }
    const std::string path = source.folder + "/" + source.description.pictures.at(s);
    std::string reason;
    if (!ReadPage(path, BlockColour(comic.spreads[s].background), page, &reason))
        return *error = "cannot read page " + reason, false;
    CompleteSpread(comic.spreads[s], page->width, page->height, comic);
    return CheckSpread(source.description, s, error);
}

const std::vector<std::string>& ArchiveDamageKinds() {
    static const std::vector<std::string> kinds = {"missing-tile", "cut-tile", "cut-spread-1"};
    return kinds;
}

bool PackComic(const PackRequest& request, std::string* error) {
    if (!KnownDamage(request.damage))
        return *error = "unknown damage kind " + request.damage, false;
    ComicSource source;
    if (!LoadComicSource(request.input, &source, error)) return false;
    kivlodex::File cover;
    uint32_t coverWidth = 0;
    return request.book ? PackBook(source, request, error)
                        : PackArchive(source, request, request.output, &cover, &coverWidth, error);
}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
    std::error_code code;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, code);
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!code && out) std::filesystem::rename(part, path, code);
    if (code || !out) {
        std::filesystem::remove(part, code);
        return *error = "cannot write " + path, false;
    }
    return true;
}

}  // namespace kivcomic
