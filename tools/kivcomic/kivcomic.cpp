// kivcomic: writes the sample comics' binaries ("0.21", or "0.20" with tile records, or a
// damaged variant) for the build's tests and fuzz seeds.
#include <cstdio>
#include <cstring>
#include <string>

#include "comic_writer.h"
#include "sample_comics.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: kivcomic binary <sample> <output> [--v0_20] [--damage <kind>]\n"
                 "samples:");
    for (const std::string& name : kivcomic::SampleNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\ndamage kinds:");
    for (const std::string& kind : kivcomic::DamageKinds())
        std::fprintf(stderr, " %s", kind.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "binary") != 0) return Usage();
    std::string sample = argv[2];
    const char* output = argv[3];
    bool v0_20 = false;
    std::string damage;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--v0_20") == 0)
            v0_20 = true;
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
    kivcomic::Bytes bytes = damage.empty() ? kivcomic::WriteComic(comic, v0_20)
                                           : kivcomic::DamagedComic(comic, v0_20, damage);
    if (bytes.empty()) {
        std::fprintf(stderr, "kivcomic: unknown damage kind %s\n", damage.c_str());
        return Usage();
    }
    FILE* file = std::fopen(output, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "kivcomic: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
