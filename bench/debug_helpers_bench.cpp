// 2,000 draw-helper primitives a round (segments, 24-point circles, boxes and disks, 500 of
// each, in four frames of 500 so that every frame fits the helpers' 20,480-vertex half) into a
// 960x544 texture target, against the same vertex counts in raw GLES (per primitive one buffer
// update and one draw), each round ending with the frame read back.
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>

#include <cmath>
#include <vector>

#include "common/frame_count.h"
#include "debug_gui/helpers.h"
#include "gles_scene.h"
#include "gpu_layer_scope.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
using quv::math::v2;
using quv::math::v4;
constexpr int kWidth = 960, kHeight = 544, kFrames = 4, kEachPerFrame = 125;

// Scatters primitives with x in 20..919 and y in 20..519, so that even a circle of radius 8 or a
// segment 10 wide stays inside the target. For i = 25 the result is (45, 345).
v2 Place(int i) {
    return v2(float(20 + (i * 37) % 900), float(20 + (i * 53) % 500));
}

void BM_Helpers(benchmark::State& state) {
    kiv_bench::GpuLayerScope gpu;
    if (!gpu.StartedFor(state)) return;
    kiv_bench::TextureTarget target(kWidth, kHeight);
    arl::ArlInstance& gl = arl::Gl();
    // Maps one unit to one pixel with the origin at the bottom left. It is loaded once, before the
    // rounds, and matches the ortho matrix of the raw GLES side.
    gl.ProjectionMatrix().Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
    auto& h = quv::graph::GetDrawHelpers();
    for (auto _ : state) {
        gl.BeginScene();
        for (int f = 0; f < kFrames; ++f) {
            quv::common::internal::IncrFrameCount();
            // One program binding for the frame's primitives, as callers drawing many do.
            h.ShaderPush();
            for (int i = 0; i < kEachPerFrame; ++i) {
                // Over the four frames the index runs through 0..499, so both sides draw at the
                // same places.
                const v2 p = Place(i + f * kEachPerFrame);
                h.DrawSegment(p, p + v2(10, 5));
                h.DrawCircle(p, 8, 24, 1);
                h.DrawBox(v4(p, v2(0, 1)), v4(p + v2(6, 6), v2(0, 1)));
                h.DrawDisk(p, 4, 24);
            }
            h.ShaderPop();
        }
        gl.EndScene(nullptr);
        benchmark::DoNotOptimize(target.FirstByte());
    }
    // Runs while target and gpu still exist, as both are destroyed only when the function returns.
    // The reference h must not be used after this.
    quv::graph::DestroyDrawHelpers();
}

// 32 bytes a vertex. Only the first four floats are fed to the shader, through attribute 0; the
// other four stay zero and count towards the upload size.
struct Vertex {
    float x, y, z, w, u, v, s, t;
};

// Replaces the contents of out with 25 vertices for a fan (the centre and 24 rim points) or 48 for
// a line list (24 pairs).
void Circle(std::vector<Vertex>& out, v2 c, float r, bool fan) {
    out.clear();
    if (fan) out.push_back({c.extract_x(), c.extract_y(), 0, 1, 0, 0, 0, 0});
    Vertex prev{c.extract_x() + r, c.extract_y(), 0, 1, 0, 0, 0, 0};
    for (int j = 0; j < 24; ++j) {
        // Dividing by 23 puts the last of the 24 points back on the first, which closes the
        // outline. At j = 0 the point equals the starting prev, so the first line pair has no
        // length but keeps the count at 48.
        const float a = float(j) * 6.2831855f / 23.0f;
        const Vertex next{
            c.extract_x() + r * std::cos(a), c.extract_y() + r * std::sin(a), 0, 1, 0, 0, 0, 0};
        if (!fan) out.push_back(prev);
        out.push_back(next);
        prev = next;
    }
}

void BM_RawGles(benchmark::State& state) {
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        // The enclosing block destroys the scene before kivGxmTerminate runs.
        kiv_bench::GlesScene scene(
            kWidth, kHeight,
            "layout(location = 0) in vec4 in_pos;\nlayout(location = 1) in vec4 in_tex0;\n"
            "uniform mat4 MVP;\nvoid main() { gl_Position = MVP * in_pos; }\n",
            "uniform vec4 Color;\nlayout(location = 0) out vec4 o;\nvoid main() { o = Color; }\n");
        const GLint mvp = scene.Uniform("MVP"), colour = scene.Uniform("Color");
        // Column-major: x = 0 goes to -1, x = 480 to 0 and x = 960 to 1, with y scaled likewise
        // over 544.
        const float ortho[16] = {
            2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        const float white[4] = {1, 1, 1, 1};
        GLuint vbo = 0;
        glGenBuffers(1, &vbo);
        std::vector<Vertex> v;
        // Uploads and draws whatever v holds at the time of the call. It relies on vbo being bound
        // to GL_ARRAY_BUFFER; replacing the buffer's storage leaves the attribute pointer valid,
        // since that refers to the buffer object.
        auto draw = [&](GLenum mode) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(mode, 0, GLsizei(v.size()));
        };
        for (auto _ : state) {
            scene.BeginFrame();
            glUniformMatrix4fv(mvp, 1, GL_FALSE, ortho);
            glUniform4fv(colour, 1, white);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            for (int i = 0; i < kFrames * kEachPerFrame; ++i) {
                const v2 p = Place(i);
                const float x = p.extract_x(), y = p.extract_y();
                v = {{x, y, 0, 1, 0, 0, 0, 0}, {x + 10, y + 5, 0, 1, 0, 0, 0, 0}};
                draw(GL_LINES);
                Circle(v, p, 8, false);
                draw(GL_LINES);
                // Twelve line pairs match the vertex count of a box's twelve edges, not its shape:
                // each odd vertex moves 6 to the right, so the pairs all lie on one another.
                v.assign(24, {x, y, 0, 1, 0, 0, 0, 0});
                for (size_t k = 1; k < 24; k += 2) v[k].x += 6;
                draw(GL_LINES);
                Circle(v, p, 4, true);
                draw(GL_TRIANGLE_FAN);
            }
            // Reading the pixels back makes the round wait for its 2,000 draws instead of timing
            // only their submission.
            benchmark::DoNotOptimize(scene.ReadBack()[0]);
        }
        glDeleteBuffers(1, &vbo);
    }
    kivGxmTerminate();
}

BENCHMARK(BM_Helpers)
    ->Name("helpers_2000_primitives/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_RawGles)
    ->Name("helpers_2000_primitives/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
