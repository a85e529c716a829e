// The orientation callback's resolution requests and the event-posting functions.
#include <gtest/gtest.h>

#include "kiv/testing.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/wutil.h"

namespace quv_widget_test {
namespace {

using quv::ui::Event;

// An environment that shows the resolution it was asked for.
struct ProbeEnv : quv::ui::Environment {
    explicit ProbeEnv(uint32_t id) : Environment(nullptr, 0, id) {}
    // Stays -1 until a resolution is requested, so -1 in the rows below means that no request was
    // made.
    int32_t Requested() const { return m_resolution_next; }
};

class WutilTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
    }
    void TearDown() override {
        // Runs after the test body's own environment is gone, so no pointer to it is left for the
        // next test.
        quv::ui::wutil::SetEnv(nullptr);
        quv::inputdevice::End();
    }
};

TEST_F(WutilTest, OrientationRequestsAResolutionPastHalfAG) {
    // Ids 0 and 1 answer to x, 2 and 3 to z, and 5 to neither; exactly 0.5 is not enough, and {2,
    // 0.9f, 0.5f} shows that a large x does not count for id 2.
    struct Row {
        uint32_t id;
        float x, z;
        int32_t requested;
    } rows[] = {{0, 0.5f, 0, -1}, {0, 0.51f, 0, 3},    {1, -0.6f, 0, 2},   {2, 0, -0.6f, 1},
                {3, 0, 0.6f, 0},  {2, 0.9f, 0.5f, -1}, {5, 0.9f, 0.9f, -1}};
    for (const Row& r : rows) {
        // The sum is unsigned: id 2 requesting 1 traces as 201, but id 0 with -1 wraps to
        // 4294967295.
        SCOPED_TRACE(r.id * 100 + r.requested);
        ProbeEnv env(r.id);
        quv::inputdevice::motionsensor::Data data;
        data.accelerometer = quv::math::v3(r.x, 0, r.z);
        cb_motion_sensor_device_handler(&data);  // no environment yet: nothing
        EXPECT_EQ(env.Requested(), -1);
        quv::ui::wutil::SetEnv(&env);
        cb_motion_sensor_device_handler(&data);
        EXPECT_EQ(env.Requested(), r.requested);
        // The environment dies with this pass, and the next pass expects its first callback to
        // find none set.
        quv::ui::wutil::SetEnv(nullptr);
    }
}

TEST_F(WutilTest, PostedEvents) {
    ProbeEnv env(0);
    Event e;
    quv::ui::wutil::PostTouchScreenEvent(&env, quv::ui::EV_TOUCH_PRESS, 0x20000, 10, 20, 30, 0x13);
    ASSERT_EQ(env.GetEventQueue()->PopFront(e), 0);
    EXPECT_EQ(e.GetType(), quv::ui::EV_TOUCH_PRESS);
    // Of 0x13 only the 3 arrives, shifted up to bit 20; the 0x10 is dropped.
    EXPECT_EQ(e.GetDetail(), 3u << 20);
    EXPECT_EQ(e.GetValue(1), 20);
    quv::ui::wutil::PostKeycodeEvent(&env, quv::ui::EV_KEYCODE_PRESS, 1, 2, 0x1FF, 3, 4,
                                     Event::MODE_DISPATCH);
    ASSERT_EQ(env.GetEventQueue()->PopFront(e), 0);
    // The key code 0x1FF is cut to its low byte, 0xFF, below a set bit 24.
    EXPECT_EQ(e.GetDetail(), 0x10000FFu);
    EXPECT_TRUE(e.IsDispatch());
    quv::ui::wutil::PostStateEvent(&env, quv::ui::EV_STATE_READY, nullptr);
    // Both earlier events were popped, so a failing pop proves the queue stayed empty.
    EXPECT_NE(env.GetEventQueue()->PopFront(e), 0);  // nothing posted without a target
    quv::ui::Handler target(0);
    quv::ui::wutil::PostStateEvent(&env, quv::ui::EV_STATE_READY, &target);
    ASSERT_EQ(env.GetEventQueue()->PopFront(e), 0);
    EXPECT_EQ(e.GetTarget(), &target);
    EXPECT_EQ(e.GetType(), quv::ui::EV_STATE_READY);
}

}  // namespace
}  // namespace quv_widget_test
