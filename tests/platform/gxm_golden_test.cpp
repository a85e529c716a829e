// A small scene drawn with programs made by the shader tool at build time, compared with a
// golden image within a tolerance. Run with KIV_GXM_UPDATE_GOLDEN=1 to write the golden image
// again (only after checking the new picture).
#include <kiv/gxm.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gxm_test_fixture.h"

// Registers a vertex and a fragment program from binaries built into the test, then draws two
// blended shapes into the fixture's colour memory: a vertex-coloured triangle and a
// palette-textured quad. Both draws share one pair of programs and one texture; only the uniforms,
// the vertex stream and the indices change between them. After the scene ends, the raw bytes are
// either written out as the new reference or compared with the stored one, byte by byte.
void get_test_gxm_scene_vp_data(const unsigned char*& data, unsigned& size);
void get_test_gxm_scene_fp_data(const unsigned char*& data, unsigned& size);

namespace {

using gxmtest::GxmFixture;
using gxmtest::kSize;

// The attribute table repeats this layout by hand as byte offsets 0, 12 and 16, so reordering or
// resizing a field means changing those too. The stride follows through sizeof.
struct SceneVertex {
    float x, y, z;
    uint8_t color[4];
    float u, v;
};

// Largest difference allowed in any single colour byte, not an average: one channel off by 4 fails
// the test.
constexpr int kTolerance = 3;
const char* const kGoldenPath = KIV_GXM_TEST_DATA "/golden_scene.rgba";

TEST_F(GxmFixture, GoldenSceneMatchesWithinTolerance) {
    const unsigned char* vp_data = nullptr;
    const unsigned char* fp_data = nullptr;
    unsigned vp_size = 0, fp_size = 0;
    get_test_gxm_scene_vp_data(vp_data, vp_size);
    get_test_gxm_scene_fp_data(fp_data, fp_size);
    ASSERT_EQ(vp_size % 4, 0u);
    KivGxmShaderPatcherId vp_id = 0, fp_id = 0;
    ASSERT_EQ(kivGxmShaderPatcherRegisterProgram(
                  patcher_, reinterpret_cast<const KivGxmProgram*>(vp_data), &vp_id),
              0);
    ASSERT_EQ(kivGxmShaderPatcherRegisterProgram(
                  patcher_, reinterpret_cast<const KivGxmProgram*>(fp_data), &fp_id),
              0);
    const KivGxmProgram* vp = kivGxmShaderPatcherGetProgramFromId(vp_id);
    const KivGxmProgram* fp = kivGxmShaderPatcherGetProgramFromId(fp_id);
    // Asks the program which register holds each input, so the attribute table does not depend on
    // how the shader tool numbered them.
    auto reg = [&](uint32_t semantic) {
        return uint16_t(kivGxmProgramParameterGetResourceIndex(
            kivGxmProgramFindParameterBySemantic(vp, semantic, 0)));
    };
    const KivGxmVertexAttribute attributes[3] = {
        {0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, reg(KIV_GXM_PARAMETER_SEMANTIC_POSITION)},
        {0, 12, KIV_GXM_ATTRIBUTE_FORMAT_U8N, 4, reg(KIV_GXM_PARAMETER_SEMANTIC_COLOR)},
        {0, 16, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, reg(KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD)}};
    const KivGxmVertexStream stream{sizeof(SceneVertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
    KivGxmVertexProgram* vertex = nullptr;
    ASSERT_EQ(
        kivGxmShaderPatcherCreateVertexProgram(patcher_, vp_id, attributes, 3, &stream, 1, &vertex),
        0);
    const KivGxmBlendInfo blend = AlphaBlend();
    KivGxmFragmentProgram* fragment = nullptr;
    ASSERT_EQ(kivGxmShaderPatcherCreateFragmentProgram(patcher_, fp_id, 1, KIV_GXM_MULTISAMPLE_NONE,
                                                       &blend, vp, &fragment),
              0);

    // A 4x4 P8 pattern of four colours, sampled linearly.
    const uint8_t indices[8 * 4] = {0, 1, 2, 3, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0,
                                    2, 3, 0, 1, 0, 0, 0, 0, 3, 0, 1, 2, 0, 0, 0, 0};
    // Room for 256 entries of four bytes; only the first four are used. Two of them have alpha 200
    // and 128, so blending over what lies beneath shows in the picture.
    uint8_t palette[1024] = {255, 255, 255, 255, 255, 0, 0, 200, 0, 255, 0, 255, 0, 0, 255, 128};
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxmTextureInitLinear(&texture, indices, KIV_GXM_TEXTURE_FORMAT_P8_ABGR, 4, 4, 1),
              0);
    kivGxmTextureSetPalette(&texture, palette);
    kivGxmTextureSetMinFilter(&texture, KIV_GXM_TEXTURE_FILTER_LINEAR);
    kivGxmTextureSetMagFilter(&texture, KIV_GXM_TEXTURE_FILTER_LINEAR);

    std::fill(memory_.begin(), memory_.end(), Rgba(20, 30, 40, 255));
    Begin();
    kivGxmSetVertexProgram(context_, vertex);
    kivGxmSetFragmentProgram(context_, fragment);
    kivGxmSetFragmentTexture(context_, 0, &texture);
    const auto* transform = kivGxmProgramFindParameterByName(vp, "Transform");
    const auto* tint = kivGxmProgramFindParameterByName(vp, "Tint");
    const auto* mix = kivGxmProgramFindParameterByName(fp, "Mix");
    // Reserves fresh uniform buffers for each call, so it must run before each draw. The
    // translation sits in elements 12 and 13, which makes the matrix column by column.
    auto set_uniforms = [&](float scale, float tx, float ty, float mix_value) {
        void* vu = nullptr;
        void* fu = nullptr;
        ASSERT_EQ(kivGxmReserveVertexDefaultUniformBuffer(context_, &vu), 0);
        ASSERT_EQ(kivGxmReserveFragmentDefaultUniformBuffer(context_, &fu), 0);
        const float matrix[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
        const float white[4] = {1, 1, 1, 1};
        const float m[4] = {mix_value, 0, 0, 0};
        kivGxmSetUniformDataF(vu, transform, 0, 16, matrix);
        kivGxmSetUniformDataF(vu, tint, 0, 4, white);
        kivGxmSetUniformDataF(fu, mix, 0, 4, m);
    };
    const SceneVertex triangle[3] = {{-1, 1, 0, {255, 0, 0, 255}, 0, 0},
                                     {1, 1, 0, {0, 255, 0, 255}, 1, 0},
                                     {-1, -1, 0, {0, 0, 255, 255}, 0, 1}};
    const uint16_t tri_indices[3] = {0, 1, 2};
    set_uniforms(1, 0, 0, 0);
    kivGxmSetVertexStream(context_, 0, triangle);
    ASSERT_EQ(
        kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLES, KIV_GXM_INDEX_FORMAT_U16, tri_indices, 3),
        0);
    const SceneVertex quad[4] = {{-1, 1, 0, {255, 255, 255, 255}, 0, 0},
                                 {1, 1, 0, {255, 255, 255, 255}, 1, 0},
                                 {1, -1, 0, {255, 255, 255, 255}, 1, 1},
                                 {-1, -1, 0, {255, 255, 255, 255}, 0, 1}};
    const uint32_t fan[4] = {0, 1, 2, 3};
    // Scale 0.5 with shift (0.5, -0.5) takes x from -1..1 to 0..1 and y to -1..0, so the quad
    // fills the bottom right quarter and leaves both pixels checked at the end alone.
    set_uniforms(0.5f, 0.5f, -0.5f, 1);
    kivGxmSetVertexStream(context_, 0, quad);
    ASSERT_EQ(
        kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_FAN, KIV_GXM_INDEX_FORMAT_U32, fan, 4), 0);
    End();
    kivGxmShaderPatcherReleaseVertexProgram(patcher_, vertex);
    kivGxmShaderPatcherReleaseFragmentProgram(patcher_, fragment);

    const auto* pixels = reinterpret_cast<const char*>(memory_.data());
    const size_t bytes = memory_.size() * 4;
    const char* update = std::getenv("KIV_GXM_UPDATE_GOLDEN");
    // Comes before the file is opened, so a missing image can be created. The skip also leaves the
    // test here, so a new image is not compared with itself.
    if (update && std::string(update) == "1") {
        std::ofstream(kGoldenPath, std::ios::binary).write(pixels, std::streamsize(bytes));
        GTEST_SKIP() << "golden image written to " << kGoldenPath;
    }
    std::ifstream in(kGoldenPath, std::ios::binary);
    ASSERT_TRUE(in) << kGoldenPath << " is missing; make it with KIV_GXM_UPDATE_GOLDEN=1";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> golden((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    // The loop below indexes both buffers up to this size, so a shorter file has to stop the test
    // here.
    ASSERT_EQ(golden.size(), bytes);
    int worst = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // Going through uint8_t matters where char is signed: 127 against 128 would otherwise be
        // 127 against -128, a difference of 255 instead of 1.
        worst = std::max(worst, std::abs(int(uint8_t(golden[i])) - int(uint8_t(pixels[i]))));
    }
    EXPECT_LE(worst, kTolerance);
    // The picture itself: the gradient's red corner and the untouched background.
    EXPECT_GT(Pixel(0, 0)[0], 200);
    // Compared exactly, without the tolerance, since no draw should have changed this pixel.
    EXPECT_EQ(Pixel(15, 0), (std::vector<uint8_t>{20, 30, 40, 255}));
}

}  // namespace
