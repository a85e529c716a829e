// A started GPU layer over graphics memory, and 64 x 64 (or other) off-screen targets whose
// pixels the tests read back from texture memory after a scene.
#pragma once

#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/testing.h>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"

namespace quv_graphics_test {

namespace arl = quv::graph::arl;

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
        quv::GraphMem::Init(16 * 1024 * 1024, 0);
        arl::ArlInstance::Initialize({0x200000});
        kivTestResetGxmCounters();
    }
    void TearDown() override {
        arl::ArlInstance::Finalize();
        quv::GraphMem::Exit();
        kivGxmTerminate();
    }
    static KivTestGxmCounters Counters() {
        KivTestGxmCounters c{};
        kivTestGetGxmCounters(&c);
        return c;
    }
};

// An RGBA8888 texture bound as the colour target of the next scene.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : m_width(width), m_height(height) {
        arl::ArlInstance& gl = arl::Gl();
        m_texture =
            quv::common::SharedPtr<arl::Texture2D>(new arl::Texture2D(gl.GetDefaultAllocator()));
        m_texture->allocBuffer2D({{width, height}, ImageMode_RGBA8888, 1}, {});
        m_fbo.PrepareRenderTarget(width, height);
        m_fbo.AttachTexture(arl::COLOR_ATTACHMENT0, m_texture, 0);
        gl.m_fbo.Push();
        gl.m_fbo.Bind(&m_fbo);
    }
    ~OffscreenTarget() { arl::Gl().m_fbo.Pop(); }

    // Channel bytes R, G, B, A of a pixel, row 0 at the top.
    const uint8_t* At(int x, int y) const {
        const auto* base = static_cast<const uint8_t*>(m_texture->Address());
        const uint32_t stride = m_texture->m_surf_buffer->m_descr.m_stride;
        return base + (size_t(y) * stride + size_t(x)) * 4;
    }
    const quv::common::SharedPtr<arl::Texture2D>& texture() const { return m_texture; }

private:
    int m_width, m_height;
    quv::common::SharedPtr<arl::Texture2D> m_texture;
    arl::FrameBufferObject m_fbo;
};

// Each channel within `tolerance` of the expected bytes.
inline ::testing::AssertionResult PixelNear(const uint8_t* got, const uint8_t (&want)[4],
                                            int tolerance = 2) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(got[i]) - int(want[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2]) << ", "
                   << int(got[3]) << ") want (" << int(want[0]) << ", " << int(want[1]) << ", "
                   << int(want[2]) << ", " << int(want[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace quv_graphics_test
