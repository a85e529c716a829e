// imggen: writes one test image from a description ("png 64x64 color=palette depth=4") to a
// file; see imggen.h for the options.
#include <cstdio>
#include <string>

#include "imggen.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "-o") {
        std::fprintf(stderr, "usage: imggen \"<format> <W>x<H> [key=value ...]\" -o <file>\n");
        return 2;
    }
    imggen::Generated image;
    std::string error;
    if (!imggen::Generate(argv[1], &image, &error)) {
        std::fprintf(stderr, "imggen: %s\n", error.c_str());
        return 1;
    }
    std::FILE* f = std::fopen(argv[3], "wb");
    if (!f) {
        std::perror(argv[3]);
        return 1;
    }
    bool written = std::fwrite(image.bytes.data(), 1, image.bytes.size(), f) == image.bytes.size();
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "imggen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
