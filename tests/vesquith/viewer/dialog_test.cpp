// The Viewer's dialogs: set up from the UI description, one request carried to the next
// frame (the later of two wins), texts on the generic dialog's plugs, an id without a
// context, and the primary action closing the dialog.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>

#include "App/FrontendManager.h"
#include "App/ViewerDialogs.h"
#include "UiSystem/source/DataBag.h"
#include "UiSystem/source/DataPlug.h"
#include "ui_fakes.h"

namespace {

// Only dialogGeneric has plugs, one for each of the two text sockets, so the other dialogs come
// out of Setup without a heading plug. There is no gadget for kDbCorruptedMedia, which gives the
// tests an id that is valid but has no context.
constexpr const char kUi[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="text_dialogGeneric_hdg" type="string"/><socket id="text_dialogGeneric_body" type="string"/>
  </sockets><gadgets>
  <gadget id="screen" type="group"><gadget id="home" type="button"/></gadget>
  <gadget id="dialogUnsupportedVersion" type="group"><gadget id="uvOk" type="button"/></gadget>
  <gadget id="dialogDbCorrupt" type="group"><gadget id="dcOk" type="button"/></gadget>
  <gadget id="dialogGeneric" type="group"><plug socket="text_dialogGeneric_hdg"/>
    <plug socket="text_dialogGeneric_body"/><gadget id="gOk" type="button"/></gadget>
  <gadget id="dialogDbMaxCapacity" type="group"><gadget id="mcOk" type="button"/></gadget>
  </gadgets></uisystem>)";

// The frontend is declared after the renderer and resource factories it is given pointers to, so
// it is destroyed before them.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        UiSystem::UiManager* ui = frontend.GetUiManager();
        ASSERT_EQ(ui->Initialise(pool, &resources, UiSystem::kControlModelFocus), 0);
        // Parse gets a writable copy of the description, which lasts only until SetUp returns.
        std::string text = kUi;
        ASSERT_EQ(ui->Parse(text.data(), unsigned(text.size()), &renderers, nullptr), 0);
        screen = ui->CreateContext("screen", nullptr);
        ASSERT_NE(screen, nullptr);
        // The screen is made current before any dialog opens, because the tests expect to be back
        // on it once a dialog closes.
        ui->SwitchContext(screen);
        dialogs.Setup(ui);
    }
    // Takes things down in the reverse order of SetUp: the dialogs and the screen's context go
    // while the UI manager is still running.
    void TearDown() override {
        dialogs.Terminate();
        frontend.GetUiManager()->DropContext(screen);
        frontend.GetUiManager()->Shutdown();
    }
    // Names what is on show by comparing the current context's root with the gadget found under
    // each id. "(none)" means there is no current context, "(other)" that its root is none of
    // those listed.
    std::string Shown() {
        UiSystem::UiContext* current = UiSystem::UiManager::ms_currentContext;
        if (!current) return "(none)";
        for (const char* id : {"screen", "dialogUnsupportedVersion", "dialogDbCorrupt",
                               "dialogGeneric", "dialogDbMaxCapacity"})
            if (current->GetRoot() == frontend.GetUiManager()->FindGadget(id)) return id;
        return "(other)";
    }
    // Reads back the text a plug has written to its socket. A null string becomes "", since a
    // std::string must not be built from a null pointer, and a missing socket stays distinct from
    // an empty one.
    std::string Socket(const char* name) {
        UiSystem::DataHeader* socket = frontend.GetUiManager()->GetDataBag().Find(name);
        if (!socket) return "(no socket)";
        const String& value = UiSystem::SocketValue<String>(socket);
        return value.Begin() ? value.Begin() : "";
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    ui_test::TestRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    FrontendManager frontend;
    UiSystem::UiContext* screen = nullptr;
    ViewerDialogs dialogs;
};

TEST_F(DialogTest, TheDialogsOfTheDescriptionAreSetUpAndOnlyTheGenericOneTakesTexts) {
    using D = ViewerDialogs;
    for (D::DialogId id : {D::kUnsupportedVersion, D::kDbCorrupt, D::kGeneric, D::kDbMaxCapacity}) {
        SCOPED_TRACE(id);
        EXPECT_NE(dialogs.Get(id).GetContext(), nullptr);
    }
    EXPECT_EQ(dialogs.Get(D::kNotSetUp).GetContext(), nullptr);
    EXPECT_EQ(dialogs.Get(D::kDbCorruptedMedia).GetContext(), nullptr);  // not in this UI
    EXPECT_NE(dialogs.Get(D::kGeneric).GetHeadingPlug(), nullptr);
    EXPECT_NE(dialogs.Get(D::kGeneric).GetBodyPlug(), nullptr);
    EXPECT_EQ(dialogs.Get(D::kDbCorrupt).GetHeadingPlug(), nullptr);

    dialogs.ShowDialog(D::kGeneric, "Heading", "Body text");
    EXPECT_EQ(Shown(), "screen");  // only at the next frame's step
    dialogs.DoShowDialog();
    EXPECT_FALSE(dialogs.IsDialogPending());
    EXPECT_EQ(Shown(), "dialogGeneric");
    EXPECT_EQ(Socket("text_dialogGeneric_hdg"), "Heading");
    EXPECT_EQ(Socket("text_dialogGeneric_body"), "Body text");
    // A request without texts leaves the plugs as they were.
    dialogs.ShowDialog(D::kGeneric, nullptr, "Other");
    // The generic dialog is still open from the first request, so this also covers a request for
    // the dialog already on show.
    dialogs.DoShowDialog();
    EXPECT_EQ(Socket("text_dialogGeneric_hdg"), "Heading");
    EXPECT_EQ(Socket("text_dialogGeneric_body"), "Other");
}

TEST_F(DialogTest, TheLaterOfTwoRequestsIsShownAndAnIdWithoutAContextShowsNothing) {
    dialogs.ShowDialog(ViewerDialogs::kDbCorrupt, nullptr, nullptr);
    // Replaces the request above instead of queueing behind it; the second DoShowDialog below
    // would otherwise bring up dialogDbCorrupt.
    dialogs.ShowDialog(ViewerDialogs::kDbMaxCapacity, nullptr, nullptr);
    dialogs.DoShowDialog();
    EXPECT_EQ(Shown(), "dialogDbMaxCapacity");
    dialogs.DoShowDialog();  // nothing pending: nothing changes
    EXPECT_EQ(Shown(), "dialogDbMaxCapacity");

    frontend.GetUiManager()
        ->FindGadget("dialogDbMaxCapacity")
        ->HandoffEvent(nullptr, UiSystem::kActionPrimary);
    // The loop tells "nothing shown" by the screen staying current, so it has to start from there.
    ASSERT_EQ(Shown(), "screen");
    for (ViewerDialogs::DialogId id :
         {ViewerDialogs::kNotSetUp, ViewerDialogs::kDbCorruptedMedia}) {
        // Such an id is still taken as a request; DoShowDialog then uses it up without changing
        // the context.
        dialogs.ShowDialog(id, "h", "b");
        EXPECT_TRUE(dialogs.IsDialogPending());
        dialogs.DoShowDialog();
        EXPECT_FALSE(dialogs.IsDialogPending());
        EXPECT_EQ(Shown(), "screen");
    }
    // An id out of range is refused by ShowDialog itself and never becomes pending, unlike the two
    // above.
    dialogs.ShowDialog(ViewerDialogs::DialogId(9), nullptr, nullptr);
    EXPECT_FALSE(dialogs.IsDialogPending());
}

TEST_F(DialogTest, ThePrimaryActionOfADialogClosesIt) {
    dialogs.ShowDialog(ViewerDialogs::kUnsupportedVersion, nullptr, nullptr);
    dialogs.DoShowDialog();
    // Without this the last check would also pass if the dialog had never opened.
    ASSERT_EQ(Shown(), "dialogUnsupportedVersion");
    frontend.GetUiManager()
        ->FindGadget("dialogUnsupportedVersion")
        ->HandoffEvent(nullptr, UiSystem::kActionPrimary);
    EXPECT_EQ(Shown(), "screen");
}

}  // namespace
