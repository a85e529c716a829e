// The panel animation with a recording helper: path times, eased moves, panel steps in both
// directions, transitions and the hand-over to free navigation, positions, and the audio clips
// with their indicator, including the sound-finished callback from another thread.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Comic/AnimationController.h"
#include "Comic/FreeNavController.h"
#include "Comic/ReaderHelper.h"
#include "Comic/SpreadTableHandler.h"
#include "Comic/ViewFrame.h"
#include "comic_writer.h"

namespace {

using Calls = std::vector<std::string>;
using AC = AnimationController;
// At these two steps five updates cover one sample interval, so a path of n samples takes about (n
// - 1) * 5 updates forward.
constexpr float kFrame = 0.02f;
constexpr float kInterval = 0.1f;

// Stands in for the reader: start and stop requests go to the log, and the sound state is whatever
// a test stores in the fields. StopSound leaves playing as it is, so IsSoundPlaying stays true
// once a start has succeeded.
struct SoundHelper : ReaderHelper {
    bool StartSound(char const* name, unsigned playCount) override {
        log.push_back(std::string("StartSound ") + name + " " + std::to_string(playCount));
        if (!startOk) return false;
        playing = name;
        return true;
    }
    bool StopSound() override {
        log.push_back("StopSound");
        return true;
    }
    bool CancelInfiniteSound() override { return cancelClears; }
    bool IsSoundPlaying() const override { return !playing.empty(); }
    float GetSoundElapsedTimeInSeconds() const override { return elapsed; }
    float GetSoundTotalTimeInSeconds() const override {
        // Only long.mp3 has a length the tests can set; any other started sound lasts 2 seconds,
        // and 0 means that none was started.
        return playing.empty() ? 0.0f : playing == "long.mp3" ? longTotal : 2.0f;
    }
    void SetSoundUIIndicator(float value, unsigned state) override {
        indicator = value;
        indicatorState = state;
    }
    // Keeps the callback and its argument as a pair, so that a test can fire it itself, from
    // whichever thread it wants.
    void RegisterSoundFinishedCb(void (*callback)(void*), void* data) override {
        finished = callback;
        finishedData = data;
    }
    Calls log;
    bool startOk = true;
    bool cancelClears = false;
    std::string playing;
    float elapsed = 0.0f;
    float longTotal = 10.5f;
    // The two indicator fields start at values no test expects, so an indicator that was never set
    // cannot pass.
    float indicator = -1.0f;
    unsigned indicatorState = 99;
    void (*finished)(void*) = nullptr;
    void* finishedData = nullptr;
};

kivcomic::SpreadDesc PanelSpread(int anims, int samples) {
    kivcomic::SpreadDesc spread;
    spread.aspect = 0.75f;
    spread.mips = {{768, 1024, 3, 4}};
    for (int a = 0; a < anims; ++a) {
        std::vector<kivcomic::Sample> path;
        for (int s = 0; s < samples; ++s)
            path.push_back({0.2f + 0.1f * float(a), 0.2f + 0.1f * float(s), 0.5f});
        spread.anims.push_back(path);
    }
    return spread;
}

class AnimationControllerTest : public ::testing::Test {
protected:
    void Open(std::vector<kivcomic::SpreadDesc> spreads) {
        kivcomic::ComicDesc comic;
        comic.sampleInterval = kInterval;
        comic.spreads = std::move(spreads);
        binary = kivcomic::WriteComic(comic, false);
        // The table gets a pointer into binary, which is therefore a member and not a local: the
        // bytes must outlive this call.
        table.Init(reinterpret_cast<ComicHeader const*>(binary.data()), false);
        controller = std::make_unique<AC>(&helper, kInterval, &nav, &view);
        Show(0);
    }
    void Show(int spread) {
        // Free navigation places the view on the new spread first; the controller takes the spread
        // over after that.
        nav.SetSpread(table.InternalGetSpread(spread));
        nav.Update(&view);
        controller->SetSpread(table.InternalGetSpread(spread), nullptr, true);
    }
    // Frames until the controller stops animating and rests.
    int Play(int limit = 500) {
        int frames = 0;
        // The body runs before the condition is tested, so at least one update is always counted.
        // The mode is tested as well, to play a transition until it has handed over to its next
        // mode. The limit of 500 updates, 10 seconds of animation, ends a run that would not come
        // to rest.
        do {
            controller->Update(kFrame);
            ++frames;
        } while ((controller->IsAnimating() || controller->GetMode() == AC::Transition) &&
                 frames < limit);
        return frames;
    }
    AnimSample View() const {
        // Read from the view frame and not from the controller, so the tests check what would be
        // drawn.
        AnimSample sample;
        view.GetAsPosAndHeight(sample.x, sample.y, sample.height);
        return sample;
    }

    // The controller holds pointers to the helper, the navigation and the view. It is declared
    // last and so destroyed first, while they still exist.
    SoundHelper helper;
    FreeNavController nav;
    ViewFrame view;
    kivcomic::Bytes binary;
    SpreadTableHandler table;
    std::unique_ptr<AC> controller;
};

TEST_F(AnimationControllerTest, PathTimeCombinesZoomAndPanAsTheSidesOfARightTriangle) {
    Open({PanelSpread(1, 2)});
    struct Row {
        AnimSample a, b;
        float time;
    };
    // Doubling the height costs 0.125 s and panning by one view height 0.25 s, so 0.5 at height
    // 0.5 costs as much as 1.0 at height 1. In the last row a pan of 1.5 over a mean height of 1.5
    // counts as one height: sqrt(0.125^2 + 0.25^2), about 0.28 s.
    const Row rows[] = {
        {{0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, 0.0f},
        {{0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 2.0f}, 0.125f},
        {{0.5f, 0.5f, 1.0f}, {1.5f, 0.5f, 1.0f}, 0.25f},
        {{0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, 0.25f},
        {{0.5f, 0.5f, 1.0f}, {0.5f, 2.0f, 2.0f}, std::sqrt(0.125f * 0.125f + 0.0625f)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.time);
        EXPECT_NEAR(controller->CalcAnimTime(&row.a, &row.b), row.time, 1e-5f);
    }
}

TEST(AnimationTest, DelayHoldEaseAndMovesOfNoLength) {
    AnimSample from{0, 0, 1}, to{1, 2, 3};
    struct Row {
        char const* name;
        // Time left over in the update that ends a delay is dropped: after 0.2 + 0.2 against a
        // delay of 0.3, the step of 0.5 reaches 0.5 and not 0.6. The hold likewise starts from
        // zero after the update that reaches the end, so 0.05 is not enough for 0.1 and 0.05 +
        // 0.06 is.
        float duration, delay, hold;
        Animation::Mode mode;
        std::vector<float> steps;
        // What each Update returns. The update that reaches the end still returns false, even for
        // a duration of 0, so a caller gets to show the end position before the move counts as
        // finished.
        std::vector<bool> finished;
        // As x runs from 0 to 1 it is also the eased fraction of the way: a quarter of the time
        // gives (1 - cos(pi / 4)) / 2 = 0.1464466 in Smooth mode.
        float lastX;
    };
    const Row rows[] = {
        {"linear half way", 1.0f, 0.0f, 0.0f, Animation::Linear, {0.5f}, {false}, 0.5f},
        {"eased half way", 1.0f, 0.0f, 0.0f, Animation::Smooth, {0.5f}, {false}, 0.5f},
        {"eased quarter", 1.0f, 0.0f, 0.0f, Animation::Smooth, {0.25f}, {false}, 0.1464466f},
        {"delay first",
         1.0f,
         0.3f,
         0.0f,
         Animation::Linear,
         {0.2f, 0.2f, 0.5f},
         {false, false, false},
         0.5f},
        {"end reported next update",
         1.0f,
         0.0f,
         0.0f,
         Animation::Linear,
         {1.5f, 0.01f},
         {false, true},
         1.0f},
        {"hold after the end",
         1.0f,
         0.0f,
         0.1f,
         Animation::Linear,
         {1.5f, 0.05f, 0.06f},
         {false, false, true},
         1.0f},
        {"duration 0", 0.0f, 0.0f, 0.0f, Animation::Smooth, {0.02f, 0.02f}, {false, true}, 1.0f},
        {"duration 0 with no time", 0.0f, 0.0f, 0.0f, Animation::Smooth, {0.0f}, {false}, 1.0f},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Animation move;
        move.Init(&from, &to, row.duration, row.mode, row.delay, row.hold);
        for (size_t i = 0; i < row.steps.size(); ++i)
            EXPECT_EQ(move.Update(row.steps[i]), row.finished[i]) << i;
        EXPECT_NEAR(move.GetCurrent().x, row.lastX, 1e-5f);
        EXPECT_NEAR(move.GetCurrent().height, 1.0f + 2.0f * row.lastX, 1e-5f);
    }
}

TEST_F(AnimationControllerTest, PanelStepsAnswerByModeAndPosition) {
    Open({PanelSpread(3, 3), PanelSpread(1, 1), PanelSpread(0, 0)});
    using R = AC::ChangeResult;
    // The index is the one right after the request. The first step forward plays animation 0
    // itself and the first step back replays animation 2 towards its start, so neither changes the
    // index. kMovedToLast is answered when the last panel in that direction begins to play, and
    // kAtLimit only on the step after it.
    struct Step {
        ComicDirection direction;
        R result;
        int index;
    };
    // Resting at the first sample of animation 0.
    const Step steps[] = {
        {kComicForward, AC::kMoved, 0},        {kComicForward, AC::kMoved, 1},
        {kComicForward, AC::kMovedToLast, 2},  {kComicForward, AC::kAtLimit, 2},
        {kComicBackward, AC::kMoved, 2},       {kComicBackward, AC::kMoved, 1},
        {kComicBackward, AC::kMovedToLast, 0}, {kComicBackward, AC::kAtLimit, 0},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(testing::Message() << step.direction << " to " << step.index);
        EXPECT_EQ(controller->ChangeAnim(step.direction), step.result);
        EXPECT_EQ(controller->GetAnimIndex(), step.index);
        // At the limit nothing starts to play, so there is no busy answer to check and nothing to
        // play out. After any other step, Play brings the controller to rest, or the next row
        // would be answered kBusy.
        if (step.result != AC::kAtLimit) {
            EXPECT_EQ(controller->ChangeAnim(step.direction), AC::kBusy);
            Play();
        }
    }
    AnimSample rest = View();
    EXPECT_FLOAT_EQ(rest.x, 0.2f);
    EXPECT_FLOAT_EQ(rest.y, 0.2f);

    // From manual mode a step starts a transition back to the panel, and a further step is busy
    // until that has ended.
    controller->SwitchToManualMode(1);
    EXPECT_EQ(controller->ChangeAnim(kComicForward), AC::kMovedToLast);
    EXPECT_EQ(controller->GetMode(), AC::Transition);
    EXPECT_EQ(controller->ChangeAnim(kComicForward), AC::kBusy);
    controller->SetAnimState(0, false, 7);
    EXPECT_EQ(controller->ChangeAnim(kComicForward), AC::kNotHandled);

    // A single panel of one sample and a spread without panels both leave nowhere to go in either
    // direction.
    for (int spread : {1, 2}) {
        SCOPED_TRACE(spread);
        Show(spread);
        EXPECT_EQ(controller->ChangeAnim(kComicForward), AC::kAtLimit);
        EXPECT_EQ(controller->ChangeAnim(kComicBackward), AC::kAtLimit);
    }
}

TEST_F(AnimationControllerTest, BackwardStepsTakeHalfTheTimeOfForwardOnes) {
    // Eleven samples are ten intervals, 1 second: about 50 updates forward and 25 backward. The
    // tolerance of 2 leaves room for the update that only reports the end.
    Open({PanelSpread(2, 11)});
    controller->ChangeAnim(kComicForward);
    int forward = Play();
    controller->ChangeAnim(kComicBackward);
    int backward = Play();
    EXPECT_NEAR(forward, 1.0f / kFrame, 2);
    EXPECT_NEAR(backward, 0.5f / kFrame, 2);
    EXPECT_FLOAT_EQ(View().y, 0.2f);  // at the first sample again
}

TEST_F(AnimationControllerTest, APositionInsideAnAnimationResumesThereWithoutAdvancing) {
    Open({PanelSpread(2, 5)});
    // Sample 3 lies at y = 0.2 + 3 * 0.1 = 0.5. The update after it must leave the view there;
    // only the following ones run on to sample 4 at 0.6.
    controller->SetAnimPos(1, 3);
    controller->Update(kFrame);
    EXPECT_FLOAT_EQ(View().y, 0.5f);
    EXPECT_FLOAT_EQ(controller->GetAnimTime(), 3 * kInterval);
    EXPECT_EQ(controller->GetDirection(), kComicForward);
    Play();
    EXPECT_FLOAT_EQ(View().y, 0.6f);
    // Indexes out of range are clamped.
    controller->SetAnimPos(9, 99);
    // Animation 9 becomes 1, the last one, and sample 99 becomes 4, whose y is 0.6.
    EXPECT_EQ(controller->GetAnimIndex(), 1);
    EXPECT_FLOAT_EQ(View().y, 0.6f);
    controller->SetAnimState(-4, true, AC::Normal);
    EXPECT_EQ(controller->GetAnimIndex(), 0);
    AC::AnimState state = controller->GetAnimState();
    EXPECT_TRUE(state.atEnd);
    EXPECT_EQ(state.mode, AC::Normal);
}

// The asker value carries the address of the test's vector, which must outlive the transition.
// Pushing the direction records both how often and for which request the callback came.
void Arrived(ComicDirection direction, uintptr_t asker) {
    reinterpret_cast<std::vector<int>*>(asker)->push_back(direction);
}

TEST_F(AnimationControllerTest, TheWholePageTransitionCallsBackOnceAndHandsOverToFreeNavigation) {
    Open({PanelSpread(2, 3)});
    controller->Update(kFrame);  // at the first panel
    std::vector<int> arrivals;
    controller->TransitionToFullScreen(Arrived, kComicForward, uintptr_t(&arrivals), 0.0f);
    EXPECT_EQ(controller->GetMode(), AC::Transition);
    // A request during a running transition is dropped together with its callback: only the
    // forward one arrives below.
    controller->TransitionToFullScreen(Arrived, kComicBackward, uintptr_t(&arrivals), 0.0f);
    Play();
    EXPECT_EQ(arrivals, (std::vector<int>{kComicForward}));
    EXPECT_EQ(controller->GetMode(), AC::Manual);
    EXPECT_TRUE(controller->PageIsInPreviewMode());
    // Already there: at once.
    controller->TransitionToFullScreen(Arrived, kComicBackward, uintptr_t(&arrivals), 0.0f);
    // The second arrival comes from within the call itself, with no update in between.
    EXPECT_EQ(arrivals, (std::vector<int>{kComicForward, kComicBackward}));
    EXPECT_NEAR(controller->GetZoom(), nav.GetZoom(), 1e-6f);

    // Back to the panel, then whole page again through the preview.
    controller->TriggerTransitionToCurrentAnim(0, 0.0f, 0.0f, -1.0f);
    Play();
    EXPECT_EQ(controller->GetMode(), AC::Normal);
    EXPECT_FLOAT_EQ(controller->GetZoom(), -1.0f);  // height 0.5
    controller->FullScreenPreview();
    EXPECT_EQ(controller->GetMode(), AC::Transition);
    controller->FullScreenPreview();  // during a transition: nothing
    Play();
    EXPECT_EQ(controller->GetMode(), AC::Manual);
}

TEST_F(AnimationControllerTest, ATransitionShorterThanTheMinimumJumps) {
    Open({PanelSpread(1, 3)});
    controller->TrySwitchToManualMode(1);
    // The path takes well under the minimum of 100, so the view jumps, and neither 5.0 holds it
    // back. The mode still changes one update after the view has arrived.
    controller->TriggerTransitionToCurrentAnim(0, 5.0f, 5.0f, 100.0f);
    controller->Update(kFrame);
    EXPECT_FLOAT_EQ(View().height, 0.5f);  // at the end in the first update
    EXPECT_EQ(controller->GetMode(), AC::Transition);
    controller->Update(kFrame);
    EXPECT_EQ(controller->GetMode(), AC::Normal);
}

TEST_F(AnimationControllerTest, ZoomAndPanTakeOverOnlyWhenNothingPlays) {
    Open({PanelSpread(2, 3)});
    controller->ChangeAnim(kComicForward);
    EXPECT_FALSE(controller->TrySwitchToManualMode(1));
    // Refused while the panel plays: the mode stays Normal, and the same call takes effect once
    // Play has come to rest.
    controller->SetMoveX(1.0f, 0.1f);
    EXPECT_EQ(controller->GetMode(), AC::Normal);
    Play();
    controller->SetMoveX(1.0f, 0.1f);
    EXPECT_EQ(controller->GetMode(), AC::Manual);
    // The move is scaled by the view height: 1.0 * 0.1 * 0.5 takes x from 0.2 to 0.25.
    EXPECT_NEAR(controller->GetPosition().X(), 0.2f + 0.1f * 0.5f, 1e-5f);
}

// A clip's first number comes back as the play count of StartSound, 0 for loop.mp3. The third lets
// it start on a backward step, and the fourth and fifth are its animation and sample: long.mp3 and
// next.mp3 share animation 0, at samples 1 and 2.
kivcomic::SpreadDesc ClipSpread() {
    kivcomic::SpreadDesc spread = PanelSpread(2, 4);
    spread.clips = {
        {1, 1, 0, 0, 1, "long.mp3"}, {1, 1, 1, 0, 2, "next.mp3"}, {0, 1, 0, 1, 1, "loop.mp3"}};
    return spread;
}

TEST_F(AnimationControllerTest, ClipsStartOnTheirSampleAndALongOneMakesTheNextWait) {
    struct Row {
        float total;
        bool waits;
    };
    for (Row row : {Row{10.0f, false}, Row{10.5f, true}}) {
        SCOPED_TRACE(row.total);
        helper.longTotal = row.total;
        helper.log.clear();
        Open({ClipSpread()});
        // Drops what opening the spread logged, so the comparison sees only the calls made while
        // the panel plays.
        helper.log.clear();
        controller->ChangeAnim(kComicForward);
        Play();
        Calls expected = {"StartSound long.mp3 1"};
        if (!row.waits) expected.push_back("StartSound next.mp3 1");
        EXPECT_EQ(helper.log, expected);
        EXPECT_EQ(controller->GetPendingClip() != nullptr, row.waits);
        if (!row.waits) continue;
        EXPECT_EQ(helper.indicatorState, 1u);
        // 2.1 of 10.5 seconds played is the 0.2 expected of the indicator while next.mp3 waits.
        helper.elapsed = 2.1f;
        controller->Update(kFrame);
        EXPECT_NEAR(helper.indicator, 0.2f, 1e-5f);
        // Releases the waiting clip, which the next update starts. The indicator shows state 2 for
        // that one update and state 0 after it.
        controller->SoundtrackTrigger();
        controller->Update(kFrame);
        EXPECT_EQ(helper.log.back(), "StartSound next.mp3 1");
        EXPECT_EQ(helper.indicatorState, 2u);
        EXPECT_GE(helper.indicator, 0.01f);
        controller->Update(kFrame);
        EXPECT_EQ(helper.indicatorState, 0u);
    }
}

TEST_F(AnimationControllerTest, AClipPlaysOncePerPassAndBackwardOnlyWithItsFlag) {
    // Short enough that next.mp3 does not wait for long.mp3 to end.
    helper.longTotal = 2.0f;
    Open({ClipSpread()});
    helper.log.clear();
    controller->ChangeAnim(kComicForward);
    Play();
    controller->ChangeAnim(kComicForward);  // animation 1: loop.mp3 forward
    Play();
    controller->ChangeAnim(kComicBackward);  // replays 1 backward: loop.mp3 has no back flag
    Play();
    controller->ChangeAnim(kComicBackward);  // animation 0 backward: only next.mp3 is flagged
    Play();
    EXPECT_EQ(helper.log, (Calls{"StartSound long.mp3 1", "StartSound next.mp3 1",
                                 "StartSound loop.mp3 0", "StartSound next.mp3 1"}));
}

TEST_F(AnimationControllerTest, AFailedStartIsTriedAgainOnTheNextFrame) {
    Open({ClipSpread()});
    helper.log.clear();
    helper.startOk = false;
    controller->ChangeAnim(kComicForward);
    controller->Update(kFrame);
    controller->Update(kFrame);
    // Two tries within 0.04 s of the path also show that the clip of sample 1 is due before the
    // path reaches that sample at 0.1 s.
    EXPECT_EQ(helper.log, (Calls{"StartSound long.mp3 1", "StartSound long.mp3 1"}));
    EXPECT_EQ(controller->GetCurrentClip(), nullptr);
}

TEST_F(AnimationControllerTest, TheSoundFinishedCallbackClearsTheClipFromAnotherThread) {
    Open({ClipSpread()});
    ASSERT_EQ(helper.finishedData, controller.get());
    controller->ChangeAnim(kComicForward);
    std::thread player([&] {
        for (int i = 0; i < 2000; ++i) helper.finished(helper.finishedData);
    });
    // 200 updates of 0.002 s make 0.4 s, more than the 0.3 s path, so the samples of both clips
    // are passed while the other thread may be calling back.
    for (int i = 0; i < 200; ++i) controller->Update(kFrame * 0.1f);
    // Joined before the checks, and before the fixture destroys the controller that the thread's
    // calls use.
    player.join();
    // An update may have started a clip after the thread's last call. One more callback, with no
    // update after it, makes the result independent of timing.
    helper.finished(helper.finishedData);
    EXPECT_EQ(controller->GetCurrentClip(), nullptr);
    AC::MusicPlayerCb(nullptr);  // a null controller is ignored
}

}  // namespace
