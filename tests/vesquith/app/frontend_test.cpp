// The front-end manager: the counted activity icon, the rebuild popup, the menu chain's resets,
// dates by the date-format option, the effects volume and the start menu.
#include "App/FrontendManager.h"
#include "Frontend/PlugText.h"
#include "app_fixture.h"

namespace {

using apptest::FrontendFixture;

// RecordReset is a plain function, so what it hears is kept here. Nothing empties the list between
// the tests of one process, and a test that reads it has to clear it first.
std::vector<UiSystem::IGadget*> g_resets;
void RecordReset(UiSystem::IGadget* menu, bool) {
    g_resets.push_back(menu);
}

bool Shown(UiSystem::GadgetBase* gadget) {
    return gadget->IsVisible();
}

TEST_F(FrontendFixture, TheActivityIconIsCounted) {
    UiSystem::GadgetBase* icon = G("kxActivityIndicator");
    // Hidden by hand first, so that a visible icon further down can come from the manager alone.
    icon->HandoffEvent(nullptr, UiSystem::kHide);
    frontend.ShowActivityIcon();
    frontend.ShowActivityIcon();
    frontend.HideActivityIcon();
    EXPECT_TRUE(Shown(icon));
    frontend.HideActivityIcon();
    EXPECT_FALSE(Shown(icon));
    // The count is already 0 and stays there. If it fell to -1, the next show would bring it to 0
    // and leave the icon hidden.
    frontend.HideActivityIcon();
    EXPECT_EQ(frontend.GetActivityCount(), 0);
    frontend.ShowActivityIcon();
    EXPECT_TRUE(Shown(icon));
}

TEST_F(FrontendFixture, DatesFollowTheDateFormatOption) {
    DateTime date;
    date.Set(2, 5, 2010);
    char text[32];
    // The option swaps the first two fields but not their padding: the 2 stays bare and the 5
    // becomes "05" in both orders.
    const struct {
        int format;
        const char* expected;
    } rows[] = {{0, "2/05/2010"}, {1, "05/2/2010"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        options().GetOption(3, "options_format")->SetValue(row.format);
        // The return value is the length without the terminator, 9 for both rows; a null date
        // gives 0.
        EXPECT_EQ(frontend.GetFormattedDate(&date, text, sizeof text),
                  int(std::strlen(row.expected)));
        EXPECT_STREQ(text, row.expected);
    }
    EXPECT_EQ(frontend.GetFormattedDate(nullptr, text, sizeof text), 0);
}

TEST_F(FrontendFixture, TheRebuildPopupOpensOnceAndOneHideCloses) {
    frontend.LinkMenuHelpers(RecordReset);
    frontend.ShowDbRebuildPopup();
    // The second request must not stack another context, since the single hide below has to take
    // the dialog away.
    frontend.ShowDbRebuildPopup();
    ASSERT_NE(UiSystem::UiManager::ms_currentContext, nullptr);
    EXPECT_EQ(UiSystem::UiManager::ms_currentContext->GetRoot(), G("dialogDbRebuild"));
    frontend.HideDbRebuildPopup();
    // Either no context is left or another one is current; both count as closed.
    EXPECT_TRUE(UiSystem::UiManager::ms_currentContext == nullptr ||
                UiSystem::UiManager::ms_currentContext->GetRoot() != G("dialogDbRebuild"));
    frontend.HideDbRebuildPopup();
}

TEST_F(FrontendFixture, FocusMovingInAMenuResetsTheNextOneOnce) {
    g_resets.clear();
    frontend.LinkMenuHelpers(RecordReset);
    auto focus = [&](const char* menu, unsigned index) {
        G(menu)->Find<UiSystem::IGroupAbility>()->SetFocusedItemIdx(index);
        return frontend.UpdateLastMenuItem(G(menu));
    };
    // Index 1 is a new focus for menu1, so the call returns true and menu2 is reset. The same
    // index again is no move.
    EXPECT_TRUE(focus("menu1", 1));
    EXPECT_EQ(g_resets, std::vector<UiSystem::IGadget*>{G("menu2")});
    EXPECT_FALSE(focus("menu1", 1));
    // A move in tertiarygroup, a plain button and null all return false and add nothing to the
    // record.
    EXPECT_FALSE(focus("tertiarygroup", 1));
    EXPECT_FALSE(frontend.UpdateLastMenuItem(G("vwmenu1")));
    EXPECT_FALSE(frontend.UpdateLastMenuItem(nullptr));
    EXPECT_EQ(g_resets.size(), 1u);
}

TEST_F(FrontendFixture, TheEffectsVolumeIsTheSliderIndexOverTen) {
    frontend.LinkOptions();
    // The option's starting index is 4, hence 0.4. Setting it to 10 is heard without linking
    // again.
    EXPECT_FLOAT_EQ(frontend.GetSfxVolume().GetVolume(), 0.4f);
    options().GetOption(6, "options_sfx")->SetValue(10);
    EXPECT_FLOAT_EQ(frontend.GetSfxVolume().GetVolume(), 1.0f);
}

TEST_F(FrontendFixture, TheStartMenuTakesFocus) {
    frontend.ShowStartMenu();
    EXPECT_TRUE(G("vwmenu1")->IsFocused());
    char text[64];
    EXPECT_TRUE(frontend.LookupText("options_title", text, sizeof text));
    EXPECT_STREQ(text, "Options");
    EXPECT_FALSE(frontend.LookupText("no_such_key", text, sizeof text));
}

TEST(FrontendManagerTest, AManagerWithoutOptionsIgnoresThem) {
    FrontendManager frontend;
    frontend.LinkOptions();
    DateTime date;
    date.Set(1, 1, 2000);
    char text[16];
    // With no option sets parsed, the date falls back to the layout of format 0.
    EXPECT_EQ(frontend.GetFormattedDate(&date, text, sizeof text), 9);
    EXPECT_STREQ(text, "1/01/2000");
    EXPECT_EQ(FrontendManager::ms_pSingleton, &frontend);
}

// The front-end screens reach this manager as the one front-end manager: its texts, its frame
// time and its option sets.
TEST_F(FrontendFixture, TheScreensReachTheApplicationsManager) {
    char text[32];
    EXPECT_TRUE(PlugText::Lookup("options_yes", text, sizeof text));
    EXPECT_STREQ(text, "Yes");
    EXPECT_FALSE(PlugText::Lookup("no_such_key", text, sizeof text));
    // A failed lookup empties the buffer, so the "Yes" from before doesn't survive.
    EXPECT_STREQ(text, "");
    frontend.SetFrameTimeMs(20.0f);
    EXPECT_FLOAT_EQ(FrontendManager::FrameSeconds(), 0.02f);
    FrontendOption* help = frontend.GetOptionsSource()->GetOption(1, "options_help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->SetValue(0));
    // Read back through the concrete options manager, which shows that both interfaces reach the
    // same option.
    EXPECT_EQ(Value(1, "options_help"), 0);
}

}  // namespace
