// The texture tool: textures, record words and damage reach the container, an output it cannot
// write is reported with its reason and exit code 1, and a picture's texts are not held.
#include <gtest/gtest.h>
#include <kiv/gxt.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "tools/claimed_size_pictures.h"
#include "tools/tool_run.h"

TEST(GxtToolTest, AnUnwritableOutputIsReportedWithItsReason) {
    const std::string command = std::string(KIV_KIVGXT) + " " + KIV_GXT_TEST_PNG +
                                " -o /nonexistent_kivgxt_dir/out.gxt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
    int rc = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1);
    EXPECT_NE(said.find("cannot write /nonexistent_kivgxt_dir/out.gxt"), std::string::npos) << said;
}

namespace {

// Runs the tool with `args` into a file of this process and returns the container's bytes.
std::vector<uint8_t> Container(const std::string& args) {
    const std::string out = "/tmp/kivgxt_test_" + std::to_string(getpid()) + ".gxt";
    const std::string command = std::string(KIV_KIVGXT) + " " + KIV_GXT_TEST_PNG + " -o " + out +
                                " " + args + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << args;
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    return bytes;
}

}  // namespace

TEST(GxtToolTest, TexturesWordsAndDamageReachTheContainer) {
    struct Row {
        const char* args;
        uint32_t textures;
        uint32_t type, format;
        bool valid;
    } rows[] = {
        {"", 1, KIV_GXM_TEXTURE_LINEAR, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, true},
        {"--textures 2", 2, KIV_GXM_TEXTURE_LINEAR, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, true},
        {"--type-word 0x80000000 --format-word 0x0C001000", 1, 0x80000000, 0x0C001000, true},
        {"--set 12:0xF0", 1, KIV_GXM_TEXTURE_LINEAR, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        std::vector<uint8_t> gxt = Container(r.args);
        ASSERT_GE(gxt.size(), 64u);
        EXPECT_EQ(kivGxtCheckDataSize(gxt.data(), gxt.size()) == 0, r.valid);
        uint32_t count, type, format;
        std::memcpy(&count, &gxt[8], 4);
        std::memcpy(&type, &gxt[32 + 12], 4);
        std::memcpy(&format, &gxt[32 + 16], 4);
        EXPECT_EQ(count, r.textures);
        EXPECT_EQ(type, r.type);
        EXPECT_EQ(format, r.format);
    }
}

// Compressed texts, which a reader would hold inflated (a hundred of a few kilobytes each make
// most of a gibibyte), are passed over: the texture is made in the memory a plain picture takes.
TEST(GxtToolTest, APicturesTextsAreNotHeld) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep freed memory resident";
#endif
    kivtest::TestFolder folder("kivgxt");
    const auto make = [&](const char* name, const std::vector<uint8_t>& png) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return kivtest::RunTool(KIV_KIVGXT, {(folder / name).string(), "-o", folder / "out.gxt"},
                                folder / "errors.txt");
    };
    const kivtest::ToolRun plain = make("plain.png", kivtest::PngClaiming(1, 1));
    const kivtest::ToolRun texts = make("texts.png", kivtest::PngWithCompressedTexts(100, 7900000));
    EXPECT_EQ(plain.exitCode, 0) << plain.said;
    EXPECT_EQ(texts.exitCode, 0) << texts.said;
    EXPECT_LT(texts.peakKiB, plain.peakKiB + 32 * 1024);
}
