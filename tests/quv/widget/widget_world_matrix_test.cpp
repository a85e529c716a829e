// The world matrix is refreshed only when read: setters that read just the local matrix must
// leave the world stale for the widget and everything under it, so that the next read sees them.
// The inverse waits longer, until it is read itself, and must still follow every change. The
// world matrix is bit for bit its frame times the local matrix, however it is composed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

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

TEST(WidgetWorldMatrix, IsBitForBitTheFrameTimesTheLocalMatrix) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    quv_ui_test::TestScene scene;
    auto* top = new Widget(&scene);
    auto* middle = new Widget(top);
    auto* leaf = new Widget(middle);
    // Each change builds on the ones before it: a turn or scale that comes and goes, signed
    // zeros, and translations that are infinite or not numbers.
    struct Step {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"translated", [&] { top->SetPos(v4(10, -20, 0, 0)); }},
        {"signed zeros", [&] { middle->SetPos(v4(-0.0f, 5, -0.0f, 0)); }},
        {"far apart", [&] { top->SetPos(v4(3e38f, -3e38f, 1e-45f, 0)); }},
        {"leaf as far", [&] { leaf->SetPos(v4(3e38f, 3e38f, -0.0f, 0)); }},
        {"infinite", [&] { top->SetPos(v4(kInf, 0, -kInf, 0)); }},
        {"not a number", [&] { top->SetPos(v4(kNaN, 1, 2, 0)); }},
        {"finite again", [&] { top->SetPos(v4(1, 2, 3, 0)); }},
        {"scaled", [&] { middle->SetScale(v4(2, -1, 0.5f, 0)); }},
        {"unscaled", [&] { middle->SetScale(v4(1, 1, 1, 0)); }},
        {"turned", [&] { top->SetRot(v4(0, 0, 0.3f, 0), 0); }},
        {"unturned", [&] { top->SetRot(v4(0, 0, 0, 0), 0); }},
        {"turned by a negative zero", [&] { leaf->SetRot(v4(-0.0f, 0, 0, 0), 0); }},
        {"origin moved",
         [&] {
             top->SetSize(v4(40, 20, 0, 0));
             top->SetOrigin(Widget::ORIGIN_LEFT, 0, 0);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        for (Widget* w : {top, middle, leaf}) {
            const quv::math::matrix full =
                w->GetParent()->GetWorldMatrixOrigin() * w->GetLocalMatrix();
            EXPECT_EQ(std::memcmp(&w->GetWorldMatrix(), &full, sizeof full), 0)
                << (w == top      ? "top"
                    : w == middle ? "middle"
                                  : "leaf");
        }
    }
}

}  // namespace
