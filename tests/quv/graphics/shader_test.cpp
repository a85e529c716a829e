// Shader objects over the embedded programs: the stored binaries, input registers, program
// keys and the program map, uniform buffers and sampler values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cg/arl/clear_fp.h"
#include "cg/arl/clear_vp.h"
#include "cg/arl/copy_fp.h"
#include "cg/arl/copy_vp.h"
#include "cg/debug_gui/charts_fp.h"
#include "cg/debug_gui/charts_vp.h"
#include "cg/debug_gui/debug_gui_fp.h"
#include "cg/debug_gui/debug_gui_vp.h"
#include "cg/debug_gui/helpers_fp.h"
#include "cg/debug_gui/helpers_vp.h"
#include "cg/drawobj/basic_image_fp.h"
#include "cg/drawobj/basic_image_vp.h"
#include "cg/drawobj/basic_lighting_image_fp.h"
#include "cg/drawobj/basic_lighting_image_vp.h"
#include "cg/drawobj/basic_lighting_rect_fp.h"
#include "cg/drawobj/basic_lighting_rect_vp.h"
#include "cg/drawobj/basic_rect_fp.h"
#include "cg/drawobj/basic_rect_vp.h"
#include "cg/drawobj/progress_signal_fp.h"
#include "cg/drawobj/progress_signal_lighting_fp.h"
#include "cg/drawobj/progress_signal_lighting_vp.h"
#include "cg/drawobj/progress_signal_vp.h"
#include "gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using ShaderTest = GpuTest;

// Checks one wrapper class against its stored binary, then registers the binary with the patcher,
// so it needs the fixture's running graphics. A failed ASSERT leaves only this helper, and the
// caller goes on to the next program.
template <class W>
void CheckProgram(const char* path, bool fragment, size_t samplers) {
    SCOPED_TRACE(path);
    W wrapper;
    EXPECT_STREQ(wrapper.get_path(), path);
    const unsigned char* data = wrapper.get_embedded_data_start();
    const unsigned stored = wrapper.get_embedded_data_size();
    // The checks below read byte 7 and bytes 12 to 15, so fewer than 16 bytes could not be read.
    ASSERT_GE(stored, 16u);
    // Four bytes are compared, the zero after the letters included.
    EXPECT_EQ(std::memcmp(data, "CGO\0", 4), 0);
    EXPECT_EQ(data[7], fragment ? 1 : 0);
    uint32_t exact;
    // Copied rather than read through a cast, since a byte array need not be aligned for a 32-bit
    // value.
    std::memcpy(&exact, data + 12, 4);
    EXPECT_EQ(stored % 4, 0u);
    // The header holds the exact size and the stored array is padded to a multiple of four: 1001
    // bytes are stored as 1004, while 1000 stay 1000.
    EXPECT_EQ(stored, (exact + 3) / 4 * 4);
    // Cleared first, so that a slot left null means the wrapper filled in no sampler.
    arl::ShaderParameter<arl::TextureRef>* out[8] = {};
    EXPECT_EQ(wrapper.get_samplers(out, 8), samplers);
    EXPECT_EQ(out[0] != nullptr, samplers != 0);
    // The patcher accepts the program: every parameter of the wrapper is found in it.
    arl::ShaderProgram program(fragment ? arl::FRAGMENT_SHADER : arl::VERTEX_SHADER);
    program.SetEmbedded(data, stored);
    program.register_program(path, arl::Gl()._patcher);
    // A raw shader of 0 means registration failed, and the parameter look-up below would have no
    // program to search.
    ASSERT_NE(program.m_raw_shader, 0u);
    // init looks the parameters up through this pointer, so it has to be set first.
    wrapper.m_setup_data.m_registered_shader_ptr = &program;
    wrapper.init();
    if (samplers) {
        EXPECT_EQ(out[0]->m_tex_unit, 0);
    }
}

// Each program is named here by hand, so a new one needs its own line. The last argument is the
// number of samplers: none for vertex programs, and one or none for fragment programs.
TEST_F(ShaderTest, TheEmbeddedProgramsCarryTheirPathsKindsAndPaddedSizes) {
    CheckProgram<quv::quv_cg_arl_clear_vp>("quv/cg/arl/clear.vp", false, 0);
    CheckProgram<quv::quv_cg_arl_clear_fp>("quv/cg/arl/clear.fp", true, 0);
    CheckProgram<quv::quv_cg_arl_copy_vp>("quv/cg/arl/copy.vp", false, 0);
    CheckProgram<quv::quv_cg_arl_copy_fp>("quv/cg/arl/copy.fp", true, 1);
    CheckProgram<quv::quv_cg_drawobj_basic_rect_vp>("quv/cg/drawobj/basic_rect.vp", false, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_rect_fp>("quv/cg/drawobj/basic_rect.fp", true, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_image_vp>("quv/cg/drawobj/basic_image.vp", false, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_image_fp>("quv/cg/drawobj/basic_image.fp", true, 1);
    CheckProgram<quv::quv_cg_drawobj_basic_lighting_rect_vp>(
        "quv/cg/drawobj/basic_lighting_rect.vp", false, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_lighting_rect_fp>(
        "quv/cg/drawobj/basic_lighting_rect.fp", true, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_lighting_image_vp>(
        "quv/cg/drawobj/basic_lighting_image.vp", false, 0);
    CheckProgram<quv::quv_cg_drawobj_basic_lighting_image_fp>(
        "quv/cg/drawobj/basic_lighting_image.fp", true, 1);
    CheckProgram<quv::quv_cg_drawobj_progress_signal_vp>("quv/cg/drawobj/progress_signal.vp", false,
                                                         0);
    CheckProgram<quv::quv_cg_drawobj_progress_signal_fp>("quv/cg/drawobj/progress_signal.fp", true,
                                                         1);
    CheckProgram<quv::quv_cg_drawobj_progress_signal_lighting_vp>(
        "quv/cg/drawobj/progress_signal_lighting.vp", false, 0);
    CheckProgram<quv::quv_cg_drawobj_progress_signal_lighting_fp>(
        "quv/cg/drawobj/progress_signal_lighting.fp", true, 1);
    CheckProgram<quv::quv_cg_debug_gui_debug_gui_vp>("quv/cg/debug_gui/debug_gui.vp", false, 0);
    CheckProgram<quv::quv_cg_debug_gui_debug_gui_fp>("quv/cg/debug_gui/debug_gui.fp", true, 1);
    CheckProgram<quv::quv_cg_debug_gui_helpers_vp>("quv/cg/debug_gui/helpers.vp", false, 0);
    CheckProgram<quv::quv_cg_debug_gui_helpers_fp>("quv/cg/debug_gui/helpers.fp", true, 1);
    CheckProgram<quv::quv_cg_debug_gui_charts_vp>("quv/cg/debug_gui/charts.vp", false, 0);
    CheckProgram<quv::quv_cg_debug_gui_charts_fp>("quv/cg/debug_gui/charts.fp", true, 0);
}

TEST_F(ShaderTest, RegisteringBasicRectReadsTheInputRegistersBySemantic) {
    arl::TypedVertShaderObject<quv::quv_cg_drawobj_basic_rect_vp> vert;
    arl::ArlInstance& gl = arl::Gl();
    // The layout is named by its attributes; the shader has to match them to the program's input
    // registers by meaning, not by position.
    vert.shader().init(
        gl, gl._patcher,
        gl.Get(arl::VertexArraySpec::POSITION_3F_TEXCOORD0_2F_NORMAL_3F, arl::SOURCE_INDEX_USHORT));
    const auto& key = vert.shader().depend();
    const uint32_t* reg = key.m_registered_shader->_reg_index;
    for (unsigned s = 0; s < 12; ++s) {
        SCOPED_TRACE(s);
        // Registers are numbered by component, four to an input, so the three inputs start at 0, 4
        // and 8. The other semantics are absent and hold all ones.
        const uint32_t want = s == 0 ? 0 : s == 1 ? 4 : s == 3 ? 8 : 0xFFFFFFFF;
        EXPECT_EQ(reg[s], want);
    }
    // Position, texture coordinate and normal in layout order, one stream of 32 bytes.
    ASSERT_EQ(key.m_num_attribs, 3u);
    // The texture coordinate comes second in the vertex but goes to register 8, and the normal
    // comes third but goes to register 4. A mapping by order alone would swap them.
    EXPECT_EQ(key.m_raw_attribs[1].regIndex, 8);
    EXPECT_EQ(key.m_raw_attribs[2].regIndex, 4);
    // The position takes 12 bytes and the texture coordinate 8, so the normal starts at 20; its
    // own 12 bytes make the stride 32.
    EXPECT_EQ(key.m_raw_attribs[2].offset, 20);
    ASSERT_EQ(key.m_num_streams, 1u);
    EXPECT_EQ(key.m_raw_streams[0].stride, 32);
}

TEST(ShaderKeyTest, HashesFollowBlendStateSamplersAndUnits) {
    arl::FragCreateDependency key;
    EXPECT_EQ(key.calcHash(), 0x0010100Fu);
    key.m_num_samplers = 1;
    key.m_samplers[0] = {0x0C000000u, -1};
    // The sampler's format and unit are both XORed in. Unit -1 is all ones and flips every bit, so
    // the hash becomes 0xF3EFEFF0.
    EXPECT_EQ(key.calcHash(), 0x0010100Fu ^ 0x0C000000u ^ 0xFFFFFFFFu);
    arl::VertCreateDependency vert;
    EXPECT_EQ(vert.calcHash(), 0u);
}

TEST_F(ShaderTest, TheProgramMapKeysOnTheWholeBlendAndSamplerState) {
    arl::ArlInstance& gl = arl::Gl();
    arl::TypedFragShaderObject<quv::quv_cg_drawobj_basic_image_fp> frag;
    frag.shader().init(gl, gl._patcher);
    auto texture = [&](ImageMode mode) {
        quv::common::SharedPtr<arl::Texture2D> tex(new arl::Texture2D(gl.GetDefaultAllocator()));
        tex->allocBuffer2D({{4, 4}, mode, 1}, {});
        return tex;
    };
    auto rgba = texture(ImageMode_RGBA8888), bgra = texture(ImageMode_BGRA8888);
    // Sets a blend state and a texture, then returns the program that begin chose for them. The
    // low four bits of src are the source factor and the rest the function: 0x24 gives colorSrc 4
    // and colorFunc 2.
    auto use = [&](bool blend, unsigned src, const quv::common::SharedPtr<arl::Texture2D>& tex) {
        gl.m_cached.m_blend_enabled = blend;
        gl.m_cached.m_blend_info.m_raw.colorSrc = src & 15;
        gl.m_cached.m_blend_info.m_raw.colorFunc = src >> 4;
        frag.params().ColorMap(arl::TextureRef(tex));
        frag.begin();
        // Only the address is used, to tell programs apart; the shader keeps them in its map, so a
        // state seen before gives the same address.
        const auto* program = frag.shader().current().get();
        frag.end();
        return program;
    };
    const auto* first = use(true, 4, rgba);
    EXPECT_NE(use(true, 5, rgba), first);  // blend-only change
    EXPECT_EQ(use(true, 4, rgba), first);  // back to the first state
    EXPECT_EQ(frag.shader().ProgramCount(), 2u);
    // With blending off the functions do not count.
    const auto* off = use(false, 4, rgba);
    EXPECT_EQ(use(false, 0x24, rgba), off);
    EXPECT_EQ(frag.shader().ProgramCount(), 3u);
    // colorSrc 4 with ABGR texels and colorSrc 5 with ARGB texels hash alike (bit 12 of both);
    // the keys differ, so each gets its own program.
    const auto* a = use(true, 4, rgba);
    const auto* b = use(true, 5, bgra);
    EXPECT_NE(a, b);
    // The four are colorSrc 4 and 5 with RGBA, blending off, and colorSrc 5 with BGRA. A map that
    // went by the hash alone would have handed back the first program for the last state.
    EXPECT_EQ(frag.shader().ProgramCount(), 4u);
}

TEST_F(ShaderTest, AFreshUniformBufferIsReservedOnlyAfterADrawAndAMissingParameterOnlyCounts) {
    arl::ArlInstance& gl = arl::Gl();
    arl::TypedShaderPair<quv::quv_cg_drawobj_basic_rect_vp, quv::quv_cg_drawobj_basic_rect_fp> pair;
    pair.PairInit(gl, gl.Get(arl::VertexArraySpec::POSITION_3F, arl::SOURCE_INDEX_USHORT));
    // Reset after the set-up, so that only reserves made from here on are counted.
    kivTestResetGxmCounters();
    pair.vert().params().Color({1, 0, 0, 1});
    EXPECT_EQ(Counters().vertexUniformReserves, 0u);  // not bound: only stored
    // Binding the pair reserves one buffer for each stage, and the colour stored before goes into
    // the vertex one.
    pair.begin();
    EXPECT_EQ(Counters().vertexUniformReserves, 1u);
    EXPECT_EQ(Counters().fragmentUniformReserves, 1u);
    pair.vert().params().Color({0, 1, 0, 1});  // before any draw: same buffer
    EXPECT_EQ(Counters().vertexUniformReserves, 1u);
    arl::VertexArray::DrawArrays(gl, arl::TRIANGLES, 0, 3);
    // The draw just issued may still read its buffer, so a new value needs a fresh one. Only a
    // vertex parameter changed, so the fragment count stays at 1.
    pair.vert().params().Color({0, 0, 1, 1});  // the drawn buffer is left alone
    EXPECT_EQ(Counters().vertexUniformReserves, 2u);
    EXPECT_EQ(Counters().fragmentUniformReserves, 1u);
    pair.end();

    arl::ShaderParameter<quv::math::v4> missing(pair.vert().params().m_setup_data);
    // The program has no such uniform, so the parameter stays without a raw handle; set and setup
    // then do nothing but raise the count once.
    missing.init("NoSuchUniform", -2, 0);
    EXPECT_EQ(missing.m_raw_param, nullptr);
    missing.set({1, 1, 1, 1});
    missing.setup();
    EXPECT_EQ(missing.m_unused_warn_count, 1u);
}

TEST_F(ShaderTest, ASamplerKeepsItsTextureAndKeysItsFormat) {
    arl::ArlInstance& gl = arl::Gl();
    arl::TypedFragShaderObject<quv::quv_cg_drawobj_basic_image_fp> frag;
    frag.shader().init(gl, gl._patcher);
    arl::SamplerInfo info;
    frag.params()._ColorMap.GetSamplerInfo(info);
    // Even with no texture bound the sampler reports a format of its own, and init has already
    // given it unit 0.
    EXPECT_EQ(info.m_format, 0x5000u);  // nothing bound
    EXPECT_EQ(info.m_tex_unit, 0);
    frag.params().ColorMap(arl::TextureRef(gl.m_white));
    // The sampler holds the same texture object it was given, not a copy of it.
    EXPECT_EQ(frag.params()._ColorMap._value._tex.get(), gl.m_white.get());
    frag.params()._ColorMap.GetSamplerInfo(info);
    // The format now follows the bound texture. It is part of the key that picks the program, so a
    // change of texture format can change the program.
    EXPECT_EQ(info.m_format, 0x0C000000u);
}

}  // namespace
}  // namespace quv_graphics_test
