// The password dialog (digit row, arrows per cursor, the wrong-code state, missing digit plugs),
// tab sets, series counts, media items and the bookmark thumbnails and preview.
#include "Ui/BookmarkThumbPictureRenderer.h"
#include "Ui/MediaitemRenderer.h"
#include "Ui/PasswordDialogRenderer.h"
#include "Ui/SeriesCountRenderer.h"
#include "Ui/TabSetRenderer.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

// Runs the dialog, tab, count, media and bookmark renderers on small UI descriptions and checks
// their states and drawings. A fixture or test first adds textures and fonts, then parses a
// description that names them, and only then fetches the gadget and its renderer. Input goes in
// through sockets or the test gadgets' fields. Frame then runs the renderers, leaving rectangles
// in Draws() and text prints in canvas.draws for the checks. Several tests keep one renderer
// through a table of rows, so each row also starts from the state the previous one left.
constexpr char kDigitSockets[] =
    R"(<socket id="hdg" type="string"/><socket id="body" type="string"/>
    <socket id="legend" type="string"/><socket id="d0" type="string"/>
    <socket id="d1" type="string"/><socket id="d2" type="string"/>
    <socket id="d3" type="string"/>)";

class PasswordTest : public GadgetRendererTest {
protected:
    // Builds the dialog with the heading, body and legend plugs first and the digit plugs after
    // them. A count below four leaves the last digits without a plug, while all four digit sockets
    // still exist in the description.
    void LoadPassword(int digitPlugs = 4) {
        std::string resources;
        for (char const* id : {"arrowUp", "arrowDown"}) {
            AddTexture(id, 16, 8);
            resources += Resource(id);
        }
        AddFont("h", 20);
        for (char const* id : {"fontHeading1", "fontHeading2", "fontHeading3", "fontBody"})
            resources += std::string("<resource id=\"") + id + "\" type=\"font\" path=\"h\"/>";
        resources += R"(<plug socket="hdg"/><plug socket="body"/><plug socket="legend"/>)";
        for (int i = 0; i < digitPlugs; ++i)
            resources += "<plug socket=\"d" + std::to_string(i) + "\"/>";
        Load("passworddialog",
             R"(x="240" y="136" width="324" field="300" font="fontHeading3" wrap="yes">)",
             resources, "passworddialog", "", "", kDigitSockets);
        gadget = dynamic_cast<TestPasswordDialog*>(G("g"));
        // The gadget is registered for every socket, whatever the number of digit plugs, so
        // SetText on any of them has a gadget to reach.
        for (char const* s : {"hdg", "body", "legend", "d0", "d1", "d2", "d3"})
            ASSERT_TRUE(ui.RegisterDataPlugAwareness(s, gadget));
        dialog = R<PasswordDialogRenderer>("g");
        ASSERT_NE(dialog, nullptr);
    }
    // Left edges of the arrows drawn in the last frame (16 x 8 textured rectangles).
    std::vector<float> ArrowLefts() {
        std::vector<float> lefts;
        for (auto const& d : Draws()) {
            // Arrows are recognised by size alone, so the 16 x 8 textures added in LoadPassword
            // and this test must change together. The up and down arrows share a left edge, which
            // is why a cursor on a digit gives the same value twice.
            Rect r = Bounds(d);
            if (r.right - r.left == 16 && r.top - r.bottom == 8) lefts.push_back(r.left);
        }
        return lefts;
    }
    TestPasswordDialog* gadget = nullptr;
    PasswordDialogRenderer* dialog = nullptr;
};

TEST_F(PasswordTest, DigitsStandUnderTheBodyAndTheArrowsFollowTheCursor) {
    LoadPassword();
    SetText("body", "enter the code");
    const char* digits[] = {"-", "*", "*", "*"};
    for (int i = 0; i < 4; ++i) SetText(("d" + std::to_string(i)).c_str(), digits[i]);
    Frame();
    Frame();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The digits stand 36 apart: 186, 222, 258 and 294. The row's height is 136 - 18 - 20 =
        // 98, the same for all four.
        EXPECT_FLOAT_EQ(dialog->Digit(i).AbsoluteX(), 186 + 36 * i);
        EXPECT_FLOAT_EQ(dialog->Digit(i).AbsoluteY(), 136 - 18 - 20);
        EXPECT_STREQ(dialog->Digit(i).GetText(), digits[i]);
    }
    // An arrow starts 4 left of its digit: cursor 1 gives 186 + 36 - 4 = 218 and cursor 3 gives
    // 294 - 4 = 290. Cursor 4 is the first value past the digits and draws no arrows, as does the
    // far larger 99.
    const struct {
        unsigned cursor;
        std::vector<float> arrows;
    } rows[] = {{0, {182, 182}}, {1, {218, 218}}, {3, {290, 290}}, {4, {}}, {99, {}}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.cursor);
        gadget->cursor = r.cursor;
        Frame();
        EXPECT_EQ(ArrowLefts(), r.arrows);
    }
    EXPECT_EQ(dialog->BodyLines(), 5) << "the input state lays out five lines";
}

TEST_F(PasswordTest, TheWrongCodeStateShowsOnlyTheDialog) {
    LoadPassword();
    SetText("d0", "7");
    // The state is set before the body text because the line count is checked straight after
    // SetText, with no frame between. The return to the input state below keeps the same order.
    gadget->invalid = 1;
    SetText("body", "parental_control_invalid_password");
    EXPECT_EQ(dialog->BodyLines(), 1);
    Frame();
    Frame();
    EXPECT_TRUE(ArrowLefts().empty());
    for (auto const& print : canvas.draws)
        EXPECT_NE(print.size(), 1u) << "no one-character digit print";
    gadget->invalid = 0;
    SetText("body", "enter the code");
    EXPECT_EQ(dialog->BodyLines(), 5);
}

TEST_F(PasswordTest, WithoutFourDigitPlugsNoDigitsAreDrawn) {
    // Three plugs are one too few. Even digit 0, which has its plug, keeps its unbound text, so
    // the digits are bound as a set of four or not at all.
    LoadPassword(3);
    SetText("body", "enter the code");
    Frame();
    Frame();
    EXPECT_TRUE(ArrowLefts().empty());
    EXPECT_STREQ(dialog->Digit(0).GetText(), "NULL") << "never bound";
}

class TabsTest : public GadgetRendererTest {};

TEST_F(TabsTest, ShownTabsJoinIntoOneStripAndTheActiveOneIsRed) {
    for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds) AddTexture(id, 16, 16);
    std::string resources;
    for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds) resources += Resource(id);
    AddFont("h3", 16);
    resources += R"(<resource id="fontHeading3" type="font" path="h3"/>)";
    Load("tabset", R"(x="10" y="10" width="50" height="50">)", resources, "tabset");
    auto* tabs = dynamic_cast<TestTabSet*>(G("g"));
    auto* renderer = R<TabSetRenderer>("g");
    Frame();
    EXPECT_TRUE(Draws().empty()) << "no active tab: the screen is not dimmed";
    // The rows cover a single tab, an active tab in the middle and an active tab at the end of a
    // full strip.
    const struct { int count, current; } rows[] = {{1, 0}, {3, 1}, {4, 3}};
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.count << " tabs, tab " << r.current);
        tabs->labels.assign(size_t(r.count), "Tab");
        tabs->current = r.current;
        Frame();
        ASSERT_FALSE(Draws().empty());
        // The first rectangle covers the whole 480 x 272 screen: the dimming comes before the
        // strip, so that the tabs stay bright on top of it.
        ExpectRect(Bounds(Draws()[0]), 0, 272, 480, 0);
        EXPECT_EQ(canvas.draws.size(), size_t(r.count));
        // This runs over every tab the renderer has, not just the shown ones: places do not depend
        // on the count. Tab 1's label is at 210 + 70.992 = 280.992 even when one tab is shown, and
        // a tab not in use keeps the white box colour.
        for (int i = 0; i < TabSetRenderer::kTabs; ++i) {
            EXPECT_NEAR(renderer->GetTab(i).labelPosition.x, 210 + 70.992f * float(i), 1e-3);
            EXPECT_NEAR(renderer->GetTab(i).labelPosition.y, 233.92f, 1e-3);
            EXPECT_EQ(renderer->GetTab(i).box.GetColour(),
                      i == r.current ? TabSetRenderer::kActiveColour : 0xFFFFFFFFu);
        }
        // Prints come in tab order, one for each label, so the print index is the tab index. The
        // label colours are the reverse of a highlight by text: white on the active box, dark grey
        // on the white ones.
        for (int i = 0; i < r.count; ++i)
            EXPECT_EQ(canvas.draws[size_t(i)][0].colour,
                      i == r.current ? 0xFFFFFFFFu : 0xFF303030u);
    }
}

TEST_F(TabsTest, ALabelTooWideForItsTabPutsTheWholeStripInTheBodyFont) {
    for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds) AddTexture(id, 16, 16);
    std::string resources;
    for (char const* id : WhiteConstructedBoxMiniRenderer::kResourceIds) resources += Resource(id);
    // Both test fonts advance 8 pixels a letter: seven letters fit in a 70-pixel tab within
    // its margins, nine do not.
    Font const* heading = AddFont("h3", 16);
    Font const* body = AddFont("body", 12);
    resources += R"(<resource id="fontHeading3" type="font" path="h3"/>)"
                 R"(<resource id="fontBody" type="font" path="body"/>)";
    Load("tabset", R"(x="10" y="10" width="50" height="50">)", resources, "tabset");
    auto* tabs = dynamic_cast<TestTabSet*>(G("g"));
    auto* renderer = R<TabSetRenderer>("g");
    // At 8 pixels a letter, "Credits" takes 56 and "Summaries" 72, more than the whole 70-pixel
    // tab. In the third row "Credits" would fit by itself, but one wide label is enough to change
    // the font for both.
    const struct {
        std::vector<std::string> labels;
        Font const* font;
    } rows[] = {{{"Summary", "Credits"}, heading},
                {{"Extras", "Chapter", "Credits"}, heading},
                {{"Credits", "Summaries"}, body},
                {{"Zusammenfassung"}, body}};
    for (auto const& r : rows) {
        // The second label names the row. With a single label the remainder is 1 % 1 = 0, which
        // picks the first and keeps the index in range.
        SCOPED_TRACE(r.labels[1 % r.labels.size()]);
        tabs->labels = r.labels;
        tabs->current = 0;
        Frame();
        EXPECT_EQ(renderer->LabelFont(), r.font);
        EXPECT_EQ(canvas.draws.size(), r.labels.size());
    }
}

class CountTest : public GadgetRendererTest {};

TEST_F(CountTest, TheBadgeShowsTheCountOrTheBusyMarkAndNeverItsChildren) {
    std::string resources;
    for (char const* id : {"innerbox_l", "innerbox_m", "innerbox_r", "busy"}) {
        AddTexture(id, 16, 32);
        resources += Resource(id);
    }
    AddFont("body", 16);
    resources += R"(<resource id="fontBody" type="font" path="body"/><plug socket="row"/>)";
    // The badge's renderer gets a child box on the same gadget, there to show that children are
    // left out of the drawing.
    Load("seriescount", R"(x="100" y="50">)", resources, "view", "",
         R"(<plug socket="row"/><renderer id="child" type="consbox" gadgetid="g"><init x="0"
            y="0" width="10" height="10"/></renderer>)",
         R"(<socket id="row" type="int"/>)");
    auto* badge = R<SeriesCountRenderer>("g");
    Media().count = 10;
    Media().filterCounts = {{2, 7}, {3, 0}};
    // Row 2 has a count of 7 and shows it. Row 3 has a count of 0, which shows the busy mark and
    // not the number zero. Row 9 has no entry in filterCounts and reports -2, also drawn as busy.
    const struct {
        int row;
        int count;
        bool busy;
    } rows[] = {{2, 7, false}, {3, 0, true}, {9, -2, true}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.row);
        SetInt(ui, "row", r.row);
        // The alert follows the new socket value and comes before the frame, so the count checked
        // below belongs to this row and not to the previous one.
        badge->OnAlert(nullptr, false);
        Frame();
        EXPECT_EQ(badge->Count(), r.count);
        // Two shadow rectangles, three badge pieces and the busy mark or the number.
        ASSERT_EQ(Draws().size(), r.busy ? 6u : 5u);
        // Index 2 is the first badge piece, since the two shadow rectangles are drawn before it.
        EXPECT_EQ(Draws()[2].vertices[0].colour, 0xFF0000BFu);
        EXPECT_EQ(canvas.draws.size(), r.busy ? 0u : 1u);
        EXPECT_FALSE(badge->Render());
    }
    // An empty media set gives -1, which differs from the -2 of a fetched row without a count.
    // Once the set is back, a frame alone fetches again: the row is still 9, so the result is -2
    // with no second alert.
    Media().count = 0;  // the set is rebuilt: fetched again next frame
    badge->OnAlert(nullptr, false);
    Frame();
    EXPECT_EQ(badge->Count(), -1);
    Media().count = 10;
    Frame();
    EXPECT_EQ(badge->Count(), -2);
    // A media state other than the initial one removes the shadow and the busy mark too, not just
    // the number.
    Media().mediaState = 1;
    Frame();
    EXPECT_TRUE(Draws().empty()) << "no media: nothing drawn";
}

class MediaItemTest : public GadgetRendererTest {};

TEST_F(MediaItemTest, CoverStatesAndTexts) {
    std::string resources;
    for (char const* id : {"bkmkNoArchive", "busybig"}) {
        AddTexture(id, 32, 32);
        resources += Resource(id);
    }
    AddFont("f", 16);
    for (char const* id : {"fontHeading1", "fontHeading2", "fontBody"})
        resources += std::string("<resource id=\"") + id + "\" type=\"font\" path=\"f\"/>";
    Texture* cover = AddTexture("cover", 128, 128);
    // The item's position is relative to the 480 x 272 view around it: 0.449 * 480 = 215.52
    // across. The view is the gadget's first renderer, so the item is fetched with index 1 below.
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="media">)" + resources +
                    R"(</gadget></gadgets><renderers><renderer id="v" type="view" gadgetid="g">
        <init x="0" y="0" width="480" height="272"/><renderer id="m" type="mediaitem"
        gadgetid="g"><init x="0.449" y="0.673" useRelativePos="1" width="86" height="86"
        field="240"/></renderer></renderer></renderers></uisystem>)"),
              0);
    Show("g");
    auto* item = dynamic_cast<TestMediaItem*>(G("g"));
    auto* renderer = R<MediaitemRenderer>("g", 1);
    ASSERT_NE(renderer, nullptr);
    Frame();
    EXPECT_EQ(renderer->GetState(), MediaitemRenderer::kEmpty);
    EXPECT_TRUE(Draws().empty());

    // Loaded data without a cover is a state of its own. Notify changes the state at once, before
    // the next frame draws it.
    item->loadState = 1;
    renderer->Notify();
    EXPECT_EQ(renderer->GetState(), MediaitemRenderer::kNoCover);
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    // Half of the item's width of 86 is added to the left edge to get the centre, which must match
    // the relative position.
    EXPECT_NEAR(Bounds(Draws()[0]).left + 43, 215.52f, 1e-3);

    item->cover = cover;
    item->title = "A title";
    cover->SetOk(false);  // still loading
    renderer->Notify();
    EXPECT_EQ(renderer->GetState(), MediaitemRenderer::kLoading);
    Frame();
    EXPECT_EQ(Draws().size(), 1u) << "the busy picture";
    // A cover that finishes loading is noticed by the frame itself, with no Notify. The texts are
    // not, so the title set earlier is still absent when the state turns ready.
    cover->SetOk(true);
    Frame();
    EXPECT_EQ(renderer->GetState(), MediaitemRenderer::kReady);
    EXPECT_STREQ(renderer->Title(), "") << "texts come only with Notify";

    item->summary = "one two three four five six seven eight nine ten eleven twelve";
    renderer->Notify();
    EXPECT_STREQ(renderer->Title(), "A title");
    Frame();
    EXPECT_FALSE(Draws().empty());
    size_t summaryLines = 0;
    // The summary's left edge is 215.52 + 30 + 6 = 251.52. Prints are counted by the place of
    // their first character, with 8 units of slack to the left. The title and the publisher may
    // fall in the same range, hence the two extra prints allowed below.
    for (auto const& print : canvas.draws)
        if (!print.empty() && print[0].x >= 251.5f - 8 && print[0].x <= 252) ++summaryLines;
    // The summary starts 6 pixels right of the 60-pixel cover picture's edge (its centre is
    // at 215.52); with the title and the publisher, at most four summary lines.
    EXPECT_GE(summaryLines, 1u);
    EXPECT_LE(summaryLines, 4u + 2u);

    // An unloaded item counts as empty even though its cover and texts are still set, and Notify
    // clears the title copy.
    item->loadState = 0;
    renderer->Notify();
    EXPECT_EQ(renderer->GetState(), MediaitemRenderer::kEmpty);
    EXPECT_STREQ(renderer->Title(), "");
}

// The title and the publisher scroll on cycles of their own, each by its own overflow, and
// neither fades the cover picture.
TEST_F(MediaItemTest, ALongTitleAndPublisherScrollEachByItsOwnOverflow) {
    AddFont("f", 16);
    Texture* cover = AddTexture("cover", 32, 32);
    std::string resources;
    for (char const* id : {"fontHeading1", "fontHeading2", "fontBody"})
        resources += std::string("<resource id=\"") + id + "\" type=\"font\" path=\"f\"/>";
    Load("mediaitem", R"(x="100" y="100" width="40" height="40" field="80">)", resources, "media");
    auto* item = dynamic_cast<TestMediaItem*>(G("g"));
    item->loadState = 1;
    item->cover = cover;
    item->title = std::string(25, 't');      // 200 units: 120 too wide
    item->publisher = std::string(15, 'p');  // 120 units: 40 too wide
    auto* renderer = R<MediaitemRenderer>("g");
    ASSERT_NE(renderer, nullptr);
    renderer->Notify();
    Frame();
    ASSERT_TRUE(renderer->TitleField().NeedsScroll());
    ASSERT_TRUE(renderer->PublisherField().NeedsScroll());
    const Colour coverColour = renderer->GetColour();
    // The steps add up to 2, 2.5, 3 and 4 seconds. Both texts rest for two seconds and then move
    // 60 units a second until their overflow is used up: at 3 seconds the title is at -60, while
    // the publisher has stopped at -40, its 120 units less the field's 80.
    const struct {
        float step;
        int title, publisher;
    } timeline[] = {{2.0f, 0, 0}, {0.5f, -30, -30}, {0.5f, -60, -40}, {1.0f, -120, -40}};
    for (auto const& t : timeline) {
        Frame(t.step);
        SCOPED_TRACE(t.title);
        // Within a unit: the offsets are truncated from the eased position.
        EXPECT_NEAR(renderer->TitleField().GetOffsetX(), t.title, 1);
        EXPECT_NEAR(renderer->PublisherField().GetOffsetX(), t.publisher, 1);
        EXPECT_EQ(renderer->GetColour(), coverColour) << "the cover does not fade";
    }
}

// The title is 300 bytes long and gets cut. The 162 bytes kept are 54 * 3; one or two bytes more
// would leave a broken character at the end, and a whole one more would need 165.
TEST_F(MediaItemTest, TheTitleCopyEndsOnACharacterBoundary) {
    AddFont("f", 16);
    Texture* cover = AddTexture("cover", 32, 32);
    Load("mediaitem", R"(x="100" y="100" width="40" height="40" field="200">)",
         R"(<resource id="fontHeading1" type="font" path="f"/>)", "media");
    auto* item = dynamic_cast<TestMediaItem*>(G("g"));
    item->loadState = 1;
    item->cover = cover;
    for (int i = 0; i < 100; ++i) item->title += "\xE2\x82\xAC";  // three bytes each
    auto* renderer = R<MediaitemRenderer>("g");
    renderer->Notify();
    EXPECT_EQ(std::string(renderer->Title()).size(), 162u) << "54 whole characters";
}

class BookmarkTest : public GadgetRendererTest {
protected:
    // Puts three renderers on one selector gadget: the middle thumbnail, the right one with an
    // offset of 1, and the preview. The tests fetch them by position as 0, 1 and 2, so their order
    // in the description matters.
    void LoadSelector() {
        std::string resources;
        for (char const* id : {"bkmkNoArchive", "busybig"}) {
            AddTexture(id, 32, 32);
            resources += Resource(id);
        }
        ASSERT_EQ(Parse(R"(<uisystem><sockets><socket id="bmselectorindex" type="int"/></sockets>
            <gadgets><gadget id="bmselector" type="bookmarkselector">)" +
                        resources + R"(</gadget><gadget id="bkmkpreviewbusy" type="view"/>
            </gadgets><renderers>
            <renderer id="mid" type="bkmkthumbpicture" gadgetid="bmselector"><init x="240"
              y="136" width="64" height="64"><anim id="slideleft" t1="0" t2="1"><alpha t1="0"
              t2="1" a1="1" a2="1"/></anim></init><plug socket="bmselectorindex"/></renderer>
            <renderer id="right" type="bkmkthumbpicture" gadgetid="bmselector"><init x="340"
              y="136" width="64" height="64" offset="1"/><plug socket="bmselectorindex"/>
            </renderer>
            <renderer id="preview" type="bkmkcomicpreview" gadgetid="bmselector"><init x="240"
              y="80" width="200" height="100" scissor_offset="3"/></renderer>
            </renderers></uisystem>)"),
                  0);
        Show("bmselector");
        selector = dynamic_cast<TestBookmarkSelector*>(G("bmselector"));
        ASSERT_NE(selector, nullptr);
    }
    TestBookmarkSelector* selector = nullptr;
};

TEST_F(BookmarkTest, SlotsFollowTheIndexThroughEveryState) {
    LoadSelector();
    Texture* cover = AddTexture("c", 128, 128);
    selector->comics = 3;
    selector->items = {{0, {IBookmarkSelectorView::kItemReady, cover}},
                       {1, {IBookmarkSelectorView::kItemNoArchive, nullptr}},
                       {2, {IBookmarkSelectorView::kItemLoading, nullptr}}};
    auto* mid = R<BookmarkThumbPictureRenderer>("bmselector", 0);
    auto* right = R<BookmarkThumbPictureRenderer>("bmselector", 1);
    // A thumbnail shows the item at the index plus its own offset. A ready item gives state 0, a
    // missing archive 1, a loading one 2, and a place outside the three comics 4. With index 2 the
    // right slot asks for item 3 and gets 4; with index -1 the middle slot is outside while the
    // right one shows item 0.
    const struct {
        int index;
        int mid, right;
    } rows[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 4}, {-1, 4, 0}, {3, 4, 4}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.index);
        SetInt(ui, "bmselectorindex", r.index);
        Frame();
        EXPECT_EQ(mid->GetState(), r.mid);
        EXPECT_EQ(right->GetState(), r.right);
    }
    // The preview renderer hands the selector its rectangle and scissor offset just as the
    // description gives them.
    EXPECT_EQ(selector->previewRect, (std::vector<int>{240, 80, 200, 100}));
    EXPECT_EQ(selector->scissorOffset, 3);
}

TEST_F(BookmarkTest, TheBusyGadgetIsShownWhileThePreviewLoads) {
    LoadSelector();
    TestPreviewer previewer;
    auto* busy = G("bkmkpreviewbusy");
    Frame();
    EXPECT_FALSE(R<ViewerGadgetRendererBase>("bmselector", 2)->Render()) << "no previewer yet";
    selector->previewer = &previewer;
    // Either flag is enough for the busy gadget: pending comes from the selector, loading from the
    // previewer. The renders column is a running total, so the third row raises it to 1 and the
    // last, with nothing ready, leaves it there.
    const struct {
        bool pending, loading, ready;
        bool busyShown;
        int renders;
    } rows[] = {{true, false, false, true, 0},
                {false, true, false, true, 0},
                {false, false, true, false, 1},
                {false, false, false, false, 1}};
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pending << r.loading << r.ready);
        selector->pending = r.pending;
        previewer.loading = r.loading;
        previewer.ready = r.ready;
        Frame();
        EXPECT_EQ(busy->IsVisible(), r.busyShown);
        EXPECT_EQ(previewer.renders, r.renders);
    }
}

}  // namespace
}  // namespace ui_render_test
