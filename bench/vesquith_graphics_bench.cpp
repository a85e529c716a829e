// The reader's graphics: 2,000 blended textured rectangles a frame from 16 cached 256 x 256
// textures, frame begin to frame end with the read-back at the end of the scene, against the
// same quads in raw GLES 3.2 (per quad a texture bind, a uniform, the vertex upload and a draw;
// then the same read-back of the 480 x 272 frame).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>
#include <stdlib.h>

#include <GLES3/gl32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/Graphics.h"
#include "Graphics/GraphicsImpl.h"
#include "Memory/MemManager.h"
#include "Textures/DdsTexture.h"
#include "Textures/TextureCache.h"
#include "ratio_reporter.h"

// This declaration gives the definition below C linkage, so the symbol keeps its plain, unmangled
// name.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// Each quad is 20 x 20, so a frame blends 2000 * 400 = 800,000 pixels into a 480 x 272 picture of
// 130,560, about six layers deep on average.
constexpr int kQuads = 2000, kTextures = 16, kSide = 256;

// The flips are shown without waiting for a real vertical blank.
struct VirtualDisplay {
    // Runs during static initialisation, so the variables are set before a benchmark starts the
    // graphics. The last argument 0 keeps a value that is already in the environment, so a run can
    // choose another display from outside.
    VirtualDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
    }
} g_virtualDisplay;

std::vector<std::vector<uint32_t>> Texels() {
    std::vector<std::vector<uint32_t>> textures(kTextures);
    for (int t = 0; t < kTextures; ++t) {
        textures[t].resize(kSide * kSide);
        // Stored little-endian, a texel is red = i % 251, green = 0, blue = t * 16 and alpha =
        // 0x80. The largest blue is 15 * 16 = 240, so it stays clear of the alpha byte. Texture 3,
        // texel 300 gives 0x80300031.
        for (int i = 0; i < kSide * kSide; ++i)
            textures[t][i] = 0x80000000u | uint32_t(t * 16) << 16 | uint32_t(i % 251);
    }
    return textures;
}

// Quad i's top-left corner, y from the top: 20-pixel squares over the screen.
float QuadX(int i) {
    // The result is 0 to 459, so the right edge is at most 479 and the quad stays on the 480-wide
    // screen. Quad 100 starts at 700 % 460 = 240.
    return float(i * 7 % 460);
}
float QuadY(int i) {
    // The result is 0 to 251, so the lower edge is at most 271 of 272. Quad 100 starts at 1300 %
    // 252 = 40 and covers (240, 40) to (260, 60).
    return float(i * 13 % 252);
}

void BM_ReaderGraphics(benchmark::State& state) {
    MemManager memory;
    TextureCache cache;
    Graphics graphics;
    if (!graphics.Initialise()) {
        graphics.Terminate();
        state.SkipWithError("the graphics cannot start");
        return;
    }
    std::vector<std::vector<uint32_t>> texels = Texels();
    std::vector<FwStd::IntrusivePtr<Texture>> textures;
    for (auto& t : texels) {
        // Two different Create calls: the static one makes the object, the member one gives it its
        // size, format and texels. The texel arrays live until the function returns, so the
        // pointers passed here stay valid while the textures are drawn.
        DdsTexture* texture = DdsTexture::Create(nullptr);
        texture->Create(t.data(), kSide, kSide, TextureMetaData::kRgba8888);
        cache.Register(texture);
        textures.emplace_back(texture, false);
    }
    for (auto _ : state) {
        graphics.BeginFrame();
        graphics.SetAlphaBlendState(true);
        for (int i = 0; i < kQuads; ++i) {
            // Consecutive quads have different textures, since i % 16 changes at each step, so
            // there is a texture change for every rectangle.
            graphics.SetTexture(textures[i % kTextures]);
            graphics.DrawTexturedRectangle(FwPoint(QuadX(i), QuadY(i), 0),
                                           FwPoint(QuadX(i) + 20, QuadY(i) + 20, 0),
                                           FwVector2(0, 0), FwVector2(1, 1), 0xFFFFFFFF, true);
        }
        graphics.EndFrame();
        benchmark::DoNotOptimize(
            static_cast<const uint8_t*>(graphics.GetImpl()->GetAddressToShow())[0]);
    }
    // kIsRate divides the count by the measured time. One iteration is one frame, so the counter
    // reads as frames per second.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Drops these references while the graphics are still up. Left to the end of the function,
    // they would be released after Terminate.
    textures.clear();
    graphics.Terminate();
}

// The version directive has to be the first line of a GLSL ES source, so it is put in front here
// and the bodies passed in must not carry one. The null length array tells GL that the text ends
// at its null; GL copies it, so source may go out of scope on return.
GLuint Compile(GLenum kind, const char* body) {
    const std::string source = std::string("#version 320 es\nprecision highp float;\n") + body;
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_RawGles(benchmark::State& state) {
    // The library only opens the EGL context; everything else is plain GLES.
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        const GLuint vs = Compile(GL_VERTEX_SHADER,
                                  "layout(location = 0) in vec2 st;\n"
                                  "layout(location = 1) in vec4 colour;\n"
                                  "layout(location = 2) in vec3 position;\n"
                                  "uniform mat4 wvp;\nout vec4 v_colour;\nout vec2 v_st;\n"
                                  "void main() { gl_Position = wvp * vec4(position, 1.0);\n"
                                  "  v_colour = colour; v_st = st; }\n");
        const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                                  "uniform sampler2D diffuse;\nin vec4 v_colour;\nin vec2 v_st;\n"
                                  "layout(location = 0) out vec4 o;\n"
                                  "void main() { o = texture(diffuse, v_st) * v_colour; }\n");
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLuint target, framebuffer, vao, vbo, ibo;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 480, 272);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        std::vector<GLuint> textures(kTextures);
        glGenTextures(kTextures, textures.data());
        const std::vector<std::vector<uint32_t>> texels = Texels();
        for (int t = 0; t < kTextures; ++t) {
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texels[t].data());
            // Only level 0 is uploaded, and the default minifying filter expects mipmaps. Without
            // this line the textures would be incomplete and would not sample their texels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glGenVertexArrays(1, &vao);
        // Bound before the index buffer because the vertex array object records the element buffer
        // binding and the enabled attributes.
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        const uint16_t indices[4] = {0, 1, 2, 3};
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(Graphics::Vertex);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        const GLint wvp = glGetUniformLocation(program, "wvp");
        // The reader's projection: x 0 to 480, y 272 (top) to 0.
        const float projection[16] = {2.0f / 480, 0, 0,  0, 0,  2.0f / 272, 0, 0,
                                      0,          0, -1, 0, -1, -1,         0, 1};
        std::vector<uint32_t> frame(480 * 272);
        for (auto _ : state) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, 480, 272);
            glUseProgram(program);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            for (int i = 0; i < kQuads; ++i) {
                // QuadY counts from the top while this projection counts from the bottom, hence
                // the flip. Quad 100 has y = 272 - 40 = 232 and reaches down to 212.
                const float x = QuadX(i), y = 272 - QuadY(i);
                // Strip order: top left, top right, bottom left, bottom right, which makes two
                // triangles sharing a diagonal. The v coordinate is 0 at the top edge.
                const Graphics::Vertex quad[4] = {{0, 0, 0xFFFFFFFF, x, y, 0},
                                                  {1, 0, 0xFFFFFFFF, x + 20, y, 0},
                                                  {0, 1, 0xFFFFFFFF, x, y - 20, 0},
                                                  {1, 1, 0xFFFFFFFF, x + 20, y - 20, 0}};
                // The sampler uniform is never set and so keeps its default of 0, which matches
                // texture unit 0, the unit active by default.
                glBindTexture(GL_TEXTURE_2D, textures[i % kTextures]);
                glUniformMatrix4fv(wvp, 1, GL_FALSE, projection);
                // Giving the buffer new contents does not disturb draws already queued from the
                // old ones; GL keeps that data until they are done.
                glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
                // The offsets follow the vertex layout: two floats of texture coordinates at 0,
                // four colour bytes at 8, three position floats at 12. The GL_TRUE scales the
                // bytes to 0..1. A change to Graphics::Vertex has to be repeated here.
                glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                      reinterpret_cast<void*>(8));
                glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(12));
                glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, nullptr);
            }
            // Reading into client memory waits for the queued draws, so their GPU time falls
            // inside the iteration. The frame vector holds exactly the 480 * 272 four-byte pixels
            // written here.
            glReadPixels(0, 0, 480, 272, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
            benchmark::DoNotOptimize(frame[0]);
        }
        state.counters["fps"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        // The objects are deleted while the context still exists; kivGxmTerminate follows after
        // the block.
        glDeleteTextures(kTextures, textures.data());
        glDeleteTextures(1, &target);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    kivGxmTerminate();
}

BENCHMARK(BM_ReaderGraphics)
    ->Name("quads_2000_textured/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_RawGles)
    ->Name("quads_2000_textured/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
