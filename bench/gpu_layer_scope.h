// The framework side of the GPU benchmarks: the GPU library and layer started for a scope,
// and an RGBA texture bound as the colour target of the scenes that follow.
#pragma once

#include <benchmark/benchmark.h>
#include <kiv/gxm.h>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"

namespace kiv_bench {

class GpuLayerScope {
public:
    GpuLayerScope() : m_ok(kivGxmInitialize(0x1000000) == 0) {
        if (!m_ok) return;
        quv::GraphMem::Init(32 * 1024 * 1024, 0);
        quv::graph::arl::ArlInstance::Initialize({0x200000});
    }
    ~GpuLayerScope() {
        if (!m_ok) return;
        quv::graph::arl::ArlInstance::Finalize();
        quv::GraphMem::Exit();
        kivGxmTerminate();
    }
    GpuLayerScope(const GpuLayerScope&) = delete;
    GpuLayerScope& operator=(const GpuLayerScope&) = delete;
    bool ok() const { return m_ok; }
    // Whether the benchmark can run; if not, it is marked skipped with the reason.
    bool StartedFor(benchmark::State& state) const {
        if (!m_ok) state.SkipWithError("the GPU library cannot start");
        return m_ok;
    }

private:
    bool m_ok;
};

class TextureTarget {
public:
    TextureTarget(int width, int height) {
        namespace arl = quv::graph::arl;
        arl::ArlInstance& gl = arl::Gl();
        m_texture =
            quv::common::SharedPtr<arl::Texture2D>(new arl::Texture2D(gl.GetDefaultAllocator()));
        m_texture->allocBuffer2D({{width, height}, ImageMode_RGBA8888, 1}, {});
        m_fbo.PrepareRenderTarget(width, height);
        m_fbo.AttachTexture(arl::COLOR_ATTACHMENT0, m_texture, 0);
        gl.m_fbo.Push();
        gl.m_fbo.Bind(&m_fbo);
        gl.Viewport(0, 0, width, height);
    }
    ~TextureTarget() { quv::graph::arl::Gl().m_fbo.Pop(); }
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;
    uint8_t FirstByte() const { return static_cast<const uint8_t*>(m_texture->Address())[0]; }

private:
    quv::common::SharedPtr<quv::graph::arl::Texture2D> m_texture;
    quv::graph::arl::FrameBufferObject m_fbo;
};

}  // namespace kiv_bench
