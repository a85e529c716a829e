// The ortho view: geometry and projection, stack depths, ruler and axis lines (including
// zoomed far out), the pointer in view units, zoom and pan.
#include "debug_gui/ortho_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "common/frame_count.h"
#include "debug_gui/helpers.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv_graphics_test {
namespace {

using quv::graph::OrthoView;
using quv::inputdevice::MouseB;
using quv::math::v2;
using quv::math::v4;

// Tests OrthoView on a live GPU layer with a 960 x 544 viewport and a simulated mouse. Geometry
// tests set a view and read back its bounds, frustum and matrix. Drawing tests run a ruler or axis
// call and read the vertices it left in the shared immediate vertex array. Navigation tests set
// the mouse state first and then call navigate(), which turns that state into a scale or an offset
// kept in the view. Each test starts with a fresh mouse, and the draw helpers are destroyed before
// the GPU layer is torn down.
class OrthoViewTest : public GpuTest {
protected:
    static constexpr int kW = 960, kH = 544;
    void SetUp() override {
        GpuTest::SetUp();
        arl::Gl().Viewport(0, 0, kW, kH);
        auto& m = *quv::inputdevice::GetMouse();
        // Replaces the whole global mouse so that no press or position carries over from another
        // test. The size has to be set afterwards, since this assignment would overwrite it.
        m = quv::inputdevice::Mouse();
        m._width = kW;
        m._height = kH;
        quv::common::internal::IncrFrameCount();
    }
    void TearDown() override {
        quv::graph::DestroyDrawHelpers();
        GpuTest::TearDown();
    }
    // A frame with the first finger at (x, y) from the top left; `right`: a second one rests.
    static void Mouse(int x, int y, bool left, bool right = false) {
        // The position is set before track() and the button states before update(), so both calls
        // work on this frame's values. A movement takes two calls, the first giving the position
        // it starts from.
        auto& m = *quv::inputdevice::GetMouse();
        m._x = x;
        m._y = y;
        m.track();
        m._buttons[MouseB::LEFT]._down = left;
        m._buttons[MouseB::RIGHT]._down = right;
        m.ButtonSet::update();
    }
    // The line vertices a ruler or axis call submitted.
    template <typename F>
    static std::vector<v4> Lines(F call) {
        auto& imm = quv::graph::GetDrawHelpers().GetVertexArrayImm();
        const quv::graph::DrawHelpers::Vertex none[1] = {
            quv::graph::DrawHelpers::Vertex(v2(0, 0), v4(0))};
        imm.draw(arl::LINES, 0, none);  // settles the frame's half before measuring
        const size_t before = imm.offset();
        call();
        const size_t after = imm.offset();
        const auto* base =
            static_cast<const quv::graph::DrawHelpers::Vertex*>(imm.getVertexArray().Address());
        std::vector<v4> out;
        // Reads straight from the array's memory, offset by start() to reach the part in use. The
        // capacity check keeps the read inside that part if the offset runs past it.
        for (size_t i = before; i < after && i < imm.capacity(); ++i)
            out.push_back(base[imm.start() + i]._pos);
        return out;
    }
    // A view whose x runs from x0 to x1 and y from 0.5 to 0.9.
    static OrthoView Strip(float x0, float x1) {
        // The half-height is 0.2 and the aspect is width over the full height of 0.4. For 2.5 to
        // 7.5 that is 12.5, so the half-width is 0.2 * 12.5 = 2.5 around the centre 5.
        OrthoView v;
        v.setAspect((x1 - x0) / 0.4f);
        v.setViewY(0.2f, v2((x0 + x1) / 2, 0.7f));
        return v;
    }
};

TEST_F(OrthoViewTest, ViewportFitAspectTwoAndTurnedView) {
    OrthoView v;
    v.setViewViewport();
    EXPECT_FLOAT_EQ(v.aspect(), float(kW) / kH);
    auto b = v.calcBounds();
    EXPECT_NEAR(b.m_min.extract_x(), 0, 1e-3f);
    EXPECT_NEAR(b.m_min.extract_y(), 0, 1e-3f);
    EXPECT_NEAR(b.m_max.extract_x(), kW, 1e-3f);
    EXPECT_NEAR(b.m_max.extract_y(), kH, 1e-3f);
    // The mouse counts y down from the top and the view counts it up from the bottom, so 44
    // becomes 544 - 44 = 500.
    Mouse(100, 44, false);
    const v2 m = v.getMousePos();
    EXPECT_NEAR(m.extract_x(), 100, 1e-3f);
    EXPECT_NEAR(m.extract_y(), kH - 44, 1e-3f);

    OrthoView two;
    two.setAspect(2);
    two.setViewY(v2(0, 1), v2(0, 0));
    const quv::graph::Frustum f = two.getFrustum();
    EXPECT_FLOAT_EQ(f._left, -2);
    EXPECT_FLOAT_EQ(f._right, 2);
    EXPECT_FLOAT_EQ(f._bottom, -1);
    EXPECT_FLOAT_EQ(f._top, 1);
    EXPECT_TRUE(f._is_ortho);

    OrthoView turned;
    // The vector gives both the up direction and the half-height, here sqrt(2). With equal sides,
    // the corners lie sqrt(2) * sqrt(2) = 2 from the centre.
    turned.setViewY(v2(1, 1), v2(0, 0));
    b = turned.calcBounds();
    // The square of half-diagonal sqrt(2) turned by 45 degrees: corners on the axes at 2.
    EXPECT_NEAR(b.m_max.extract_x(), 2, 1e-5f);
    EXPECT_NEAR(b.m_max.extract_y(), 2, 1e-5f);
    // The placing matrix turns without scaling: its x column has cos 45 degrees, about 0.707,
    // where a column scaled by the half-height would have 1.
    const quv::math::matrix place = turned.calcMatrix1();
    EXPECT_NEAR(place._x_col.extract_x(), std::sqrt(0.5f), 1e-6f);
}

TEST_F(OrthoViewTest, PushAndPopKeepTheStacksPairedAndNeverPopTheBase) {
    arl::ArlInstance& gl = arl::Gl();
    const unsigned p = gl.ProjectionMatrix().Size(), vw = gl.ViewMatrix().Size(),
                   m = gl.ModelMatrix().Size();
    OrthoView v;
    v.push(false);
    EXPECT_EQ(gl.ProjectionMatrix().Size(), p + 1);
    EXPECT_EQ(gl.ViewMatrix().Size(), vw + 1);
    EXPECT_EQ(gl.ModelMatrix().Size(), m + 1);
    v.pop();
    EXPECT_EQ(gl.ProjectionMatrix().Size(), p);
    // The stacks are already back at their starting depth, so these extra pops test the lower
    // limit: each stack must keep its last entry.
    v.pop();
    v.pop();
    EXPECT_EQ(gl.ProjectionMatrix().Size(), 1u);
    EXPECT_EQ(gl.ViewMatrix().Size(), 1u);
    EXPECT_EQ(gl.ModelMatrix().Size(), 1u);
}

TEST_F(OrthoViewTest, RulersOnTruncatedMultiples) {
    // Bounds are truncated toward zero, so 2.5 to 7.5 gives lines at 2 to 7, the first of them
    // left of the view, and -7.5 to -2.5 gives -7 to -2. Six vertical lines and one horizontal
    // make 14 vertices. In the last row only the vertical lines are dropped, and the horizontal
    // one leaves 2.
    struct Row {
        float x0, x1;
        v2 step;
        std::vector<float> xs;  // vertical lines; each followed by the one horizontal at y 0
        size_t vertices;
    } rows[] = {
        {2.5f, 7.5f, v2(1, 1), {2, 3, 4, 5, 6, 7}, 14},
        {-7.5f, -2.5f, v2(1, 1), {-7, -6, -5, -4, -3, -2}, 14},
        {2.5f, 7.5f, v2(0.001f, 1), {}, 2},  // 5,001 vertical lines: dropped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x0);
        OrthoView v = Strip(row.x0, row.x1);
        const auto lines = Lines([&] { v.drawRulers(row.step, v4(1)); });
        // Must stop the test on a mismatch, because the loop below indexes by the expected count.
        ASSERT_EQ(lines.size(), row.vertices);
        for (size_t i = 0; i < row.xs.size(); ++i) {
            EXPECT_NEAR(lines[2 * i].extract_x(), row.xs[i], 1e-5f);
            EXPECT_NEAR(lines[2 * i + 1].extract_x(), row.xs[i], 1e-5f);
            EXPECT_NEAR(lines[2 * i].extract_y(), 0.5f, 1e-5f);
            EXPECT_NEAR(lines[2 * i + 1].extract_y(), 0.9f, 1e-5f);
        }
        EXPECT_NEAR(lines.back().extract_y(), 0, 1e-6f);
        EXPECT_EQ(arl::Gl().m_cached.m_front_polygon_mode, arl::POLYGON_MODE_FILL);
    }
}

TEST_F(OrthoViewTest, ZoomedFarOutDrawsNoRulerAndNoAxis) {
    OrthoView v;
    // At this scale a step of 1 would need about 2e30 lines in each direction, so both sets must
    // be dropped. The depth check makes sure that drawing nothing still leaves the projection
    // stack balanced.
    v.setViewY(1e30f, v2(0, 0));
    arl::ArlInstance& gl = arl::Gl();
    const unsigned depth = gl.ProjectionMatrix().Size();
    EXPECT_TRUE(Lines([&] { v.drawRulers(v2(1, 1), v4(1)); }).empty());
    EXPECT_EQ(gl.ProjectionMatrix().Size(), depth);
}

TEST_F(OrthoViewTest, AxesWhereTheTruncatedBoundsMeetZero) {
    // From 0.5 the left bound truncates to 0, so the vertical axis is drawn too, giving 4
    // vertices. From 1.5 it truncates to 1, zero is outside 1 to 10, and one line of 2 vertices is
    // left.
    struct Row {
        float x0;
        size_t vertices;  // the horizontal axis is never in 0.5 .. 0.9 (both truncate to 0)
    } rows[] = {{0.5f, 4}, {1.5f, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x0);
        OrthoView v = Strip(row.x0, 10);
        const auto lines = Lines([&] { v.drawAxis(2.9f, v4(1)); });
        EXPECT_EQ(lines.size(), row.vertices);
        // The call asked for a width of 2.9; the cached width must be 1 afterwards so that later
        // lines are not drawn wide.
        EXPECT_EQ(arl::Gl().m_cached.m_front_point_line_width, 1u);
    }
}

TEST_F(OrthoViewTest, ZoomScalesByVerticalMotionDownToTheFloor) {
    OrthoView v;
    Mouse(100, 100, false, true);
    // Ten pixels down multiply the starting scale of 1 by 1.1. Each later step moves 200 pixels
    // up, which at that rate would take the scale below zero, so it must stop at kMinScale.
    Mouse(100, 110, false, true);
    v.navigate();
    EXPECT_FLOAT_EQ(v.navi()._scale, 1.1f);
    for (int i = 0; i < 5; ++i) {
        Mouse(100, 110 - 200 * (i + 1), false, true);
        v.navigate();
    }
    EXPECT_FLOAT_EQ(v.navi()._scale, OrthoView::kMinScale);
}

TEST_F(OrthoViewTest, PanKeepsTheTouchedPointUnderTheFinger) {
    OrthoView v;
    v.setViewViewport();
    Mouse(200, 300, true);
    v.navigate();
    // Read after navigate() has seen the press. getMousePos() includes the pan offset, so it stays
    // the same during the drag only if the offset takes up exactly the finger's movement.
    const v2 touched = v.getMousePos();
    for (auto [x, y] : {std::pair{250, 330}, std::pair{90, 20}}) {
        Mouse(x, y, true);
        v.navigate();
        EXPECT_NEAR(v.getMousePos().extract_x(), touched.extract_x(), 1e-3f);
        EXPECT_NEAR(v.getMousePos().extract_y(), touched.extract_y(), 1e-3f);
    }
    // A new press starts from the new offset.
    Mouse(90, 20, false);
    v.navigate();
    const v2 offset = v.navi()._offset;
    Mouse(90, 20, true);
    v.navigate();
    // The finger is back at the same pixel, so the offset must match exactly. Measuring from the
    // old press at (200, 300) on top of the new offset would apply the shift of (-110, -280)
    // pixels twice.
    EXPECT_EQ(v.navi()._offset, offset);
}

}  // namespace
}  // namespace quv_graphics_test
