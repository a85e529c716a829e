// The comic controller over a recording comic: actions in each state give the expected
// calls, turns wait for the whole-page view, panel steps run into turns, no comic is inert.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Comic/ComicController.h"
#include "Comic/ReaderHelper.h"
#include "recording_comic.h"
#include "scripted_input.h"

namespace {

using comic_test::RecordingComic;
using Calls = std::vector<std::string>;

// Options a test can change through plain fields. The rig passes the helper to the controller
// before a test touches it, so tests that alter a field afterwards usually call SetReaderHelper
// again; the pad test at the end leaves that out on purpose and expects an update to report the
// change.
struct OptionHelper : ReaderHelper {
    bool GetDoPageTurnAnimation() const override { return pageTurn; }
    unsigned GetControlScheme() const override { return scheme; }
    bool pageTurn = true;
    unsigned scheme = 0;
};

// The user pointer is the comic's own log, so an end notice lands between the comic's calls and
// its place in the order is checked too. The direction is written as a number: 1 for a step
// forward, 0 for a step back.
void RecordEnd(ComicDirection direction, void* log) {
    static_cast<Calls*>(log)->push_back("End " + std::to_string(direction));
}

// The controller holds pointers to the other two members, so a rig must not be copied or moved. It
// is declared last and therefore destroyed first, while the comic and the helper still exist.
struct ControllerRig {
    ControllerRig() {
        controller.SetComic(&comic);
        controller.SetReaderHelper(&helper);
        controller.SetEndCallback(RecordEnd, &comic.log);
    }
    // Hands out the log and leaves it empty, so an expectation sees just the calls made since the
    // previous Take.
    Calls Take() { return std::exchange(comic.log, {}); }
    RecordingComic comic;
    OptionHelper helper;
    ComicController controller;
};

TEST(ComicControllerTest, ActionsInEachStateGiveTheirCalls) {
    using AnimResult = AnimationController::ChangeResult;
    // Rows are filled by position, so a new field has to be added to all of them in the same
    // place. The three call lists are checked in the order in which the phases of a turn run.
    struct Row {
        const char* name;
        // Counted from 0. Rows that start at 2 stand on the last spread, where a step forward
        // gives "End 1" instead of a turn.
        unsigned current;
        AnimResult anim;  // ChangeAnim's answer
        bool pageTurn;    // the page-turn option
        bool turning;     // a turn is running
        // One entry per spread. Bit 0x2 matters on the spread being turned to, and just for a
        // panel step forward: {0, 0x2, 0} from spread 0 ends with the onward transition, {0x2,
        // 0x1, 0} with the one back.
        std::vector<uint32_t> flags;
        std::function<void(ComicController&)> action;
        Calls first;         // at the action
        // Left empty when the action must queue no turn; the loop then runs a bare update and
        // expects silence.
        Calls afterArrival;  // after the whole-page view arrived and an update ran
        // Empty for an instant turn, because its ChangeSpread, its end and the following
        // transition all happen within the one update.
        Calls afterCurl;     // after a page-curl ended
    };
    const std::string hold = "0.125";
    // The two texts differ in their first argument alone. 0.125 is exact in binary, so its printed
    // form carries no rounding.
    const std::string back = "TriggerTransitionToCurrentAnim 0 0.125 0 0.125";
    const std::string onward = "TriggerTransitionToCurrentAnim 1 0.125 0 0.125";
    // In TurnPage and ChangeSpread the first number is the direction and the second tells what
    // asked for the turn: 0 for a page action, 1 for a panel step that ran over the limit.
    // "TurnPage 0 1" is thus a turn back caused by a panel step, and it also brings SetLastAnim,
    // so reading goes on from the last panel of the earlier spread.
    const Row rows[] = {
        {"next page, curl",
         0,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.HandleNextPage(); },
         {"TransitionToFullScreen 1 " + hold},
         {"SetPageTurning 1", "TurnPage 1 0"},
         {"SetPageTurning 0", back}},
        {"next page, instant",
         0,
         AnimResult::kMoved,
         false,
         false,
         {},
         [](ComicController& c) { c.HandleNextPage(); },
         {"TransitionToFullScreen 1 " + hold},
         {"ChangeSpread 1 0", "SetPageTurning 0", back},
         {}},
        {"previous page, curl",
         2,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.HandlePrevPage(); },
         {"TransitionToFullScreen 0 " + hold},
         {"SetPageTurning 1", "TurnPage 0 0"},
         {"SetPageTurning 0", back}},
        {"next page on the last spread",
         2,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.HandleNextPage(); },
         {"End 1"},
         {},
         {}},
        {"previous page on the first spread",
         0,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.FeedGoPrevPageInput(); },
         {"End 0"},
         {},
         {}},
        {"next panel moves",
         0,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.HandleNextAnim(); },
         {"ChangeAnim 1"},
         {},
         {}},
        {"next panel at the last panel, flag 0x2 ahead",
         0,
         AnimResult::kAtLimit,
         false,
         false,
         {0, 0x2, 0},
         [](ComicController& c) { c.HandleNextAnim(); },
         {"ChangeAnim 1", "TransitionToFullScreen 1 " + hold},
         {"ChangeSpread 1 1", "SetPageTurning 0", onward},
         {}},
        {"next panel at the last panel, no flag ahead",
         0,
         AnimResult::kAtLimit,
         true,
         false,
         {0x2, 0x1, 0},
         [](ComicController& c) { c.HandleNextAnim(); },
         {"ChangeAnim 1", "TransitionToFullScreen 1 " + hold},
         {"SetPageTurning 1", "TurnPage 1 1"},
         {"SetPageTurning 0", back}},
        {"previous panel at the first panel",
         1,
         AnimResult::kAtLimit,
         true,
         false,
         {0x2, 0x2, 0},
         [](ComicController& c) { c.HandlePrevAnim(); },
         {"ChangeAnim 0", "TransitionToFullScreen 0 " + hold},
         {"SetPageTurning 1", "TurnPage 0 1"},
         {"SetPageTurning 0", "SetLastAnim", back}},
        {"panel step at the limit while a turn runs",
         0,
         AnimResult::kAtLimit,
         true,
         true,
         {},
         [](ComicController& c) { c.HandleNextAnim(); },
         {"ChangeAnim 1"},
         {},
         {}},
        {"panel step past the last spread",
         2,
         AnimResult::kAtLimit,
         true,
         false,
         {},
         [](ComicController& c) { c.HandleNextAnim(); },
         {"ChangeAnim 1", "End 1"},
         {},
         {}},
        {"reset view",
         0,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) { c.HandleResetView(); },
         {"FullScreenPreview"},
         {},
         {}},
        {"zoom and pan",
         0,
         AnimResult::kMoved,
         true,
         false,
         {},
         [](ComicController& c) {
             c.HandleZoomIn();
             c.HandleZoomOut();
             // The negative amount and the point reach the comic unchanged. A pan is split into
             // one call for x and one for y, and an optional third argument is passed on to both,
             // as the " 2" endings show.
             c.HandleZoom(-1.0f, FwVector(0.25f, 0.75f, 0.0f));
             c.HandlePan(0.5f, -0.5f);
             c.HandlePan(-0.1f, 0.2f, 2.0f);
             c.HandleSoundTrackTrigger();
         },
         {"ZoomIn", "ZoomOut", "SetZoom -1 0.25 0.75", "SetMoveX 0.5", "SetMoveY -0.5",
          "SetMoveX -0.1 2", "SetMoveY 0.2 2", "SoundtrackTrigger"},
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh rig per row keeps a pending turn or a repeat delay of one row out of the next.
        ControllerRig rig;
        rig.comic.current = row.current;
        rig.comic.flags = row.flags;
        rig.comic.animation.changeResult = row.anim;
        rig.comic.animation.pageTurning = row.turning;
        rig.helper.pageTurn = row.pageTurn;
        // The constructor already handed the helper over with page turns on, so it is given again
        // now that the row's option is set.
        rig.controller.SetReaderHelper(&rig.helper);
        row.action(rig.controller);
        EXPECT_EQ(rig.Take(), row.first);
        if (row.afterArrival.empty()) {
            rig.controller.Update();
            EXPECT_EQ(rig.Take(), Calls{}) << "nothing was queued";
            continue;
        }
        // Arrival may only mark the turn as pending. The pending state and the empty log are
        // checked before the update, since the update both carries the turn out and clears the
        // mark.
        rig.comic.animation.ArriveAtFullScreen();
        EXPECT_NE(rig.controller.GetPendingTurn(), ComicController::kNoTurn);
        EXPECT_EQ(rig.Take(), Calls{}) << "the turn waits for the update";
        rig.controller.Update();
        EXPECT_EQ(rig.Take(), row.afterArrival);
        EXPECT_EQ(rig.controller.GetPendingTurn(), ComicController::kNoTurn);
        if (!row.afterCurl.empty()) {
            rig.comic.FinishTurn();
            EXPECT_EQ(rig.Take(), row.afterCurl);
        }
        // One more update must neither repeat the turn nor trigger the transition a second time.
        rig.controller.Update();
        EXPECT_EQ(rig.Take(), Calls{});
    }
}

// A turn past the last spread ends on the back cover, and the end is reached there: curled or
// at once, the end callback follows the turn's end; a turn back from it reaches nothing.
TEST(ComicControllerTest, TurningOntoTheBackCoverReachesTheEnd) {
    const std::string back = "TriggerTransitionToCurrentAnim 0 0.125 0 0.125";
    for (bool curl : {true, false}) {
        SCOPED_TRACE(curl ? "curl" : "instant");
        ControllerRig rig;
        rig.comic.current = 2;
        // With a back cover the last spread is no longer the end: the same step that gave "End 1"
        // at once in the table above now starts a turn.
        rig.comic.backCover = true;
        rig.helper.pageTurn = curl;
        rig.controller.SetReaderHelper(&rig.helper);
        rig.controller.HandleNextPage();
        rig.comic.animation.ArriveAtFullScreen();
        rig.controller.Update();
        // A curl finishes outside the update, so its closing calls need this step; the instant
        // turn has already logged them by now.
        if (curl) rig.comic.FinishTurn();
        Calls expected = {"TransitionToFullScreen 1 0.125"};
        if (curl) {
            expected.insert(expected.end(), {"SetPageTurning 1", "TurnPage 1 0"});
        } else {
            expected.push_back("ChangeSpread 1 0");
        }
        // "End 1" has to come last. A callback sent before the turn closed would reach its
        // receiver while the page was still turning.
        expected.insert(expected.end(), {"SetPageTurning 0", back, "End 1"});
        EXPECT_EQ(rig.Take(), expected);
        EXPECT_TRUE(rig.comic.IsBackCoverShown());
        // The cover is not counted as a spread, so the index stays at 2 and code that reads it
        // must ask IsBackCoverShown as well.
        EXPECT_EQ(rig.comic.current, 2u);

        rig.controller.HandleNextPage();
        EXPECT_EQ(rig.Take(), Calls{"End 1"}) << "a step on from the back cover ends again";
        // The test takes the cover away itself, so the step back starts from spread 2 as an
        // ordinary turn.
        rig.comic.ShowBackCover(false);
        rig.controller.HandlePrevPage();
        rig.comic.animation.ArriveAtFullScreen();
        rig.controller.Update();
        if (curl) rig.comic.FinishTurn();
        const Calls taken = rig.Take();
        // Just the end notices are counted here; the calls of an ordinary turn back are covered by
        // the table test.
        EXPECT_EQ(std::count(taken.begin(), taken.end(), "End 1"), 0)
            << "turning back ends nothing";
    }
}

TEST(ComicControllerTest, PanelStepsSetTheirRepeatDelay) {
    using AnimResult = AnimationController::ChangeResult;
    // A step that moved holds repeats for 0.5, while reaching or hitting the last panel holds them
    // for 1.5, so a held button pauses there before it can run into a page turn. A step that was
    // not handled sets no delay.
    const std::pair<AnimResult, float> rows[] = {{AnimResult::kNotHandled, 0.0f},
                                                 {AnimResult::kMoved, 0.5f},
                                                 {AnimResult::kMovedToLast, 1.5f},
                                                 {AnimResult::kAtLimit, 1.5f}};
    for (const auto& [result, delay] : rows) {
        SCOPED_TRACE(int(result));
        ControllerRig rig;
        rig.comic.animation.changeResult = result;
        rig.controller.HandleNextAnim();
        EXPECT_FLOAT_EQ(rig.controller.GetRepeatDelay(), delay);
    }
    ControllerRig rig;
    // The same action gives FullScreenPreview outside the preview, as the table test shows, so the
    // result depends on this flag.
    rig.comic.animation.inPreview = true;
    rig.controller.HandleResetView();
    EXPECT_EQ(rig.Take(), Calls{"ChangeAnim 0"}) << "reset in the preview steps back";
}

TEST(ComicControllerTest, ControlInputsFollowSchemeAndDirection) {
    struct Row {
        unsigned scheme;
        bool rightToLeft;
        ComicController::ControlInput input;
        int32_t id;
    };
    // Right-to-left reading swaps the panel buttons: in scheme 0 the next panel moves from 3 to 5
    // and the previous panel takes 3. Scheme 7 stands for a number without its own layout and
    // gives 5 for the next panel right to left, just as scheme 0 does.
    const Row rows[] = {
        {0, false, ComicController::kNextPage, 2},   {0, false, ComicController::kNextPanel, 3},
        {0, true, ComicController::kNextPanel, 5},   {0, true, ComicController::kPrevPanel, 3},
        {1, false, ComicController::kNextPanel, 7},  {1, true, ComicController::kNextPanel, 6},
        {1, false, ComicController::kSoundtrack, 4}, {7, false, ComicController::kResetView, 8},
        {7, true, ComicController::kNextPanel, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.scheme << " " << row.rightToLeft << " " << row.input);
        ControllerRig rig;
        rig.helper.scheme = row.scheme;
        rig.comic.rightToLeft = row.rightToLeft;
        rig.controller.SetReaderHelper(&rig.helper);
        EXPECT_EQ(rig.controller.GetControlInput(row.input), row.id);
    }
}

TEST(ComicControllerTest, WithoutAComicOrEndCallbackNothingHappens) {
    ControllerRig rig;
    // The end callback stays set and still writes to the log, so a stray end notice would show up
    // in the check below.
    rig.controller.SetComic(nullptr);
    ComicController& c = rig.controller;
    c.FeedGoPrevPageInput();
    c.HandleNextPage();
    c.HandleNextAnim();
    c.HandlePrevAnim();
    c.HandleZoomIn();
    c.HandlePan(1, 1);
    c.HandleResetView();
    c.HandleSoundTrackTrigger();
    c.HandleInput();
    EXPECT_TRUE(c.Update());
    EXPECT_FLOAT_EQ(c.GetZoom(), 0.0f);
    EXPECT_EQ(rig.Take(), Calls{});

    ControllerRig noCallback;
    noCallback.controller.SetEndCallback(nullptr, nullptr);
    // On the last spread this step would call the callback, so a null one has to be checked for
    // before the call.
    noCallback.comic.current = 2;
    noCallback.controller.HandleNextPage();
    EXPECT_EQ(noCallback.Take(), Calls{});
}

TEST(ComicControllerTest, InputSwitchesFreeNavigationBackToThePanels) {
    ControllerRig rig;
    rig.comic.mode = Comic::kFreeNavigation;
    rig.controller.HandleInput();
    // The second input must not switch again: the log holds a single "SetMode 1" for two calls.
    rig.controller.HandleInput();
    EXPECT_EQ(rig.Take(), Calls{"SetMode 1"});
}

}  // namespace

namespace {

TEST(ComicControllerTest, TheDirectPadPathReadsTheInputSingleton) {
    ControllerRig rig;
    // The pad is not passed to the controller, which reads it through the singleton, so it has to
    // exist before the first update. The ids are those of scheme 0 read left to right.
    comic_test::ScriptedInput pad;
    pad.pulsed = {2};   // up: next page
    pad.held = {7, 3};  // right shoulder: zoom in; right: next panel (held, no delay yet)
    pad.pressed = {8};  // triangle: reset view
    rig.comic.mode = Comic::kFreeNavigation;
    EXPECT_FALSE(rig.controller.UpdateAndHandleInput(true));
    // The order is part of the check: the switch to panel mode comes before the actions, which
    // then follow as page, zoom, panel and reset, not in the order the buttons were set above.
    EXPECT_EQ(rig.Take(), (Calls{"SetMode 1", "TransitionToFullScreen 1 0.125", "ZoomIn",
                                 "ChangeAnim 1", "FullScreenPreview"}));
    // While the repeat delay runs a held panel button does not repeat.
    pad.Clear();
    pad.held = {3};
    rig.controller.HandleRawInput();
    EXPECT_EQ(rig.Take(), Calls{});
    // The helper is not handed over again here. The update has to notice the new scheme by itself,
    // and report it once: the next call returns false.
    rig.helper.scheme = 1;
    EXPECT_TRUE(rig.controller.UpdateAndHandleInput(false)) << "the scheme changed";
    EXPECT_FALSE(rig.controller.UpdateAndHandleInput(false));
}

}  // namespace
