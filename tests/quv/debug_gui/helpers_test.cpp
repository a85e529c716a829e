// The draw helpers: vertices each primitive submits, the state it leaves, nested program
// pushes, the per-frame room of the immediate array, the sphere cache and the ground plane.
#include "debug_gui/helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "common/frame_count.h"

namespace quv_graphics_test {
namespace {

using quv::graph::DrawHelpers;
using quv::math::Bounds2;
using quv::math::Bounds3;
using quv::math::matrix;
using quv::math::v2;
using quv::math::v3;
using quv::math::v4;

// Each test measures what the shared helpers write to their immediate vertex array and which GPU
// state they leave behind.
class HelpersTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // Room in the immediate array is handed out per frame, so a new frame keeps one test's
        // vertices from using up the next one's share.
        quv::common::internal::IncrFrameCount();
    }
    void TearDown() override {
        // The helpers own GPU buffers and must be destroyed while the base fixture's GPU layer
        // still exists. The next H() call makes them anew.
        quv::graph::DestroyDrawHelpers();
        GpuTest::TearDown();
    }
    static DrawHelpers& H() { return quv::graph::GetDrawHelpers(); }

    // The vertices the call put into the immediate array this frame.
    static std::vector<DrawHelpers::Vertex> Submitted(const std::function<void()>& call) {
        // Works by comparing the array's write offset before and after the call, then copying the
        // vertices between. The copy stays valid when later draws reuse the memory.
        auto& imm = H().GetVertexArrayImm();
        const DrawHelpers::Vertex none[1] = {DrawHelpers::Vertex(v2(0, 0), v4(0))};
        imm.draw(arl::LINES, 0, none);  // settles the frame's half before measuring
        const size_t before = imm.offset();
        call();
        const size_t after = imm.offset();
        const auto* base = static_cast<const DrawHelpers::Vertex*>(imm.getVertexArray().Address());
        // An unchanged offset means nothing was submitted. One past the capacity means the
        // vertices didn't fit, so there is nothing to read.
        if (after <= before || after > imm.capacity()) return {};
        // Offsets count from the start of the current frame's half, so start() has to be added to
        // reach the right half of the buffer.
        return {base + imm.start() + before, base + imm.start() + after};
    }
    static void ExpectNear(v4 a, v4 b) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.mVec[c], b.mVec[c], 1e-5f) << "component " << c;
    }
};

// Line shapes are submitted as separate segments of two vertices: four edges make 8, twelve box
// edges make 24. Circles use two per step and are capped at 64 steps, so 64 and 100 both give 128.
// Too few steps or a zero radius submit nothing.
TEST_F(HelpersTest, VertexCountsOfEachPrimitive) {
    const matrix id = matrix::Identity();
    struct Row {
        // The shapes are held as callables so that each one runs inside Submitted, between its two
        // offset readings.
        const char* name;
        std::function<void()> call;
        size_t vertices;
    } rows[] = {
        {"circle tesselate 0", [&] { H().DrawCircle(id, 1, 0, 1); }, 0},
        {"circle tesselate 1", [&] { H().DrawCircle(id, 1, 1, 1); }, 0},
        {"circle tesselate 64", [&] { H().DrawCircle(id, 1, 64, 1); }, 128},
        {"circle tesselate 100", [&] { H().DrawCircle(v2(1, 2), 1, 100, 1); }, 128},
        {"circle radius 0", [&] { H().DrawCircle(id, 0, 24, 1); }, 0},
        {"disk 24", [&] { H().DrawDisk(v2(0, 0), 1, 24); }, 25},
        {"disk tesselate 1", [&] { H().DrawDisk(id, 1, 1); }, 0},
        {"clipped circle tesselate 1",
         [&] { H().DrawClippedCircle(id, 1, 1, v4(0), v4(1, 0, 0, 0)); }, 0},
        {"bounds filled", [&] { H().DrawBounds(Bounds2(v2(0, 0), v2(1, 1)), true); }, 4},
        {"bounds outlined", [&] { H().DrawBounds(Bounds2(v2(0, 0), v2(1, 1)), false); }, 8},
        {"bounds 3", [&] { H().DrawBounds(Bounds3(v4(0, 0, 0, 1), v4(1, 1, 1, 1))); }, 24},
        {"box", [&] { H().DrawBox(v4(1, 1, 1, 1), v4(0, 0, 0, 1)); }, 24},
        {"strip of 1",
         [&] {
             // One point has no segment to draw.
             v2 p[1] = {v2(0, 0)};
             H().DrawLineStrip(p, 1);
         },
         0},
        {"strip of 3",
         [&] {
             // Three points give two segments, and the shared middle point is sent twice, hence 4.
             v2 p[3] = {v2(0, 0), v2(1, 0), v2(1, 1)};
             H().DrawLineStrip(p, 3);
         },
         4},
        {"segment", [&] { H().DrawSegment(v2(0, 0), v2(1, 1)); }, 2},
        {"triangle", [&] { H().DrawTriangle(v4(0, 0, 0, 1), v4(1, 0, 0, 1), v4(0, 1, 0, 1)); }, 3},
        {"arrow",
         [&] { H().DrawArrow(v4(0, 0, 0, 1), v4(1, 0, 0, 1), quv::graph::ArrowParams(1)); }, 80},
        {"arrow radius 0",
         [&] {
             // A zero shaft radius is legal and costs two vertices more than the default arrow.
             quv::graph::ArrowParams p(1);
             p.m_radius = 0;
             H().DrawArrow(v4(0, 0, 0, 1), v4(1, 0, 0, 1), p);
         },
         82},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Submitted(row.call).size(), row.vertices);
        // Rows that return early without drawing must leave the push count balanced as well.
        EXPECT_EQ(H().ShaderPushCount(), 0);
    }
}

// Vertices come in pairs, one pair per step. The first pair has no length, as both ends are the
// start point at centre plus radius along x: (1 + 2, 2).
TEST_F(HelpersTest, CircleStartsWithItsStartPointTwiceAndBoxCornersMayComeInAnyOrder) {
    const auto circle = Submitted([] { H().DrawCircle(v2(1, 2), 2, 8, 1); });
    ASSERT_EQ(circle.size(), 16u);
    ExpectNear(circle[0]._pos, v4(3, 2, 0, 1));
    ExpectNear(circle[1]._pos, v4(3, 2, 0, 1));
    ExpectNear(circle[15]._pos, v4(3, 2, 0, 1));  // the last step closes the circle
    ExpectNear(circle[0]._tex, v4(0));
    // DrawBox sorts its corners per component, so swapping them must give the same vertices in the
    // same order, beginning with the edge from the minimum corner along x.
    const auto a = Submitted([] { H().DrawBox(v4(1, 1, 1, 1), v4(0, 0, 0, 1)); });
    const auto b = Submitted([] { H().DrawBox(v4(0, 0, 0, 1), v4(1, 1, 1, 1)); });
    ASSERT_EQ(a.size(), 24u);
    ASSERT_EQ(b.size(), 24u);
    for (size_t i = 0; i < 24; ++i) ExpectNear(a[i]._pos, b[i]._pos);
    ExpectNear(a[0]._pos, v4(0, 0, 0, 1));
    ExpectNear(a[1]._pos, v4(1, 0, 0, 1));
}

// Equal end points give no direction to normalise, so the arrow falls back to the x axis. The head
// keeps its length and reaches backwards from the end point, which puts the shaft's end at 2 -
// 0.09 = 1.91.
TEST_F(HelpersTest, ArrowToItselfRunsAlongX) {
    const auto v = Submitted(
        [] { H().DrawArrow(v4(2, 0, 0, 1), v4(2, 0, 0, 1), quv::graph::ArrowParams(1)); });
    // Each profile point contributes two vertices in the first side, so point 2 begins at index 4
    // and the tip, point 4, at index 8.
    ASSERT_EQ(v.size(), 80u);
    // Profile point 2 is the shaft end at len - head length = -0.09 along x.
    EXPECT_NEAR(v[4]._pos.extract_x(), 2 - 0.09f, 1e-5f);
    ExpectNear(v[8]._pos, v4(2, 0, 0, 1));  // the tip sits on the start
}

TEST_F(HelpersTest, ClippedCircleDropsCrossingSegmentsWhole) {
    // Eight steps (n = 9) around the origin, plane x >= 0 through the centre: the segments
    // touching the crossings at 90 and 270 degrees are left out, the four wholly inside stay
    // (the last runs one step past the start).
    const auto v = Submitted(
        [] { H().DrawClippedCircle(matrix::Identity(), 1, 9, v4(0, 0, 0, 1), v4(1, 0, 0, 0)); });
    // Without this, an empty result would pass the loop below unnoticed.
    ASSERT_FALSE(v.empty());
    // The small tolerance covers rounding of the sine and cosine for points that lie on the plane.
    for (const auto& p : v) EXPECT_GE(p._pos.extract_x(), -1e-6f);
    // Four whole segments of two vertices each.
    EXPECT_EQ(v.size(), 8u);
}

// Callers rely on what a helper does not restore. Circles and the ground plane leave a line width
// of 1 and not the caller's value, and DrawArrow leaves the depth test on. The other shapes keep
// both settings.
TEST_F(HelpersTest, StateEachPrimitiveLeaves) {
    struct Row {
        const char* name;
        std::function<void()> call;
        uint32_t line_width;  // 0: unchanged from the 7 set before
        bool depth_test_on;   // after DrawArrow
    } rows[] = {
        {"segment", [] { H().DrawSegment(v2(0, 0), v2(1, 1)); }, 7, false},
        {"bounds outlined", [] { H().DrawBounds(Bounds2(v2(0, 0), v2(1, 1)), false); }, 7, false},
        {"box", [] { H().DrawBox(v4(0, 0, 0, 1), v4(1, 1, 1, 1)); }, 7, false},
        {"circle", [] { H().DrawCircle(v2(0, 0), 1, 24, 3.7f); }, 1, false},
        {"disk", [] { H().DrawDisk(v2(0, 0), 1, 24); }, 7, false},
        {"arrow", [] { H().DrawArrow(v4(0, 0, 0, 1), v4(1, 0, 0, 1), quv::graph::ArrowParams(1)); },
         7, true},
        {"ground plane", [] { H().DrawMayaGroundPlane(false, v4(1), v4(1), 3); }, 1, false},
        {"sphere", [] { H().DrawSphere(v3(0, 0, 0), 1, 8); }, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        arl::ArlInstance& gl = arl::Gl();
        // Set again for each row, since the previous shape may have changed it. A width of 7 can't
        // be mistaken for the 1 that some helpers leave.
        gl.m_cached.m_front_point_line_width = gl.m_cached.m_back_point_line_width = 7;
        gl.m_cached.m_depth_test_enabled = false;
        const unsigned model = gl.ModelMatrix().Size();
        row.call();
        EXPECT_EQ(gl.m_cached.m_front_polygon_mode, arl::POLYGON_MODE_FILL);
        EXPECT_EQ(gl.m_cached.m_back_polygon_mode, arl::POLYGON_MODE_FILL);
        EXPECT_EQ(gl.m_cached.m_front_point_line_width, row.line_width);
        EXPECT_EQ(gl.m_cached.m_depth_test_enabled, row.depth_test_on);
        // Shapes that place themselves through the model matrix have to pop what they pushed.
        EXPECT_EQ(gl.ModelMatrix().Size(), model);
        EXPECT_EQ(H().ShaderPushCount(), 0);
        EXPECT_EQ(gl.m_enabled_streams, 0u);
    }
}

// The outermost push copies the current colour into the program, and that is the only push that
// does. Inner pushes just raise the count, so a colour set between them survives.
TEST_F(HelpersTest, PushesNestAndTheOutermostTakesTheCurrentColour) {
    arl::ArlInstance& gl = arl::Gl();
    // A reference to the program's stored value, so each check below sees the colour at that
    // moment.
    auto& color = H().GetShaderPair()->vert().params()._Color._value;
    gl.m_cached.m_current_color = v4(0, 1, 0, 1);
    H().SetColor(v4(1, 0, 0, 1));  // outside a push: replaced by the push
    H().ShaderPush();
    ExpectNear(color, v4(0, 1, 0, 1));
    H().ShaderPush();
    // Inside a push SetColor takes effect and outlives the inner pop.
    H().SetColor(v4(0, 0, 1, 1));
    H().ShaderPop();
    EXPECT_EQ(H().ShaderPushCount(), 1);
    ExpectNear(color, v4(0, 0, 1, 1));  // an inner push changes nothing
    H().ShaderPop();
    EXPECT_EQ(H().ShaderPushCount(), 0);
    H().ShaderPop();  // unbalanced: stays at 0
    EXPECT_EQ(H().ShaderPushCount(), 0);
}

// Once a draw finds no room, the frame accepts no more, even if a smaller shape would fit. A frame
// thus loses everything after the overflow, not scattered shapes.
TEST_F(HelpersTest, AFullHalfDropsTheRestOfTheFrame) {
    auto& imm = H().GetVertexArrayImm();
    // Leaves room for ten vertices: too few for the circle's 48, enough for the segment's two.
    std::vector<DrawHelpers::Vertex> big(imm.capacity() - 10, DrawHelpers::Vertex(v2(0, 0), v4(0)));
    H().Draw(arl::TRIANGLES, big);
    kivTestResetGxmCounters();
    H().DrawCircle(v2(0, 0), 1, 24, 1);   // 48 vertices: no room
    H().DrawSegment(v2(0, 0), v2(1, 1));  // would fit, but the frame is used up
    EXPECT_EQ(Counters().draws, 0u);
    // The next frame starts with free room, and drawing works again.
    quv::common::internal::IncrFrameCount();
    H().DrawSegment(v2(0, 0), v2(1, 1));
    EXPECT_EQ(Counters().draws, 1u);
}

// The first four calls each fill a slot, even when a tessellation repeats, so two 8s take slots 0
// and 1. Later calls build nothing and draw the slot closest to the request.
TEST_F(HelpersTest, SpheresFillFourSlotsThenReuseTheNearest) {
    const unsigned asks[] = {8, 8, 16, 32};
    for (unsigned t : asks) H().DrawSphere(v3(0, 0, 0), 1, t);
    for (unsigned s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(H().SphereGrid(s).width(), asks[s]);
        // A sphere grid has twice as many rows as columns.
        EXPECT_EQ(H().SphereGrid(s).height(), 2 * asks[s]);
    }
    struct Row {
        unsigned ask;
        size_t indices;                                // of the grid drawn
    } rows[] = {{12, H().SphereGrid(0).numIndices()},  // 8 and 16 both 4 away: the lower slot
                {20, H().SphereGrid(2).numIndices()},
                {100, H().SphereGrid(3).numIndices()}};
    // 20 is 4 away from 16 and 12 away from 32, so slot 2 is used. 100 is beyond all of them and
    // gets the finest, slot 3. Slots 0 and 1 hold equal grids, so the index count can't tell those
    // two apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ask);
        kivTestResetGxmCounters();
        H().DrawSphere(v3(0, 0, 0), 1, row.ask);
        EXPECT_EQ(Counters().lastIndexCount, row.indices);
    }
    kivTestResetGxmCounters();
    // A tessellation of 1 is refused before a slot is chosen, so there is no draw even though four
    // grids are ready.
    H().DrawSphere(v3(0, 0, 0), 1, 1);
    EXPECT_EQ(Counters().draws, 0u);
}

// Called with no scene open, the helper begins and ends one of its own, and both of its draws go
// into that single scene.
TEST_F(HelpersTest, GroundPlaneTurnsIntoTheXZPlaneWhenYIsUp) {
    OffscreenTarget target(64, 64);
    for (bool up_is_y : {false, true}) {
        SCOPED_TRACE(up_is_y);
        kivTestResetGxmCounters();
        H().DrawMayaGroundPlane(up_is_y, v4(0.5f), v4(1, 0, 0, 1), 2.5f);
        const KivTestGxmCounters c = Counters();
        EXPECT_EQ(c.draws, 2u);
        EXPECT_EQ(c.scenesBegun, 1u);
        EXPECT_EQ(c.scenesEnded, 1u);
        const matrix mvp = H().GetShaderPair()->vert().params()._MVP._value;
        // A point 12 along the grid's y keeps z = 0 when the plane is not turned and gets a z of
        // 12 in size when it is. The sign is left open by taking the absolute value.
        const v4 far_y = mvp * v4(0, 12, 0, 1);
        // The program's MVP includes the turn: grid y goes to z.
        EXPECT_NEAR(std::fabs(far_y.extract_z()), up_is_y ? 12.0f : 0.0f, 1e-4f);
        // The caller's colour is not restored: the helper ends with white and with blending off.
        EXPECT_EQ(arl::Gl().m_cached.m_current_color, quv::graph::WHITE);
        EXPECT_FALSE(arl::Gl().m_cached.m_blend_enabled);
    }
}

// The tangent circle exists only if the eye is farther from the centre than the radius. With the
// eye at z = 10, a centre at 9.5 is 0.5 away, inside a radius of 1, and a centre at 10 leaves no
// direction to face at all. Both must submit nothing.
TEST_F(HelpersTest, ViewTangentCircleNeedsTheEyeOutsideTheSphere) {
    arl::ArlInstance& gl = arl::Gl();
    gl.ViewMatrix().Push();
    gl.ViewMatrix().Load(matrix::Translation(v3(0, 0, -10)));  // eye at (0, 0, 10)
    struct Row {
        v3 center;
        float radius;
        size_t vertices;
    } rows[] = {{v3(0, 0, 0), 1, 48}, {v3(0, 0, 9.5f), 1, 0}, {v3(0, 0, 10), 1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.center.extract_z());
        const auto v = Submitted([&] { H().DrawViewTangentCircle(row.center, row.radius, 24, 1); });
        EXPECT_EQ(v.size(), row.vertices);
        // A square root of a negative number or a division by a zero distance would show up here
        // as a non-finite position.
        for (const auto& p : v)
            for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(p._pos.mVec[c]));
    }
    gl.ViewMatrix().Pop();
}

// The projection makes one unit one pixel, so the square covers pixels 8 to 24 in both directions.
// Row 64 - 16 = 48 from the top lies inside it, and the sample at (40, 24) lies clear of it.
TEST_F(HelpersTest, FilledBoundsReachThePixelsInTheCurrentColour) {
    OffscreenTarget target(64, 64);
    arl::ArlInstance& gl = arl::Gl();
    gl.Viewport(0, 0, 64, 64);
    gl.ProjectionMatrix().Push();
    gl.ProjectionMatrix().Load(matrix::Ortho(0, 64, 0, 64, -1, 1));
    gl.ClearColor({0, 0, 1, 1});
    gl.BeginScene();
    gl.Clear(4);
    // The helper takes its colour from here when it pushes its program, so it must be set before
    // the call.
    gl.m_cached.m_current_color = v4(1, 0, 0, 1);
    H().DrawBounds(Bounds2(v2(8, 8), v2(24, 24)), true);
    gl.EndScene(nullptr);
    gl.ProjectionMatrix().Pop();
    const uint8_t* in = target.At(16, 64 - 16);
    EXPECT_EQ(in[0], 255);
    EXPECT_EQ(in[1], 0);
    EXPECT_EQ(target.At(40, 64 - 40)[0], 0);  // outside keeps the clear colour
    EXPECT_EQ(target.At(40, 64 - 40)[2], 255);
}

// The plain tripod is three lines, 3 * 2 = 6 vertices. The nice one is three arrows, 3 * 80 = 240.
// Blue is the last axis drawn, so it is the colour left in the program.
TEST_F(HelpersTest, TripodsColourEachAxis) {
    struct Row {
        bool nice;
        size_t vertices;
    } rows[] = {{false, 6}, {true, 240}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nice);
        arl::ArlInstance& gl = arl::Gl();
        // Starting from white shows that the blue found afterwards came from the call.
        gl.m_cached.m_current_color = v4(1);
        EXPECT_EQ(Submitted([&] { H().DrawCoordinateSystem(2.0f, row.nice); }).size(),
                  row.vertices);
        ExpectNear(H().GetShaderPair()->vert().params()._Color._value, quv::graph::BLUE);
        EXPECT_FALSE(gl.m_cached.m_blend_enabled);
        EXPECT_TRUE(gl.m_cached.m_front_depth_write_enabled);
        // Each axis may turn the model matrix, but only the base entry may remain on the stack.
        EXPECT_EQ(gl.ModelMatrix().Size(), 1u);
        // The arrows also change the current colour and leave it blue, so it is checked for that
        // form alone.
        if (row.nice) {
            EXPECT_EQ(gl.m_cached.m_current_color, quv::graph::BLUE);
        }
    }
}

// Shapes drawn through a camera outside any scene (as an overlay callback does) open one of
// their own: each reaches the pixels of the target.
TEST_F(HelpersTest, ShapesDrawnOutsideASceneReachThePixelsUnderAPerspectiveCamera) {
    struct Row {
        const char* name;
        std::function<void()> draw;
    } rows[] = {
        {"sphere", [] { H().DrawSphere(v3(0, 0, 0), 0.5f, 16); }},
        {"box", [] { H().DrawBox(v4(-0.5f, -0.5f, -0.5f, 1), v4(0.5f, 0.5f, 0.5f, 1)); }},
        {"box edge", [] { H().DrawBox(v4(0, -1, -1, 1), v4(1, 1, 1, 1)); }},
        {"arrow",
         [] { H().DrawArrow(v4(0, -1, 0, 1), v4(0, 1, 0, 1), quv::graph::ArrowParams(10.0f)); }},
        {"segment", [] { H().DrawSegment(v4(-1, 0, 0, 1), v4(1, 0, 0, 1)); }},
        {"triangle", [] { H().DrawTriangle(v4(-1, -1, 0, 1), v4(1, -1, 0, 1), v4(0, 1, 0, 1)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new target per shape, so pixels lit by the previous one can't make this row pass.
        OffscreenTarget target(64, 64);
        arl::ArlInstance& gl = arl::Gl();
        gl.ProjectionMatrix().Push();
        gl.ViewMatrix().Push();
        gl.ProjectionMatrix().Load(matrix::Perspective(0.9f, 1.0f, 0.1f, 100.0f));
        // The view matrix maps the world to the camera, so the camera's placement at z = 3,
        // looking at the origin, is inverted before it is loaded.
        gl.ViewMatrix().Load(
            matrix::LookAt(v4(0, 0, 3, 1), v4(0, 0, 0, 1), v4(0, 1, 0, 0), 0.9999f).inverse1());
        gl.ClearColor({0, 0, 0, 1});
        gl.BeginScene();
        gl.Clear(4);
        // The clearing scene ends before the shape is drawn, which leaves no open scene and forces
        // the helper to begin its own.
        gl.EndScene(nullptr);
        gl.m_cached.m_current_color = v4(1, 1, 0, 1);
        row.draw();
        // The helper must also close the scene it opened, or the next BeginScene would come while
        // one is still active.
        EXPECT_FALSE(gl.m_begin_scene_active);
        gl.ViewMatrix().Pop();
        gl.ProjectionMatrix().Pop();
        // The clear is black and the shape yellow, so a green value above 128 marks a pixel the
        // shape reached. One is enough, since a thin line covers few.
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) lit += target.At(x, y)[1] > 128;
        EXPECT_GT(lit, 0);
    }
}

}  // namespace
}  // namespace quv_graphics_test
