// Scripted pages: the required settings, the item types and their geometry, wrapping, the
// scroll modes with fades and looping, the vertex pool's bound and a page whose script failed.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "App/FrontendManager.h"
#include "App/SimpleMediaViewer.h"
#include "Fonts/FontManager.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Graphics/Graphics.h"
#include "Input/Input.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "ui_fakes.h"

namespace {

// The pad as a script sets it: presses (the frame a button goes down) and pulses (a press or
// a held button's repeat) for one Update, held buttons and the stick stay.
class ScriptedInput : public Input {
public:
    bool HasPulsed(int32_t id, bool*) override { return pulses.erase(id) > 0; }
    bool IsPressed(int32_t id) const override { return presses.count(id) > 0; }
    bool IsHeld(int32_t id) const override { return held.count(id) > 0; }
    float GetAxisY(int32_t) const override { return stickY; }
    void Press(int32_t id) { presses = pulses = {id}; }
    void Clear() {
        presses.clear();
        pulses.clear();
        held.clear();
        stickY = 0;
    }
    std::set<int32_t> presses, pulses, held;
    float stickY = 0;
};

// "font" resources are the engine's default font, "texture" ones an empty texture.
class EngineResource : public UiResources::IResource {
public:
    explicit EngineResource(void* object) : m_object(object) {}
    bool Load() override { return true; }
    void Flush() override {}
    void* Get() override { return m_object; }

private:
    void* m_object;
};
class EngineResources : public UiResources::IManager, public UiResources::IFactory {
public:
    UiResources::IResource* CreateResource(const char* type, const char* path) override {
        if (std::string(type) == "font") return new EngineResource(font);
        if (std::string(type) == "texture") {
            textures.push_back(
                TexturePtr(TextureManager::ms_pSingleton->CreateTexture(".png"), false));
            return new EngineResource(textures.back().Get());
        }
        (void)path;
        return nullptr;
    }
    void DropResource(UiResources::IResource* resource) override { delete resource; }
    UiResources::IManager* CreateManager() const override {
        return const_cast<EngineResources*>(this);
    }
    void ReleaseManager(UiResources::IManager*) const override {}
    Font* font = nullptr;
    std::vector<TexturePtr> textures;
};

constexpr const char kUi[] = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
  <gadget id="CoreView" type="view">
    <resource id="fntTitle" type="font" path="t"/><resource id="fntName" type="font" path="n"/>
    <resource id="fadeband" type="texture" path="s"/><resource id="logo" type="texture" path="l"/>
  </gadget></gadgets></uisystem>)";

constexpr const char kTexts[] = R"(<metadata><localisation>
  <languages supported="en-GB" num="1" keys="2"/>
  <table lang="en-GB"><entry key="page_prompt" value="Press O to go back"/>
  <entry key="page_thanks" value="With thanks"/></table></localisation></metadata>)";

const std::string kSettings =
    R"(<draw_region x="40" y="20" w="400" h="232"/><start_height value="-50"/>)"
    R"(<scroll speed="1.5" %SCROLL%/><fonts titles="fntTitle" names="fntName"/>)"
    R"(<prompt key="page_prompt" x="10" y="260"/>)";

std::string Script(const std::string& items, const std::string& scroll = "",
                   std::string settings = kSettings) {
    const size_t at = settings.find("%SCROLL%");
    if (at != std::string::npos) settings.replace(at, 8, scroll);
    return "<simple_media_config><settings>" + settings + "</settings><items>" + items +
           "</items></simple_media_config>";
}

class SimpleMediaViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ASSERT_TRUE(decoder.Initialise());
        resources.font = fonts->GetDefaultFont();
        ASSERT_NE(resources.font, nullptr);
        UiSystem::UiManager* ui = frontend.GetUiManager();
        ASSERT_EQ(ui->Initialise(pool, &resources, UiSystem::kControlModelFocus), 0);
        std::string text = kUi;
        ASSERT_EQ(ui->Parse(text.data(), unsigned(text.size()), &renderers, nullptr), 0);
        std::string locale = kTexts;
        texts = frontend.GetLocaleManager()->Add(LocaleManager::kStatic, locale.data(),
                                                 int(locale.size()), nullptr);
        ASSERT_NE(texts, nullptr);
    }
    void TearDown() override {
        page.reset();
        frontend.GetLocaleManager()->Remove(texts);
        frontend.GetUiManager()->Shutdown();
    }
    // A fresh page over the script; false when the script is refused.
    bool Load(const std::string& script, unsigned vertices = 4096, Locale* locale = nullptr) {
        page = std::make_unique<SimpleMediaViewer>();
        EXPECT_TRUE(page->InitialiseRenderer(vertices));
        scriptText = script;
        parser.Reset();
        EXPECT_TRUE(parser.SetXmlData(scriptText.data(), unsigned(scriptText.size()), false));
        return page->InitialiseScript(parser, locale, "CoreView");
    }
    std::vector<const SimpleMediaViewer::Item*> Items() const {
        std::vector<const SimpleMediaViewer::Item*> items;
        for (auto* chunk = page->GetFirstChunk(); chunk; chunk = chunk->next)
            for (unsigned i = 0; i < chunk->count; ++i) items.push_back(&chunk->items[i]);
        return items;
    }
    int FramesUntil(int32_t state, int limit = 5000) {
        for (int frame = 1; frame <= limit; ++frame) {
            page->Update();
            if (page->GetState() == state) return frame;
        }
        return -1;
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    TextureCache cache;
    ResourceManager resourceManager;
    TextureDecoder decoder;
    std::unique_ptr<TextureManager> textureManager = std::make_unique<TextureManager>();
    std::unique_ptr<FontManager> fonts = std::make_unique<FontManager>();
    ScriptedInput input;
    EngineResources resources;
    ui_test::TestRendererFactory renderers;
    FrontendManager frontend;
    Locale* texts = nullptr;
    FpXmlParser parser;
    std::string scriptText;
    std::unique_ptr<SimpleMediaViewer> page;
};

TEST_F(SimpleMediaViewerTest, ScriptsWithoutARequiredSettingOrWithABadItemAreRefused) {
    const std::string name = R"(<item type="name" value="Ada"/>)";
    struct Case {
        const char* what;
        std::string script;
        bool accepted;
    };
    auto without = [&](const std::string& element) {
        std::string settings = kSettings;
        const size_t from = settings.find("<" + element);
        settings.erase(from, settings.find("/>", from) + 2 - from);
        return Script(name, "", settings);
    };
    const Case cases[] = {
        {"complete", Script(name), true},
        {"with align", Script(name, "", kSettings + R"(<align default="left"/>)"), true},
        {"no draw_region", without("draw_region"), false},
        {"no start_height", without("start_height"), false},
        {"no scroll", without("scroll"), false},
        {"no fonts", without("fonts"), false},
        {"no prompt", without("prompt"), false},
        {"prompt key unknown",
         Script(name, "",
                std::string(kSettings).replace(kSettings.find("page_prompt"), 11, "nokey")),
         false},
        {"unknown item type", Script(R"(<item type="video"/>)" + name), false},
        {"empty text", Script(R"(<item type="title" value=""/>)"), false},
        {"lookup not found", Script(R"(<item type="name" lookup="nokey"/>)"), false},
        {"sprite without texture", Script(R"(<item type="sprite" w="8" h="8"/>)"), false},
        {"sprite of a missing resource", Script(R"(<item type="sprite" texture="none"/>)"), false},
        {"not a script", "<credits/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.script), c.accepted);
        EXPECT_EQ(page->GetState(),
                  c.accepted ? SimpleMediaViewer::kStateReady : SimpleMediaViewer::kStateNone);
    }
    // Parsing goes on after a failed item: the later ones are laid out.
    EXPECT_FALSE(
        Load(Script(R"(<item type="video" dy="10"/><item type="name" value="Ada" dy="5"/>)")));
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_GT(Items()[1]->vertexCount, 0);
    EXPECT_GT(page->GetTotalHeight(), 15.0f);
}

TEST_F(SimpleMediaViewerTest, ItemsAreLaidOutDownThePageWithTheirColoursAndTexts) {
    ASSERT_TRUE(
        Load(Script(R"(<item dy="12"/><item type="title" value="Credits" dy="4"/>)"
                    R"(<item type="name" lookup="page_thanks" col="0xFF00FF00"/>)"
                    R"(<item type="sprite" texture="logo" w="64" h="32" dy="8" u1="0.5" v1="1"/>)"),
             4096, texts));
    const auto items = Items();
    ASSERT_EQ(items.size(), 4u);
    const float lineHeight = float(resources.font->GetLineHeight());
    EXPECT_EQ(items[0]->vertexCount, 0);  // no type: only its dy
    EXPECT_FLOAT_EQ(items[0]->advance, 12);
    EXPECT_FLOAT_EQ(items[1]->top, 12);
    EXPECT_FLOAT_EQ(items[1]->advance, 4 + lineHeight);
    EXPECT_EQ(items[1]->colour, 0xFFBBBBBBu);
    EXPECT_EQ(items[1]->vertexCount, 2 * 7);
    EXPECT_EQ(items[2]->colour, 0xFF00FF00u);
    EXPECT_EQ(items[2]->vertexCount, 2 * 10);  // "With thanks" from the given locale; no space
    const SimpleMediaViewer::Item& sprite = *items[3];
    const float top = 12 + 4 + 2 * lineHeight;
    EXPECT_FLOAT_EQ(sprite.top, top);
    EXPECT_FLOAT_EQ(sprite.advance, 8 + 32);
    ASSERT_EQ(sprite.vertexCount, 2);
    EXPECT_FLOAT_EQ(sprite.vertices[0].x, 240 - 32);  // centred in the region 40..440
    EXPECT_FLOAT_EQ(sprite.vertices[1].x, 240 + 32);
    EXPECT_FLOAT_EQ(sprite.vertices[0].y, 272 - top);
    EXPECT_FLOAT_EQ(sprite.vertices[1].y, 272 - top - 32);
    EXPECT_FLOAT_EQ(sprite.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(page->GetTotalHeight(), top + 40);
    EXPECT_EQ(page->GetPromptVertexCount(), 2u * 14);  // the prompt's letters

    // Centred text starts left of the centre by half its width; left-aligned at the region's
    // left edge; "right" places it as "centre" does.
    std::vector<float> starts;
    for (const char* align : {"centre", "left", "right"}) {
        ASSERT_TRUE(Load(Script(R"(<item type="name" value="Ada"/>)", "",
                                kSettings + "<align default=\"" + align + "\"/>")));
        starts.push_back(Items()[0]->vertices[0].x);
    }
    EXPECT_LT(starts[0], 240);
    EXPECT_GT(starts[0], 200);
    EXPECT_NEAR(starts[1], 40, 2);
    EXPECT_FLOAT_EQ(starts[2], starts[0]);
}

TEST_F(SimpleMediaViewerTest, LongTextIsWrappedAtSpacesAndLineFeedsFromTheRegionsLeftEdge) {
    const std::string words =
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda "
        "mu nu xi omicron pi rho sigma tau upsilon phi chi psi omega";
    const std::string longWord(120, 'w');
    ASSERT_TRUE(Load(Script("<item type=\"name\" value=\"" + words + "\"/>" +
                            "<item type=\"name\" value=\"a " + longWord + " b\"/>")));
    const auto items = Items();
    const float lineHeight = float(resources.font->GetLineHeight());
    // Every line starts at the region's left edge; the text's lines follow each other.
    // Glyphs sit at their own heights within a line: a line is a band of the line height.
    auto lineStarts = [lineHeight](const SimpleMediaViewer::Item& item) {
        std::map<int, float> starts;  // line -> leftmost x
        for (int i = 0; i < item.vertexCount; i += 2) {
            const int line = int((272 - item.vertices[i].y) / lineHeight);
            auto [at, fresh] = starts.emplace(line, item.vertices[i].x);
            if (!fresh) at->second = std::min(at->second, item.vertices[i].x);
        }
        return starts;
    };
    const auto first = lineStarts(*items[0]);
    ASSERT_GE(first.size(), 2u);
    for (const auto& [line, x] : first) EXPECT_NEAR(x, 40, 4) << line;
    EXPECT_FLOAT_EQ(items[0]->advance, lineHeight * float(first.size()));
    for (int i = 0; i < items[0]->vertexCount; i += 2)
        EXPECT_LE(items[0]->vertices[i + 1].x, 440 + 1);
    // The word wider than the region is written on a line of its own.
    EXPECT_EQ(lineStarts(*items[1]).size(), 3u);

    // A line feed breaks the line.
    ASSERT_TRUE(
        Load(Script("<item type=\"name\" value=\"" + words.substr(0, 11) + "\n" + words + "\"/>")));
    const auto forced = lineStarts(*Items()[0]);
    ASSERT_GE(forced.size(), 3u);
}

TEST_F(SimpleMediaViewerTest, ThePageFadesInScrollsFadesOutAndLoopsInEachMode) {
    const std::string items = R"(<item type="name" value="Ada" dy="100"/>)";
    ASSERT_TRUE(Load(Script(items)));
    EXPECT_EQ(page->GetScrollMode(), SimpleMediaViewer::kScrollAuto);
    page->Begin();
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), -50);
    EXPECT_EQ(FramesUntil(SimpleMediaViewer::kStateScrolling), 64);  // 4 a frame up to 255
    EXPECT_EQ(page->GetAlpha(), 255);
    const int scrolled = FramesUntil(SimpleMediaViewer::kStateFadeOut);
    const float distance = page->GetTotalHeight() + 50;
    EXPECT_NEAR(scrolled, distance / 0.6666667f, 2);
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), page->GetTotalHeight());
    EXPECT_EQ(FramesUntil(SimpleMediaViewer::kStateEnded), 64);
    page->Update();  // the page starts over
    EXPECT_EQ(page->GetState(), SimpleMediaViewer::kStateFadeIn);
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), -50);

    // By hand: down scrolls fast, the stick beats the buttons, and it stops at the start.
    page->Begin();
    FramesUntil(SimpleMediaViewer::kStateScrolling);
    input.held = {4};
    page->Update();
    EXPECT_NEAR(page->GetScrollOffset(), -50 + 3.3333335f, 1e-4);
    input.stickY = -1.0f;
    page->Update();
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), -50);
    input.Clear();

    // Mode 1 starts paused; the toggle starts it.
    ASSERT_TRUE(Load(Script(items, R"(bydefault="no")")));
    EXPECT_EQ(page->GetScrollMode(), SimpleMediaViewer::kScrollOnRequest);
    page->Begin();
    EXPECT_TRUE(page->IsPaused());
    FramesUntil(SimpleMediaViewer::kStateScrolling);
    page->Update();
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), -50);
    input.Press(10);
    page->Update();
    input.presses.clear();
    EXPECT_FALSE(page->IsPaused());
    EXPECT_GT(page->GetScrollOffset(), -50);

    // Paused and scrolled by hand to the end, it stays there without fading out.
    input.Press(1);
    page->Update();
    input.presses.clear();
    EXPECT_TRUE(page->IsPaused());
    input.held = {4};
    for (int i = 0; i < 200; ++i) page->Update();
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), page->GetTotalHeight());
    EXPECT_EQ(page->GetState(), SimpleMediaViewer::kStateScrolling);
    input.Clear();

    // Mode 2 never moves and never fades out.
    ASSERT_TRUE(Load(Script(items, R"(bydefault="yes" disabled="yes")")));
    EXPECT_EQ(page->GetScrollMode(), SimpleMediaViewer::kScrollDisabled);
    page->Begin();
    input.held = {4};
    EXPECT_EQ(FramesUntil(SimpleMediaViewer::kStateFadeOut, 1000), -1);
    EXPECT_FLOAT_EQ(page->GetScrollOffset(), -50);
}

// The page is opened by a press of cross on the options screen, which is still held when the
// page runs its first frames: it scrolls by itself all the same, and only a new press, not the
// held button's repeats, pauses it.
TEST_F(SimpleMediaViewerTest, TheButtonThatOpenedThePageDoesNotPauseIt) {
    ASSERT_TRUE(Load(Script(R"(<item type="name" value="Ada" dy="100"/>)")));
    page->Begin();
    FramesUntil(SimpleMediaViewer::kStateScrolling);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        input.held = {10};
        input.pulses = {10};  // the first query of a held button, then its repeats
        page->Update();
        ASSERT_FALSE(page->IsPaused());
    }
    EXPECT_GT(page->GetScrollOffset(), -50);
    input.Clear();
    input.Press(10);
    page->Update();
    EXPECT_TRUE(page->IsPaused());
}

TEST_F(SimpleMediaViewerTest, ALastItemWithANegativeStepEndsTheScrollBeforeItHasPassed) {
    ASSERT_TRUE(Load(Script(R"(<item type="name" value="Ada" dy="60"/>)"
                            R"(<item type="sprite" texture="logo" w="10" h="40" dy="-30"/>)")));
    const auto items = Items();
    EXPECT_LT(page->GetTotalHeight(), items[1]->top + 40);
    page->Begin();
    FramesUntil(SimpleMediaViewer::kStateFadeOut);
    EXPECT_LT(page->GetScrollOffset(), items[1]->top + 40);
}

TEST_F(SimpleMediaViewerTest, ThePoolsLastVertexIsNeverHandedOutAndAFullPoolFailsTheItem) {
    SimpleMediaViewer pool;
    ASSERT_TRUE(pool.InitialiseRenderer(10));
    EXPECT_NE(pool.AllocateVertices(9), nullptr);
    EXPECT_EQ(pool.AllocateVertices(1), nullptr);
    // The prompt takes 36 vertices (2 a character); a name of three characters 6 more.
    EXPECT_FALSE(Load(Script(R"(<item type="name" value="Ada"/>)"), 42));
    EXPECT_TRUE(Load(Script(R"(<item type="name" value="Ada"/>)"), 43));
}

TEST_F(SimpleMediaViewerTest, APageWhoseScriptFailedDrawsNothingAndOnlyTakesTheEndRequest) {
    int ends = 0;
    ASSERT_FALSE(Load(Script(R"(<item type="video"/>)")));
    page->SetRequestEndCallback([](void* count) { ++*static_cast<int*>(count); }, &ends);
    page->Begin();
    page->Reset();
    page->Terminate();
    input.Press(10);
    page->Update();
    input.presses.clear();
    EXPECT_FALSE(page->IsPaused());
    page->Render();  // without a graphics facade nothing is drawn either way
    input.pulses = {9};
    page->Update();
    EXPECT_EQ(ends, 1);
}

}  // namespace
