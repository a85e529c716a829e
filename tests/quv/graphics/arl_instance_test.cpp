// The GPU layer instance: ring sizes, start-up state, built-in index arrays, default textures
// and the viewport and frame-buffer stacks.
#include <gtest/gtest.h>
#include <kiv/gxm.h>

#include "gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using quv::graph::arl::CHECK_FLAG_ARL_INITIALIZE;
using quv::graph::arl::CHECK_FLAG_KIVGXMSERVICESINIT;

TEST(ArlInstanceRingsTest, DisplayListSizeIsSplitAmongTheRingsAndSmallSizesFallBack) {
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    quv::GraphMem::Init(8 * 1024 * 1024, 0);
    struct Row {
        int32_t size;
        uint32_t vertex, fragment;
    };
    // Below 0x30000 the vertex ring would wrap; the layer uses 0x200000 instead.
    const Row rows[] = {{0x100000, 0x9C000, 0x40000},
                        {0x200000, 0x15C000, 0x80000},
                        {0, 0x15C000, 0x80000},
                        {0x2FFFF, 0x15C000, 0x80000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        arl::ArlInstance::Initialize({row.size});
        const KivGxmContextParams& p = arl::Gl().m_context_params;
        EXPECT_EQ(p.vdmRingBufferSize, 0x20000u);
        EXPECT_EQ(p.vertexRingBufferSize, row.vertex);
        EXPECT_EQ(p.fragmentRingBufferSize, row.fragment);
        EXPECT_EQ(p.fragmentUsseRingBufferSize, 0x4000u);
        EXPECT_EQ(p.notificationRegionSize, 64u);
        EXPECT_NE(arl::Gl().GetRawContext(), nullptr);
        arl::ArlInstance::Finalize();
    }
    quv::GraphMem::Exit();
    kivGxmTerminate();
}

using ArlInstanceTest = GpuTest;

TEST_F(ArlInstanceTest, InitCheckBitIsSetOnlyWhileInitialisedAndLeavesTheServicesBit) {
    auto& flags = arl::GetTemporaryInitCheckFlag();
    EXPECT_TRUE(flags.IsSet(CHECK_FLAG_ARL_INITIALIZE));
    const bool services = flags.IsSet(CHECK_FLAG_KIVGXMSERVICESINIT);
    arl::ArlInstance::Finalize();
    EXPECT_FALSE(flags.IsSet(CHECK_FLAG_ARL_INITIALIZE));
    EXPECT_EQ(flags.IsSet(CHECK_FLAG_KIVGXMSERVICESINIT), services);
    arl::ArlInstance::Initialize({0x200000});
}

TEST_F(ArlInstanceTest, IndexArraysHoldTheIdentityAndOneLineAGroup) {
    const auto* identity =
        static_cast<const uint16_t*>(arl::Gl().get_default_index_array()->Address());
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity[0], 0);
    EXPECT_EQ(identity[65535], 65535);
    const auto* lines = static_cast<const uint16_t*>(arl::Gl().get_line_index_array()->Address());
    ASSERT_NE(lines, nullptr);
    struct Row {
        unsigned group;
        uint16_t words[4];
    };
    const Row rows[] = {
        {0, {0, 1, 2, 0x100}}, {1, {2, 3, 0, 0x100}}, {32767, {65534, 65535, 0, 0x100}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[4 * row.group + i], row.words[i]);
    }
}

TEST_F(ArlInstanceTest, DefaultTexturesAreRemadeOnTheDebugAllocator) {
    arl::ArlInstance& gl = arl::Gl();
    ASSERT_TRUE(gl.m_white && gl.m_blue && gl.m_noise64);
    // White and blue 16 x 16 and noise 64 x 64, four bytes a texel, all on "debug" now.
    EXPECT_EQ(gl._debug_vram_allocator->m_total_allocated, 2u * 16 * 16 * 4 + 64u * 64 * 4);
    const auto* white = static_cast<const uint32_t*>(gl.m_white->Address());
    const auto* blue = static_cast<const uint8_t*>(gl.m_blue->Address());
    EXPECT_EQ(white[0], 0xFFFFFFFFu);
    EXPECT_EQ(blue[0], 0xFF);
    EXPECT_EQ(blue[1], 0);
    const auto* noise = static_cast<const uint8_t*>(gl.m_noise64->Address());
    EXPECT_EQ(noise[0], 0);
    EXPECT_EQ(noise[1], 16);
    EXPECT_EQ(noise[2], 96);
    EXPECT_EQ(noise[3], 183);
    for (int i = 0; i < 64 * 64 * 4; ++i) ASSERT_NE(noise[i], 255) << "byte " << i;
    gl.finalize();
    EXPECT_FALSE(gl.m_white || gl.m_blue || gl.m_noise64);
    gl.initialize({0x200000});
}

TEST_F(ArlInstanceTest, ViewportStackKeepsSixEntriesAndItsLast) {
    arl::ArlInstance& gl = arl::Gl();
    gl.Viewport(0, 0, 960, 544);
    gl.Scissor(10, 20, 100, 50);
    for (int i = 0; i < 6; ++i) gl.PushViewport();
    EXPECT_EQ(gl._stack.size(), 6u);
    gl.Viewport(1, 2, 3, 4);
    for (int i = 0; i < 6; ++i) gl.PopViewport();
    EXPECT_EQ(gl._stack.size(), 1u);
    EXPECT_EQ(gl.get_viewport(), (quv::graph::ViewportObj{0, 0, 960, 544}));
    EXPECT_EQ(gl.get_scissor(), (quv::graph::ViewportObj{10, 20, 100, 50}));
}

TEST_F(ArlInstanceTest, FrameBufferStackBindsTheInstanceTargetAndStopsAtEight) {
    arl::ArlInstance& gl = arl::Gl();
    arl::FrameBufferObject fbo;
    gl.m_fbo.Push();
    gl.m_fbo.Bind(&fbo);
    EXPECT_EQ(gl.m_begin_data.m_fbo, &fbo);
    gl.m_fbo.Pop();
    EXPECT_EQ(gl.m_fbo.Size(), 1u);
    EXPECT_EQ(gl.m_begin_data.m_fbo, nullptr);
    for (int i = 0; i < 9; ++i) gl.m_fbo.Push();
    EXPECT_EQ(gl.m_fbo.Size(), 8u);
    for (int i = 0; i < 9; ++i) gl.m_fbo.Pop();
    EXPECT_EQ(gl.m_fbo.Size(), 1u);
}

}  // namespace
}  // namespace quv_graphics_test
