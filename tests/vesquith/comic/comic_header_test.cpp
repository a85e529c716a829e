// The comic binary: "0.20" converted to "0.21" byte for byte, every damage refused, other
// versions kept, the reading-order spread table and a failing conversion pool.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Comic/ComicBinaryCheck.h"
#include "Comic/ComicHeaderConvert.h"
#include "Comic/ComicHeaderHelpers.h"
#include "Comic/SpreadTableHandler.h"
#include "Fp/FwMem.h"
#include "Memory/MemManager.h"
#include "Resources/ResourceManager.h"
#include "comic_writer.h"
#include "memory/memory_master.h"
#include "sample_comics.h"

// Declaring the variable with C linkage first gives the definition below that linkage too, so it
// can be found under its plain name.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;  // the engine's heap, for the failing-pool case

namespace {

using kivcomic::Bytes;

class ComicHeaderTest : public ::testing::Test {
protected:
    // Loaded takes its blocks from FwMem, so this has to run before a test body loads anything.
    void SetUp() override { FwMem::Initialise(nullptr, true); }
    // A loaded resource over a copy of the bytes, freed through FwMem with the resource.
    ResourcePtr Loaded(const Bytes& bytes) {
        // The extra byte keeps the request above zero for an empty input. The resource is still
        // told the true size, so the size checks see 0. The copy is skipped in that case because
        // data() of an empty vector may be null.
        char* block = static_cast<char*>(
            FwMem::CallAllocCallback(unsigned(bytes.size()) + 1, 16, nullptr, 0));
        if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
        return resources.Request(block, unsigned(bytes.size()), true, nullptr);
    }
    static Bytes Of(const ResourcePtr& resource) {
        auto const* data = reinterpret_cast<const uint8_t*>(resource->GetData());
        return Bytes(data, data + resource->GetSize());
    }
    ResourceManager resources;
};

TEST_F(ComicHeaderTest, EachSamplesV0_20ConvertsToItsV0_21ByteForByte) {
    for (const std::string& name : kivcomic::SampleNames()) {
        SCOPED_TRACE(name);
        kivcomic::ComicDesc comic = kivcomic::SampleComic(name);
        Bytes old = kivcomic::WriteComic(comic, true);
        // Both forms are written from one description, so the expected bytes do not depend on the
        // converter under test.
        Bytes expected = kivcomic::WriteComic(comic, false);
        ResourcePtr resource = Loaded(old);
        Resource* before = resource.Get();
        bool valid = false;
        ASSERT_TRUE(ComicHeaderHelpers::ValidateAndConvert(&resource, nullptr, valid));
        EXPECT_TRUE(valid);
        // Conversion swaps a new resource into the caller's pointer. The old one may be gone by
        // now, so its address is compared and never followed.
        EXPECT_NE(resource.Get(), before);
        EXPECT_EQ(resource->GetState(), Resource::kLoaded);
        EXPECT_EQ(Of(resource), expected);
        // The size follows from the dropped tile records alone.
        unsigned tiles = 0;
        for (const auto& spread : comic.spreads)
            for (const auto& mip : spread.mips) tiles += mip.tilesX * mip.tilesY;
        // Each tile drops a record of 32 bytes. A mip of 3 x 2 tiles, for example, makes the
        // binary 192 bytes shorter.
        EXPECT_EQ(expected.size(), old.size() - 32 * tiles);
    }
}

TEST_F(ComicHeaderTest, OneSpreadOfOneTwoByTwoMipShrinksBy128Bytes) {
    kivcomic::ComicDesc comic;
    kivcomic::SpreadDesc spread;
    spread.mips = {{512, 512, 2, 2}};
    comic.spreads = {spread};
    Bytes old = kivcomic::WriteComic(comic, true);
    auto const* source = reinterpret_cast<ComicHeaderV0_20 const*>(old.data());
    unsigned size = ComputeNeededV0_21HdrSize(source, int(old.size()));
    EXPECT_EQ(size, old.size() - 128);
    // Words instead of bytes give the header the alignment it needs, and the added word covers the
    // remainder: 130 bytes would get 33 words, or 132 bytes.
    std::vector<uint32_t> target(size / 4 + 1);
    ASSERT_EQ(ConvertV0_20ToV0_21(source, reinterpret_cast<ComicHeaderV0_21*>(target.data())),
              size);
    auto const* header = reinterpret_cast<ComicHeader const*>(target.data());
    EXPECT_EQ(std::memcmp(header->version, "0.21", 4), 0);
    EXPECT_EQ(header->spreadTableOffset, 4u);
    // Table entries are relative offsets, so they have to be rewritten when dropped records shift
    // what follows; reading through them shows that they still lead to the spread and its mip.
    Spread const* converted = ResolveRelative<Spread>(header->GetSpreadTable()[0]);
    auto const* set = converted->GetMipSet();
    EXPECT_EQ(reinterpret_cast<char const*>(set) - reinterpret_cast<char const*>(converted), 60);
    EXPECT_EQ(set->reserved[0], 0u);
    EXPECT_EQ(set->mipOffset, 4u);
    EXPECT_EQ(set->GetMips()[0].tilesX, 2u);
}

TEST_F(ComicHeaderTest, OtherVersionsPassUnconvertedAndKeepTheirResource) {
    for (const char* version : {"0.21", "0.19", "1.00"}) {
        SCOPED_TRACE(version);
        Bytes bytes = kivcomic::WriteComic(kivcomic::SampleComic("panels"), false);
        // The version is four characters at byte 8 without a terminator, so exactly four are
        // overwritten. The body keeps the 0.21 layout for all three, which shows that the text
        // alone decides whether a conversion runs.
        std::memcpy(bytes.data() + 8, version, 4);
        ResourcePtr resource = Loaded(bytes);
        Resource* before = resource.Get();
        bool valid = false;
        EXPECT_TRUE(ComicHeaderHelpers::ValidateAndConvert(&resource, nullptr, valid));
        EXPECT_TRUE(valid);
        EXPECT_EQ(resource.Get(), before);
        EXPECT_EQ(Of(resource), bytes);
    }
}

TEST_F(ComicHeaderTest, EveryDamageKindIsRefusedInBothVersions) {
    kivcomic::ComicDesc comic = kivcomic::SampleComic("panels");
    // The sample gets a clip with a name, so damage to clips and their names has something to act
    // on.
    comic.spreads[0].clips.push_back({1, 1, 0, 0, 0, "named.mp3"});
    for (bool v0_20 : {false, true})
        for (const std::string& kind : kivcomic::DamageKinds()) {
            SCOPED_TRACE(kind + (v0_20 ? " 0.20" : " 0.21"));
            Bytes bytes = kivcomic::DamagedComic(comic, v0_20, kind);
            // An empty binary would be refused for its size alone, and the case would pass without
            // testing its damage.
            ASSERT_FALSE(bytes.empty());
            ResourcePtr resource = Loaded(bytes);
            // Starts as true, so the check below proves that the refusal wrote false; the tests
            // that expect a valid binary start from false for the same reason.
            bool valid = true;
            EXPECT_FALSE(ComicHeaderHelpers::ValidateAndConvert(&resource, nullptr, valid));
            EXPECT_FALSE(valid);
        }
}

TEST_F(ComicHeaderTest, ShortBlocksAndMissingResourcesAreRefused) {
    Bytes bytes = kivcomic::WriteComic(kivcomic::SampleComic("ltr"), true);
    // 11 bytes cut off the last character of the version, which fills bytes 8 to 11. 47 and 48 are
    // both too short, and half the binary has a whole version but loses later data.
    for (size_t size : {size_t(0), size_t(11), size_t(47), size_t(48), bytes.size() / 2}) {
        SCOPED_TRACE(size);
        ResourcePtr resource = Loaded(Bytes(bytes.begin(), bytes.begin() + long(size)));
        bool valid = true;
        EXPECT_FALSE(ComicHeaderHelpers::ValidateAndConvert(&resource, nullptr, valid));
        EXPECT_FALSE(valid);
    }
    bool valid = true;
    ResourcePtr none;
    EXPECT_FALSE(ComicHeaderHelpers::ValidateAndConvert(&none, nullptr, valid));
    EXPECT_FALSE(ComicHeaderHelpers::ValidateAndConvert(nullptr, nullptr, valid));
    EXPECT_TRUE(valid) << "no resource leaves valid untouched";
}

TEST_F(ComicHeaderTest, AFailingPoolLeavesTheBinaryValidButUnconverted) {
    auto manager = std::make_unique<MemManager>();
    Memory::MemoryPool* pool = manager->GetMediaCachePool();
    // The allocation is meant to fail, so the pool's error output is turned off.
    pool->SetFlag(Memory::kMemoryPoolErrorMessages, false);
    Bytes bytes = kivcomic::WriteComic(kivcomic::SampleComic("ltr"), true);
    // Leave less room in the pool than the converted binary needs.
    unsigned largest = manager->GetLargestAvailableBlockSize(pool);
    void* filler = pool->MemoryAllocate(largest - 64);
    ASSERT_NE(filler, nullptr);
    {
        // The inner scope releases the resource before the pool and its manager are taken down.
        ResourcePtr resource = Loaded(bytes);
        Resource* before = resource.Get();
        bool valid = false;
        // The two results are separate: false says that no converted binary is available, while
        // valid stays true because the source itself passed its checks. The caller's resource is
        // left as it was.
        EXPECT_FALSE(ComicHeaderHelpers::ValidateAndConvert(&resource, pool, valid));
        EXPECT_TRUE(valid);
        EXPECT_EQ(resource.Get(), before);
    }
    pool->MemoryDeallocate(filler);
    manager.reset();
    // The global still holds a reference to the master after the manager is gone. It is cleared
    // first and the reference dropped afterwards, so no later test finds a pointer to a released
    // master.
    if (Memory::MemoryMaster* master = Memory::g_pMemoryMaster.Peek()) {
        Memory::g_pMemoryMaster.Set(nullptr);
        master->DecrementReference();
    }
    Memory::g_pDefaultErrorReportingObject = nullptr;
}

TEST_F(ComicHeaderTest, TheSpreadTableReadsInReadingOrder) {
    kivcomic::ComicDesc comic;
    for (int32_t i = 0; i < 5; ++i) {
        kivcomic::SpreadDesc spread;
        // Negative page numbers from -1 to -5 cannot be mistaken for an index, so a match proves
        // that the right record was read.
        spread.pageNumber = -(i + 1);
        spread.mips = {{64, 64, 1, 1}};
        comic.spreads.push_back(spread);
    }
    Bytes bytes = kivcomic::WriteComic(comic, false);
    auto const* header = reinterpret_cast<ComicHeader const*>(bytes.data());
    // The table is read straight from these bytes, so their layout is checked first.
    ASSERT_TRUE(ComicBinaryCheck::CheckV0_21(bytes.data(), bytes.size()));
    struct Row {
        bool reversed;
        int index;
        int stored;  // -1: no spread
    };
    // Reversed reading maps an index to 4 - index: index 1 gives stored spread 3, whose page
    // number is -4. An index of -1 or 5 lies outside the five spreads and gives null, in reversed
    // order too.
    const Row rows[] = {{false, 0, 0}, {false, 4, 4},   {true, 0, 4},  {true, 1, 3},
                        {true, 4, 0},  {false, -1, -1}, {true, 5, -1}, {false, 5, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.reversed << " " << row.index);
        SpreadTableHandler table;
        table.Init(header, row.reversed);
        EXPECT_EQ(table.GetNumSpreads(), 5u);
        Spread const* spread = table.InternalGetSpread(row.index);
        if (row.stored < 0) {
            EXPECT_EQ(spread, nullptr);
        } else {
            ASSERT_NE(spread, nullptr);
            EXPECT_EQ(table.GetSpreadIndex(row.index), row.stored);
            EXPECT_EQ(spread->pageNumber, -(row.stored + 1));
        }
    }
}

}  // namespace
