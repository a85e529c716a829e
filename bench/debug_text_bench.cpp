// 10,000 glyphs of debug text a round into a 960x544 texture target: through the overlay's
// DrawText (two frames of 5,000 glyphs, each one strip in the immediate vertex array, then the
// scene's end) against the same glyph quads in raw GLES (one program and texture; per frame
// the strip's vertices uploaded and drawn once; then a read-back).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>

#include <string>
#include <vector>

#include "common/frame_count.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/debug_font_data.h"
#include "gles_scene.h"
#include "gpu_layer_scope.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
namespace dg = quv::graph::debug_gui;
constexpr int kWidth = 960, kHeight = 544, kGlyphs = 5000, kFrames = 2;

// 50 lines of 100 printable characters.
std::string Text() {
    std::string text;
    for (int i = 0; i < kGlyphs; ++i) {
        if (i && i % 100 == 0) text += '\n';
        // Cycles through codes 33 to 126. The newlines come on top of the 5,000 glyphs: 49 of
        // them, as the check on i keeps one from leading the text.
        text += char(33 + i % 94);
    }
    return text;
}

void BM_DrawText(benchmark::State& state) {
    kiv_bench::GpuLayerScope gpu;
    if (!gpu.StartedFor(state)) return;
    {
        kiv_bench::TextureTarget target(kWidth, kHeight);
        arl::ArlInstance& gl = arl::Gl();
        // 4 * kGlyphs is 20,000, the four strip corners of each glyph in one frame's text.
        dg::PollInit(4 * kGlyphs);
        const std::string text = Text();
        for (auto _ : state) {
            gl.BeginScene();
            dg::PushSetup();
            for (int f = 0; f < kFrames; ++f) {
                quv::common::internal::IncrFrameCount();
                // The origin is at the bottom left, so y = kHeight starts the text at the top
                // edge, where GlyphStrip starts too.
                dg::DrawText(text.c_str(), quv::math::v2(0, kHeight));
            }
            dg::PopSetup();
            gl.EndScene(nullptr);
            benchmark::DoNotOptimize(target.FirstByte());
        }
        // The overlay's text state is shut down while the target and the GPU layer are still
        // alive.
        dg::Shutdown();
    }
}

// Position and texture coordinate share one vec4 attribute: the vertex shader takes xy as pixels
// and zw as the coordinate.
struct Vertex {
    float x, y, u, v;
};

// The glyph quads as DrawText lays them out, in pixels, one strip.
std::vector<Vertex> GlyphStrip(const std::string& text) {
    std::vector<unsigned char> pixels;
    dg::embedded_debug_font::decompress(pixels);
    std::vector<Vertex> v;
    // x and y are the centre of a 9 x 18 cell, so the first glyph covers x 0..9 and y 526..544. A
    // line of 100 glyphs is 900 wide and fits; 50 lines need 900 in height, so those after the
    // 31st fall below the target and cost vertex work but no pixels.
    float x = 4.5f, y = kHeight - 9.0f;
    for (char c : text) {
        if (c == '\n') {
            x = 4.5f;
            y -= 18;
            continue;
        }
        // The table starts at the space character, so '!' (33) reads entry 1. Apart from newlines,
        // the text must not hold codes below 32.
        const auto& ch = dg::embedded_debug_font::char_data[c - 32];
        // Corners go top left, bottom left, top right, bottom right. Within a line, the next
        // glyph's left corners lie on this one's right corners, so the triangles joining the two
        // have no area.
        v.push_back({x - 4.5f, y + 9, ch._uv3.extract_x(), ch._uv3.extract_y()});
        v.push_back({x - 4.5f, y - 9, ch._uv0.extract_x(), ch._uv0.extract_y()});
        v.push_back({x + 4.5f, y + 9, ch._uv2.extract_x(), ch._uv2.extract_y()});
        v.push_back({x + 4.5f, y - 9, ch._uv1.extract_x(), ch._uv1.extract_y()});
        x += 9;
    }
    return v;
}

void BM_RawGlesGlyphs(benchmark::State& state) {
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        kiv_bench::GlesScene scene(
            kWidth, kHeight,
            "layout(location = 0) in vec4 in_pos;\nuniform mat4 MVP;\nout vec2 v_uv;\n"
            "void main() { gl_Position = MVP * vec4(in_pos.xy, 0.0, 1.0); v_uv = in_pos.zw; }\n",
            "uniform sampler2D Tex;\nuniform vec4 Color;\nin vec2 v_uv;\n"
            "layout(location = 0) out vec4 o;\n"
            "void main() { o = vec4(Color.rgb, Color.a * texture(Tex, v_uv).r); }\n");
        const GLint mvp = scene.Uniform("MVP");
        const GLint colour = scene.Uniform("Color");
        std::vector<unsigned char> pixels;
        dg::embedded_debug_font::decompress(pixels);
        GLuint font = 0, ibo = 0;
        glGenTextures(1, &font);
        glBindTexture(GL_TEXTURE_2D, font);
        // One byte a texel, which the fragment shader reads from .r as coverage and multiplies
        // into the alpha.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, 512, 64);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 64, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Laid out once before the rounds, so the timed part only uploads and draws the strip.
        const std::vector<Vertex> vertices = GlyphStrip(Text());
        // The 20,000 vertices fit 16-bit indices. Each index equals its position, so the strip is
        // drawn in stored order through an indexed call.
        std::vector<uint16_t> indices(vertices.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint16_t(i);
        GLuint vbo = 0;
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        // Pixels to clip space, origin at the bottom left (column-major).
        const float ortho[16] = {
            2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        const float white[4] = {1, 1, 1, 1};
        // The scene's vertex array keeps this index buffer in place of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
        for (auto _ : state) {
            scene.BeginFrame();
            glEnable(GL_BLEND);
            // Colour is blended by the glyph's alpha, while both alpha factors are zero, so the
            // target's alpha becomes 0 wherever a quad is drawn.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ZERO);
            // The code never sets the Tex sampler, which therefore keeps its initial value 0, so
            // the font has to be bound to unit 0.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, font);
            for (int f = 0; f < kFrames; ++f) {
                glUniformMatrix4fv(mvp, 1, GL_FALSE, ortho);
                glUniform4fv(colour, 1, white);
                glBindBuffer(GL_ARRAY_BUFFER, vbo);
                // Uploaded again for each of the two frames, 16 bytes a vertex or 320,000 bytes
                // each time.
                glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(),
                             GL_STREAM_DRAW);
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
                glDrawElements(GL_TRIANGLE_STRIP, GLsizei(indices.size()), GL_UNSIGNED_SHORT,
                               nullptr);
            }
            benchmark::DoNotOptimize(scene.ReadBack()[0]);
        }
        // The GL objects are deleted before the block ends, while the scene still exists;
        // kivGxmTerminate comes after both.
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteTextures(1, &font);
    }
    kivGxmTerminate();
}

BENCHMARK(BM_DrawText)->Name("text_10000_glyphs/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGlesGlyphs)
    ->Name("text_10000_glyphs/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
