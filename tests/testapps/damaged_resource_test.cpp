// The programs over a damaged run root, as programs of their own: florin_c's plugin lacks the
// text of mode A, florin's plugin file is missing. Each lack is reported once, the rest of
// the page works and the run ends normally.
#include <gtest/gtest.h>

#include <string>

#include "rgb_png.h"
#include "scripted_run.h"
#include "test_folder.h"

namespace {

class DamagedResource : public ::testing::Test {
protected:
    // Runs the program over the damaged root with the script; its console, and its status.
    std::string Run(const char* program, const std::string& script, int frames, int* status) {
        return kivtest::RunScripted(program, dir_.path(), script, frames, status,
                                    "KIV_ROOT='" KIV_TESTAPPS_DAMAGED_ROOT "' ");
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    kivtest::TestFolder dir_{"testapps_damaged"};
};

TEST_F(DamagedResource, AMissingModeTextIsReportedAndTheOtherStillFollowsTheMode) {
    int status = -1;
    const std::string out =
        Run(KIV_FLORIN_C, "200 event vexmo_a\n230 capture mode_a.png\n", 250, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Count(out, "warning : plugin_start: no widget 0x30ba32b9\n"), 1u) << out;
    EXPECT_EQ(Count(out, "warning"), 1u) << out;
    EXPECT_NE(out.find("--- KIV_APP_EVENT_REQUEST_QUIT\n"), std::string::npos) << out;
    // In mode A the text of mode B is hidden although text A is missing: its plane's colour
    // is nowhere in its place.
    kivtest::RgbImage frame;
    ASSERT_TRUE(kivtest::ReadRgbPng((dir_ / "mode_a.png").string(), &frame));
    const uint8_t* p = frame.At(300, 60);
    EXPECT_FALSE(p[0] == 115 && p[1] == 64 && p[2] == 64);
    EXPECT_EQ(p[0], frame.At(100, 60)[0]) << "the backdrop shows where the texts stand";
}

TEST_F(DamagedResource, AMissingPluginFileLeavesAnEmptyProgramThatQuits) {
    int status = -1;
    const std::string out = Run(KIV_FLORIN, "", 120, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Count(out, "warning : plugin_start: no page 0x5fcd170e\n"), 1u) << out;
    EXPECT_NE(out.find("--- KIV_APP_EVENT_REQUEST_QUIT\n"), std::string::npos) << out;
}

}  // namespace
