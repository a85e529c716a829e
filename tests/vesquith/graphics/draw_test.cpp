// Immediate drawing: vertices, strips and draws as recorded, the pool limits, circles, the
// matrix stack, and what reaches the pixels.
#include <cmath>
#include <functional>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

class GraphicsDrawTest : public GraphicsTest {
protected:
    // Frame begun with auto clear off, so that only the test's draws are recorded.
    void Begin() {
        m_graphics.SetAutoClear(false);
        m_graphics.BeginFrame();
        Recorder::Get().draws.clear();
    }
    std::vector<Draw>& Draws() { return Recorder::Get().draws; }

    // A model-space point through the recorded row-order wvp, as pixels of the projection.
    static FwVector4 ToPixels(const Draw& draw, const Graphics::Vertex& v) {
        const std::vector<float>& m = draw.uniforms.at(0);
        float clip[4];
        for (int j = 0; j < 4; ++j)
            clip[j] = v.x * m[j] + v.y * m[4 + j] + v.z * m[8 + j] + m[12 + j];
        return FwVector4((clip[0] + 1) * 240, (clip[1] + 1) * 136, clip[2], clip[3]);
    }
};

TEST_F(GraphicsDrawTest, AFlippedRectangleTakesYFromTheTopAndEachDrawSetsBothProgramsAndUniforms) {
    Begin();
    m_graphics.DrawFilledRectangle(FwPoint(10, 20, 0), FwPoint(110, 70, 0), kRed, true);
    ASSERT_EQ(Draws().size(), 1u);
    const Draw& draw = Draws()[0];
    EXPECT_EQ(draw.primitive, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP);
    EXPECT_EQ(draw.polygonMode, KIV_GXM_POLYGON_MODE_TRIANGLE_FILL);
    ASSERT_EQ(draw.count, 4u);
    const float ys[4] = {252, 252, 202, 202};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draw.vertices[i].y, ys[i]);
        EXPECT_EQ(draw.vertices[i].colour, kRed);
    }
    ASSERT_EQ(draw.uniforms.size(), 5u);
    EXPECT_EQ(draw.uniforms[2], std::vector<float>{0.0f});  // untextured
    EXPECT_EQ(draw.uniforms[4], (std::vector<float>{1, 1, 1, 1}));
    m_graphics.EndFrame();
    // Rows 20 to 69 from the top, columns 10 to 109.
    ExpectRectangle(10, 20, 109, 69, {255, 0, 0, 255}, {0, 0, 0, 0});
}

TEST_F(GraphicsDrawTest, TheDrawTypesChooseTheirPrimitivesAndPolygonModes) {
    Begin();
    const FwPoint points[3] = {FwPoint(0, 0, 0), FwPoint(10, 0, 0), FwPoint(0, 10, 0)};
    Graphics::Vertex vertices[3] = {};
    struct Row {
        const char* what;
        std::function<void()> draw;
        uint32_t primitive, mode, count;
    };
    const Row rows[] = {
        {"wireframe rectangle",
         [&] { m_graphics.DrawWireframeRectangle(points[0], points[1], kRed, 3, false); },
         KIV_GXM_PRIMITIVE_LINES, KIV_GXM_POLYGON_MODE_LINE, 8},
        {"filled strip", [&] { m_graphics.DrawFilledTriStrip(points, 3, kRed, false, false); },
         KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_POLYGON_MODE_TRIANGLE_FILL, 3},
        {"textured fan",
         [&] { m_graphics.DrawTexturedTriFan(points, nullptr, 3, kRed, false, true); },
         KIV_GXM_PRIMITIVE_TRIANGLE_FAN, KIV_GXM_POLYGON_MODE_TRIANGLE_FILL, 3},
        {"filled vertex fan", [&] { m_graphics.DrawFilledTriFan(vertices, 3, false); },
         KIV_GXM_PRIMITIVE_TRIANGLE_FAN, KIV_GXM_POLYGON_MODE_TRIANGLE_FILL, 3},
        {"line", [&] { m_graphics.DrawLine(points[0], points[1], kRed, true); },
         KIV_GXM_PRIMITIVE_LINES, KIV_GXM_POLYGON_MODE_LINE, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Draws().clear();
        row.draw();
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws()[0].primitive, row.primitive);
        EXPECT_EQ(Draws()[0].polygonMode, row.mode);
        EXPECT_EQ(Draws()[0].count, row.count);
    }
    // The screen-relative fan scaled its points; the flipped line was drawn unflipped.
    m_graphics.DrawTexturedTriFan(points, nullptr, 3, kRed, false, true);
    EXPECT_EQ(Draws().back().vertices[1].x, 4800.0f);
    m_graphics.DrawLine(points[0], points[2], kRed, true);
    EXPECT_EQ(Draws().back().vertices[1].y, 10.0f);
    m_graphics.EndFrame();
}

TEST_F(GraphicsDrawTest, RectanglesFromVertexPairsAreOneStripEachAndAVertexRectangleIsWhite) {
    Begin();
    Graphics::Vertex v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Graphics::Vertex{float(i % 2),  float(i % 2),  0xFF00FF00u + i,
                                float(10 * i), float(10 * i), 0};
    struct Row {
        unsigned count, draws;
    };
    for (const Row& row : {Row{6, 3}, Row{5, 2}, Row{1, 0}}) {
        SCOPED_TRACE(row.count);
        Draws().clear();
        const unsigned before = Impl().GetDisplayBuffer(0).vertexPool.GetUsed();
        m_graphics.DrawTexturedRectangleVertices(v, row.count, false);
        EXPECT_EQ(Draws().size(), row.draws);
        EXPECT_EQ(Impl().GetDisplayBuffer(0).vertexPool.GetUsed() - before, 4 * row.draws);
        for (const Draw& draw : Draws()) {
            EXPECT_EQ(draw.count, 4u);
            EXPECT_EQ(draw.uniforms[2], std::vector<float>{1.0f});
        }
    }
    // Rectangle 1 from vertices 2 and 3: a, a with b's u and x, b with a's u and x, b.
    Draws().clear();
    m_graphics.DrawTexturedRectangleVertices(v, 4, false);
    const std::vector<Graphics::Vertex>& r = Draws()[1].vertices;
    EXPECT_EQ(r[1].x, 30.0f);
    EXPECT_EQ(r[1].y, 20.0f);
    EXPECT_EQ(r[1].u, 1.0f);
    EXPECT_EQ(r[1].colour, v[2].colour);
    EXPECT_EQ(r[2].x, 20.0f);
    EXPECT_EQ(r[2].y, 30.0f);
    EXPECT_EQ(r[2].colour, v[3].colour);
    Draws().clear();
    m_graphics.DrawTexturedRectangle(v, 99, false);
    for (const Graphics::Vertex& vertex : Draws()[0].vertices) EXPECT_EQ(vertex.colour, kWhite);
    m_graphics.EndFrame();
}

TEST_F(GraphicsDrawTest, APoolHandsOutAtMost8191VerticesAndAHugeCountCannotWrapIt) {
    Begin();
    std::vector<FwPoint> points(8191, FwPoint(1, 1, 0));
    struct Row {
        unsigned count;
        bool drawn;
    };
    // 8,000 fit; 200 more would reach 8,192; 191 still fit; then the pool is full.
    const Row rows[] = {{8000, true}, {200, false}, {191, true}, {1, false}, {0xFFFFFFFFu, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        Draws().clear();
        m_graphics.DrawFilledTriStrip(points.data(), row.count, kRed, false, false);
        EXPECT_EQ(Draws().size(), row.drawn ? 1u : 0u);
    }
    Draws().clear();
    m_graphics.DrawTexturedRectangleVertices(nullptr, 0xFFFFFFFFu, false);
    m_graphics.DrawCircle(1, 0xFFFFFFFFu, kRed);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Impl().GetDisplayBuffer(0).vertexPool.GetUsed(), 8191u);
    EXPECT_EQ(Graphics::AllocVertices(0xFFFFFFFFu), nullptr);
    m_graphics.EndFrame();

    Accumulator<unsigned short> pool;
    char storage[8];
    ASSERT_TRUE(pool.Initialise(storage, sizeof storage));
    EXPECT_NE(pool.Alloc(3), nullptr);
    EXPECT_EQ(pool.Alloc(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(pool.Alloc(1), nullptr);  // the last element is never handed out
    EXPECT_FALSE(pool.Initialise(storage, 1));
}

TEST_F(GraphicsDrawTest, ACircleJoinsEveryOtherPointAndNoSegmentsDrawNothing) {
    Begin();
    m_graphics.DrawCircle(10, 0, kRed);
    EXPECT_TRUE(Draws().empty());
    m_graphics.DrawCircle(10, 4, kRed);
    ASSERT_EQ(Draws().size(), 1u);
    const Draw& draw = Draws()[0];
    ASSERT_EQ(draw.count, 8u);
    EXPECT_EQ(draw.primitive, KIV_GXM_PRIMITIVE_LINES);
    // Segments P0-P1, P1-P3, P3-P5, P5-P7 at 45 degrees a step.
    const int points[8] = {0, 1, 1, 3, 3, 5, 5, 7};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const float angle = float(points[i]) * 45.0f * 0.017453292f;
        EXPECT_NEAR(draw.vertices[i].x, 10 * std::cos(angle), 1e-4);
        EXPECT_NEAR(draw.vertices[i].y, 10 * std::sin(angle), 1e-4);
    }
    m_graphics.EndFrame();
}

TEST_F(GraphicsDrawTest, SetPositionRotatesThenMovesAndThe32ndPushFails) {
    Begin();
    m_graphics.StartPosition();
    m_graphics.SetPosition(100, 50, 90);
    m_graphics.DrawLine(10, kRed);
    const Draw& line = Draws().back();
    const FwVector4 from = ToPixels(line, line.vertices[0]), to = ToPixels(line, line.vertices[1]);
    EXPECT_NEAR(from.x, 100, 1e-3);
    EXPECT_NEAR(from.y, 50, 1e-3);
    EXPECT_NEAR(to.x, 100, 1e-3);
    EXPECT_NEAR(to.y, 60, 1e-3);
    m_graphics.ClearPosition();
    // The frame's base matrix and 30 more fill 31 of the 32; the 32nd and 33rd pushes fail.
    for (int push = 2; push <= 33; ++push) {
        m_graphics.StartPosition();
        SCOPED_TRACE(push);
        EXPECT_EQ(Impl().GetModelStackDepth(), std::min(push, 32));
    }
    m_graphics.SetPosition(5, 0, 0);
    Draws().clear();
    m_graphics.DrawLine(1, kRed);
    EXPECT_NEAR(ToPixels(Draws()[0], Draws()[0].vertices[0]).x, 5, 1e-3);
    for (int pop = 0; pop < 40; ++pop) m_graphics.ClearPosition();
    EXPECT_EQ(Impl().GetModelStackDepth(), 0);
    m_graphics.EndFrame();
}

TEST_F(GraphicsDrawTest, BlendingMixesByTheSourceAlphaOnlyWhenSwitchedOn) {
    struct Row {
        bool blend;
        std::vector<int> expected;
    };
    for (const Row& row : {Row{true, {127, 128, 0, 191}}, Row{false, {0, 255, 0, 128}}}) {
        SCOPED_TRACE(row.blend);
        m_graphics.BeginFrame();
        m_graphics.Clear(kRed);
        m_graphics.SetAlphaBlendState(row.blend);
        m_graphics.DrawFilledRectangle(FwPoint(0, 0, 0), FwPoint(20, 20, 0), 0x8000FF00, true);
        m_graphics.SetAlphaBlendState(false);
        m_graphics.EndFrame();
        ExpectPixel(10, 10, row.expected);
    }
}

}  // namespace
}  // namespace graphics_test
