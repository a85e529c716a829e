// kivtex: writes the reader's texture files from PNG pictures.
//   kivtex INPUT.png -o OUT --format dxt1|dxt3|sdx1|raw|dds-dxt1|dds-dxt3|dds-dxt5|
//          dds-argb32|dds-xrgb32|dds-rgb24 [--rows N] [--caps2 WORD]
//          [--damage magic|width0|huge|truncated|subimage0]
//     --rows: SDX1 sub-image rows (four sub-images side by side in each)
//   kivtex --default-texture -o OUT [--source NAMESPACE]
//     the built-in 64 x 64 checkerboard as a file, or as C++ source (kFileImage)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "texture_files.h"

namespace {

// Prints both call forms to stderr and hands back exit code 2, so main can end with this call.
// Code 1 is kept for a picture or a file that fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: kivtex INPUT.png -o OUT --format FORMAT [--rows N] [--caps2 WORD] "
                 "[--damage KIND]\n       kivtex --default-texture -o OUT [--source NAMESPACE]\n");
    return 2;
}

bool WriteFile(std::string const& path, std::string const& bytes) {
    // Binary mode keeps the bytes as given, where text mode on Windows would write 0x0A as two
    // bytes. If the path cannot be opened the stream is already in a failed state, the write does
    // nothing and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, format, source;
    bool defaultTexture = false;
    kivtex::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last skips its branch. As it starts with '-' it
        // is not taken for the input either, so it ends in the usage text.
        bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            output = argv[++i];
        } else if (arg == "--format" && hasValue) {
            format = argv[++i];
        } else if (arg == "--rows" && hasValue) {
            // atoi gives 0 for text that is not a number, and WriteSdx1 turns that down as fewer
            // than one row.
            options.sdx1Rows = std::atoi(argv[++i]);
        } else if (arg == "--caps2" && hasValue) {
            // Base 0 lets the prefix choose the radix: 0x200 is hexadecimal, 010 is octal 8 and
            // 512 is decimal.
            options.caps2 = uint32_t(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--damage" && hasValue) {
            if (!kivtex::ParseDamage(argv[++i], &options.damage)) return Usage();
        } else if (arg == "--source" && hasValue) {
            source = argv[++i];
        } else if (arg == "--default-texture") {
            defaultTexture = true;
        } else if (input.empty() && !arg.empty() && arg[0] != '-') {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (output.empty()) return Usage();
    kivtex::Bytes bytes;
    if (defaultTexture) {
        bytes = kivtex::DefaultTexture();
        if (!source.empty()) {
            std::string text = kivtex::CSource(source, {{"kFileImage", bytes}},
                                               "kivtex --default-texture: the built-in texture");
            return WriteFile(output, text) ? 0 : 1;
        }
    } else {
        // An omitted --format leaves the name empty, which matches no container and ends in the
        // usage text too.
        if (input.empty() || !kivtex::ParseContainer(format, &options)) return Usage();
        texcodec::Image image;
        std::string error;
        if (!texcodec::ReadPng(input, &image, &error) ||
            !kivtex::Write(image, options, &bytes, &error)) {
            std::fprintf(stderr, "kivtex: %s\n", error.c_str());
            return 1;
        }
    }
    if (!WriteFile(output, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "kivtex: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
