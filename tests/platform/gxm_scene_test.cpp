// Scenes against CPU references: clip, read-back per layout, uniform snapshots, edge lines,
// depth and blending.
#include <kiv/gxm.h>

#include "gxm_test_fixture.h"

namespace {

using gxmtest::GxmFixture;
using gxmtest::kSize;

// Draws small scenes of known geometry through GxmFixture and compares the pixels left in memory
// with values worked out on the CPU. A typical test calls Begin, UseColor, SetRect and DrawQuad,
// then End, and looks at memory only after that. Memory starts as opaque black, so untouched
// pixels read 0, 0, 0, 255. The layout tests at the end use their own 64 x 64 surface and target,
// and find pixels with ExpectedOffset instead of Pixel.
TEST_F(GxmFixture, ClipLimitsDrawingAndCpuPixelsSurvive) {
    memory_[0] = Rgba(1, 2, 3, 4);  // written by the CPU before the scene
    // The limits are half-open: columns 4 to 11 and rows 2 to 5 stay drawable, 32 pixels in all.
    kivGxmColorSurfaceSetClip(&surface_, 4, 2, 12, 6);
    Begin();
    UseColor(color_program_, 1, 0, 0, 1);
    SetRect(0, 0, kSize, kSize);
    DrawQuad();
    End();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            // Pixel (0, 0) lies outside the clip and must keep the CPU's value, which fails if a
            // scene starts from a cleared target instead of from memory.
            const uint32_t expected =
                inside ? Rgba(255, 0, 0, 255) : (x == 0 && y == 0 ? Rgba(1, 2, 3, 4) : 0xFF000000u);
            ASSERT_EQ(memory_[y * kSize + x], expected) << x << "," << y;
        }
    }
}

TEST_F(GxmFixture, ClipChangesWithinASceneClipTheDrawsThatFollow) {
    // Nested clips as a widget tree sets them: outer, inner, back to outer, then none.
    struct Step {
        // Clip limits, with x1 and y1 exclusive.
        uint32_t x0, y0, x1, y1;
        float r, g, b;
    } steps[] = {{2, 2, 14, 14, 1, 0, 0},
                 {6, 4, 10, 8, 0, 1, 0},
                 {2, 2, 14, 3, 0, 0, 1},
                 {0, 0, kSize, kSize, 1, 1, 1}};
    Begin();
    for (const Step& s : steps) {
        // The clip changes on the record the open scene began with, and must apply from the next
        // draw on without touching earlier ones.
        kivGxmColorSurfaceSetClip(&surface_, s.x0, s.y0, s.x1, s.y1);
        UseColor(color_program_, s.r, s.g, s.b, 1);
        // The unclipped last step draws the top row only, so the earlier steps stay visible.
        SetRect(0, 0, kSize, s.x1 == kSize ? 1 : kSize);
        DrawQuad();
    }
    // A copy of the record is not the record the scene began with: it clips nothing.
    KivGxmColorSurface copy = surface_;
    // The current clip is the full surface from the last step, so the magenta row 15 appears
    // whole. Had the copy's 1 x 1 clip counted, pixel (15, 15) would have stayed black.
    kivGxmColorSurfaceSetClip(&copy, 0, 0, 1, 1);
    UseColor(color_program_, 1, 0, 1, 1);
    SetRect(0, 15, kSize, kSize);
    DrawQuad();
    End();
    // The probes sit on both sides of the clip limits. Pixel (7, 8) is red because green stops
    // before row 8, (10, 5) is red because green stops before column 10, and (14, 13) is black
    // while (13, 13) is red because the outer clip ends before column 14.
    struct Probe {
        uint32_t x, y;
        std::vector<uint8_t> rgba;
    } probes[] = {{0, 0, {255, 255, 255, 255}}, {1, 5, {0, 0, 0, 255}},
                  {3, 5, {255, 0, 0, 255}},     {7, 5, {0, 255, 0, 255}},
                  {10, 5, {255, 0, 0, 255}},    {7, 2, {0, 0, 255, 255}},
                  {7, 8, {255, 0, 0, 255}},     {15, 15, {255, 0, 255, 255}},
                  {14, 13, {0, 0, 0, 255}},     {13, 13, {255, 0, 0, 255}}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(Pixel(p.x, p.y), p.rgba);
    }
}

// The rectangle covers columns 2 to 4 and rows 1 to 2. Two probes are its opposite corners, two
// lie just past its right and bottom limits. With y upside down it would land on rows 13 and 14
// and the first two checks would fail.
TEST_F(GxmFixture, RectanglesLandOnTheirPixelsFromTheTopLeft) {
    Begin();
    UseColor(color_program_, 0, 1, 0, 1);
    SetRect(2, 1, 5, 3);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(2, 1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(4, 2), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(5, 2), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 3), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST_F(GxmFixture, EachDrawKeepsTheUniformsItWasIssuedWith) {
    Begin();
    UseColor(color_program_, 1, 0, 0, 1);
    SetRect(0, 0, 8, kSize);
    DrawQuad();
    // Rewriting the same buffer after the draw must not change what that draw shows.
    const float green[4] = {0, 1, 0, 1};
    const auto* param =
        kivGxmProgramFindParameterByName(kivGxmShaderPatcherGetProgramFromId(color_id_), "Color");
    // Writes through the pointer UseColor kept, without reserving a new buffer, so both draws
    // share one address.
    ASSERT_EQ(kivGxmSetUniformDataF(fragment_uniforms_, param, 0, 4, green), 0);
    // SetRect overwrites quad_ too, so (3, 3) stays red only if the first draw also took its
    // vertices when it was issued.
    SetRect(8, 0, kSize, kSize);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(3, 3), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 3), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(GxmFixture, EdgeFlaggedTrianglesDrawOnlyTheirEnabledEdges) {
    Begin();
    UseColor(color_program_, 1, 1, 1, 1);
    // Same mapping as in SetRect: pixel 0 becomes -1 and pixel 16 becomes 1, with y turned over.
    auto nx = [](float x) { return 2 * x / kSize - 1; };
    auto ny = [](float y) { return 1 - 2 * y / kSize; };
    // y = 4.5 runs through the pixel centres of row 4, so the line cannot fall between two rows.
    const gxmtest::Vertex line[3] = {
        {nx(1), ny(4.5f), 0, 0, 0}, {nx(14), ny(4.5f), 0, 0, 0}, {nx(1), ny(12), 0, 0, 0}};
    kivGxmSetVertexStream(context_, 0, line);
    // A group is three vertex indices and a word of edge flags, and the index count of 4 passed to
    // the draw includes that word.
    const uint16_t group[4] = {0, 1, 2, KIV_GXM_EDGE_ENABLE_01};
    ASSERT_EQ(
        kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_EDGES, KIV_GXM_INDEX_FORMAT_U16, group, 4),
        0);
    End();
    // Columns 1 and 13 are left out, since the end pixels of a line depend on rasterisation rules.
    for (uint32_t x = 2; x < 13; ++x) EXPECT_EQ(Pixel(x, 4)[0], 255) << x;
    EXPECT_EQ(Pixel(1, 8)[0], 0);  // edge 2-0 not enabled
    // The centre (6.5, 8.5) is inside the triangle, and edge 1-2 passes it at y of about 8.8,
    // still in row 8. The pixel would light up for a fill and for that edge alike.
    EXPECT_EQ(Pixel(6, 8)[0], 0);  // no fill
}

TEST_F(GxmFixture, TrianglesUnderLinePolygonModeDrawOutlines) {
    Begin();
    UseColor(color_program_, 1, 1, 1, 1);
    kivGxmSetFrontPolygonMode(context_, KIV_GXM_POLYGON_MODE_TRIANGLE_LINE);
    // Half-pixel corners put the outline on pixel centres, here rows and columns 2 and 13.
    SetRect(2.5f, 2.5f, 13.5f, 13.5f);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(8, 2)[0], 255);  // top edge
    // The strip's two triangles share the diagonal x + y = 16, which crosses column 5 in row 10,
    // one row below this pixel.
    EXPECT_EQ(Pixel(5, 9)[0], 0);    // interior off the diagonal stays empty
}

TEST_F(GxmFixture, DepthTestKeepsTheNearerSurface) {
    std::vector<float> depth_memory(kSize * kSize);
    KivGxmDepthStencilSurface depth{};
    ASSERT_EQ(kivGxmDepthStencilSurfaceInit(&depth, KIV_GXM_DEPTH_STENCIL_FORMAT_DF32,
                                            KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR, kSize,
                                            depth_memory.data(), nullptr),
              0);
    Begin(&depth);
    // The near square is drawn first, so without the test the later red one would win the overlap,
    // columns and rows 4 to 7. Pixel (10, 10) also shows that the depth the scene starts with lets
    // z = 0.5 pass.
    kivGxmSetFrontDepthFunc(context_, KIV_GXM_DEPTH_FUNC_LESS);
    UseColor(color_program_, 0, 1, 0, 1);
    SetRect(0, 0, 8, 8, -0.5f);
    DrawQuad();
    UseColor(color_program_, 1, 0, 0, 1);
    SetRect(4, 4, 12, 12, 0.5f);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(5, 5), (std::vector<uint8_t>{0, 255, 0, 255}));    // near one wins
    EXPECT_EQ(Pixel(10, 10), (std::vector<uint8_t>{255, 0, 0, 255}));  // far one where alone
}

TEST_F(GxmFixture, BlendMixesWithMemoryContents) {
    // The blue must reach the target from memory, or there is nothing to blend with.
    std::fill(memory_.begin(), memory_.end(), Rgba(0, 0, 255, 255));
    const KivGxmBlendInfo blend = AlphaBlend();
    KivGxmFragmentProgram* blended = nullptr;
    ASSERT_EQ(MakeFragment(color_id_, &blend, &blended), 0);
    Begin();
    UseColor(blended, 1, 0, 0, 0.5f);
    SetRect(0, 0, kSize, kSize);
    DrawQuad();
    End();
    const auto p = Pixel(7, 7);
    // Red is 255 * 0.5 = 127.5 and blue keeps 255 * (1 - 0.5) = 127.5, so either rounding is
    // accepted. Alpha is the source's 0.5 alone.
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 127, 1);
    EXPECT_NEAR(p[3], 128, 1);
}

TEST_F(GxmFixture, EndSceneWritesNotificationsAndRefusesOutsideAScene) {
    volatile uint32_t* region = kivGxmGetNotificationRegion(context_);
    ASSERT_NE(region, nullptr);
    Begin();
    const KivGxmNotification vertex{region + 1, 7}, fragment{region + 2, 9};
    // Called directly because End passes no notifications. Each one pairs an address in the region
    // with the value to store there.
    ASSERT_EQ(kivGxmEndScene(context_, &vertex, &fragment), 0);
    EXPECT_EQ(region[1], 7u);
    EXPECT_EQ(region[2], 9u);
    EXPECT_EQ(kivGxmEndScene(context_, nullptr, nullptr), KIV_GXM_ERROR_NOT_WITHIN_SCENE);
    static const uint16_t kIndices[3] = {0, 1, 2};
    EXPECT_EQ(kivGxmDraw(context_, 0, 0, kIndices, 3), KIV_GXM_ERROR_NOT_WITHIN_SCENE);
}

// Read-back in each surface layout, checked against the layouts' own formulas.
struct LayoutCase {
    uint32_t type;
    const char* name;
};

class GxmLayoutTest : public GxmFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Index in pixels, not bytes, of (x, y). For (40, 5) at width 64 it gives 360 linear, 1192 tiled
// and 2193 swizzled.
uint32_t ExpectedOffset(uint32_t type, uint32_t x, uint32_t y, uint32_t width) {
    if (type == KIV_GXM_COLOR_SURFACE_TILED) {
        // Tiles of 32 x 32 pixels hold 1024 each and follow one another row by row: (40, 5) is in
        // tile 1, so 1024 + 5 * 32 + 8.
        return ((y / 32) * (width / 32) + x / 32) * 1024 + (y % 32) * 32 + x % 32;
    }
    if (type == KIV_GXM_COLOR_SURFACE_SWIZZLED) {
        uint32_t index = 0;
        // Bits of y go to the even places and bits of x to the odd ones. Six rounds cover
        // coordinates up to 63.
        for (uint32_t k = 0; k < 6; ++k) {
            index |= ((y >> k) & 1) << (2 * k) | ((x >> k) & 1) << (2 * k + 1);
        }
        return index;
    }
    return y * width + x;
}

TEST_P(GxmLayoutTest, RenderedPixelsAreStoredInTheSurfaceLayout) {
    // 64 pixels a side give 2 x 2 tiles, so the order of tiles is checked as well as the order
    // within one.
    constexpr uint32_t kWide = 64;
    std::vector<uint32_t> memory(kWide * kWide, 0);
    KivGxmRenderTarget* target = nullptr;
    ASSERT_EQ(kivGxmCreateRenderTarget(kWide, kWide, 0, &target), 0);
    KivGxmColorSurface surface{};
    ASSERT_EQ(kivGxmColorSurfaceInit(&surface, KIV_GXM_COLOR_FORMAT_A8B8G8R8, GetParam().type, 0, 0,
                                     kWide, kWide, kWide, memory.data()),
              0);
    KivGxmScene scene{0, target, nullptr, {}};
    ASSERT_EQ(kivGxmBeginScene(context_, &scene, &surface, nullptr), 0);
    UseColor(color_program_, 1, 0, 0, 1);
    // The rectangle x in [40, 64), y in [0, 8) in a 64x64 surface.
    const gxmtest::Vertex quad[4] = {
        {0.25f, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0.25f, 0.75f, 0, 0, 0}, {1, 0.75f, 0, 0, 0}};
    kivGxmSetVertexStream(context_, 0, quad);
    DrawQuad();
    ASSERT_EQ(kivGxmEndScene(context_, nullptr, nullptr), 0);
    // Done before the checks, because a failing ASSERT leaves the test at once.
    kivGxmDestroyRenderTarget(target);
    // Steps of 3 visit odd and even coordinates in all four tiles with 484 samples.
    for (uint32_t y = 0; y < kWide; y += 3) {
        for (uint32_t x = 0; x < kWide; x += 3) {
            const bool inside = x >= 40 && y < 8;
            ASSERT_EQ(memory[ExpectedOffset(GetParam().type, x, y, kWide)],
                      inside ? Rgba(255, 0, 0, 255) : 0u)
                << GetParam().name << " " << x << "," << y;
        }
    }
}

// The names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, GxmLayoutTest,
                         ::testing::Values(LayoutCase{KIV_GXM_COLOR_SURFACE_LINEAR, "linear"},
                                           LayoutCase{KIV_GXM_COLOR_SURFACE_TILED, "tiled"},
                                           LayoutCase{KIV_GXM_COLOR_SURFACE_SWIZZLED, "swizzled"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
