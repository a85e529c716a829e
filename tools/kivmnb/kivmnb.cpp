// kivmnb: writes an MNB book container from a description file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "mnb_writer.h"

namespace {

// Turns a command line into one book container: the arguments fill the options, the description
// file becomes a Book, the Book becomes bytes in memory, and the bytes go to the output. Each
// stage runs only if the one before it succeeded. Wrong arguments give exit status 2; a failure to
// read, build or write gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: kivmnb DESCRIPTION -o OUT.mnb [--large] [--content-to-end] "
                 "[--damage KIND]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string description, output;
    kivmnb::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the final branch and ends
        // in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue)
            output = argv[++i];
        else if (arg == "--large")
            options.large = true;
        else if (arg == "--content-to-end")
            options.contentToEnd = true;
        else if (arg == "--damage" && hasValue)
            options.damage = argv[++i];
        else if (arg[0] != '-' && description.empty())
            description = arg;
        else
            return Usage();
    }
    if (description.empty() || output.empty()) return Usage();
    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "kivmnb: cannot read %s\n", description.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // books/a.txt gives the folder "books" and a.txt gives "."; /a.txt gives an empty folder, and
    // since a "/" is added later, its paths start at the root.
    const size_t slash = description.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : description.substr(0, slash);
    kivmnb::Book book;
    kivmnb::Bytes bytes;
    std::string error;
    if (!kivmnb::ReadDescription(text.str(), folder, &book, &error) ||
        !kivmnb::Write(book, options, &bytes, &error)) {
        std::fprintf(stderr, "kivmnb: %s: %s\n", description.c_str(), error.c_str());
        return 1;
    }
    // Opened only after building has succeeded, so a bad description leaves an existing output as
    // it was.
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "kivmnb: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
