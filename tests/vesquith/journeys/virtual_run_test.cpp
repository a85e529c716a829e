// A scripted run of the program on the virtual vertical blank follows its script exactly: each
// frame reads the input of its own blank, so a press held for a few frames lands even while
// the machine is busy with other work.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "reader_journey.h"
#include "scripted_run.h"

using namespace kivtest;

namespace {

// Every core kept busy while it lives.
class MachineLoad {
public:
    MachineLoad() {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~MachineLoad() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Every frame of a scripted run, by its file name; the save folder emptied after it.
std::map<std::string, std::string> EveryFrame(const JourneyRunRoot& root, const std::string& name,
                                              const std::string& script) {
    const std::filesystem::path folder = root.path() / name;
    std::filesystem::create_directories(folder);
    int status = -1;
    RunScripted(KIV_JOURNEY_PROGRAM, folder, script, 2000, &status,
                "cd '" + root.path().string() + "' && KIV_ROOT='" + root.path().string() + "' ",
                "KIV_CAPTURE_EVERY=1 ");
    EXPECT_EQ(status, 0) << name;
    std::map<std::string, std::string> frames;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        frames[entry.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::remove_all(root.path() / "savedata0");
    std::filesystem::create_directories(root.path() / "savedata0");
    return frames;
}

}  // namespace

// The worker threads run in real time while the frames run unpaced: each frame waits for what
// they were given, so that the same script shows the same frames on a busy machine.
TEST(VirtualRun, AScriptShowsTheSameFramesOnABusyMachine) {
    // The first start's notice about automatic saving, which comes after the save-data worker's
    // check; cross while the first covers load; into the first comic (its database record,
    // covers, details and entry help); two pages turned as their tiles load; a bookmark added
    // from the reader's menu (the comic's cover and the page's preview load on the bookmark
    // screens' worker) and kept, and the Bookmarks screen with it (its date is the clock's).
    const std::string script =
        "12 press cross\n16 release cross\n70 press cross\n74 release cross\n"
        "130 press cross\n134 release cross\n190 press cross\n194 release cross\n"
        "260 press cross\n264 release cross\n330 press cross\n334 release cross\n"
        "390 press right\n394 release right\n470 press right\n474 release right\n"
        "530 press start\n534 release start\n570 press down\n574 release down\n"
        "590 press cross\n594 release cross\n660 press cross\n664 release cross\n"
        "710 press down\n714 release down\n730 press cross\n734 release cross\n"
        "760 press circle\n764 release circle\n790 press cross\n794 release cross\n"
        "820 press circle\n824 release circle\n850 press cross\n854 release cross\n880 quit\n";
    JourneyRunRoot root({"ltr.lodex", "rtl.lodex", "panels.lodex"});
    const auto quiet = EveryFrame(root, "quiet", script);
    ASSERT_GE(quiet.size(), 880u);
    std::map<std::string, std::string> busy;
    {
        MachineLoad load;
        busy = EveryFrame(root, "busy", script);
    }
    ASSERT_EQ(busy.size(), quiet.size());
    for (const auto& [name, png] : quiet) EXPECT_TRUE(busy[name] == png) << name << " differs";
}

TEST(VirtualRun, PressesHeldForFourToSixFramesEachLandUnderLoad) {
    JourneyRunRoot root({"ltr.lodex", "rtl.lodex", "panels.lodex"});
    JourneySetup setup = JourneySetupFor(root);
    // The golden frame leaves out the covers under "Recently added", which in a window come in
    // the machine's time.
    setup.ignored.push_back(kRecentlyAddedCovers);
    // 67, 83 and 100 ms are 4, 5 and 6 frames; four downs walk the top menu to its last item.
    const std::vector<JourneyStep> steps = {
        See("first_start_notice.png"),
        Press("cross", 67),
        See("top_menu.png", 60),
        Press("down", 83),
        Press("down", 100),
        Press("down", 67),
        Press("down", 83),
        See("top_menu_options.png", 30),
    };
    MachineLoad load;
    EXPECT_TRUE(RunVirtual(setup, steps));
}
