// The cover vault: sizing from the pool's largest free block, LRU eviction, one entry per path
// compared without case, which covers it takes, and copies handed back out.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "App/ArchiveVault.h"
#include "Fp/FwMem.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureManager.h"
#include "engine_memory_fixture.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

// An entry with its thumbnail place; this host's object sizes, so the numbers below follow them.
unsigned PerEntry() {
    return ArchiveVault::GetMemoryPerThumbnail() + sizeof(ArchiveVault::VaultEntry);
}

// Gives each test an engine memory pool whose free room it can set exactly. A test first calls
// LeaveRoomFor, then Initialise on the vault, since the vault takes its size from the free block
// it finds at that moment; then it donates textures built by Cover or Dxt3.
class ArchiveVaultTest : public archive_test::EngineMemoryFixture {
protected:
    void SetUp() override {
        m_resources = std::make_unique<ResourceManager>();
        m_textures = std::make_unique<TextureManager>();
    }
    // The order matters: the vault goes while its pool and the managers still exist, the filler
    // blocks go back while Pool() can still reach the memory manager, and the base class takes the
    // engine memory down last. Left to the member destructors, all this would happen after the
    // base TearDown.
    void TearDown() override {
        m_vault.reset();
        for (void* block : m_filler) EngineFree(Pool(), block);
        m_textures.reset();
        m_resources.reset();
        archive_test::EngineMemoryFixture::TearDown();
    }
    Memory::MemoryPool* Pool() const { return manager->GetMediaCachePool(); }
    unsigned Largest() const { return manager->GetLargestAvailableBlockSize(Pool()); }

    // Takes memory from the pool until its largest free block holds `entries` and a half.
    void LeaveRoomFor(unsigned entries) {
        // The extra half place absorbs what alignment and the allocator's bookkeeping take, so the
        // count still rounds down to `entries`: room for 10.5 places gives 10.
        unsigned target = ArchiveVault::kReservedBytes + entries * PerEntry() + PerEntry() / 2;
        // The subtraction below is unsigned and would wrap if the pool were already smaller than
        // the target. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_GT(Largest(), target);
        void* block = EngineAllocate(Pool(), Largest() - target, 16);
        ASSERT_NE(block, nullptr);
        m_filler.push_back(block);
        ASSERT_EQ(ArchiveVault::CalculateMaxNumberOfEntries(Largest()), entries);
    }

    // A block texture of the container's magic, created at once from the bytes.
    TexturePtr Cover(const char* magic, int width, int height, int blockBytes) {
        // Blocks cover 4 x 4 pixels, partial ones rounded up: 8 x 8 gives 4 blocks, which at 16
        // bytes each and with the 16 byte header make 80 bytes.
        int blocks = ((width + 3) / 4) * ((height + 3) / 4);
        unsigned size = 16 + unsigned(blocks * blockBytes);
        char* data = static_cast<char*>(FwMem::CallAllocCallback(size, 64, nullptr, 0));
        std::memset(data, 0, size);
        std::memcpy(data, magic, 4);
        // The header is the four magic bytes, then width, height and the size of the block data as
        // ints at offsets 4, 8 and 12; the blocks stay zero.
        int words[3] = {width, height, blocks * blockBytes};
        std::memcpy(data + 4, words, sizeof words);
        // strcmp returns 0 on a match, so "DXT3" selects kDxt3 and any other magic kDxt1.
        Texture::ContainerType type = std::strcmp(magic, "DXT3") ? Texture::kDxt1 : Texture::kDxt3;
        return m_textures->Request(type, m_resources->Request(data, size, true, nullptr));
    }
    TexturePtr Dxt3(int side = 8) { return Cover("DXT3", side, side, 16); }

    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<ArchiveVault> m_vault = std::make_unique<ArchiveVault>();
    // Held until TearDown, so the room set by LeaveRoomFor lasts through the test; a second call
    // adds its block to the first.
    std::vector<void*> m_filler;
};

TEST_F(ArchiveVaultTest, SizesItselfFromTheLargestFreeBlockAndNeverWrapsBelowTheReserve) {
    // One byte short of the 0x20000 reserve: an unsigned subtraction without a check would give a
    // huge size instead of 0.
    EXPECT_EQ(ArchiveVault::GetMemoryAvailable(0x1FFFF), 0u);
    EXPECT_EQ(ArchiveVault::CalculateMaxNumberOfEntries(0x10000), 0u);
    EXPECT_EQ(ArchiveVault::CalculateMaxNumberOfEntries(0x20000 + 10 * PerEntry()), 10u);
    // A single byte missing from the tenth place costs the whole place.
    EXPECT_EQ(ArchiveVault::CalculateMaxNumberOfEntries(0x20000 + 10 * PerEntry() - 1), 9u);

    LeaveRoomFor(10);
    ASSERT_TRUE(m_vault->Initialise(Pool()));
    EXPECT_EQ(m_vault->GetMaxEntries(), 10u);
    // Thumbnail places are counted after the entry array has been taken.
    EXPECT_GE(m_vault->GetNumThumbnails(), 10u);
    // The half place left over by LeaveRoomFor, with the entry array already paid for, may at most
    // yield one thumbnail more than there are entries.
    EXPECT_LE(m_vault->GetNumThumbnails(), 11u);
    m_vault->Reset();
    EXPECT_FALSE(m_vault->IsInitialised());
    EXPECT_FALSE(m_vault->DonateEntry("comics/a.lodex", Dxt3(), "A", 8));

    // Too little for one entry: not initialised, donations refused.
    LeaveRoomFor(0);
    // Half a place above the reserve rounds down to no entries. The same vault is used again after
    // its Reset.
    EXPECT_FALSE(m_vault->Initialise(Pool()));
    EXPECT_FALSE(m_vault->DonateEntry("comics/a.lodex", Dxt3(), "A", 8));
}

TEST_F(ArchiveVaultTest, EvictsTheLeastRecentlyUsedAndKeepsOneEntryPerPath) {
    LeaveRoomFor(10);
    ASSERT_TRUE(m_vault->Initialise(Pool()));
    TexturePtr cover = Dxt3();
    auto path = [](int i) { return "comics/issue_" + std::to_string(i) + ".lodex"; };
    // The index doubles as the width, so the entries differ although they share one cover.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m_vault->DonateEntry(path(i).c_str(), cover, "Night Harbour", unsigned(i)));
    EXPECT_EQ(m_vault->GetNumCached(), 10u);
    ASSERT_NE(m_vault->GetEntry(path(0).c_str()), nullptr);  // used: protected from eviction
    // The eleventh path for ten places. The lookup made entry 0 the most recently used, which
    // leaves entry 1 the oldest, and it is the one to go.
    ASSERT_TRUE(m_vault->DonateEntry(path(10).c_str(), cover, "Night Harbour", 10));
    EXPECT_TRUE(m_vault->HasEntry(path(0).c_str()));
    EXPECT_FALSE(m_vault->HasEntry(path(1).c_str()));
    EXPECT_TRUE(m_vault->HasEntry(path(10).c_str()));
    EXPECT_EQ(m_vault->GetNumCached(), 10u);

    // The same path in other case replaces the entry; a path that begins another is not it.
    ASSERT_TRUE(m_vault->DonateEntry("COMICS/ISSUE_5.LODEX", cover, "Replaced", 77));
    EXPECT_EQ(m_vault->GetNumCached(), 10u);
    ArchiveVault::VaultEntry* entry = m_vault->GetEntry(path(5).c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->displayName, "Replaced");
    EXPECT_EQ(entry->width, 77u);
    // This is the stored path without its last two letters, so a comparison that stopped at the
    // shorter string's end would wrongly match.
    EXPECT_FALSE(m_vault->HasEntry("comics/issue_5.lod"));
    // Only the first 80 bytes count.
    std::string longA(90, 'x'), longB(90, 'x');
    // Index 85 lies past the 80 bytes compared, so both names are the same key.
    longB[85] = 'y';
    ASSERT_TRUE(m_vault->DonateEntry(longA.c_str(), cover, "Long", 1));
    EXPECT_TRUE(m_vault->HasEntry(longB.c_str()));
}

TEST_F(ArchiveVaultTest, CachesOnlyReadyDxt3CoversThatFitAPlace) {
    LeaveRoomFor(4);
    ASSERT_TRUE(m_vault->Initialise(Pool()));
    struct Row {
        const char* what;
        TexturePtr cover;
        bool cached;
    };
    // Created directly, with no bytes requested for it, so it is not ready when donated.
    TexturePtr loading(m_textures->CreateTexture(Texture::kDxt3), false);
    // The stored size decides, not the decoded one: 256 x 256 is 4096 blocks of 16 bytes plus 16,
    // or 65552, and fits; four more rows of pixels add 64 blocks, 1024 bytes, and do not.
    const Row rows[] = {
        {"128 x 128 DXT3 (16400 bytes stored)", Dxt3(128), true},
        {"256 x 256 DXT3 (65552 bytes stored, 262160 decoded)", Dxt3(256), true},
        {"256 x 260 DXT3 (66576 bytes stored)", Cover("DXT3", 256, 260, 16), false},
        {"DXT1", Cover("DXT1", 8, 8, 8), false},
        {"still loading", loading, false},
        {"failed", Cover("DXT3", 8, 8, 1 /* blocks cut short */), false},
        {"none", TexturePtr(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The row's label serves as its path, so no row can find an entry left by another.
        EXPECT_EQ(m_vault->DonateEntry(row.what, row.cover, "name", 1), row.cached);
        EXPECT_EQ(m_vault->HasEntry(row.what), row.cached);
    }
}

TEST_F(ArchiveVaultTest, AdoptedCopiesComeFromTheCallersAllocatorsAndOutliveTheVault) {
    LeaveRoomFor(2);
    ASSERT_TRUE(m_vault->Initialise(Pool()));
    TexturePtr cover = Dxt3(16);
    ASSERT_TRUE(m_vault->DonateEntry("comics/a.lodex", cover, "Night Harbour 3", 16));
    cover.Reset();  // the vault holds its own copy

    // Declared before `adopted`, so that on leaving the test the texture is released before the
    // allocators it was given.
    Allocator image("image"), resource("resource"), texture("texture");
    TexturePtr adopted;
    // Room for seven characters and the terminator, less than the donated name needs.
    char name[8];
    unsigned width = 0;
    // A path never donated is a miss, reported by the return value.
    EXPECT_FALSE(m_vault->AdoptEntry("comics/b.lodex", adopted, name, sizeof name, width, &image,
                                     &resource, &texture));
    ASSERT_TRUE(m_vault->AdoptEntry("comics/A.LODEX", adopted, name, sizeof name, width, &image,
                                    &resource, &texture));
    EXPECT_STREQ(name, "Night H");  // cut to the caller's size
    EXPECT_EQ(width, 16u);
    ASSERT_TRUE(adopted && adopted->IsReady());
    EXPECT_EQ(adopted->GetMetaData().width, 16);
    m_vault.reset();  // its pools are gone; the adopted copy is the caller's
    EXPECT_TRUE(adopted->IsReady());
    EXPECT_EQ(adopted->GetMetaData().height, 16);
}

// The cover of a comic as the packer writes it (256 x 256 DXT3), read from its archive.
class ArchiveVaultComicCoverTest : public archive_manager_test::ArchiveFixture {
protected:
    // Vault first, then the textures, and the archive fixture's own parts last, as the cover
    // passed through all of them.
    void TearDown() override {
        vault.reset();
        textures.reset();
        ArchiveFixture::TearDown();
    }
    // Copies the packed comic into the fixture's folder, registers it as an archive and turns its
    // cover file into a texture. The checks are EXPECTs because ASSERT needs a function returning
    // void; hence the explicit return of an empty pointer when the load fails.
    TexturePtr PackedCover() {
        std::ifstream in(KIV_VAULT_COMIC, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_FALSE(bytes.empty()) << KIV_VAULT_COMIC;
        const int id = manager->Register(
            0, Write("comic.lodex", {bytes.begin(), bytes.end()}).c_str(), nullptr, true);
        EXPECT_GT(id, 0);
        unsigned size = 0;
        void* data = manager->LoadFile(id, "cover_sd.dxt3", &size, nullptr);
        EXPECT_NE(data, nullptr);
        if (!data) return TexturePtr();
        return textures->Request(Texture::kDxt3,
                                 resources.Request(static_cast<char*>(data), size, true, nullptr));
    }
    std::unique_ptr<TextureManager> textures = std::make_unique<TextureManager>();
    std::unique_ptr<ArchiveVault> vault = std::make_unique<ArchiveVault>();
};

TEST_F(ArchiveVaultComicCoverTest, KeepsAPackedComicsCover) {
    // No filler here: the vault sizes itself from whatever the pool has free.
    ASSERT_TRUE(vault->Initialise(MemManager::ms_pSingleton->GetMediaCachePool()));
    TexturePtr cover = PackedCover();
    ASSERT_TRUE(cover && cover->IsReady());
    EXPECT_EQ(cover->GetMetaData().width, 256);
    EXPECT_EQ(cover->GetMetaData().height, 256);
    ASSERT_TRUE(vault->DonateEntry("comics/ltr.lodex", cover, "Left to right", 180));
    cover.Reset();
    TexturePtr adopted;
    unsigned width = 0;
    // The name and the three allocators are optional: null is passed for each, with a name size of
    // 0.
    ASSERT_TRUE(vault->AdoptEntry("comics/ltr.lodex", adopted, nullptr, 0, width, nullptr, nullptr,
                                  nullptr));
    // The width given at donation comes back as it was, independent of the texture's own 256
    // pixels.
    EXPECT_EQ(width, 180u);
    ASSERT_TRUE(adopted && adopted->IsReady());
    EXPECT_EQ(adopted->GetMetaData().width, 256);
}

}  // namespace
