// The options screens: rows from the sets, value changes, the walk between the two groups,
// saving on leave, the language change, the rebuild dialog, the version text and file variants.
#include "Frontend/LocaleFormat.h"
#include "Frontend/OptionsGroupGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeOptions;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// Builds the XML of one options group. The five list items are nested inside the group, while the
// combo and slider of each row follow it as siblings. With prefix "opts1", row 2 yields opts1row2,
// opts1opt2combo and opts1opt2slider, so the prefix keeps the ids of the two groups apart.
std::string Group(const char* id, const char* index, const char* prefix) {
    std::string xml = std::string(R"(<gadget id=")") + id + R"(" type="optionsgroup" indexplug=")" +
                      index + R"(" idprefix=")" + prefix + R"("><plug socket=")" + index +
                      R"(" value="0"/>)";
    for (int k = 1; k <= 5; ++k)
        xml += std::string(R"(<gadget id=")") + prefix + "row" + std::to_string(k) +
               R"(" type="listitem"/>)";
    xml += "</gadget>";
    for (int k = 1; k <= 5; ++k)
        for (const char* kind : {"combo", "slider"})
            xml += std::string(R"(<gadget id=")") + prefix + "opt" + std::to_string(k) + kind +
                   R"(" type=")" + kind + R"("/>)";
    return xml;
}

// Both groups sit under screenOptions, each with its own index socket and five text sockets such
// as textopts1opt1. menu1 lies outside that screen, so the tests can use it as the place focus
// comes from and returns to.
std::string Options() {
    std::string sockets =
        R"(<socket id="mainoptsindex" type="int"/><socket id="optsBindex" type="int"/>
      <socket id="textoptsver" type="string"/><socket id="vwmenu1opt1" type="string"/>
      <socket id="text_promptLeave" type="string"/>)";
    for (const char* prefix : {"opts1", "opts2"})
        for (int k = 1; k <= 5; ++k)
            sockets += std::string(R"(<socket id="text)") + prefix + "opt" + std::to_string(k) +
                       R"(" type="string"/>)";
    return R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>)" + sockets +
           R"(</sockets><gadgets><gadget id="root" type="group"><gadget id="menu1" type="group">
        <gadget id="menu1opt5" type="listitem"/></gadget>
      <gadget id="screenOptions" type="group">)" +
           Group("menuOptions", "mainoptsindex", "opts1") +
           Group("menuOptionsB", "optsBindex", "opts2") +
           R"(<gadget id="optsviewcpyrt" type="button"/><gadget id="optsviewctrls" type="button"/>
      </gadget></gadget><gadget id="dialogView" type="group">
        <gadget id="dialogOptionRebuildDb" type="dialog"/></gadget></gadgets></uisystem>)";
}

class OptionsTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(Options()), 0);
        a = As<OptionsGroupGadget>("menuOptions");
        b = As<OptionsGroupGadget>("menuOptionsB");
        ASSERT_TRUE(a && b);
        // Each group is given the other as its sibling and both read the same option source, so a
        // set chosen in one can open in the other. This wiring is done before the root is shown.
        a->Setup(&viewer, &ui, b);
        b->Setup(&viewer, &ui, a);
        a->SetOptionsSource(&options);
        b->SetOptionsSource(&options);
        G("root")->HandoffEvent(nullptr, kShow);
    }
    // A missing socket and a socket without text both read as an empty string, so a failed lookup
    // shows up as a mismatch in the test and not as a null dereference.
    std::string Text(const char* socket) {
        DataHeader* header = ui.GetDataBag().Find(socket);
        const char* text = header ? SocketValue<String>(header).Begin() : nullptr;
        return text ? text : "";
    }
    // Focus arrives as if from menu1opt5, a child of menu1. Cancelling out of the top set later
    // puts the focus back on menu1.
    void Enter() { a->HandoffEvent(G("menu1opt5"), kFocus); }
    // Sends a single action as one frame of input. Code 0 acts as primary and 7 as cancel in these
    // tests, and the fixture's left then holds how many actions were not consumed.
    void Act(OptionsGroupGadget* group, int code) { Input(group, {{code, 1.0f}}); }
    // Walks down set 0 from the row the group is on until the tag matches, then presses primary.
    // The comparison is by text, as one side is a std::string. The bound of seven moves ends the
    // walk even when the tag is not found, and primary then acts on the row reached.
    void Choose(const char* tag) {
        for (int i = 0;
             i < 7 && options.GetOptionAt(0, a->GetIndex())->GetTag() != std::string(tag); ++i)
            a->HandoffEvent(nullptr, kActionNavigateDown);
        Act(a, 0);
    }

    FakeViewer viewer;
    FakeOptions options;
    OptionsGroupGadget* a = nullptr;
    OptionsGroupGadget* b = nullptr;
};

TEST_F(OptionsTest, RowsShowTheTopSetAndScrollRefillsThem) {
    Enter();
    EXPECT_EQ(Text("textopts1opt1"), "options_reading");
    EXPECT_EQ(Text("textopts1opt5"), "options_language");
    // Five moves lead from index 0 to 5. Five rows fit, so the first visible item becomes 1 and
    // the rows show items 1 to 5, which makes options_audio the last of them.
    for (int i = 0; i < 5; ++i) a->HandoffEvent(nullptr, kActionNavigateDown);
    EXPECT_EQ(a->GetFirstVisibleItem(), 1);
    EXPECT_EQ(Text("textopts1opt1"), "options_controls");
    EXPECT_EQ(Text("textopts1opt5"), "options_audio");
}

TEST_F(OptionsTest, ADeeperSetOpensInTheSiblingAndCancelComesBack) {
    Enter();
    Choose("options_audio");
    EXPECT_TRUE(b->IsFocused());
    EXPECT_EQ(b->GetCurrentSet(), 6);
    EXPECT_EQ(b->GetIndex(), 0);
    EXPECT_EQ(Text("textopts2opt1"), "options_sfx");
    // Row queries count from 0 while the gadget ids count from 1, so row 0 here is opts2opt1
    // below. Only the widget of the row's own kind is visible.
    EXPECT_TRUE(b->IsRowSlider(0));
    EXPECT_TRUE(b->IsRowCombo(2));
    EXPECT_TRUE(G("opts2opt1slider")->IsVisible());
    EXPECT_FALSE(G("opts2opt1combo")->IsVisible());
    EXPECT_FALSE(G("opts2opt4slider")->IsVisible()) << "rows past the set show nothing";
    Act(b, 7);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_STREQ(options.GetOptionAt(0, a->GetIndex())->GetTag(), "options_audio");
    // The first cancel went from the sibling to the top set with the audio row still selected.
    // This second one has no set left to return to and leaves the screen.
    Act(a, 7);
    EXPECT_TRUE(G("menu1")->IsFocused()) << "back out of the top set";
}

TEST_F(OptionsTest, SliderStepsWithinItsBounds) {
    Enter();
    Choose("options_audio");
    // The reference points at the option held by the source itself, so the test can read and set
    // the value behind the group's back.
    auto& sfx = static_cast<ui_fakes::FakeOption&>(*options.GetOption(6, "options_sfx"));
    // Sounds from the walk to the audio set are dropped, so the check below sees only the sound of
    // the slider step.
    manager.sounds.clear();
    Act(b, kActionCodeNavigateRight);
    EXPECT_EQ(sfx.value, 6);
    EXPECT_EQ(manager.Sounds(), "Settings");
    EXPECT_TRUE(b->ValuesChanged());
    // The value is put straight on the upper bound. One more step right must leave it at 10 and
    // still consume the action, so that the press does not reach anything else.
    sfx.value = 10;
    Act(b, kActionCodeNavigateRight);
    EXPECT_EQ(sfx.value, 10);
    EXPECT_EQ(left, 0u) << "consumed at the bound too";
}

TEST_F(OptionsTest, LeavingSavesChangedValuesOnlyWithAutosaveOn) {
    // Each case steps right once, and a negative count adds one step left. In the last case the
    // sound value goes 5, 6, 5, so it ends where it began and nothing is saved although autosave
    // is on.
    const struct {
        const char* name;
        int autosave;  // 0 on, 1 off
        int changes;   // +1 steps, then back as many when negative
        int saves;
    } cases[] = {{"changed, autosave on", 0, 1, 1},
                 {"changed, autosave off", 1, 1, 0},
                 {"changed back", 0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.saves = 0;
        // The starting values are restored before the group is entered. The previous case left the
        // sound value at 6, and that reset to 5 must not count as a change made on the screen.
        options.GetOption(4, "options_autosave")->SetValue(c.autosave);
        options.GetOption(6, "options_sfx")->SetValue(5);
        Enter();
        Choose("options_audio");
        Act(b, kActionCodeNavigateRight);
        if (c.changes < 0) Act(b, kActionCodeNavigateLeft);
        // Losing focus to menu1, outside both groups, is what counts as leaving the screen and
        // triggers the save.
        b->HandoffEvent(G("menu1"), kBlur);
        EXPECT_EQ(options.saves, c.saves);
        // The fixture is shared by the cases, so cancel closes the deeper set and the next round
        // starts from the top set again.
        Act(b, 7);
    }
}

TEST_F(OptionsTest, LanguageChangeClosesTheComicAndOffersTheTopMenu) {
    viewer.comicOpen = true;
    Enter();
    // The language is changed after entry, so the group finds a different value when it loses
    // focus. No slider is touched, so the single save comes from the language change alone.
    options.GetOption(5, "options_applanguage")->SetValue(2);
    a->HandoffEvent(G("menu1"), kBlur);
    // The calls are compared as one joined string, which fixes their order as well: the comic
    // closes before the language notice, and the tasks are cancelled last.
    EXPECT_EQ(viewer.Calls(), "close, closed for language, cancel tasks");
    EXPECT_EQ(Text("vwmenu1opt1"), "reading_return_to_top");
    EXPECT_EQ(Text("text_promptLeave"), "prompts_return_to_top");
    EXPECT_EQ(options.saves, 1) << "autosave on";
}

TEST_F(OptionsTest, FilesWithoutLanguageOrAutosaveNeitherChangeNorSave) {
    // Both options are gone before entry, so entering, leaving and the language check all have to
    // cope with a lookup that finds nothing. The slider step still changes a value, which shows
    // that a missing autosave option means no saving.
    options.Remove(5, "options_applanguage");
    options.Remove(4, "options_autosave");
    Enter();
    Choose("options_audio");
    Act(b, kActionCodeNavigateRight);
    b->HandoffEvent(G("menu1"), kBlur);
    EXPECT_EQ(options.saves, 0);
    EXPECT_EQ(viewer.Calls(), "");
    EXPECT_FALSE(a->CheckChangedLanguage());
}

TEST_F(OptionsTest, SliderWithEqualBoundsNeverMoves) {
    // Item 0 of set 6 is options_sfx. With low and high both 5 there is no room to step either
    // way, so neither press may alter the value or mark it as changed.
    options.sets[6][0].high = options.sets[6][0].low = 5;
    Enter();
    Choose("options_audio");
    Act(b, kActionCodeNavigateRight);
    Act(b, kActionCodeNavigateLeft);
    EXPECT_EQ(options.sets[6][0].value, 5);
    EXPECT_FALSE(b->ValuesChanged());
}

TEST_F(OptionsTest, RebuildDialogConfirmsOrCancels) {
    Enter();
    Choose("options_tavrin");
    ASSERT_EQ(b->GetCurrentSet(), 4);
    // The rebuild entry is the second row of set 4, one move below the row on which the set opens.
    b->HandoffEvent(nullptr, kActionNavigateDown);
    Act(b, 0);
    ASSERT_TRUE(ui.IsStacked(b->GetRebuildContext()));
    // Cancel only takes the dialog off the stack. The loaded set must have received no call at
    // all.
    G("dialogOptionRebuildDb")->HandoffEvent(nullptr, kActionCancel);
    EXPECT_FALSE(ui.IsStacked(b->GetRebuildContext()));
    EXPECT_TRUE(loadedSet.calls.empty());
    // The group is still on the rebuild row, so the same press opens the dialog again, this time
    // to be confirmed.
    Act(b, 0);
    // An open comic and a breadcrumb give the confirmation something to undo. It drops the comic,
    // returns to the top menu, empties the breadcrumbs, and clears the set before rebuilding it.
    viewer.state = FrontendViewer::STATE_VIEW_COMIC;
    manager.breadcrumbs.Push("Manga");
    G("dialogOptionRebuildDb")->HandoffEvent(nullptr, kActionPrimary);
    EXPECT_FALSE(ui.IsStacked(b->GetRebuildContext()));
    EXPECT_EQ(viewer.Calls(), "drop, cancel tasks, top menu");
    EXPECT_EQ(loadedSet.calls, (std::vector<std::string>{"clear", "rebuild"}));
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 0);
}

TEST_F(OptionsTest, AboutAndControlsViewsAndSpecialRows) {
    Enter();
    Choose("options_about");
    b->Update();
    EXPECT_TRUE(G("optsviewcpyrt")->IsVisible());
    EXPECT_FALSE(G("optsviewctrls")->IsVisible());
    Act(b, 0);
    EXPECT_EQ(viewer.state, FrontendViewer::STATE_INIT_CREDITS);
    Act(b, 7);
    Choose("options_controls");
    b->Update();
    EXPECT_FALSE(G("optsviewcpyrt")->IsVisible());
    EXPECT_TRUE(G("optsviewctrls")->IsVisible());
}

// Locale text is data, so only the first %s is replaced and everything else is copied as it
// stands. In "%s%n%x %s" the version takes the place of the first %s, while %n, %x and the second
// %s remain plain text. A lone percent sign, as in "100% v%s", does not disturb the search either.
TEST_F(OptionsTest, VersionTextTakesOnlyItsOneConversion) {
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {{"Version %s", "Version 1.20.005-WYT"},
                 {"%s%n%x %s", "1.20.005-WYT%n%x %s"},
                 {"100% v%s", "100% v1.20.005-WYT"},
                 {"no conversion", "no conversion"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        manager.texts["main_version"] = c.locale;
        a->Update();
        EXPECT_EQ(Text("textoptsver"), c.text);
    }
    // The full result "Version 1.2" needs 12 bytes with its terminator. In 8 bytes it is cut to
    // the seven letters of "Version" plus the terminator, and the return value false reports the
    // cut.
    char small[8];
    EXPECT_FALSE(FormatLocaleText(small, sizeof small, "Version %s", "%s", "1.2"));
    EXPECT_STREQ(small, "Version");
}

}  // namespace
