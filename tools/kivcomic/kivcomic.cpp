// kivcomic: the sample comics: their binaries ("0.21", "0.20" with tile records, or damaged),
// their page pictures with a comic.txt, and comic archives and books packed from a comic.txt
// (or straight from a sample) with tiles, cover, metadata and audio clips.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "comic_clips.h"
#include "comic_packer.h"
#include "comic_text.h"
#include "comic_writer.h"
#include "page_files.h"
#include "sample_comics.h"

namespace {

// Turns the command line into one of four jobs and reports how it went. "pages" unpacks a sample
// into pictures, clips and a comic.txt, "pack" and "book" go through PackComic, and "binary"
// writes the bytes of a sample comic, damaged on request. The jobs return false with a reason in a
// shared error string, which main prints before exiting with 1. Mistakes in the command line lead
// to Usage instead, which returns 2 as the exit code. Its lists of samples and damage kinds come
// from the code that defines them, so a new kind shows up in the help by itself.
int Usage() {
    std::fprintf(
        stderr,
        "usage: kivcomic binary <sample> <output> [--v0_20] [--damage <kind>]\n"
        "       kivcomic pages <sample> <folder> [--jpeg]   (pictures and comic.txt)\n"
        "       kivcomic pack <comic.txt|sample> <output.lodex> [--v0_20] [--inner] "
        "[--damage <kind>]\n"
        "       kivcomic book <comic.txt|sample> <output.mnb>\n"
        "Output folders are made as needed; a failed pack leaves no output.\n"
        "comic.txt: UTF-8 text, one item a line (a line starting with '#' is a comment),\n"
        "at most 4096 bytes a line, pictures and clips named relative to its folder,\n"
        "numbers in decimal (flags also as 0x1). Pages are PNG or JPEG files (told by\n"
        "their content, any name), of any size and orientation: EXIF orientation is\n"
        "applied, CMYK converted, transparency composited over the spread's background\n"
        "colour. Every value is checked; a message names its line.\n"
        "  title TEXT       the title the library shows (default \"Sample <name>\")\n"
        "  series TEXT      its series (default \"Samples\")\n"
        "  issue N          its issue number (default 1)\n"
        "  publisher TEXT   its publisher (default \"Sample Press\")\n"
        "  summary TEXT     the summary its details show (default none)\n"
        "  artist TEXT      who drew it, in its credits (default none)\n"
        "  direction ltr|rtl   reading direction (default ltr)\n"
        "  reversed         spreads stored last first\n"
        "  tile W H         tile size in pixels, multiples of 16 to 1024 (default 256 256)\n"
        "  interval SECONDS panel path sample interval, 0.001 to 1 (default 1/30)\n"
        "  spread PICTURE   a new spread (a page, or two side by side) from a picture\n"
        "  number N         its page number (0 none, -n page n, +n cover n; to 9999)\n"
        "  count N          its page count (1, or 2 for a double page)\n"
        "  flags N          0x1 turns show the background, 0x2 panel steps go on\n"
        "  background #RRGGBB   its background colour (default #000000), or the two\n"
        "                   32-bit words of the DXT1 block it is stored as\n"
        "  panel X Y W H    a panel in page pixels, stepped through in order\n"
        "  path X Y H ...   a panel path given by its samples (spread-height units)\n"
        "  clip MP3 PLAYS FORWARD BACKWARD ANIM SAMPLE   music: an MP3 file (MPEG 1\n"
        "                   Layer III) played from that sample of that panel path on,\n"
        "                   PLAYS times (0 for ever), FORWARD/BACKWARD 1 to start it\n"
        "                   when the view moves that way\n"
        "samples:");
    for (const std::string& name : kivcomic::SampleNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\ndamage kinds:");
    for (const std::string& kind : kivcomic::DamageKinds())
        std::fprintf(stderr, " %s", kind.c_str());
    std::fprintf(stderr, "\narchive damage kinds (pack):");
    for (const std::string& kind : kivcomic::ArchiveDamageKinds())
        std::fprintf(stderr, " %s", kind.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// Writes the pictures of a sample and the comic.txt that names them, a page at a time.
bool WritePages(const std::string& sample, const std::string& folder, bool jpeg,
                std::string* error) {
    // Loaded before the folder is made, so an unknown sample leaves no empty folder behind.
    kivcomic::ComicSource source;
    if (!kivcomic::LoadComicSource(sample, &source, error)) return false;
    // The error code keeps create_directories from throwing. Its value is not looked at: a folder
    // that could not be made shows up when a file in it cannot be written.
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // A copy, because LoadPage still reads from source while the title and picture names are
    // filled in here.
    kivcomic::ComicText description = source.description;
    description.info.title = "Sample " + sample;
    for (size_t s = 0; s < description.comic.spreads.size(); ++s) {
        // Names run spread00, spread01 and on past two digits to spread100. Even a 20-digit index
        // fits: 6 + 20 + 4 characters and the terminator make 31.
        char name[32];
        std::snprintf(name, sizeof name, "spread%02zu.%s", s, jpeg ? "jpg" : "png");
        description.pictures.push_back(name);
        const std::string path = folder + "/" + name;
        // Declared inside the loop so that one page's pixels are freed before the next page is
        // loaded.
        texcodec::Image page;
        if (!kivcomic::LoadPage(source, s, &page, error) ||
            !(jpeg ? kivcomic::WriteJpeg(page, path, 90, error)
                   : kivcomic::WritePng(page, path, error)))
            return false;
    }
    // The clips' tones beside the pictures, named as the comic.txt names them.
    for (const kivcomic::SpreadDesc& spread : description.comic.spreads)
        for (const kivcomic::ClipDesc& clip : spread.clips) {
            // The audio is made from the clip's name alone, so a name shared by several spreads is
            // simply written again to the same path.
            const std::string tone = kivcomic::SampleClipTone(clip.name);
            if (!kivcomic::WriteFileWhole(folder + "/" + clip.name, {tone.begin(), tone.end()},
                                          error))
                return false;
        }
    // Written last, once the pictures and clips it names are in place; a failure above returns
    // before comic.txt is touched.
    std::string text = kivcomic::WriteComicText(description);
    return kivcomic::WriteFileWhole(folder + "/comic.txt", {text.begin(), text.end()}, error);
}

}  // namespace

int main(int argc, char** argv) {
    // The program name, command, input and output make four arguments; options start at index 4.
    if (argc < 4) return Usage();
    const std::string command = argv[1], input = argv[2], output = argv[3];
    // Filled for every command, though "binary" takes only the version and damage kind from it and
    // "pages" takes nothing.
    kivcomic::PackRequest request;
    request.input = input;
    request.output = output;
    bool jpeg = false;
    // Options are not matched against the command, so --jpeg is accepted with "pack" and has no
    // effect. A --damage at the very end has no kind behind it and falls through to the usage.
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--v0_20") == 0)
            request.v0_20 = true;
        else if (std::strcmp(argv[i], "--inner") == 0)
            request.inner = true;
        else if (std::strcmp(argv[i], "--jpeg") == 0)
            jpeg = true;
        else if (std::strcmp(argv[i], "--damage") == 0 && i + 1 < argc)
            request.damage = argv[++i];
        else
            return Usage();
    }
    std::string error;
    bool done = false;
    if (command == "pages") {
        done = WritePages(input, output, jpeg, &error);
    } else if (command == "pack" || command == "book") {
        // The two commands share one path and differ only in this flag.
        request.book = command == "book";
        done = kivcomic::PackComic(request, &error);
    } else if (command == "binary") {
        const kivcomic::ComicDesc comic = kivcomic::SampleComic(input);
        const kivcomic::Bytes bytes =
            request.damage.empty() ? kivcomic::WriteComic(comic, request.v0_20)
                                   : kivcomic::DamagedComic(comic, request.v0_20, request.damage);
        // The spreads tested are those of the undamaged comic, so the "no-spreads" kind passes:
        // its binary still holds the 48-byte header. An empty result is how DamagedComic reports a
        // kind it does not know.
        if (comic.spreads.empty() || bytes.empty()) {
            std::fprintf(stderr, "kivcomic: unknown sample %s or damage kind %s\n", input.c_str(),
                         request.damage.c_str());
            return Usage();
        }
        done = kivcomic::WriteFileWhole(output, bytes, &error);
    } else {
        // An unknown command is noticed only here, after its options have been parsed, and nothing
        // has been written by then.
        return Usage();
    }
    // Reached only by jobs that actually ran, so exit code 1 means a failed job and 2 a wrong
    // command line.
    if (!done) std::fprintf(stderr, "kivcomic: %s\n", error.c_str());
    return done ? 0 : 1;
}
