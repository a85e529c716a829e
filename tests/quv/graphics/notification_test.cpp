// Notification objects: labels from the pool, exhaustion and the wait at the end of a scene.
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <memory>
#include <vector>

#include "gpu_fixture.h"

namespace quv_graphics_test {
namespace {

using NotificationTest = GpuTest;

// The pool is the process's: the labels an object gets depend on what was freed before it.
TEST_F(NotificationTest, LabelsAreReusedLastFreedFirst) {
    uint8_t vert, frag;
    {
        arl::NotificationObject first(true, true);
        ASSERT_TRUE(first.Valid());
        EXPECT_NE(first.mVertLabel, first.mFragLabel);
        vert = first.mVertLabel;
        frag = first.mFragLabel;
    }
    arl::NotificationObject second(true, true);
    EXPECT_EQ(second.mVertLabel, frag);
    EXPECT_EQ(second.mFragLabel, vert);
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
    struct Row {
        bool vertex, fragment;
    } const rows[] = {{false, true}, {true, false}, {true, true}};
    OffscreenTarget target(16, 16);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.vertex << row.fragment);
        arl::NotificationObject n(row.vertex, row.fragment);
        arl::Gl().BeginScene();
        arl::Gl().Clear(4);
        // The stage times lie within the time EndScene took, which holds the wait.
        const uint64_t before = kivKernelGetSystemTimeWide();
        arl::Gl().EndScene(&n);
        // (One microsecond more for the rounding of the two shares.)
        const float bound = float(kivKernelGetSystemTimeWide() - before) / 1000.0f + 1e-3f;
        EXPECT_GE(n.mVertexTime, 0.0f);
        EXPECT_LE(n.mVertexTime, bound);
        EXPECT_GE(n.mVertexTime + n.mFragmentTime, 0.0f);
        EXPECT_LE(n.mVertexTime + n.mFragmentTime, bound);
        if (!row.vertex) {
            EXPECT_EQ(n.mVertexTime, 0.0f);
        }
        if (!row.fragment) {
            EXPECT_EQ(n.mFragmentTime, 0.0f);
        }
        EXPECT_EQ(*n.mVertexNotification.address, 0u);
        EXPECT_EQ(*n.mFragmentNotification.address, 0u);
    }
}

}  // namespace
}  // namespace quv_graphics_test
