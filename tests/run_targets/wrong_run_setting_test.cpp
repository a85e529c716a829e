// Every program started with a setting that its run cannot do without gone wrong stops before
// it starts anything of its own: status 2, the message alone on the error stream and nothing
// on the output, however often it is started (no thread or display is there to be torn down).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WrongRunSetting : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("wrong_run_setting_" + std::to_string(getpid()) + "_" + GetParam());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(WrongRunSetting, StopsAtOnceWithTheMessageAlone) {
    const std::string folder = dir_.string();
    const std::string file = (dir_ / "plain.txt").string();
    std::ofstream(file) << "a file, not a folder\n";
    struct Case {
        const char* what;
        std::string settings;
        std::string message;
    };
    const Case cases[] = {
        {"a run root that is not there", "KIV_ROOT='" + folder + "/none'",
         "KIV_ROOT=" + folder + "/none: no such folder; the run stops"},
        {"a run root that is a file", "KIV_ROOT='" + file + "'",
         "KIV_ROOT=" + file + ": not a folder; the run stops"},
        {"a frame limit that is a word", "KIV_ROOT='" + folder + "' KIV_FRAMES=abc",
         "KIV_FRAMES=abc: not a number of frames (0 or more); the run stops"},
        {"an input script that is a folder", "KIV_ROOT='" + folder + "' KIV_INPUT='" + folder + "'",
         "KIV_INPUT " + folder + ": is a folder, not a file"},
    };
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    for (const Case& c : cases) {
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(run));
            // A frame limit, in case the program does not stop.
            const std::string command =
                "KIV_FRAMES=60 KIV_INPUT= KIV_VBLANK=virtual KIV_CLOCK=virtual "
                "KIV_DISPLAY=headless " +
                c.settings + " '" KIV_PROGRAM_DIR "/" + GetParam() + "' >'" + out.string() +
                "' 2>'" + err.string() + "'";
            const int status = std::system(command.c_str());
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
            EXPECT_EQ(Contents(err), c.message + "\n");
            EXPECT_EQ(Contents(out), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WrongRunSetting,
                         ::testing::Values("Vesquith", "florin_c", "florin", "florin_b",
                                           "florin_intermittent", "cinder", "kweb_mail_dialog"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
