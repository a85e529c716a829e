// The world matrix is refreshed only when read: setters that read just the local matrix must
// leave the world stale for the widget and everything under it, so that the next read sees them.
#include <gtest/gtest.h>

#include "../ui/test_scene.h"
#include "widget/core/widget.h"

namespace {

using quv::math::v4;
using quv::ui::Widget;

TEST(WidgetWorldMatrix, FollowsSettersThatReadOnlyTheLocalMatrix) {
    quv_ui_test::TestScene scene;
    auto* parent = new Widget(&scene);
    auto* child = new Widget(parent);
    parent->SetSize(v4(100, 20, 0, 0));
    EXPECT_FLOAT_EQ(child->GetWorldPos().extract_x(), 0.0f);  // both worlds fresh
    // Each of these reads the local matrix (align offsets, the given position) on the way.
    parent->SetAlign(Widget::ALIGN_LEFT, 0, 0);
    EXPECT_FLOAT_EQ(parent->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).extract_x(), 0.0f);
    parent->SetPos(v4(10, 0, 0, 0));
    child->SetPos(v4(5, 0, 0, 0));
    // The left edge at 10 puts the parent's centre at 60, and the child 5 further.
    EXPECT_FLOAT_EQ(parent->GetWorldPos().extract_x(), 60.0f);
    EXPECT_FLOAT_EQ(child->GetWorldPos().extract_x(), 65.0f);
    EXPECT_FLOAT_EQ((child->GetWorldInvMatrix() * v4(65, 0, 0, 1)).extract_x(), 0.0f);
    // A parent's move after the child's local refresh still reaches the child's world.
    child->GetLocalMatrix();
    parent->SetPos(v4(-10, 0, 0, 0));
    EXPECT_FLOAT_EQ(child->GetWorldPos().extract_x(), 45.0f);
}

}  // namespace
