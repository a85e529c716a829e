// The overlay's six program wrappers: paths, embedded sizes, stages and samplers; pixels
// of the helpers and charts pairs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../graphics/gpu_fixture.h"
#include "cg/debug_gui/charts_fp.h"
#include "cg/debug_gui/charts_vp.h"
#include "cg/debug_gui/debug_gui_fp.h"
#include "cg/debug_gui/debug_gui_vp.h"
#include "cg/debug_gui/helpers_fp.h"
#include "cg/debug_gui/helpers_vp.h"
#include "graphics/arl/gxm/shader_object.h"

namespace quv_graphics_test {
namespace {

using E = arl::EmptyBaseClass;
using quv::math::v4;

struct Row {
    std::string path;
    size_t samplers;
    uint8_t stage;  // byte 7 of the binary: 0 vertex, 1 fragment
};

template <class W>
void Check(const Row& row) {
    SCOPED_TRACE(row.path);
    W w;
    EXPECT_EQ(w.get_path(), row.path);
    const unsigned char* data = w.get_embedded_data_start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "CGO\0", 4), 0);
    EXPECT_EQ(data[7], row.stage);
    uint32_t length;
    std::memcpy(&length, data + 12, 4);
    EXPECT_EQ(w.get_embedded_data_size(), (length + 3) / 4 * 4);
    arl::ShaderParameter<arl::TextureRef>* out[8] = {};
    EXPECT_EQ(w.get_samplers(out, 8), row.samplers);
    if (row.samplers) {
        EXPECT_NE(out[0], nullptr);
    }
}

TEST(OverlayPrograms, WrappersNameTheirProgramsAndSamplers) {
    Check<quv::quv_cg_debug_gui_debug_gui_vp_with_userbase<E>>(
        {"quv/cg/debug_gui/debug_gui.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_debug_gui_fp_with_userbase<E>>(
        {"quv/cg/debug_gui/debug_gui.fp", 1, 1});
    Check<quv::quv_cg_debug_gui_helpers_vp_with_userbase<E>>({"quv/cg/debug_gui/helpers.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_helpers_fp_with_userbase<E>>({"quv/cg/debug_gui/helpers.fp", 1, 1});
    Check<quv::quv_cg_debug_gui_charts_vp_with_userbase<E>>({"quv/cg/debug_gui/charts.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_charts_fp_with_userbase<E>>({"quv/cg/debug_gui/charts.fp", 0, 1});
}

using OverlayProgramsGpu = GpuTest;

// Two quads side by side over a 64 x 64 target, as (x, y, z, w) then (u, v, 0, 0).
arl::VertexArray Halves(arl::ArlInstance& gl) {
    const float v[8][8] = {{-1, -1, 0, 1, 0, 0, 0, 0}, {0, -1, 0, 1, 1, 0, 0, 0},
                           {-1, 1, 0, 1, 0, 1, 0, 0},  {0, 1, 0, 1, 1, 1, 0, 0},
                           {0, -1, 0, 1, 0, 0, 0, 0},  {1, -1, 0, 1, 1, 0, 0, 0},
                           {0, 1, 0, 1, 0, 1, 0, 0},   {1, 1, 0, 1, 1, 1, 0, 0}};
    return arl::VertexArray(
        gl.GetDefaultAllocator(),
        gl.Get(arl::VertexArraySpec::POSITION_4F_TEXCOORD0_4F, arl::SOURCE_INDEX_USHORT), v, 8);
}

// A scene on a 64 x 64 target with `pair` bound over the two halves: `setup(pair)` after the
// pair's set-up and before begin, then `draws(pair)`.
template <class Pair, class Setup, class Draws>
void DrawHalves(Pair& pair, Setup setup, Draws draws) {
    arl::ArlInstance& gl = arl::Gl();
    gl.Viewport(0, 0, 64, 64);
    arl::VertexArray halves = Halves(gl);
    pair.PairInit(gl, halves.m_spec);
    pair.vert().params().MVP(quv::math::matrix::Identity());
    setup(pair);
    gl.m_cached.m_blend_enabled = false;
    gl.BeginScene();
    pair.begin();
    gl.m_enabled_vertex_attributes |= halves.m_spec->m_enabled;
    gl.m_enabled_streams |= 1u;
    kivGxmSetVertexStream(gl.GetRawContext(), 0, halves.Address());
    draws(pair);
    gl.m_enabled_vertex_attributes = 0;
    gl.m_enabled_streams = 0;
    pair.end();
    gl.EndScene(nullptr);
}

void DrawHalf(int first) {
    arl::VertexArray::DrawArrays(arl::Gl(), arl::TRIANGLE_STRIP, first, 4);
}

// The helpers pair: Color times the texel; a texture set before begin is used, and a colour set
// after a draw reaches the next draw only.
TEST_F(OverlayProgramsGpu, HelpersPairMultipliesColourAndTexel) {
    OffscreenTarget target(64, 64);
    arl::TypedShaderPair<quv::quv_cg_debug_gui_helpers_vp_with_userbase<E>,
                         quv::quv_cg_debug_gui_helpers_fp_with_userbase<E>>
        pair;
    DrawHalves(
        pair, [](auto& p) { p.frag().params().Tex(arl::TextureRef(arl::Gl().m_white)); },
        [](auto& p) {
            p.vert().params().Color(v4(1, 0, 0, 1));
            DrawHalf(0);
            p.vert().params().Color(v4(0, 0, 1, 1));
            DrawHalf(4);
        });
    EXPECT_TRUE(PixelNear(target.At(16, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(target.At(48, 32), {0, 0, 255, 255}));
}

// The charts pair: the colour alone; its fragment program has no sampler and no "Color".
TEST_F(OverlayProgramsGpu, ChartsPairDrawsItsColour) {
    OffscreenTarget target(64, 64);
    arl::TypedShaderPair<quv::quv_cg_debug_gui_charts_vp_with_userbase<E>,
                         quv::quv_cg_debug_gui_charts_fp_with_userbase<E>>
        pair;
    DrawHalves(
        pair, [](auto&) {},
        [](auto& p) {
            p.vert().params().Color(v4(0, 1, 0, 1));
            DrawHalf(4);
        });
    EXPECT_TRUE(PixelNear(target.At(48, 32), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace quv_graphics_test
