// The pointer and keyboard update that the input devices install into the graphics swap: once
// per frame, bounded by the GPU layer's viewport, and gone after the devices end.
#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/testing.h>

#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "misc/inputdevice/frame_update.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace {

namespace idev = quv::inputdevice;
namespace arl = quv::graph::arl;

TEST(InputSwapUpdateTest, SwapUpdatesThePointerOncePerFrameWhileTheDevicesRun) {
    kivTestReset();
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    quv::GraphMem::Init(8 * 1024 * 1024, 0);
    arl::ArlInstance::Initialize({0x200000});
    quv::common::internal::ResetFrameCount();
    idev::Mouse* mouse = idev::GetMouse();
    mouse->reshape(1, 1);

    quv::gutil::Swap({960, 544, nullptr});  // devices not started: nothing installed
    EXPECT_EQ(mouse->_width, 1);
    idev::InitParam param;
    ASSERT_EQ(idev::Init(param), 0);
    arl::Gl().Viewport(0, 0, 320, 200);
    quv::gutil::Swap({960, 544, nullptr});
    EXPECT_EQ(mouse->_width, 320);
    EXPECT_EQ(mouse->_height, 200);
    arl::Gl().Viewport(0, 0, 640, 400);
    idev::maybe_update();  // the same frame: already updated
    EXPECT_EQ(mouse->_width, 320);
    quv::gutil::Swap({960, 544, nullptr});
    EXPECT_EQ(mouse->_width, 640);
    EXPECT_EQ(mouse->_height, 400);

    idev::End();
    arl::Gl().Viewport(0, 0, 100, 100);
    quv::gutil::Swap({960, 544, nullptr});
    EXPECT_EQ(mouse->_width, 640);

    arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    kivGxmTerminate();
    kivTestReset();
}

}  // namespace
