// Textures and fonts requested from an archive: each waits for its queued load and becomes
// ready when the worker completes it.
#include <atomic>

#include "../fonts/font_files.h"
#include "vesquith/archive_manager/archive_fixture.h"

// Packs a small archive, registers it with the fixture's manager and requests textures and fonts
// from it by file name. Each accepted request returns an object at once; the test blocks in
// WaitForLoad and only then checks whether the object is ready or has failed. Texture completions
// come back through a callback that records its user value and a count in two atomics, while fonts
// are checked through their own request ids.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

using archive_manager_test::Pack;

// A 4 x 4 DXT1 file of one colour.
kivlodex::Bytes Dxt1File(uint16_t colour) {
    // The header is the four letters and then 4, 4 and 8 as little-endian 32-bit words; the 8 is
    // the byte count of the single block that follows.
    kivlodex::Bytes bytes = {'D', 'X', 'T', '1', 4, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0};
    // The index bytes come before the two colours. 0x55 is 01 01 01 01 in binary, so each texel
    // picks the second colour: 0x07E0 is written as E0 07 after a first colour of zero.
    for (uint8_t b : {0x55, 0x55, 0x55, 0x55, 0, 0, int(colour & 0xFF), int(colour >> 8)})
        bytes.push_back(uint8_t(b));
    return bytes;
}

std::atomic<int> g_completions{0};
std::atomic<unsigned> g_user{0};
void Completed(unsigned user) {
    // The user value is stored before the count goes up, so whoever sees the new count also sees
    // the value that belongs to it.
    g_user = user;
    ++g_completions;
}

class ArchiveTextureRequestTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        fonttest::ConfigWriter config(15, 0);
        config.Add({'A', 9, 0, 0, 4, 6, true, {}, 0.25f, 0.5f, 0.5f, 0.75f});
        kivlodex::Bytes archive = Pack({{"tile.dxt1", Dxt1File(0x07E0), false},
                                        {"menu.fnt", config.Finish(), false},
                                        {"menu_b.dds", fonttest::Sheet(16, 16), true},
                                        {"lonely.fnt", config.Finish(), true}});
        id = manager->Register(0, Write("ui.lodex", archive).c_str(), nullptr, true);
        ASSERT_GT(id, 0);
        textures = std::make_unique<TextureManager>();
        fonts = std::make_unique<FontManager>();
        // The counter is a global that outlives each test, so it starts again from zero here.
        g_completions = 0;
    }
    void TearDown() override {
        manager.reset();  // every queued load ends first
        fonts.reset();
        textures.reset();
        ArchiveFixture::TearDown();
    }
    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<FontManager> fonts;
    int id = -1;
};

TEST_F(ArchiveTextureRequestTest, ATextureBecomesReadyWhenItsLoadCompletes) {
    const struct {
        const char* name;
        bool ready;
    } cases[] = {{"tile.dxt1", true}, {"missing.dxt1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_completions = 0;
        TexturePtr texture =
            manager->RequestTexture(id, c.name, ArchiveManager::kPriority1, nullptr, Completed, 6);
        ASSERT_TRUE(texture);
        texture->WaitForLoad();
        EXPECT_EQ(texture->IsReady(), c.ready);
        // A name the archive lacks still gets a texture and one callback; only IsReady tells the
        // two cases apart.
        EXPECT_EQ(g_completions.load(), 1);
        EXPECT_EQ(g_user.load(), 6u);
        EXPECT_EQ(texture->Data()->GetArchiveRequestId(), -1);  // done
    }
    // Refused requests return null and never call back: an unregistered archive id, an unsupported
    // extension, and an unregistered id given with an explicit format and range.
    g_completions = 0;
    EXPECT_FALSE(manager->RequestTexture(id + 5, "tile.dxt1", ArchiveManager::kPriority1, nullptr,
                                         Completed, 0));
    EXPECT_FALSE(
        manager->RequestTexture(id, "tile.bmp", ArchiveManager::kPriority1, nullptr, Completed, 0));
    EXPECT_FALSE(manager->RequestTexture(id + 5, Texture::kDxt1, 24, 0, IStreamer::kSeekBegin,
                                         ArchiveManager::kPriority1, nullptr, Completed, 0));
    EXPECT_EQ(g_completions.load(), 0);
}

TEST_F(ArchiveTextureRequestTest, AFontWaitsForBothOfItsFiles) {
    // The caller owns the font that comes back.
    std::unique_ptr<Font> font(
        manager->RequestFont(id, "menu.fnt", nullptr, ArchiveManager::kPriority2, nullptr));
    ASSERT_TRUE(font);
    font->WaitForLoad();
    EXPECT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetLineHeight(), 15);
    // The right edge is pulled in by one texel of the 16-wide sheet: 0.5 - 0.0625 = 0.4375.
    EXPECT_FLOAT_EQ(font->GetCharacters().at('A').u[1], 0.5f - 1 / 16.0f);
    EXPECT_EQ(font->GetConfigRequestId(), -1);
    EXPECT_EQ(font->GetTexRequestId(), -1);

    std::unique_ptr<Font> lonely(
        manager->RequestFont(id, "lonely.fnt", nullptr, ArchiveManager::kPriority2, nullptr));
    ASSERT_TRUE(lonely);
    lonely->WaitForLoad();  // its sheet is missing: it ends failed
    EXPECT_FALSE(lonely->IsReady());
    EXPECT_TRUE(lonely->Sheet()->HasLoadFailed());
    EXPECT_EQ(
        manager->RequestFont(id + 5, "menu.fnt", nullptr, ArchiveManager::kPriority2, nullptr),
        nullptr);
    // A name with no dot has no extension and is refused.
    EXPECT_EQ(manager->RequestFont(id, "fnt", nullptr, ArchiveManager::kPriority2, nullptr),
              nullptr);
}

}  // namespace
