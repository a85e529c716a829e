// The normalized Hermite curve, the curve editor driven by the pointer and keys, the point
// list editor and the chart widget.
#include "debug_gui/debug_gui_curve_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "debug_gui/debug_gui_hermite_edit.h"
#include "debug_gui/debug_gui_session.h"
#include "debug_gui/helpers.h"
#include "overlay_fixture.h"

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::inputdevice::KeyboardB;
using quv::inputdevice::MouseB;
using quv::math::Bounds2;
using quv::math::HermiteCurve;
using quv::math::NormalizedHermiteCurve;
using quv::math::v2;
using quv::math::v4;

TEST(NormalizedHermiteCurveTest, RootsRangeAndDegenerateCurves) {
    // The parameters are start value, end value, start slope and end slope; the roots are where
    // the curve's slope is zero. For (0, 0, 1, 1) the slope is 6t^2 - 6t + 1, with roots (3 + sqrt
    // 3) / 6 and (3 - sqrt 3) / 6. For (0, 0, 1, -1) it is 1 - 2t, one root at 0.5, where the
    // curve reaches 0.25.
    struct Row {
        const char* name;
        v4 params;
        int valid_roots;
        float r0, r1;
        float min_y, max_y;
        // One over the height of the range: 2 to 4 gives 0.5. A flat curve has height 0 and gets 0
        // here, so that its normalized values stay finite.
        float height_rcp;
    } rows[] = {
        {"ease (0, 1, 0, 0)", v4(0, 1, 0, 0), 2, 0, 1, 0, 1, 1},
        {"(0, 0, 1, 1)", v4(0, 0, 1, 1), 2, 0.7886751f, 0.2113249f, -0.0962250f, 0.0962250f,
         1 / 0.19245f},
        {"linear derivative", v4(0, 0, 1, -1), 1, 0.5f, 0, 0, 0.25f, 4},
        {"straight line", v4(0, 1, 1, 1), 0, 0, 0, 0, 1, 1},
        {"flat", v4(1, 1, 0, 0), 0, 0, 0, 1, 1, 0},
        {"range 2 to 4", v4(2, 4, 2, 2), 0, 0, 0, 2, 4, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const NormalizedHermiteCurve n(row.params);
        EXPECT_EQ(int(n.m_roots[0].m_valid) + int(n.m_roots[1].m_valid), row.valid_roots);
        // A single root sits in the first slot, so the second is compared only when both are
        // valid.
        if (row.valid_roots > 0) {
            EXPECT_NEAR(n.m_roots[0].m_value.f(), row.r0, 1e-5f);
        }
        if (row.valid_roots > 1) {
            EXPECT_NEAR(n.m_roots[1].m_value.f(), row.r1, 1e-5f);
        }
        EXPECT_NEAR(n.m_min.extract_y(), row.min_y, 1e-5f);
        EXPECT_NEAR(n.m_max.extract_y(), row.max_y, 1e-5f);
        EXPECT_NEAR(n.m_height_rcp.f(), row.height_rcp, 1e-3f);
        for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_TRUE(std::isfinite(n.eval_normalized(t)));
    }
}

class CurveWidgetTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        auto& m = *quv::inputdevice::GetMouse();
        m._width = kW;
        m._height = kH;
        *quv::inputdevice::GetKeyboard() = quv::inputdevice::Keyboard(0);
        // The group is created open before its first Begin(), so that the widgets inside really
        // run.
        dg::Session::GroupData g("W");
        g.m_collapsed = false;
        dg::g_default_session.create_group("W", g);
        // Two idle frames in a row, so that no press or movement left by an earlier test carries
        // over.
        Input(0, 0);
        Input(0, 0);
    }
    void ReleaseSessions() override {
        dg::g_default_session.destroy_gpu_objects();
        quv::graph::DestroyDrawHelpers();
    }

    // A new frame: finger 1 at (x, y) from the top left, finger 2 and keys as given.
    static void Input(float x, float y, bool left = false, bool right = false,
                      std::initializer_list<unsigned> keys = {}) {
        quv::common::internal::IncrFrameCount();
        auto& m = *quv::inputdevice::GetMouse();
        m._x = int(std::lround(x));
        m._y = int(std::lround(y));
        m.track();
        m._buttons[MouseB::LEFT]._down = left;
        m._buttons[MouseB::RIGHT]._down = right;
        // The qualified name calls the update of ButtonSet itself. It has to follow the new button
        // states, as the mouse position above has to be set before track().
        m.ButtonSet::update();
        auto& k = *quv::inputdevice::GetKeyboard();
        // All keys are released first, so a key counts as held just in the frames that list it.
        for (auto& b : k._buttons) b._down = false;
        for (unsigned key : keys) k._buttons[key]._down = true;
        k.ButtonSet::update();
    }
    // Screen pixel (from the top left) of a curve point in the editor's square.
    static v2 EditorPixel(v2 c) {
        // The square has half the screen's height as its side and is centred on the curve point
        // (0.5, 0.5). Half a side covers 0.7 units, so -0.2 to 1.2 is visible, including the slope
        // handles at -0.1 and 1.1. The last step flips y, as the pointer counts from the top.
        const float side = kH / 2, half = side / 2;
        const float px = (c.extract_x() - 0.5f) / 0.7f * half + half;
        const float py = (c.extract_y() - 0.5f) / 0.7f * half + half;
        return v2(px, kH - py);
    }
    template <class F>
    static void Frame(F body) {
        dg::Begin("W", v4(0, 0, 0, 1));
        body();
        dg::End();
    }
    static const dg::HermiteEditState& State() { return dg::GetHermiteEditState(); }
    // Presses at the curve point `from`, then moves by `by` pixels in the next frame.
    static void Drag(HermiteCurve& c, v2 from, v2 by, std::initializer_list<unsigned> keys = {}) {
        // Two frames are needed: the press takes hold of the handle, and the movement in the next
        // one drags it. The button is still down on return.
        const v2 p = EditorPixel(from);
        Input(p.extract_x(), p.extract_y(), true, false, keys);
        Frame([&] { dg::EditHermiteCurve("c", c); });
        Input(p.extract_x() + by.extract_x(), p.extract_y() + by.extract_y(), true, false, keys);
        Frame([&] { dg::EditHermiteCurve("c", c); });
    }
    static void Release(HermiteCurve& c) {
        // The editor must run once with the button up to notice the release and drop its drag.
        Input(0, 0);
        Frame([&] { dg::EditHermiteCurve("c", c); });
    }
};

TEST_F(CurveWidgetTest, HandlesComeFromTheCurve) {
    HermiteCurve c(v4(0, 1, 0, 0));
    // Starts as true, so the false below can only come from the editor.
    bool changed = true;
    Frame([&] { changed = dg::EditHermiteCurve("c", c); });
    EXPECT_FALSE(changed);
    // The slope handles sit 0.1 outside the end points, on the line of the end's slope. With slope
    // 0 they have the height of their end point.
    const v2 expect[4] = {v2(0, 0), v2(-0.1f, 0), v2(1.1f, 1), v2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(State().dragpoints[i].extract_x(), expect[i].extract_x(), 1e-6f);
        EXPECT_NEAR(State().dragpoints[i].extract_y(), expect[i].extract_y(), 1e-6f);
    }
    EXPECT_EQ(State().dragged, -1);
}

TEST_F(CurveWidgetTest, LiftingTheStartPointTurnsItsSlope) {
    HermiteCurve c(v4(0, 1, 0, 0));
    Drag(c, v2(0, 0), v2(0, -49));  // up by 49 pixels
    // Turns pixels into curve units: kH / 4 pixels, half the square's side, are 0.7 units.
    const float lift = 49 * 0.7f / (kH / 4);
    EXPECT_NEAR(c.m_params.mVec[0], lift, 1e-4f);
    // The slope handle stays at (-0.1, 0) while the start point rises, so the line between them
    // gets steeper: its slope is lift / 0.1.
    EXPECT_NEAR(c.m_params.mVec[2], lift / 0.1f, 1e-3f);  // (0 - lift) / (-0.1)
    EXPECT_EQ(State().dragged, 0);
    Release(c);
    EXPECT_EQ(State().dragged, -1);
}

TEST_F(CurveWidgetTest, SlopeHandleSetsTheSlope) {
    HermiteCurve c(v4(0, 1, 0, 0));
    Drag(c, v2(-0.1f, 0), v2(0, 0.1f / 0.7f * (kH / 4)));  // down by 0.1
    const v2 h = State().dragpoints[1];
    // The tolerance covers the rounding of the pointer to whole pixels.
    EXPECT_NEAR(h.extract_y(), -0.1f, 3e-3f);
    // The start point is at the origin, so the slope is simply y / x of the handle, about -0.1 /
    // -0.1 or 1.
    EXPECT_FLOAT_EQ(c.m_params.mVec[2], h.extract_y() / h.extract_x());
    EXPECT_NEAR(c.m_params.mVec[2], 1.0f, 0.05f);
}

TEST_F(CurveWidgetTest, ZMovesPartnersAltBlocksTheDrag) {
    HermiteCurve c(v4(0, 1, 0.5f, 0.5f));
    const float t1 = c.m_params.mVec[3];
    // With key 90, Z, held, the slope handle moves along with its end point, so the end value
    // drops and the slope keeps its value.
    Drag(c, v2(1, 1), v2(0, 30), {90});
    EXPECT_LT(c.m_params.mVec[1], 0.9f);
    EXPECT_NEAR(c.m_params.mVec[3], t1, 1e-4f);
    Release(c);

    const v4 before = c.m_params;
    // With Alt held the press takes no handle, so the same movement changes nothing.
    Drag(c, v2(0, 0), v2(0, -30), {KeyboardB::LALT});
    EXPECT_EQ(State().dragged, -1);
    EXPECT_NEAR(c.m_params.mVec[0], before.mVec[0], 1e-5f);
}

TEST_F(CurveWidgetTest, SlopeHandlesOnTheEndVerticalsStayFinite) {
    struct Row {
        v2 handle;
        float dx;  // pixels
        int param;
    } rows[] = {{v2(-0.1f, 0), 60, 2}, {v2(1.1f, 1), -60, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.param);
        HermiteCurve c(v4(0, 1, 0, 0));
        // Pulls the handle inward, toward the vertical through its end point. At that vertical the
        // slope would be divided by zero, so the editor keeps the handle at least
        // kMinSlopeHandleDx outside.
        Drag(c, row.handle, v2(row.dx, 0));
        EXPECT_TRUE(std::isfinite(c.m_params.mVec[row.param]));
        EXPECT_LE(State().dragpoints[1].extract_x(), -dg::kMinSlopeHandleDx);
        EXPECT_GE(State().dragpoints[2].extract_x(), 1 + dg::kMinSlopeHandleDx);
        // After the release the handles come from the curve again, and the slopes must stay finite
        // on that way too.
        Release(c);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(c.m_params.mVec[k]));
    }
}

TEST_F(CurveWidgetTest, ADragStaysWithTheEditorThatBeganIt) {
    HermiteCurve a(v4(0, 1, 0, 0)), b(v4(0, 1, 0, 0));
    const v2 p = EditorPixel(v2(0, 0));
    Input(p.extract_x(), p.extract_y(), true);
    // Both editors occupy the same square, so the press hits the start point of both.
    Frame([&] {
        dg::EditHermiteCurve("a", a);
        dg::EditHermiteCurve("b", b);  // the last editor under the press takes the drag
    });
    Input(p.extract_x(), p.extract_y() - 40, true);
    // Both flags start with the opposite of the expected result, so each editor has to return its
    // own.
    bool ca = true, cb = false;
    Frame([&] {
        ca = dg::EditHermiteCurve("a", a);
        cb = dg::EditHermiteCurve("b", b);
    });
    EXPECT_FALSE(ca);
    EXPECT_TRUE(cb);
    EXPECT_NEAR(a.m_params.mVec[0], 0, 1e-6f);
    EXPECT_GT(b.m_params.mVec[0], 0.1f);
}

TEST_F(CurveWidgetTest, NormalizedCurveIsRebuiltEveryCall) {
    NormalizedHermiteCurve n(v4(2, 4, 2, 2));
    // A wrong value planted on purpose. The editor must compute it anew from the curve: the range
    // 2 to 4 gives 1 / 2.
    n.m_height_rcp = quv::math::v1(123.0f);
    Frame([&] { dg::EditHermiteCurve("n", n); });
    EXPECT_NEAR(n.m_height_rcp.f(), 0.5f, 1e-4f);
    EXPECT_NEAR(n.m_min.extract_y(), 2, 1e-4f);
}

class PointsListTest : public CurveWidgetTest {
protected:
    // Runs a frame of the list; returns its result.
    bool Run(std::vector<v2>& pts, bool resize, Bounds2 bounds, float width = 20) {
        bool changed = false;
        Frame([&] { changed = dg::PointsList("pts", pts, resize, width, bounds); });
        // The plot's place is known only once a frame has been laid out. It is saved here for
        // Pixel(), so a test has to call Run() before it can aim at a point.
        box_ = dg::g_default_session.temporaries().m_work_rec;
        start_ = dg::g_default_session.temporaries().m_start_pos;
        return changed;
    }
    // Screen pixel of a point of the plot in point coordinates.
    v2 Pixel(v2 p, Bounds2 bounds) const {
        // Maps the point's share of the bounds to the same share of the plot: (50, 50) in bounds
        // of 100 lands in the middle. The y is then flipped for the pointer.
        const v2 local = box_.m_min + (p - bounds.m_min) / bounds.size() * box_.size();
        const v2 s = start_ + local;
        return v2(s.extract_x(), kH - s.extract_y());
    }
    Bounds2 box_;
    v2 start_;
};

TEST_F(PointsListTest, PointsOutsideAreClamped) {
    std::vector<v2> pts = {v2(2, -1)};
    // Clamping counts as a change, but just once: the second run finds the point at (1, 0) and
    // reports nothing.
    EXPECT_TRUE(Run(pts, false, Bounds2(v2(0, 0), v2(1, 1))));
    EXPECT_EQ(pts[0], v2(1, 0));
    EXPECT_FALSE(Run(pts, false, Bounds2(v2(0, 0), v2(1, 1))));
}

TEST_F(PointsListTest, RightPressAddsDeleteRemovesOnlyWithResize) {
    const Bounds2 b(v2(0, 0), v2(100, 100));
    for (bool resize : {true, false}) {
        SCOPED_TRACE(resize);
        std::vector<v2> pts;
        // This run is there for the layout, which Pixel() needs.
        Run(pts, resize, b);
        const v2 at = Pixel(v2(50, 50), b);
        Input(at.extract_x(), at.extract_y(), false, true);
        const bool added = Run(pts, resize, b);
        EXPECT_EQ(added, resize);
        ASSERT_EQ(pts.size(), resize ? 1u : 0u);
        if (resize) {
            EXPECT_NEAR(pts[0].extract_x(), 50, 1);
            // The new point is selected at once, and this selection is what the Delete key acts on
            // below.
            EXPECT_EQ(dg::g_default_session.curve_data().m_last_selected, 0);
        }
        // A frame with the button up separates adding the point from deleting it.
        Input(at.extract_x(), at.extract_y());
        Run(pts, resize, b);
        Input(at.extract_x(), at.extract_y(), false, false, {KeyboardB::DELETE_KEY});
        EXPECT_EQ(Run(pts, resize, b), resize);
        EXPECT_TRUE(pts.empty());
        Input(0, 0);
        Run(pts, resize, b);
    }
}

TEST_F(PointsListTest, DragReportsEveryFrameAndPicksTheLaterOverlappingPoint) {
    const Bounds2 b(v2(0, 0), v2(100, 100));
    std::vector<v2> pts = {v2(50, 50), v2(53, 50)};
    Run(pts, false, b);
    // The pointer is 1 unit from the first point and 2 from the second, so taking the second shows
    // that the order in the list decides and not the distance.
    const v2 at = Pixel(v2(51, 50), b);  // inside both grown handles
    Input(at.extract_x(), at.extract_y(), true);
    Run(pts, false, b);
    EXPECT_EQ(dg::g_default_session.curve_data().m_dragged_point, 1);
    // The second pass repeats the same position, so its true result comes from the drag being held
    // and not from movement.
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        Input(at.extract_x() + 20, at.extract_y(), true);
        EXPECT_TRUE(Run(pts, false, b));  // also when the pointer rests
    }
    EXPECT_GT(pts[1].extract_x(), 55);
    EXPECT_EQ(pts[0], v2(50, 50));
}

TEST_F(PointsListTest, SmallBoundsGrabTheLastPointAnywhere) {
    const Bounds2 b(v2(0, 0), v2(1, 1));
    std::vector<v2> pts = {v2(0.1f, 0.1f), v2(0.9f, 0.9f)};
    Run(pts, true, b);
    // Right beside the first point, yet the press takes index 1, the last one.
    const v2 at = Pixel(v2(0.05f, 0.05f), b);
    Input(at.extract_x(), at.extract_y(), true);
    Run(pts, true, b);
    EXPECT_EQ(dg::g_default_session.curve_data().m_dragged_point, 1);
}

TEST_F(PointsListTest, PlotsWithoutAreaShowOnlyTheLabel) {
    struct Row {
        const char* name;
        Bounds2 bounds;
        float width;
    } rows[] = {{"zero width", Bounds2(v2(0, 0), v2(0, 1)), 20},
                {"zero height", Bounds2(v2(0, 0), v2(1, 0)), 20},
                {"width 0", Bounds2(v2(0, 0), v2(1, 1)), 0},
                {"negative width", Bounds2(v2(0, 0), v2(1, 1)), -3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<v2> pts = {v2(5, 5)};
        EXPECT_FALSE(Run(pts, true, row.bounds, row.width));
        // The point lies outside all four bounds. That it is unchanged shows that a plot without
        // area skips the clamping as well as the drawing.
        EXPECT_EQ(pts[0], v2(5, 5));
    }
}

TEST_F(PointsListTest, ACollapsedWindowsChartIsOffAndEmpty) {
    quv::graph::Charts chart;
    // Showing the chart in an open window is what enables it; the test does not call enable().
    Frame([&] { dg::Charts(chart); });
    EXPECT_TRUE(chart.enabled());
    chart.set("v", 1, v4(1));
    dg::Session::GroupData g("C");
    g.m_collapsed = true;
    dg::g_default_session.create_group("C", g);
    dg::Begin("C", v4(0, 0, 0, 1));
    dg::Charts(chart);
    dg::End();
    // In a collapsed window the widget switches the chart off, which also discards the value
    // recorded above.
    EXPECT_FALSE(chart.enabled());
    EXPECT_TRUE(chart.values().empty());
    EXPECT_EQ(chart.getScale(), v2(1.5f, 0.75f));
}

}  // namespace
}  // namespace quv_graphics_test
