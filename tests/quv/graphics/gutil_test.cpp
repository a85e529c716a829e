// Graphics start-up and shut-down: device modes, the default pool and shader, the text system,
// the frame counter, the installed input and overlay steps and the debug callbacks.
#include <gtest/gtest.h>
#include <kiv/gxm.h>

#include <vector>

#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/drawobj.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/text/text_util.h"

namespace {

namespace gutil = quv::gutil;

// Drives the graphics layer through its life cycle: DevInit brings up the device, Init the shared
// resources, Swap ends a frame, and Term and DevTerm undo the two starts in reverse. The remaining
// tests cover who owns the GPU library, the list of debug callbacks, and the steps a program can
// install into Swap and DevTerm. Callbacks and installed steps live in process-wide state, so each
// test removes its own before its local data goes away.
TEST(GutilTest, StartsAndStopsInOrderWithAndWithoutADefaultPool) {
    gutil::DevInitParam dev = gutil::debug::DevInit(960, 544, nullptr);
    dev.graph_heap_size_on_main_memory = 8 << 20;
    dev.parameter_buffer_size = 0x1000000;
    dev.parameter_buffer_location = 2;
    ASSERT_EQ(gutil::DevInit(dev), 0);
    EXPECT_TRUE(quv::graph::arl::HasInstance());
    // Start-up leaves the counter at 0 whatever ran before in the process; the frame numbers in
    // the last test rely on this too.
    EXPECT_EQ(quv::common::FrameCount(), 0u);
    // Backs the default pool, so it has to stay alive until Term has released that pool.
    std::vector<unsigned char> memory(1 << 20);
    gutil::InitParam param;
    param.surf_def_pool_addr = memory.data();  // size 0: no pool
    EXPECT_EQ(gutil::Init(param), 0);
    EXPECT_EQ(gutil::GetDefaultSurfacePool(), nullptr);
    EXPECT_TRUE(gutil::GetDefaultShader());
    param.surf_def_pool_size = int32_t(memory.size());
    // A second Init without a Term between is allowed and takes up the new pool size.
    gutil::Init(param);
    ASSERT_NE(gutil::GetDefaultSurfacePool(), nullptr);
    EXPECT_STREQ(gutil::GetDefaultSurfacePool()->GetName(), "DefaultSurfacePool");
    gutil::Swap({960, 544, nullptr});
    gutil::Swap({960, 544, nullptr});
    EXPECT_EQ(quv::common::FrameCount(), 2u);
    gutil::Term();
    EXPECT_FALSE(gutil::GetDefaultShader());
    EXPECT_EQ(gutil::GetDefaultSurfacePool(), nullptr);
    EXPECT_FALSE(quv::graph::DrawCalls());
    gutil::Term();  // nothing left to release
    gutil::DevTerm();
    EXPECT_FALSE(quv::graph::arl::HasInstance());
    // The error shows that DevTerm has already ended the GPU library, which DevInit had started in
    // this mode.
    EXPECT_EQ(kivGxmTerminate(), KIV_GXM_ERROR_UNINITIALIZED);
}

TEST(GutilTest, AGivenFrameBufferLeavesTheGpuLibraryToItsOwner) {
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    gutil::DevInitParam dev;
    // In this mode the caller starts the GPU library, as done above, and DevTerm leaves it
    // running. That is why the final terminate returns 0 here and not the uninitialised error of
    // the test before.
    dev.frame_buffer_mode = gutil::FrameBuffer_Given;
    dev.graph_heap_size_on_main_memory = 1 << 20;
    dev.graph_heap_size_on_video_memory = 1 << 20;
    dev.display_list_size = 0x200000;
    gutil::DevInit(dev);
    EXPECT_FALSE(quv::GraphMem::SystemMemoryHeap().expired());
    // No video heap exists in this mode even though a size was given for one.
    EXPECT_TRUE(quv::GraphMem::VideoMemoryHeap().expired());
    gutil::DevTerm();
    EXPECT_EQ(kivGxmTerminate(), 0);  // still the owner's to end
}

// The callbacks receive only their data pointer, so the log is reached through this global, which
// the test must set before any callback runs.
std::vector<int>* g_calls;
void Record(void* data) {
    g_calls->push_back(*static_cast<int*>(data));
}
// Logs the negated value, so the log shows which function ran as well as with which data.
void Other(void* data) {
    g_calls->push_back(-*static_cast<int*>(data));
}

TEST(GutilTest, DebugCallbacksKeepOnePairEachInRegistrationOrder) {
    std::vector<int> calls;
    g_calls = &calls;
    int a = 1, b = 2;
    gutil::debug::AddDebugGuiFunc(&Record, &a);
    // The same function with the same data is kept once. The entries are then (Record, a), (Other,
    // a) and (Record, b), which log 1, -1, 2.
    gutil::debug::AddDebugGuiFunc(&Record, &a);
    gutil::debug::AddDebugGuiFunc(&Other, &a);
    gutil::debug::AddDebugGuiFunc(&Record, &b);
    gutil::debug::CallDebugGuiFuncs();
    EXPECT_EQ(calls, (std::vector<int>{1, -1, 2}));
    calls.clear();
    gutil::debug::RemoveDebugGuiFunc(&Record, &b);
    gutil::debug::CallDebugGuiFuncs();
    EXPECT_EQ(calls, (std::vector<int>{1, -1}));
    calls.clear();
    gutil::debug::AddDebugGuiFunc(&Record, &b);
    // Removes every entry of that function whatever its data, so both a and b go and only Other's
    // -1 is left.
    gutil::debug::RemoveDebugGuiFuncs(&Record);
    gutil::debug::CallDebugGuiFuncs();
    EXPECT_EQ(calls, (std::vector<int>{-1}));
    // Empties the shared list, whose entries point at locals of this test.
    gutil::debug::RemoveDebugGuiFuncs(&Other);
    const gutil::WinHandle w = gutil::debug::InitWindow(960, 544, nullptr);
    EXPECT_EQ(w.width, 960);
    EXPECT_TRUE(quv::graph::arl::GetTemporaryInitCheckFlag().IsSet(
        quv::graph::arl::CHECK_FLAG_KIVGXMSERVICESINIT));
}

struct HookLog {
    std::vector<unsigned> input_frames;
    int shutdowns = 0;
    bool gpu_up_at_shutdown = false;
};
HookLog* g_hooks;
void InputStep() {
    // Storing the frame number, not just a count, shows whether the step runs before or after the
    // counter advances.
    g_hooks->input_frames.push_back(quv::common::FrameCount());
}
void OverlayShutdown() {
    ++g_hooks->shutdowns;
    // Read at the moment of the call, since the instance is gone once DevTerm returns.
    g_hooks->gpu_up_at_shutdown = quv::graph::arl::HasInstance();
}

// Swap runs the installed input step after each advance of the frame counter, DevTerm the
// overlay's shut-down while the GPU layer still stands; Init brings the text system up (a
// second Init restarts it) and Term takes it down.
TEST(GutilTest, SwapAndDevTermRunTheInstalledStepsAndInitCarriesTheTextSystem) {
    HookLog log;
    g_hooks = &log;
    gutil::DevInitParam dev = gutil::debug::DevInit(960, 544, nullptr);
    dev.graph_heap_size_on_main_memory = 8 << 20;
    ASSERT_EQ(gutil::DevInit(dev), 0);
    gutil::InitParam param;
    std::vector<unsigned char> text_pool(256 * 1024);
    param.text_pool_addr = text_pool.data();
    param.text_pool_size = int32_t(text_pool.size());
    gutil::Init(param);
    EXPECT_NE(quv::graph::textutil::GetQueue(), nullptr);
    gutil::Init(param);  // restarts, leaks nothing
    EXPECT_NE(quv::graph::textutil::GetQueue(), nullptr);

    // Takes the counter to 1 with no step installed, so frame 1 is missing from the log.
    gutil::Swap({960, 544, nullptr});  // nothing installed yet
    gutil::SetInputUpdateFunc(&InputStep);
    gutil::Swap({960, 544, nullptr});
    gutil::Swap({960, 544, nullptr});
    // Null uninstalls the step, so the fourth Swap logs nothing. The log is {2, 3}; a step run
    // before the advance would have given {1, 2}.
    gutil::SetInputUpdateFunc(nullptr);
    gutil::Swap({960, 544, nullptr});
    EXPECT_EQ(log.input_frames, (std::vector<unsigned>{2, 3}));

    gutil::Term();
    EXPECT_EQ(quv::graph::textutil::GetQueue(), nullptr);
    gutil::SetDebugGuiShutdownFunc(&OverlayShutdown);
    gutil::DevTerm();
    // Uninstalled so that a later DevTerm in the process cannot write through g_hooks to a log
    // that no longer exists.
    gutil::SetDebugGuiShutdownFunc(nullptr);
    EXPECT_EQ(log.shutdowns, 1);
    EXPECT_TRUE(log.gpu_up_at_shutdown);
}

}  // namespace
