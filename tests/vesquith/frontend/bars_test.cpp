// Scroll bars, jump bars, the comic page bar, the text monitor and the page chooser.
#include "Fonts/FontManager.h"
#include "Frontend/PageValueGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeReader;
using ui_fakes::FrontendFixture;
using ui_fakes::PlacedRenderer;

// Checks scroll bars, page bar, text monitor and page chooser by sending them input or events and
// reading back the position they settle on. The fixture parses this description before each test,
// so a test starts from the plug values written here, such as 20 items of which 9 are visible. A
// fake renderer holds a slide open until it is finished by hand. The chooser gets its pages from a
// fake reader that a test lends to the manager.
const char kBars[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="count" type="int"/><socket id="visible" type="int"/><socket id="current" type="int"/>
  <socket id="pages" type="int"/><socket id="page" type="int"/><socket id="marker" type="int"/>
  <socket id="lines" type="int"/><socket id="shown" type="int"/><socket id="line" type="int"/>
  <socket id="gotoPageValue" type="string"/></sockets><gadgets><gadget id="screen" type="group">
  <gadget id="scrollbar" type="scrollbar"><plug socket="count" value="20"/>
    <plug socket="visible" value="9"/><plug socket="current" value="0"/></gadget>
  <gadget id="shortbar" type="scrollbar"><plug socket="count" value="20"/>
    <plug socket="visible" value="9"/></gadget>
  <gadget id="comicpagejumpbar" type="comicpagejumpbar"><plug socket="pages" value="0"/>
    <plug socket="page" value="0"/><plug socket="marker" value="0"/></gadget>
  <gadget id="monitor" type="scrolltextmon"><plug socket="lines" value="12"/>
    <plug socket="shown" value="10"/><plug socket="line" value="0"/></gadget>
  <gadget id="pagevalueadjust" type="setpagevalue" min="0" max="6" step="1">
    <plug socket="gotoPageValue" value=" "/></gadget>
  </gadget></gadgets><renderers>
  <renderer id="rbar" type="view" gadgetid="scrollbar"><init/></renderer>
  <renderer id="rpage" type="view" gadgetid="comicpagejumpbar"><init/></renderer>
</renderers></uisystem>)";

class BarsTest : public FrontendFixture {
protected:
    // The base SetUp runs first because Parse and the gadget lookups work on the UI it prepares.
    // The asserts stop a test before it uses a null bar.
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kBars), 0);
        bar = As<ScrollbarGadget>("scrollbar");
        ASSERT_NE(bar, nullptr);
        barRenderer = Placed("scrollbar", 0);
        // Lists the animations this fake has. While a name is listed, the bar waits for that slide
        // to finish; with the list empty it moves at once.
        barRenderer->known = {"advance", "retreat"};
    }
    // Reads the chooser's text through its own plug. The string may hand back a null pointer, from
    // which a std::string must not be built, so null becomes an empty text.
    std::string PageText() {
        DataPlugHelper* plug = G("pagevalueadjust")->FindDataPlug(HashedString("gotoPageValue"));
        const char* text = plug->GetPlug<String>()->GetValue().Begin();
        return text ? text : "";
    }
    ScrollbarGadget* bar = nullptr;
    PlacedRenderer* barRenderer = nullptr;
};

TEST_F(BarsTest, ScrollBarSlidesOneLineAndIgnoresInputMeanwhile) {
    bar->HandoffEvent(nullptr, kFocus);
    // Both presses travel in one batch. The first starts the slide and is consumed, the second
    // stays in the batch, so one action is left.
    Input(bar, {{kActionCodeNavigateDown, 0}, {kActionCodeNavigateDown, 0}});
    EXPECT_EQ(left, 1u) << "the second down is not handled while the slide runs";
    EXPECT_EQ(bar->GetCurrentItem(), 0) << "shown item during the slide";
    barRenderer->Finish("advance");
    EXPECT_EQ(bar->GetCurrentItem(), 1);
    barRenderer->known.clear();  // no slide: the move is immediate
    // More presses than there is room for: from item 1 the bar can go to 20 - 9 = 11, which takes
    // ten, and the other five are consumed without a move.
    for (int i = 0; i < 15; ++i) Input(bar, {{kActionCodeNavigateDown, 0}});
    EXPECT_EQ(bar->GetCurrentItem(), 11) << "stops where the last lines are visible";
    EXPECT_EQ(left, 0u) << "consumed at the end too";
    Input(bar, {{kActionCodeNavigateUp, 0}});
    EXPECT_EQ(bar->GetCurrentItem(), 10);
    bar->HandoffEvent(nullptr, kFocus);
    EXPECT_EQ(bar->GetCurrentItem(), 0) << "a focused text starts at its top";
}

TEST_F(BarsTest, ScrollBarFollowsTheLastPrintAndNeedsThreePlugs) {
    // Refresh takes its counts from these two font manager statics, so 4 and 30 replace the 9 and
    // 20 of the description.
    FontManager::ms_numWrappedLinesLastPrinted = 4;
    FontManager::ms_numTotalWrappedLinesInLastPrint = 30;
    bar->Refresh();
    EXPECT_EQ(bar->GetVisibleItems(), 4);
    EXPECT_EQ(bar->GetMaxItems(), 30);
    // This gadget is described with the count and visible plugs but no current one, so it does not
    // bind and leaves the press in the batch.
    auto* shortBar = As<ScrollbarGadget>("shortbar");
    EXPECT_FALSE(shortBar->IsBound());
    Input(shortBar, {{kActionCodeNavigateDown, 0}});
    EXPECT_EQ(left, 1u) << "inert";
}

TEST_F(BarsTest, PageBarShowsSlidesAndWaits) {
    auto* pageBar = As<ComicPageJumpbarGadget>("comicpagejumpbar");
    PlacedRenderer* r = Placed("comicpagejumpbar", 0);
    r->known = {"advance", "retreat"};
    pageBar->Initialize(24, true);
    EXPECT_TRUE(pageBar->IsReversed());
    EXPECT_EQ(pageBar->GetMaxItems(), 24);
    r->animations.clear();
    pageBar->SetNextPage(5, 5, true);
    EXPECT_TRUE(r->animations.empty()) << "same page: nothing";
    // The target page comes first, then the page being left. Going from 4 to 5 starts "advance" at
    // once while the marker still stands at 0; UpdateCurrPage is called by hand below to do what
    // the end of the slide does.
    pageBar->SetNextPage(5, 4, true);
    EXPECT_TRUE(pageBar->IsVisible());
    EXPECT_EQ(r->animations.back(), "+advance");
    EXPECT_EQ(pageBar->GetSelectorIdx(), 0) << "the marker moves when the slide ends";
    pageBar->UpdateCurrPage();
    EXPECT_EQ(pageBar->GetSelectorIdx(), 5);
    // With false as the last argument no slide runs: the marker goes to 2 at once and "wait" is
    // started instead.
    pageBar->SetNextPage(2, 5, false);
    EXPECT_EQ(pageBar->GetSelectorIdx(), 2);
    EXPECT_EQ(r->animations.back(), "+wait");
    pageBar->HandoffEvent(nullptr, kFocus);
    pageBar->HandoffEvent(nullptr, kBlur);
    EXPECT_EQ(pageBar->GetCurrentItem(), 2) << "blur puts the current item back on the marker";
}

TEST_F(BarsTest, TextMonitorStepsWithinItsLines) {
    GadgetBase* monitor = G("monitor");
    auto* m = As<ScrollTextMonitorGadget>("monitor");
    const struct {
        int code, expect;
    } steps[] = {{kActionCodeNavigateUp, 0},
                 {kActionCodeNavigateDown, 1},
                 {kActionCodeNavigateDown, 2},
                 {kActionCodeNavigateDown, 2},
                 {kActionCodeNavigateUp, 1}};
    for (const auto& s : steps) {
        Input(monitor, {{s.code, 0}});
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(m->GetCurrentLine(), s.expect);
    }
    monitor->HandoffEvent(nullptr, kFocus);
    EXPECT_EQ(m->GetCurrentLine(), 0);
}

TEST_F(BarsTest, PageChooserWrapsMovesTheComicAndReturnsOnCancel) {
    FakeReader reader;
    reader.position = 3;
    manager.reader = &reader;
    auto* chooser = As<PageValueGadget>("pagevalueadjust");
    chooser->HandoffEvent(nullptr, kFocus);
    EXPECT_TRUE(chooser->HasSavedPosition());
    EXPECT_EQ(chooser->GetValue(), 3);
    chooser->SetBounds(0, 6);
    // The focus is taken a second time with the reader on 6, which makes 6, not the earlier 3, the
    // page that cancel has to bring back.
    reader.position = 6;
    chooser->HandoffEvent(nullptr, kFocus);
    // Both bounds can be chosen, so 0 to 6 holds seven values. Up from 6 wraps to 0; two downs
    // from there pass 6 and end on 5.
    Input(chooser, {{kActionCodeNavigateUp, 0}});
    EXPECT_EQ(chooser->GetValue(), 0);
    Input(chooser, {{kActionCodeNavigateDown, 0}, {kActionCodeNavigateDown, 0}});
    EXPECT_EQ(chooser->GetValue(), 5);
    Input(chooser, {{7, 1}});
    EXPECT_EQ(reader.position, 6u) << "cancel returns to the page shown when it took the focus";
    EXPECT_EQ(reader.moves.back(), "set 6");
    // An upper bound below the lower one leaves no value to choose, so neither press may move the
    // reader.
    chooser->SetBounds(0, -1);  // a comic without positions
    reader.moves.clear();
    Input(chooser, {{kActionCodeNavigateDown, 0}, {kActionCodeNavigateUp, 0}});
    EXPECT_TRUE(reader.moves.empty());
    // The reader is a local of this test, so the manager must let go of it before it is destroyed.
    manager.reader = nullptr;
}

TEST_F(BarsTest, PageChooserTexts) {
    FakeReader reader;
    manager.reader = &reader;
    auto* chooser = As<PageValueGadget>("pagevalueadjust");
    // A spread's last page is first + count - 1, so 12 with two pages reads "12 - 13", and mode 1
    // turns the two around. Cover indexes count from 0 and the text from 1: index 1 of three
    // covers gives "Cover 2", while a single cover gets no number.
    const struct {
        const char* name;
        bool cover;
        unsigned first, count;
        int mode, covers, coverIndex;
        const char* text;
    } cases[] = {
        {"single page", false, 7, 1, 0, 1, 0, "7"},
        {"spread", false, 12, 2, 0, 1, 0, "12 - 13"},
        {"spread read the other way", false, 12, 2, 1, 1, 0, "13 - 12"},
        {"the only cover", true, 0, 1, 0, 1, 0, "Cover"},
        {"second of three covers", true, 0, 1, 0, 3, 1, "Cover 2"},
    };
    // Each round sets the fields that differ between cases, so none inherits a value from the
    // round before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reader.cover = c.cover;
        reader.firstPage = c.first;
        reader.pageCount = c.count;
        reader.navigationMode = c.mode;
        reader.covers = c.covers;
        reader.coverIndex = c.coverIndex;
        chooser->UpdatePlug();
        EXPECT_EQ(PageText(), c.text);
    }
    manager.reader = nullptr;
}

}  // namespace
