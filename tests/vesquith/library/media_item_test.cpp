// Media items over packed archives in a device folder: registration only for the length of a
// load, the metadata and the cover it names, and what an item keeps across a reset.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "App/LanguageHandler.h"
#include "App/LocaleManager.h"
#include "App/MediaItem.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

using archive_manager_test::Pack;

// A DXT3 file of one block per 4 x 4 pixels.
kivlodex::Bytes Dxt3File(uint32_t side) {
    uint32_t blocks = (side / 4) * (side / 4);
    kivlodex::Bytes bytes(16 + blocks * 16, 0);
    std::memcpy(bytes.data(), "DXT3", 4);
    uint32_t words[3] = {side, side, blocks * 16};
    std::memcpy(bytes.data() + 4, words, sizeof words);
    return bytes;
}

kivlodex::Bytes Text(const std::string& text) {
    return kivlodex::Bytes(text.begin(), text.end());
}

std::string Metadata(const char* firstThumb) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<metadata><iteminfo><internal version="0.21" sdkversion="1.0"/>
<launch data="comic:night.lodex/media1.bin"/>
<thumb><image name=")") +
           firstThumb +
           R"(" quality="hd" tile_width="256" tile_height="256" img_width="180"/></thumb>
<item typetag="type_comic" displaytag="title_night"/><series tag="series_night" number="4"/>
</iteminfo><localisation><languages supported="en-GB" num="1" keys="1"/><table lang="en-GB">
<entry key="title_night" value="The Long Night"/></table></localisation></metadata>)";
}

class MediaItemTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
        // The two covers differ in size, so a loaded cover tells which file it came from.
        comic = Write("night.lodex", Pack({{"metadata.xml", Text(Metadata("cover_hd.dxt3")), false},
                                           {"cover_sd.dxt3", Dxt3File(8), true},
                                           {"cover_hd.dxt3", Dxt3File(16), true}}));
    }
    void TearDown() override {
        item.reset();
        manager.reset();
        locales.reset();
        textures.reset();
        ArchiveFixture::TearDown();
    }
    int CoverWidth() const { return item->GetCover()->GetMetaData().width; }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<MediaItem> item = std::make_unique<MediaItem>();
    std::string comic;
};

TEST_F(MediaItemTest, LoadReadsMetadataThenTheCoverItNamesAndUnregistersAgain) {
    item->Initialise(comic.c_str(), nullptr);
    ASSERT_TRUE(item->Load());
    EXPECT_TRUE(item->IsReady());
    EXPECT_FALSE(item->IsOpened());  // registered for the load only
    EXPECT_EQ(item->GetArchiveInfo().m_format, ArchiveInfo::kFormatComic);
    EXPECT_STREQ(item->GetMetadata().m_launchData, "comic:night.lodex/media1.bin");
    EXPECT_EQ(item->GetMetadata().m_seriesNumber, 4);
    // No language in the document: the default language's.
    EXPECT_STREQ(item->GetMetadata().m_language, LanguageHandler::GetDefaultLanguage().code);
    EXPECT_EQ(CoverWidth(), 16);  // the metadata's first thumb, not "cover_sd.dxt3"
    EXPECT_STREQ(item->GetArchiveName(), "night.lodex");
}

TEST_F(MediaItemTest, CoverAloneIsTheStandardOneAndAnOpenedArchiveStaysOpen) {
    item->Initialise(comic.c_str(), nullptr);
    ASSERT_EQ(item->Open(), 0);
    const int id = item->GetArchiveId();
    ASSERT_TRUE(item->LoadCover());
    EXPECT_EQ(CoverWidth(), 8);
    EXPECT_FALSE(item->IsPopulated());
    EXPECT_TRUE(item->LoadMetadata());
    EXPECT_TRUE(item->IsOpened());
    EXPECT_EQ(item->GetArchiveId(), id);
    EXPECT_TRUE(manager->IsRegisteredArchiveId(id));
    EXPECT_EQ(item->Close(), 0);
    EXPECT_FALSE(item->IsOpened());
    EXPECT_FALSE(manager->IsRegisteredArchiveId(id));
}

TEST_F(MediaItemTest, FailuresLeaveTheItemUnpopulatedButKeepItsPath) {
    struct Row {
        const char* what;
        std::string path;
    };
    const std::string broken =
        Write("broken.lodex", Pack({{"metadata.xml", Text("<metadata><iteminfo>"), false},
                                    {"cover_sd.dxt3", Dxt3File(8), true}}));
    const std::string notAnArchive = Write("plain.lodex", Text("not an archive at all"));
    const Row rows[] = {{"empty path", ""},
                        {"missing file", "archivemgr_none/missing.lodex"},
                        {"not an archive", notAnArchive},
                        {"broken metadata", broken}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MediaItem failing;
        failing.Initialise(row.path.c_str(), nullptr);
        EXPECT_FALSE(failing.Load());
        EXPECT_FALSE(failing.IsPopulated());
        EXPECT_FALSE(failing.IsOpened());
        EXPECT_EQ(std::string(failing.GetArchivePath()), row.path);
    }
}

TEST_F(MediaItemTest, ResetEmptiesTheItemButKeepsItsShowLanguageFlag) {
    item->Initialise(comic.c_str(), nullptr);
    item->SetShowLanguage(true);
    ASSERT_TRUE(item->Load());
    item->Reset();
    EXPECT_FALSE(item->HasArchiveName());
    EXPECT_FALSE(item->IsPopulated());
    EXPECT_FALSE(item->HasCover());
    EXPECT_EQ(item->GetMetadata().m_thumbs, nullptr);
    item->Initialise(comic.c_str(), nullptr);
    ASSERT_TRUE(item->LoadMetadata());
    EXPECT_TRUE(item->GetMetadata().m_showLanguage);

    ArchiveInfo unknown;
    item->SetArchiveInfo(unknown);  // type unknown: fetched again by the next load
    EXPECT_FALSE(item->RetrieveMediaInfo());
    EXPECT_TRUE(item->LoadMediaInfo());
    EXPECT_EQ(item->GetArchiveInfo().m_format, ArchiveInfo::kFormatComic);

    item->Initialise("nested/dir/a.lodex", nullptr);
    EXPECT_STREQ(item->GetArchiveName(), "a.lodex");
    item->Initialise("a.lodex", nullptr);
    EXPECT_STREQ(item->GetArchiveName(), "a.lodex");
}

// Covers are shared: a carousel row or the resume thumbnail keeps its copy while the item is
// filled with another comic or goes. The copy's data and record still go back through the
// allocator they came from (a freed one would be a use after free here).
TEST_F(MediaItemTest, ACoverOutlivesTheReuseAndTheEndOfItsItem) {
    struct Row {
        const char* what;
        void (*letGo)(std::unique_ptr<MediaItem>& item, const std::string& comic);
    };
    const Row rows[] = {
        {"filled again",
         [](std::unique_ptr<MediaItem>& item, const std::string& comic) {
             item->Initialise(comic.c_str(), nullptr);
         }},
        {"reset and filled again",
         [](std::unique_ptr<MediaItem>& item, const std::string& comic) {
             item->Reset();
             item->Initialise(comic.c_str(), nullptr);
         }},
        {"destroyed", [](std::unique_ptr<MediaItem>& item, const std::string&) { item.reset(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        item = std::make_unique<MediaItem>();
        item->Initialise(comic.c_str(), nullptr);
        ASSERT_TRUE(item->Load());
        TexturePtr kept = item->GetCover();
        ASSERT_TRUE(kept && kept->IsReady() && kept->Data());
        Allocator* allocator = kept->Data()->GetDataAllocator();
        ASSERT_NE(allocator, nullptr);
        row.letGo(item, comic);
        // The allocator is still the one the item loaded with, and still answers.
        EXPECT_STREQ(allocator->GetName(), "MediaItemLoadDefaultAlloc");
        EXPECT_EQ(kept->GetMetaData().width, 16u);
        // A new load while the copy is held cannot be given the same allocator: a freed one's
        // place would be taken by the next.
        if (!item) item = std::make_unique<MediaItem>();
        item->Reset();
        item->Initialise(comic.c_str(), nullptr);
        ASSERT_TRUE(item->Load());
        EXPECT_NE(item->GetCover()->Data()->GetDataAllocator(), allocator);
        kept.Reset();
    }
}

// A comic packed by kivcomic from a description of its own (build-time pages, one landscape):
// the library reads the title, series, issue and publisher the description gives.
TEST_F(MediaItemTest, APackedComicShowsWhatItsDescriptionSays) {
    std::ifstream in(KIV_PACKED_COMIC, std::ios::binary);
    const kivlodex::Bytes packed{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    ASSERT_FALSE(packed.empty());
    item->Initialise(Write("harbour.lodex", packed).c_str(), nullptr);
    ASSERT_TRUE(item->Load());
    const MetadataInfo& record = item->GetMetadata();
    auto localised = [&](const char* key) {
        char buffer[256] = {};
        String out(buffer, sizeof buffer);
        locales->Lookup(FwHashedString(key), out, record.m_locale, kLanguageNone);
        return std::string(buffer);
    };
    EXPECT_EQ(localised(record.m_itemTag), "Harbour Lights & Shadows");
    EXPECT_EQ(localised(record.m_seriesTag), "Night Harbour");
    EXPECT_EQ(record.m_seriesNumber, 7);
    EXPECT_STREQ(record.m_publisher, "Quayside Press");
    EXPECT_STREQ(record.m_launchData, "comic:harbour.lodex/media1.bin");
    EXPECT_TRUE(item->HasCover());
}

}  // namespace
