// The touch magnifier: hold detection, texture coordinates that follow the finger, and the
// framed copy drawn once held.
#include "debug_gui/debug_gui_zoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "debug_gui/debug_gui_session.h"
#include "graphics/surface/screen_surface.h"

namespace {

namespace dg = quv::graph::debug_gui;
using quv::inputdevice::Mouse;
using quv::math::v2;
using quv::math::v4;

// Frames of a held finger moving by (dx, dy) a frame; whether the magnifier shows after them.
bool Hold(dg::ZoomHold& hold, Mouse& m, int frames, int dx, int dy) {
    bool showing = false;
    for (int i = 0; i < frames; ++i) {
        m._x += dx;
        m._y += dy;
        m._buttons[quv::inputdevice::MouseB::LEFT]._down = true;
        m.ButtonSet::update();
        m.track();
        showing = hold.update(m);
    }
    return showing;
}

TEST(ZoomHold, ShowsAfterAStillHoldAndMovementRestartsTheWaitOnlyBefore) {
    const struct {
        const char* what;
        int dx, dy;  // a frame, before the magnifier shows
        bool shows;
    } rows[] = {{"still", 0, 0, true},   {"1 right", 1, 0, true}, {"2 right", 2, 0, false},
                {"2 down", 0, 2, false}, {"left", -30, 0, true},  {"up", 0, -30, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        dg::ZoomHold hold;
        Mouse m;
        m._x = m._y = 100;
        EXPECT_FALSE(Hold(hold, m, 80, r.dx, r.dy));
        EXPECT_EQ(Hold(hold, m, 12, r.dx, r.dy), r.shows);
    }
    // Once it shows, movement no longer stops it; lifting the finger does at once.
    dg::ZoomHold hold;
    Mouse m;
    ASSERT_TRUE(Hold(hold, m, 92, 0, 0));
    EXPECT_TRUE(Hold(hold, m, 5, 40, 40));
    m._buttons[quv::inputdevice::MouseB::LEFT]._down = false;
    m.ButtonSet::update();
    EXPECT_FALSE(hold.update(m));
    EXPECT_EQ(hold.hold_time, 0.0f);
}

TEST(ZoomTexcoords, SquareAroundThePointer) {
    v4 uv[6];
    dg::ZoomTexcoords(v2(0, 0), v2(960, 544), uv);  // the top-left corner
    EXPECT_NEAR(uv[0].extract_x(), -0.07f, 1e-6);
    EXPECT_NEAR(uv[0].extract_y(), 0.93f, 1e-6);
    EXPECT_NEAR(uv[5].extract_x(), 0.07f, 1e-6);
    EXPECT_NEAR(uv[5].extract_y(), 1.07f, 1e-6);
    dg::ZoomTexcoords(v2(480, 136), v2(960, 544), uv);
    EXPECT_NEAR(uv[1].extract_x(), 0.57f, 1e-6);  // vertex 2: texture (1, 0)
    EXPECT_NEAR(uv[1].extract_y(), 0.68f, 1e-6);
    EXPECT_EQ(uv[1].extract_w(), 1.0f);
}

}  // namespace

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::inputdevice::Mouse;

// The magnifier over a 64 x 32 screen surface of two pages.
class EnableZoomTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        pool_ = std::make_unique<quv::graph::SurfacePool>(memory_.data(), memory_.size(), "Zoom");
        screen_ = quv::graph::SurfacePtr(new quv::graph::ScreenSurface(
            pool_.get(), 64, 32, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear));
        ASSERT_EQ(static_cast<quv::graph::ScreenSurface*>(screen_.get())->InitRenderTarget(), 0);
        arl::Gl().SetSceneData(screen_);
        *quv::inputdevice::GetMouse() = Mouse();
    }
    void TearDown() override {
        quv::graph::DestroyDebugGui();
        arl::Gl().m_begin_data.clear();
        screen_ = {};
        pool_.reset();
        GpuTest::TearDown();
    }
    // One frame of a finger held at (x, y); the draws the magnifier made in it.
    static unsigned HeldFrame(int x, int y) {
        Mouse& m = *quv::inputdevice::GetMouse();
        m._x = x;
        m._y = y;
        m._buttons[quv::inputdevice::MouseB::LEFT]._down = true;
        m.ButtonSet::update();
        m.track();
        kivTestResetGxmCounters();
        dg::EnableZoom();
        return Counters().draws;
    }

    std::vector<unsigned char> memory_ = std::vector<unsigned char>(8 << 20);
    std::unique_ptr<quv::graph::SurfacePool> pool_;
    quv::graph::SurfacePtr screen_;
};

TEST_F(EnableZoomTest, DrawsFrameThenImageOnceHeldAndAgainAfterDestroy) {
    for (int i = 0; i < 89; ++i) ASSERT_EQ(HeldFrame(20, 10), 0u) << i;
    unsigned draws = 0;
    for (int i = 0; i < 3 && draws == 0; ++i) draws = HeldFrame(20, 10);
    ASSERT_GE(draws, 2u);  // the copy may draw too; then the frame and the image
    EXPECT_EQ(Counters().lastPrimitive, uint32_t(arl::TRIANGLES));
    EXPECT_EQ(Counters().lastIndexCount, 6u);
    EXPECT_EQ(HeldFrame(40, 20), draws);  // it follows the finger
    quv::graph::DestroyDebugGui();
    EXPECT_EQ(HeldFrame(40, 20), draws);  // its objects are made again
    auto& m = *quv::inputdevice::GetMouse();
    m._buttons[quv::inputdevice::MouseB::LEFT]._down = false;
    m.ButtonSet::update();
    kivTestResetGxmCounters();
    dg::EnableZoom();
    EXPECT_EQ(Counters().draws, 0u);
}

}  // namespace
}  // namespace quv_graphics_test
