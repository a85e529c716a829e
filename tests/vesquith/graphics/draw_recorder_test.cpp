// The draw log: every draw form logged with its vertices, colour, texture and render state,
// nothing logged without a recorder, and a replay that gives the GPU the same draws and the
// screen the same pixels.
#include <functional>

#include "Graphics/DrawRecorder.h"
#include "Graphics/GraphicsGlyphCanvas.h"
#include "Textures/DdsTexture.h"
#include "graphics_fixture.h"

namespace graphics_test {
namespace {

class DrawRecorderTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        m_red = Make(kRed);
        m_green = Make(kGreen);
    }
    void TearDown() override {
        m_graphics.SetDrawRecorder(nullptr);
        m_red = m_green = FwStd::IntrusivePtr<Texture>();
        GraphicsTest::TearDown();
    }
    // A cached 8 x 8 texture of one colour.
    FwStd::IntrusivePtr<Texture> Make(unsigned colour) {
        m_texels.emplace_back(64, colour);
        DdsTexture* texture = DdsTexture::Create(nullptr);
        texture->Create(m_texels.back().data(), 8, 8, TextureMetaData::kRgba8888);
        m_cache.Register(texture);
        return FwStd::IntrusivePtr<Texture>(texture, false);
    }
    void Begin() {
        m_graphics.SetAutoClear(false);
        m_graphics.BeginFrame();
        m_graphics.Clear(0xFF000000u);
        Recorder::Get().draws.clear();
    }
    // The frame queued last, every pixel.
    std::vector<std::vector<int>> Screen() {
        std::vector<std::vector<int>> pixels;
        for (int y = 0; y < 272; y += 2)
            for (int x = 0; x < 480; x += 2) pixels.push_back(Pixel(x, y));
        return pixels;
    }

    std::vector<std::vector<uint32_t>> m_texels;
    FwStd::IntrusivePtr<Texture> m_red, m_green;
    DrawRecorder m_log;
};

TEST_F(DrawRecorderTest, EveryDrawFormIsLoggedWithItsVerticesColourTextureAndState) {
    EXPECT_EQ(m_graphics.GetDrawRecorder(), nullptr) << "off by default";
    Begin();
    m_graphics.DrawFilledRectangle(FwPoint(0, 0, 0), FwPoint(1, 1, 0), kRed, false);
    m_graphics.SetDrawRecorder(&m_log);
    m_graphics.SetTexture(m_red);
    m_graphics.SetAlphaBlendState(true);
    m_graphics.SetScissorRegion(10, 20, 30, 40, false);
    m_graphics.SetScissorTest(true);

    const FwPoint points[3] = {FwPoint(0.5f, 0.25f, 0), FwPoint(1, 0, 0), FwPoint(0, 1, 0)};
    const FwVector2 uvs[3] = {FwVector2(0.5f, 0.75f), FwVector2(1, 0), FwVector2(0, 1)};
    Graphics::Vertex vertices[4] = {{0.25f, 0.5f, kBlue, 3, 4, 0},
                                    {1, 1, kBlue, 13, 14, 0},
                                    {0, 0, kBlue, 20, 30, 0},
                                    {1, 1, kBlue, 28, 38, 0}};
    const TextureMetaData* red = &m_red->GetMetaData();
    struct Row {
        const char* what;
        std::function<void()> draw;
        DrawRecorder::Kind kind;
        unsigned count;
        float x, y, u, v;  // the first vertex
        unsigned colour;
        const TextureMetaData* texture;
    };
    const Row rows[] = {
        {"filled rectangle",
         [&] { m_graphics.DrawFilledRectangle(FwPoint(5, 6, 0), FwPoint(7, 8, 0), kRed, true); },
         DrawRecorder::kFilledRectangle, 2, 5, 6, 0, 0, kRed, nullptr},
        {"textured rectangle, screen relative",
         [&] {
             m_graphics.DrawTexturedRectangleScreenRelative(FwPoint(0.5f, 0.5f, 0),
                                                            FwPoint(1, 1, 0), FwVector2(0.25f, 0),
                                                            FwVector2(1, 1), kGreen, false);
         },
         DrawRecorder::kTexturedRectangle, 2, 240, 136, 0.25f, 0, kGreen, red},
        {"wireframe rectangle",
         [&] { m_graphics.DrawWireframeRectangle(FwPoint(1, 2, 0), FwPoint(3, 4, 0), kRed, 4, 0); },
         DrawRecorder::kWireframeRectangle, 2, 1, 2, 0, 0, kRed, nullptr},
        {"filled strip", [&] { m_graphics.DrawFilledTriStrip(points, 3, kWhite, false, false); },
         DrawRecorder::kFilledStrip, 3, 0.5f, 0.25f, 0, 0, kWhite, nullptr},
        {"textured fan, screen relative",
         [&] { m_graphics.DrawTexturedTriFan(points, uvs, 3, kWhite, false, true); },
         DrawRecorder::kTexturedFan, 3, 240, 68, 0.5f, 0.75f, kWhite, red},
        {"textured vertex strip", [&] { m_graphics.DrawTexturedTriStrip(vertices, 4, false); },
         DrawRecorder::kTexturedStripVertices, 4, 3, 4, 0.25f, 0.5f, kBlue, red},
        {"filled vertex fan", [&] { m_graphics.DrawFilledTriFan(vertices, 3, false); },
         DrawRecorder::kFilledFanVertices, 3, 3, 4, 0.25f, 0.5f, kBlue, nullptr},
        {"textured vertex rectangle, drawn white",
         [&] { m_graphics.DrawTexturedRectangle(vertices, 2, false); },
         DrawRecorder::kTexturedRectangleVertices, 2, 3, 4, 0.25f, 0.5f, kWhite, red},
        {"line of a length", [&] { m_graphics.DrawLine(50, kGreen); }, DrawRecorder::kLine, 2, 0, 0,
         0, 0, kGreen, nullptr},
        {"circle", [&] { m_graphics.DrawCircle(9, 6, kRed); }, DrawRecorder::kCircle, 1, 9, 0, 0, 0,
         kRed, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_log.Clear();
        m_graphics.SetTexture(m_red);
        m_graphics.SetAlphaBlendState(true);
        m_graphics.SetScissorTest(true);
        row.draw();
        ASSERT_EQ(m_log.GetDraws().size(), 1u);
        const DrawRecorder::Draw& draw = m_log.GetDraws()[0];
        EXPECT_EQ(draw.kind, row.kind);
        ASSERT_EQ(draw.vertexCount, row.count);
        const Graphics::Vertex& first = m_log.GetVertices(draw)[0];
        EXPECT_FLOAT_EQ(first.x, row.x);
        EXPECT_FLOAT_EQ(first.y, row.y);
        EXPECT_FLOAT_EQ(first.u, row.u);
        EXPECT_FLOAT_EQ(first.v, row.v);
        EXPECT_EQ(first.colour, row.colour);
        EXPECT_EQ(draw.colour, row.colour);
        EXPECT_EQ(draw.GetTexture(), row.texture);
        EXPECT_TRUE(draw.state.alphaBlend);
        EXPECT_TRUE(draw.state.scissorTest);
        EXPECT_EQ(std::vector<int>(draw.state.scissor, draw.state.scissor + 4),
                  (std::vector<int>{10, 20, 30, 40}));
    }

    // A text print: the font's sheet, blending on just around its glyph rectangles.
    m_log.Clear();
    m_graphics.SetAlphaBlendState(false);
    GraphicsGlyphCanvas glyphs;
    GlyphVertex corners[4] = {{0, 0, kWhite, 10, 10, 0},
                              {0.5f, 1, kWhite, 18, 26, 0},
                              {0.5f, 0, kWhite, 18, 10, 0},
                              {1, 1, kWhite, 26, 26, 0}};
    glyphs.DrawGlyphs(m_green.Get(), corners, 4);
    ASSERT_EQ(m_log.GetDraws().size(), 1u);
    const DrawRecorder::Draw& text = m_log.GetDraws()[0];
    EXPECT_EQ(text.kind, DrawRecorder::kRectangles);
    EXPECT_EQ(text.vertexCount, 4u);
    EXPECT_TRUE(text.flip);
    EXPECT_EQ(text.GetTexture(), &m_green->GetMetaData());
    EXPECT_TRUE(text.state.alphaBlend);
    EXPECT_FLOAT_EQ(m_log.GetVertices(text)[3].x, 26);

    m_graphics.SetDrawRecorder(nullptr);
    m_graphics.DrawFilledRectangle(FwPoint(0, 0, 0), FwPoint(1, 1, 0), kRed, false);
    EXPECT_EQ(m_log.GetDraws().size(), 1u) << "nothing is logged once the recorder is unset";
    m_graphics.SetScissorTest(false);
    m_graphics.EndFrame();
}

TEST_F(DrawRecorderTest, AReplayGivesTheGpuTheSameDrawsAndTheScreenTheSamePixels) {
    auto frame = [&] {
        m_graphics.SetTexture(m_red);
        m_graphics.DrawTexturedRectangle(FwPoint(10, 10, 0), FwPoint(60, 40, 0), FwVector2(0, 0),
                                         FwVector2(1, 1), kWhite, false);
        m_graphics.SetAlphaBlendState(true);
        m_graphics.DrawFilledRectangle(FwPoint(30, 20, 0), FwPoint(90, 70, 0), 0x8000FF00u, false);
        // Clipped rectangles of another texture, y from the top, as text prints.
        m_graphics.SetScissorRegion(100, 100, 40, 20, false);
        m_graphics.SetScissorTest(true);
        GlyphVertex corners[4] = {{0, 0, kWhite, 90, 90, 0},
                                  {1, 1, kWhite, 120, 130, 0},
                                  {0, 0, kWhite, 125, 95, 0},
                                  {1, 1, kWhite, 150, 125, 0}};
        GraphicsGlyphCanvas().DrawGlyphs(m_green.Get(), corners, 4);
        m_graphics.SetScissorTest(false);
        // A turned fan inside a turned and moved model.
        m_graphics.SetTexture(m_red);
        m_graphics.StartPosition();
        m_graphics.SetPosition(240, 136, 30);
        m_graphics.SetPosition(20, 0, -75);
        const Graphics::Vertex fan[4] = {{0, 0, kWhite, -20, 20, 0},
                                         {1, 0, kWhite, 20, 20, 0},
                                         {1, 1, kWhite, 20, -20, 0},
                                         {0, 1, kWhite, -20, -20, 0}};
        m_graphics.DrawTexturedTriFan(fan, 4, false);
        m_graphics.ClearPosition();
        m_graphics.SetTextureTranslation(0.5f, 0);
        m_graphics.SetTexture(m_green);
        m_graphics.DrawTexturedRectangle(FwPoint(300, 200, 0), FwPoint(340, 240, 0),
                                         FwVector2(0, 0), FwVector2(1, 1), kWhite, false);
        m_graphics.SetTextureTranslation(0, 0);
        m_graphics.SetAlphaBlendState(false);
        m_graphics.DrawLine(FwPoint(400, 10, 0), FwPoint(470, 60, 0), kRed, false);
    };
    Begin();
    m_graphics.SetDrawRecorder(&m_log);
    frame();
    m_graphics.EndFrame();
    const std::vector<Draw> drawn = Recorder::Get().draws;
    const std::vector<std::vector<int>> shown = Screen();
    ASSERT_EQ(m_log.GetDraws().size(), 6u);

    Begin();
    m_log.Replay(m_graphics);
    EXPECT_EQ(m_log.GetDraws().size(), 6u) << "the replay is not logged again";
    EXPECT_EQ(m_graphics.GetDrawRecorder(), &m_log);
    m_graphics.EndFrame();
    const std::vector<Draw>& replayed = Recorder::Get().draws;
    ASSERT_EQ(replayed.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].primitive, drawn[i].primitive);
        EXPECT_EQ(replayed[i].polygonMode, drawn[i].polygonMode);
        ASSERT_EQ(replayed[i].vertices.size(), drawn[i].vertices.size());
        for (size_t v = 0; v < drawn[i].vertices.size(); ++v) {
            EXPECT_EQ(replayed[i].vertices[v].x, drawn[i].vertices[v].x);
            EXPECT_EQ(replayed[i].vertices[v].y, drawn[i].vertices[v].y);
            EXPECT_EQ(replayed[i].vertices[v].colour, drawn[i].vertices[v].colour);
        }
        ASSERT_EQ(replayed[i].uniforms.size(), drawn[i].uniforms.size());
        for (size_t u = 0; u < drawn[i].uniforms.size(); ++u)
            for (size_t k = 0; k < drawn[i].uniforms[u].size(); ++k)
                EXPECT_NEAR(replayed[i].uniforms[u][k], drawn[i].uniforms[u][k], 1e-5);
    }
    EXPECT_EQ(Screen(), shown);
    ExpectPixel(20, 250, {255, 0, 0, 255});  // inside the first rectangle: not a blank frame
}

}  // namespace
}  // namespace graphics_test
