// Display surfaces: frame-buffer sizes by mode, render targets, presenting pages in order,
// shared-buffer settings and their refusals.
#include <gtest/gtest.h>
#include <kiv/sharedfb.h>
#include <kiv/testing.h>

#include <cmath>
#include <vector>

#include "gpu_fixture.h"
#include "graphics/surface/display_surface.h"

namespace quv_graphics_test {
namespace {

using quv::graph::DisplaySurface;
using quv::graph::SurfacePtr;
namespace gutil = quv::gutil;

class DisplaySurfaceTest : public GpuTest {
protected:
    void SetUp() override {
        ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
        quv::GraphMem::Init(16 * 1024 * 1024, 16 * 1024 * 1024);
        arl::ArlInstance::Initialize({0x200000});
        kivTestResetGxmCounters();
    }
    void TearDown() override {
        arl::Gl().m_begin_data.clear();
        GpuTest::TearDown();
    }
    static SurfacePtr Display(int w, int h, int pages, gutil::FrameBufferMode mode,
                              ImageMode format = ImageMode_RGBA8888) {
        return SurfacePtr(new DisplaySurface(w, h, format, ImageOrder_Linear, pages,
                                             ImageMode_depth32, ImageOrder_Linear, mode));
    }
};

TEST_F(DisplaySurfaceTest, FrameBuffersAreSizedByMode) {
    EXPECT_EQ(quv::graph::Surface::GetPageSize_(quv::graph::Surface::TypeDisplay, 960, 544,
                                                ImageMode_RGBA8888, ImageOrder_Linear, 1, 0, 0),
              2088960);
    SurfacePtr created = Display(960, 544, 2, gutil::FrameBuffer_Shared_Create);
    auto* display = static_cast<DisplaySurface*>(created.get());
    KivSharedFbInfo info{};
    ASSERT_EQ(kivSharedFbGetInfo(DisplaySurface::GetFbId(), &info), 0);
    EXPECT_EQ(info.size, 8388608u);
    KivSharedFbRenderSetting setting{};
    gutil::FrameBufferSharedInfo shared;
    shared.base = &setting;
    ASSERT_EQ(display->GetFbInfo(&shared), 0);
    EXPECT_EQ(static_cast<uint8_t*>(setting.addr_user[0]) - static_cast<uint8_t*>(info.addr),
              6266880);
    EXPECT_EQ(setting.pitch, 960u);
    ASSERT_TRUE(DisplaySurface::GetOffscreen());
    EXPECT_EQ(display->SetFrameBufferMode(gutil::FrameBuffer_Normal), int32_t(0x80AF2206));
    EXPECT_EQ(display->GetFrameBufferMode(), gutil::FrameBuffer_Shared_Create);

    SurfacePtr normal = Display(960, 544, 2, gutil::FrameBuffer_Normal);
    EXPECT_TRUE(normal->IsAllocated());
    EXPECT_EQ(static_cast<DisplaySurface*>(normal.get())->GetFbInfo(&shared), int32_t(0x80AF2203));
    SurfacePtr bgra = Display(64, 64, 2, gutil::FrameBuffer_Normal, ImageMode_BGRA8888);
    EXPECT_EQ(bgra->InitRenderTarget(), int32_t(0x80AF2201));
}

TEST_F(DisplaySurfaceTest, AHundredFramesAreShownInOrderAndSwapReturnsOnceShown) {
    SurfacePtr s = Display(960, 544, 2, gutil::FrameBuffer_Normal);
    auto* display = static_cast<DisplaySurface*>(s.get());
    ASSERT_EQ(display->InitRenderTarget(), 0);
    arl::ArlInstance& gl = arl::Gl();
    gl.SetSceneData(s);
    std::vector<uint8_t> frame(960 * 544 * 4);
    for (int i = 1; i <= 100; ++i) {
        const int page = s->GetActivePage();
        gl.ClearColor({float(i % 2), float(i) / 100.0f, 0, 1});
        gl.Clear(4);
        display->Swap();
        EXPECT_EQ(display->ShownCount(), uint64_t(i));
        EXPECT_NE(s->GetActivePage(), page);
        if (i % 25 != 0) continue;
        uint32_t w = 0, h = 0;
        ASSERT_EQ(kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h), 0);
        ASSERT_EQ(w, 960u);
        EXPECT_TRUE(PixelNear(&frame[(272 * 960 + 480) * 4],
                              {uint8_t(i % 2 ? 255 : 0), uint8_t(std::lround(i * 2.55)), 0, 255},
                              1));
    }
    SurfacePtr one = Display(64, 64, 1, gutil::FrameBuffer_Normal);
    ASSERT_EQ(one->InitRenderTarget(), 0);
    EXPECT_NE(static_cast<DisplaySurface*>(one.get())->m_display_queue, nullptr);
}

TEST_F(DisplaySurfaceTest, SharedModesTakeOnlyValidSettingsAndSwapQueuesNothing) {
    SurfacePtr shell = Display(960, 544, 2, gutil::FrameBuffer_Shared_Create);
    ASSERT_EQ(shell->InitRenderTarget(), 0);
    SurfacePtr s = Display(960, 544, 2, gutil::FrameBuffer_Shared_Share);
    auto* display = static_cast<DisplaySurface*>(s.get());
    ASSERT_EQ(display->InitRenderTarget(), 0);
    EXPECT_EQ(display->Begin(), int32_t(0x80AF2207));  // no setting for the frame
    KivSharedFbRenderSetting setting{};
    gutil::FrameBufferSharedInfo shared;
    shared.base = &setting;
    ASSERT_EQ(static_cast<DisplaySurface*>(shell.get())->GetFbInfo(&shared), 0);
    struct Row {
        uint32_t key, width;
        int begin;
    };
    for (const Row& row :
         {Row{0, 960, int(0x80AF2207)}, Row{3, 960, int(0x80AF2207)}, Row{1, 0, int(0x80AF2207)},
          Row{1, 4096, int(0x80AF2207)}, Row{2, 960, 0}}) {
        SCOPED_TRACE(::testing::Message() << row.key << " " << row.width);
        KivSharedFbRenderSetting given = setting;
        given.sync_obj_key = row.key;
        given.width = row.width;
        gutil::FrameBufferSharedInfo info;
        info.base = &given;
        display->SetVolatileFbInfo(&info);
        EXPECT_EQ(display->Begin(), row.begin);
        if (row.begin == 0) {
            EXPECT_EQ(display->End(), 0);
        }
    }
    const uint64_t shown = display->ShownCount();
    display->Swap();
    EXPECT_EQ(display->ShownCount(), shown);

    // Each surface gives back its own hold on the buffer: the sharer closes what it opened, and
    // the creator, gone last, deletes what it created, so that it can be created again.
    s = nullptr;
    shell = nullptr;
    SurfacePtr again = Display(960, 544, 2, gutil::FrameBuffer_Shared_Create);
    KivSharedFbInfo info{};
    EXPECT_EQ(kivSharedFbGetInfo(DisplaySurface::GetFbId(), &info), 0);
}

// Each mode's Swap ends with the surfaces' end-of-frame pass.
TEST_F(DisplaySurfaceTest, EverySwapRunsTheEndOfFramePass) {
    std::vector<unsigned char> memory(1 << 16);
    quv::graph::SurfacePool pool(memory.data(), memory.size(), "Frame");
    for (gutil::FrameBufferMode mode : {gutil::FrameBuffer_Normal, gutil::FrameBuffer_Given}) {
        SCOPED_TRACE(int(mode));
        SurfacePtr s = Display(64, 32, 2, mode);
        ASSERT_EQ(s->InitRenderTarget(), 0);
        SurfacePtr texture(
            new quv::graph::Surface(&pool, 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
        ASSERT_EQ(texture->Texturize(0, 0, 0, 1, 1), 0);
        s->Swap();
        EXPECT_EQ(texture->m_mem_class, quv::graph::Surface::Permanent);
        s->Swap();
        EXPECT_EQ(texture->m_mem_class, quv::graph::Surface::Unallocated);
    }
}

}  // namespace
}  // namespace quv_graphics_test
