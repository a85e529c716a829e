/*
 * Checks how the application manager queues events, launches programs by name and records shell
 * calls. For each test the fixture writes a table of names into a new temporary folder, points
 * KIV_APPS at it and resets the library, then undoes this afterwards. Events are taken one at a
 * time through NextEvent. A launched helper is held back by a release file and collected with
 * kivTestWaitApp, which also frees its name for another launch.
 */
#include <gtest/gtest.h>
#include <kiv/appmgr.h>
#include <kiv/testing.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "appmgr/launcher.h"

namespace {

// Folds both outcomes into one number: a negative result is the error, otherwise the event. The
// event field is read only on success, as the struct starts uninitialised.
KivInt32 NextEvent() {
    KivAppMgrEvent e;
    KivInt32 r = kivAppMgrReceiveEvent(&e);
    return r < 0 ? r : e.event;
}

class AppMgr : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters inside folder_ itself, so the member has to be a
        // writable array.
        ASSERT_NE(mkdtemp(folder_), nullptr);
        table_ = std::string(folder_) + "/apps.txt";
        std::ofstream(table_) << "# test table\n"
                              << "broken line\n"
                              << "Helper = " KIV_LAUNCHED_APP "\n"
                              << "Missing=no_such_program\n";
        setenv("KIV_APPS", table_.c_str(), 1);
        kivTestReset();
    }
    // rmdir removes only an empty folder, so the files go first. Unlinking the release file simply
    // fails in tests that did not create it.
    void TearDown() override {
        unsetenv("KIV_APPS");
        unsetenv("KIV_TEST_RELEASE");
        unlink(table_.c_str());
        unlink((std::string(folder_) + "/release").c_str());
        rmdir(folder_);
        kivTestReset();
    }
    char folder_[32] = "/tmp/kiv_apps_XXXXXX";
    std::string table_;
};

TEST_F(AppMgr, ActivateComesFirstThenEventsInOrder) {
    int count = 0;
    ASSERT_EQ(kivAppMgrReceiveEventNum(&count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_ON_ACTIVATE);
    // Text commands and direct pushes feed the same queue, so the three events must come out in
    // the order they went in.
    ASSERT_EQ(kivTestInput("event vexmo_a"), 0);
    ASSERT_EQ(kivTestInput("quit"), 0);
    kivTestPushAppEvent(KIV_APP_EVENT_ON_DEACTIVATE);
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_ON_VEXMO_A);
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_REQUEST_QUIT);
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_ON_DEACTIVATE);
    EXPECT_EQ(NextEvent(), KIV_APPMGR_ERROR_NO_EVENT);
    EXPECT_EQ(kivAppMgrReceiveEvent(nullptr), KIV_APPMGR_ERROR_INVALID);
}

TEST_F(AppMgr, TerminationSignalBecomesAQuitRequest) {
    // This read decides what the next signal does: once events have been read it is queued as a
    // quit request instead of ending the process.
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_ON_ACTIVATE);
    raise(SIGTERM);
    EXPECT_EQ(NextEvent(), KIV_APP_EVENT_REQUEST_QUIT);

    // A run started afresh that has not read its events yet is ended by the signal.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test again from its start in the child, including the read
    // above, so the reset has to come right before the raise.
    kivTestReset();
    EXPECT_EXIT(raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(AppMgr, LaunchedByNameWithItsFlagsOneAtATimeAndReaped) {
    std::string release = std::string(folder_) + "/release";
    // Set before the launch so that the helper inherits it; the helper keeps running until the
    // named file exists.
    setenv("KIV_TEST_RELEASE", release.c_str(), 1);
    ASSERT_EQ(kivAppMgrLaunchAppByName(0x10, "Helper", nullptr), 0);
    EXPECT_EQ(kivAppMgrLaunchAppByName(0x10, "Helper", nullptr), KIV_APPMGR_ERROR_BUSY);
    KivInt32 status = -1;
    EXPECT_EQ(kivTestWaitApp("Helper", 0, &status), KIV_TEST_ERROR_TIMEOUT);
    std::ofstream(release) << "go";
    ASSERT_EQ(kivTestWaitApp("Helper", 10000, &status), 0);
    EXPECT_EQ(status, 0x10);

    ASSERT_EQ(kivAppMgrLaunchAppByName(0x101, "Helper", nullptr), 0);  // free again once reaped
    ASSERT_EQ(kivTestWaitApp("Helper", 10000, &status), 0);
    // An exit status keeps only the low eight bits, so the flags 0x101 (257) come back as 1.
    EXPECT_EQ(status, 0x01);
}

TEST_F(AppMgr, UnknownNamesAreRefusedWithoutRunningAnything) {
    // In turn: a name not in the table, an entry whose program does not exist, shell syntax after
    // a valid name, a table line without an equals sign, and a valid name in the wrong case.
    const char* names[] = {"NoSuchApp", "Missing", "Helper; touch /tmp/kiv_pwned", "broken line",
                           "helper"};
    for (const char* name : names)
        EXPECT_EQ(kivAppMgrLaunchAppByName(0, name, nullptr), KIV_APPMGR_ERROR_NOT_FOUND) << name;
    EXPECT_EQ(kivAppMgrLaunchAppByName(0, "", nullptr), KIV_APPMGR_ERROR_INVALID);
    EXPECT_EQ(kivAppMgrLaunchAppByName(0, nullptr, nullptr), KIV_APPMGR_ERROR_INVALID);
    EXPECT_NE(access("/tmp/kiv_pwned", F_OK), 0);
    EXPECT_EQ(kivTestWaitApp("NoSuchApp", 0, nullptr), KIV_TEST_ERROR_INVALID);
}

TEST_F(AppMgr, BuiltInNameStartsTheProgramBesideTheCaller) {
    char self[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string folder(self, size_t(n));
    folder.resize(folder.rfind('/'));
    EXPECT_EQ(kivhost::appmgr::ResolveProgram("IntermittentApp"), folder + "/florin_intermittent");
}

TEST_F(AppMgr, ShellCallsAreRecorded) {
    EXPECT_EQ(kivAppMgrSendVexmoMode(1), 0);
    EXPECT_EQ(kivAppMgrInfoBarClose(0), 0);
    EXPECT_EQ(kivAppMgrDestroyApp(KIV_APP_ID_THIS), 0);
    char text[256];
    // The expected text shows one call per line, in call order, with its argument in decimal.
    KivSize length = kivTestCopyRecordedCalls(text, sizeof text);
    EXPECT_EQ(std::string(text, length),
              "kivAppMgrSendVexmoMode(1)\nkivAppMgrInfoBarClose(0)\nkivAppMgrDestroyApp(0)\n");
}

}  // namespace
