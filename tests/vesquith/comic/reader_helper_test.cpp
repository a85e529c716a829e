// The application's reader helper: option values and their listeners, notices, jump bars,
// the busy icon, the clip player's requests and a player that never takes its request word.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Comic/ViewerReaderHelper.h"
#include "Fp/FwMem.h"
#include "vesquith/uisystem/ui_fakes.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in for the clip player: it plays nothing, writes down each request as one line of text
// and answers from fields the test sets by hand. The log gives both the requests and their order,
// so a test can compare a whole sequence at once.
class RecordingPlayer : public ClipPlayer {
public:
    void SetStreamSource(int archiveId) override {
        Log("SetStreamSource " + std::to_string(archiveId));
    }
    bool HasPendingRequest() const override {
        // The counter is mutable because the interface makes this query const. The stalled-player
        // test measures waiting by this count rather than by the clock alone.
        ++polls;
        return stalled;
    }
    mutable int polls = 0;
    int GetTrackState() const override { return trackState; }
    bool RequestRegister(MusicPlayerRequest const& request) override {
        Log(std::string("Register ") + request.path + " " + std::to_string(request.repeatCount) +
            " kind " + std::to_string(request.fileServerType));
        // The end callback and its argument are kept so that a test can end the clip itself, by
        // calling endCallback(endUser).
        endCallback = request.endCallback;
        endUser = request.endUser;
        return true;
    }
    // The comma operator logs first and then yields true, so each of these requests counts as
    // accepted.
    bool RequestUnregister() override { return Log("Unregister"), true; }
    bool RequestPause() override { return Log("Pause"), true; }
    bool RequestResume() override { return Log("Resume"), true; }
    bool RequestSetVolume(float volume) override {
        char text[32];
        // %g rounds to six significant digits and drops trailing zeros, so 0.7f is logged as
        // "Volume 0.7" and 1.0f as "Volume 1", the texts the tests compare with.
        std::snprintf(text, sizeof text, "Volume %g", volume);
        return Log(text), true;
    }
    bool IsRepeating() const override { return false; }
    bool IsRepeatingInfinite() const override { return infinite; }
    float GetElapsedTrackTimeInSecs() const override { return 0; }
    float GetTotalTrackTimeInSecs() const override { return 0; }

    void Log(std::string text) { log.push_back(std::move(text)); }
    Calls log;
    bool stalled = false;
    bool infinite = false;
    int trackState = 0;
    void (*endCallback)(void*) = nullptr;
    void* endUser = nullptr;
};

class RecordingFrontend : public ReaderFrontend {
public:
    void ShowActivityIcon() override { log.push_back("ShowActivityIcon"); }
    void HideActivityIcon() override { log.push_back("HideActivityIcon"); }
    void InitialiseJumpbars(unsigned count, bool rtl) override {
        // std::to_string turns the bool into 0 or 1, so a call with 8 and true reads
        // "InitialiseJumpbars 8 1".
        log.push_back("InitialiseJumpbars " + std::to_string(count) + " " + std::to_string(rtl));
    }
    void SetNextPage(unsigned next, unsigned old, bool flag) override {
        log.push_back("SetNextPage " + std::to_string(next) + " " + std::to_string(old) + " " +
                      std::to_string(flag));
    }
    void PlayNoticeSound() override { log.push_back("Error"); }
    Calls log;
};

// Gives each test a parsed UI, an option registry with defaults, and recording doubles for player
// and frontend. Helpers are locals of the test bodies, so they are gone before the members they
// point to.
class ReaderHelperTest : public ui_test::UiFixture {
protected:
    // The application's options allocate through the plain heap.
    static void SetUpTestSuite() { FwMem::Initialise(nullptr, true); }
    void SetUp() override {
        UiFixture::SetUp();
        // The two sockets back the plugs of the sound indicator test, and the four groups are the
        // possible targets of a notice. An ID changed here must change in the tests that name it.
        ASSERT_EQ(Parse(R"(<uisystem><sockets>
            <socket id="mediaAudioTimer" type="float"/><socket id="mediaAudioInterrupt" type="int"/>
          </sockets><gadgets><gadget id="root" type="group">
            <gadget id="atstartTimed" type="group"/><gadget id="atendTimed" type="group"/>
            <gadget id="nospreadTimed" type="group"/><gadget id="endOfComicHandler" type="group"/>
          </gadget></gadgets></uisystem>)"),
                  0);
        // atendTimed gets a listener although no test expects focus there: if a notice focused it,
        // the extra line would break the comparison.
        for (const char* id :
             {"atstartTimed", "atendTimed", "nospreadTimed", "endOfComicHandler"}) {
            // The vector owns the listeners, while the gadgets are handed plain pointers to them.
            listeners.emplace_back(new ui_test::RecordingListener(id));
            G(id)->AddListener(listeners.back().get());
        }
        AddDefaults(options);
        soundtrack = options.GetOption(6, "options_soundtrack");
        ASSERT_NE(soundtrack, nullptr);
    }
    // The options' default values: speed 1.0, volume 1.0, no indicator, page turns, scheme 0
    // (a combo's default is one more than its value).
    static void AddDefaults(OptionsManager& registry) {
        // With value = default - 1, the speed option starts at 5 and the soundtrack at 10, giving
        // speed 1.0 and volume 1.0. The indicator starts at 1, which is off, and the page option
        // at 0, which keeps page turns on.
        const char spec[] = R"(<optionspec version="3" sets="7">
          <set id="0" options="0"/>
          <set id="1" options="2" back="-1">
            <option tag="options_cam" gadget="combo" opts="12" default="6"/>
            <option tag="options_page" gadget="combo" opts="2" default="1"/></set>
          <set id="2" options="1" back="-1">
            <option tag="options_controls" gadget="combo" opts="2" default="1"/></set>
          <set id="3" options="0"/><set id="4" options="0"/><set id="5" options="0"/>
          <set id="6" options="2" back="-1">
            <option tag="options_soundtrack" gadget="combo" opts="11" default="11"/>
            <option tag="options_snd_indctr" gadget="combo" opts="2" default="2"/></set>
        </optionspec>)";
        // The length leaves out the terminating null that sizeof counts. ASSERT_TRUE leaves only
        // this function when it fails, and it needs a void return type to compile.
        ASSERT_TRUE(registry.ParseSpecText(spec, sizeof spec - 1));
    }
    // The helper is returned as an unnamed temporary, which C++17 builds directly in the caller's
    // variable, so an address it registers while being constructed remains the right one.
    ViewerReaderHelper Make() {
        return ViewerReaderHelper(nullptr, &ui, &options, &frontend, &player);
    }

    OptionsManager options;
    Option* soundtrack = nullptr;
    RecordingPlayer player;
    RecordingFrontend frontend;
    std::vector<std::unique_ptr<ui_test::RecordingListener>> listeners;
};

TEST_F(ReaderHelperTest, OptionsReachTheHelperAtOnceOrOnSave) {
    struct Row {
        unsigned set;
        const char* key;
        unsigned value;
        float speed;
        bool pageTurn;
        unsigned scheme;
        bool indicatorShown;
    };
    // Each row changes one option and lists all four results, so a change that spills over into
    // another setting shows up. Speed values 0, 5 and 10 give 0.5, 1.0 and 1.5, while the last
    // value, 11, is expected to give 1.0 again.
    const Row rows[] = {
        {1, "options_cam", 0, 0.5f, true, 0, false},
        {1, "options_cam", 10, 1.5f, true, 0, false},
        {1, "options_cam", 11, 1.0f, true, 0, false},
        {1, "options_page", 1, 1.0f, false, 0, false},
        {2, "options_controls", 1, 1.0f, true, 1, false},
        {6, "options_snd_indctr", 0, 1.0f, true, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " " << row.value);
        // A new registry per row keeps one row's saved value from becoming the next row's starting
        // point.
        OptionsManager fresh;
        AddDefaults(fresh);
        ViewerReaderHelper helper(nullptr, &ui, &fresh, &frontend, &player);
        EXPECT_FLOAT_EQ(helper.GetAnimationSpeed(), 1.0f);
        EXPECT_TRUE(helper.GetDoPageTurnAnimation());
        // SetValue alone must leave the speed as it was; Save is what passes the new value on to
        // the helper.
        fresh.GetOption(int(row.set), row.key)->SetValue(int(row.value));
        EXPECT_FLOAT_EQ(helper.GetAnimationSpeed(), 1.0f) << "waits for the save";
        fresh.Save();
        EXPECT_FLOAT_EQ(helper.GetAnimationSpeed(), row.speed);
        EXPECT_EQ(helper.GetDoPageTurnAnimation(), row.pageTurn);
        EXPECT_EQ(helper.GetControlScheme(), row.scheme);
        EXPECT_EQ(helper.IsShowSoundIndicator(), row.indicatorShown);
    }
    // The helpers made in the loop share this player, so their volume requests are dropped before
    // the log is compared.
    player.log.clear();
    {
        ViewerReaderHelper helper = Make();
        // "Volume 1" comes from constructing the helper with soundtrack value 10. Setting 7 then
        // adds "Volume 0.7" with no Save in between, unlike the options in the table.
        soundtrack->SetValue(7);
        EXPECT_EQ(player.log, (Calls{"Volume 1", "Volume 0.7"})) << "the volume follows at once";
    }
    player.log.clear();
    // Both routes are tried after the helper is gone: the immediate one through SetValue and the
    // deferred one through Save.
    soundtrack->SetValue(3);
    options.Save();
    EXPECT_EQ(player.log, Calls{}) << "a destroyed helper no longer listens";
    // Without the indicator option the helper keeps it off; without options it keeps its
    // start values.
    OptionsManager none;
    ViewerReaderHelper bare(nullptr, nullptr, &none, nullptr, &player);
    EXPECT_FLOAT_EQ(bare.GetAnimationSpeed(), 0.0f);
    EXPECT_FALSE(bare.IsShowSoundIndicator());
}

TEST_F(ReaderHelperTest, NoticesJumpbarsAndTheBusyIcon) {
    ViewerReaderHelper helper = Make();
    helper.OnReachedStart();
    helper.OnReachedEnd();
    helper.OnNoSpread();
    Calls focused;
    // Keeps only focus events. The suffix has seven characters, and the size test comes first so
    // that size() - 7 can't wrap around on a shorter line.
    for (const std::string& line : ui_test::Log())
        if (line.size() > 7 && line.compare(line.size() - 7, 7, ":kFocus") == 0)
            focused.push_back(line);
    // The end of a comic is the end-of-comic panel, with a next issue or without.
    EXPECT_EQ(focused,
              (Calls{"atstartTimed:kFocus", "endOfComicHandler:kFocus", "nospreadTimed:kFocus"}));
    // Only changes of state reach the frontend: hiding while hidden and showing while shown add
    // nothing, so four calls leave one show and one hide.
    helper.HideBusy();
    helper.ShowBusy();
    helper.ShowBusy();
    helper.HideBusy();
    helper.OnInitialise(8, true);
    helper.OnChangedPosition(3, 2, false);
    // The three leading "Error" lines are the notice sounds, one for each of the start, end and
    // no-spread calls.
    EXPECT_EQ(frontend.log,
              (Calls{"Error", "Error", "Error", "ShowActivityIcon", "HideActivityIcon",
                     "InitialiseJumpbars 8 1", "SetNextPage 3 2 0"}));
}

TEST_F(ReaderHelperTest, ClipsRegisterWithTheirRepeatCounts) {
    ViewerReaderHelper helper = Make();
    player.log.clear();
    int finished = 0;
    // A lambda without captures converts to a plain function pointer, so the counter has to travel
    // through the void* argument.
    helper.RegisterSoundFinishedCb([](void* count) { ++*static_cast<int*>(count); }, &finished);
    EXPECT_TRUE(helper.InitialiseSound(4));
    // The helper takes the number of plays and the player the number of repeats after the first: 1
    // becomes 0, 3 becomes 2, and 0, meaning endless, becomes -1.
    EXPECT_TRUE(helper.StartSound("clip2s.mp3", 1));
    EXPECT_TRUE(helper.StartSound("clip12s.mp3", 3));
    // The fake never changes its own state. From here on a clip counts as playing, which is why
    // starting the loop logs "Unregister" before its "Register", while the second clip above went
    // straight to "Register".
    player.trackState = MusicPlayer::kPlaying;
    EXPECT_TRUE(helper.IsSoundPlaying());
    EXPECT_TRUE(helper.StartSound("loop.mp3", 0));
    helper.PauseSound();
    helper.ResumeSound();
    // With no endless clip the call returns false and sends no request. Once infinite is set, the
    // same call returns true and adds the final "Unregister".
    EXPECT_FALSE(helper.CancelInfiniteSound());
    player.infinite = true;
    EXPECT_TRUE(helper.CancelInfiniteSound());
    EXPECT_EQ(player.log, (Calls{"SetStreamSource 4", "Register clip2s.mp3 0 kind 1",
                                 "Register clip12s.mp3 2 kind 1", "Unregister",
                                 "Register loop.mp3 -1 kind 1", "Pause", "Resume", "Unregister"}));
    // Ends the clip as a player would: the stored callback enters the helper, which passes the
    // event on to the function registered at the top.
    player.endCallback(player.endUser);
    EXPECT_EQ(finished, 1);
    player.trackState = MusicPlayer::kFinished;
    EXPECT_FALSE(helper.IsSoundPlaying());
    player.trackState = 0;
    EXPECT_FALSE(helper.StopSound());
    // A null user pointer must be accepted; the check is simply that the call returns.
    ViewerReaderHelper::MusicPlayerFinishedCb(nullptr);
}

TEST_F(ReaderHelperTest, TheSoundIndicatorWritesItsPlugsOnlyWhenShown) {
    ViewerReaderHelper helper = Make();
    ui_test::RecordingAwareness watcher;
    UiSystem::DataPlugHelper* timer = ui.CreateDataPlug(pool, "mediaAudioTimer", nullptr, &watcher);
    UiSystem::DataPlugHelper* state =
        ui.CreateDataPlug(pool, "mediaAudioInterrupt", nullptr, &watcher);
    timer->Subscribe();
    state->Subscribe();
    // While the indicator is hidden the values are discarded, so both plugs still read zero. They
    // are not kept for later either: after showing it, the test sends new ones.
    helper.SetSoundUIIndicator(0.4f, 1);
    EXPECT_FLOAT_EQ(timer->GetPlug<float>()->GetValue(), 0.0f);
    EXPECT_EQ(state->GetPlug<int>()->GetValue(), 0);
    helper.SetShowSoundIndicator(true);
    helper.SetSoundUIIndicator(0.4f, 2);
    EXPECT_FLOAT_EQ(timer->GetPlug<float>()->GetValue(), 0.4f);
    EXPECT_EQ(state->GetPlug<int>()->GetValue(), 2);
    // Both plugs were created with the address of watcher, so they are released while that local
    // still exists.
    ui.ReleaseDataPlug(timer);
    ui.ReleaseDataPlug(state);
}

// Each wait gives up after about a second of polls (counted, so a loaded machine that
// oversleeps each poll does not change what is checked).
TEST_F(ReaderHelperTest, AStalledPlayerIsGivenUpAfterAboutASecond) {
    ViewerReaderHelper helper = Make();
    player.log.clear();
    player.stalled = true;
    player.trackState = MusicPlayer::kPlaying;
    auto start = std::chrono::steady_clock::now();
    // Reset just before the call, so that polls made while constructing the helper are not
    // counted.
    player.polls = 0;
    EXPECT_FALSE(helper.StartSound("clip.mp3", 1));
    const int registerPolls = player.polls;
    player.polls = 0;
    helper.PauseSound();
    const int pausePolls = player.polls;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(player.log, Calls{}) << "nothing is written into a busy request word";
    const int perWait = int(ViewerReaderHelper::kRequestWaitMicros);
    // The expected count is the wait divided by the poll interval, in whole numbers. The tolerance
    // of 2 allows for an extra or missing poll at either end.
    EXPECT_NEAR(registerPolls, perWait / int(ViewerReaderHelper::kRegisterPollMicros), 2);
    EXPECT_NEAR(pausePolls, perWait / int(ViewerReaderHelper::kPausePollMicros), 2);
    // Two waits of about one second each were timed, one for StartSound and one for PauseSound.
    // Only a lower limit is checked, since a loaded machine may take much longer.
    EXPECT_GE(seconds, 1.9);  // a poll never sleeps less than asked
    // The track state still says playing, so this false comes from the blocked request, unlike the
    // earlier StopSound check where no clip was playing.
    EXPECT_FALSE(helper.StopSound());
}

}  // namespace
