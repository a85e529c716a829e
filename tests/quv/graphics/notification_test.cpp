// Notification objects: labels from the pool, exhaustion and the wait at the end of a scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using NotificationTest = GpuTest;

TEST_F(NotificationTest, LabelsAreReusedLastFreedFirst) {
    {
        arl::NotificationObject first(true, true);
        EXPECT_EQ(first.mVertLabel, 0);
        EXPECT_EQ(first.mFragLabel, 1);
    }
    arl::NotificationObject second(true, true);
    EXPECT_EQ(second.mVertLabel, 1);
    EXPECT_EQ(second.mFragLabel, 0);
}

TEST_F(NotificationTest, WithoutFreeLabelsNothingIsNotifiedAndWaitReturns) {
    std::vector<std::unique_ptr<arl::NotificationObject>> held;
    for (int i = 0; i < 32; ++i) held.emplace_back(new arl::NotificationObject(true, true));
    EXPECT_EQ(arl::NotificationLabelsInUse(), 64u);
    arl::NotificationObject none(true, true);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(none.mVertLabel, 64);
    EXPECT_EQ(none.mFragLabel, 64);
    EXPECT_EQ(arl::NotificationLabelsInUse(), 64u);
    OffscreenTarget target(16, 16);
    arl::Gl().BeginScene();
    arl::Gl().EndScene(&none);  // returns: nothing to wait for
    held.pop_back();
    EXPECT_EQ(arl::NotificationLabelsInUse(), 62u);
}

TEST_F(NotificationTest, EndSceneWaitsForTheTrackedStagesAndResetsTheWords) {
    OffscreenTarget target(16, 16);
    arl::NotificationObject n(false, true);
    arl::Gl().BeginScene();
    arl::Gl().Clear(4);
    arl::Gl().EndScene(&n);
    EXPECT_GE(n.mFragmentTime, 0.0f);
    EXPECT_EQ(*n.mVertexNotification.address, 0u);
    EXPECT_EQ(*n.mFragmentNotification.address, 0u);
}

}  // namespace
}  // namespace quv_graphics_test
