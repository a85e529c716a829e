// A scripted page drawn into frames: its text shows inside the draw region where it has
// scrolled to, and an item above the region is not drawn.
#include <gtest/gtest.h>
#include <kiv/display.h>
#include <kiv/testing.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/LocaleManager.h"
#include "App/SimpleMediaViewer.h"
#include "Fonts/FontManager.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Graphics/Graphics.h"
#include "Graphics/GraphicsPlatform.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "UiSystem/source/UiResources.h"

namespace {

// Every resource of the UI is the engine's default font.
class FontResources : public UiResources::IManager,
                      public UiResources::IFactory,
                      public UiResources::IResource {
public:
    // Whatever id or path the UI asks for, the one object answers as resource, factory and
    // manager. It belongs to the test's stack, so dropping or releasing it must do nothing.
    UiResources::IResource* CreateResource(const char*, const char*) override { return this; }
    void DropResource(UiResources::IResource*) override {}
    UiResources::IManager* CreateManager() const override {
        return const_cast<FontResources*>(this);
    }
    void ReleaseManager(UiResources::IManager*) const override {}
    bool Load() override { return true; }
    void Flush() override {}
    void* Get() override { return font; }
    // Not owned: the test sets it from the font manager before the UI is initialised, and the
    // manager must outlive its use.
    Font* font = nullptr;
};

// Gadgets get no renderer from this factory, and a frame here holds just what the page's own
// Render draws.
class NoRenderers : public UiSystem::IGadgetRendererFactory {
public:
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char*) const override { return nullptr; }
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer*) const override {}
    void UpdateAnimations() const override {}
};

// The script relies on these ids: its fonts name "fnt", and the page is attached to "CoreView".
// The path can be anything, since FontResources ignores it.
constexpr const char kUi[] = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
  <gadget id="CoreView" type="view"><resource id="fnt" type="font" path="f"/></gadget>
  </gadgets></uisystem>)";

// Rows of the frame (from the top) with lit pixels, and the lit columns' range.
struct Lit {
    // A firstRow of -1 means nothing was lit. firstColumn starts one past the last column, 479, so
    // that the first lit pixel lowers it.
    int firstRow = -1, lastRow = -1, firstColumn = 480, lastColumn = -1;
};

// Frames ended, and frames the display thread has put on the screen (it flips them later).
int g_framesEnded = 0;
// Atomic because the display thread raises it while the test's thread polls it; g_framesEnded
// stays on the test's thread.
std::atomic<int> g_framesShown{0};

// The host's table with one entry wrapped. The count rises after the real call has returned, so a
// counted frame has already been handed to the display.
GraphicsPlatform CountingGraphics() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivDisplaySetFrameBuf = [](const void* base, KivUInt32 pitch, KivUInt32 format,
                                     KivInt32 timing) {
        const KivInt32 result = kivDisplaySetFrameBuf(base, pitch, format, timing);
        ++g_framesShown;
        return result;
    };
    return table;
}
const GraphicsPlatform g_countingGraphics = CountingGraphics();

Lit DrawAndRead(SimpleMediaViewer& page) {
    Graphics* graphics = Graphics::ms_pSingleton;
    graphics->BeginFrame();
    // Opaque black leaves the colour channels at zero, so a bright pixel can only come from the
    // page.
    graphics->Clear(0xFF000000u);
    page.Render();
    graphics->EndFrame();
    // Counted before the wait, which compares the two counters. The wait is bounded, so a frame
    // that never arrives cannot hang the test.
    ++g_framesEnded;
    // The frame is read once the display thread has flipped it onto the screen.
    for (int i = 0; i < 10000 && g_framesShown.load() < g_framesEnded; ++i) Thread::Delay(500);
    kivTestStepVblanks(1);
    std::vector<uint8_t> frame(480 * 272 * 4);
    KivUInt32 width = 0, height = 0;
    Lit lit;
    // The scan below assumes rows of 480 pixels; without such a frame the result stays at "nothing
    // lit".
    if (kivTestCopyShownFrame(frame.data(), frame.size(), &width, &height) != 0 || width != 480)
        return lit;
    // One channel is enough to find light text. Pixel x 100, y 40 starts at byte (40 * 480 + 100)
    // * 4 = 77200.
    for (int y = 0; y < 240; ++y)  // above the prompt
        for (int x = 0; x < 480; ++x)
            if (frame[(size_t(y) * 480 + size_t(x)) * 4] > 128) {
                // Rows are visited from the top, so the first hit fixes firstRow and the latest is
                // lastRow. Columns start again in each row and need min and max.
                if (lit.firstRow < 0) lit.firstRow = y;
                lit.lastRow = y;
                lit.firstColumn = std::min(lit.firstColumn, x);
                lit.lastColumn = std::max(lit.lastColumn, x);
            }
    return lit;
}

TEST(PageFrameTest, TextIsDrawnWhereItHasScrolledToAndOnlyInsideTheRegion) {
    kivTestReset();
    // Installed before the graphics start, so that the flips DrawAndRead waits for go through the
    // counting entry.
    GraphicsPlatform::Set(&g_countingGraphics);
    // The counters outlive a test run, and a leftover shown count would end the wait too early.
    g_framesEnded = g_framesShown = 0;
    TextureCache cache;
    Graphics graphics;
    ASSERT_TRUE(graphics.Initialise());
    ResourceManager resourceManager;
    TextureDecoder decoder;
    ASSERT_TRUE(decoder.Initialise());
    // Held by pointer so that both can be destroyed by hand before the decoder and graphics are
    // terminated.
    auto textures = std::make_unique<TextureManager>();
    auto fonts = std::make_unique<FontManager>();
    FontResources resources;
    resources.font = fonts->GetDefaultFont();
    ASSERT_TRUE(resources.font && resources.font->IsReady());
    {
        // This scope ends the frontend and its UI while the fonts and textures they use still
        // exist.
        FrontendManager frontend;
        NoRenderers renderers;
        UiSystem::UiManager* ui = frontend.GetUiManager();
        Memory::MemoryPoolID pool;
        ASSERT_TRUE(pool.SetPool(MemManager::ms_pSingleton->GetUiPool()));
        ASSERT_EQ(ui->Initialise(pool, &resources, UiSystem::kControlModelFocus), 0);
        // Parse takes a writable buffer, so it gets a copy of the constant, which lives until
        // after the UI's shutdown.
        std::string text = kUi;
        ASSERT_EQ(ui->Parse(text.data(), unsigned(text.size()), &renderers, nullptr), 0);

        std::string texts =
            R"(<metadata><localisation><languages supported="en-GB" num="1" keys="1"/>
          <table lang="en-GB"><entry key="page_prompt" value="H"/></table></localisation></metadata>)";
        Locale* locale = frontend.GetLocaleManager()->Add(LocaleManager::kStatic, texts.data(),
                                                          int(texts.size()), nullptr);
        ASSERT_NE(locale, nullptr);
        // The region is x 100 to 300, y 40 to 190 from the top; the prompt sits below it.
        auto load = [&](SimpleMediaViewer& page, const std::string& start) {
            // Only the start height differs between the two pages. The title's two words of 20
            // letters give the line a place to wrap.
            std::string script =
                R"(<simple_media_config><settings><draw_region x="100" y="40" w="200" h="150"/>)"
                R"(<start_height value=")" +
                start +
                R"("/><scroll disabled="yes"/><fonts titles="fnt" names="fnt"/>)"
                R"(<prompt key="page_prompt" x="0" y="250"/></settings><items>)"
                R"(<item type="title" value="HHHHHHHHHHHHHHHHHHHH HHHHHHHHHHHHHHHHHHHH"/>)"
                "</items></simple_media_config>";
            // The parser and script text end with this lambda, before the page is drawn.
            FpXmlParser parser;
            EXPECT_TRUE(parser.SetXmlData(script.data(), unsigned(script.size()), false));
            EXPECT_TRUE(page.InitialiseRenderer(512));
            EXPECT_TRUE(page.InitialiseScript(parser, locale, "CoreView"));
            page.Begin();
            // The updates must come before drawing: text still faint would stay under the scan's
            // threshold of 128.
            for (int frame = 0; frame < 70; ++frame) page.Update();  // faded in
        };
        {
            // Each page has its own block, so it is gone before the next one loads and before the
            // locale and UI are taken down.
            SimpleMediaViewer page;
            load(page, "-60");
            const Lit lit = DrawAndRead(page);
            // A range allows for the glyphs' own spacing; all of it lies inside the region, whose
            // top is row 40.
            EXPECT_GE(lit.firstRow, 55);
            EXPECT_LE(lit.firstRow, 70);
            EXPECT_GE(lit.firstColumn, 100);
            EXPECT_LT(lit.lastColumn, 300);
            // With a first row of 60, something must be lit at row 77 or lower, further than a
            // single line reaches.
            EXPECT_GT(lit.lastRow, lit.firstRow + 16);  // the wrapped second line
        }
        {
            SimpleMediaViewer page;
            load(page, "0");  // the item lies above the region's top
            const Lit lit = DrawAndRead(page);
            // Rows 230 to 239 are allowed because the prompt, placed at 250, may reach up into the
            // scan; the region itself ends at 190.
            EXPECT_TRUE(lit.firstRow < 0 || lit.firstRow >= 230) << lit.firstRow;
        }
        frontend.GetLocaleManager()->Remove(locale);
        ui->Shutdown();
    }
    // Taken down in the reverse of the order they were set up, with the counting table removed
    // once the graphics no longer run.
    fonts.reset();
    textures.reset();
    decoder.Terminate();
    graphics.Terminate();
    GraphicsPlatform::Set(nullptr);
}

}  // namespace
