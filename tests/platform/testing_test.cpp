/*
 * Checks the test hooks themselves: console capture gathers device writes and printf output in
 * order, and bad input is refused with an error that leads to its place.
 */
#include <gtest/gtest.h>
#include <kiv/clib.h>
#include <kiv/io.h>
#include <kiv/testing.h>

#include <string>

namespace {

TEST(TestHooks, ConsoleCaptureKeepsWhatTheProgramPrinted) {
    kivTestCaptureConsole(1);
    int fd = kivIoOpen("tty0:", KIV_O_RDWR, 0);
    ASSERT_GT(fd, 0);
    ASSERT_EQ(kivIoWrite(fd, "plugin_start\n", 13), 13);
    kivClibPrintf("event %d\n", 7);
    char text[64];
    KivSize length = kivTestTakeConsole(text, sizeof text);
    EXPECT_EQ(std::string(text, length), "plugin_start\nevent 7\n");
    // Taking the text also empties the capture, so a second take finds nothing.
    EXPECT_EQ(kivTestTakeConsole(text, sizeof text), 0u);
    kivIoClose(fd);
    kivTestCaptureConsole(0);
}

TEST(TestHooks, BadCommandsAndScriptsAreRefusedWithTheLineNamed) {
    kivTestReset();
    EXPECT_EQ(kivTestInput("press nothing"), KIV_TEST_ERROR_INVALID);
    EXPECT_EQ(kivTestInput(nullptr), KIV_TEST_ERROR_INVALID);
    char error[128] = "";
    EXPECT_EQ(kivTestLoadScript("1 press up\n2 jump\n", error, sizeof error),
              KIV_TEST_ERROR_INVALID);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(error).rfind("line 2: ", 0), 0u) << error;
    KivUInt32 w = 1, h = 1;
    // With no frame shown, a null buffer of size 0 is accepted and the width is set to 0.
    EXPECT_EQ(kivTestCopyShownFrame(nullptr, 0, &w, &h), 0);
    EXPECT_EQ(w, 0u);
    kivTestReset();
}

}  // namespace
