// Progress bars (fill, shadow, out-of-range values), the rebuild dialog's bar, sliders and
// combos of option rows, the audio clock (pie, blink, slide-back, one pie per renderer) and
// the carousel highlights (sized, never drawn).
#include "Ui/CarouselHighlightRenderer.h"
#include "Ui/ComicAudioRenderer.h"
#include "Ui/ProgressbarGadgetRenderer.h"
#include "Ui/SliderRenderer.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

class ProgressTest : public GadgetRendererTest {};

TEST_F(ProgressTest, TheFillFollowsThePercentageAndItsShadowLiesBelowIt) {
    Load("progressbar", R"(x="240" y="100" width="240" height="2" foreground_colour="ff00ff00">)",
         "", "view", "", R"(<plug socket="pct"/>)", R"(<socket id="pct" type="int"/>)");
    // The track is 240 wide around x = 240, so it runs from 120 to 360, and 50 percent ends at 120
    // + 120 = 240. Values above 100 stop at the right edge. -1 gives a full bar, not an empty one.
    const struct {
        int value;
        float end;
    } rows[] = {{0, 120}, {50, 240}, {150, 360}, {-1, 360}, {100, 360}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.value);
        SetInt(ui, "pct", row.value);
        Frame();
        // Track, fill and shadow are drawn in this order, even at 0 percent, where the fill and
        // the shadow have no width. The checks below index the log by that order.
        ASSERT_EQ(Draws().size(), 3u);
        ExpectRect(Bounds(Draws()[0]), 120, 101, 360, 99);
        EXPECT_EQ(Draws()[0].vertices[0].colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(Bounds(Draws()[1]).right, row.end);
        EXPECT_EQ(Draws()[1].vertices[0].colour, 0xFF00FF00u);
        // The fill is 2 high, and the shadow starts where it ends: 99 down to 97. It has the
        // fill's right edge, not the track's.
        ExpectRect(Bounds(Draws()[2]), 120, 99, row.end, 97);
        EXPECT_EQ(Draws()[2].vertices[0].colour, 0xFF000000u);
    }
}

TEST_F(ProgressTest, TheRebuildBarStandsWhereItsDialogPutsIt) {
    Load("dbupdateprogressbar", R"(x="240" y="100" width="200" height="4">)", "", "dialog", "",
         R"(<plug socket="updateDbProgress"/>)", R"(<socket id="updateDbProgress" type="int"/>)");
    // Set after loading and before the first frame. The dialog's 60 replaces the 100 of the init,
    // so a height of 4 spans 62 to 58.
    dynamic_cast<TestDialog*>(G("g"))->progressBarY = 60;
    SetInt(ui, "updateDbProgress", 25);
    Frame();
    auto* bar = R<ProgressbarGadgetRenderer>("g");
    EXPECT_FLOAT_EQ(bar->TopLeft().y, 62);
    EXPECT_FLOAT_EQ(bar->BottomRight().y, 58);
    // The bar's left edge is 240 - 100 = 140, and a quarter of its width of 200 adds 50.
    EXPECT_FLOAT_EQ(bar->FillEndX(), 190);
}

class OptionRowTest : public GadgetRendererTest {
protected:
    void LoadRow(char const* type) {
        std::string resources;
        for (char const* id : {"arrowLeft", "arrowRight"}) {
            AddTexture(id, 16, 16);
            resources += Resource(id);
        }
        AddFont("body", 16);
        resources += R"(<resource id="fontBody" type="font" path="body"/>)";
        // `pos="1"` ties the renderer to the group's row 1, which is why the tests fill rows[1]
        // and select slot 1.
        Load(type, R"(x="345" y="188" width="100" pos="1">)", resources, "optionsgroup");
        group = dynamic_cast<TestOptionsGroup*>(G("g"));
        ASSERT_NE(group, nullptr);
    }
    TestOptionsGroup* group = nullptr;
};

TEST_F(OptionRowTest, SliderArrowsAndFill) {
    LoadRow("slider");
    // The bar is 100 wide around 345, from 295 to 395, and 5 of 10 fills it up to 345. The arrows
    // stand 61 to either side of the centre, at 284 and 406, and are drawn for a selected row
    // only. An unselected row keeps its fill in another colour.
    const struct {
        char const* name;
        int current, minimum, maximum;
        bool selected;
        std::vector<float> arrowCentres;
        float fillRight;
        Colour colour;
    } rows[] = {
        {"middle, selected", 5, 0, 10, true, {284, 406}, 345, 0xFFFFFFFFu},
        {"minimum, selected", 0, 0, 10, true, {406}, 295, 0xFFFFFFFFu},
        {"maximum, selected", 10, 0, 10, true, {284}, 395, 0xFFFFFFFFu},
        {"middle, unselected", 5, 0, 10, false, {}, 345, 0xFF00008Fu},
        {"empty range", 3, 3, 3, true, {284, 406}, 295, 0xFFFFFFFFu},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        OptionRowView option;
        option.kind = OptionRowView::kSlider;
        option.current = row.current, option.minimum = row.minimum, option.maximum = row.maximum;
        // The renderer gets these flags from the row, so the test works them out itself. When
        // minimum and maximum are equal both are set, hence two arrows for the empty range, whose
        // fill has no width.
        option.canDecrement = row.current > row.minimum || row.minimum == row.maximum;
        option.canIncrement = row.current < row.maximum || row.minimum == row.maximum;
        group->rows[1] = option;
        // With -1 no slot is selected, so row 1 loses its arrows.
        group->selectedSlot = row.selected ? 1 : -1;
        Frame();
        // Arrows come first and the bar last. The bar is logged even when it is 0 wide, which
        // accounts for the extra draw and for the use of back() below.
        ASSERT_EQ(Draws().size(), row.arrowCentres.size() + 1);
        for (size_t i = 0; i < row.arrowCentres.size(); ++i) {
            Rect r = Bounds(Draws()[i]);
            EXPECT_FLOAT_EQ((r.left + r.right) / 2, row.arrowCentres[i]);
        }
        Rect bar = Bounds(Draws().back());
        EXPECT_FLOAT_EQ(bar.left, 295);
        EXPECT_FLOAT_EQ(bar.right, row.fillRight);
        // The bar is 14 high with its middle at 187, one below the row's y of 188.
        EXPECT_FLOAT_EQ(bar.top, 194);
        EXPECT_FLOAT_EQ(bar.bottom, 180);
        EXPECT_EQ(Draws().back().vertices[0].colour, row.colour);
    }
    // Only the kind changes; the slot and the values stay, so it is the kind alone that silences
    // the slider.
    group->rows[1].kind = OptionRowView::kCombo;
    Frame();
    EXPECT_TRUE(Draws().empty()) << "a combo row is the combo renderer's";
}

TEST_F(OptionRowTest, ComboArrowsAtTheFirstMiddleAndLastChoice) {
    LoadRow("combo");
    // The arrows stand at the same centres as a slider's. Which of them appear follows the two
    // flags, and without the focus neither does, though the text is still drawn in a darker
    // colour.
    const struct {
        char const* name;
        bool down, up, focused;
        std::vector<float> arrowCentres;
        Colour colour;
    } rows[] = {{"first, focused", false, true, true, {406}, 0xFFFFFFFFu},
                {"middle, focused", true, true, true, {284, 406}, 0xFFFFFFFFu},
                {"last, focused", true, false, true, {284}, 0xFFFFFFFFu},
                {"middle, unfocused", true, true, false, {}, 0xFF404040u}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        OptionRowView option;
        option.kind = OptionRowView::kCombo;
        option.canDecrement = row.down, option.canIncrement = row.up;
        std::strcpy(option.text, "Large");
        group->rows[1] = option;
        group->selectedSlot = row.focused ? 1 : -1;
        Frame();
        // Arrows and text land in separate logs: the textures in Draws(), the printed line in
        // canvas.draws.
        ASSERT_EQ(Draws().size(), row.arrowCentres.size());
        for (size_t i = 0; i < row.arrowCentres.size(); ++i) {
            Rect r = Bounds(Draws()[i]);
            EXPECT_FLOAT_EQ((r.left + r.right) / 2, row.arrowCentres[i]);
        }
        ASSERT_EQ(canvas.draws.size(), 1u);
        // "Large" is 40 wide in this font, so half of it, 20, lies left of the row's x.
        EXPECT_FLOAT_EQ(PrintLeft(canvas.draws[0]), 345 - 20) << "centred";
        // The glyphs (no offset from the line) stand on y - 8, beside the arrows, not a line
        // below them.
        EXPECT_FLOAT_EQ(canvas.draws[0][0].y, float(Font::kScreenHeight - (188 - 8)));
        EXPECT_EQ(canvas.draws[0][0].colour, row.colour);
    }
    // Two ways to have no combo at this position: first a row of another kind, then no row at all.
    group->rows[1].kind = OptionRowView::kSlider;
    Frame();
    EXPECT_TRUE(canvas.draws.empty());
    group->rows.clear();
    Frame();
    EXPECT_TRUE(canvas.draws.empty());
}

TEST_F(OptionRowTest, RowRenderersOnAnotherGadgetDrawNothing) {
    for (char const* type : {"slider", "combo"}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        // Loaded without an options group, so the renderers have no row to read. They must cope
        // with that, and Render reports false.
        Load(type, R"(x="345" y="188" width="100" pos="0">)", "");
        Frame();
        EXPECT_TRUE(Draws().empty());
        EXPECT_FALSE(R<ViewerGadgetRendererBase>("g")->Render());
    }
}

class AudioTest : public GadgetRendererTest {
protected:
    // `extra` is placed behind the first renderer, inside the same list, so a second clock can
    // share the gadget and both sockets.
    void LoadClock(std::string const& extra = "") {
        std::string resources;
        for (char const* id : {"clipProgBg", "clipProgBgX", "clipProgBgDpD"}) {
            AddTexture(id, 32, 32);
            resources += Resource(id);
        }
        ASSERT_EQ(Parse(R"(<uisystem><sockets><socket id="mediaAudioTimer" type="float"/>
            <socket id="mediaAudioInterrupt" type="int"/></sockets><gadgets>
            <gadget id="g" type="view">)" +
                        resources +
                        R"(</gadget></gadgets><renderers>
            <renderer id="a" type="comicaudio" gadgetid="g"><init x="20" y="20"/>
              <plug socket="mediaAudioTimer"/><plug socket="mediaAudioInterrupt"/></renderer>)" +
                        extra + "</renderers></uisystem>"),
                  0);
        // The clock needs the active flag as well as a visible gadget. The flag is added with |=
        // so that the bits already in the state stay.
        Show("g");
        *G("g")->GetState() |= UiSystem::kStateActive;
        clock = R<ComicAudioRenderer>("g");
    }
    // Both sockets are written before the frame, so the clock sees the new progress and the new
    // interrupt together.
    void Step(float progress, int state, float seconds = 1.0f / 60) {
        SetFloat(ui, "mediaAudioTimer", progress);
        SetInt(ui, "mediaAudioInterrupt", state);
        Frame(seconds);
    }
    ComicAudioRenderer* clock = nullptr;
};

TEST_F(AudioTest, ThePieShowsAtLeastOneAndAtMostTwentySegments) {
    LoadClock();
    // A triangle fan of n vertices has n - 2 triangles: 14 vertices make 12, and the cap of 22
    // makes 20, reached at 0.95 already. At progress 0 there is no fan, and the background is left
    // out too.
    const struct {
        float progress;
        int fanVertices;
    } rows[] = {{0.04f, 4}, {0.5f, 14}, {0.95f, 22}, {1.0f, 22}, {0.0f, 0}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.progress);
        Step(row.progress, 0);
        // BuildFan writes into the caller's array, so the array must have room for the largest
        // fan.
        Graphics::Vertex fan[ComicAudioRenderer::kMaxSegments + 3];
        EXPECT_EQ(clock->BuildFan(row.progress, fan), row.fanVertices);
        EXPECT_EQ(Draws().size(), row.fanVertices ? 2u : 0u);  // background, pie
        // Without a fan there is no second draw to look at, and the array has not been filled.
        if (!row.fanVertices) continue;
        EXPECT_EQ(Draws()[1].count, unsigned(row.fanVertices));
        EXPECT_FLOAT_EQ(fan[0].x, 20);
        EXPECT_NEAR(fan[1].x, 20, 1e-4);  // the first rim point is straight above the centre
        // The centre is at y = 20 and y grows upwards, so a first rim point at 30 means a radius
        // of 10.
        EXPECT_NEAR(fan[1].y, 30, 1e-4);
        EXPECT_GT(fan[2].x, 20) << "clockwise";
        EXPECT_EQ(fan[1].colour >> 24, 0x80u);
    }
}

TEST_F(AudioTest, TheWaitingPromptBlinksAndTheStartedClipSlidesBack) {
    Options()[{2, "options_controls"}] = 0;
    LoadClock();
    Step(0, 1, 0.1f);
    ASSERT_EQ(Draws().size(), 1u);
    // The prompt's centre waits 30 to the right of the clock, and half of the 32 wide texture is
    // taken off: 34.
    EXPECT_FLOAT_EQ(Bounds(Draws()[0]).left, 20 + 30 - 16);
    Step(0, 1, 0.2f);  // blink 0.3: the cross button
    EXPECT_NEAR(clock->Blink(), 0.3f, 1e-5);
    ASSERT_EQ(Draws().size(), 1u);
    // Blink goes 0.5, 0.7, 0.9 and then past 1, where it restarts at 0 and does not keep the
    // remaining 0.1.
    for (int i = 0; i < 4; ++i) Step(0, 1, 0.2f);
    EXPECT_NEAR(clock->Blink(), 0.0f, 1e-5) << "wrapped after a second";
    // The fade runs from 1 at 1.5 per second, so 0.1 seconds take off 0.15.
    Step(0, 2, 0.1f);
    EXPECT_EQ(clock->GetState(), ComicAudioRenderer::kStarted);
    EXPECT_NEAR(clock->Fade(), 0.85f, 1e-5);
    Step(0, 0, 0.2f);  // the interrupt going back to 0 does not cut the slide short
    EXPECT_EQ(clock->GetState(), ComicAudioRenderer::kStarted);
    ASSERT_EQ(Draws().size(), 1u);
    // The fade is now 0.85 - 0.3 = 0.55 and scales the distance of 30, so the left edge is 20 +
    // 16.5 - 16 = 20.5.
    EXPECT_NEAR(Bounds(Draws()[0]).left, 20 + 30 * 0.55f - 16, 1e-3);
    // Two more steps give 0.25 and then -0.05. The clock is still in its started state here; the
    // step after that finds the fade below 0, sets it to 0 and goes idle.
    for (int i = 0; i < 2; ++i) Step(0, 0, 0.2f);
    EXPECT_LT(clock->Fade(), 0.0f) << "one step below 0";
    Step(0, 0, 0.2f);
    EXPECT_EQ(clock->GetState(), ComicAudioRenderer::kIdle);
    EXPECT_FLOAT_EQ(clock->Fade(), 0);
    *G("g")->GetState() &= ~UiSystem::kStateActive;
    // With the active flag gone, an interrupt of 1 neither draws the prompt nor advances the
    // blink.
    Step(0, 1, 0.1f);
    EXPECT_TRUE(Draws().empty());
    EXPECT_FLOAT_EQ(clock->Blink(), 0);
}

TEST_F(AudioTest, EveryClockDrawsItsPieAtItsOwnPlace) {
    LoadClock(R"(<renderer id="b" type="comicaudio" gadgetid="g"><init x="200" y="100"/>
        <plug socket="mediaAudioTimer"/><plug socket="mediaAudioInterrupt"/></renderer>)");
    Step(0.5f, 0);
    // Background and pie of the first clock, then those of the second, so the pies are draws 1 and
    // 3. Vertex 0 of a fan is its centre, which is the clock's own position.
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_FLOAT_EQ(Draws()[1].vertices[0].x, 20);
    EXPECT_FLOAT_EQ(Draws()[3].vertices[0].x, 200);
    EXPECT_FLOAT_EQ(Draws()[3].vertices[0].y, 100);
}

class HighlightTest : public GadgetRendererTest {};

TEST_F(HighlightTest, TheCarouselBoxIsSizedFromTheFocusedCoverAndNeverDrawn) {
    Media().count = 3;
    Media().items[2] = {2, nullptr, 180, 0};
    Load("carouselhighlight",
         R"(x="0" y="0" tlx="100" tly="200" brx="300" bry="100" baseheight="225">)", "", "view", "",
         R"(<plug socket="selectorindex"/>)", R"(<socket id="selectorindex" type="int"/>)");
    auto* box = R<CarouselHighlightRenderer>("g");
    // The corners win over x and y, both 0 here: (100 + 300) / 2 = 200 and (200 + 100) / 2 = 150.
    EXPECT_FLOAT_EQ(box->AbsoluteX(), 200) << "the centre of its corners";
    EXPECT_FLOAT_EQ(box->AbsoluteY(), 150);
    SetInt(ui, "selectorindex", 2);
    // Called directly, so the size can be read before any frame has run with the new index.
    box->SetSize();
    EXPECT_NEAR(box->BoxWidth(), 152.2f, 1e-3);
    EXPECT_FLOAT_EQ(box->BoxHeight(), 190);
    Frame();
    EXPECT_TRUE(Draws().empty());
    EXPECT_FALSE(box->Render());
}

TEST_F(HighlightTest, TheBookmarkBoxFollowsOnlyASettledSelector) {
    Load("bkmkcarouselhighlight", R"(x="0" y="0" baseheight="100">
         <anim id="slideleft" t1="0" t2="0.2"><mod t1="0" t2="0.2" v1="0.74" v2="0.52"/></anim>)",
         "", "bookmarkselector", "", R"(<plug socket="bmselectorindex"/>)",
         R"(<socket id="bmselectorindex" type="int"/>)");
    auto* selector = dynamic_cast<TestBookmarkSelector*>(G("g"));
    auto* box = R<CarouselHighlightRenderer>("g");
    selector->sizes[0] = {100, 128};
    selector->sizes[1] = {200, 128};
    Frame();
    // 100 * 0.742 + 2 = 76.2. The 2 is added to the width only; the height stays at 74.2.
    EXPECT_FLOAT_EQ(box->BoxWidth(), 100 * 0.742f + 2);
    EXPECT_FLOAT_EQ(box->BoxHeight(), 100 * 0.742f);
    // The selector is unsettled before the index moves to the wider cover, so the next frame must
    // keep 76.2 although the index already says 1.
    selector->settled = false;
    SetInt(ui, "bmselectorindex", 1);
    box->Animations().TriggerAnimation("slideleft", nullptr, nullptr);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(box->BoxWidth(), 100 * 0.742f + 2) << "kept during the slide";
    selector->settled = true;
    Frame(0.2f);
    // The scale is read back from the renderer and not written as a number, because the slide has
    // been triggered in between.
    EXPECT_NEAR(box->BoxWidth(), 200 * box->Scale() + 2, 1e-3);
    EXPECT_TRUE(Draws().empty());
    SetInt(ui, "bmselectorindex", 5);  // no such bookmark: width 0
    Frame();
    // Exactly 0: the 2 is not added when there is no cover to measure.
    EXPECT_FLOAT_EQ(box->BoxWidth(), 0);
}

}  // namespace
}  // namespace ui_render_test
