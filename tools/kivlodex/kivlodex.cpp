// kivlodex: packs a folder into a ".lodex" archive, or into a C++ source of its bytes (or both).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "lodex_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: kivlodex DIR -o OUT.lodex [--version 1|3] [--block-size B] "
                 "[--entry-size N] [--upper] [--sorted] [--store NAME] "
                 "[--source SYMBOL [--writable] [--archive FILE.lodex]] [--damage KIND]\n");
    return 2;
}

// The bytes as the initialiser of an array one longer than they are, a string literal in
// pieces of 64 bytes: a compiler reads a literal many times faster than a list of numbers, which
// matters for archives of megabytes. Bytes that are not plain printable characters are written
// as three octal digits, so no escape runs into the character after it.
void WriteBytes(std::ofstream& out, const kivlodex::Bytes& bytes) {
    static const char kOctal[] = "01234567";
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 64 == 0) {
            out << line << (i ? "\"\n    \"" : "\n    \"");
            line.clear();
        }
        const unsigned char byte = bytes[i];
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
            line += char(byte);
        } else {
            line += '\\';
            line += kOctal[byte >> 6];
            line += kOctal[(byte >> 3) & 7];
            line += kOctal[byte & 7];
        }
    }
    out << line << (bytes.empty() ? "\n    \"\";\n" : "\";\n");
}

bool WriteArchive(const std::string& path, const kivlodex::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return bool(out);
}

// A read-only array SYMBOL[] with its size SYMBOL_size.
bool WriteSource(const std::string& path, const std::string& symbol, const kivlodex::Bytes& bytes) {
    std::ofstream out(path);
    out << "// A packed archive built into the program by kivlodex.\n"
        << "extern const unsigned char " << symbol << "[];\n"
        << "extern const unsigned int " << symbol << "_size;\n"
        << "alignas(64) const unsigned char " << symbol << "[] =";
    WriteBytes(out, bytes);
    out << "const unsigned int " << symbol << "_size = " << bytes.size() << ";\n";
    return bool(out);
}

// Writable, 16-byte aligned bytes reached through the pointer SYMBOL and the size SYMBOLSize,
// so that the program may hand the bytes on (as heap memory) and clear both once it has read
// the archive.
bool WriteWritableSource(const std::string& path, const std::string& symbol,
                         const kivlodex::Bytes& bytes) {
    std::ofstream out(path);
    out << "// A packed archive built into the program by kivlodex, in writable memory.\n"
        << "extern unsigned char* " << symbol << ";\n"
        << "extern unsigned int " << symbol << "Size;\n"
        << "namespace {\n"
        << "alignas(16) unsigned char bytes[] =";
    WriteBytes(out, bytes);
    out << "}  // namespace\n"
        << "unsigned char* " << symbol << " = bytes;\n"
        << "unsigned int " << symbol << "Size = " << bytes.size() << ";\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    // `archive`: with a source, the same archive also as a file, packed once for both.
    std::string folder, output, symbol, archiveCopy;
    bool writable = false;
    std::set<std::string> stored;
    kivlodex::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue)
            output = argv[++i];
        else if (arg == "--version" && hasValue)
            options.major = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--block-size" && hasValue)
            options.blockSize = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--entry-size" && hasValue)
            options.entrySize = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--upper")
            options.upper = true;
        else if (arg == "--sorted")
            options.sorted = true;
        else if (arg == "--store" && hasValue)
            stored.insert(argv[++i]);
        else if (arg == "--source" && hasValue)
            symbol = argv[++i];
        else if (arg == "--writable")
            writable = true;
        else if (arg == "--archive" && hasValue)
            archiveCopy = argv[++i];
        else if (arg == "--damage" && hasValue)
            options.damage = argv[++i];
        else if (arg[0] != '-' && folder.empty())
            folder = arg;
        else
            return Usage();
    }
    if (folder.empty() || output.empty() || (options.major != 1 && options.major != 3) ||
        options.blockSize < 256 || ((writable || !archiveCopy.empty()) && symbol.empty()))
        return Usage();
    std::vector<kivlodex::File> files;
    std::string error;
    if (!kivlodex::ReadFolder(folder, &files, &error)) {
        std::fprintf(stderr, "kivlodex: %s\n", error.c_str());
        return 1;
    }
    for (kivlodex::File& file : files) file.store = stored.count(file.name) != 0;
    kivlodex::Bytes archive;
    if (!kivlodex::Write(files, options, &archive, &error)) {
        std::fprintf(stderr, "kivlodex: %s\n", error.c_str());
        return 1;
    }
    bool written;
    if (symbol.empty()) {
        written = WriteArchive(output, archive);
    } else {
        written = writable ? WriteWritableSource(output, symbol, archive)
                           : WriteSource(output, symbol, archive);
    }
    if (!written) {
        std::fprintf(stderr, "kivlodex: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!archiveCopy.empty() && !WriteArchive(archiveCopy, archive)) {
        std::fprintf(stderr, "kivlodex: cannot write %s\n", archiveCopy.c_str());
        return 1;
    }
    return 0;
}
