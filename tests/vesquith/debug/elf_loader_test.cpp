// ELF symbol loaders over the fixtures elfgen wrote, the buffered file layer, and this
// program's own symbols read from its .prx under host0:.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "debug/DebugDemangle.h"
#include "debug/DebugFile.h"
#include "debug/DebugStackTracer.h"
#include "symbol_listing.h"

namespace vesquith_debug_test {
// Loads ELF symbols through the 32-bit and 64-bit loaders and compares them with known tables,
// then checks the file layer below them by looking at its buffer counters. The fixture tests
// flatten a loader's symbol table into a map with Symbols, which makes addresses relative to the
// load base. OwnSymbolsTest starts the shared tracer on this program's own file before each test
// and shuts it down afterwards. NamedFunction is the known symbol for that part: it needs external
// linkage, since the comparison there covers global functions, and it must not be inlined, so that
// it keeps a body of its own.
__attribute__((noinline)) int NamedFunction(int x) {
    return x * 3 + 1;
}
}  // namespace vesquith_debug_test

namespace {

using namespace Debug;

// Subtracting the base makes the result independent of where the loader places the image. Keys are
// names, so if two symbols share one, the later entry replaces the earlier.
std::map<std::string, uintptr_t> Symbols(DebugLoader& loader) {
    std::map<std::string, uintptr_t> symbols;
    DebugSymbolTable& table = loader.GetSymbolTable();
    for (unsigned i = 0; i < table.GetCount(); ++i)
        symbols[table.GetSymbolByIndex(i)->name] =
            table.GetSymbolByIndex(i)->address - loader.GetBase();
    return symbols;
}

TEST(ElfLoaderTest, FixturesYieldTheGlobalFunctionsInEitherByteOrder) {
    const std::map<std::string, uintptr_t> elf32 = {
        {"foo::bar", 0x1000}, {"Foo::Foo", 0x1100}, {"Logger::print", 0x1200},
        {"foo", 0x1300},      {"main", 0},          {"plain_fn", 0x1700}};
    std::map<std::string, uintptr_t> elf64 = elf32;
    elf64.erase("main");  // a 64-bit symbol needs a value
    struct Row {
        const char* path;
        bool wide;
    } rows[] = {{"host0:elf/elf32le.elf", false},
                {"host0:elf/elf32be.elf", false},
                {"host0:elf/elf64le.elf", true},
                {"host0:elf/elf64be.elf", true},
                {"host0:elf/elf64wrapped.elf", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Each row gets new loaders, so no symbols carry over from the previous file.
        DebugElf32Loader loader32;
        DebugElf64Loader loader64;
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // loader itself.
        DebugLoader& loader = row.wide ? static_cast<DebugLoader&>(loader64) : loader32;
        ASSERT_TRUE(loader.Load(row.path));
        EXPECT_EQ(Symbols(loader), row.wide ? elf64 : elf32);
        // The choice is reversed here: the loader of the other width has to refuse the same file.
        EXPECT_FALSE((row.wide ? static_cast<DebugLoader&>(loader32) : loader64).Load(row.path));
    }
    DebugElf64Loader wrapped;
    ASSERT_TRUE(wrapped.Load("host0:elf/elf64wrapped.elf"));
    EXPECT_TRUE(wrapped.IsWrapped());
    DebugElf32Loader none;
    // A null or empty path counts as success, unlike a path whose file is missing, which fails in
    // the next test.
    EXPECT_TRUE(none.Load(nullptr));
    EXPECT_TRUE(none.Load(""));
    // Both outputs start with other values, which proves that a failed lookup clears them instead
    // of leaving old data behind.
    char file[8] = "x";
    unsigned line = 7;
    EXPECT_FALSE(none.GetSourceFileAndLineNumber(nullptr, file, sizeof file, line));
    EXPECT_STREQ(file, "");
    EXPECT_EQ(line, 0u);
}

TEST(ElfLoaderTest, DamagedFilesFailCleanly) {
    struct Row {
        const char* path;
        bool wide;
    } rows[] = {
        {"host0:elf/missing.elf", false},          {"host0:elf/elf32_short.elf", false},
        {"host0:elf/elf64_short.elf", true},       {"host0:elf/elf32_nosymtab.elf", false},
        {"host0:elf/elf64_nosymtab.elf", true},    {"host0:elf/elf32_badshstrndx.elf", false},
        {"host0:elf/elf64_badshstrndx.elf", true}, {"host0:elf/elf32_badshentsize.elf", false},
        {"host0:elf/elf64_pastend.elf", true},     {"host0:elf/elf32_pastend.elf", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        DebugElf32Loader loader32;
        DebugElf64Loader loader64;
        // The loader matches the width named in the row, so a refusal comes from the damage and
        // not from a width mismatch.
        EXPECT_FALSE(row.wide ? loader64.Load(row.path) : loader32.Load(row.path));
    }
    DebugElf32Loader loader;  // a name past the string table drops only that symbol
    ASSERT_TRUE(loader.Load("host0:elf/elf32_namepast.elf"));
    EXPECT_EQ(Symbols(loader).count("foo::bar"), 0u);
    EXPECT_EQ(Symbols(loader).count("plain_fn"), 1u);
}

TEST(DebugFileTest, LargeReadsBypassTheBufferAndSmallOnesFillIt) {
    DebugFileData* file = DebugFileOpen("host0:elf/elf64le.elf", "rb");
    ASSERT_NE(file, nullptr);
    const long long size = DebugFileGetSize(file);
    // The two reads below take 600 and then 100 bytes, and both are expected in full.
    ASSERT_GT(size, 700);
    std::vector<unsigned char> big(600), small(100);
    EXPECT_EQ(DebugFileRead(file, big.data(), 600), 600);
    // A request of 600 bytes is larger than the 512-byte buffer and goes straight to the caller,
    // leaving the buffer empty.
    EXPECT_EQ(file->bufferCount, 0u);
    EXPECT_EQ(DebugFileRead(file, small.data(), 100), 100);
    // The small read refills the buffer with up to 512 bytes, or with what is left of the file: a
    // size of 900 would give 300. Only the 100 bytes handed out move the position.
    EXPECT_EQ(file->bufferCount, unsigned(std::min<long long>(512, size - 600)));
    EXPECT_EQ(file->bufferPosition, 100u);
    EXPECT_EQ(DebugFileRead(file, small.data(), 0), 0);
    // Seeking has to discard the buffered bytes from offset 600 on, or the next read would return
    // those instead of the file's first four.
    ASSERT_TRUE(DebugFileSetPosition(file, 0));
    EXPECT_EQ(DebugFileRead(file, small.data(), 4), 4);
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // ELF would become part of it.
    EXPECT_EQ(std::memcmp(small.data(),
                          "\x7F"
                          "ELF",
                          4),
              0);
    ASSERT_TRUE(DebugFileSetPosition(file, unsigned(size)));
    // Reading at the end of the file gives -1, while a request for zero bytes gives 0.
    EXPECT_EQ(DebugFileRead(file, small.data(), 1), -1);
    EXPECT_TRUE(DebugFileClose(file));
    EXPECT_EQ(DebugFileRead(nullptr, small.data(), 1), -1);
    EXPECT_EQ(DebugFileOpen("host0:elf/missing.elf", "rb"), nullptr);
    uint32_t v = 0x11223344;
    DebugEndianSwapU32(v);
    EXPECT_EQ(v, 0x44332211u);
}

// The tracer is shared through a global, so every SetUp is paired with a shutdown. TearDown also
// runs when the assertion in SetUp fails; in that case the test body is skipped.
class OwnSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char path[512];
        DebugProjectPath(path, "vesquith", "test_vesquith_debug");
        path_ = path;
        ASSERT_TRUE(DebugInitializeStackTracerElf(path));
    }
    void TearDown() override { DebugShutDownStackTracer(); }
    std::string path_;
};

TEST_F(OwnSymbolsTest, ItsLoadedSymbolsAreTheGlobalFunctionsReadelfLists) {
    ASSERT_NE(g_pDebugStackTracer, nullptr);
    DebugLoader* loader = g_pDebugStackTracer->GetLoader();
    ASSERT_NE(loader, nullptr);
    // Several symbols can share an address, such as the C1 and C2 forms of one constructor, so a
    // plain map would lose some. Entries with equal keys keep their insertion order and are
    // compared in that order, so both sides must list them alike.
    std::multimap<uintptr_t, std::string> expected, loaded;
    // ListSymbols is given the real path on disk, while the tracer opened the same file by its
    // host0: name.
    std::string onDisk = std::string(getenv("KIV_ROOT")) +
                         "/host0/vesquith/bin/tesk/qo/release/test_vesquith_debug.prx";
    for (const ListedSymbol& s : ListSymbols(onDisk)) {
        // An undefined symbol has the value 0 and no code in this file.
        if (s.type != "FUNC" || s.binding != "GLOBAL" || s.value == 0) continue;
        std::string name = s.name;
        // Demangling in place cuts the result to the mangled length, and the loaded names are
        // expected to be cut the same way. Going through c_str() below drops whatever follows the
        // first terminator.
        DebugDemangle(name.data(), unsigned(name.size()), name.c_str());
        expected.emplace(uintptr_t(s.value), std::string(name.c_str()));
    }
    DebugSymbolTable& table = loader->GetSymbolTable();
    for (unsigned i = 0; i < table.GetCount(); ++i)
        loaded.emplace(table.GetSymbolByIndex(i)->address - loader->GetBase(),
                       table.GetSymbolByIndex(i)->name);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(loaded, expected);
}

TEST_F(OwnSymbolsTest, AFunctionAddressFormatsAsItsName) {
    EXPECT_EQ(vesquith_debug_test::NamedFunction(1), 4);
    // An address inside the function, not at its start, makes the offset visible: 16 appears as
    // 0x00000010 under #M and as 0x10 in the annotated line.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&vesquith_debug_test::NamedFunction) + 16;
    DebugLocation location;
    location.SetValue(address);
    const int index = g_pDebugStackTracer->GetLocations().AddLocation(location);
    g_pDebugStackTracer->AddSymbolReferences();
    char out[256];
    ASSERT_TRUE(DebugFormatLocation(out, sizeof out, unsigned(index), "#M"));
    EXPECT_STREQ(out, "vesquith_debug_test::NamedFunction+0x00000010");
    char annotated[256];
    char line[64];
    std::snprintf(line, sizeof line, "pc 0x%llx\n", static_cast<unsigned long long>(address));
    DebugTranslateHexToSymbols(line, annotated, sizeof annotated);
    EXPECT_NE(std::strstr(annotated, "  vesquith_debug_test::NamedFunction+0x10"), nullptr);
}

}  // namespace
