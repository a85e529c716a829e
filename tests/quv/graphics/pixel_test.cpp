// Drawn pixels read back from a texture target: clears in and outside a scene, and unlit and
// lit rectangles of the basic shader against a CPU reference.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gpu_fixture.h"
#include "graphics/drawobj/basic_shader.h"
#include "graphics/surface/surface.h"

namespace quv_graphics_test {
namespace {

using quv::math::v3;
using quv::math::v4;
using Spec = arl::VertexArraySpec;
using PixelTest = GpuTest;

TEST_F(PixelTest, ColourClearsOpenASceneOnlyWhenNoneIsOpenAndOtherBitsAreInert) {
    arl::ArlInstance& gl = arl::Gl();
    OffscreenTarget target(64, 64);
    for (unsigned mask : {1u, 2u, 3u}) gl.Clear(mask);
    EXPECT_FALSE(gl.get_clear_base()->initialised());
    EXPECT_EQ(Counters().draws, 0u);

    gl.Clear(4);  // the default colour, in a scene of its own
    EXPECT_TRUE(PixelNear(target.At(5, 60), {0, 0, 255, 0}, 0));
    EXPECT_EQ(Counters().scenesBegun, 1u);
    EXPECT_EQ(gl.get_clear_base()->vertices().m_buffer->m_buffer->m_size, 48u);
    EXPECT_FALSE(gl.m_cached.m_blend_enabled);

    gl.ClearColor({1, 0, 0, 1});
    gl.BeginScene();
    gl.Clear(4);
    EXPECT_EQ(Counters().scenesBegun, 2u);
    EXPECT_TRUE(gl.m_begin_scene_active);
    gl.EndScene(nullptr);
    EXPECT_TRUE(PixelNear(target.At(32, 32), {255, 0, 0, 255}, 0));
}

// A unit quad in [-0.5, 0.5] facing +z, as a strip, in the basic shader's layout.
arl::VertexArray Quad() {
    arl::ArlInstance& gl = arl::Gl();
    const float v[4][8] = {{-0.5f, -0.5f, 0, 0, 0, 0, 0, 1},
                           {0.5f, -0.5f, 0, 1, 0, 0, 0, 1},
                           {-0.5f, 0.5f, 0, 0, 1, 0, 0, 1},
                           {0.5f, 0.5f, 0, 1, 1, 0, 0, 1}};
    return arl::VertexArray(
        gl.GetDefaultAllocator(),
        gl.Get(Spec::POSITION_3F_TEXCOORD0_2F_NORMAL_3F, arl::SOURCE_INDEX_USHORT), v, 4);
}

quv::graph::ShaderDrawArg QuadArg(arl::VertexArray& quad) {
    quv::graph::ShaderDrawArg arg;
    arg.pVertexArrays = &quad;
    arg.vertexCount = 4;
    arg.arrayCount = 1;
    return arg;
}

uint8_t Byte(float f) {
    return uint8_t(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
}

TEST_F(PixelTest, UnlitRectsKeepTheirOwnColoursWithinOneBinding) {
    arl::ArlInstance& gl = arl::Gl();
    OffscreenTarget target(64, 64);
    quv::graph::BasicShader shader;
    arl::VertexArray quad = Quad();
    const quv::graph::ShaderDrawArg arg = QuadArg(quad);
    gl.ClearColor({0, 0, 0, 1});
    gl.BeginScene();
    gl.Clear(4);
    gl.m_cached.m_current_color = {0, 1, 0, 1};
    gl._model.Push();
    gl._model.Translate(v3(-0.5f, 0, 0));
    EXPECT_EQ(shader.Draw(arg), 0);
    gl._model.LoadIdentity();
    gl._model.Translate(v3(0.5f, 0, 0));
    gl.m_cached.m_current_color = {1, 0.5f, 0, 1};
    EXPECT_EQ(shader.Draw(arg), 0);
    gl._model.Pop();
    gl.EndScene(nullptr);
    // Left half green, right half orange, the top and bottom rows still black.
    EXPECT_TRUE(PixelNear(target.At(16, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(target.At(48, 32), {255, Byte(0.5f), 0, 255}));
    EXPECT_TRUE(PixelNear(target.At(32, 2), {0, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(target.At(32, 61), {0, 0, 0, 255}));
    EXPECT_EQ(shader.rect_pair()->vert().shader().ProgramCount(), 1u);
}

TEST_F(PixelTest, LitRectMatchesTheCpuReference) {
    arl::ArlInstance& gl = arl::Gl();
    OffscreenTarget target(64, 64);
    quv::graph::BasicShader shader;
    arl::VertexArray quad = Quad();
    quv::graph::Light light;
    quv::graph::Material material;
    struct Row {
        v4 colour, direction, ambient, lambert;
    };
    const Row rows[] = {
        {{1, 0.5f, 0.25f, 1}, {0, 0, 1, 0}, {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {{0.8f, 0.8f, 0.8f, 1}, {0, 0.6f, 0.8f, 0}, {0.1f, 0, 0, 1}, {1, 1, 1, 1}},
        {{1, 1, 1, 1}, {0, 0, -1, 0}, {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}},  // from behind
    };
    // Eye at z = 2 looking down -z; the projection only squeezes depth into the clip range.
    gl._view.Translate(v3(0, 0, -2));
    gl._projection.Scale(v3(1, 1, 0.1f));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.direction.at(1) << " " << row.direction.at(2));
        light.SetPos(row.direction);
        light.SetAmbientColor(row.ambient);
        light.SetLambertColor(row.lambert);
        quv::graph::ShaderDrawArg arg = QuadArg(quad);
        arg.pLight = &light;
        arg.pMaterial = &material;
        gl.m_cached.m_current_color = row.colour;
        gl.ClearColor({0, 0, 0, 1});
        gl.BeginScene();
        gl.Clear(4);
        ASSERT_EQ(shader.Draw(arg), 0);
        gl.EndScene(nullptr);
        const float lambert = std::fmax(row.direction.at(2), 0.0f);  // normal (0, 0, 1)
        uint8_t want[4];
        for (int c = 0; c < 3; ++c)
            want[c] = Byte(row.colour.at(c) * (row.ambient.at(c) + row.lambert.at(c) * lambert));
        want[3] = 255;
        EXPECT_TRUE(PixelNear(target.At(32, 32), {want[0], want[1], want[2], want[3]}));
        EXPECT_TRUE(PixelNear(target.At(2, 2), {0, 0, 0, 255}));
    }
    EXPECT_EQ(shader.lighting_rect_pair()->frag().params()._Eye._value, v4(0, 0, 2, 1));
}

TEST_F(PixelTest, TexturedRectsSampleTheSurfaceInTheirRegionUnlitAndLit) {
    arl::ArlInstance& gl = arl::Gl();
    std::vector<unsigned char> memory(1 << 20);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Pixels");
    // 4 x 4 texels: two red columns, then two blue ones; the page is 8 texels wide.
    quv::graph::SurfacePtr texture(
        new quv::graph::Surface(&pool, 4, 4, ImageMode_RGBA8888, ImageOrder_Linear));
    auto* texels = static_cast<uint32_t*>(texture->Lock(0));
    ASSERT_NE(texels, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texels[y * 8 + x] = x < 2 ? 0xFF0000FFu : 0xFFFF0000u;
    texture->Unlock();
    texture->SetMinFilter(quv::graph::NEAREST);
    texture->SetMagFilter(quv::graph::NEAREST);
    OffscreenTarget target(64, 64);
    quv::graph::BasicShader shader;
    arl::VertexArray quad = Quad();
    const v4 region(0, 0, 1, 1);
    quv::graph::Light light;
    light.SetPos({0, 0, 1, 0});
    light.SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
    light.SetLambertColor({0.5f, 0.5f, 0.5f, 1});
    quv::graph::Material material;
    gl._view.Translate(v3(0, 0, -2));
    gl._projection.Scale(v3(1, 1, 0.1f));
    gl._model.Scale(v3(2, 2, 1));  // the quad covers the target
    gl.m_cached.m_current_color = {1, 1, 1, 1};
    for (bool lit : {false, true}) {
        SCOPED_TRACE(lit);
        quv::graph::ShaderDrawArg arg = QuadArg(quad);
        arg.pTextures = &texture;
        arg.textureCount = 1;
        arg.pTextureRegion = &region;
        if (lit) {
            arg.pLight = &light;
            arg.pMaterial = &material;
        }
        gl.BeginScene();
        ASSERT_EQ(shader.Draw(arg), 0);
        gl.EndScene(nullptr);
        const uint8_t level = lit ? Byte(0.7f) : 255;
        EXPECT_TRUE(PixelNear(target.At(8, 32), {level, 0, 0, 255}));
        EXPECT_TRUE(PixelNear(target.At(56, 32), {0, 0, level, 255}));
    }
    EXPECT_NE(shader.image_pair(), nullptr);
    EXPECT_NE(shader.lighting_image_pair(), nullptr);
    EXPECT_EQ(shader.image_pair()->vert().params()._Dim._value, v4(0.5f, 1, 0, 0));
    // Without a region the textured draw falls back to the untextured path.
    quv::graph::ShaderDrawArg plain = QuadArg(quad);
    plain.pTextures = &texture;
    EXPECT_EQ(shader.Draw(plain), 0);
    EXPECT_NE(shader.rect_pair(), nullptr);
}

// A quad over the whole of clip space lands in the viewport rectangle (origin at the bottom left);
// a pop brings the outer viewport back and every scene starts on its whole target.
TEST_F(PixelTest, ClipSpaceFillsTheViewportRectangle) {
    arl::ArlInstance& gl = arl::Gl();
    OffscreenTarget target(64, 64);
    quv::graph::BasicShader shader;
    arl::VertexArray quad = Quad();
    const quv::graph::ShaderDrawArg arg = QuadArg(quad);
    const uint8_t black[4] = {0, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    const uint8_t red[4] = {255, 0, 0, 255};
    gl._model.Push();
    gl._model.Scale(v3(2, 2, 1));
    struct Case {
        int x, y, w, h;
        int inside_x, inside_y;  // a pixel inside the rectangle, row 0 at the top
    };
    const Case cases[] = {{0, 0, 32, 32, 16, 48}, {32, 32, 32, 32, 48, 16}, {8, 0, 16, 64, 16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        gl.ClearColor({0, 0, 0, 1});
        gl.BeginScene();
        gl.Clear(4);
        gl.Viewport(0, 0, 64, 64);
        gl.PushViewport();
        gl.Viewport(c.x, c.y, c.w, c.h);
        gl.m_cached.m_current_color = {0, 1, 0, 1};
        ASSERT_EQ(shader.Draw(arg), 0);
        gl.EndScene(nullptr);
        for (int y = 4; y < 64; y += 8) {
            for (int x = 4; x < 64; x += 8) {
                const bool inside =
                    x >= c.x && x < c.x + c.w && 63 - y >= c.y && 63 - y < c.y + c.h;
                EXPECT_TRUE(PixelNear(target.At(x, y), inside ? green : black)) << x << ", " << y;
            }
        }
        EXPECT_TRUE(PixelNear(target.At(c.inside_x, c.inside_y), green));
        // A new scene draws over the whole target again.
        gl.BeginScene();
        gl.m_cached.m_current_color = {1, 0, 0, 1};
        ASSERT_EQ(shader.Draw(arg), 0);
        gl.EndScene(nullptr);
        EXPECT_TRUE(PixelNear(target.At(60, 60), red));
        EXPECT_TRUE(PixelNear(target.At(c.inside_x, c.inside_y), red));
        // So does the outer viewport once the inner one is popped within a scene.
        gl.BeginScene();
        gl.Viewport(c.x, c.y, c.w, c.h);
        gl.PopViewport();
        gl.m_cached.m_current_color = {0, 1, 0, 1};
        ASSERT_EQ(shader.Draw(arg), 0);
        gl.EndScene(nullptr);
        EXPECT_TRUE(PixelNear(target.At(60, 60), green));
        EXPECT_TRUE(PixelNear(target.At(2, 2), green));
    }
    gl._model.Pop();
}

}  // namespace
}  // namespace quv_graphics_test
