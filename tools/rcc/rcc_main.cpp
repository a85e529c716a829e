// rcc: resource text to .rco (and optionally .rcd).
//   rcc INPUT.xml -o OUT.rco [--rcd OUT.rcd] [--damage KIND]
#include <cstdio>
#include <fstream>
#include <string>

#include "resource_compiler.h"

namespace {

// Truncates an existing file. The result is the stream's state after the write, so a path that
// cannot be opened also gives false.
bool WriteAll(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr, "usage: rcc INPUT.xml -o OUT.rco [--rcd OUT.rcd] [--damage KIND]\n");
    return 2;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failed compile or write, and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string input, output, rcd;
    kiv::rcc::Damage damage = kiv::rcc::Damage::None;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value and falls through to the input branch: "rcc a.xml
        // -o" already has an input, so it ends in Usage.
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (arg == "--rcd" && i + 1 < argc) {
            rcd = argv[++i];
        } else if (arg == "--damage" && i + 1 < argc) {
            if (!kiv::rcc::ParseDamage(argv[++i], &damage)) return Usage();
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty()) return Usage();
    kiv::rcc::CompileResult result = kiv::rcc::CompileResource(input);
    if (!result.error.empty()) {
        std::fprintf(stderr, "rcc: %s\n", result.error.c_str());
        return 1;
    }
    // Runs after a successful compile and is given only the .rco bytes, so the debug names still
    // describe the undamaged resource.
    kiv::rcc::ApplyDamage(result.rco, damage);
    if (!WriteAll(output, result.rco.data(), result.rco.size()) ||
        (!rcd.empty() && !WriteAll(rcd, result.rcd.data(), result.rcd.size()))) {
        std::fprintf(stderr, "rcc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
