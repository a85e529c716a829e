// The world matrix is refreshed only when read: setters that read just the local matrix must
// leave the world stale for the widget and everything under it, so that the next read sees them.
// The inverse waits longer, until it is read itself, and must still follow every change.
#include <gtest/gtest.h>

#include <functional>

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

TEST(WidgetWorldMatrix, TheInverseFollowsChangesWhoseWorldWasReadFirst) {
    struct Row {
        const char* change;
        std::function<void(Widget* parent, Widget* child)> apply;
    } rows[] = {
        {"parent moved", [](Widget* p, Widget*) { p->SetPos(v4(-30, 12, 0, 0)); }},
        {"child scaled", [](Widget*, Widget* c) { c->SetScale(v4(2, 0.5f, 1, 0)); }},
        {"child turned", [](Widget*, Widget* c) { c->SetRot(v4(0, 0, 0.7f, 0), 0); }},
        {"child origin", [](Widget*, Widget* c) { c->SetOrigin(Widget::ORIGIN_LEFT, 0, 0); }},
        {"child origin offset", [](Widget*, Widget* c) { c->SetOriginOffset(v4(4, -6, 0, 0)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        quv_ui_test::TestScene scene;
        auto* parent = new Widget(&scene);
        auto* child = new Widget(parent);
        child->SetSize(v4(40, 20, 0, 0));
        child->SetPos(v4(7, 3, 0, 0));
        child->GetWorldInvMatrix();
        row.apply(parent, child);
        child->GetWorldMatrix();  // the world is fresh again before the inverse is read
        const v4 point(3, 4, 0, 1);
        const v4 back = child->GetWorldInvMatrix() * (child->GetWorldMatrixOrigin() * point);
        EXPECT_NEAR(back.extract_x(), 3.0f, 1e-4f);
        EXPECT_NEAR(back.extract_y(), 4.0f, 1e-4f);
    }
}

}  // namespace
