// The Viewer's state machine: the button and action tables, the buttons polled for the UI,
// the gesture slots, the start-up states, the card modal and card changes, the reader rule.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Comic/Reader.h"
#include "Input/Touch.h"
#include "viewer_fixture.h"

namespace {

using viewer_test::Calls;
using viewer_test::ViewerFixture;

TEST(ViewerTablesTest, ButtonsAndActionsConvertBothWays) {
    const struct {
        int from;
        int action;  // ConvertInputIdToAction
        int button;  // ConvertActionToInputId
    } rows[] = {{0, 5, 10},  {1, 3, 11},  {2, 12, 8},   {3, 15, 1},  {4, 13, 22},  {5, 14, 0},
                {6, 18, 22}, {7, 19, 9},  {8, 2, 22},   {9, 7, 22},  {10, 0, 22},  {11, 1, 22},
                {12, 22, 2}, {15, 22, 3}, {16, 22, 22}, {19, 22, 7}, {20, 22, 22}, {-1, 22, 22}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from);
        EXPECT_EQ(Viewer::ConvertInputIdToAction(row.from), row.action);
        EXPECT_EQ(Viewer::ActionToInputId(row.from), row.button);
    }
    // The buttons polled each frame, in order, with their check.
    const int ids[] = {0, 1, 2, 4, 5, 3, 6, 7, 10, 9, 11, 8};
    const int modes[] = {3, 3, 0, 0, 1, 1, 0, 0, 2, 2, 2, 2};
    for (int row = 0; row < Viewer::kNumButtonToChecks; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Viewer::kCheckList[row].id, ids[row]);
        EXPECT_EQ(Viewer::kCheckList[row].mode, modes[row]);
    }
    EXPECT_STREQ(Viewer::kStateNames[Viewer::STATE_COMIC_UI_FULLSCREEN - 1],
                 "STATE_COMIC_UI_FULLSCREEN");
}

TEST_F(ViewerFixture, ButtonsReachTheUiAsActions) {
    struct Row {
        const char* what;
        int state;
        const char* press;
        const char* logged;  // the event the focused button gets, or "" for none
        bool toShortcutMenu;
        bool exits;
    };
    const Row rows[] = {
        {"cross in the library", 6, "cross", "m1a:kActionPrimary", false, false},
        {"circle in the reader menu", 14, "circle", "m1a:kActionCancel", false, false},
        {"triangle in the library", 6, "triangle", "m1a:kActionTertiary", false, false},
        {"start on the library's main context", 6, "start", "", true, false},
        {"start in the reader menu", 14, "start", "m1a:kActionQuaternary", false, false},
        {"select", 6, "select", "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CallbackMgr fresh;  // a quit flag of its own
        BackToCoreView();
        frontend->sounds.clear();
        ui_test::Log().clear();
        viewer->SetState(row.state);
        Pad(std::string("press ") + row.press);
        viewer->ChannelInputToUiSystem();
        Pad(std::string("release ") + row.press);
        if (*row.logged) {
            EXPECT_TRUE(Logged(row.logged)) << ui_test::Joined();
        }
        EXPECT_EQ(Current() == shortcut, row.toShortcutMenu);
        EXPECT_EQ(frontend->sounds == Calls{"Start"}, row.toShortcutMenu);
        EXPECT_EQ(fresh.IsGameExitAsked(), row.exits);
        EXPECT_EQ(frontend->GetUiManager()->GetControlModel(), UiSystem::kControlModelFocus);
        EXPECT_EQ(viewer->GetQueuedActionCount(), 0u);
    }
}

// The UI's poll on its own, as the screen runner uses it: the UI's gestures over the panel, and
// a caller that notes the start and select presses it is told of and answers as set.
class UiPollTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        ASSERT_TRUE(touch.Initialise());
        ASSERT_TRUE(gestures.Initialise());
        Viewer::RegisterUiGestures(gestures, slots);
    }
    void TearDown() override {
        gestures.Terminate(true);
        actions.Free();  // its storage is the UI pool's, which the fixture ends
        ViewerFixture::TearDown();
    }
    // Polls this frame into `actions` and describes them, "action:value " each.
    std::string Poll(bool expectGesture) {
        const Viewer::SpecialButtonCb onSpecialButton = [](int id, void* user) {
            UiPollTest& test = *static_cast<UiPollTest*>(user);
            test.told += std::to_string(id) + ";";
            return test.passesSpecial;
        };
        EXPECT_EQ(Viewer::PollUiActions(gestures, slots, onSpecialButton, this, records, actions),
                  expectGesture);
        std::ostringstream text;
        for (const UiSystem::InputAction* action : actions)
            text << action->action << ":" << action->value << " ";
        return text.str();
    }
    // One frame with `held` pressed the frame before it and `pressed` on it.
    void Frame(const std::vector<std::string>& held, const std::vector<std::string>& pressed) {
        for (const std::string& button : held) Pad("press " + button);
        for (const std::string& button : pressed)
            ASSERT_EQ(kivTestInput(("press " + button).c_str()), 0) << button;
        kivTestStepVblanks(1);
        ASSERT_TRUE(touch.Update());
        input.Update();
    }

    Touch touch;
    TouchGestureSys gestures;
    int slots[Viewer::kGestureSlots];
    UiSystem::InputAction records[Viewer::kMaxActionsPerFrame];
    UiSystem::InputActions actions;
    bool passesSpecial = false;
    std::string told;
};

// A frame's buttons become actions in the check list's order (pulses of buttons held since the
// frame before, presses of this frame); a pressed start or select goes to the caller, whose
// answer decides whether it reaches the UI as well.
TEST_F(UiPollTest, AFramesButtonsBecomeActionsInCheckListOrder) {
    const struct {
        const char* what;
        std::vector<std::string> held, pressed;
        bool passes;
        const char* told;
        const char* actions;
    } rows[] = {
        {"cross", {}, {"cross"}, false, "", "0:1 "},
        {"every pulsed and pressed button",
         {"r", "l", "right", "left", "down", "up"},
         {"triangle", "square", "circle", "cross"},
         false,
         "",
         "12:1 13:1 14:0.5 15:0.5 18:1 19:1 0:1 7:1 1:1 2:1 "},
        {"a held cross is no press", {"cross"}, {}, false, "", ""},
        {"start the caller takes", {}, {"cross", "start"}, false, "1;", "0:1 "},
        {"start the caller passes on", {}, {"cross", "start"}, true, "1;", "3:1 0:1 "},
        {"select the caller takes", {}, {"select"}, false, "0;", ""},
        {"select and start passed on", {}, {"start", "select"}, true, "0;1;", "5:1 3:1 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Frame(row.held, row.pressed);
        passesSpecial = row.passes;
        told.clear();
        actions.Clear();
        EXPECT_EQ(Poll(false), row.actions);
        EXPECT_EQ(told, row.told);
        for (const auto* buttons : {&row.held, &row.pressed})
            for (const std::string& button : *buttons) Pad("release " + button);
        Pad("release cross");  // a frame without the row's buttons
    }

    // Left held past the repeat delay: the first pulse moves one row, the repeat harder.
    Frame({"left"}, {"up"});
    actions.Clear();
    EXPECT_EQ(Poll(false), "14:0.5 ");
    kivTestStepVblanks(1);
    input.Update(0.45f);
    actions.Clear();
    EXPECT_EQ(Poll(false), "12:1 14:1 ");
}

// A finger down and a press in one frame: the touch's actions come before the button's, and
// the UI takes them all in one call under the pointer model.
TEST_F(UiPollTest, ATouchAndAPressInOneFrameReachTheUiTogetherUnderThePointer) {
    ASSERT_EQ(kivTestInput("touch 0 down 1 800 272"), 0);
    Frame({}, {"cross"});
    // Touch space halves the sensor units and counts y from the bottom.
    EXPECT_EQ(Poll(true), "9:400 10:136 21:1 0:1 ");
    Viewer::HandUiActions(frontend->GetUiManager(), actions, true);
    EXPECT_EQ(frontend->GetUiManager()->GetControlModel(), UiSystem::kControlModelPointer);
    EXPECT_TRUE(actions.Empty());
    ASSERT_EQ(kivTestInput("touch 0 up 1"), 0);
    Pad("release cross");
}

// Each recognised gesture becomes one action: HandleGesture queues it, and the caller only
// uses the record up.
TEST_F(ViewerFixture, GestureSlotsGiveTheirActionsOnce) {
    viewer->GetGestures().Initialise();
    viewer->RegisterGestures();
    const int* slots = viewer->GetGestureSlots();
    for (int slot = 0; slot < Viewer::kGestureSlots; ++slot) {
        SCOPED_TRACE(slot);
        const bool registered =
            slot == 0 || slot == 1 || slot == 9 || slot == 10 || slot == 20 || slot == 21;
        EXPECT_EQ(slots[slot] != -1, registered);
    }
    TouchGestureSys::GestureParams params;
    params.position = FwVector(0.25f, 0.75f, 0.0f);
    params.value[0].f = 3.5f;
    const struct {
        int slot;
        float value;
    } rows[] = {{0, 0.5f}, {1, 0.5f}, {9, 0.25f}, {10, 0.75f}, {20, 3.5f}, {21, 1.0f}};
    unsigned queued = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slot);
        UiSystem::InputAction record;
        ASSERT_TRUE(viewer->HandleGesture(&record, unsigned(slots[row.slot]), params));
        EXPECT_EQ(record.action, row.slot);
        EXPECT_FLOAT_EQ(record.value, row.value);
        EXPECT_EQ(viewer->GetQueuedActionCount(), ++queued);
        EXPECT_EQ(viewer->ConvertGestureIdToAction(unsigned(slots[row.slot])), row.slot);
    }
    UiSystem::InputAction record;
    EXPECT_FALSE(viewer->HandleGesture(&record, 9999u, params));
    EXPECT_EQ(viewer->GetQueuedActionCount(), queued);
    EXPECT_EQ(viewer->ConvertGestureIdToAction(9999u), Viewer::kNoAction);
    viewer->GetGestures().Terminate(true);
}

TEST_F(ViewerFixture, StartUpStatesLeadToTheLibrary) {
    library.calls.clear();
    viewer->SetState(Viewer::STATE_INTRO_DESCRIBE_AUTOSAVE);
    viewer->GetSduClient().done = true;  // the save-data handler described automatic saving
    viewer->UpdateState();
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_INTRO_TEST_KX);
    viewer->UpdateState();  // the card is there: the database is loaded at once
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_INTRO_DTBS_DATA);
    viewer->UpdateState();
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    EXPECT_EQ(Current(), core);
    EXPECT_EQ(library.calls, (Calls{"LoadDb", "Refresh 0 reset"}));
}

TEST_F(ViewerFixture, TheCardModalFollowsTheCardAndACardBackReloadsTheLibrary) {
    viewer->SetState(Viewer::STATE_FRONTEND_UI);
    viewer->DoLibraryStateWork();  // the first library frame checks the card it started with
    viewer->DoLibraryStateWork();
    library.calls.clear();
    Card(false);
    viewer->DoLibraryStateWork();
    EXPECT_TRUE(viewer->IsKxDialogShown());
    EXPECT_TRUE(Logged("modalSearchKX:kShow"));
    viewer->DoLibraryStateWork();  // shown once
    EXPECT_EQ(frontend->sounds, Calls{"Popup"});

    library.calls.clear();
    Card(true);
    EXPECT_TRUE(viewer->IsCardCheckPending());
    viewer->DoLibraryStateWork();  // the card's database first, then its check
    EXPECT_FALSE(viewer->IsKxDialogShown());
    viewer->DoLibraryStateWork();
    EXPECT_FALSE(viewer->IsCardCheckPending());
    EXPECT_EQ(library.calls, (Calls{"SetKxStatus 1", "LoadDb", "CheckOnMediaStateChange"}));
    EXPECT_EQ(frontend->sounds, (Calls{"Popup", "PopupCancel"}));
}

// The comic pauses under every state but the end page and the instructions.
TEST_F(ViewerFixture, TheReaderRulePausesAndResumes) {
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, static_cast<const MediaPosition*>(nullptr)),
              ArchiveResult::kAllOk);
    Reader* reader = viewer->GetReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_VIEW_COMIC);
    const struct {
        int to;
        bool paused;
    } rows[] = {{Viewer::STATE_COMIC_END, false},          {Viewer::STATE_VIEW_COMIC, false},
                {Viewer::STATE_MODAL_INSTRUCTIONS, false}, {Viewer::STATE_VIEW_COMIC, false},
                {Viewer::STATE_VIEW_COMIC, true},  // setting it again pauses, every time
                {Viewer::STATE_VIEW_COMIC, true},          {Viewer::STATE_COMIC_UI, true},
                {Viewer::STATE_VIEW_COMIC, false},         {Viewer::STATE_FRONTEND_UI, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to);
        viewer->SetState(row.to);
        EXPECT_EQ(reader->IsPaused(), row.paused);
    }
}

TEST_F(ViewerFixture, SquareShowsTheInstructionsOverARunningComic) {
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, static_cast<const MediaPosition*>(nullptr)),
              ArchiveResult::kAllOk);
    Pad("press square");
    viewer->HandleInputForMediaView();
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_MODAL_INSTRUCTIONS);
    EXPECT_FALSE(viewer->GetReader()->IsPaused());
    EXPECT_TRUE(Logged("focusHolderReaderCtrls:kFocus"));
    Pad("release square");
    viewer->DoUiInputFrame();
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_VIEW_COMIC);
    EXPECT_TRUE(Logged("inputViewerFacilitator:kFocus"));
    Pad("press circle");
    viewer->HandleInputForMediaView();
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_COMIC_UI);
    EXPECT_TRUE(viewer->GetReader()->IsPaused());
    EXPECT_TRUE(Logged("alertInputhandlerLeave:kFocus"));
}

}  // namespace

namespace {

TEST_F(ViewerFixture, ScriptedPagesRunFromTheirStateAndEndBackInTheLibrary) {
    for (int page :
         {Viewer::STATE_INIT_CREDITS, Viewer::STATE_INIT_EULA, Viewer::STATE_INIT_CHANGELOG}) {
        SCOPED_TRACE(page);
        viewer->SetState(page);
        viewer->UpdateState();
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_RUN_SMV);
        Card(false);
        viewer->DoLibraryStateWork();
        EXPECT_FALSE(viewer->IsKxDialogShown()) << "a scripted page is never covered";
        Card(true);
        Viewer::OnRequestEndSMV(viewer.get());
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_DEINIT_SMV);
        viewer->UpdateState();
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    }
}

TEST_F(ViewerFixture, ALanguageChangeResendsTheBindingsOnTheNextFrame) {
    viewer->SetState(Viewer::STATE_FRONTEND_UI);
    Viewer::OnLanguageChange(kLanguageFrench, viewer.get());
    EXPECT_TRUE(library.Called("RefreshLanguage"));
    EXPECT_EQ(frontend->GetLocaleManager()->GetCurrentLanguage(), kLanguageFrench);
    EXPECT_TRUE(viewer->GetPendingFlags().dataRefresh);
    viewer->DoLibraryStateWork();
    EXPECT_FALSE(viewer->GetPendingFlags().dataRefresh);
}

}  // namespace
