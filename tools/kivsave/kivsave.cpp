// kivsave: writes a save image of the reader from its text form, optionally damaged, or dumps
// one back to text.
//   kivsave KIND TEXTFILE -o OUT [--damage KIND]
//   kivsave dump KIND FILE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "save_text.h"

namespace {

// Turns command-line arguments into one of two runs. A dump reads an image and prints DumpToText's
// result; a build passes the text file through BuildFromText, then optionally Damage, and writes
// the bytes. The output file is opened only after both steps succeed, so a bad text or damage kind
// leaves an existing file as it was. Usage returns 2, which lets main return its result directly,
// while failures of the work itself return 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: kivsave KIND TEXTFILE -o OUT [--damage truncate|extend|half|zero|flip]\n"
                 "       kivsave dump KIND FILE\n"
                 "KIND: options, rel1, sysm, header, binmeta\n");
    return 2;
}

bool ReadAll(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    // Inserting an empty file sets the fail bit of the string stream only, so an empty file still
    // reads as an empty string and true.
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Dump takes exactly four arguments. A build needs at least five, so the two forms cannot be
    // confused.
    if (argc == 4 && std::strcmp(argv[1], "dump") == 0) {
        std::string bytes, text;
        if (!ReadAll(argv[3], bytes)) {
            std::fprintf(stderr, "kivsave: cannot read %s\n", argv[3]);
            return 1;
        }
        if (!kivsave::DumpToText(argv[2], kivsave::Bytes(bytes.begin(), bytes.end()), text)) {
            std::fprintf(stderr, "kivsave: %s is not a readable %s image\n", argv[3], argv[2]);
            return 1;
        }
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (argc < 5) return Usage();
    const char* output = nullptr;
    const char* damage = nullptr;
    // Options come in pairs of name and value; when one is repeated, the last value holds.
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "-o") == 0)
            output = argv[i + 1];
        else if (std::strcmp(argv[i], "--damage") == 0)
            damage = argv[i + 1];
        else
            return Usage();
    }
    std::string text, error;
    if (!output || !ReadAll(argv[2], text)) {
        std::fprintf(stderr, "kivsave: cannot read %s\n", argv[2]);
        return output ? 1 : Usage();
    }
    kivsave::Bytes image;
    if (!kivsave::BuildFromText(argv[1], text, image, error)) {
        std::fprintf(stderr, "kivsave: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    // Damage works on the finished bytes, so counts and sizes stored inside the image still
    // describe the undamaged form, unless the damage overwrites them.
    if (damage && !kivsave::Damage(image, damage)) {
        std::fprintf(stderr, "kivsave: unknown damage kind \"%s\"\n", damage);
        return 1;
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        std::fprintf(stderr, "kivsave: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
