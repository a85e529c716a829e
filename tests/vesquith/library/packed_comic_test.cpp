// A comic packed by kivcomic from a description of its own: the library reads the title,
// series, issue, publisher and reading direction the description gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "App/LocaleManager.h"
#include "App/MediaItem.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

// Loads a finished archive, read from disk, through a MediaItem and compares the record with the
// texts expected from the comic's description. The texture and locale managers must exist before
// the item loads.
class PackedComicTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
    }
    // The item goes before the managers it was loaded through, and the base fixture last.
    void TearDown() override {
        item.reset();
        manager.reset();
        locales.reset();
        textures.reset();
        ArchiveFixture::TearDown();
    }
    std::string Localised(const char* key) {
        char buffer[256] = {};
        String out(buffer, sizeof buffer);
        locales->Lookup(FwHashedString(key), out, item->GetMetadata().m_locale, kLanguageNone);
        return buffer;
    }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<MediaItem> item = std::make_unique<MediaItem>();
};

TEST_F(PackedComicTest, TheLibraryShowsWhatTheComicsDescriptionSays) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation.
    std::ifstream in(KIV_PACKED_COMIC, std::ios::binary);
    const kivlodex::Bytes packed{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    // A file that cannot be opened gives an empty buffer, so the test stops here and not later
    // with a puzzling load error.
    ASSERT_FALSE(packed.empty());
    item->Initialise(Write("harbour.lodex", packed).c_str(), nullptr);
    ASSERT_TRUE(item->Load());
    const MetadataInfo& record = item->GetMetadata();
    // The ampersand must come back as one plain character.
    EXPECT_EQ(Localised(record.m_itemTag), "Harbour Lights & Shadows");
    EXPECT_EQ(Localised(record.m_seriesTag), "Night Harbour");
    EXPECT_EQ(record.m_seriesNumber, 7);
    EXPECT_STREQ(record.m_publisher, "Quayside Press");
    // The path carries the name the archive was written under here, harbour.lodex.
    EXPECT_STREQ(record.m_launchData, "comic:harbour.lodex/media1.bin");
    // Load brings in the cover too; no separate LoadCover call is made.
    EXPECT_TRUE(item->HasCover());
}

}  // namespace
