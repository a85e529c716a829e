// kivcomic: writes the sample comics: their binaries ("0.21", or "0.20" with tile records, or a
// damaged variant) and the packed comic archives with their audio clips.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comic_pages.h"
#include "comic_writer.h"
#include "lodex_writer.h"
#include "mnb_writer.h"
#include "sample_comics.h"
#include "sound_writer.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: kivcomic binary <sample> <output> [--v0_20] [--damage <kind>]\n"
        "       kivcomic pack <sample> <output.lodex> [--v0_20] [--inner] [--damage <kind>]\n"
        "samples:");
    for (const std::string& name : kivcomic::SampleNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\ndamage kinds:");
    for (const std::string& kind : kivcomic::DamageKinds())
        std::fprintf(stderr, " %s", kind.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// The clips a sample's spreads name, as stored MP3 tones of their length ("clip2s.mp3": 2 s).
std::vector<kivlodex::File> Clips(const kivcomic::ComicDesc& comic) {
    std::vector<kivlodex::File> files;
    for (const kivcomic::SpreadDesc& spread : comic.spreads)
        for (const kivcomic::ClipDesc& clip : spread.clips) {
            kivsound::ToneSpec tone;
            tone.rate = 32000;
            tone.channels = 1;
            tone.seconds = std::atof(clip.name.c_str() + 4);  // "clip<seconds>s.mp3"
            kivsound::Mp3Spec mp3;
            mp3.kbps = 32;
            std::string bytes = kivsound::Mp3File(tone, mp3);
            files.push_back({clip.name, kivlodex::Bytes(bytes.begin(), bytes.end()), true});
        }
    return files;
}

// The comic archive: the binary as "media1.bin", or as "Comic.bin" inside a stored inner
// "media.lodex", with the tiles, the cover, the clips and "metadata.xml" beside it.
// Archive damages: the first tile missing, or cut to half its bytes.
const char* const kArchiveDamages[] = {"missing-tile", "cut-tile"};

bool Pack(const std::string& sample, const kivcomic::ComicDesc& comic,
          const kivcomic::Bytes& binary, bool inner, const std::string& damage,
          kivlodex::Bytes* archive, std::string* error) {
    std::vector<kivlodex::File> files = Clips(comic);
    if (!kivcomic::PictureFiles(comic, &files, error)) return false;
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
    std::string metadata = kivcomic::SampleMetadata(sample);
    files.push_back({"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false});
    return kivlodex::Write(files, kivlodex::Options{}, archive, error);
}

// The comic as a "QOMA" book: the title unit, the packed comic as its content and the metadata
// archive as its private section.
bool Book(const std::string& sample, const kivlodex::Bytes& comicArchive, kivlodex::Bytes* out,
          std::string* error) {
    kivmnb::Book book;
    book.profile = "QOMA";
    book.units.push_back({1, 0, 0, kivmnb::Utf16Be("Sample " + sample)});
    std::string metadata = kivcomic::SampleMetadata(sample);
    if (!kivlodex::Write(
            {{"metadata.xml", kivlodex::Bytes(metadata.begin(), metadata.end()), false}},
            kivlodex::Options{}, &book.privateSection, error))
        return false;
    book.content = comicArchive;
    return kivmnb::Write(book, kivmnb::Options{}, out, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    bool book = std::strcmp(argv[1], "book") == 0;
    bool pack = book || std::strcmp(argv[1], "pack") == 0;
    if (!pack && std::strcmp(argv[1], "binary") != 0) return Usage();
    std::string sample = argv[2];
    const char* output = argv[3];
    bool v0_20 = false;
    bool inner = false;
    std::string damage;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--v0_20") == 0)
            v0_20 = true;
        else if (pack && std::strcmp(argv[i], "--inner") == 0)
            inner = true;
        else if (std::strcmp(argv[i], "--damage") == 0 && i + 1 < argc)
            damage = argv[++i];
        else
            return Usage();
    }
    kivcomic::ComicDesc comic = kivcomic::SampleComic(sample);
    if (comic.spreads.empty()) {
        std::fprintf(stderr, "kivcomic: unknown sample %s\n", sample.c_str());
        return Usage();
    }
    bool archiveDamage = pack && (damage == kArchiveDamages[0] || damage == kArchiveDamages[1]);
    kivcomic::Bytes bytes = damage.empty() || archiveDamage
                                ? kivcomic::WriteComic(comic, v0_20)
                                : kivcomic::DamagedComic(comic, v0_20, damage);
    if (bytes.empty()) {
        std::fprintf(stderr, "kivcomic: unknown damage kind %s\n", damage.c_str());
        return Usage();
    }
    if (pack) {
        kivlodex::Bytes archive;
        std::string error;
        if (!Pack(sample, comic, bytes, inner, archiveDamage ? damage : "", &archive, &error)) {
            std::fprintf(stderr, "kivcomic: cannot pack %s: %s\n", output, error.c_str());
            return 1;
        }
        bytes = archive;
        if (book && !Book(sample, archive, &bytes, &error)) {
            std::fprintf(stderr, "kivcomic: cannot write the book %s: %s\n", output, error.c_str());
            return 1;
        }
    }
    FILE* file = std::fopen(output, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "kivcomic: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
