// The bookmark screens: rows and their texts, the sort order, slides and wrap-arounds between
// comics, closing by cancel or by a tap on the title bar, opening a bookmark (and refusing an
// archive name that leaves the media folder), add mode, the full store, replacing and deleting.
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/BookmarksMenuGadget.h"
#include "Frontend/ReaderMenuListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeBookmarks;
using ui_fakes::FakeCoverSource;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;
using ui_fakes::PlacedRenderer;

// Runs the bookmark selector, the row menu and their dialogs together against a fake store, cover
// source and viewer. Screen() builds a description in which both gadgets plug into the same index
// sockets and so share the current comic and row. Open() sends the events that show the screen,
// Press() hands one action to the selector, and finishing an animation on the fake renderer lets
// the next state take hold. Texts are read back from the sockets, and calls made to the fakes are
// compared as strings.
std::string Screen() {
    std::string xml = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>)";
    for (const char* s : {"bmselectorindex", "targetselectorindex", "bmmenuindex", "bmscrollbarmax",
                          "bmscrollbarvis", "bmscrollbarcurr", "bmmenuindexmax", "numbookmarks"})
        xml += std::string("<socket id=\"") + s + "\" type=\"int\"/>";
    for (const char* s :
         {"vwmenu1opt1", "text_promptLeave", "textbkmk1", "textbkmk2", "textbkmk3", "textbkmkdate1",
          "textbkmkdate2", "textbkmkdate3", "textbkmksortmode", "testbkmknumlist"})
        xml += std::string("<socket id=\"") + s + "\" type=\"string\"/>";
    xml +=
        R"(</sockets><gadgets><gadget id="menu1" type="group"/><gadget id="vwmenu1" type="group"><gadget id="vwmenu1opt3" type="button"/></gadget>
      <gadget id="screenBookmarks" type="view">
      <gadget id="bmselector" type="bookmarkselector"><plug socket="bmselectorindex" value="-1" subscribe="yes"/>
        <plug socket="targetselectorindex" value="-1" subscribe="yes"/><plug socket="bmmenuindex" value="0" subscribe="yes"/>
        <plug socket="bmscrollbarmax" value="0" subscribe="yes"/><plug socket="bmscrollbarvis" value="0" subscribe="yes"/>
        <plug socket="bmscrollbarcurr" value="0" subscribe="yes"/></gadget>
      <gadget id="bmmenu" type="bkmkmenu" indexplug="bmmenuindex">
        <plug socket="bmmenuindex" value="0" subscribe="yes"/><plug socket="bmselectorindex" value="-1" subscribe="yes"/>
        <plug socket="textbkmk1" value=""/><plug socket="textbkmk2" value=""/>
        <plug socket="textbkmk3" value=""/><plug socket="textbkmkdate1" value=""/>
        <plug socket="textbkmkdate2" value=""/><plug socket="textbkmkdate3" value=""/>
        <plug socket="bmmenuindexmax" value="0" subscribe="yes"/><plug socket="textbkmksortmode" value=""/>
        <plug socket="testbkmknumlist" value=""/>
        <gadget id="bmmenuopt1" type="listitem"/><gadget id="bmmenuopt2" type="listitem"/>
        <gadget id="bmmenuopt3" type="listitem"/></gadget>
      <gadget id="bmscrollbar" type="scrollbar"><plug socket="bmscrollbarmax" value="0" subscribe="yes"/>
        <plug socket="bmscrollbarvis" value="0" subscribe="yes"/><plug socket="bmscrollbarcurr" value="0" subscribe="yes"/></gadget>
      <gadget id="bkmkpreviewscrollbar" type="deco"/><gadget id="thumbSingle" type="deco"/>
      <gadget id="bkmkLegendsAdd" type="deco"/><gadget id="bkmkLegendsView" type="deco"/>
      <gadget id="bkmkLegendsNone" type="deco"/>
      <gadget id="tapback_bookmarks" type="button"/>
      <gadget id="bkmksortmodetimed" type="timedlife" time="3"/></gadget>
      <gadget id="dialogs" type="group">)";
    for (const char* d : {"dialogBkmkFullCantAdd", "dialogBkmkFullCanOvr", "dialogBkmkArcMissing",
                          "dialogBkmkDelete", "dialogBkmkOvr"})
        xml += std::string("<gadget id=\"") + d + "\" type=\"dialog\"/>";
    return xml + R"(</gadget></gadgets><renderers>
      <renderer id="rsel" type="view" gadgetid="bmselector"><init/></renderer>
      </renderers></uisystem>)";
}

class BookmarksTest : public FrontendFixture {
protected:
    // Two tests call this again for each case after shutting the UI down, so it parses the screen,
    // looks the gadgets up and fills the groups anew. Counters and logs kept in the fakes are not
    // reset here.
    void SetUp() override {
        FrontendFixture::SetUp();
        // A key missing from this list is expected to come back as itself, which is why later
        // checks compare with texts such as "bookmark_sorted_by_date".
        manager.texts = {{"bookmark_page", "Page"},
                         {"bookmark_pages", "Pages"},
                         {"goto_page_cover", "Cover"},
                         {"bookmark_none", "No bookmarks"},
                         {"bookmark_create_new", "Create new"}};
        viewer.bookmarks = &bookmarks;
        // Three comics with two, one and one bookmarks. Make takes the archive, the page, the
        // number of pages and whether it is a cover; for a cover the page is the cover's number,
        // so page 2 of c.mnb reads "Cover 2".
        bookmarks.groups = {{FakeBookmarks::Make("a.mnb", 12), FakeBookmarks::Make("a.mnb", 12, 2)},
                            {FakeBookmarks::Make("b.mnb", 1, 1, true)},
                            {FakeBookmarks::Make("c.mnb", 2, 1, true)}};
        ASSERT_EQ(Parse(Screen()), 0);
        selector = As<BookmarkSelectorGadget>("bmselector");
        menu = As<BookmarksMenuGadget>("bmmenu");
        ASSERT_NE(selector, nullptr);
        ASSERT_NE(menu, nullptr);
        // Parsing creates the selector without a viewer or UI manager, so both are handed over
        // before a test sends it events.
        selector->SetViewer(&viewer);
        selector->SetUiManager(&ui);
        slides = Placed("bmselector", 0);
        slides->known = {"slideleft", "slideright", "slidein",   "slideout",   "exit",  "exitleft",
                         "exitright", "enter",      "enterleft", "enterright", "pulse", "fadeout"};
    }
    // The selector gets the focus first, then both gadgets get the post-focus event with
    // themselves as sender. "slideout" is the opening animation and "slidein" the closing one. It
    // is finished here because input sent while a slide runs would stay in the batch.
    void Open() {
        selector->HandoffEvent(nullptr, kFocus);
        selector->HandoffEvent(selector, kPostFocus);
        menu->HandoffEvent(menu, kPostFocus);
        slides->Finish("slideout");
    }
    // Looks the socket up in the data bag rather than through a gadget's plug, so it shows what
    // was published. A null string becomes an empty text.
    std::string Text(const char* socket) {
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    // Returns the sounds since the last call and empties the list. Called as a plain statement, it
    // throws away the sounds of the steps before.
    std::string Sounds() {
        std::string all = manager.Sounds();
        manager.sounds.clear();
        return all;
    }
    // Sends one action to the selector with the pointer placed first, because a confirm is judged
    // by the pointer's height. The default of 136 is the middle of the 272 high canvas, well below
    // the title bar.
    void Press(int code, float y = 136) {
        ui.GetPointer().SetPosition(240, y, 0);
        Input(selector, {{code, 1}});
    }

    FakeBookmarks bookmarks;
    FakeCoverSource covers;
    FakeViewer viewer;
    BookmarkSelectorGadget* selector = nullptr;
    BookmarksMenuGadget* menu = nullptr;
    PlacedRenderer* slides = nullptr;
};

TEST_F(BookmarksTest, RowsShowPagesCoversAndTimes) {
    // The group the store remembers as last is the comic the selector starts on.
    bookmarks.lastGroup = 0;
    Open();
    EXPECT_EQ(selector->GetSelectorIndex(), 0);
    EXPECT_EQ(Text("textbkmk1"), "Page 12");
    // The second bookmark covers two pages from 12 on, so its last page is 12 + 2 - 1 = 13 and the
    // plural word is used.
    EXPECT_EQ(Text("textbkmk2"), "Pages 12-13");
    EXPECT_EQ(Text("textbkmkdate1"), "5/03/2026  9:05");
    EXPECT_EQ(Text("testbkmknumlist"), "1/2");
    // Two bookmarks fill two of the three rows, and the unused one is hidden.
    EXPECT_FALSE(G("bmmenuopt3")->IsVisible());
    EXPECT_EQ(Text("textbkmksortmode"), "bookmark_sorted_by_date");

    const struct {
        int group;
        const char* text;
    } covers[] = {{1, "Cover"}, {2, "Cover 2"}};
    for (const auto& c : covers) {
        SCOPED_TRACE(c.text);
        // Blur leaves the screen before the store's group changes. Reset then picks the comic up
        // from lastGroup, and Refresh writes the row texts for it, so the two must run in this
        // order.
        selector->HandoffEvent(nullptr, kBlur);
        bookmarks.lastGroup = c.group;
        selector->Reset();
        menu->Refresh();
        EXPECT_EQ(Text("textbkmk1"), c.text);
    }
}

// With no bookmark the card says so and the legend offers only the way back; deleting the last
// bookmark on the screen brings the same.
TEST_F(BookmarksTest, WithoutBookmarksTheCardSaysSoAndTheLegendOffersOnlyBack) {
    // Lists the visible gadgets in a fixed order, so one comparison checks both what is shown and
    // what is hidden.
    const auto shown = [&] {
        std::string ids;
        for (const char* id : {"bmmenu", "bmmenuopt1", "bmmenuopt2", "bkmkLegendsView",
                               "bkmkLegendsNone", "bkmkLegendsAdd"})
            if (G(id)->IsVisible()) ids += std::string(ids.empty() ? "" : " ") + id;
        return ids;
    };
    // Copied before the store is emptied, because the second half of the test puts one of these
    // groups back.
    const auto groups = bookmarks.groups;
    bookmarks.groups.clear();
    Open();
    EXPECT_EQ(Text("textbkmk1"), "No bookmarks");
    // The notice takes the first row, so that row stays visible though there is no bookmark behind
    // it.
    EXPECT_EQ(shown(), "bmmenu bmmenuopt1 bkmkLegendsNone");
    // Neither confirm nor delete has a bookmark to act on. Each answers with the error sound and
    // opens no dialog.
    Press(0);
    Press(1);
    EXPECT_EQ(Sounds(), "Error Error");

    selector->HandoffEvent(nullptr, kBlur);
    // The cover of b.mnb becomes the whole store, so it is now group 0 and its bookmark is row 0.
    bookmarks.groups = {groups[1]};
    Open();
    EXPECT_EQ(shown(), "bmmenu bmmenuopt1 bkmkLegendsView");
    // The first press opens the delete question and the second confirms it.
    Press(1);
    Press(0);
    EXPECT_EQ(bookmarks.Calls(), "remove 0 0");
    // The screen is examined after one more frame, once the selector has had a chance to react to
    // the empty store.
    selector->Update();
    EXPECT_EQ(shown(), "bmmenu bmmenuopt1 bkmkLegendsNone");
    EXPECT_EQ(Text("textbkmk1"), "No bookmarks");
}

TEST_F(BookmarksTest, TertiarySortsByPageAndShowsTheNotice) {
    // Stored with page 30 before page 4, so that a change to page order shows in the first row.
    bookmarks.groups[0] = {FakeBookmarks::Make("a.mnb", 30), FakeBookmarks::Make("a.mnb", 4)};
    Open();
    // Sorting is the menu's own action, so code 2 goes to the menu and not through Press, which
    // feeds the selector.
    Input(menu, {{2, 1}});
    EXPECT_TRUE(bookmarks.byPage);
    EXPECT_EQ(Text("textbkmk1"), "Page 4");
    EXPECT_EQ(Text("textbkmksortmode"), "bookmark_sorted_by_page");
    EXPECT_TRUE(G("bkmksortmodetimed")->IsVisible());
    EXPECT_TRUE(G("bkmksortmodetimed")->IsActive());
    menu->SetAddMode(true);
    EXPECT_FALSE(bookmarks.byPage) << "add mode always returns to date order";
    // In add mode the same press must leave the date order as it is.
    Input(menu, {{2, 1}});
    EXPECT_FALSE(bookmarks.byPage);
}

TEST_F(BookmarksTest, SlidesWrapAroundBothWays) {
    // Starts on the last of three comics, so the first step right has to wrap from 2 to 0.
    bookmarks.lastGroup = 2;
    Open();
    Sounds();
    Press(kActionCodeNavigateRight);
    EXPECT_EQ(selector->GetSlideState(), BookmarkSelectorGadget::kWrapForward);
    EXPECT_FALSE(selector->IsSettled());
    Press(kActionCodeNavigateLeft);
    EXPECT_EQ(left, 1u) << "input during a slide waits for the next frame";
    // A wrap has two stages: "exit" with "exitleft", then "enter" with "enterright". The selection
    // is checked after both exits have ended, and the entering pair is expected to have started by
    // then.
    slides->Finish("exit");
    slides->Finish("exitleft");
    EXPECT_EQ(selector->GetSelectorIndex(), 0);
    EXPECT_TRUE(selector->IsSettled());
    EXPECT_NE(slides->Animations().find("+enter +enterright"), std::string::npos);
    slides->Finish("enter");
    slides->Finish("enterright");

    // The mirror image: left from comic 0 wraps to 2, the old card leaves to the right and the new
    // one enters from the left.
    Press(kActionCodeNavigateLeft);
    slides->Finish("exit");
    slides->Finish("exitright");
    EXPECT_EQ(selector->GetSelectorIndex(), 2);
    EXPECT_NE(slides->Animations().find("+enter +enterleft"), std::string::npos);
    slides->Finish("enter");
    slides->Finish("enterleft");

    // Between neighbours a single slide is enough, here from 2 to 1.
    Press(kActionCodeNavigateLeft);
    slides->Finish("slideright");
    EXPECT_EQ(selector->GetSelectorIndex(), 1);
    // Three sounds for four presses: the one made during the slide was not handled and so stayed
    // silent.
    EXPECT_EQ(Sounds(), "CarouselScroll CarouselScroll CarouselScroll");
}

TEST_F(BookmarksTest, WithOneComicSlidesDoNothingAndCancelClosesAtOnce) {
    // With one comic there is nowhere to slide to, so the press may start neither a wrap nor a
    // change of selection.
    bookmarks.groups.resize(1);
    Open();
    Press(kActionCodeNavigateRight);
    EXPECT_EQ(selector->GetSelectorIndex(), 0);
    EXPECT_FALSE(slides->IsAnimating(const_cast<char*>("exit")));
    // Code 7 is cancel. Here the screen closes without the "slidein" animation, so the focus is
    // back on the menu with nothing to finish first.
    Press(7);
    EXPECT_TRUE(G("menu1")->IsFocused()) << "opened from the front end";
    EXPECT_FALSE(slides->IsAnimating(const_cast<char*>("slidein")));
}

TEST_F(BookmarksTest, TheReaderMenusBookmarksRowMakesTheScreenReturnToThatMenuOnce) {
    bookmarks.groups.resize(1);  // cancel closes at once
    ReaderMenuListener readerMenu;
    readerMenu.Init(&viewer, &ui);
    viewer.state = FrontendViewer::STATE_COMIC_UI;
    // The event goes to the row's parent with the row as its source. The listener takes the parent
    // from it as the place to return to.
    G("vwmenu1")->HandoffEvent(G("vwmenu1opt3"), kActionPrimary);
    EXPECT_EQ(viewer.state, FrontendViewer::STATE_COMIC_UI_FULLSCREEN);
    EXPECT_EQ(selector->GetReturnGadget(), G("vwmenu1")) << "the row's parent";
    Open();
    Press(7);
    EXPECT_TRUE(G("vwmenu1")->IsFocused());
    EXPECT_EQ(selector->GetReturnGadget(), nullptr) << "used once";

    viewer.state = FrontendViewer::STATE_FRONTEND_UI;  // the default would be "menu1"
    // A return gadget set by hand wins over the default that the viewer's state would give.
    selector->SetReturnGadget(G("vwmenu1"));
    Open();
    Press(7);
    EXPECT_TRUE(G("vwmenu1")->IsFocused());
    EXPECT_FALSE(G("menu1")->IsFocused());
    selector->SetReturnGadget(G("vwmenu1"));
    selector->ResetMenuLink();  // the jump to the top menu
    EXPECT_EQ(selector->GetReturnGadget(), nullptr);
    // The listener is a local of this test, so the gadgets that heard it must drop it before it is
    // destroyed.
    for (const char* id : {"vwmenu1", "bmselector"}) G(id)->RemoveListener(&readerMenu);
}

TEST_F(BookmarksTest, ATapOnTheTitleBarClosesAndBelowItOpens) {
    Open();
    Press(0, 241);
    EXPECT_TRUE(slides->IsAnimating(const_cast<char*>("slidein")));
    // Closing by the title bar is not the same as leaving to open a bookmark; only the latter
    // counts as a pending exit.
    EXPECT_FALSE(selector->IsExitPending());
    slides->Finish("slidein");
    EXPECT_TRUE(G("menu1")->IsFocused());

    Open();
    Sounds();
    // Heights grow upwards: 241 still lies on the title bar, and 240 is already below it and
    // chooses the bookmark.
    Press(0, 240);
    EXPECT_TRUE(selector->IsExitPending());
    EXPECT_EQ(Sounds(), "Accept");
}

TEST_F(BookmarksTest, ChoosingOpensTheBookmarkAtItsPosition) {
    bookmarks.lastGroup = 0;
    Open();
    Press(0);
    // The press only marks the exit as pending. The next frame starts the exit animation, and the
    // comic is opened when that ends.
    selector->Update();
    EXPECT_TRUE(slides->IsAnimating(const_cast<char*>("exit")));
    slides->Finish("exit");
    EXPECT_EQ(viewer.Calls(), "cancel tasks, open a.mnb 0 at 12");
    // The selector leaves itself as the gadget to return to and changes two reader texts, so that
    // leaving the comic leads back to the bookmarks.
    EXPECT_EQ(manager.returnGadget, selector);
    EXPECT_EQ(Text("vwmenu1opt1"), "reading_return_to_bkmks");
    EXPECT_EQ(Text("text_promptLeave"), "prompts_return_to_bookmarks");
}

TEST_F(BookmarksTest, ArchiveNamesOutsideTheMediaFolderAreRefused) {
    bookmarks.lastGroup = 0;
    Open();
    // Four ways out of the folder: a leading "..", an absolute path, a device prefix, and a path
    // that goes one level down and then two up, which ends one level above the start.
    for (const char* name : {"../outside.mnb", "/abs.mnb", "app0:x.mnb", "a/../../b.mnb"}) {
        SCOPED_TRACE(name);
        std::snprintf(bookmarks.groups[0][0].archive, FrontendBookmark::kTextSize, "%s", name);
        viewer.calls.clear();
        // Handing the selector its own primary action opens the bookmark at once, without the
        // pending exit and its animation, so each name takes a single call.
        selector->HandoffEvent(selector, kActionPrimary);
        EXPECT_EQ(viewer.Calls(), "drop to top");
    }
    // A field without a terminating zero is read up to its end only.
    std::memset(bookmarks.groups[0][0].archive, 'x', FrontendBookmark::kTextSize);
    viewer.calls.clear();
    selector->HandoffEvent(selector, kActionPrimary);
    EXPECT_EQ(viewer.Calls(), "open " + std::string(FrontendBookmark::kTextSize, 'x') + " 0 at 12");
}

TEST_F(BookmarksTest, AMissingComicAsksAndOpensNothing) {
    ui_fakes::FakeCoverSource* source = &covers;
    // The store still lists the bookmark, but the cover source reports the first comic's archive
    // as absent, which is what brings up the question.
    source->entries[0].archivePresent = false;
    bookmarks.lastGroup = 0;
    Open();
    Press(0);
    EXPECT_EQ(selector->GetDialogState(), BookmarkSelectorGadget::kArchiveMissing);
    EXPECT_TRUE(G("dialogBkmkArcMissing")->IsVisible());
    // While the dialog is up, the same action answers it instead of choosing the bookmark again.
    Press(0);
    EXPECT_EQ(selector->GetDialogState(), BookmarkSelectorGadget::kNoDialog);
    EXPECT_FALSE(G("dialogBkmkArcMissing")->IsVisible());
    EXPECT_FALSE(selector->IsExitPending());
}

TEST_F(BookmarksTest, DeletingMovesTheSelectionUpOrToThePreviousComic) {
    bookmarks.lastGroup = 0;
    Open();
    // Moves to the second row, so that the bookmark deleted is the last one of its comic and the
    // row index has to change.
    menu->HandoffEvent(nullptr, kActionNavigateDown);
    Press(1);
    EXPECT_EQ(selector->GetDialogState(), BookmarkSelectorGadget::kDeleteQuestion);
    Press(0);
    EXPECT_EQ(bookmarks.Calls(), "remove 0 1");
    EXPECT_EQ(menu->GetIndex(), 0) << "the last row went: the selection moves up";
    EXPECT_EQ(bookmarks.saves, 1);

    // Comic 1 has a single bookmark. Removing it takes the comic out of the list too, so the
    // selection falls back from 1 to 0.
    bookmarks.lastGroup = 1;
    selector->Reset();
    menu->Refresh();
    Press(1);
    Press(0);
    EXPECT_EQ(selector->GetSelectorIndex(), 0) << "the comic's only bookmark went";

    // The store now refuses the removal. The question still opens, the confirm gives the error
    // sound, and the dialog then closes with its cancel sound.
    bookmarks.refuseRemoval = true;
    Sounds();
    Press(1);
    Press(0);
    EXPECT_EQ(Sounds(), "Popup Error PopupCancel");
}

TEST_F(BookmarksTest, AddModeRefusesSlidesAndCancelTakesTheNewBookmarkBack) {
    // The comic open in the reader is group 1, and that is the group add mode works on.
    viewer.currentGroup = 1;
    viewer.state = FrontendViewer::STATE_COMIC_UI_FULLSCREEN;
    selector->SetAddMode(true);
    // The new bookmark goes into the store as soon as add mode starts, raising the group from one
    // to two. Nothing has been confirmed yet, so cancel has to remove it again.
    EXPECT_EQ(bookmarks.GetNumBookmarksForMediaItem(1), 2);
    Open();
    EXPECT_FALSE(selector->IsVisible());
    EXPECT_TRUE(G("thumbSingle")->IsVisible());
    Sounds();
    // The new bookmark belongs to the open comic, so moving to another one is refused with the
    // error sound.
    Press(kActionCodeNavigateLeft);
    EXPECT_EQ(Sounds(), "Error");
    Press(7);
    EXPECT_EQ(bookmarks.GetNumBookmarksForMediaItem(1), 1);
    EXPECT_TRUE(G("vwmenu1")->IsFocused()) << "opened from the reader";
}

// Add mode hides the selector but leaves it the focus: the UI manager must still hand it the
// frame's actions, the confirm saving the new bookmark and the cancel taking it back.
TEST_F(BookmarksTest, TheHiddenAddModeSelectorAnswersThroughTheUiManager) {
    // The store holds two bookmarks for the comic while the screen is up. Confirm keeps both and
    // saves once; cancel leaves one and saves nothing.
    const struct {
        const char* name;
        int action;
        int saves;
        int bookmarksLeft;
    } cases[] = {{"confirm keeps and saves the new bookmark", 0, 1, 2},
                 {"cancel takes it back", 7, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The reader menu has the focus when its entry opens the screen.
        UiSystem::UiContext* context = ui.CreateContext("screenBookmarks", "vwmenu1");
        ASSERT_NE(context, nullptr);
        ui.SwitchContext(context);
        viewer.currentGroup = 1;
        viewer.state = FrontendViewer::STATE_COMIC_UI_FULLSCREEN;
        // The fake save now needs two frames to finish, so the screen has to wait for it. The four
        // updates further down leave room for that and for the start of the exit.
        bookmarks.saveFrames = 2;
        // The count runs on from one case to the next, since SetUp does not reset it, so each case
        // measures its own difference.
        const int savesBefore = bookmarks.saves;
        // As the reader menu's "Add bookmark" does it.
        selector->SetAddMode(true);
        // The reader menu's row is passed as the sender of the focus event, as it is the gadget
        // the focus comes from.
        selector->HandoffEvent(G("vwmenu1opt3"), kFocus);
        slides->Finish("slideout");
        EXPECT_FALSE(selector->IsVisible());
        EXPECT_EQ(UiSystem::UiManager::GetPrimaryFocusGadget(), selector);

        UiSystem::InputAction pressed(c.action, 1);
        UiSystem::InputActions actions;
        actions.PushBack(&pressed);
        // Goes through the manager instead of the Input helper, since whether a hidden gadget with
        // the focus is still served is the manager's choice.
        ui.HandleInput(actions);
        EXPECT_TRUE(actions.Empty()) << "the selector took the action";
        actions.Free();
        // The screen leaves once the save is done, through its exit animation.
        for (int frame = 0; frame < 4; ++frame) selector->Update();
        slides->Finish("exit");
        EXPECT_EQ(bookmarks.saves - savesBefore, c.saves);
        EXPECT_EQ(bookmarks.GetNumBookmarksForMediaItem(1), c.bookmarksLeft);
        EXPECT_TRUE(G("vwmenu1")->IsFocused());
        // The context is dropped while the UI still exists. The shutdown after it lets the next
        // round's SetUp start again.
        ui.DropContext(context);
        ui.Shutdown();
    }
}

TEST_F(BookmarksTest, AFullStoreAsksEvenWhileTheSelectorIsHidden) {
    viewer.currentGroup = 3;  // the open comic has no bookmarks yet
    bookmarks.groups.resize(4);
    // Fills the first comic until the store is at its capacity. The empty fourth group is dropped
    // afterwards, so groups 0 to 2 remain and index 3 of the open comic names no group.
    while (bookmarks.GetCount() < FakeBookmarks::kCapacity)
        bookmarks.groups[0].push_back(FakeBookmarks::Make("a.mnb", 5));
    bookmarks.groups.pop_back();
    viewer.state = FrontendViewer::STATE_COMIC_UI_FULLSCREEN;
    selector->SetAddMode(true);
    // With no room nothing is added, and -1 stands for that.
    EXPECT_EQ(selector->GetAddedGroup(), -1);
    Open();
    selector->Update();
    EXPECT_EQ(selector->GetDialogState(), BookmarkSelectorGadget::kFullCantAdd);
    EXPECT_TRUE(G("dialogBkmkFullCantAdd")->IsVisible());
}

TEST_F(BookmarksTest, ReplacingMapsRowsToTheGroupsBookmarks) {
    // Both cases pick row 1. In a full store row 0 is only a placeholder, so row 1 means bookmark
    // 0. After an add the rows match the bookmarks, so row 1 means bookmark 1, and entry 0 is
    // expected to be removed as well.
    const struct {
        const char* name;
        bool full;
        const char* viewerCall;
        const char* removal;
    } cases[] = {
        {"full store: row 0 is the placeholder", true, "add bookmark 0 0", ""},
        {"after an add: the rows are the bookmarks", false, "add bookmark 0 1", "remove 0 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        viewer.currentGroup = 0;
        // The store is filled through the last comic, so the open comic 0 keeps its two bookmarks
        // and the row numbers stay comparable.
        if (c.full)
            while (bookmarks.GetCount() < FakeBookmarks::kCapacity)
                bookmarks.groups[2].push_back(FakeBookmarks::Make("c.mnb", 5));
        selector->SetAddMode(true);
        Open();
        selector->Update();
        menu->HandoffEvent(nullptr, kActionNavigateDown);
        Press(0);
        EXPECT_EQ(selector->GetDialogState(), BookmarkSelectorGadget::kReplaceQuestion);
        // Emptied between the question and its answer, so the checks see only what the confirm
        // itself does.
        viewer.calls.clear();
        bookmarks.calls.clear();
        Press(0);
        EXPECT_EQ(viewer.Calls(), c.viewerCall);
        EXPECT_EQ(bookmarks.Calls(), c.removal);
        EXPECT_TRUE(selector->IsExitPending());
        ui.Shutdown();
    }
}

// The bar shows for two bookmarks or more; the preview asked for is the bookmarked page, not the
// comic's first.
TEST_F(BookmarksTest, ThePreviewBarShowsForTwoBookmarksOrMoreAndThePreviewIsTheBookmarkedPage) {
    const struct {
        int group;
        bool shown;
    } cases[] = {{0, true}, {1, false}};
    // The screen and the menu are shown by hand here because the test does not go through Open().
    G("screenBookmarks")->HandoffEvent(nullptr, kShow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Comic 0 has two bookmarks and comic 1 has one, the two sides of the limit.
        bookmarks.lastGroup = c.group;
        selector->Reset();
        menu->Refresh();
        menu->HandoffEvent(nullptr, kShow);
        menu->Update();
        EXPECT_EQ(G("bkmkpreviewscrollbar")->IsVisible(), c.shown);
    }
    // A preview call names the comic, the row and the page, so "0 0 at 12" is the first bookmark
    // of a.mnb. The whole log is searched because other calls may stand around it.
    EXPECT_NE(covers.Calls().find("preview 0 0 at 12"), std::string::npos) << covers.Calls();
    EXPECT_NE(covers.Calls().find("preview 1 0 at 1"), std::string::npos) << covers.Calls();
}

}  // namespace
