// 1,000 rectangles a frame into a 960x544 texture target: through the GPU layer's basic shader
// (each rectangle its own vertex array and colour, uniforms written by the shader objects, one
// draw each, read-back at the end of the scene) against the same rectangles in raw GLES as the
// GPU library benchmark draws them (one program; a uniform update, the rectangle's vertices
// and an indexed draw each; then the same read-back).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>

#include <string>
#include <vector>

#include "gles_scene.h"
#include "gpu_layer_scope.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/basic_shader.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
constexpr int kWidth = 960, kHeight = 544, kRects = 1000;

// Corners (x, y, z, u, v, nx, ny, nz) of 0.1-wide rectangles on a 40 x 25 grid, four a
// rectangle in strip order.
struct Vertex {
    float x, y, z, u, v, nx, ny, nz;
};

std::vector<Vertex> RectVertices() {
    std::vector<Vertex> vertices;
    for (int i = 0; i < kRects; ++i) {
        const float x = -1.0f + 0.04f * float(i % 40), y = -1.0f + 0.08f * float(i / 40 % 25);
        vertices.insert(vertices.end(), {{x, y, 0, 0, 0, 0, 0, 1},
                                         {x + 0.1f, y, 0, 1, 0, 0, 0, 1},
                                         {x, y + 0.1f, 0, 0, 1, 0, 0, 1},
                                         {x + 0.1f, y + 0.1f, 0, 1, 1, 0, 0, 1}});
    }
    return vertices;
}

void BM_BasicShaderRects(benchmark::State& state) {
    kiv_bench::GpuLayerScope gpu;
    if (!gpu.StartedFor(state)) return;
    {
        kiv_bench::TextureTarget target(kWidth, kHeight);
        arl::ArlInstance& gl = arl::Gl();
        const auto spec = gl.Get(arl::VertexArraySpec::POSITION_3F_TEXCOORD0_2F_NORMAL_3F,
                                 arl::SOURCE_INDEX_USHORT);
        const std::vector<Vertex> vertices = RectVertices();
        std::vector<arl::VertexArray> rects;
        for (int i = 0; i < kRects; ++i)
            rects.emplace_back(gl.GetDefaultAllocator(), spec, &vertices[4 * i], 4);
        quv::graph::BasicShader shader;
        quv::graph::ShaderDrawArg arg;
        arg.vertexCount = 4;
        arg.arrayCount = 1;
        for (auto _ : state) {
            gl.BeginScene();
            for (int i = 0; i < kRects; ++i) {
                arg.pVertexArrays = &rects[i];
                gl.m_cached.m_current_color = {0.001f * float(i % 7), 0.5f, 1.0f, 1.0f};
                shader.Draw(arg);
            }
            gl.EndScene(nullptr);
            benchmark::DoNotOptimize(target.FirstByte());
        }
    }
}

void BM_RawGlesRects(benchmark::State& state) {
    // The library only opens the EGL context; everything else is plain GLES.
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        kiv_bench::GlesScene scene(kWidth, kHeight,
                                   "layout(location = 0) in vec3 in_pos;\nuniform mat4 MVP;\n"
                                   "uniform vec4 Color;\nout vec4 v_color;\n"
                                   "void main() { gl_Position = MVP * vec4(in_pos, 1.0); "
                                   "v_color = Color; }\n",
                                   "in vec4 v_color;\nlayout(location = 0) out vec4 o;\n"
                                   "void main() { o = v_color; }\n");
        const GLint mvp = scene.Uniform("MVP"), colour = scene.Uniform("Color");
        const std::vector<Vertex> vertices = RectVertices();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (auto _ : state) {
            scene.BeginFrame();
            for (int i = 0; i < kRects; ++i) {
                const float c[4] = {0.001f * float(i % 7), 0.5f, 1.0f, 1.0f};
                glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
                glUniform4fv(colour, 1, c);
                scene.DrawQuad(&vertices[4 * i], sizeof(Vertex), 3);
            }
            benchmark::DoNotOptimize(scene.ReadBack()[0]);
        }
    }
    kivGxmTerminate();
}

BENCHMARK(BM_BasicShaderRects)
    ->Name("rects_960x544/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_RawGlesRects)
    ->Name("rects_960x544/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
