// The main loop: Return with plugins loaded, shutdown requested while a plugin loads in every
// draw mode, destruction with work pending, and one-frame mode driven by a host thread, also
// with stray wake-ups of its waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework_fixture.h"
#include "graphics/gutils/hux/gutil.h"
#include "kiv/testing.h"
#include "widget/screen.h"

namespace kiv::test {
namespace {

using quv::Framework;
using quv::Plugin;

std::vector<std::string> g_unloaded;

void RecordUnload(const char* name) {
    g_unloaded.push_back(name);
}

// Counts frames drawn and calls Return once `return_at` frames were drawn.
struct FrameCounter {
    Framework* fw = nullptr;
    std::atomic<int> frames{0};
    int return_at = -1;
    bool slow = false;  // a frame long enough for a wait to wake up early meanwhile
    static void Draw(void* data) {
        auto* self = static_cast<FrameCounter*>(data);
        if (self->slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (++self->frames == self->return_at) self->fw->Return();
    }
};

class LoopTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_unloaded.clear();
    }
    void TearDown() override {
        quv::gutil::debug::RemoveDebugGuiFuncs(FrameCounter::Draw);
        FrameworkTest::TearDown();
    }
    Plugin::InitParam Named(const char* name) {
        Plugin::InitParam p = PluginParam(name);
        p.unload_callback = [](void* data) {
            g_unloaded.push_back(static_cast<const char*>(data));
        };
        p.param = const_cast<char*>(name);
        return p;
    }
};

TEST_F(LoopTest, ReturnLeavesPluginsLoadedAndDestructionStillUnloadsThem) {
    Start();
    ASSERT_NE(Load(Named("a")), nullptr);
    ASSERT_NE(Load(Named("b")), nullptr);
    FrameCounter counter;
    counter.fw = fw.get();
    counter.return_at = 3;
    quv::gutil::debug::AddDebugGuiFunc(FrameCounter::Draw, &counter);
    EXPECT_EQ(fw->Run(), 0);
    EXPECT_EQ(counter.frames, 3);
    EXPECT_EQ(fw->GetPlugins().size(), 2u);
    fw.reset();
    EXPECT_EQ(g_unloaded, (std::vector<std::string>{"b", "a"}));
}

TEST_F(LoopTest, ShutdownWhileAPluginLoadsEndsInEveryDrawMode) {
    for (uint32_t mode :
         {Framework::Mode_Normal, Framework::Mode_Shell, Framework::Mode_Application,
          Framework::Mode_ApplicationB, Framework::Mode_ApplicationC}) {
        SCOPED_TRACE(mode);
        kivTestReset();
        g_unloaded.clear();
        Framework::InitParam param;
        param.mode = mode;
        Start(param);
        ASSERT_NE(Load(Named("first")), nullptr);
        Plugin::LoadAsync(Named("second"), nullptr, 0);
        Plugin::LoadAsync(Named("third"), nullptr, 0);
        fw->RequestShutdown();
        EXPECT_EQ(fw->Run(), 0);
        EXPECT_TRUE(fw->IsShutdownDone());
        EXPECT_EQ(g_unloaded, (std::vector<std::string>{"third", "second", "first"}));
        fw.reset();
    }
}

TEST_F(LoopTest, AFrameWithoutARootScreenRequestsShutdown) {
    Start();
    ASSERT_NE(Load(Named("a")), nullptr);
    // Without a root screen the swap fails: the loop unloads the plugin and ends.
    quv::ui::Screen* root = quv::ui::Screen::GetRootScreen();
    quv::ui::Screen::SetRootScreen(nullptr);
    EXPECT_EQ(fw->Run(), 0);
    EXPECT_TRUE(fw->IsShutdownDone());
    EXPECT_EQ(g_unloaded, (std::vector<std::string>{"a"}));
    quv::ui::Screen::SetRootScreen(root);
}

TEST_F(LoopTest, DestructionEndsWithALoadAndAByNameUnloadPending) {
    Start();
    Plugin::LoadAsync(Named("pending"), nullptr, 0);
    Plugin::UnloadAsync("pending", RecordUnload, 0);
    fw.reset();
    // The shutdown's own unload reaches the plugin first; the by-name request then finds
    // nothing. The plugin is destroyed once.
    EXPECT_EQ(g_unloaded, (std::vector<std::string>{"pending"}));
}

TEST_F(LoopTest, OneFrameModeDrawsOneFrameForEachUpdate) {
    Framework::InitParam param;
    param.mode = Framework::Mode_CommonDialog;
    Start(param);
    // Stray wake-ups of the waits (no frame asked for or drawn) change nothing.
    for (auto [n, stray] : {std::pair{1, false}, {4, false}, {1, true}, {4, true}}) {
        SCOPED_TRACE(testing::Message() << n << (stray ? " frames, stray wake-ups" : " frames"));
        kivTestStrayCondWakeups(stray);
        FrameCounter counter;
        counter.fw = fw.get();
        counter.return_at = n;
        counter.slow = stray;
        quv::gutil::debug::AddDebugGuiFunc(FrameCounter::Draw, &counter);
        std::vector<uint32_t> colour(64 * 64);
        Framework::UpdateParam frame{64, 64, 64, 0, 0, colour.data(), nullptr, nullptr};
        std::vector<int> seen;
        std::thread host([&] {
            while (fw->GetRunLoopCount() == 0) std::this_thread::yield();
            // A frame without a buffer runs but draws nothing.
            fw->Update(nullptr);
            for (int i = 0; i < n; ++i) {
                fw->Update(&frame);
                seen.push_back(counter.frames);
            }
        });
        EXPECT_EQ(fw->Run(), 0);
        host.join();
        std::vector<int> want;
        for (int i = 1; i <= n; ++i) want.push_back(i);
        EXPECT_EQ(seen, want);
        quv::gutil::debug::RemoveDebugGuiFunc(FrameCounter::Draw, &counter);
        kivTestStrayCondWakeups(0);
    }
    // Without a running loop Update returns at once.
    fw->Update(nullptr);
}

}  // namespace
}  // namespace kiv::test
