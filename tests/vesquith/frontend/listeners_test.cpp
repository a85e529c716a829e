// The reader-menu, shortcut, entry-help and tap listeners.
#include <algorithm>
#include <memory>

#include "Frontend/EntryHelpListener.h"
#include "Frontend/ReaderMenuListener.h"
#include "Frontend/ShortcutsListener.h"
#include "Frontend/TabSetGadget.h"
#include "Frontend/TapRedirectionListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FakeOptions;
using ui_fakes::FakeReader;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;
using ui_test::RecordingListener;

// shtctmenu and helpView stand outside root because the tests open each as a UI context of its
// own. The listeners are handed no gadgets and find them by these ids, so renaming one here cuts
// the listener off.
const char kScreens[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="selectorindex" type="int"/><socket id="breadcrumb" type="string"/></sockets>
  <gadgets><gadget id="root" type="group">
  <gadget id="menu1" type="group"><gadget id="menu1opt1" type="button"/></gadget>
  <gadget id="browserCarousel" type="button"/><gadget id="menuOptions" type="button">
    <plug socket="breadcrumb" value=" "/></gadget><gadget id="bmselector" type="button"/>
  <gadget id="inputViewerFacilitator" type="button"/><gadget id="endOfComicHandler" type="button"/>
  <gadget id="vwmenu1" type="group"><gadget id="vwmenu1opt1" type="button"/>
    <gadget id="vwmenu1opt5" type="button"/></gadget>
  <gadget id="alertInputhandlerLeave" type="button"/><gadget id="pagevalueadjust" type="button"/>
  <gadget id="tapback_options" type="button"/><gadget id="tap_tab3" type="button"/>
  <gadget id="tabs" type="tabset" tabs="4"><plug socket="selectorindex" value="0"/>
    <gadget id="t1" type="button"/><gadget id="t2" type="button"/><gadget id="t3" type="button"/>
    <gadget id="t4" type="button"/></gadget>
  </gadget><gadget id="shtctmenu" type="group"><gadget id="shtctmenuopt2" type="button"/>
    <gadget id="shtctmenuopt5" type="button"/></gadget>
  <gadget id="helpView" type="group"><gadget id="focusHolderEntryHelp" type="button"/></gadget>
  </gadgets></uisystem>)";

class ListenersTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kScreens), 0);
        manager.options = &options;
        menu->Init(&viewer, &ui);
    }
    // Init hooked the listener onto these four gadgets, and they would keep a dangling pointer if
    // it were destroyed first. It is therefore unhooked, then destroyed, and the fixture goes down
    // last.
    void TearDown() override {
        for (const char* id :
             {"vwmenu1", "alertInputhandlerLeave", "bmselector", "pagevalueadjust"})
            G(id)->RemoveListener(menu.get());
        menu.reset();
        FrontendFixture::TearDown();
    }
    bool Focused(const char* id) { return G(id)->IsFocused(); }

    FakeViewer viewer;
    FakeOptions options;
    // Held by pointer so that TearDown can destroy it at a chosen moment, ahead of the fixture's
    // own teardown.
    std::unique_ptr<ReaderMenuListener> menu = std::make_unique<ReaderMenuListener>();
};

// Focus on the menu remembers the viewer's state and switches to STATE_COMIC_UI; cancel puts the
// remembered state back and focuses the gadget belonging to it. The second case shows that the
// state is remembered anew at each opening.
TEST_F(ListenersTest, ReaderMenuReturnsToWhereItOpened) {
    const struct {
        int state;
        const char* focus;
    } cases[] = {{FrontendViewer::STATE_COMIC_END, "endOfComicHandler"},
                 {FrontendViewer::STATE_VIEW_COMIC, "inputViewerFacilitator"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        viewer.state = c.state;
        G("vwmenu1")->HandoffEvent(nullptr, kFocus);
        EXPECT_EQ(viewer.state, FrontendViewer::STATE_COMIC_UI);
        G("vwmenu1")->HandoffEvent(nullptr, kActionCancel);
        EXPECT_EQ(viewer.state, c.state);
        EXPECT_TRUE(Focused(c.focus));
    }
}

TEST_F(ListenersTest, LeavingTheComicFocusesWhereItWasOpenedOrTheTopMenu) {
    viewer.state = FrontendViewer::STATE_COMIC_UI;
    // With a return gadget set, leaving the comic focuses it and leaves the top menu as it was.
    manager.returnGadget = G("browserCarousel");
    G("alertInputhandlerLeave")->HandoffEvent(nullptr, kActionPrimary);
    EXPECT_EQ(viewer.Calls(), "drop, state 6");
    EXPECT_TRUE(Focused("browserCarousel"));
    EXPECT_EQ(manager.Sounds(), "Accept");
    viewer.calls.clear();
    // With nowhere to return to, the top menu is reset as well and takes the focus.
    manager.returnGadget = nullptr;
    // The other way out, through a row of the reader's menu: the group receives the event with the
    // chosen row as its sender.
    G("vwmenu1")->HandoffEvent(G("vwmenu1opt1"), kActionPrimary);
    EXPECT_EQ(viewer.Calls(), "drop, state 6, reset top");
    EXPECT_TRUE(Focused("menu1"));
}

TEST_F(ListenersTest, PageChooserHidesTheBackCoverAndCancelRestoresIt) {
    FakeReader reader;
    manager.reader = &reader;
    // Starting with the cover already hidden matters: a cancel that simply showed it again would
    // pass the first case and fail the second.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        reader.backCover = shown;
        G("pagevalueadjust")->HandoffEvent(nullptr, kFocus);
        EXPECT_FALSE(reader.backCover);
        G("pagevalueadjust")->HandoffEvent(nullptr, kActionCancel);
        EXPECT_EQ(reader.backCover, shown);
        // Ends this visit, so that the next pass opens the chooser afresh and notes the cover's
        // state again.
        G("pagevalueadjust")->HandoffEvent(nullptr, kBlur);
    }
    // The reader is local to this test, so the manager must let go of it before it is destroyed.
    manager.reader = nullptr;
}

// A shortcut closes its own context, empties the breadcrumbs and the set's filters, and then acts
// on the main screen as if the user had walked there from the top menu.
TEST_F(ListenersTest, ShortcutsStartAFreshPath) {
    UiContext* main = ui.CreateContext("root", "menu1");
    ui.SwitchContext(main);
    UiContext* context = ui.CreateContext("shtctmenu", "shtctmenuopt2");
    auto shortcuts = std::make_unique<ShortcutsListener>();
    shortcuts->Init(&ui, context);
    RecordingListener top("menu1");
    G("menu1")->AddListener(&top);
    ui.SwitchContext(context);
    // An old path, so that emptying the stack can be seen.
    manager.breadcrumbs.Push("Manga");
    // Switching contexts may log events of its own; from here on the log holds what the shortcut
    // causes.
    ui_test::Log().clear();
    G("shtctmenu")->HandoffEvent(G("shtctmenuopt2"), kActionPrimary);
    EXPECT_FALSE(ui.IsStacked(context));
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 0);
    EXPECT_EQ(loadedSet.calls, std::vector<std::string>{"clear"});
    EXPECT_NE(std::find(ui_test::Log().begin(), ui_test::Log().end(), "menu1:kActionPrimary"),
              ui_test::Log().end())
        << "as if the collection row had been chosen";
    manager.texts["legend_options"] = "Options";
    // The first choice closed the shortcut menu, so it has to be opened again for the second.
    ui.SwitchContext(context);
    G("shtctmenu")->HandoffEvent(G("shtctmenuopt5"), kActionPrimary);
    // The label comes from the text "legend_options", as the breadcrumb plug of menuOptions itself
    // holds just a space.
    EXPECT_STREQ(manager.breadcrumbs.GetTop(), "Options");
    EXPECT_TRUE(Focused("menuOptions"));
    // Both listeners come off their gadgets before they are destroyed, and the contexts are
    // dropped once no listener refers to them.
    G("menu1")->RemoveListener(&top);
    G("shtctmenu")->RemoveListener(shortcuts.get());
    shortcuts.reset();
    ui.DropContext(context);
    ui.DropContext(main);
}

TEST_F(ListenersTest, EntryHelpSecondaryTurnsTheHelpOff) {
    options.Add(1, ui_fakes::FakeOption("options_help", -1, 0, FrontendOption::kCombo, 0, 0, 1));
    UiContext* context = ui.CreateContext("helpView", "focusHolderEntryHelp");
    {
        // The inner scope destroys the listener before the context it was given is dropped.
        EntryHelpListener help;
        help.Init(&ui, context);
        // Primary has to come first: it must leave the value at 0, and the 1 stored by the
        // secondary press would otherwise still be there.
        for (EventType event : {kActionPrimary, kActionSecondary}) {
            SCOPED_TRACE(kSzEventNames[event]);
            ui.SwitchContext(context);
            options.saves = 0;
            G("focusHolderEntryHelp")->HandoffEvent(nullptr, event);
            EXPECT_FALSE(ui.IsStacked(context));
            EXPECT_EQ(options.GetOption(1, "options_help")->GetKind(), FrontendOption::kCombo);
            // Neither expected result is -1, so a GetValue that wrote nothing would fail the
            // check.
            int value = -1;
            options.GetOption(1, "options_help")->GetValue(value);
            EXPECT_EQ(value, event == kActionSecondary ? 1 : 0);
            // The options are saved when the press changed them, and not for a plain dismissal.
            EXPECT_EQ(options.saves, event == kActionSecondary ? 1 : 0);
        }
    }
    ui.DropContext(context);
}

TEST_F(ListenersTest, TapsBecomeCancelOrTabChanges) {
    loadedSet.items.emplace(0, FakeMetadata(false, true, true));
    auto taps = std::make_unique<TapRedirectionListener>();
    taps->Init(ui);
    RecordingListener options("options");
    G("menuOptions")->AddListener(&options);
    ui_test::Log().clear();
    // The back tap is reported as handled and turned into another event on another gadget. The tab
    // tap below reports false, yet the tab changes all the same.
    EXPECT_TRUE(G("tapback_options")->HandoffEvent(nullptr, kActionPrimary));
    EXPECT_EQ(ui_test::Joined(), "options:kActionCancel") << "as a cancel key on menuOptions";
    EXPECT_FALSE(G("tap_tab3")->HandoffEvent(nullptr, kActionPrimary));
    EXPECT_EQ(As<TabSetGadget>("tabs")->GetShownTab(), 3) << "the third showable tab: credits";
    // The recording listener is a local and `taps` is about to be destroyed, so the gadgets that
    // outlive them must drop both.
    G("menuOptions")->RemoveListener(&options);
    for (const char* id : {"tapback_options", "tap_tab3"}) G(id)->RemoveListener(taps.get());
    taps.reset();
}

}  // namespace
