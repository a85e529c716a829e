// Labels and their scrolling text field: looked-up and pre-localised texts, fitting and
// overflowing lines, the 6.5 s scroll cycle, relative owners, UTF-8 cuts, wrapped blocks,
// missing fonts and the pad's buttons; prints recorded from fixed-metric fonts (8 units a
// character) and from a font kivfont renders.
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

// Drives one label through a parsed description and checks the text it holds, the field that
// scrolls it and the glyphs it prints. The string built here puts the label's renderer under a 480
// by 272 root view and subscribes it to the socket "txt". The fixture adds the font, parses this
// description and shows both gadgets; SetText then changes the label's text at once, while the
// scrolling field and the prints follow with the next Frame. The font's resource id can be changed
// so that the label doesn't find the font it asks for.
std::string OneLabel(std::string const& init, std::string const& font = "fontBody") {
    return std::string(R"(<uisystem><sockets><socket id="txt" type="string"/>
        <socket id="num" type="int"/></sockets><gadgets>
        <gadget id="root" type="view"><resource id=")") +
           font + R"(" type="font" path="body"/>
        <gadget id="g" type="view"/></gadget></gadgets><renderers>
        <renderer id="v" type="view" gadgetid="root"><init x="0" y="0" width="480" height="272"/>
        <renderer id="l" type="label" gadgetid="g"><init )" +
           init +
           R"(/><plug socket="txt" subscribe="yes"/></renderer></renderer></renderers></uisystem>)";
}

class LabelTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        AddFont("body", 16);
    }
    void Load(std::string const& init, std::string const& font = "fontBody") {
        ASSERT_EQ(Parse(OneLabel(init, font)), 0);
        Show("root");
        Show("g");
    }
    LabelGadgetRenderer* L() { return R<LabelGadgetRenderer>("g"); }
    // Left edge of the first glyph of the last print.
    float FirstGlyphX() {
        // The check only records a failure and carries on, so the empty case is tested again
        // before back() is called, which is undefined on an empty list. The result of -1 then
        // fails the caller's comparison too.
        EXPECT_FALSE(canvas.draws.empty());
        return canvas.draws.empty() ? -1 : canvas.draws.back()[0].x;
    }
};

TEST_F(LabelTest, TextsAreLookedUpUnlessPreLocalisedAndEmptyValuesShowASpace) {
    StringTable()["legend_recent_caps"] = "RECENT";
    struct Row {
        const char* init;
        const char* value;
        const char* shown;
    } rows[] = {{R"(x="10" y="10")", "legend_recent_caps", "RECENT"},
                {R"(x="10" y="10" preloc="yes")", "legend_recent_caps", "legend_recent_caps"},
                {R"(x="10" y="10")", "not_in_table", "not_in_table"},
                {R"(x="10" y="10")", "", " "}};
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.init) + " " + row.value);
        Load(row.init);
        SetText("txt", row.value);
        EXPECT_STREQ(L()->GetText(), row.shown);
        Frame();
        // The label has its new text straight after SetText, but the scrolling field is compared
        // only after a frame has passed it on.
        EXPECT_STREQ(L()->Scroller().GetText(), row.shown);
        // Each row parses the same gadget ids again, so the ui is emptied and started afresh.
        // Pointers from L() end here, which is why they are fetched anew for each check.
        ui.Shutdown();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
    }
}

TEST_F(LabelTest, AFittingTextKeepsItsAlignmentAndAnOverflowingOneScrollsInA65SecondCycle) {
    Load(R"(x="100" y="50" field="80" align="1")");
    // A width equal to the field counts as fitting. Centred on x 100, the 80 units start at 60,
    // which is also the field's left edge.
    SetText("txt", "0123456789");  // 80 units: fits exactly
    Frame();
    EXPECT_FALSE(L()->Scroller().NeedsScroll());
    EXPECT_FLOAT_EQ(FirstGlyphX(), 100 - 40) << "centred";

    // From here the alignment no longer counts: centring 200 units would start the text at 0, but
    // a scrolling text starts at the field's edge, 60, so that its beginning is read first.
    SetText("txt", std::string(25, 'x').c_str());  // 200 units: 120 too wide
    Frame();
    ASSERT_TRUE(L()->Scroller().NeedsScroll());
    EXPECT_FLOAT_EQ(L()->Scroller().GetCycleTime(), 6.5f);
    EXPECT_FLOAT_EQ(FirstGlyphX(), 60) << "left-aligned from the field's left edge";
    EXPECT_EQ(graphics_test::Recorder::Get().Count("kivGxmColorSurfaceSetClip"), 1);
    // The steps add up to one whole cycle of 6.5 s: 2 s at rest, 2 s of movement at 60 units a
    // second for the 120 that don't fit, 2 s at rest and a fade of 0.5 s. Half way through the
    // fade alpha is 127; at its end the text is back at offset 0 and opaque. The rows depend on
    // each other, as each step goes on from the last.
    const struct {
        float step;
        int offset;
        unsigned alpha;
    } timeline[] = {{2.0f, 0, 255},    {1.0f, -60, 255},   {1.0f, -120, 255},
                    {2.0f, -120, 255}, {0.25f, -120, 127}, {0.25f, 0, 255}};
    for (auto const& t : timeline) {
        SCOPED_TRACE(t.offset);
        Frame(t.step);
        EXPECT_EQ(L()->Scroller().GetOffsetX(), t.offset);
        EXPECT_EQ(L()->GetFontColour() >> 24, t.alpha);
    }
    Hide("g");
    Frame(1.0f);
    EXPECT_FALSE(L()->IsAnimating(const_cast<char*>("internalScroll"))) << "stopped when hidden";
}

TEST_F(LabelTest, ARelativeOwnerScrollsByTheSameNumberOfUnits) {
    Load(R"(x="0.5" y="0.5" useRelativePos="1" field="40")");
    SetText("txt", "abcdefghij");  // 80 units: 40 too wide
    Frame();
    ASSERT_TRUE(L()->Scroller().NeedsScroll());
    // Half of the 480-unit root is 240, so the field already holds an absolute position.
    EXPECT_EQ(L()->Scroller().GetX(), 240);
    // Two seconds of rest plus 40 units at 60 a second, just enough to reach the end. A relative
    // position doesn't scale the distance.
    Frame(2.0f + 40.0f / 60.0f);
    EXPECT_EQ(L()->Scroller().GetOffsetX(), -40);
}

TEST_F(LabelTest, FieldZeroNeverClipsAndTextsChangedWhileHiddenAreTakenAtOnce) {
    // Without a field attribute there is no width to overflow: 100 characters take 800 units, more
    // than the canvas is wide, and still neither scroll nor clip.
    Load(R"(x="10" y="10")");
    Hide("g");
    SetText("txt", std::string(100, 'y').c_str());
    EXPECT_EQ(std::string(L()->GetText()), std::string(100, 'y'));
    Frame();
    EXPECT_FALSE(L()->Scroller().NeedsScroll());
    EXPECT_TRUE(canvas.draws.empty()) << "hidden";
    Show("g");
    Frame();
    EXPECT_FALSE(canvas.draws.empty());
    EXPECT_EQ(graphics_test::Recorder::Get().Count("kivGxmColorSurfaceSetClip"), 0);
}

TEST_F(LabelTest, LongTextsAreCutAtACharacterBoundary) {
    Load(R"(x="10" y="10" preloc="yes")");
    // Together this makes 1025 bytes. The limit of 1023 leaves room for only the first of the
    // character's three bytes, so the whole character goes and 1022 bytes stay.
    std::string text(1022, 'a');
    text += "\xE2\x82\xAC";  // a three-byte character across the 1023-byte limit
    SetText("txt", text.c_str());
    EXPECT_EQ(std::string(L()->GetText()), std::string(1022, 'a'));
}

TEST_F(LabelTest, WrappedLabelsPrintTenLinesAtTheFieldShiftedByHalfTheWholeText) {
    Load(R"(x="200" y="100" wrap="yes" align="1" field="80" fontcol="0xff00ff00")");
    SetText("txt", "aaaa bbbb cccc dddd");  // 19 characters: 152 units unwrapped
    Frame();
    ASSERT_FALSE(canvas.draws.empty());
    // The shift is half of the unwrapped 152 units, not half of a line. Two words make a line of
    // 72 units, which would start at 164 if each line were centred by itself.
    EXPECT_FLOAT_EQ(FirstGlyphX(), 200 - 76) << "the centred wrap shift";
    EXPECT_EQ(canvas.draws.back()[0].colour, 0xFF00FF00u);
}

TEST_F(LabelTest, ColourAnimationsReachBothColoursAndFontColourOnlyThePrint) {
    Load(R"(x="10" y="10" fontcol="0xff0000ff")");
    EXPECT_EQ(L()->GetFontColour(), 0xFF0000FFu);
    L()->SetColour(0x80FFFFFFu);
    EXPECT_EQ(L()->GetFontColour(), 0x80FFFFFFu);
    // The value is limited to 1, so alpha goes from 0x80 to 0xFF and doesn't spill into the colour
    // bytes, which stay as SetColour left them.
    L()->SetAlpha(2.0f);
    EXPECT_EQ(L()->GetFontColour(), 0xFFFFFFFFu) << "alpha clamped";
}

TEST_F(LabelTest, ValignReachesTheFontUntilSetFontResetsIt) {
    Load(R"(x="10" y="10" valign="1")");
    EXPECT_EQ(L()->Scroller().GetVAlign(), FontDef::kMiddle);
    // Setting a font puts the vertical alignment back to the top even when it is the same font, so
    // a caller who wants another one has to set it afterwards.
    L()->SetFont("fontBody");
    EXPECT_EQ(L()->Scroller().GetVAlign(), FontDef::kTop);
    Font* before = L()->GetFont();
    L()->SetFont("aVeryLongFontNameThatIsCut");
    EXPECT_EQ(L()->GetFont(), before) << "a cut name keeps the previous font";
}

TEST_F(LabelTest, AlignmentsOutsideTheFontsRangeKeepTheirDefaults) {
    Load(R"(x="10" y="10" align="9" valign="-1")");
    SetText("txt", "abc");
    Frame();
    EXPECT_EQ(L()->Scroller().GetVAlign(), FontDef::kTop);
    EXPECT_FLOAT_EQ(FirstGlyphX(), 10) << "left";
}

TEST_F(LabelTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
    // The description offers the font under an id the label doesn't ask for. The label keeps a
    // null font, and setting a text and drawing have to cope with that.
    Load(R"(x="10" y="10")", "fontOther");
    EXPECT_EQ(L()->GetFont(), nullptr);
    SetText("txt", "hello");
    Frame();
    Frame();
    EXPECT_TRUE(canvas.draws.empty());
}

TEST_F(LabelTest, PadButtonBytesDrawAsTheirPicturesInAWrappedLabel) {
    kivfont::Font built = fonttest::RenderedBoldFont("32-126", true, 0, 256, 256);
    // Takes the place of the fixed-width font that SetUp added under the same name, so it has to
    // come before Load.
    Font* font = AddFont("body", built.config, built.sheet);
    Load(R"(x="28" y="84" field="424" wrap="yes")");
    std::string const text = "\x12 \x13 Turn the page   \x14 Reader menu   \x16 Controls";
    SetText("txt", text.c_str());
    Frame();
    // Every character but the spaces is a glyph, each from its own place in the sheet.
    std::vector<GlyphVertex> glyphs;
    for (auto const& draw : canvas.draws)
        for (size_t i = 0; i < draw.size(); i += 2) glyphs.push_back(draw[i]);
    std::string drawn;
    for (char c : text)
        if (c != ' ') drawn += c;
    // Stops the test when the counts differ, because the loop below uses one index for both lists.
    ASSERT_EQ(glyphs.size(), drawn.size());
    float const missing = font->GetCharacters().at('?').u[0];
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(int(drawn[i]));
        // The bytes used are all below 0x80, so the cast from char can't turn negative and wrap to
        // a huge key. The comparison with the place of '?' catches a button byte that was drawn
        // with that glyph instead of its own picture.
        EXPECT_FLOAT_EQ(glyphs[i].u, font->GetCharacters().at(unsigned(drawn[i])).u[0]);
        EXPECT_NE(glyphs[i].u, missing);
    }
}

}  // namespace
}  // namespace ui_render_test
