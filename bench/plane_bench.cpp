// 500 textured planes a frame on a 960x544 display: through plane draw objects, a render stage,
// the basic shader and the display surface (scene, the stage's calls, swap until shown) against
// the same textured quads in raw GLES (one program; a uniform update, the quad's vertices and
// an indexed draw each; then the frame handed to the driver, which a display surface's frame
// also is when no window shows it).
#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include <GLES3/gl32.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gles_scene.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/plane_obj.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/display_surface.h"
#include "ratio_reporter.h"

namespace {

namespace arl = quv::graph::arl;
constexpr int kWidth = 960, kHeight = 544, kPlanes = 500, kTexture = 64;

// Centre of the plane's column, 20 to a row: plane 0 is at 24 and plane 19 at 24 + 48 * 19 = 936.
// With a width of 40 the row covers 4 to 956, inside the 960 pixels, with gaps of 8.
float PlaneX(int i) {
    return 24.0f + 48.0f * float(i % 20);
}
// Centre of the plane's row: planes 0 to 19 are at 20, and planes 480 to 499 at 20 + 21 * 24 =
// 524. At a height of 20 the rows stay one pixel apart and end at 534 of 544.
float PlaneY(int i) {
    return 20.0f + 21.0f * float(i / 20 % 25);
}

std::vector<uint32_t> Texels() {
    std::vector<uint32_t> texels(kTexture * kTexture);
    // The product wraps modulo 2^32, which is well defined for unsigned values. The OR then sets
    // the top byte, the alpha of a little-endian RGBA texel, so every texel is opaque: i = 0 gives
    // 0xFF000000.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | i * 2654435761u;
    return texels;
}

// The library calls this function anew for each run, often several times while it looks for an
// iteration count, so it starts all the graphics layers itself and takes them down again before it
// returns.
void BM_Planes(benchmark::State& state) {
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("the GPU library cannot start");
        return;
    }
    quv::GraphMem::Init(32 << 20, 16 << 20);
    arl::ArlInstance::Initialize({0x200000});
    // Handed to gutil as its surface pool, so it has to outlive gutil::Term. It is declared
    // outside the inner block and freed only when the function returns.
    std::vector<unsigned char> pool_memory(8 << 20);
    quv::gutil::InitParam param;
    param.surf_def_pool_addr = pool_memory.data();
    param.surf_def_pool_size = int32_t(pool_memory.size());
    quv::gutil::Init(param);
    {
        // The inner block makes the display, the texture and the planes drop their references
        // before the layers under them are shut down.
        quv::graph::SurfacePtr display(new quv::graph::DisplaySurface(
            kWidth, kHeight, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear, quv::gutil::FrameBuffer_Normal));
        display->InitRenderTarget();
        quv::graph::SurfacePtr texture(
            new quv::graph::Surface(quv::gutil::GetDefaultSurfacePool(), kTexture, kTexture,
                                    ImageMode_RGBA8888, ImageOrder_Linear));
        const auto texels = Texels();
        auto* page = static_cast<uint32_t*>(texture->Lock(0));
        // The loop condition also tests the locked address, so a null one skips the copy. Rows are
        // written 64 texels apart, without padding.
        for (int y = 0; y < kTexture && page; ++y)
            for (int x = 0; x < kTexture; ++x) page[y * kTexture + x] = texels[y * kTexture + x];
        texture->Unlock();
        std::vector<std::unique_ptr<quv::graph::PlaneObj>> planes;
        for (int i = 0; i < kPlanes; ++i) {
            planes.emplace_back(new quv::graph::PlaneObj);
            planes.back()->SetPos(quv::math::v3(PlaneX(i), PlaneY(i), 0));
            planes.back()->SetSize(quv::math::v3(40, 20, 0));
            planes.back()->SetTexture(texture, 0);
        }
        arl::ArlInstance& gl = arl::Gl();
        // One unit is one pixel, with x from 0 to 960 and y from 0 to 544, so PlaneX and PlaneY
        // can be used as they are. The matrix in BM_RawGlesPlanes maps x and y in the same way.
        gl._projection.Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
        gl.SetSceneData(display);
        auto* stage = quv::graph::DrawCalls()->CreateStage(0, 64 * 1024);
        const quv::math::matrix world = quv::math::matrix::Identity();
        for (auto _ : state) {
            quv::graph::g_renderstage = stage;
            quv::graph::DrawInfo info;
            // Every plane's OnDraw comes before the scene begins, with the global stage already
            // set; DrawAll then runs between BeginScene and EndScene. Swap ends the frame and is
            // timed too.
            for (auto& plane : planes) plane->OnDraw(world, quv::math::v4(1), info);
            gl.BeginScene();
            quv::graph::DrawCalls()->DrawAll();
            gl.EndScene(nullptr);
            display->Swap();
        }
        // The stage pointer is a global and would otherwise still be set when the layers are shut
        // down and the next run starts them again.
        quv::graph::g_renderstage = nullptr;
        gl.m_begin_data.clear();
    }
    // Shut down in the reverse order of the start: gutil, the arl instance, graphics memory, then
    // the GPU library.
    quv::gutil::Term();
    arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    kivGxmTerminate();
}

// Four packed floats, 16 bytes, which the vertex shader reads as one vec4: xy is the position in
// pixels and zw the texture coordinate.
struct Vertex {
    float x, y, u, v;
};

void BM_RawGlesPlanes(benchmark::State& state) {
    if (kivGxmInitialize(0x1000000) != 0) {
        state.SkipWithError("EGL cannot start");
        return;
    }
    {
        kiv_bench::GlesScene scene(
            kWidth, kHeight,
            "layout(location = 0) in vec4 in_pos;\nuniform mat4 MVP;\nuniform vec4 Color;\n"
            "out vec2 v_uv;\nout vec4 v_color;\n"
            "void main() { gl_Position = MVP * vec4(in_pos.xy, 0.0, 1.0); v_uv = in_pos.zw; "
            "v_color = Color; }\n",
            "uniform highp sampler2D Tex;\nin vec2 v_uv;\nin vec4 v_color;\n"
            "layout(location = 0) out vec4 o;\nvoid main() { o = texture(Tex, v_uv) * v_color; "
            "}\n");
        const GLint mvp = scene.Uniform("MVP"), colour = scene.Uniform("Color");
        const auto texels = Texels();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexture, kTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        // Only level 0 is uploaded, and the default minifying filter needs mipmaps. Without this
        // line the texture would be incomplete and would not sample its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const float c[4] = {1, 1, 1, 1};
        const float sx = 2.0f / kWidth, sy = 2.0f / kHeight;
        // Column by column, as GL reads it: scale by 2 / size, then shift by -1. Thus x = 0
        // becomes -1, x = 24 becomes 0.05 - 1 = -0.95 and x = 960 becomes 1.
        const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        for (auto _ : state) {
            scene.BeginFrame();
            glBindTexture(GL_TEXTURE_2D, texture);
            for (int i = 0; i < kPlanes; ++i) {
                const float x = PlaneX(i), y = PlaneY(i);
                // Corners at 20 and 10 pixels from the centre, matching the 40 by 20 planes of
                // BM_Planes. Plane 0, centred on (24, 20), spans 4 to 44 and 10 to 30.
                const Vertex quad[4] = {{x - 20, y + 10, 0, 0},
                                        {x - 20, y - 10, 0, 1},
                                        {x + 20, y + 10, 1, 0},
                                        {x + 20, y - 10, 1, 1}};
                // Neither value changes between quads, yet both are set again for each one, so the
                // reference also pays for a uniform update per plane.
                glUniformMatrix4fv(mvp, 1, GL_FALSE, m);
                glUniform4fv(colour, 1, c);
                scene.DrawQuad(quad, sizeof(Vertex), 4);
            }
            scene.Submit();
        }
        // Deleted while the scene still exists; the scene itself goes at the end of the block,
        // before the GPU library is terminated.
        glDeleteTextures(1, &texture);
    }
    kivGxmTerminate();
}

BENCHMARK(BM_Planes)->Name("planes_960x544/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGlesPlanes)
    ->Name("planes_960x544/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Frames are shown as fast as they are made, without a window.
    setenv("KIV_VBLANK", "virtual", 0);
    // The last argument 0 keeps a value that is already in the environment, so a caller can choose
    // another display. It must be set before RunWithRatios, since the benchmarks start the
    // graphics inside that call.
    setenv("KIV_DISPLAY", "headless", 0);
    return kiv_bench::RunWithRatios(argc, argv);
}
