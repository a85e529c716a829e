// kivcomic: the sample comics: their binaries ("0.21", "0.20" with tile records, or damaged),
// their page pictures with a comic.txt, and comic archives and books packed from a comic.txt
// (or straight from a sample) with tiles, cover, metadata and audio clips.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comic_pages.h"
#include "comic_text.h"
#include "comic_writer.h"
#include "lodex_writer.h"
#include "mnb_writer.h"
#include "page_files.h"
#include "sample_comics.h"
#include "sound_writer.h"

namespace {

// Archive damages of `pack`: the first tile missing, or cut to half its bytes.
const char* const kArchiveDamages[] = {"missing-tile", "cut-tile"};

int Usage() {
    std::fprintf(stderr,
                 "usage: kivcomic binary <sample> <output> [--v0_20] [--damage <kind>]\n"
                 "       kivcomic pages <sample> <folder> [--jpeg]   (pictures and comic.txt)\n"
                 "       kivcomic pack <comic.txt|sample> <output.lodex> [--v0_20] [--inner] "
                 "[--damage <kind>]\n"
                 "       kivcomic book <comic.txt|sample> <output.mnb>\n"
                 "samples:");
    for (const std::string& name : kivcomic::SampleNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\ndamage kinds:");
    for (const std::string& kind : kivcomic::DamageKinds())
        std::fprintf(stderr, " %s", kind.c_str());
    std::fprintf(stderr, "\narchive damage kinds (pack): missing-tile cut-tile\n");
    return 2;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string BaseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(data, 1, size, file) == size;
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "kivcomic: cannot write %s\n", path.c_str());
    return ok;
}

// A comic with its page pictures: from a comic.txt and its pictures, or a sample drawn.
struct Source {
    kivcomic::ComicDesc comic;
    std::vector<texcodec::Image> pages;
    std::string title;
};

bool LoadSource(const std::string& input, Source* source, std::string* error) {
    if (!EndsWith(input, ".txt")) {
        source->comic = kivcomic::SampleComic(input);
        if (source->comic.spreads.empty()) return *error = "unknown sample " + input, false;
        for (size_t s = 0; s < source->comic.spreads.size(); ++s)
            source->pages.push_back(kivcomic::DrawPage(source->comic.spreads[s], unsigned(s)));
        source->title = "Sample " + input;
        return true;
    }
    std::ifstream file(input);
    if (!file) return *error = "cannot read " + input, false;
    std::stringstream text;
    text << file.rdbuf();
    kivcomic::ComicText description;
    if (!kivcomic::ReadComicText(text.str(), &description, error)) return false;
    std::string folder =
        input.find('/') == std::string::npos ? "." : input.substr(0, input.find_last_of('/'));
    for (size_t s = 0; s < description.comic.spreads.size(); ++s) {
        texcodec::Image page;
        if (!kivcomic::ReadPage(folder + "/" + description.pictures[s], &page, error)) return false;
        kivcomic::CompleteSpread(description.comic.spreads[s], page.width, page.height,
                                 description.comic);
        source->pages.push_back(std::move(page));
    }
    source->comic = description.comic;
    source->title = description.title;
    return true;
}

// Writes the pictures of a sample and the comic.txt that names them.
bool WritePages(const std::string& sample, const std::string& folder, bool jpeg,
                std::string* error) {
    Source source;
    if (!LoadSource(sample, &source, error)) return false;
    kivcomic::ComicText description{source.comic, {}, source.title};
    for (size_t s = 0; s < source.pages.size(); ++s) {
        char name[32];
        std::snprintf(name, sizeof name, "spread%02zu.%s", s, jpeg ? "jpg" : "png");
        description.pictures.push_back(name);
        std::string path = folder + "/" + name;
        if (!(jpeg ? kivcomic::WriteJpeg(source.pages[s], path, 90, error)
                   : kivcomic::WritePng(source.pages[s], path, error)))
            return false;
    }
    std::string text = kivcomic::WriteComicText(description);
    return WriteFile(folder + "/comic.txt", text.data(), text.size()) ||
           (*error = "comic.txt", false);
}

// The clips a comic's spreads name, as stored MP3 tones of their length ("clip2s.mp3": 2 s).
std::vector<kivlodex::File> Clips(const kivcomic::ComicDesc& comic) {
    std::vector<kivlodex::File> files;
    for (const kivcomic::SpreadDesc& spread : comic.spreads)
        for (const kivcomic::ClipDesc& clip : spread.clips) {
            kivsound::ToneSpec tone;
            tone.rate = 32000;
            tone.channels = 1;
            tone.seconds = std::atof(clip.name.c_str() + 4);
            kivsound::Mp3Spec mp3;
            mp3.kbps = 32;
            std::string bytes = kivsound::Mp3File(tone, mp3);
            files.push_back({clip.name, kivlodex::Bytes(bytes.begin(), bytes.end()), true});
        }
    return files;
}

// The comic archive: the binary as "media1.bin", or as "Comic.bin" inside a stored inner
// "media.lodex", with the tiles, the cover, the clips and "metadata.xml" beside it.
bool Pack(const Source& source, const std::string& name, const kivcomic::Bytes& binary, bool inner,
          const std::string& damage, kivlodex::Bytes* archive, std::string* error) {
    std::vector<kivlodex::File> files = Clips(source.comic);
    if (!kivcomic::PictureFiles(source.comic, source.pages, &files, error)) return false;
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (file->name != "S0M0X0Y0.sdx1") continue;
        if (damage == kArchiveDamages[0])
            files.erase(file);
        else if (damage == kArchiveDamages[1])
            file->bytes.resize(file->bytes.size() / 2);
        break;
    }
    if (inner) {
        kivlodex::Bytes content;
        if (!kivlodex::Write({{"Comic.bin", binary, false}}, kivlodex::Options{}, &content, error))
            return false;
        files.push_back({"media.lodex", content, true});
    } else {
        files.push_back({"media1.bin", binary, false});
    }
    std::string metadata = kivcomic::ComicMetadata(source.comic, name, source.title,
                                                   inner ? "media.lodex" : "media1.bin");
    files.push_back({"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false});
    return kivlodex::Write(files, kivlodex::Options{}, archive, error);
}

// The comic as a "QOMA" book: the title unit, the packed comic as its content and, as its
// private section, the archive of its metadata and cover (a comic book's covers are read there).
bool Book(const Source& source, const std::string& name, const kivlodex::Bytes& comicArchive,
          kivlodex::Bytes* out, std::string* error) {
    kivmnb::Book book;
    book.profile = "QOMA";
    book.units.push_back({1, 0, 0, kivmnb::Utf16Be(source.title)});
    std::string metadata = kivcomic::ComicMetadata(source.comic, name, source.title, "media1.bin");
    kivlodex::File cover;
    if (!kivcomic::CoverFile(source.pages.at(0), &cover, error) ||
        !kivlodex::Write(
            {{"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false}, cover},
            kivlodex::Options{}, &book.privateSection, error))
        return false;
    book.content = comicArchive;
    return kivmnb::Write(book, kivmnb::Options{}, out, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    std::string command = argv[1], input = argv[2], output = argv[3];
    bool v0_20 = false, inner = false, jpeg = false;
    std::string damage;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--v0_20") == 0)
            v0_20 = true;
        else if (std::strcmp(argv[i], "--inner") == 0)
            inner = true;
        else if (std::strcmp(argv[i], "--jpeg") == 0)
            jpeg = true;
        else if (std::strcmp(argv[i], "--damage") == 0 && i + 1 < argc)
            damage = argv[++i];
        else
            return Usage();
    }
    std::string error;
    if (command == "pages") {
        if (WritePages(input, output, jpeg, &error)) return 0;
        std::fprintf(stderr, "kivcomic: %s\n", error.c_str());
        return 1;
    }
    bool pack = command == "pack" || command == "book";
    if (!pack && command != "binary") return Usage();
    Source source;
    if (pack ? !LoadSource(input, &source, &error)
             : (source.comic = kivcomic::SampleComic(input)).spreads.empty()) {
        std::fprintf(stderr, "kivcomic: %s\n",
                     pack ? error.c_str() : ("unknown sample " + input).c_str());
        return Usage();
    }
    bool archiveDamage = pack && (damage == kArchiveDamages[0] || damage == kArchiveDamages[1]);
    kivcomic::Bytes bytes = damage.empty() || archiveDamage
                                ? kivcomic::WriteComic(source.comic, v0_20)
                                : kivcomic::DamagedComic(source.comic, v0_20, damage);
    if (bytes.empty()) {
        std::fprintf(stderr, "kivcomic: unknown damage kind %s\n", damage.c_str());
        return Usage();
    }
    if (pack) {
        std::string name = BaseName(output);
        kivlodex::Bytes archive, book;
        if (!Pack(source, name, bytes, inner, archiveDamage ? damage : "", &archive, &error) ||
            (command == "book" && !Book(source, name, archive, &book, &error))) {
            std::fprintf(stderr, "kivcomic: cannot write %s: %s\n", output.c_str(), error.c_str());
            return 1;
        }
        bytes = command == "book" ? book : archive;
    }
    return WriteFile(output, bytes.data(), bytes.size()) ? 0 : 1;
}
