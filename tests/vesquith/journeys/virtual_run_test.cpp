// A scripted run of the program on the virtual vertical blank follows its script exactly: each
// frame reads the input of its own blank, so a press held for a few frames lands even while
// the machine is busy with other work.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "reader_journey.h"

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

}  // namespace

TEST(VirtualRun, PressesHeldForFourToSixFramesEachLandUnderLoad) {
    JourneyRunRoot root({"ltr.lodex", "rtl.lodex", "panels.lodex"});
    JourneySetup setup = JourneySetupFor(root);
    // The covers under "Recently added" load on threads of their own, which the load slows.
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
