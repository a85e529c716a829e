// The touch panels over the host's touch input: slot binding, one state change per slot and
// frame, coordinates, locks and masks, history, velocities and regions.
#include "misc/inputdevice/touchscreen/touchscreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "host_input.h"

namespace {

namespace ts = quv::inputdevice::touchscreen;
using quv_ui_test::HostFrame;

class TouchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ts::SetScreenResolution(960, 544);
        ts::SetScreenViewport(0, 0, 960, 544);
        ts::InitParam param;
        ASSERT_EQ(ts::Init(param), 0);
    }
    void TearDown() override {
        while (ts::IsLocked(0)) ts::Unlock(0);
        kivTestReset();
    }
    // One frame on the front panel; the slot's delivered record.
    ts::Data Frame(std::initializer_list<const char*> commands, int slot = 0, int vblanks = 1) {
        quv_ui_test::HostInput(commands);
        kivTestStepVblanks(vblanks);
        const ts::Data* front = nullptr;
        EXPECT_EQ(ts::Update(0.0f, &front, nullptr, nullptr, nullptr), 0);
        return front[slot];
    }
};

TEST_F(TouchScreenTest, HeldTouchIsPressThenMovesThenOneReleaseFrame) {
    struct Step {
        std::initializer_list<const char*> commands;
        int32_t state, x, y, cx, cy;
    } steps[] = {
        {{"touch 0 down 1 480 272"}, ts::STATE_PRESS, 480, 272, 0, 0},
        {{}, ts::STATE_MOVE, 480, 272, 0, 0},
        {{"touch 0 move 1 100 50"}, ts::STATE_MOVE, 100, 50, -380, 222},
        {{"touch 0 up 1"}, ts::STATE_RELEASE, 100, 50, -380, 222},
        {{}, ts::STATE_NONE, 0, 0, 0, 0},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(frame++);
        ts::Data d = Frame(s.commands);
        EXPECT_EQ(d.state, s.state);
        EXPECT_EQ(d.x, s.x);
        EXPECT_EQ(d.y, s.y);
        EXPECT_EQ(d.center_orig_x, s.cx);
        EXPECT_EQ(d.center_orig_y, s.cy);
    }
}

TEST_F(TouchScreenTest, ViewportScalesCentreCoordinates) {
    ts::SetScreenViewport(0, 0, 480, 272);
    ts::Data d = Frame({"touch 0 down 0 0 0"});
    EXPECT_EQ(d.center_orig_x, -240);
    EXPECT_EQ(d.center_orig_y, 136);
    float cx, cy;
    ts::ConvertOriginTopleftToCenter(960, 544, cx, cy);
    EXPECT_FLOAT_EQ(cx, 240.0f);
    EXPECT_FLOAT_EQ(cy, -136.0f);
    float x, y;
    ts::ConvertLeftHandToScreen(cx, cy, x, y);
    EXPECT_FLOAT_EQ(x, 960.0f);
    EXPECT_FLOAT_EQ(y, 544.0f);
}

TEST_F(TouchScreenTest, ReleaseAndPressOnOneSlotInOneReadingTakeTwoFrames) {
    Frame({"touch 0 down 1 10 10"});
    ts::Data release = Frame({"touch 0 up 1", "touch 0 down 2 500 400"});
    EXPECT_EQ(release.state, ts::STATE_RELEASE);
    EXPECT_EQ(release.x, 10);
    ts::Data press = Frame({});
    EXPECT_EQ(press.state, ts::STATE_PRESS);
    EXPECT_EQ(press.x, 500);
    EXPECT_EQ(Frame({}).state, ts::STATE_MOVE);
}

TEST_F(TouchScreenTest, LockAndMaskHideTouchesUntilTheyEnd) {
    Frame({"touch 0 down 1 10 10"});
    ts::Lock(0);
    EXPECT_EQ(Frame({}).state, ts::STATE_NONE);
    ts::Unlock(0);
    EXPECT_EQ(Frame({}).state, ts::STATE_NONE);                // still hidden after the unlock
    EXPECT_EQ(Frame({"touch 0 up 1"}).state, ts::STATE_NONE);  // its release too
    EXPECT_EQ(ts::GetMask(0), 0u);
    EXPECT_EQ(Frame({"touch 0 down 3 20 20"}).state, ts::STATE_PRESS);

    EXPECT_EQ(ts::SetMask(0, 1u << 0), 1u);
    EXPECT_EQ(Frame({}).state, ts::STATE_NONE);
    EXPECT_EQ(ts::GetMask(0), 1u);

    // A mask on a free slot is dropped at the next update.
    ts::SetMask(0, 1u << 5);
    Frame({});
    EXPECT_EQ(ts::GetMask(0) & (1u << 5), 0u);
    EXPECT_EQ(ts::SetMask(2, 1), 0u);
    EXPECT_EQ(ts::GetMask(7), 0u);
}

TEST_F(TouchScreenTest, HistoryOfATapAndPressPoint) {
    Frame({"touch 0 down 1 100 200"});
    Frame({"touch 0 move 1 130 200", "touch 0 up 1"});  // released in its second frame
    float x = -1, y = -1;
    EXPECT_EQ(ts::GetPressPointFromTopLeft(0, 0, x, y), 0);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 200.0f);
    EXPECT_EQ(ts::GetPressPointFromCenter(0, 0, x, y), 0);
    EXPECT_EQ(x, -380.0f);
    EXPECT_EQ(y, 72.0f);
    // hcount 2, the release point newest: 100 px in one frame (16 ms).
    EXPECT_EQ(ts::GetVelocity(0, 0, 50, x, y), 0);
    EXPECT_FLOAT_EQ(x, 0.0f);  // the release keeps the last position, 100
    EXPECT_EQ(ts::GetPressPointFromTopLeft(0, 8, x, y), -1);
    EXPECT_EQ(ts::GetVelocity(2, 0, 50, x, y), -1);
}

TEST_F(TouchScreenTest, VelocityWindows) {
    // Finger moves 10 px right per frame of 16.667 ms for 12 frames.
    Frame({"touch 0 down 1 100 100"});
    char command[64];
    for (int i = 1; i < 12; ++i) {
        snprintf(command, sizeof command, "touch 0 move 1 %d 100", 100 + 10 * i);
        Frame({command});
    }
    struct Case {
        uint32_t window;
        float vx;
    } cases[] = {
        {50, 30.0f / 50},     // ages 16.7, 33.3, 50.0: the entry 3 frames back, 50 ms
        {100, 60.0f / 100},   // 6 frames back
        {200, 110.0f / 183},  // the whole history is shorter: the oldest entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        float x = -1, y = -1;
        EXPECT_EQ(ts::GetVelocity(0, 0, c.window, x, y), 0);
        EXPECT_FLOAT_EQ(x, c.vx);
        EXPECT_FLOAT_EQ(y, 0.0f);
    }
}

TEST_F(TouchScreenTest, VelocityAfterAPauseUsesTheEntryBeforeTheGap) {
    Frame({"touch 0 down 1 100 100"});
    Frame({"touch 0 move 1 200 100"}, 0, 12);  // 200 ms later
    Frame({"touch 0 move 1 210 100"});         // 16.7 ms later
    float x = -1, y = -1;
    // Window 50 ms: entry 1 is 16 ms old, entry 2 200 ms; 200 - 50 > 16, so entry 1.
    EXPECT_EQ(ts::GetVelocity(0, 0, 50, x, y), 0);
    EXPECT_FLOAT_EQ(x, 10.0f / 16);
    EXPECT_EQ(ts::GetVelocity(0, 0, 500, x, y), 0);
    EXPECT_FLOAT_EQ(x, 110.0f / 216);
    ts::Data single = Frame({"touch 0 up 1", "touch 0 down 2 5 5"});
    Frame({});
    EXPECT_EQ(ts::GetVelocity(0, 0, 50, x, y), 0);  // a fresh press: hcount 1
    EXPECT_EQ(x, 0.0f);
    (void)single;
}

TEST_F(TouchScreenTest, RegionsAndTheirResults) {
    quv::math::rect r(0, 0, 100, 50);
    EXPECT_EQ(ts::SetRegion(2, 0, &r), static_cast<int32_t>(0x80AF5120));
    EXPECT_EQ(ts::SetRegion(0, 6, &r), static_cast<int32_t>(0x80AF5121));
    EXPECT_EQ(ts::ClearRegion(0, 6), static_cast<int32_t>(0x80AF5121));
    EXPECT_EQ(ts::ActivateRegion(3, 0, true), static_cast<int32_t>(0x80AF5120));
    EXPECT_EQ(ts::ActivateDefaultRegion(3, true), static_cast<int32_t>(0x80AF5120));

    // Only touches inside the module region count once the default region is off.
    EXPECT_EQ(ts::SetRegion(0, 0, &r), 0);
    EXPECT_EQ(ts::ActivateDefaultRegion(0, false), 0);
    EXPECT_EQ(Frame({"touch 0 down 1 10 10"}).state, ts::STATE_NONE);
    EXPECT_EQ(Frame({"touch 0 down 2 480 272"}, 0).state, ts::STATE_PRESS);
    quv::math::rect huge(0, 0, 5000, 5000);
    EXPECT_EQ(ts::SetRegion(0, 1, &huge), 0);
    EXPECT_EQ(ts::ClearRegion(0, 1), 0);
    EXPECT_EQ(ts::ActivateDefaultRegion(0, true), 0);

    quv::math::rect tl = ts::ConvertRegionCenterToTopleft(quv::math::rect(0, 0, 40, 20), 0);
    EXPECT_EQ(tl.center_x(), 480.0f);
    EXPECT_EQ(tl.center_y(), 272.0f);
    EXPECT_EQ(tl.width(), 40.0f);

    ts::DeviceInfo info{-1.0f};
    ts::GetDeviceInfo(0, &info);
    EXPECT_FLOAT_EQ(info.pixel_per_mm, 10.0f);
    const ts::Data* d = reinterpret_cast<const ts::Data*>(8);
    ts::GetData(1, 8, &d);
    EXPECT_EQ(d, nullptr);
}

}  // namespace
