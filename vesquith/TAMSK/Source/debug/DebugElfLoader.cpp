// ELF32 and ELF64 symbol loaders: one walk over the section headers for both classes; every
// count and range is checked against the file before anything is allocated or read.
#include <bit>
#include <cstring>
#include <memory>

#include "debug/DebugDemangle.h"
#include "debug/DebugFile.h"
#include "debug/DebugLoader.h"
#include "debug/DebugNewDelete.h"

extern "C" const char __ehdr_start[] __attribute__((weak));

namespace Debug {

uintptr_t DebugModuleBase() {
    return reinterpret_cast<uintptr_t>(__ehdr_start);
}

namespace {

constexpr unsigned kWrapperOffset = 0x980;

// Field offsets and record sizes of one ELF class.
struct ElfLayout {
    unsigned headerSize, shoff, shoffSize, shentsize, shnum, shstrndx;
    unsigned sectionSize, shName, shOffset, shSize, shFieldSize;
    unsigned symbolSize, stName, stValue, stValueSize, stInfo;
};
constexpr ElfLayout kElf32 = {52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0, 16, 20, 4, 16, 0, 4, 4, 12};
constexpr ElfLayout kElf64 = {64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0, 24, 32, 8, 24, 0, 8, 8, 4};

// Reads fields in the file's byte order.
struct FieldReader {
    bool swap;
    uint64_t Read(const unsigned char* p, unsigned size) const {
        if (size == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            if (swap) DebugEndianSwapU16(v);
            return v;
        }
        if (size == 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            if (swap) DebugEndianSwapU32(v);
            return v;
        }
        uint64_t v;
        std::memcpy(&v, p, 8);
        if (swap) DebugEndianSwapU64(v);
        return v;
    }
};

struct Buffer {
    void operator()(void* p) const { DebugNewDelete::Free(p); }
};
using TempBuffer = std::unique_ptr<unsigned char, Buffer>;

struct FileCloser {
    void operator()(DebugFileData* f) const { DebugFileClose(f); }
};

bool ReadAt(DebugFileData* file, uint64_t offset, void* out, unsigned size) {
    return offset <= 0xFFFFFFFFu && DebugFileSetPosition(file, unsigned(offset)) &&
           (size == 0 || DebugFileRead(file, out, size) == int(size));
}

bool InsideFile(uint64_t offset, uint64_t size, uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// The shared walk. `wrapped` is set when a 64-bit image sits behind the wrapper.
bool LoadElf(const char* path, const ElfLayout& layout, unsigned elfClass, bool dropDot,
             bool allowMainAtZero, DebugStringTable& names, DebugSymbolTable& symbols,
             uintptr_t base, bool* wrapped) {
    if (!path || !*path) return true;
    std::unique_ptr<DebugFileData, FileCloser> file(DebugFileOpen(path, "rb"));
    if (!file) return false;
    const long long fileSize = DebugFileGetSize(file.get());
    unsigned char header[64];
    if (fileSize < 0 ||
        DebugFileRead(file.get(), header, layout.headerSize) != int(layout.headerSize))
        return false;
    uint64_t origin = 0;
    if (wrapped && header[0] == 'K' && header[1] == 'I' && header[2] == 'V') {
        origin = kWrapperOffset;
        *wrapped = true;
        if (!ReadAt(file.get(), origin, header, layout.headerSize)) return false;
    }
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' ||
        header[4] != elfClass)
        return false;
    const bool fileLittle = header[5] == 1;
    const FieldReader f{fileLittle != (std::endian::native == std::endian::little)};
    const uint64_t shoff = f.Read(header + layout.shoff, layout.shoffSize);
    const unsigned shentsize = unsigned(f.Read(header + layout.shentsize, 2));
    const unsigned shnum = unsigned(f.Read(header + layout.shnum, 2));
    const unsigned shstrndx = unsigned(f.Read(header + layout.shstrndx, 2));
    const uint64_t size = uint64_t(fileSize);
    if (shnum == 0 || shstrndx == 0 || shstrndx >= shnum || shentsize < layout.sectionSize ||
        !InsideFile(origin + shoff, uint64_t(shnum) * shentsize, size))
        return false;

    const unsigned tableBytes = shnum * shentsize;
    TempBuffer sections(static_cast<unsigned char*>(DebugNewDelete::Allocate(tableBytes)));
    if (!sections || !ReadAt(file.get(), origin + shoff, sections.get(), tableBytes)) return false;
    struct Range {
        uint64_t offset, size;
        unsigned name;
    };
    auto section = [&](unsigned i) {
        const unsigned char* s = sections.get() + size_t(i) * shentsize;
        return Range{f.Read(s + layout.shOffset, layout.shFieldSize),
                     f.Read(s + layout.shSize, layout.shFieldSize),
                     unsigned(f.Read(s + layout.shName, 4))};
    };
    auto readSection = [&](const Range& r, DebugStringTable& into) {
        if (r.size > 0x7FFFFFFF || !InsideFile(origin + r.offset, r.size, size)) return false;
        if (!into.SetBufferSize(unsigned(r.size)) ||
            !ReadAt(file.get(), origin + r.offset, into.GetBuffer(), unsigned(r.size)))
            return false;
        return into.SetUsedSize(unsigned(r.size)) && into.LoadTableFromBuffer();
    };

    DebugStringTable sectionNames;
    if (!readSection(section(shstrndx), sectionNames)) return false;
    int strtab = -1, symtab = -1;
    for (unsigned i = 0; i < shnum; ++i) {
        const char* name = sectionNames.GetStringByOffset(section(i).name);
        if (!name) continue;
        if (std::strcmp(name, ".strtab") == 0) strtab = int(i);
        if (std::strcmp(name, ".symtab") == 0) symtab = int(i);
    }
    if (strtab < 0 || symtab < 0) return false;

    if (!readSection(section(unsigned(strtab)), names)) return false;

    const Range symbolRange = section(unsigned(symtab));
    if (symbolRange.size > 0x7FFFFFFF ||
        !InsideFile(origin + symbolRange.offset, symbolRange.size, size))
        return false;
    const unsigned count = unsigned(symbolRange.size / layout.symbolSize);
    const unsigned symbolBytes = count * layout.symbolSize;
    TempBuffer records(
        static_cast<unsigned char*>(DebugNewDelete::Allocate(symbolBytes ? symbolBytes : 1)));
    if (!records || !ReadAt(file.get(), origin + symbolRange.offset, records.get(), symbolBytes))
        return false;

    // A name that the linker stored as the tail of a longer string gets a string of its own,
    // so that demangling one does not change the other. 0 marks a name outside the table.
    TempBuffer nameOffsets(static_cast<unsigned char*>(
        DebugNewDelete::Allocate((count ? count : 1) * sizeof(unsigned))));
    if (!nameOffsets) return false;
    auto* offsets = reinterpret_cast<unsigned*>(nameOffsets.get());
    const unsigned stringBytes = names.GetUsedSize();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned offset =
            unsigned(f.Read(records.get() + size_t(i) * layout.symbolSize + layout.stName, 4));
        offsets[i] = offset < stringBytes ? offset : 0;
        if (offsets[i] == 0 || names.GetBuffer()[offset - 1] == '\0') continue;
        const char* copy = names.AddString(names.GetBuffer() + offset);
        if (!copy) return false;
        offsets[i] = unsigned(names.GetStringOffset(copy));
    }
    for (unsigned i = 0; i < names.GetCount(); ++i) {
        char* text = const_cast<char*>(names.GetStringByIndex(i));
        const unsigned length = unsigned(std::strlen(text));
        if (length) DebugDemangle(text, length, text);
    }

    auto qualifying = [&](unsigned i, const char** name, uint64_t* value) {
        const unsigned char* s = records.get() + size_t(i) * layout.symbolSize;
        const unsigned info = s[layout.stInfo];
        *value = f.Read(s + layout.stValue, layout.stValueSize);
        *name = offsets[i] ? names.GetStringByOffset(offsets[i]) : nullptr;
        if (!*name || (info >> 4) != 1 || (info & 0xF) != 2) return false;
        if (dropDot && **name == '.') ++*name;
        return *value != 0 || (allowMainAtZero && std::strcmp(*name, "main") == 0);
    };
    unsigned wanted = 0;
    for (unsigned i = 0; i < count; ++i) {
        const char* name;
        uint64_t value;
        if (qualifying(i, &name, &value)) ++wanted;
    }
    if (!symbols.SetSize(wanted ? wanted : 1)) return false;
    for (unsigned i = 0; i < count; ++i) {
        const char* name;
        uint64_t value;
        if (!qualifying(i, &name, &value)) continue;
        DebugSymbol symbol;
        symbol.SetName(name);
        symbol.SetValue(uintptr_t(uint32_t(value)) + base);
        if (!symbols.AddSymbol(symbol)) return false;
    }
    return true;
}

}  // namespace

bool DebugElf32Loader::Load(char const* path) {
    return LoadElf(path, kElf32, 1, false, true, m_names, m_symbols, m_base, nullptr);
}

bool DebugElf64Loader::Load(char const* path) {
    return LoadElf(path, kElf64, 2, true, false, m_names, m_symbols, m_base, &m_wrapped);
}

bool DebugElf32Loader::GetSourceFileAndLineNumber(void const*, char* file, unsigned size,
                                                  unsigned& line) {
    if (file && size) file[0] = '\0';
    line = 0;
    return false;
}

bool DebugElf64Loader::GetSourceFileAndLineNumber(void const*, char* file, unsigned size,
                                                  unsigned& line) {
    if (file && size) file[0] = '\0';
    line = 0;
    return false;
}

}  // namespace Debug
