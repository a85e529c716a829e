// A shown frame of the reader's pictures: a comic tile, a JPEG and a PNG loaded by name, and a
// line of the default font, drawn through the graphics and read back from the display.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "Fonts/FontManager.h"
#include "Graphics/Graphics.h"
#include "Graphics/GraphicsGlyphCanvas.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "memory_loader.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr unsigned kWhite = 0xFFFFFFFF;

std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(KIV_TEXTURE_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ReaderFrameTest, PicturesLoadedByNameAndDefaultFontTextShowInTheFrame) {
    MemManager memory;
    ASSERT_TRUE(Thread::InitialiseEnvironment());
    TextureCache cache;
    Graphics graphics;
    ASSERT_TRUE(graphics.Initialise());
    GraphicsGlyphCanvas::Install();
    ResourceManager resources;
    TextureDecoder decoder;
    ASSERT_TRUE(decoder.Initialise());
    testing_support::MemoryLoader files;
    for (const char* name : {"tile.sdx1", "cover.jpg", "cover.png"}) files.Add(name, Fixture(name));
    auto loader = std::make_unique<AsyncLoader>(&files);
    auto textures = std::make_unique<TextureManager>();
    auto fonts = std::make_unique<FontManager>();

    struct Placed {
        const char* name;
        int left, top, width, height;  // on the screen, as the picture's visible size
        TexturePtr texture;
    } pictures[] = {{"tile.sdx1", 0, 0, 128, 64, {}},
                    {"cover.jpg", 140, 0, 160, 120, {}},
                    {"cover.png", 310, 0, 96, 80, {}}};
    for (Placed& p : pictures) p.texture = textures->Request(p.name, 0, nullptr, 0);
    graphics.BeginFrame();
    for (Placed& p : pictures) {
        p.texture->WaitForLoad();
        ASSERT_TRUE(p.texture->IsReady()) << p.name;
        TextureMetaData const& meta = p.texture->GetMetaData();
        graphics.SetTexture(p.texture);
        graphics.DrawTexturedRectangle(
            FwPoint(float(p.left), float(p.top), 0),
            FwPoint(float(p.left + p.width), float(p.top + p.height), 0), FwVector2(0, 0),
            FwVector2(float(p.width) / float(meta.width), float(p.height) / float(meta.height)),
            kWhite, true);
    }
    Font* font = fonts->GetDefaultFont();
    ASSERT_TRUE(font->IsReady());
    // Print positions are measured up from the bottom of the screen: the baseline 40 up.
    font->PrintAt(20, 40, kWhite, String("Hello, reader", 14), FontDef::kLeft,
                  FontDef::kTopUnchanged, -1);
    graphics.EndFrame();
    GraphicsGlyphCanvas::Uninstall();
    graphics.Terminate();  // every queued flip is shown first

    std::vector<uint8_t> frame(480 * 272 * 4);
    KivUInt32 width = 0, height = 0;
    ASSERT_EQ(kivTestCopyShownFrame(frame.data(), frame.size(), &width, &height), 0);
    ASSERT_EQ(width, 480u);
    auto shown = [&](int x, int y) { return &frame[(size_t(y) * 480 + size_t(x)) * 4]; };
    // Each picture shows its own pixels where it was drawn.
    for (const Placed& p : pictures) {
        SCOPED_TRACE(p.name);
        TextureMetaData const& meta = p.texture->GetMetaData();
        for (auto [x, y] :
             {std::pair{p.width / 4, p.height / 4}, std::pair{p.width / 2, p.height / 2}}) {
            const uint8_t* texel =
                reinterpret_cast<const uint8_t*>(meta.data) + (size_t(y) * meta.width + x) * 4;
            const uint8_t* pixel = shown(p.left + x, p.top + y);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], texel[c], 3) << x << "," << y;
        }
    }
    // The text, in rows 272 - 40 - 12 to 272 - 40 + 4 from the top: bright pixels in its line,
    // none past its end.
    int lit = 0, beyond = 0;
    for (int y = 220; y < 236; ++y) {
        for (int x = 20; x < 120; ++x) lit += shown(x, y)[0] > 128;
        for (int x = 200; x < 300; ++x) beyond += shown(x, y)[0] > 0;
    }
    EXPECT_GT(lit, 60);
    EXPECT_EQ(beyond, 0);

    fonts.reset();
    textures.reset();
    loader.reset();
    decoder.Terminate();
}

}  // namespace
