// The mail dialog's lifecycle, its refusals and the frame it draws into.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mail_dialog_fixture.h"

namespace {

using maildialogtest::MailDialog;

TEST_F(MailDialog, RunsUntilFinishedThenGivesItsResultAndEnds) {
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_NONE);
    ASSERT_EQ(Start(1), 0);
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_RUNNING);
    // The refused start must leave the running dialog alone: the result further down still has to
    // report mode 1, not 2.
    EXPECT_EQ(Start(2), KIV_COMMON_DIALOG_ERROR_BUSY);
    KivNpMailDialogResult result;
    EXPECT_EQ(kivNpMailDialogGetResult(&result), KIV_COMMON_DIALOG_ERROR_NOT_FINISHED);
    EXPECT_EQ(kivNpMailDialogTerm(), KIV_COMMON_DIALOG_ERROR_NOT_FINISHED);

    ASSERT_EQ(kivTestInput("dialog finish"), 0);
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_FINISHED);
    EXPECT_EQ(Start(1), KIV_COMMON_DIALOG_ERROR_BUSY);
    // Filling the result with 0xFF first means that the button and mode checks can pass only if
    // the call really wrote those fields.
    std::memset(&result, 0xFF, sizeof result);
    ASSERT_EQ(kivNpMailDialogGetResult(&result), 0);
    EXPECT_EQ(result.button, KIV_NP_MAIL_DIALOG_BUTTON_NONE);
    EXPECT_EQ(result.mode, 1);
    ASSERT_EQ(kivNpMailDialogTerm(), 0);
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_NONE);
    // Ending a dialog twice gives NOT_RUNNING, distinct from the NOT_FINISHED given while one is
    // still open.
    EXPECT_EQ(kivNpMailDialogTerm(), KIV_COMMON_DIALOG_ERROR_NOT_RUNNING);
}

// Only an answer ends it: nobody pressing anything leaves it running.
TEST_F(MailDialog, RunsUntilAnswered) {
    ASSERT_EQ(Start(2), 0);
    kivTestStepVblanks(600);
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_RUNNING);
}

TEST_F(MailDialog, BadParametersAreRefused) {
    EXPECT_EQ(kivNpMailDialogInit(nullptr), KIV_COMMON_DIALOG_ERROR_NULL);
    EXPECT_EQ(Start(1, 0x00920000), KIV_COMMON_DIALOG_ERROR_VERSION);
    EXPECT_EQ(Start(3), KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_NONE);
}

TEST_F(MailDialog, UpdateDrawsAPanelOnlyWhileRunning) {
    // Rows are 1024 pixels apart but 960 are visible, leaving 64 of padding in which a drawing
    // overrun would show. The pixel at row 272, column 480 is the middle of the visible area.
    std::vector<uint32_t> frame(1024 * 544, 0);
    KivCommonDialogUpdateParam p;
    std::memset(&p, 0, sizeof p);
    p.colorSurfaceData = frame.data();
    p.width = 960;
    p.height = 544;
    p.strideInPixels = 1024;

    // With no dialog open the call still succeeds and must leave the zeroed pixels as they are.
    ASSERT_EQ(kivCommonDialogUpdate(&p), 0);
    EXPECT_EQ(frame[272 * 1024 + 480], 0u);
    Start(1);
    ASSERT_EQ(kivCommonDialogUpdate(&p), 0);
    EXPECT_NE(frame[272 * 1024 + 480], 0u);
    EXPECT_EQ(frame[0], 0u);                 // outside the panel
    EXPECT_EQ(frame[272 * 1024 + 960], 0u);  // beyond the width, inside the stride

    KivCommonDialogUpdateParam bad = p;
    // A stride of 900 is shorter than the width of 960, so rows would overlap. The bad copies
    // start again from p, which keeps one field wrong at a time.
    bad.strideInPixels = 900;
    EXPECT_EQ(kivCommonDialogUpdate(&bad), KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT);
    bad = p;
    bad.colorFormat = 1;
    EXPECT_EQ(kivCommonDialogUpdate(&bad), KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT);
    bad = p;
    bad.colorSurfaceData = nullptr;
    EXPECT_EQ(kivCommonDialogUpdate(&bad), KIV_COMMON_DIALOG_ERROR_NULL);
}

// The script's "dialog finish" runs at a vertical blank while another thread asks for the
// dialog's status; neither may wait for the other. A deadlock would hang the test program,
// so a watchdog ends it with a failure instead.
TEST_F(MailDialog, StatusCallsDoNotDeadlockWithBlanksThatFinishTheDialog) {
    constexpr int kFrames = 2000;
    // With a finish line for each of the 2000 frames, a dialog that the loop below has just
    // reopened is finished by a coming blank, so the two threads keep meeting.
    std::string script;
    for (int frame = 1; frame <= kFrames; ++frame)
        script += std::to_string(frame) + " dialog finish\n";
    ASSERT_EQ(kivTestLoadScript(script.c_str(), nullptr, 0), 0);
    ASSERT_EQ(Start(1), 0);

    std::atomic<bool> blanks_done{false};
    std::thread blanks([&] {
        for (int i = 0; i < kFrames; ++i) kivTestStepVblanks(1);
        blanks_done = true;
    });
    std::thread watchdog([&] {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!blanks_done && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!blanks_done) {
            std::fprintf(stderr, "dialog status and vertical blank deadlocked\n");
            // Ending the process at once avoids joining the stuck threads or running exit
            // handlers, either of which could hang as well.
            std::_Exit(1);
        }
    });
    while (!blanks_done) {
        kivNpMailDialogGetStatus();
        // Term succeeds only once a blank has finished the dialog; starting another straight away
        // gives the next script line something to finish.
        if (kivNpMailDialogTerm() == 0) Start(1);
    }
    blanks.join();
    watchdog.join();
}

}  // namespace
