// Charts: recording while enabled, the 180-sample window, first colour kept, enable switches,
// the frame drawn and the stacks it leaves, the two optional flags, and shutdown.
#include "debug_gui/charts.h"

#include <gtest/gtest.h>

#include "../graphics/gpu_fixture.h"
#include "common/frame_count.h"
#include "debug_gui/debug_font.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv_graphics_test {
namespace {

using quv::graph::Charts;
using quv::graph::MonitoredValue;
using quv::math::v2;
using quv::math::v4;

// Walks the list to count it, so it needs nothing but iteration from values().
size_t Count(Charts& c) {
    size_t n = 0;
    for (auto& v : c.values()) {
        (void)v;
        ++n;
    }
    return n;
}

TEST(ChartsRecording, SetWhileDisabledThenFirstValue) {
    Charts c;
    c.set("fps", 60, v4(1, 0, 0, 1));
    EXPECT_EQ(Count(c), 0u);
    c.enable(true);
    c.set("fps", 60, v4(1, 0, 0, 1));
    ASSERT_EQ(Count(c), 1u);
    const MonitoredValue& v = *c.values().begin();
    // The first value creates the full window at once: 179 zero samples, then the new one at the
    // end. The x values run evenly from 0 to 1, so the newest is at 179 / 179.
    ASSERT_EQ(v._records.size(), 180u);
    EXPECT_FLOAT_EQ(v._records[179]._x, 1.0f);
    EXPECT_FLOAT_EQ(v._records[179]._y, 60.0f);
    for (size_t i = 0; i < 179; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v._records[i]._x, float(i) / 179.0f);
        EXPECT_EQ(v._records[i]._y, 0.0f);
    }
}

TEST(ChartsRecording, KeepsTheLast180AndTheFirstColour) {
    Charts c;
    c.enable(true);
    // One value more than the window holds: 1 falls out, which leaves 2 in front and 181 at the
    // end. The last call alone changes the colour and asks for a histogram.
    for (int i = 1; i <= 181; ++i)
        c.set("t", float(i), i == 1 ? v4(1, 0, 0, 1) : v4(0, 1, 0, 1), i == 181, 0.5f);
    c.set("other", 1, v4(0, 0, 1, 1));
    ASSERT_EQ(Count(c), 2u);
    // The first element is still "t" although "other" sorts before it, so the list is not ordered
    // by name.
    const MonitoredValue& v = *c.values().begin();
    EXPECT_EQ(v._name, "t");
    EXPECT_FLOAT_EQ(v._records[0]._y, 2.0f);
    EXPECT_FLOAT_EQ(v._records[179]._y, 181.0f);
    // The colour stays the red of the first call, while the draw style and the centre follow the
    // latest one.
    EXPECT_EQ(v._color, v4(1, 0, 0, 1));
    EXPECT_EQ(v._draw_style, Charts::HISTOGRAM);
    EXPECT_FLOAT_EQ(v._histo_center, 0.5f);
}

TEST(ChartsRecording, EnableSwitchDiscardsValues) {
    struct Row {
        const char* name;
        bool second;
        size_t left;
    } rows[] = {{"toggled", false, 0}, {"twice on", true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Charts c;
        c.enable(true);
        c.set("a", 1, v4(1));
        // Switching off and on again starts empty, but enabling a chart that is already on must
        // keep its values.
        c.enable(row.second);
        if (!row.second) c.enable(true);
        EXPECT_EQ(Count(c), row.left);
    }
}

class ChartsDraw : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        target_ = std::make_unique<OffscreenTarget>(64, 32);
        arl::Gl().Viewport(0, 0, 64, 32);
        quv::common::internal::IncrFrameCount();
    }
    // The charts' shared program and buffer are released while the graphics device still exists;
    // the base class is torn down last.
    void TearDown() override {
        quv::graph::debug_gui::Shutdown();
        target_.reset();
        GpuTest::TearDown();
    }
    std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(ChartsDraw, FrameAndGridLeaveTheStacksAsFound) {
    arl::ArlInstance& gl = arl::Gl();
    Charts c;
    kivTestResetGxmCounters();
    c.draw(false);  // disabled: nothing
    EXPECT_EQ(Counters().draws, 0u);
    // A disabled chart does not even create the shared shader.
    EXPECT_FALSE(quv::graph::g_charts.m_shader_pair);
    c.enable(true);
    // The sizes show that pushes and pops balance. The top of the view stack is compared as well,
    // since a changed matrix would not alter the size.
    const unsigned p = gl.ProjectionMatrix().Size(), vw = gl.ViewMatrix().Size(),
                   m = gl.ModelMatrix().Size();
    const quv::math::matrix view_top = gl.ViewMatrix().Top();
    c.draw(false);
    EXPECT_EQ(Counters().draws, 3u);  // frame, thirds, middle line
    EXPECT_EQ(gl.ProjectionMatrix().Size(), p);
    EXPECT_EQ(gl.ViewMatrix().Size(), vw);
    EXPECT_EQ(gl.ModelMatrix().Size(), m);
    EXPECT_EQ(gl.ViewMatrix().Top(), view_top);
    // The matrices are restored but these states are not: a draw leaves blending and the depth
    // test off, and later drawing code has to set what it needs.
    EXPECT_FALSE(gl.m_cached.m_blend_enabled);
    EXPECT_FALSE(gl.m_cached.m_depth_test_enabled);
    EXPECT_EQ(gl.m_cached.m_front_depth_func, arl::DEPTH_ALWAYS);
    EXPECT_EQ(quv::graph::g_charts.m_direct_mode->offset(), 14u);
    c.draw(true);
    // The counter was not reset, so this is three more draws. Without the skip-empty flag, true
    // still draws the grid of a chart that has no values.
    EXPECT_EQ(Counters().draws, 6u);
    EXPECT_EQ(gl.ProjectionMatrix().Size(), p);
}

TEST_F(ChartsDraw, SkipEmptyAndMeasureWithMouse) {
    Charts c;
    c.enable(true);
    c.setSkipEmpty(true);
    kivTestResetGxmCounters();
    c.draw(true);
    EXPECT_EQ(Counters().draws, 0u);
    c.set("v", 1, v4(1));
    c.setMeasureWithMouse(true);
    auto& mouse = *quv::inputdevice::GetMouse();
    // Starts from a fresh mouse, so that nothing set by an earlier test shows in the drawing.
    mouse = quv::inputdevice::Mouse();
    mouse._width = 64;
    mouse._height = 32;
    // The centre is at 32, so 40 lies 8 / 32 or 0.25 to the right of it.
    mouse._x = 40;  // right of the centre: inside the unit square's x range
    mouse._y = 8;
    // The offset grows from the 14 of a plain grid to 18, two for each of the two mouse lines.
    c.draw(true);
    // Frame, thirds, middle, then the horizontal and vertical mouse lines.
    EXPECT_EQ(quv::graph::g_charts.m_direct_mode->offset(), 18u);
}

TEST_F(ChartsDraw, ShutdownReleasesTheSharedProgramAndBuffer) {
    Charts c;
    c.enable(true);
    c.draw(false);
    // These objects belong to g_charts and not to the local chart, so one shutdown takes them from
    // all charts, and the next draw has to create them again.
    ASSERT_TRUE(quv::graph::g_charts.m_shader_pair);
    ASSERT_TRUE(quv::graph::g_charts.m_direct_mode);
    quv::graph::debug_gui::Shutdown();
    EXPECT_FALSE(quv::graph::g_charts.m_shader_pair);
    EXPECT_FALSE(quv::graph::g_charts.m_direct_mode);
    kivTestResetGxmCounters();
    c.draw(false);  // made again
    EXPECT_EQ(Counters().draws, 3u);
}

}  // namespace
}  // namespace quv_graphics_test
