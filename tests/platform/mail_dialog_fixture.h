// The mail dialog tests' fixture: a fresh host, the dialog started with a mode, scripts run
// frame by frame on the virtual vertical blank, and the result fetched.
#pragma once

#include <gtest/gtest.h>
#include <kiv/commondialog.h>
#include <kiv/testing.h>

#include <cstring>
#include <string>

namespace maildialogtest {

class MailDialog : public ::testing::Test {
protected:
    void SetUp() override { kivTestReset(); }
    void TearDown() override { kivTestReset(); }

    static KivInt32 Start(int mode, uint32_t version = KIV_NP_MAIL_DIALOG_VERSION) {
        KivNpMailDialogParam p;
        std::memset(&p, 0, sizeof p);
        p.version = version;
        p.mode = mode;
        return kivNpMailDialogInit(&p);
    }

    // Loads the script (frames count from the next blank) and runs `frames` blanks.
    static void RunScript(const std::string& script, int frames) {
        char error[128] = {};
        ASSERT_EQ(kivTestLoadScript(script.c_str(), error, sizeof error), 0) << error;
        kivTestStepVblanks(KivUInt32(frames));
    }

    // The finished dialog's result, fetched and ended; a dialog still running fails.
    static KivNpMailDialogResult Answer() {
        KivNpMailDialogResult result;
        std::memset(&result, 0xFF, sizeof result);
        EXPECT_EQ(kivNpMailDialogGetStatus(), KIV_COMMON_DIALOG_STATUS_FINISHED);
        EXPECT_EQ(kivNpMailDialogGetResult(&result), 0);
        EXPECT_EQ(kivNpMailDialogTerm(), 0);
        return result;
    }
};

}  // namespace maildialogtest
