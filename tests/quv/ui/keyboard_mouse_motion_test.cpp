// The touch-emulated mouse, the unfed keyboard and the motion sensor over the host devices.
#include "misc/inputdevice/keyboard_mouse.h"

#include <gtest/gtest.h>

#include "common/frame_count.h"
#include "host_input.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/motionsensor.h"

namespace {

namespace idev = quv::inputdevice;
using quv_ui_test::HostFrame;

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        idev::InitParam param;
        ASSERT_EQ(idev::Init(param), 0);
        quv::common::internal::ResetFrameCount();
    }
    void TearDown() override {
        idev::touchscreen::SetDeviceHandler(0, nullptr);
        idev::End();
        kivTestReset();
    }
    // One frame as the graphics swap runs it: the frame count, the input poll, the mouse.
    idev::Mouse* Step(std::initializer_list<const char*> commands = {}) {
        // The order matters: the count opens a new frame, the blank takes the samples, Update
        // reads them, and the mouse then works from what was read. Polling before the blank would
        // see the previous frame's touches.
        quv::common::internal::IncrFrameCount();
        HostFrame(commands);
        idev::Update(0.0f);
        idev::Mouse* m = idev::GetMouse();
        m->update();
        return m;
    }
};

TEST_F(MouseTest, FirstTouchPressesWithoutAJumpAndReleasesAStepLate) {
    // GetMouse hands out a shared object, so state from an earlier test has to be wiped first.
    idev::GetMouse()->clear();
    for (int f = 1; f <= 4; ++f) Step({"touch 0 down 0 100 100"});  // frames 1-4 read nothing
    idev::Mouse* m = Step({"touch 0 down 0 200 150"});
    EXPECT_TRUE(m->_buttons[idev::MouseB::LEFT]._press);
    EXPECT_EQ(m->_x, 200);
    EXPECT_EQ(m->_dx, 0);  // a new touch does not jump from the last position
    EXPECT_EQ(m->_dy, 0);
    // The deltas are the new position minus the last one: 210 - 200 = 10 and 140 - 150 = -10.
    m = Step({"touch 0 move 0 210 140", "touch 0 down 1 50 60"});
    EXPECT_TRUE(m->_buttons[idev::MouseB::LEFT]._on);
    EXPECT_EQ(m->_dx, 10);
    EXPECT_EQ(m->_dy, -10);
    EXPECT_TRUE(m->_buttons[idev::MouseB::RIGHT]._press);  // the second finger drives RIGHT
    EXPECT_EQ(m->_x2, 50);
    m = Step({"touch 0 up 0"});
    EXPECT_TRUE(m->_buttons[idev::MouseB::LEFT]._down);  // the release frame still reports it
    m = Step();
    EXPECT_TRUE(m->_buttons[idev::MouseB::LEFT]._release);
    // The second finger was never lifted, so RIGHT stays on while LEFT is released.
    EXPECT_TRUE(m->_buttons[idev::MouseB::RIGHT]._on);
    EXPECT_FALSE(m->_buttons[idev::MouseB::MIDDLE]._down);

    m->_width = 960;
    // clear resets the position but has to keep the width, which is not touch state.
    m->clear();
    EXPECT_EQ(m->_width, 960);
    EXPECT_EQ(m->_x, 0);
}

// Nothing feeds this keyboard, so three read and update pairs leave the key up and its up counter
// at 3.
TEST(Keyboard, UnfedKeysStayUpAndCountTheirSteps) {
    idev::Keyboard k(0);
    for (int i = 0; i < 3; ++i) {
        k.read();
        k.update();
    }
    EXPECT_FALSE(k._buttons[idev::KeyboardB::RETURN]._down);
    EXPECT_EQ(k._buttons[idev::KeyboardB::RETURN]._up_counter, 3u);
    EXPECT_EQ(idev::GetKeyboard()->_keyboard_index, 0);
}

// The handler receives only the data and no user pointer, so the count has to be a global, reset
// by the test before use.
int g_motion_calls = 0;
void CountMotion(const idev::motionsensor::Data*) {
    ++g_motion_calls;
}

TEST(MotionSensor, RecordsAndHandlerAlsoWhileLocked) {
    kivTestReset();
    ASSERT_EQ(idev::motionsensor::Init(), 0);
    g_motion_calls = 0;
    idev::motionsensor::SetDeviceHandler(&CountMotion);
    // The lock does not stop sampling: Update still fills the record and calls the handler, and
    // prev holds the state before this sample, with z at 0.
    idev::motionsensor::Lock();
    HostFrame({"motion accel 0 0 -1"});
    const idev::motionsensor::Data *cur = nullptr, *prev = nullptr;
    EXPECT_EQ(idev::motionsensor::Update(0.0f, &cur, &prev), 0);
    EXPECT_EQ(g_motion_calls, 1);
    EXPECT_FLOAT_EQ(cur->accelerometer.extract_z(), -1.0f);
    EXPECT_FLOAT_EQ(prev->accelerometer.extract_z(), 0.0f);
    EXPECT_TRUE(idev::motionsensor::IsLocked());
    idev::motionsensor::Unlock();
    // An unlock without a matching lock must leave the sensor unlocked.
    idev::motionsensor::Unlock();
    EXPECT_FALSE(idev::motionsensor::IsLocked());
    idev::motionsensor::SetDeviceHandler(nullptr);
    idev::motionsensor::End();
    kivTestReset();
}

}  // namespace
