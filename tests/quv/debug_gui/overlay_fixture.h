// A started GPU layer drawing into a 960 x 544 target, with the mouse driven frame by frame,
// for the debug GUI's window and widget tests.
#pragma once

#include <memory>

#include "../graphics/gpu_fixture.h"
#include "common/frame_count.h"
#include "debug_gui/debug_font.h"
#include "misc/inputdevice/keyboard_mouse.h"

namespace quv_graphics_test {

class OverlayTest : public GpuTest {
protected:
    static constexpr int kW = 960, kH = 544;

    void SetUp() override {
        GpuTest::SetUp();
        target_ = std::make_unique<OffscreenTarget>(kW, kH);
        arl::Gl().Viewport(0, 0, kW, kH);
        *quv::inputdevice::GetMouse() = quv::inputdevice::Mouse();
    }
    void TearDown() override {
        ReleaseSessions();
        quv::graph::debug_gui::Shutdown();
        target_.reset();
        GpuTest::TearDown();
    }
    // Sessions holding GPU objects go before the GPU layer does.
    virtual void ReleaseSessions() = 0;

    // A new frame with the pointer at (x, y) (pixels from the top left) and the left button.
    static void Pointer(float x, int y, bool down) {
        quv::common::internal::IncrFrameCount();
        auto& m = *quv::inputdevice::GetMouse();
        m._x = int(x);
        m._y = y;
        m._buttons[quv::inputdevice::MouseB::LEFT]._down = down;
        m.ButtonSet::update();
    }

    std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace quv_graphics_test
