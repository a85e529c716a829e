// The UI archive's description parses with the front-end gadgets; every context the program and
// its services create has its root gadget (and focus gadget) in it, and closing one leaves the
// rest of the UI shown.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fakes.h"
#include "ui_archive_files.h"

namespace {

class UiDescriptionTest : public ui_fakes::FrontendFixture {
protected:
    // Read before the fixture's UI starts, so that its pool count sees no engine memory.
    static void SetUpTestSuite() { s_description = UiArchiveFiles().Load("frontend/frontend.xml"); }
    static std::string s_description;
};
std::string UiDescriptionTest::s_description;

TEST_F(UiDescriptionTest, ParsesAndHoldsTheRootOfEveryContext) {
    ASSERT_FALSE(s_description.empty());
    // The carousels name the application's cover sources (they outlive the UI of the test).
    static ui_fakes::FakeRows covers(0), storeCovers(0);
    ui.GetParser().RegisterDataSource("dsMediaItemCovers", &covers);
    ui.GetParser().RegisterDataSource("dsStoreItemCovers", &storeCovers);
    ASSERT_EQ(Parse(s_description), 0);
    const struct {
        const char* root;
        const char* focus;
    } contexts[] = {
        {"CoreView", "menu1"},
        {"shtctmenu", nullptr},
        {"focusHolderEntryHelp", nullptr},
        {"dialogUnsupportedVersion", nullptr},
        {"dialogDbCorrupt", nullptr},
        {"dialogGeneric", nullptr},
        {"dialogDbMaxCapacity", nullptr},
        {"dialogDbCorruptedMedia", nullptr},
        {"dialogDbRebuild", nullptr},
        {"dialogOptionRebuildDb", nullptr},
        {"modalDialogSduH", nullptr},
    };
    G("CoreView")->HandoffEvent(nullptr, UiSystem::kShow);
    for (const auto& context : contexts) {
        SCOPED_TRACE(context.root);
        UiSystem::UiContext* made = ui.CreateContext(context.root, context.focus);
        ASSERT_NE(made, nullptr);
        if (context.focus) {
            EXPECT_EQ(made->GetDefaultFocus(), G(context.focus));
        }
        // Closing a context hides its root's parent: never the whole UI.
        ASSERT_TRUE(ui.SwitchContext(made));
        ASSERT_TRUE(ui.CancelContext(made));
        EXPECT_TRUE(G("CoreView")->IsVisible());
        ui.DropContext(made);
    }
    // The screens hang below the root the program shows and hides.
    for (const char* screen : {"screenTop", "screenReader", "dialogViewer", "modalSearchKX"}) {
        SCOPED_TRACE(screen);
        UiSystem::GadgetBase* gadget = G(screen);
        ASSERT_NE(gadget, nullptr);
        while (gadget && gadget != G("CoreView")) gadget = gadget->GetParent();
        EXPECT_NE(gadget, nullptr);
    }
}

}  // namespace
