// 1,000 textured quads per frame at 960x544: through the GPU library (scene begin, one draw per
// quad with its own uniform buffer, read-back into memory at the end) against the same quads drawn
// with raw GLES calls in the same process (per-quad vertex upload, uniform and draw, then the
// same read-back of the frame into memory).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gles_scene.h"
#include "gxm/program_format.h"
#include "ratio_reporter.h"

namespace {

// Both benchmarks take their sizes from here, so a change alters the two sides alike. QuadVertices
// lays kQuads out on 40 columns and 25 rows, so above 1000 quads the positions would start to
// repeat.
constexpr uint32_t kWidth = 960, kHeight = 544, kQuads = 1000, kTexture = 64;

// Four packed floats, 16 bytes, read by the shaders as the single vec4 in_pos: x and y arrive in
// in_pos.xy, u and v in in_pos.zw. The order and type of the fields must match the attribute set
// up in Library::Open.
struct Vertex {
    float x, y, u, v;
};

// The two bodies use in_pos, Offset and Tex without declaring them. The library path supplies
// those names through MakeParameter, and the raw path puts its own declarations in front of the
// body, so both sides run the same shader text.
const char* const kVertexBody =
    "out vec2 v_uv;\nvoid main() { gl_Position = vec4(in_pos.xy + Offset.xy, 0.0, 1.0); "
    "v_uv = in_pos.zw; }\n";
const char* const kFragmentBody =
    "in vec2 v_uv;\nlayout(location = 0) out vec4 o;\nvoid main() { o = texture(Tex, v_uv); }\n";

std::vector<Vertex> QuadVertices() {
    std::vector<Vertex> vertices;
    for (uint32_t i = 0; i < kQuads; ++i) {
        // The column is i % 40 and the row i / 40 % 25. Quad 41 gives column 1, row 1, so x =
        // -0.96 and y = -0.92. The step of 0.04 by 0.08 is smaller than the 0.1 side of a quad, so
        // neighbours overlap and pixels are drawn more than once.
        const float x = -1.0f + 0.04f * float(i % 40), y = -1.0f + 0.08f * float(i / 40 % 25);
        // The corners run bottom left, bottom right, top left, top right, which is the order a
        // four-vertex triangle strip needs to cover the whole square.
        vertices.insert(
            vertices.end(),
            {{x, y, 0, 0}, {x + 0.1f, y, 1, 0}, {x, y + 0.1f, 0, 1}, {x + 0.1f, y + 0.1f, 1, 1}});
    }
    return vertices;
}

std::vector<uint32_t> TextureTexels() {
    std::vector<uint32_t> texels(kTexture * kTexture);
    // The product wraps at 32 bits and varies the low three bytes, while the OR sets the top byte,
    // alpha in this layout, to 255. Texel 0 is 0xFF000000 and texel 1 is 0xFF3779B1.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | i * 2654435761u;
    return texels;
}

struct Library {
    KivGxmContext* context = nullptr;
    KivGxmShaderPatcher* patcher = nullptr;
    KivGxmRenderTarget* target = nullptr;
    // The encoded programs are members, so the pointers into them that Open registers stay valid
    // after Open returns.
    std::vector<uint8_t> vp_binary, fp_binary;
    KivGxmVertexProgram* vertex = nullptr;
    KivGxmFragmentProgram* fragment = nullptr;
    const KivGxmProgramParameter* offset = nullptr;
    // The colour surface holds a pointer to this storage, so the vector must not be resized or
    // replaced once Open has run.
    std::vector<uint32_t> frame = std::vector<uint32_t>(kWidth * kHeight);
    KivGxmColorSurface surface{};

    bool Open() {
        if (kivGxmInitialize(0x1000000) != 0) return false;
        KivGxmContextParams params{0x20000, 0x200000, 0x80000, 0x4000, 64};
        KivGxmShaderPatcherParams patcher_params{nullptr, nullptr};
        // A nonzero result means failure, and the || chain stops at the first one, so a later
        // object is not created after an earlier one failed.
        if (kivGxmCreateContext(&params, &context) ||
            kivGxmShaderPatcherCreate(&patcher_params, &patcher) ||
            kivGxmCreateRenderTarget(kWidth, kHeight, 0, &target)) {
            return false;
        }
        using kivhost::gxm::ParameterType;
        kivhost::gxm::ProgramContent vp;
        // The names must match the identifiers in kVertexBody, and "Offset" is looked up again by
        // name further down.
        vp.parameters = {kivhost::gxm::MakeParameter("in_pos", 0, ParameterType::kVec4, 0, 1),
                         kivhost::gxm::MakeParameter("Offset", 1, ParameterType::kVec4, 0)};
        // Offset is one vec4, hence four 32-bit words.
        vp.uniform_words = 4;
        vp.glsl = kVertexBody;
        kivhost::gxm::ProgramContent fp;
        fp.fragment = true;
        fp.parameters = {kivhost::gxm::MakeParameter("Tex", 2, ParameterType::kSampler2D, 0)};
        fp.glsl = kFragmentBody;
        vp_binary = kivhost::gxm::EncodeProgram(vp);
        fp_binary = kivhost::gxm::EncodeProgram(fp);
        KivGxmShaderPatcherId vp_id = 0, fp_id = 0;
        kivGxmShaderPatcherRegisterProgram(
            patcher, reinterpret_cast<const KivGxmProgram*>(vp_binary.data()), &vp_id);
        kivGxmShaderPatcherRegisterProgram(
            patcher, reinterpret_cast<const KivGxmProgram*>(fp_binary.data()), &fp_id);
        // One attribute of four floats at the start of the vertex covers all of Vertex, and the
        // stream's stride of sizeof(Vertex), 16 bytes, leads to the next one.
        const KivGxmVertexAttribute attribute{0, 0, KIV_GXM_ATTRIBUTE_FORMAT_F32, 4, 0};
        const KivGxmVertexStream stream{sizeof(Vertex), KIV_GXM_INDEX_SOURCE_INDEX_16BIT};
        kivGxmShaderPatcherCreateVertexProgram(patcher, vp_id, &attribute, 1, &stream, 1, &vertex);
        // The vertex program has to be created first, because the fragment program is made against
        // the program taken from it.
        kivGxmShaderPatcherCreateFragmentProgram(patcher, fp_id, 1, 0, nullptr,
                                                 kivGxmVertexProgramGetProgram(vertex), &fragment);
        // Looked up once here, so that the draw loop doesn't pay for a search by name on each of
        // its quads.
        offset =
            kivGxmProgramFindParameterByName(kivGxmShaderPatcherGetProgramFromId(vp_id), "Offset");
        // Rows in frame follow each other without padding, so the stride passed is kWidth itself.
        kivGxmColorSurfaceInit(&surface, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                               KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, kWidth, kHeight, kWidth,
                               frame.data());
        return vertex && fragment && offset;
    }

    // Takes things down in the reverse of the order in Open: programs before the patcher that made
    // them, then the target and the context, and the library last.
    void Close() {
        kivGxmShaderPatcherReleaseVertexProgram(patcher, vertex);
        kivGxmShaderPatcherReleaseFragmentProgram(patcher, fragment);
        kivGxmShaderPatcherDestroy(patcher);
        kivGxmDestroyRenderTarget(target);
        kivGxmDestroyContext(context);
        kivGxmTerminate();
    }
};

void BM_GxmQuads(benchmark::State& state) {
    Library gxm;
    if (!gxm.Open()) {
        state.SkipWithError("the GPU library cannot start");
        return;
    }
    const auto vertices = QuadVertices();
    const auto texels = TextureTexels();
    KivGxmTexture texture{};
    // The texture is set up on the address of texels, which therefore stays in scope until the
    // loop is over.
    kivGxmTextureInitLinear(&texture, texels.data(), KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, kTexture,
                            kTexture, 1);
    // The same four indices serve all quads, because the vertex stream is moved to the quad's
    // first vertex before its draw.
    const uint16_t indices[4] = {0, 1, 2, 3};
    for (auto _ : state) {
        KivGxmScene scene{0, gxm.target, nullptr, {}};
        kivGxmBeginScene(gxm.context, &scene, &gxm.surface, nullptr);
        kivGxmSetVertexProgram(gxm.context, gxm.vertex);
        kivGxmSetFragmentProgram(gxm.context, gxm.fragment);
        kivGxmSetFragmentTexture(gxm.context, 0, &texture);
        for (uint32_t i = 0; i < kQuads; ++i) {
            void* uniforms = nullptr;
            // A buffer is reserved per draw, so quads in one scene can have different offsets.
            kivGxmReserveVertexDefaultUniformBuffer(gxm.context, &uniforms);
            // The shift cycles through 0 to 0.006, at most about 3 pixels of the 960, so that the
            // uniform really changes between draws. The raw path uses the same formula.
            const float offset[4] = {0.001f * float(i % 7), 0, 0, 0};
            kivGxmSetUniformDataF(uniforms, gxm.offset, 0, 4, offset);
            kivGxmSetVertexStream(gxm.context, 0, &vertices[i * 4]);
            kivGxmDraw(gxm.context, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, KIV_GXM_INDEX_FORMAT_U16,
                       indices, 4);
        }
        kivGxmEndScene(gxm.context, nullptr, nullptr);
        benchmark::DoNotOptimize(gxm.frame[0]);
    }
    gxm.Close();
}

void BM_RawGlesQuads(benchmark::State& state) {
    // The library only opens the EGL context; everything else is plain GLES.
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        // The scene sits in a block of its own so that its destructor runs while the EGL context
        // still exists, before kivGxmTerminate below.
        kiv_bench::GlesScene scene(
            kWidth, kHeight,
            std::string("layout(location = 0) in vec4 in_pos;\nuniform vec4 Offset;\n") +
                kVertexBody,
            std::string("uniform highp sampler2D Tex;\n") + kFragmentBody);
        const GLint offset_location = scene.Uniform("Offset");
        const auto texels = TextureTexels();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexture, kTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave
        // the texture incomplete, so the filter must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const auto vertices = QuadVertices();
        for (auto _ : state) {
            scene.BeginFrame();
            glBindTexture(GL_TEXTURE_2D, texture);
            for (uint32_t i = 0; i < kQuads; ++i) {
                const float offset[4] = {0.001f * float(i % 7), 0, 0, 0};
                glUniform4fv(offset_location, 1, offset);
                scene.DrawQuad(&vertices[i * 4], sizeof(Vertex), 4);
            }
            // The read-back is inside the timed loop, as the library side also has to deliver its
            // frame to memory.
            benchmark::DoNotOptimize(scene.ReadBack()[0]);
        }
        glDeleteTextures(1, &texture);
    }
    kivGxmTerminate();
}

// Both runs last at least two seconds and share the name up to the slash, which marks them as the
// two sides of one comparison.
BENCHMARK(BM_GxmQuads)->Name("quads_960x544/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGlesQuads)
    ->Name("quads_960x544/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
