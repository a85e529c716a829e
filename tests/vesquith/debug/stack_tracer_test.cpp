// Stack tracer tables, the format language and the frame walk over a synthetic image.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>

#include "debug/DebugNewDelete.h"
#include "debug/DebugStackTracer.h"

namespace {

using namespace Debug;

// A loader whose symbols the test sets.
class FixedLoader : public DebugLoader {
public:
    // The base is set directly because no file is read; symbols then come from Add, with absolute
    // addresses that already include the base.
    explicit FixedLoader(uintptr_t base) { SetBase(base); }
    bool Load(char const*) override { return true; }
    // No source information is available, so the file and line codes of the format language have
    // to fall back to question marks.
    bool GetSourceFileAndLineNumber(void const*, char*, unsigned, unsigned&) override {
        return false;
    }
    void Add(uintptr_t address, const char* name) {
        DebugSymbol s;
        s.SetValue(address);
        s.SetName(name);
        m_symbols.AddSymbol(s);
    }
};

TEST(DebugTablesTest, LocationsAndTracesAreStoredOnce) {
    DebugLocationTable locations;
    DebugLocation a, b;
    a.SetValue(0x1000);
    b.SetValue(0x2000);
    // The test assumes no particular first index, only that a new address gets the next one and a
    // repeated address gets its old one back.
    const int first = locations.AddLocation(a);
    EXPECT_EQ(locations.AddLocation(b), first + 1);
    EXPECT_EQ(locations.AddLocation(a), first);
    // A thousand new addresses make the table grow. Indexes handed out earlier must stay valid, so
    // the first two locations are looked up again afterwards.
    for (uintptr_t address = 0; address < 1000; ++address) {  // growth keeps every index
        DebugLocation l;
        l.SetValue(0x100000 + address * 4);
        ASSERT_GE(locations.AddLocation(l), 0);
    }
    EXPECT_EQ(locations.GetLocationByIndex(unsigned(first))->address, 0x1000u);
    EXPECT_EQ(locations.GetLocationByValue(0x2000),
              locations.GetLocationByIndex(unsigned(first) + 1));

    DebugStackTraceTable traces;
    // The first word of a record counts itself and the location indexes but not the end marker: 3
    // for two locations, 2 for one.
    const uint32_t one[] = {3, 1, 2, DebugStackTraceTable::kEndMarker};
    const uint32_t two[] = {2, 1, DebugStackTraceTable::kEndMarker};
    const int h1 = traces.AddStackTrace(one), h2 = traces.AddStackTrace(two);
    EXPECT_NE(h1, h2);
    // An identical record gives back the existing handle. A number that is not the handle of a
    // record gives null.
    EXPECT_EQ(traces.AddStackTrace(one), h1);
    EXPECT_EQ(traces.GetStackTraceByHandle(unsigned(h2))[1], 1u);
    EXPECT_EQ(traces.GetStackTraceByHandle(1), nullptr);
}

TEST(DebugTablesTest, SymbolRangesReachTheNextSymbol) {
    DebugSymbolTable table;
    EXPECT_EQ(table.GetSymbolByValue(0x100), nullptr);
    DebugSymbol high, low;
    high.SetValue(0x200);
    high.SetName("high");
    low.SetValue(0x100);
    low.SetName("low");
    // The higher symbol is added first, so the lookup cannot depend on the order of adding.
    table.AddSymbol(high);
    table.AddSymbol(low);
    struct Row {
        uintptr_t address;
        const char* name;
    } rows[] = {
        {0xFF, nullptr}, {0x100, "low"}, {0x1FF, "low"}, {0x200, "high"}, {0xFFFFFFF0, "high"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const DebugSymbol* s = table.GetSymbolByValue(row.address);
        if (!row.name) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_STREQ(s->name, row.name);
        }
    }
    EXPECT_STREQ(table.GetSymbolByName("high")->name, "high");
    char out[256];
    table.TranslateHexToSymbols("at 0x150 here\nplain\nsp 0x10 0x210\n", out, sizeof out);
    EXPECT_STREQ(out, "at 0x150  low+0x50 here\nplain\nsp 0x10  high+0x10 0x210\n");
}

TEST(DebugTablesTest, StringTableGrowsIndexesAndSearches) {
    DebugStringTable strings;
    EXPECT_EQ(strings.AddString(""), nullptr);
    EXPECT_EQ(strings.AddString(nullptr), nullptr);
    const char* b = strings.AddString("bravo");
    // Only the first 5 characters are stored, which is why the search below asks for alpha.
    strings.AddStringLength("alphabet", 5);
    for (int i = 0; i < 600; ++i)
        ASSERT_NE(strings.AddString(("s" + std::to_string(i)).c_str()), nullptr);
    EXPECT_STREQ(strings.GetStringByIndex(0), "bravo");
    EXPECT_STREQ(strings.GetStringByString("alpha"), "alpha");
    EXPECT_EQ(strings.GetStringByString("zulu"), nullptr);
    EXPECT_EQ(strings.GetStringOffset("bravo"), 0);
    EXPECT_EQ(strings.GetStringOffset("nothing"), -1);
    // Offsets count bytes from the start of the buffer, where bravo lies, so 2 lands inside it and
    // gives avo. The used size is the first offset out of range.
    EXPECT_STREQ(strings.GetStringByOffset(2), "avo");
    EXPECT_EQ(strings.GetStringByOffset(strings.GetUsedSize()), nullptr);
    (void)b;
    DebugStringTable own;  // a tail of its own string, added while the buffer moves
    const std::string longText(4000, 'a');
    const char* first = own.AddString(longText.c_str());
    // The source lies inside the table's own buffer, which may move when it grows to take the
    // copy. The text must be taken from the right place even then.
    EXPECT_EQ(std::string(own.AddString(first + 10)), longText.substr(10));
    DebugStringTable loaded;
    // A ready-made table is loaded in this order: reserve the buffer, fill it, declare how much is
    // used, then build the index. The literal has 7 characters plus its own terminator, which
    // makes the 8 bytes and three strings.
    ASSERT_TRUE(loaded.SetBufferSize(8));
    std::memcpy(loaded.GetBuffer(), "ab\0cd\0e", 8);
    ASSERT_TRUE(loaded.SetUsedSize(8));
    // The used size may not exceed the buffer, and the refused call leaves the earlier value of 8
    // in place, as the count of 3 confirms.
    EXPECT_FALSE(loaded.SetUsedSize(9));
    ASSERT_TRUE(loaded.LoadTableFromBuffer());
    EXPECT_EQ(loaded.GetCount(), 3u);
    EXPECT_STREQ(loaded.GetStringByIndex(2), "e");
}

class TracerFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tracer takes over the loader: TearDown deletes only the tracer. The loader is
        // therefore built in memory from DebugNewDelete::Allocate and not with a plain new.
        loader_ = new (DebugNewDelete::Allocate(sizeof(FixedLoader))) FixedLoader(0);
        loader_->Add(0x1200, "foo");
        tracer_ = new DebugStackTracer(loader_, 0, 0, 0, 0, 0, 0);
        DebugLocation inFoo, outside;
        // 0x1234 lies 0x34 bytes into foo, while 0x234 is below the only symbol and so has none.
        inFoo.SetValue(0x1234);
        outside.SetValue(0x234);
        inside_ = tracer_->GetLocations().AddLocation(inFoo);
        outside_ = tracer_->GetLocations().AddLocation(outside);
        // This call comes after both locations are stored, so that each can be matched with its
        // symbol.
        tracer_->AddSymbolReferences();
    }
    void TearDown() override { delete tracer_; }
    // The size may be lowered to test cutting but must not exceed the 256 bytes of the local
    // buffer.
    std::string Format(int index, const char* format, unsigned size = 256) {
        char out[256];
        tracer_->FormatLocation(out, size, unsigned(index), format);
        return out;
    }
    FixedLoader* loader_;
    DebugStackTracer* tracer_;
    int inside_, outside_;
};

TEST_F(TracerFormatTest, CodesExpandWithTheirDefaultsOrAQuotedFormat) {
    // #a is the address, #m the symbol name, #j the offset into it and #M name and offset
    // together. A quoted printf format before the letter replaces the default one, and ## gives a
    // single #. Without a symbol, #M shows the address and #j gives 0.
    struct Row {
        bool inside;
        const char* format;
        const char* text;
    } rows[] = {
        {true, "#a #'%s'm", "0x00001234 foo"},
        {true, "#M", "foo+0x00000034"},
        {true, "#m/#j", "foo/0x34"},
        {true, "#f#l#p#F#P##", "?????????#"},
        {true, nullptr, "\n    foo+0x00000034"},
        {false, "#M", "0x00000234"},
        {false, "#j", "0x0"},
        {true, "#'[%x]'a", "[1234]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format ? row.format : "default");
        EXPECT_EQ(Format(row.inside ? inside_ : outside_, row.format), row.text);
    }
    // With a base set, a location without a symbol also shows its address relative to the base:
    // 0x234 - 0x100 = 0x134.
    loader_->SetBase(0x100);
    EXPECT_EQ(Format(outside_, "#M"), "0x00000234 0x00000134");
    // Size 5 holds four characters and the terminator.
    EXPECT_EQ(Format(inside_, "#M", 5), "foo+");
    char out[8];
    EXPECT_FALSE(tracer_->FormatLocation(out, sizeof out, 99, "#M"));
    EXPECT_STREQ(out, "");
}

TEST_F(TracerFormatTest, TracesFormatLineByLineAndAreCutToTheBuffer) {
    // The record has the stored layout: the count including itself, the location indexes, then the
    // end marker.
    uint32_t record[] = {3, uint32_t(inside_), uint32_t(outside_),
                         DebugStackTraceTable::kEndMarker};
    const int handle = tracer_->GetTraces().AddStackTrace(record);
    char out[64];
    ASSERT_TRUE(tracer_->FormatStackTrace(out, sizeof out, unsigned(handle), "#m;"));
    EXPECT_STREQ(out, "foo;0x00000234;");
    // A cut trace still counts as success: size 3 leaves two characters and the terminator. Only
    // an unknown handle makes the call fail.
    ASSERT_TRUE(tracer_->FormatStackTrace(out, 3, unsigned(handle), "#m;"));
    EXPECT_STREQ(out, "fo");
    EXPECT_FALSE(tracer_->FormatStackTrace(out, sizeof out, 12345, nullptr));
}

TEST(SharedTracerTest, CollectingRecordsNothingAndTheLastShutdownReleases) {
    ASSERT_TRUE(DebugInitializeStackTracer(nullptr));
    ASSERT_NE(g_pDebugStackTracer, nullptr);
    EXPECT_EQ(DebugCollectStackTrace(0, 16), 0);
    char out[64];
    EXPECT_FALSE(DebugFormatStackTrace(out, sizeof out, 0, nullptr));
    // Initializing again adds a user instead of a second tracer, so the first shutdown keeps the
    // shared one and the second releases it.
    ASSERT_TRUE(DebugInitializeStackTracer(nullptr));
    DebugShutDownStackTracer();
    EXPECT_NE(g_pDebugStackTracer, nullptr);
    DebugShutDownStackTracer();
    EXPECT_EQ(g_pDebugStackTracer, nullptr);
    EXPECT_FALSE(DebugInitializeStackTracer("host0:elf/missing.elf"));
    // The failed initialization is followed by a shutdown as well, so the calls stay paired.
    DebugShutDownStackTracer();
    EXPECT_EQ(DebugGetPC(), 0u);
    char path[256];
    EXPECT_STREQ(DebugProjectPath(path, "root", "game"), "host0:root/bin/tesk/qo/release/game.prx");
}

// A low mapping holds 32-bit code and stack words: two functions whose epilogues restore the
// return address and pop their frame.
TEST(FrameWalkTest, WalksSavedReturnAddressesAndStopsAtMain) {
    // The stack words and code addresses are 32 bits wide, so the mapping has to lie low enough
    // for its address to fit in a uint32_t.
    void* low = mmap(nullptr, 0x10000, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    ASSERT_NE(low, MAP_FAILED);
    auto* words = static_cast<uint32_t*>(low);
    const uint32_t base = uint32_t(reinterpret_cast<uintptr_t>(low));
    // Offsets are in bytes and must be multiples of 4, since they are divided to index the word
    // array.
    auto at = [&](uint32_t offset) -> uint32_t& { return words[offset / 4]; };
    // Function leaf at 0x100: saves ra at sp+12, frame 32. Function caller at 0x200: ra at
    // sp+4, frame 16. Function _main at 0x300: ra at sp+0, frame 8.
    at(0x108) = 0x8FBF000C;
    // The low half of each instruction carries the number the walk needs: 0x000C in the word
    // before is the 12 where the return address is saved, 0x0020 here is the frame size of 32.
    at(0x10C) = 0x27BD0020;
    at(0x210) = 0x8FBF0004;
    at(0x214) = 0x27BD0010;
    at(0x308) = 0x8FBF0000;
    at(0x30C) = 0x27BD0008;
    const uint32_t sp = 0x8000;
    // Each frame begins where the previous one ends. Leaf's 32 bytes put caller's frame at sp + 32
    // with its return address 4 bytes in, and caller's 16 more put the frame of _main at sp + 48.
    at(sp + 12) = base + 0x208;      // leaf returns into caller
    at(sp + 32 + 4) = base + 0x308;  // caller returns into _main
    at(sp + 48) = base + 0x404;      // _main returns further, which is not recorded
    auto* loader = new (DebugNewDelete::Allocate(sizeof(FixedLoader))) FixedLoader(base);
    loader->Add(base + 0x100, "leaf");
    loader->Add(base + 0x200, "caller");
    loader->Add(base + 0x300, "_main");
    // This symbol covers the address 0x404 that _main returns to, so a walk that went one step too
    // far would show up as start in the text.
    loader->Add(base + 0x400, "start");
    DebugStackTracer tracer(loader, 0, 0, 0, 0, 0, 0);
    const int handle = tracer.CollectStackTraceFromPointers(
        0, 8, reinterpret_cast<void*>(uintptr_t(base + sp)),
        reinterpret_cast<void*>(uintptr_t(base + 0x100)), nullptr);
    ASSERT_GE(handle, 0);
    char out[128];
    ASSERT_TRUE(tracer.FormatStackTrace(out, sizeof out, unsigned(handle), "#M;"));
    // The starting function itself is not listed. The recorded address is the return address less
    // 8, so 0x208 becomes 0x200 and shows as caller with offset 0; 0x308 becomes the start of
    // _main in the same way.
    EXPECT_STREQ(out, "caller+0x00000000;_main+0x00000000;");
    // Skipping one entry drops caller, and _main is then the only one left.
    const int skipped = tracer.CollectStackTraceFromPointers(
        1, 8, reinterpret_cast<void*>(uintptr_t(base + sp)),
        reinterpret_cast<void*>(uintptr_t(base + 0x100)), nullptr);
    ASSERT_TRUE(tracer.FormatStackTrace(out, sizeof out, unsigned(skipped), "#m;"));
    EXPECT_STREQ(out, "_main;");
    munmap(low, 0x10000);
}

TEST(RawTracerTest, KeepsOneTraceOfAddressPairs) {
    ASSERT_TRUE(DebugInitializeStackTracerRaw());
    EXPECT_EQ(DebugCollectStackTraceRaw(0, 8), 0);
    char out[128];
    // Unlike DebugFormatStackTrace, which returns false when nothing was collected, the raw form
    // succeeds and leaves an empty string.
    ASSERT_TRUE(DebugFormatStackTraceRaw(out, sizeof out, 0, nullptr));
    EXPECT_STREQ(out, "");
    DebugCleanStackTracesRaw();
    DebugShutDownStackTracerRaw();
    EXPECT_EQ(g_pDebugStackTracerRaw, nullptr);
}

}  // namespace
