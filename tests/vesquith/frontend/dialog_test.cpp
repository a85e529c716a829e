// Dialogs: buttons that follow show and hide, texts passed on to renderers, the modal answer
// bits, and the listener that closes a dialog's context.
#include "Frontend/CancelContextListener.h"
#include "Frontend/DialogGadget.h"
#include "Frontend/UiModality.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;
using ui_test::Joined;
using ui_test::Log;
using ui_test::RecordingListener;

// Parses a small XML interface and drives its dialog with events, then checks gadget state, socket
// contents and the modal answer. DialogTest builds a context around the dialog before a test body
// runs and drops it before the base fixture is torn down. Events go straight to the dialog through
// HandoffEvent, while UiModality and CancelContextListener are judged by the context stack, the
// dialog's listener and the recorded sounds. The layout holds one dialog whose sockets and buttons
// exist and one that names a missing body socket and a missing confirm button.
const char kDialogs[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="hdg" type="string"/><socket id="body" type="string"/><socket id="legend" type="string"/>
  </sockets><gadgets><gadget id="screen" type="group"><gadget id="home" type="button"/></gadget>
  <gadget id="dialogView" type="group">
    <gadget id="dialogArchiveDelete" type="dialog" hdgplug="hdg" bodyplug="body" legendplug="legend"
      idconfirm="dialogArchiveDeleteButtonOK" idcancel="dialogArchiveDeleteButtonCANCEL"/>
    <gadget id="dialogArchiveDeleteButtonOK" type="button"/>
    <gadget id="dialogArchiveDeleteButtonCANCEL" type="button"/>
    <gadget id="dialogPartial" type="dialog" bodyplug="nosuchsocket" idconfirm="nosuchbutton"/>
  </gadget></gadgets><renderers>
  <renderer id="rdialog" type="test" gadgetid="dialogArchiveDelete"><init/></renderer>
</renderers></uisystem>)";

class DialogTest : public FrontendFixture {
protected:
    // The layout has to be parsed before the dialog can be found by id. A failed ASSERT ends
    // SetUp, and the test body is then skipped, so the tests use both pointers without checking
    // them again.
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kDialogs), 0);
        dialog = As<DialogGadget>("dialogArchiveDelete");
        ASSERT_NE(dialog, nullptr);
        context = ui.CreateContext("dialogView", "dialogArchiveDelete");
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // Dropped before the base TearDown, because the call still needs ui.
        ui.DropContext(context);
        FrontendFixture::TearDown();
    }
    bool Visible(const char* id) { return G(id)->IsVisible(); }

    DialogGadget* dialog = nullptr;
    UiContext* context = nullptr;
};

TEST_F(DialogTest, ButtonsFollowShowAndHideButNotFocus) {
    dialog->HandoffEvent(nullptr, kShow);
    EXPECT_TRUE(Visible("dialogArchiveDelete"));
    EXPECT_TRUE(Visible("dialogArchiveDeleteButtonOK"));
    EXPECT_TRUE(Visible("dialogArchiveDeleteButtonCANCEL"));
    // Focus stays with the dialog itself: the buttons take part in show and hide but must not
    // light up with it.
    dialog->HandoffEvent(nullptr, kFocus);
    EXPECT_TRUE(dialog->IsFocused());
    EXPECT_FALSE(G("dialogArchiveDeleteButtonOK")->IsFocused());
    dialog->HandoffEvent(nullptr, kHide);
    EXPECT_FALSE(Visible("dialogArchiveDelete"));
    EXPECT_FALSE(Visible("dialogArchiveDeleteButtonOK"));
    EXPECT_FALSE(Visible("dialogArchiveDeleteButtonCANCEL"));
}

TEST_F(DialogTest, ATextWriteReachesTheRendererAtOnce) {
    // Relies on rdialog being the dialog's first renderer. The static_cast checks nothing, so the
    // layout's type="test" must keep matching TestRenderer.
    auto* renderer = static_cast<ui_test::TestRenderer*>(dialog->Renderers()[0]);
    // Counting from here keeps alerts raised during set-up out of the comparison.
    const int before = renderer->alerts;
    DataPlugHelper* writer = ui.CreateDataPlug(pool, "body", nullptr, nullptr);
    ASSERT_NE(writer, nullptr);
    char text[] = "Delete this comic?";
    // sizeof counts the terminating zero, so 19 bytes are passed for 18 characters; the string
    // comparison below needs that terminator.
    writer->GetPlug<String>()->SetValue(String(text, sizeof text));
    writer->Commit();
    // Exactly one more alert is expected as soon as Commit has returned, with no update step in
    // between.
    EXPECT_EQ(renderer->alerts, before + 1);
    EXPECT_STREQ(dialog->GetBodyPlug()->GetPlug<String>()->GetValue().Begin(), text);
    ui.ReleaseDataPlug(writer);
}

TEST_F(DialogTest, MissingSocketsAndButtonsAreSkipped) {
    auto* partial = As<DialogGadget>("dialogPartial");
    ASSERT_NE(partial, nullptr);
    // The layout gives this dialog no hdgplug at all, while its bodyplug names an undeclared
    // socket. Both cases must end in a null plug.
    EXPECT_EQ(partial->GetHeadingPlug(), nullptr);
    EXPECT_EQ(partial->GetBodyPlug(), nullptr);
    // The id is kept as written although no gadget carries it, so show and hide below have to cope
    // with a button that cannot be found.
    EXPECT_STREQ(partial->GetConfirmId(), "nosuchbutton");
    partial->HandoffEvent(nullptr, kShow);
    EXPECT_TRUE(partial->IsVisible());
    partial->HandoffEvent(nullptr, kHide);
}

TEST_F(DialogTest, ModalityKeepsOnlyTheAnswersItsMaskAccepts) {
    // The answers are bits: primary 1, secondary 2, cancel 4. Mask 5 is 1 + 4, so secondary gives
    // 0 there, while mask 2 lets it through as 2. kActionBack gives 0 even under mask 7.
    const struct {
        unsigned mask;
        EventType event;
        unsigned answer;
    } cases[] = {
        {5, kActionPrimary, 1}, {5, kActionSecondary, 0}, {5, kActionCancel, 4},
        {4, kActionPrimary, 0}, {4, kActionCancel, 4},    {2, kActionSecondary, 2},
        {7, kActionBack, 0},
    };
    // One object serves the whole table, so a stale answer would show: the first case leaves 1 and
    // the second expects 0.
    UiModality modality;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + kSzEventNames[c.event]);
        modality.Activate(&ui, context, c.mask);
        EXPECT_TRUE(modality.active);
        EXPECT_EQ(UiManager::ms_currentContext, context);
        EXPECT_TRUE(dialog->IsFocused());
        dialog->HandoffEvent(nullptr, c.event);
        EXPECT_EQ(modality.answer, c.answer);
        modality.Cancel();
        EXPECT_FALSE(modality.active);
        EXPECT_FALSE(ui.IsStacked(context));
        EXPECT_EQ(modality.answer, c.answer) << "kept after Cancel";
    }
    EXPECT_EQ(dialog->GetListener(), nullptr) << "unsubscribed";
}

TEST_F(DialogTest, ModalityClosedFromOutside) {
    UiModality modality;
    manager.sounds.clear();
    modality.Activate(&ui, context, 1);
    // Passed to the modality directly, not through the dialog. Cancel's bit 4 is not in mask 1, so
    // the answer stays 0.
    modality.OnEvent(nullptr, kActionCancel);
    EXPECT_EQ(modality.answer, 0u);
    modality.Cancel();
    EXPECT_FALSE(ui.IsStacked(context));
    // One sound for opening and one for closing; the list was cleared before Activate so that
    // nothing earlier is counted.
    EXPECT_EQ(manager.Sounds(), "Popup PopupCancel");
    modality.Activate(&ui, context, 1);
    EXPECT_EQ(modality.answer, 0u) << "cleared by Activate";
    modality.Cancel();
}

TEST_F(DialogTest, CancelContextListenerClosesButLetsTheEventThrough) {
    RecordingListener other("other");
    // The context has to be stacked first, otherwise the later check that it has gone would pass
    // without the listener doing anything.
    ui.SwitchContext(context);
    {
        // The inner scope destroys closer before the final listener check; other is removed inside
        // it, so a remaining listener could not be mistaken for it.
        CancelContextListener closer;
        // No closing event is passed here, and the checks below fix the default: secondary leaves
        // the context stacked, primary closes it.
        closer.Init("dialogArchiveDelete", &ui, context);
        dialog->AddListener(&other);
        Log().clear();
        dialog->HandoffEvent(nullptr, kActionSecondary);
        EXPECT_TRUE(ui.IsStacked(context)) << "only its own event";
        dialog->HandoffEvent(nullptr, kActionPrimary);
        EXPECT_FALSE(ui.IsStacked(context));
        EXPECT_EQ(Log().front(), "other:kActionSecondary");
        EXPECT_EQ(Log().back(), "other:kActionPrimary")
            << "the dialog's other listeners still see it";
        dialog->RemoveListener(&other);
    }
    EXPECT_EQ(dialog->GetListener(), nullptr) << "the destructor unsubscribes";
    CancelContextListener unbound;
    unbound.Init("nosuchgadget", &ui, context, kActionCancel);
    // An unknown gadget id leaves the listener wholly unbound: the context is null too, although a
    // valid one was passed.
    EXPECT_EQ(unbound.GetGadget(), nullptr);
    EXPECT_EQ(unbound.GetContext(), nullptr);
}

}  // namespace
