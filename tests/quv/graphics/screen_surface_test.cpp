// Screen surfaces as scene targets: set-up, conversions, clips from the viewport and scissor,
// frame-buffer queries, and rendered pixels in the page memory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gpu_fixture.h"
#include "graphics/surface/screen_surface.h"

namespace quv_graphics_test {
namespace {

using quv::graph::ScreenSurface;
using quv::graph::SurfacePtr;

// Gives each test a surface pool in its own memory on top of the running graphics.
class ScreenSurfaceTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        m_pool =
            std::make_unique<quv::graph::SurfacePool>(m_memory.data(), m_memory.size(), "Screen");
    }
    // The scene data is cleared before the pool goes, because it may still refer to a surface made
    // from that pool. The base class shuts down last, as it was set up first.
    void TearDown() override {
        arl::Gl().m_begin_data.clear();
        m_pool.reset();
        GpuTest::TearDown();
    }
    SurfacePtr Screen(int width, int height, ImageMode mode, int pages) {
        return SurfacePtr(new ScreenSurface(m_pool.get(), width, height, mode, ImageOrder_Linear,
                                            pages, ImageMode_depth32, ImageOrder_Linear));
    }

    // Declared before the pool, so that it is destroyed after the pool that works in it.
    std::vector<unsigned char> m_memory = std::vector<unsigned char>(8 << 20);
    std::unique_ptr<quv::graph::SurfacePool> m_pool;
};

TEST_F(ScreenSurfaceTest, SetUpAndConversions) {
    SurfacePtr bgra = Screen(64, 64, ImageMode_BGRA8888, 1);
    auto* screen = static_cast<ScreenSurface*>(bgra.get());
    // A BGRA screen is turned down as a render target: the call returns an error and leaves the
    // target null.
    EXPECT_EQ(screen->InitRenderTarget(), int32_t(0x80AF2201));
    EXPECT_EQ(screen->m_render_target, nullptr);
    SurfacePtr two = Screen(64, 64, ImageMode_RGBA8888, 2);
    // With two pages rendering starts on page 1, and Swap moves it to page 0. The frame-buffer
    // copy test below relies on this order.
    EXPECT_EQ(two->GetActivePage(), 1);
    two->Swap();
    EXPECT_EQ(two->GetActivePage(), 0);
    EXPECT_EQ(ScreenSurface::ConvertColorSurfaceOrder(ImageOrder_NONE), 0xFFFFFFFFu);
    // 960 * 544 * 4 bytes = 2088960, with no padding at this width.
    EXPECT_EQ(ScreenSurface::GetDepthSize(960, 544, ImageMode_depth32, ImageOrder_Linear),
              2088960u);
    EXPECT_EQ(two->BeginScene(), 0);  // a screen surface takes scenes; a texture does not
    EXPECT_EQ(two->EndScene(), 0);
    SurfacePtr texture(
        new quv::graph::Surface(m_pool.get(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    EXPECT_EQ(texture->BeginScene(), int32_t(0x80AF2201));
}

TEST_F(ScreenSurfaceTest, ViewportAndScissorClipThePageFromTheTop) {
    SurfacePtr s = Screen(960, 544, ImageMode_RGBA8888, 1);
    auto* screen = static_cast<ScreenSurface*>(s.get());
    ASSERT_EQ(screen->InitRenderTarget(), 0);
    arl::ArlInstance& gl = arl::Gl();
    gl.SetSceneData(s);
    // The same record is read again after each call, so Viewport and Scissor have to update the
    // surface's own record in place.
    const KivGxmColorSurface* record = screen->GetRawColorSurface(0);
    gl.Viewport(0, 0, 960, 544);
    EXPECT_EQ(record->clipMinX, 0u);
    EXPECT_EQ(record->clipMinY, 0u);
    EXPECT_EQ(record->clipMaxX, 960u);
    EXPECT_EQ(record->clipMaxY, 544u);
    // The scissor counts y from the bottom and the page from the top: 544 - (20 + 50) = 474 and
    // 544 - 20 = 524. The maximum is exclusive, so x runs from 10 to 10 + 100 = 110.
    gl.Scissor(10, 20, 100, 50);
    EXPECT_EQ(record->clipMinX, 10u);
    EXPECT_EQ(record->clipMinY, 474u);
    EXPECT_EQ(record->clipMaxX, 110u);
    EXPECT_EQ(record->clipMaxY, 524u);
    EXPECT_EQ(gl.GetFrameBufferSize()._x, 960);
    EXPECT_EQ(gl.GetFrameBufferInternalSize()._x, 960);
    EXPECT_EQ(gl.GetFrameBufferFormat(), ImageMode_RGBA8888);
    EXPECT_EQ(gl.GetFrameBufferSurfaceFlags().Bits(), 0x2600u);
}

TEST_F(ScreenSurfaceTest, QueriesWithoutASceneSurfaceOrPixelSizeGiveZeros) {
    arl::ArlInstance& gl = arl::Gl();
    EXPECT_EQ(gl.GetFrameBufferSize()._x, 0);
    EXPECT_EQ(gl.GetFrameBufferInternalSize()._y, 0);
    EXPECT_EQ(gl.GetFrameBufferSurfaceFlags().Bits(), 0u);
    // DXT1 packs 4 x 4 pixels into 8 bytes, half a byte a pixel, so there is no whole pixel size
    // to work out the internal width from. The flags are still reported.
    gl.SetSceneData(SurfacePtr(
        new quv::graph::Surface(m_pool.get(), 8, 8, ImageMode_DXT1, ImageOrder_Swizzle)));
    EXPECT_EQ(gl.GetFrameBufferInternalSize()._x, 0);
    EXPECT_EQ(gl.GetFrameBufferSurfaceFlags().Bits(), 0x3200u);
}

TEST_F(ScreenSurfaceTest, AClearReachesThePageMemory) {
    SurfacePtr s = Screen(64, 32, ImageMode_RGBA8888, 1);
    auto* screen = static_cast<ScreenSurface*>(s.get());
    ASSERT_EQ(screen->InitRenderTarget(), 0);
    arl::ArlInstance& gl = arl::Gl();
    gl.SetSceneData(s);
    gl.ClearColor({0, 1, 0, 1});
    // The test opens and closes no scene itself, yet one has ended by the time the counter is
    // read: the clear gets a scene of its own.
    gl.Clear(4);
    const uint8_t* page = s->GetPagePtr(0);
    // Row 31, column 63 is the last visible pixel. The surface's stride is in bytes, so only the
    // column is multiplied by 4.
    const uint8_t* last = page + size_t(31) * size_t(s->m_stride) + 63 * 4;
    EXPECT_TRUE(PixelNear(page, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(last, {0, 255, 0, 255}, 0));
    EXPECT_EQ(Counters().scenesEnded, 1u);
}

TEST_F(ScreenSurfaceTest, FrameBufferCopyTakesTheShownPageAtItsOwnPitchAndRestoresTheState) {
    // 100 pixels wide: the pages' pitch is 104 pixels, not a power of two.
    SurfacePtr s = Screen(100, 16, ImageMode_RGBA8888, 2);
    ASSERT_EQ(static_cast<ScreenSurface*>(s.get())->InitRenderTarget(), 0);
    arl::ArlInstance& gl = arl::Gl();
    gl.SetSceneData(s);
    gl.ClearColor({0, 1, 0, 1});
    gl.Clear(4);  // page 1, shown after the swap
    s->Swap();
    gl.ClearColor({1, 0, 0, 1});
    // The two pages get different colours, so a copy of the page being rendered would come out red
    // instead of green.
    gl.Clear(4);  // page 0, being rendered
    // An unusual viewport, so that the check after the copy can tell a restored one from a
    // default.
    gl.Viewport(1, 2, 3, 4);
    // The destination has the frame buffer's internal size, as the overlay's copy has.
    const quv::math::v2i internal = gl.GetFrameBufferInternalSize();
    // The width of 100 is rounded up to a multiple of 8, which gives 104.
    EXPECT_EQ(internal._x, 104);
    quv::common::SharedPtr<arl::Texture2D> copy(new arl::Texture2D(gl.GetDefaultAllocator()));
    copy->allocBuffer2D({internal, ImageMode_RGBA8888, 1}, {});
    // Blending is switched on first to show that the copy leaves it off, along with the depth
    // test. The viewport, the frame-buffer stack and the model stack come back as they were.
    gl.m_cached.m_blend_enabled = true;
    gl.CopyTexImage2D(copy, 0, 0, 0, 104, 16);
    const auto* texels = static_cast<const uint8_t*>(copy->Address());
    const uint32_t stride = copy->m_surf_buffer->m_descr.m_stride;
    EXPECT_TRUE(PixelNear(texels, {0, 255, 0, 255}, 0));  // frame 0 copies page 1
    // Unlike the surface's stride above, this one counts texels, so the whole index is multiplied
    // by 4. Column 99 is the last visible one; columns 100 to 103 are padding.
    EXPECT_TRUE(PixelNear(texels + (15 * stride + 99) * 4, {0, 255, 0, 255}, 0));
    EXPECT_EQ(gl.get_framebuffer_copy()->page_texture(0)->descr().m_size._x, 104);
    EXPECT_FALSE(gl.m_cached.m_blend_enabled);
    EXPECT_FALSE(gl.m_cached.m_depth_test_enabled);
    EXPECT_EQ(gl.get_viewport(), (quv::graph::ViewportObj{1, 2, 3, 4}));
    EXPECT_EQ(gl.m_fbo.Size(), 1u);
    EXPECT_EQ(gl.m_begin_data.m_fbo, nullptr);
    EXPECT_EQ(gl._model.Size(), 1u);
    // The same size again reuses the render target made by the first copy.
    gl.CopyTexImage2D(copy, 0, 0, 0, 104, 16);
    EXPECT_EQ(gl.get_framebuffer_copy()->fbo()->m_render_target_map.size(), 1u);
}

}  // namespace
}  // namespace quv_graphics_test
