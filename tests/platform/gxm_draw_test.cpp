// Draw paths beyond the plain quad: instancing, stencil, culling and mip levels.
#include <kiv/gxm.h>

#include <array>
#include <memory>
#include <vector>

#include "counting_new.h"
#include "gxm_test_fixture.h"

namespace {

using gxmtest::GxmFixture;
using gxmtest::kSize;
using gxmtest::MakeParameter;
using kivhost::gxm::ParameterType;

TEST_F(GxmFixture, InstanceStreamsAdvanceOncePerIndexWrap) {
    const auto binary = gxmtest::MakeProgram(
        false,
        {MakeParameter("in_pos", KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE, ParameterType::kVec4, 0,
                       KIV_GXM_PARAMETER_SEMANTIC_POSITION),
         MakeParameter("in_shift", KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE, ParameterType::kVec4, 4,
                       KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD)},
        0, "void main() { gl_Position = vec4(in_pos.xy + in_shift.xy, 0.0, 1.0); }\n");
    KivGxmShaderPatcherId id = 0;
    ASSERT_EQ(Register(binary, &id), 0);
    const KivGxmVertexAttribute attributes[2] = {{0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 0},
                                                 {1, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 4}};
    const KivGxmVertexStream streams[2] = {{8, KIV_GXM_INDEX_SOURCE_INDEX_16BIT},
                                           {8, KIV_GXM_INDEX_SOURCE_INSTANCE_16BIT}};
    KivGxmVertexProgram* instanced = nullptr;
    ASSERT_EQ(
        kivGxmShaderPatcherCreateVertexProgram(patcher_, id, attributes, 2, streams, 2, &instanced),
        0);
    // A 4x4-pixel square at the top left, shifted by each instance.
    const float square[8] = {-1, 1, -0.5f, 1, -1, 0.5f, -0.5f, 0.5f};
    const float shifts[6] = {0, 0, 1, 0, 1, -1};
    const uint16_t indices[18] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11};
    Begin();
    UseColor(color_program_, 1, 1, 0, 1);
    kivGxmSetVertexProgram(context_, instanced);
    kivGxmSetVertexStream(context_, 0, square);
    kivGxmSetVertexStream(context_, 1, shifts);
    ASSERT_EQ(kivGxmDrawInstanced(context_, KIV_GXM_PRIMITIVE_TRIANGLES, KIV_GXM_INDEX_FORMAT_U16,
                                  indices, 18, 4),
              0);
    End();
    kivGxmShaderPatcherReleaseVertexProgram(patcher_, instanced);
    EXPECT_EQ(Pixel(1, 1)[0], 255);  // instance 0
    EXPECT_EQ(Pixel(9, 1)[0], 255);  // instance 1: half the width to the right
    EXPECT_EQ(Pixel(9, 9)[0], 255);  // instance 2: and half the height down
    EXPECT_EQ(Pixel(1, 9)[0], 0);
    EXPECT_EQ(Pixel(13, 13)[0], 0);
}

TEST_F(GxmFixture, StencilMasksLaterDraws) {
    std::vector<uint8_t> stencil_memory(kSize * kSize);
    KivGxmDepthStencilSurface depth{};
    ASSERT_EQ(kivGxmDepthStencilSurfaceInit(&depth, KIV_GXM_DEPTH_STENCIL_FORMAT_S8, 0, kSize,
                                            nullptr, stencil_memory.data()),
              0);
    Begin(&depth);
    // Mark the left half in the stencil without changing the colours.
    KivGxmBlendInfo no_colour = AlphaBlend();
    no_colour.colorMask = 0;
    KivGxmFragmentProgram* marker = nullptr;
    ASSERT_EQ(MakeFragment(color_id_, &no_colour, &marker), 0);
    kivGxmSetFrontStencilFunc(context_, KIV_GXM_STENCIL_FUNC_ALWAYS, KIV_GXM_STENCIL_OP_KEEP,
                              KIV_GXM_STENCIL_OP_KEEP, KIV_GXM_STENCIL_OP_INCR, 0xFF, 0xFF);
    UseColor(marker, 1, 1, 1, 1);
    SetRect(0, 0, 8, kSize);
    DrawQuad();
    // Draw everywhere the stencil still equals the reference 0.
    kivGxmSetFrontStencilFunc(context_, KIV_GXM_STENCIL_FUNC_EQUAL, KIV_GXM_STENCIL_OP_KEEP,
                              KIV_GXM_STENCIL_OP_KEEP, KIV_GXM_STENCIL_OP_KEEP, 0xFF, 0);
    UseColor(color_program_, 0, 0, 1, 1);
    SetRect(0, 0, kSize, kSize);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(3, 3), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 3), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST_F(GxmFixture, CullModeDropsTrianglesByTheirWindingOnScreen) {
    // The strip's first triangle runs top-left, top-right, bottom-left: clockwise on screen.
    for (uint32_t mode : {KIV_GXM_CULL_NONE, KIV_GXM_CULL_CW, KIV_GXM_CULL_CCW}) {
        std::fill(memory_.begin(), memory_.end(), 0xFF000000u);
        Begin();
        kivGxmSetCullMode(context_, mode);
        UseColor(color_program_, 1, 0, 0, 1);
        SetRect(0, 0, kSize, kSize);
        static const uint16_t kTriangle[3] = {0, 1, 2};
        ASSERT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLES, KIV_GXM_INDEX_FORMAT_U16,
                             kTriangle, 3),
                  0);
        End();
        EXPECT_EQ(Pixel(2, 2)[0], mode == KIV_GXM_CULL_CW ? 0 : 255) << mode;
    }
}

// Corners of the pixel rectangle [x0, x1) x [y0, y1), for a strip through `corners` in order.
void PlaceRect(std::vector<gxmtest::Vertex>& vertices, const std::array<uint32_t, 4>& corners,
               float x0, float y0, float x1, float y1) {
    auto nx = [](float x) { return 2 * x / kSize - 1; };
    auto ny = [](float y) { return 1 - 2 * y / kSize; };
    vertices[corners[0]] = {nx(x0), ny(y0), 0, 0, 0};
    vertices[corners[1]] = {nx(x1), ny(y0), 0, 1, 0};
    vertices[corners[2]] = {nx(x0), ny(y1), 0, 0, 1};
    vertices[corners[3]] = {nx(x1), ny(y1), 0, 1, 1};
}

// Draws one after the other in a scene, each over the same vertex memory rewritten in place:
// every draw shows its own vertices whether its indices start at zero or far past it, and
// whether its vertices span a few bytes or more than the upload buffer holds.
TEST_F(GxmFixture, EachDrawReadsTheVerticesItIsGivenAtThatDraw) {
    struct Row {
        std::array<uint32_t, 4> corners;
        bool wide;
        uint8_t red;
    };
    const Row rows[] = {
        {{0, 1, 2, 3}, false, 40},
        {{0, 1, 2, 3}, true, 80},
        {{19996, 19997, 19998, 19999}, false, 120},
        {{0, 1, 2, 19999}, true, 160},
        {{0, 19998, 2, 19999}, false, 200},
    };
    std::vector<gxmtest::Vertex> vertices(20000);
    Begin();
    for (size_t k = 0; k < std::size(rows); ++k) {
        const Row& row = rows[k];
        SCOPED_TRACE(k);
        PlaceRect(vertices, row.corners, 3.0f * k, 0, 3.0f * k + 3, kSize);
        UseColor(color_program_, row.red / 255.0f, 0, 0, 1);
        kivGxmSetVertexStream(context_, 0, vertices.data());
        const uint16_t narrow[4] = {uint16_t(row.corners[0]), uint16_t(row.corners[1]),
                                    uint16_t(row.corners[2]), uint16_t(row.corners[3])};
        ASSERT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP,
                             row.wide ? KIV_GXM_INDEX_FORMAT_U32 : KIV_GXM_INDEX_FORMAT_U16,
                             row.wide ? static_cast<const void*>(row.corners.data()) : narrow, 4),
                  0);
    }
    End();
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Pixel(uint32_t(3 * k + 1), 8), (std::vector<uint8_t>{rows[k].red, 0, 0, 255}));
    }
}

// Once a frame has been drawn, drawing it again allocates nothing, also for draws whose
// indices or vertices are rewritten (indices past zero, line polygons, edge-flagged triangles).
TEST_F(GxmFixture, DrawsOfARepeatedFrameAllocateNothing) {
    std::vector<gxmtest::Vertex> vertices(8);
    PlaceRect(vertices, {4, 5, 6, 7}, 2, 2, 14, 14);
    static const uint16_t kPastZero[4] = {4, 5, 6, 7};
    static const uint16_t kEdges[8] = {4, 5, 6, KIV_GXM_EDGE_ENABLE_01 | KIV_GXM_EDGE_ENABLE_12,
                                       5, 7, 6, KIV_GXM_EDGE_ENABLE_20};
    unsigned long long news = 0;
    for (int frame = 0; frame < 3; ++frame) {
        Begin();
        kivtest::StartCountingThreadNews();
        UseColor(color_program_, 1, 0, 0, 1);
        kivGxmSetVertexStream(context_, 0, vertices.data());
        EXPECT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_INDEX_FORMAT_U16,
                             kPastZero, 4),
                  0);
        kivGxmSetFrontPolygonMode(context_, KIV_GXM_POLYGON_MODE_TRIANGLE_LINE);
        EXPECT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_INDEX_FORMAT_U16,
                             kPastZero, 4),
                  0);
        kivGxmSetFrontPolygonMode(context_, KIV_GXM_POLYGON_MODE_TRIANGLE_FILL);
        EXPECT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_EDGES, KIV_GXM_INDEX_FORMAT_U16,
                             kEdges, 8),
                  0);
        news = kivtest::StopCountingThreadNews();
        End();
    }
    EXPECT_EQ(news, 0u);
    EXPECT_EQ(Pixel(8, 8), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(GxmFixture, LinearMipLevelsFollowEachOtherAtHalfStride) {
    // Level 0: 16x16 red; level 1 directly after it: 8x8 green (row of 8 pixels).
    std::vector<uint32_t> texels(16 * 16 + 8 * 8, Rgba(255, 0, 0, 255));
    std::fill(texels.begin() + 16 * 16, texels.end(), Rgba(0, 255, 0, 255));
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxmTextureInitLinear(&texture, texels.data(), KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
                                      16, 16, 2),
              0);
    kivGxmTextureSetMipFilter(&texture, KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    DrawTexturedScene(texture, 0, 0, 8, 8);  // half size: level 1
    EXPECT_EQ(Pixel(4, 4), (std::vector<uint8_t>{0, 255, 0, 255}));
}

}  // namespace

namespace {

TEST_F(GxmFixture, GpuAccessStaysInsideMappedBlocks) {
    std::vector<uint32_t> block(64, Rgba(0, 255, 0, 255));
    ASSERT_EQ(kivGxmMapMemory(block.data(), block.size() * 4, KIV_GXM_MEMORY_ATTRIB_RW), 0);
    // An 8x8 texture starting at the block's last row would read 56 texels past its end.
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxmTextureInitLinear(&texture, &block[56], KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, 8,
                                      8, 1),
              0);
    DrawTexturedScene(texture, 0, 0, 8, 8);
    EXPECT_EQ(Pixel(2, 2), (std::vector<uint8_t>{255, 0, 255, 255}));  // refused: magenta
    // A colour surface larger than its block is refused at the scene's start.
    KivGxmColorSurface too_big{};
    ASSERT_EQ(kivGxmColorSurfaceInit(&too_big, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                                     KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, 16, 16, 16, block.data()),
              0);
    KivGxmScene scene{0, target_, nullptr, {}};
    EXPECT_EQ(kivGxmBeginScene(context_, &scene, &too_big, nullptr), KIV_GXM_ERROR_UNMAPPED_MEMORY);
    EXPECT_EQ(kivGxmUnmapMemory(block.data()), 0);
    EXPECT_LT(kivGxmUnmapMemory(block.data()), 0);

    // Vertices past the end of their mapped block: the draw is refused, nothing is read.
    SetRect(0, 0, 8, 8);
    ASSERT_EQ(
        kivGxmMapMemory(quad_.data(), quad_.size() * sizeof(quad_[0]), KIV_GXM_MEMORY_ATTRIB_RW),
        0);
    Begin();
    UseColor(color_program_, 1, 0, 0, 1);
    const uint16_t past_end[4] = {0, 1, 2, 4};
    EXPECT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_INDEX_FORMAT_U16,
                         past_end, 4),
              KIV_GXM_ERROR_UNMAPPED_MEMORY);
    EXPECT_EQ(kivGxmDrawInstanced(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP,
                                  KIV_GXM_INDEX_FORMAT_U16, past_end, 4, 8),
              KIV_GXM_ERROR_UNMAPPED_MEMORY);
    DrawQuad();  // the last vertex of the block is still in
    End();
    EXPECT_EQ(kivGxmUnmapMemory(quad_.data()), 0);
    EXPECT_EQ(Pixel(2, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
}

// A texture left set on a unit that the next program does not sample is not read again: its
// memory may be gone by then (the sanitizer build sees any read of it).
TEST_F(GxmFixture, TexturesOnUnitsTheProgramDoesNotSampleAreNotRead) {
    auto texels = std::make_unique<std::vector<uint32_t>>(64, Rgba(0, 0, 255, 255));
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxmTextureInitLinear(&texture, texels->data(),
                                      KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, 8, 8, 1),
              0);
    DrawTexturedScene(texture, 0, 0, 8, 8);
    EXPECT_EQ(Pixel(2, 2), (std::vector<uint8_t>{0, 0, 255, 255}));
    texels.reset();
    Begin();
    UseColor(color_program_, 1, 0, 0, 1);
    SetRect(0, 0, 8, 8);
    DrawQuad();
    End();
    EXPECT_EQ(Pixel(2, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
}

}  // namespace

void get_test_gxm_scalar_fp_data(const unsigned char*& data, unsigned& size);

namespace {

TEST_F(GxmFixture, ScalarUniformsAndInputsTheProgramLacks) {
    const unsigned char* data = nullptr;
    unsigned size = 0;
    get_test_gxm_scalar_fp_data(data, size);
    KivGxmShaderPatcherId id = 0;
    ASSERT_EQ(kivGxmShaderPatcherRegisterProgram(patcher_,
                                                 reinterpret_cast<const KivGxmProgram*>(data), &id),
              0);
    const KivGxmProgram* program = kivGxmShaderPatcherGetProgramFromId(id);
    KivGxmFragmentProgram* scalar = nullptr;
    ASSERT_EQ(MakeFragment(id, nullptr, &scalar), 0);
    // A caller feeds an input that the program has not got: its register is -1.
    const KivGxmVertexAttribute attributes[3] = {{0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, 0},
                                                 {0, 12, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 4},
                                                 {0, 12, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 0xFFFF}};
    const KivGxmVertexStream stream{sizeof(gxmtest::Vertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    KivGxmVertexProgram* vertex = nullptr;
    ASSERT_EQ(kivGxmShaderPatcherCreateVertexProgram(patcher_, vertex_id_, attributes, 3, &stream,
                                                     1, &vertex),
              0);
    Begin();
    kivGxmSetVertexProgram(context_, vertex);
    kivGxmSetFragmentProgram(context_, scalar);
    void* vu = nullptr;
    void* fu = nullptr;
    ASSERT_EQ(kivGxmReserveVertexDefaultUniformBuffer(context_, &vu), 0);
    ASSERT_EQ(kivGxmReserveFragmentDefaultUniformBuffer(context_, &fu), 0);
    const float one = 1.0f, half = 0.5f;
    ASSERT_EQ(
        kivGxmSetUniformDataF(fu, kivGxmProgramFindParameterByName(program, "Red"), 0, 1, &one), 0);
    ASSERT_EQ(
        kivGxmSetUniformDataF(fu, kivGxmProgramFindParameterByName(program, "Green"), 0, 1, &half),
        0);
    EXPECT_LT(
        kivGxmSetUniformDataF(fu, kivGxmProgramFindParameterByName(program, "Red"), 0, 2, &one),
        0);  // one component only
    SetRect(0, 0, kSize, kSize);
    DrawQuad();
    End();
    kivGxmShaderPatcherReleaseVertexProgram(patcher_, vertex);
    const auto p = Pixel(3, 3);
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 128, 1);
}

}  // namespace
