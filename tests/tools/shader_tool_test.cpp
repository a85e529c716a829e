// The shader tool refuses sources whose numbers do not fit the program binary, with an error
// line and exit code 1, instead of writing a binary with the numbers cut short.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolSource {
    const char* name;
    const char* directive;
};

class ShaderToolTest : public ::testing::TestWithParam<ToolSource> {};

// Runs the tool on `body` in a folder of this test's own; the exit code, -1 on a signal.
int RunTool(const std::string& test, const std::string& body, fs::path* output) {
    const fs::path dir = fs::temp_directory_path() /
                         ("kivshaderc_" + test + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::ofstream(dir / "source.kvs") << body;
    *output = dir / "out.bin";
    const std::string command = std::string(KIV_SHADERC) + " " + (dir / "source.kvs").string() +
                                " --bin " + output->string() + " 2>/dev/null";
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_P(ShaderToolTest, NumbersThatDoNotFitAreRefused) {
    const std::string body =
        std::string("#kiv kind vertex\n#kiv path t.vp\n") + GetParam().directive + "\n";
    fs::path output;
    EXPECT_EQ(RunTool(GetParam().name, body, &output), 1);
    EXPECT_FALSE(fs::exists(output));
    fs::remove_all(output.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ShaderToolTest,
    ::testing::Values(ToolSource{"vec4_past_last_word", "#kiv uniform u vec4 65532"},
                      ToolSource{"mat4_wrapping_word", "#kiv uniform u mat4 4294967292"},
                      ToolSource{"negative_word", "#kiv uniform u float -1"},
                      ToolSource{"attribute_index", "#kiv attribute a POSITION 256 0"},
                      ToolSource{"attribute_register", "#kiv attribute a POSITION 0 65536"},
                      ToolSource{"negative_register", "#kiv attribute a POSITION 0 -4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShaderTool, HighestFittingWordIsAccepted) {
    fs::path output;
    EXPECT_EQ(RunTool("last_word", "#kiv kind vertex\n#kiv path t.vp\n#kiv uniform u vec4 65528\n",
                      &output),
              0);
    EXPECT_TRUE(fs::exists(output));
    fs::remove_all(output.parent_path());
}

}  // namespace
