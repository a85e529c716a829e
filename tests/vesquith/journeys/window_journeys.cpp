// The window as a person meets it: a tap shorter than a frame, and the window going away from
// outside, which ends the run as a close does.
#include <filesystem>
#include <set>

#include "reader_journey.h"

using namespace kivtest;

namespace {

namespace fs = std::filesystem;

std::vector<ReaderJourney> WindowJourneys() {
    return {
        {"QuickTapAnswersTheNotice",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         // Pressed and released within a frame (60 a second).
         // The top menu rises into place at its first appearance.
         {{See("first_start_notice.png"), Press("cross", 4),
           See("top_menu.png", 96, {kRecentlyAddedCovers})}}},
        // The top menu moves on arrows tapped for 10 ms, each down in one sample only.
        {"QuickTapsWalkTheTopMenu",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {{See("first_start_notice.png"), Press("cross"),
           See("top_menu.png", 60, {kRecentlyAddedCovers}), Press("down", 10), Press("down", 10),
           Press("down", 10), Press("down", 10),
           See("top_menu_options.png", 30, {kRecentlyAddedCovers}), Press("cross"),
           See("options_main.png")}}},
    };
}

// The files of the save folder, as paths relative to it.
std::set<std::string> SavedFiles(const JourneyRunRoot& root) {
    std::set<std::string> files;
    const fs::path saves = root / "savedata0";
    for (const auto& entry : fs::recursive_directory_iterator(saves))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), saves).string());
    return files;
}

TEST(WindowGone, ADestroyedWindowEndsTheRunAsACloseDoes) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Why();
    std::set<std::string> saved[2];
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        JourneyRunRoot root({"ltr.lodex", "rtl.lodex", "panels.lodex"});
        // As every journey sees it: the spinning ring's turn is left out of the comparison.
        JourneySetup setup = JourneySetupFor(root, {});
        setup.destroyWindow = destroy;
        JourneyRun run;
        ASSERT_TRUE(RunInWindow(server, setup, FirstStart(), &run));
        EXPECT_EQ(run.errors.find("terminate called"), std::string::npos) << run.errors;
        saved[destroy] = SavedFiles(root);
    }
    EXPECT_FALSE(saved[0].empty());
    EXPECT_EQ(saved[1], saved[0]);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Window, ReaderJourneyTest, ::testing::ValuesIn(WindowJourneys()),
                         JourneyName);
