// The widget base: defaults, the type test, the tree with its deferred changes, states,
// alpha sums, two-phase destruction and rebirth.
#include "widget/core/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget/core/environment.h"

namespace {

using quv::ui::Widget;

std::vector<Widget*> Children(const Widget& w) {
    return std::vector<Widget*>(w.m_children.begin(), w.m_children.end());
}

TEST(Widget, DefaultsAndTypeTest) {
    Widget w;
    EXPECT_EQ(w.m_state, Widget::STATE_INIT);
    EXPECT_EQ(w.m_update_flag, 0);  // no parent
    EXPECT_EQ(w.m_scene, nullptr);
    EXPECT_EQ(w.m_env, nullptr);
    EXPECT_TRUE(w.IsEnableEvent(0x5300));
    EXPECT_FALSE(w.IsFocusEnabled());
    EXPECT_EQ(w.m_notify_layout_mode, 0x09FF);
    EXPECT_EQ(w.m_modal_state, Widget::MODAL_OFF);
    EXPECT_EQ(w.m_grabbed, -1);
    EXPECT_NE(w.m_focuser, nullptr);
    EXPECT_EQ(w.m_animator, nullptr);
    EXPECT_TRUE(w.m_draw_parts.empty());
    EXPECT_EQ(w.m_zsort_mode, Widget::ZSORT_NORMAL);
    EXPECT_EQ(w.m_zsort_value, 0.0f);
    EXPECT_EQ(w.m_tap_countdown, 0);
    EXPECT_EQ(w.m_click_countdown, 0);
    EXPECT_TRUE(w.IsInherit(Widget::TypeName()));
    static const char copy[] = "widget_base";
    EXPECT_FALSE(w.IsInherit(copy));  // the same text at another address
    EXPECT_EQ(w.GetTypeName(), Widget::TypeName());

    Widget::CreateParam param{};
    param.m_parent_protected = 1;
    Widget child(&w, &param);
    EXPECT_TRUE(child.m_parent_protected);
    EXPECT_EQ(child.m_update_flag, Widget::UPDATE_MATRIX_LOCAL | Widget::UPDATE_MATRIX_WORLD);
}

TEST(Widget, DeletingAParentDeletesItsSubtree) {
    int before = Widget::GetInstanceCount();
    auto* root = new Widget;
    auto* a = new Widget(root);
    new Widget(a);
    new Widget(a);
    new Widget(root);
    EXPECT_EQ(Widget::GetInstanceCount(), before + 5);
    delete root;
    EXPECT_EQ(Widget::GetInstanceCount(), before);
}

// Plugins wait for the destroying count to reach zero before they exit, so a widget deleted
// outright while it waits for the destroy pass must leave the count.
TEST(Widget, DeletingAWidgetThatWaitsForTheDestroyPassLeavesTheCount) {
    int destroying = Widget::GetDestroyingCount();
    auto* root = new Widget;
    auto* parent = new Widget(root);
    new Widget(parent);
    auto* dying = new Widget(parent);
    dying->DestroyWidget();
    EXPECT_EQ(Widget::GetDestroyingCount(), destroying + 1);
    delete parent;  // takes the waiting child with it
    EXPECT_EQ(Widget::GetDestroyingCount(), destroying);
    root->DestroyWidget();
    delete root;
    EXPECT_EQ(Widget::GetDestroyingCount(), destroying);
}

TEST(Widget, ParentingAndReordering) {
    Widget root, other;
    auto* a = new Widget(&root);
    auto* b = new Widget(&root);
    auto* c = new Widget(&root);
    auto* stranger = new Widget(&other);
    // A sibling that is not a child of the new parent: appended.
    EXPECT_EQ(a->SetParent_core(&root, stranger), 0);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{b, c, a}));
    EXPECT_EQ(a->SetBehindMost_core(), 0);
    EXPECT_EQ(a->SetForwardOneStep_core(), 0);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{b, a, c}));
    EXPECT_EQ(c->SetForwardOneStep_core(), 1);  // already last
    EXPECT_EQ(b->SetBehindOneStep_core(), 0);   // already first
    EXPECT_EQ(Children(root), (std::vector<Widget*>{b, a, c}));
    EXPECT_EQ(b->SetForwardMost_core(), 0);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{a, c, b}));
    EXPECT_EQ(a->SetForward_core(c), 0);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{c, a, b}));
    EXPECT_EQ(a->SetBehind_core(stranger), -1);  // not under the same parent

    // Deferred: SetBehind on a grandchild of a sibling lands right before that sibling.
    auto* grandchild = new Widget(new Widget(b));
    EXPECT_EQ(c->SetBehind(grandchild), 0);
    EXPECT_EQ(c->SetBehind(c), -1);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{c, a, b}));
    Widget::UpdateRestruct();
    EXPECT_EQ(Children(root), (std::vector<Widget*>{a, c, b}));

    // Detaching clears the subtree's scene and keeps its environment pointer.
    EXPECT_EQ(b->SetParent_core(nullptr, nullptr), 0);
    EXPECT_EQ(Children(root), (std::vector<Widget*>{a, c}));
    delete b;
}

TEST(Widget, CyclesAreRefused) {
    Widget root;
    auto* a = new Widget(&root);
    auto* b = new Widget(a);
    EXPECT_EQ(a->SetParent_core(b, nullptr), -1);
    EXPECT_EQ(a->SetParent_core(a, nullptr), -1);
    EXPECT_EQ(a->SetParent(b, nullptr, Widget::REORDER_NONE), -1);
    // A record queued before the cycle appeared is skipped when applied.
    auto* c = new Widget(&root);
    EXPECT_EQ(a->SetParent(c, nullptr, Widget::REORDER_NONE), 0);
    EXPECT_EQ(c->SetParent_core(b, nullptr), 0);  // c now under a
    Widget::UpdateRestruct();
    EXPECT_EQ(a->m_parent, &root);
    EXPECT_EQ(c->m_parent, b);
}

TEST(Widget, FindChild) {
    Widget root;
    auto* a = new Widget(&root);
    auto* deep = new Widget(new Widget(a));
    deep->m_name = quv::IDParam("target");
    auto* unnamed = new Widget(&root);
    (void)unnamed;
    EXPECT_EQ(root.FindChild(quv::IDParam("target"), Widget::FIND_RECURSIVE), deep);
    EXPECT_EQ(root.FindChild(quv::IDParam("target"), Widget::FIND_RECURSIVE_DIRECT), a);
    EXPECT_EQ(root.FindChild(quv::IDParam("target"), Widget::FIND_DIRECT_ONLY), nullptr);
    EXPECT_EQ(root.FindChild(quv::IDParam(), Widget::FIND_RECURSIVE), nullptr);  // hash 0
    EXPECT_EQ(root.FindChild(&root, Widget::FIND_RECURSIVE), &root);
    EXPECT_EQ(root.FindChild(deep, Widget::FIND_RECURSIVE_DIRECT), deep);
    EXPECT_EQ(root.FindChild(deep, Widget::FIND_DIRECT_ONLY), nullptr);
    EXPECT_EQ(root.GetChild(0), a);
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
}

TEST(Widget, PrepareCountsAndAlphaSums) {
    Widget root;
    auto* parent = new Widget(&root);
    auto* child = new Widget(parent);
    child->ChangeState(Widget::STATE_PREPARE, -1);
    EXPECT_EQ(parent->m_prepare_children, 1);
    EXPECT_EQ(root.m_prepare_children, 1);
    child->ChangeState(Widget::STATE_READY, -1);
    EXPECT_EQ(root.m_prepare_children, 0);
    parent->CountPrepareChildren(-5);  // clamped at 0
    EXPECT_EQ(parent->m_prepare_children, 0);

    child->SetShowAlpha(0.5f, false);
    parent->SetShowAlpha(0.03f, true);
    EXPECT_NEAR(child->m_show_a_sum, 0.015f, 1e-6f);
    parent->SetShowAlpha(0.04f, true);
    EXPECT_NEAR(child->m_show_a_sum, 0.02f, 1e-6f);
    child->SetShowAlpha(1.5f, false);
    EXPECT_EQ(child->m_show_alpha, 1.0f);

    auto* overwrite = new Widget(parent);
    overwrite->m_meta_a_mode = Widget::META_A_INHERIT_OVERWRITE | Widget::META_A_INHERIT_SUM;
    child->SetMetaAlpha_core(0.5f);
    parent->SetMetaAlpha_core(0.4f);
    EXPECT_FLOAT_EQ(child->m_meta_alpha, 0.5f);
    EXPECT_FLOAT_EQ(child->m_meta_a_sum, 0.2f);
    EXPECT_FLOAT_EQ(overwrite->m_meta_alpha, 0.4f);
    EXPECT_FLOAT_EQ(overwrite->m_meta_a_sum, 0.16f);

    child->m_update_flag = 0;
    child->SetUpdateParam(Widget::UPDATE_DRAW_REGION);  // not a matrix request: nothing
    EXPECT_EQ(child->m_update_flag, 0);
}

struct DeleteLog {
    std::vector<int> calls;
    Widget* widget = nullptr;
};
void Second(Widget*, void* data) {
    static_cast<DeleteLog*>(data)->calls.push_back(2);
}
void Third(Widget*, void* data) {
    static_cast<DeleteLog*>(data)->calls.push_back(3);
}
// Unhooks the second callback and hooks a third while the list is being walked.
void Unhook(Widget* w, void* data) {
    static_cast<DeleteLog*>(data)->calls.push_back(1);
    w->RemoveDeleteCallback(&Second, data);
    w->AddDeleteCallback(&Third, data);
}

TEST(Widget, DestroyMarksDeletesNextPassAndRebirthUndoes) {
    Widget::SetBaseDestroyCount(1);  // the environment's frame switches it between 1 and 2
    int before = Widget::GetInstanceCount();
    int destroying = Widget::GetDestroyingCount();
    auto* root = new Widget;
    auto* a = new Widget(root);
    auto* kid = new Widget(a);
    (void)kid;
    DeleteLog log;
    a->AddDeleteCallback(&Unhook, &log);
    a->AddDeleteCallback(&Second, &log);
    a->DestroyWidget();
    EXPECT_TRUE(a->IsDestroy());
    EXPECT_EQ(a->m_state, Widget::STATE_TERM);
    EXPECT_EQ(log.calls, std::vector<int>{1});  // the second was unhooked during the walk
    EXPECT_EQ(Widget::GetDestroyingCount(), destroying + 2);
    EXPECT_EQ(root->FindChild(a, Widget::FIND_DIRECT_ONLY), nullptr);

    // A child added under a dying parent dies with it and restarts the countdown.
    auto* late = new Widget(a);
    EXPECT_TRUE(late->IsDestroy());
    EXPECT_EQ(a->m_on_destroy, Widget::GetBaseDestroyCount());

    a->RebirthWidget(false);
    EXPECT_FALSE(a->IsDestroy());
    EXPECT_EQ(a->m_state, Widget::STATE_TERM);  // ChangeState leaves STATE_TERM alone
    a->DestroyWidget();
    EXPECT_EQ(log.calls, (std::vector<int>{1, 1, 3}));  // a hook added during a walk waits
    Widget::UpdateDestroy(root);
    EXPECT_EQ(root->m_children.size(), 0u);
    EXPECT_EQ(Widget::GetDestroyingCount(), destroying);
    delete root;
    EXPECT_EQ(Widget::GetInstanceCount(), before);
}

}  // namespace
