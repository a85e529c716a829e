// The programs over a damaged run root, as programs of their own: florin_c's plugin lacks the
// text of mode A, florin's plugin file is missing. Each lack is reported once, the rest of
// the page works and the run ends normally.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "rgb_png.h"

namespace {

namespace fs = std::filesystem;

class DamagedResource : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("testapps_damaged_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program over the damaged root with the script; its console, and its status.
    std::string Run(const char* program, const std::string& script, int frames, int* status) {
        std::ofstream(dir_ / "input.txt") << script;
        const std::string command = "KIV_ROOT='" KIV_TESTAPPS_DAMAGED_ROOT
                                    "' KIV_VBLANK=virtual KIV_CLOCK=virtual "
                                    "KIV_DISPLAY=headless KIV_INPUT='" +
                                    (dir_ / "input.txt").string() + "' KIV_CAPTURE_DIR='" +
                                    dir_.string() + "' KIV_FRAMES=" + std::to_string(frames) +
                                    " '" + program + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        const int rc = pipe ? pclose(pipe) : -1;
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return out;
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    fs::path dir_;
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
