// elfgen: writes small ELF files with chosen symbols for the symbol loaders' tests and fuzz
// corpus: 32-bit or 64-bit, either byte order, optionally behind the "KIV" wrapper, and
// damaged on request.
//   elfgen --class 32|64 --endian le|be [--wrap] [--damage KIND] -o FILE
// KIND: short-header, no-symtab, bad-shstrndx, bad-shentsize, section-past-end,
//       name-past-strtab.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Where the ELF image starts in a wrapped file. Offsets stored inside the image count from its own
// first byte, so wrapping does not change them.
constexpr unsigned kWrapperOffset = 0x980;

// One row of the fixture. The binding and type are later packed together into the symbol's info
// byte.
struct Symbol {
    const char* name;
    unsigned binding;  // 0 local, 1 global, 2 weak
    unsigned type;     // 1 object, 2 function
    uint64_t value;
};

// The fixture's symbols: bindings, types, a value-0 "main", ".foo" and one name per mangling.
const Symbol kSymbols[] = {
    {"_ZN3foo3barEv", 1, 2, 0x1000},
    {"__0oDFooct", 1, 2, 0x1100},
    {"print__6Logger", 1, 2, 0x1200},
    {".foo", 1, 2, 0x1300},
    {"main", 1, 2, 0},
    {"local_fn", 0, 2, 0x1400},
    {"weak_fn", 2, 2, 0x1500},
    {"object", 1, 1, 0x1600},
    {"zero_fn", 1, 2, 0},
    {"plain_fn", 1, 2, 0x1700},
};

// A growing byte buffer that stores integers in the chosen byte order, whatever the order of the
// host.
struct Writer {
    bool big;
    std::vector<unsigned char> bytes;
    // Appends the low `size` bytes of the value. 0x1234 in two bytes gives 12 34 when big is set,
    // and 34 12 otherwise.
    void Put(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = big ? 8 * (size - 1 - i) : 8 * i;
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    // Overwrites bytes that are already there and never grows the buffer, so at + size must not
    // pass its end.
    void PutAt(size_t at, uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = big ? 8 * (size - 1 - i) : 8 * i;
            bytes[at + i] = static_cast<unsigned char>(value >> shift);
        }
    }
    // Adds zeros up to the next multiple of n, or nothing when the size is one already. n must not
    // be 0.
    void Align(size_t n) {
        while (bytes.size() % n) bytes.push_back(0);
    }
};

int Usage() {
    std::fprintf(stderr,
                 "usage: elfgen --class 32|64 --endian le|be [--wrap] [--damage KIND] -o FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int elfClass = 32;
    bool big = false, wrap = false;
    std::string damage, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option that lacks its value matches no branch and ends in the usage message.
        if (arg == "--class" && hasValue)
            elfClass = std::atoi(argv[++i]);
        else if (arg == "--endian" && hasValue)
            big = std::string(argv[++i]) == "be";
        else if (arg == "--wrap")
            wrap = true;
        else if (arg == "--damage" && hasValue)
            damage = argv[++i];
        else if (arg == "-o" && hasValue)
            output = argv[++i];
        else
            return Usage();
    }
    if ((elfClass != 32 && elfClass != 64) || output.empty()) return Usage();
    const bool wide = elfClass == 64;
    // Addresses, offsets and sizes are this many bytes wide. The record sizes below are those the
    // ELF format fixes for each class.
    const int word = wide ? 8 : 4;
    const unsigned headerSize = wide ? 64 : 52, sectionSize = wide ? 64 : 40,
                   symbolSize = wide ? 24 : 16;

    // String tables.
    std::string strtab(1, '\0'), shstrtab(1, '\0');
    // Both tables open with a NUL, so offset 0 is the empty name. The first symbol's name is at 1
    // and, being 13 characters long, puts the second at 15.
    std::vector<unsigned> nameOffsets;
    for (const Symbol& s : kSymbols) {
        nameOffsets.push_back(unsigned(strtab.size()));
        strtab += s.name;
        strtab += '\0';
    }
    // The no-symtab damage changes only this name. The section keeps its type, its place and its
    // contents.
    const char* sectionNames[] = {"", ".text", damage == "no-symtab" ? ".nosym" : ".symtab",
                                  ".strtab", ".shstrtab"};
    std::vector<unsigned> sectionNameOffsets;
    for (const char* name : sectionNames) {
        // The null section has no text of its own and points at the leading NUL.
        sectionNameOffsets.push_back(*name ? unsigned(shstrtab.size()) : 0);
        if (*name) {
            shstrtab += name;
            shstrtab += '\0';
        }
    }

    // Room for the file header is held with zeros and filled in last, once the section table's
    // offset is known.
    Writer w{big, std::vector<unsigned char>(headerSize, 0)};
    // Indexed like sectionNames and types, so the three must stay in step. Entry 0 stays zero for
    // the null section.
    struct Placed {
        uint64_t offset, size;
    } placed[5] = {};
    // .text
    w.Align(16);
    // The offset is taken before the 16 bytes are added, so it marks where they begin.
    placed[1] = {w.bytes.size(), 16};
    for (int i = 0; i < 16; ++i) w.bytes.push_back(0);
    // .symtab: the null symbol, then the fixture's.
    w.Align(8);
    placed[2].offset = w.bytes.size();
    for (unsigned i = 0; i < symbolSize; ++i) w.bytes.push_back(0);
    for (size_t i = 0; i < std::size(kSymbols); ++i) {
        const Symbol& s = kSymbols[i];
        unsigned name = nameOffsets[i];
        // Points the first symbol's name 100 bytes beyond the end of the string table, while the
        // other symbols stay intact.
        if (damage == "name-past-strtab" && i == 0) name = unsigned(strtab.size()) + 100;
        // Binding goes in the high four bits and type in the low four: a global function is 0x12.
        const unsigned info = (s.binding << 4) | s.type;
        w.Put(name, 4);
        // The two classes order the fields differently: 64-bit records put info and section index
        // before the value, 32-bit ones after the size. The widths must add up to symbolSize, 24
        // or 16.
        if (wide) {
            w.Put(info, 1);
            w.Put(0, 1);
            // Section index 1, so every symbol claims to be defined in .text.
            w.Put(1, 2);
            w.Put(s.value, 8);
            w.Put(16, 8);
        } else {
            w.Put(s.value, 4);
            w.Put(16, 4);
            w.Put(info, 1);
            w.Put(0, 1);
            w.Put(1, 2);
        }
    }
    // Eleven records with the null symbol, so 176 bytes in the 32-bit class.
    placed[2].size = w.bytes.size() - placed[2].offset;
    placed[3] = {w.bytes.size(), strtab.size()};
    w.bytes.insert(w.bytes.end(), strtab.begin(), strtab.end());
    placed[4] = {w.bytes.size(), shstrtab.size()};
    w.bytes.insert(w.bytes.end(), shstrtab.begin(), shstrtab.end());
    // Only the recorded offset moves, after the string tables have been placed, so the bytes
    // themselves and the other sections are unaffected.
    if (damage == "section-past-end") placed[2].offset += 0x100000;

    w.Align(8);
    const uint64_t shoff = w.bytes.size();
    const unsigned types[] = {0, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i) {
        w.Put(sectionNameOffsets[i], 4);
        w.Put(types[i], 4);
        w.Put(0, word);  // flags
        w.Put(0, word);  // address
        w.Put(placed[i].offset, word);
        w.Put(placed[i].size, word);
        w.Put(i == 2 ? 3 : 0, 4);  // link: the symbols' names
        w.Put(0, 4);
        w.Put(1, word);
        // Only the symbol table has fixed-size entries. Its size divided by this gives the number
        // of symbols.
        w.Put(i == 2 ? symbolSize : 0, word);
    }

    // The file header.
    const unsigned char ident[16] = {0x7F,
                                     'E',
                                     'L',
                                     'F',
                                     static_cast<unsigned char>(wide ? 2 : 1),
                                     static_cast<unsigned char>(big ? 2 : 1),
                                     1};
    // These bytes are the same in either byte order, so they are copied as they stand. The
    // elements not listed are zero.
    std::memcpy(w.bytes.data(), ident, 16);
    size_t at = 16;
    // Writes at a cursor that starts just after the ident bytes, so the calls must follow the
    // header's field order and widths exactly.
    auto field = [&](uint64_t value, int size) {
        w.PutAt(at, value, size);
        at += size;
    };
    field(2, 2);              // e_type: executable
    field(wide ? 62 : 8, 2);  // e_machine
    field(1, 4);              // e_version
    field(0x1000, word);      // e_entry
    field(0, word);           // e_phoff
    field(shoff, word);       // e_shoff
    field(0, 4);              // e_flags
    field(headerSize, 2);     // e_ehsize
    field(0, 2);              // e_phentsize
    field(0, 2);              // e_phnum
    // The damaged value is 8 too small, while the section records themselves keep their full size.
    field(damage == "bad-shentsize" ? sectionSize - 8 : sectionSize, 2);
    field(5, 2);                                 // e_shnum
    // The last section has index 4, so 5 is the first index outside the table.
    field(damage == "bad-shstrndx" ? 5 : 4, 2);  // e_shstrndx

    std::vector<unsigned char> file;
    if (wrap) {
        file.assign(kWrapperOffset, 0);
        std::memcpy(file.data(), "KIV", 3);
    }
    file.insert(file.end(), w.bytes.begin(), w.bytes.end());
    // Twenty bytes keep the ident, e_type and e_machine and cut off the rest of the header. An
    // unknown damage kind is turned away here, before the output file is opened.
    if (damage == "short-header")
        file.resize((wrap ? kWrapperOffset : 0) + 20);
    else if (!damage.empty() && damage != "no-symtab" && damage != "bad-shstrndx" &&
             damage != "bad-shentsize" && damage != "section-past-end" &&
             damage != "name-past-strtab")
        return Usage();

    FILE* out = std::fopen(output.c_str(), "wb");
    // Closing is part of the test because buffered bytes may fail to reach the disk only then.
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "elfgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
