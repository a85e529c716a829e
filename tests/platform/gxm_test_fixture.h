// A headless GPU set-up for the GPU tests: a context, a patcher, test programs and a small
// colour surface over test memory, with helpers that draw rectangles in surface pixels.
#pragma once

#include <gtest/gtest.h>
#include <kiv/gxm.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gxm/program_format.h"

namespace gxmtest {

// Builds a complete small rendering set-up for a test and takes it down again afterwards. SetUp
// encodes three GLSL programs, registers them with the patcher and points a 16 x 16 linear surface
// at memory_. Drawing helpers are then called between Begin and End: UseColor picks programs and
// colour, SetRect places four vertices, DrawQuad issues them. Pixel reads the result from memory_
// after End. Vertices, uniform pointer and pixel memory are members shared by the helpers, so a
// later call replaces what an earlier one set.
struct Vertex {
    float x, y, z, u, v;
};

// Packs a program into the binary form that Register takes. The GLSL uses its inputs, uniforms and
// samplers without declaring them, so the names in params must match those in the text exactly.
// uniform_words counts 32-bit words: 4 for one vec4, 0 for a program with only a sampler.
inline std::vector<uint8_t> MakeProgram(bool fragment,
                                        std::vector<kivhost::gxm::ProgramParameter> params,
                                        uint16_t uniform_words, const std::string& glsl) {
    kivhost::gxm::ProgramContent content;
    content.fragment = fragment;
    content.parameters = std::move(params);
    content.uniform_words = uniform_words;
    content.glsl = glsl;
    return kivhost::gxm::EncodeProgram(content);
}

using kivhost::gxm::MakeParameter;

// Side of the surface in pixels. Tests also hold literal coordinates and expected pixels that
// assume 16.
constexpr uint32_t kSize = 16;

class GxmFixture : public ::testing::Test {
protected:
    // Order matters: the patcher comes before the programs, and the vertex program before any
    // fragment program, since MakeFragment reads it. An ASSERT that fails leaves SetUp at once, so
    // a derived SetUp checks HasFatalFailure before going on.
    void SetUp() override {
        // A missing driver is a failure, never a skip: the GPU tests must run in CI.
        ASSERT_EQ(kivGxmInitialize(0x1000000), 0) << "EGL/GLES 3.2 (Mesa) is not available";
        KivGxmContextParams params{0x20000, 0x200000, 0x80000, 0x4000, 64};
        ASSERT_EQ(kivGxmCreateContext(&params, &context_), 0);
        KivGxmShaderPatcherParams patcher_params{nullptr, nullptr};
        ASSERT_EQ(kivGxmShaderPatcherCreate(&patcher_params, &patcher_), 0);
        ASSERT_EQ(kivGxmCreateRenderTarget(kSize, kSize, 0, &target_), 0);
        using kivhost::gxm::ParameterType;
        vertex_binary_ = MakeProgram(
            false,
            {MakeParameter("in_pos", KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE, ParameterType::kVec4, 0,
                           KIV_GXM_PARAMETER_SEMANTIC_POSITION),
             MakeParameter("in_tex", KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE, ParameterType::kVec4, 4,
                           KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD),
             MakeParameter("Offset", KIV_GXM_PARAMETER_CATEGORY_UNIFORM, ParameterType::kVec4, 0)},
            4,
            "out vec2 v_uv;\nvoid main() {\n  gl_Position = vec4(in_pos.xy + Offset.xy, "
            "in_pos.z, 1.0);\n  v_uv = in_tex.xy;\n}\n");
        color_binary_ = MakeProgram(
            true,
            {MakeParameter("Color", KIV_GXM_PARAMETER_CATEGORY_UNIFORM, ParameterType::kVec4, 0)},
            4, "layout(location = 0) out vec4 o;\nvoid main() { o = Color; }\n");
        texture_binary_ = MakeProgram(true,
                                      {MakeParameter("Tex", KIV_GXM_PARAMETER_CATEGORY_SAMPLER,
                                                     ParameterType::kSampler2D, 0)},
                                      0,
                                      "in vec2 v_uv;\nlayout(location = 0) out vec4 o;\n"
                                      "void main() { o = texture(Tex, v_uv); }\n");
        // The binaries are members, so the bytes handed over by pointer outlive the patcher.
        ASSERT_EQ(Register(vertex_binary_, &vertex_id_), 0);
        ASSERT_EQ(Register(color_binary_, &color_id_), 0);
        ASSERT_EQ(Register(texture_binary_, &texture_id_), 0);
        // Position is 3 floats at byte 0 for register 0, and texture coordinates are 2 floats at
        // byte 12 for register 4. The offsets follow Vertex, and the registers follow the
        // parameters of the vertex program above.
        const KivGxmVertexAttribute attributes[2] = {{0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 3, 0},
                                                     {0, 12, KIV_GXM_ATTRIBUTE_FORMAT_F32, 2, 4}};
        const KivGxmVertexStream stream{sizeof(Vertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
        ASSERT_EQ(kivGxmShaderPatcherCreateVertexProgram(patcher_, vertex_id_, attributes, 2,
                                                         &stream, 1, &vertex_program_),
                  0);
        ASSERT_EQ(MakeFragment(color_id_, nullptr, &color_program_), 0);
        ASSERT_EQ(MakeFragment(texture_id_, nullptr, &texture_program_), 0);
        // Opaque black, the same as Rgba(0, 0, 0, 255).
        memory_.assign(kSize * kSize, 0xFF000000u);
        // The surface keeps the address of memory_'s storage, so tests may change the elements but
        // must not resize the vector.
        ASSERT_EQ(kivGxmColorSurfaceInit(&surface_, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                                         KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, kSize, kSize, kSize,
                                         memory_.data()),
                  0);
    }

    // Runs even when SetUp stopped half way, hence the null checks. Programs go before the patcher
    // that made them, and the context goes last before the library is shut down.
    void TearDown() override {
        if (vertex_program_) kivGxmShaderPatcherReleaseVertexProgram(patcher_, vertex_program_);
        for (auto* fp : fragments_) kivGxmShaderPatcherReleaseFragmentProgram(patcher_, fp);
        if (target_) kivGxmDestroyRenderTarget(target_);
        if (patcher_) kivGxmShaderPatcherDestroy(patcher_);
        if (context_) kivGxmDestroyContext(context_);
        kivGxmTerminate();
    }

    int Register(const std::vector<uint8_t>& binary, KivGxmShaderPatcherId* id) {
        return kivGxmShaderPatcherRegisterProgram(
            patcher_, reinterpret_cast<const KivGxmProgram*>(binary.data()), id);
    }

    // Needs vertex_program_ to exist, because the fragment program is made to fit it. A program
    // made successfully is added to fragments_ for TearDown to release, so a test must not release
    // it itself.
    int MakeFragment(KivGxmShaderPatcherId id, const KivGxmBlendInfo* blend,
                     KivGxmFragmentProgram** out) {
        const int result = kivGxmShaderPatcherCreateFragmentProgram(
            patcher_, id, KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4, KIV_GXM_MULTISAMPLE_NONE, blend,
            kivGxmVertexProgramGetProgram(vertex_program_), out);
        if (result == 0) fragments_.push_back(*out);
        return result;
    }

    // Without an argument the scene has no depth surface. An ASSERT failing in a helper leaves
    // only that helper, not the test that called it.
    void Begin(const KivGxmDepthStencilSurface* depth = nullptr) {
        KivGxmScene scene{0, target_, nullptr, {}};
        ASSERT_EQ(kivGxmBeginScene(context_, &scene, &surface_, depth), 0);
    }
    void End() { ASSERT_EQ(kivGxmEndScene(context_, nullptr, nullptr), 0); }

    // Blending by source alpha, alpha taken from the source.
    static KivGxmBlendInfo AlphaBlend() {
        // Half-transparent red over opaque blue gives 0.5 * red + 0.5 * blue, and alpha 0.5 * 1 +
        // 1 * 0 = 0.5.
        return KivGxmBlendInfo{KIV_GXM_COLOR_MASK_ALL,
                               KIV_GXM_BLEND_FUNC_ADD,
                               KIV_GXM_BLEND_FUNC_ADD,
                               KIV_GXM_BLEND_FACTOR_SRC_ALPHA,
                               KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
                               KIV_GXM_BLEND_FACTOR_ONE,
                               KIV_GXM_BLEND_FACTOR_ZERO};
    }

    // Vertices of the pixel rectangle [x0, x1) x [y0, y1) at depth z, texture coordinates 0..1.
    void SetRect(float x0, float y0, float x1, float y1, float z = 0) {
        // x is a float, so the division is not an integer one although kSize is unsigned: pixel 2
        // becomes -0.75.
        auto nx = [](float x) { return 2 * x / kSize - 1; };
        // Turned over, as clip space points up while rows count down: row 0 becomes 1 and row 16
        // becomes -1.
        auto ny = [](float y) { return 1 - 2 * y / kSize; };
        // Top left, top right, bottom left, bottom right: the order DrawQuad's strip relies on.
        quad_ = {Vertex{nx(x0), ny(y0), z, 0, 0}, Vertex{nx(x1), ny(y0), z, 1, 0},
                 Vertex{nx(x0), ny(y1), z, 0, 1}, Vertex{nx(x1), ny(y1), z, 1, 1}};
        // The stream points into quad_, a member, so the vertices are still there when DrawQuad
        // runs.
        kivGxmSetVertexStream(context_, 0, quad_.data());
    }

    // The parameter is looked up in the colour program whatever fragment is, so fragment must be
    // made from color_id_, with or without blending. Each call reserves new uniform buffers, which
    // lets several draws in a scene have their own colours.
    void UseColor(const KivGxmFragmentProgram* fragment, float r, float g, float b, float a) {
        kivGxmSetVertexProgram(context_, vertex_program_);
        kivGxmSetFragmentProgram(context_, fragment);
        void* vu = nullptr;
        ASSERT_EQ(kivGxmReserveVertexDefaultUniformBuffer(context_, &vu), 0);
        void* fu = nullptr;
        ASSERT_EQ(kivGxmReserveFragmentDefaultUniformBuffer(context_, &fu), 0);
        const float color[4] = {r, g, b, a};
        const auto* param = kivGxmProgramFindParameterByName(
            kivGxmShaderPatcherGetProgramFromId(color_id_), "Color");
        ASSERT_EQ(kivGxmSetUniformDataF(fu, param, 0, 4, color), 0);
        fragment_uniforms_ = fu;
    }

    // Four strip indices make the triangles 0-1-2 and 1-2-3, which share the diagonal from top
    // right to bottom left.
    void DrawQuad() {
        static const uint16_t kIndices[4] = {0, 1, 2, 3};
        ASSERT_EQ(kivGxmDraw(context_, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_INDEX_FORMAT_U16,
                             kIndices, 4),
                  0);
    }

    // One scene that draws the texture over the pixel rectangle.
    void DrawTexturedScene(const KivGxmTexture& texture, float x0, float y0, float x1, float y1) {
        // Opens and closes its own scene, so it must not be called between Begin and End. No
        // fragment uniforms are reserved, as the texture program has none.
        Begin();
        kivGxmSetVertexProgram(context_, vertex_program_);
        kivGxmSetFragmentProgram(context_, texture_program_);
        void* vu = nullptr;
        ASSERT_EQ(kivGxmReserveVertexDefaultUniformBuffer(context_, &vu), 0);
        ASSERT_EQ(kivGxmSetFragmentTexture(context_, 0, &texture), 0);
        SetRect(x0, y0, x1, y1);
        DrawQuad();
        End();
    }

    // Pixel (x, y) of the linear test surface as bytes R, G, B, A.
    std::vector<uint8_t> Pixel(uint32_t x, uint32_t y) const {
        // Looks only at memory_, so it says nothing about a surface placed elsewhere. Both
        // coordinates must be below kSize.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&memory_[y * kSize + x]);
        return {p[0], p[1], p[2], p[3]};
    }

    static uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // Red is the lowest byte: Rgba(1, 2, 3, 4) is 0x04030201. Widening before the shift keeps
        // an alpha of 128 or more from overflowing int.
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }

    KivGxmContext* context_ = nullptr;
    KivGxmShaderPatcher* patcher_ = nullptr;
    KivGxmRenderTarget* target_ = nullptr;
    std::vector<uint8_t> vertex_binary_, color_binary_, texture_binary_;
    KivGxmShaderPatcherId vertex_id_ = 0, color_id_ = 0, texture_id_ = 0;
    KivGxmVertexProgram* vertex_program_ = nullptr;
    KivGxmFragmentProgram* color_program_ = nullptr;
    KivGxmFragmentProgram* texture_program_ = nullptr;
    // Fragment programs that MakeFragment created, the two from SetUp included.
    std::vector<KivGxmFragmentProgram*> fragments_;
    std::vector<Vertex> quad_;
    std::vector<uint32_t> memory_;
    KivGxmColorSurface surface_{};
    // The buffer from the latest UseColor, null before the first; a test can rewrite the colour
    // through it.
    void* fragment_uniforms_ = nullptr;
};

}  // namespace gxmtest
