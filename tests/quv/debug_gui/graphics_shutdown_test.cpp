// The graphics device shut-down releases the overlay's GPU state before the GPU layer goes:
// the font state, the draw helpers and the charts' buffer, each of which installs the step.
#include <gtest/gtest.h>

#include "debug_gui/charts.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/helpers.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/gutils/hux/gutil.h"

namespace {

namespace gutil = quv::gutil;
namespace dg = quv::graph::debug_gui;

TEST(GraphicsShutdownTest, DevTermReleasesTheOverlayWhileTheGpuLayerStands) {
    for (int round = 0; round < 2; ++round) {  // made again after a restart
        SCOPED_TRACE(round);
        gutil::DevInitParam dev = gutil::debug::DevInit(960, 544, nullptr);
        dev.graph_heap_size_on_main_memory = 16 << 20;
        ASSERT_EQ(gutil::DevInit(dev), 0);
        gutil::InitParam param;
        gutil::Init(param);
        dg::PushShader();
        dg::PopShader();
        quv::graph::GetDrawHelpers();
        quv::graph::Charts charts;
        charts.enable(true);
        charts.draw(false);
        ASSERT_TRUE(quv::graph::HasDrawHelpers());
        ASSERT_TRUE(quv::graph::g_charts.m_direct_mode);
        gutil::Term();
        gutil::DevTerm();
        EXPECT_FALSE(quv::graph::HasDrawHelpers());
        EXPECT_FALSE(quv::graph::g_charts.m_direct_mode);
        EXPECT_FALSE(quv::graph::g_charts.m_shader_pair);
        EXPECT_FALSE(quv::graph::arl::HasInstance());
    }
}

}  // namespace
