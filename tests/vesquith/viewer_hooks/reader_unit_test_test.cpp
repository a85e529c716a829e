// The reader self-test module run by the engine kernel over the sample comics of the run root:
// every media file is listed, start and select step through them with wrapping, a comic that
// opens gets a reader and one that does not leaves none, and the details name the archive.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "App/ReaderUnitTest.h"
#include "Comic/Reader.h"
#include "Kernel/AppKernel.h"

namespace {

// Presses start on the frames given (select when negative) and records, every frame, the
// archive shown. A press is let go two frames later, the shortest hold the pad sees: its repeat
// counts frame time, so a longer hold over slow frames (a sanitizer build) repeats the press.
class DrivenReaderTest : public ReaderUnitTest {
public:
    explicit DrivenReaderTest(std::vector<int> presses) : m_presses(std::move(presses)) {}
    void Run() override {
        for (int press : m_presses) {
            const char* button = press < 0 ? "select" : "start";
            if (std::abs(press) == m_frame) kivTestInput((std::string("press ") + button).c_str());
            if (std::abs(press) + 2 == m_frame)
                kivTestInput((std::string("release ") + button).c_str());
        }
        ReaderUnitTest::Run();
        shown.push_back(GetIndex());
        if (m_frame == 2) firstDetails = DetailsLine();
        if (++m_frame > 40) AppKernel::ms_pSingleton->Quit();
    }
    std::vector<int> shown;
    std::string firstDetails;
    std::vector<std::string> listed;
    // Opens every archive once more, recording which got a reader.
    void Shutdown() override {
        listed = GetArchives();
        for (size_t i = 0; i < listed.size(); ++i) {
            LoadArchive(int(i));
            opens[listed[i].substr(listed[i].rfind('/') + 1)] = GetReader() != nullptr;
        }
        ReaderUnitTest::Shutdown();
    }
    std::map<std::string, bool> opens;

private:
    std::vector<int> m_presses;
    int m_frame = 0;
};

TEST(ReaderSelfTestTest, ListsTheMediaFilesAndStepsThroughThemWithStartAndSelect) {
    kivTestReset();
    DrivenReaderTest module({5, -15, -25});
    { AppKernel kernel(&module); }
    std::vector<std::string> names;
    for (const std::string& path : module.listed) names.push_back(path.substr(path.rfind('/') + 1));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cut-spread-1.lodex", "cut-tile.lodex",
                                               "damaged.lodex", "ltr.lodex", "missing-tile.lodex",
                                               "panels.lodex", "panels.mnb", "rtl.lodex",
                                               "series-1.lodex", "series-2.lodex"}));
    ASSERT_GT(module.shown.size(), 30u);
    const int count = int(module.listed.size());
    // The archives shown, each once however many frames it stayed.
    std::vector<int> visited;
    for (size_t frame = 0; frame < module.shown.size(); ++frame)
        if (visited.empty() || visited.back() != module.shown[frame])
            visited.push_back(module.shown[frame]);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 0, count - 1}));  // select wraps to the last
    EXPECT_EQ(module.GetReader(), nullptr);                      // shut down
    EXPECT_TRUE(module.opens["ltr.lodex"]);
    EXPECT_FALSE(module.opens["damaged.lodex"]);  // no reader is kept for a broken comic
    const std::string& first = module.listed[0];
    const double megabytes =
        double(std::filesystem::file_size(std::filesystem::path(std::getenv("KIV_ROOT")) / "host0" /
                                          first)) /
        (1024.0 * 1024.0);
    char expected[256];
    std::snprintf(expected, sizeof expected, "Archive: %s (%.2f MB) [1/%2d]",
                  first.substr(first.rfind('/') + 1).c_str(), megabytes, count);
    EXPECT_EQ(module.firstDetails, expected);
}

}  // namespace
