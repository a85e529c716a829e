// Widget animations: queue operations, start values, curves and their tangents, loops, the
// animated setters' keys and refusals, and callbacks that change their own widget's animations.
#include <gtest/gtest.h>

#include <cmath>

#include "widget/core/anim_listener.h"
#include "widget/core/widget.h"

namespace {

using quv::Timer;
using quv::math::v4;
using quv::ui::AnimQueue;
using quv::ui::Widget;

// 60 frames per second: a timer of n frames lasts n * 1000 / 60 ms.
Timer* Frames(int n) {
    return new Timer(n * 1000.0f / 60.0f + 1.0f);
}

void Tick(Widget& w, int frames) {
    for (int i = 0; i < frames; ++i) w.UpdateAnim();
}

float X(const v4& v) {
    return v.extract_x();
}

TEST(WidgetAnim, QueuedMoveStartsWhereTheFirstEnded) {
    Widget w;
    w.SetPos(v4(100, 0, 0, 1), Frames(10));
    w.SetPos(v4(300, 0, 0, 1), Frames(10));  // queued behind, still holding start 0
    EXPECT_FLOAT_EQ(X(w.GetPos(Widget::GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0))), 300.0f);
    EXPECT_FLOAT_EQ(X(w.GetPosCenter(Widget::GET_ANIMNEXT, nullptr, v4(0, 0, 0, 0))), 100.0f);
    Tick(w, 10);
    EXPECT_FLOAT_EQ(X(w.m_pos), 100.0f);
    Tick(w, 1);  // the second starts from 100, not 0
    EXPECT_GT(X(w.m_pos), 100.0f);
    Tick(w, 12);
    EXPECT_FLOAT_EQ(X(w.m_pos), 300.0f);
    EXPECT_EQ(w.FindAnim(Widget::ANIM_MOVE), nullptr);  // finished queues go
}

TEST(WidgetAnim, ClearKeepsTheRunningOneClearAllStopsEverything) {
    Widget w;
    w.SetPos(v4(100, 0, 0, 1), Frames(10));
    w.SetPos(v4(500, 0, 0, 1), Frames(10));
    Tick(w, 5);
    w.SetPos(v4(-100, 0, 0, 1), Frames(10), Widget::ANIM_MOVE, Widget::TIMER_QUEUE_CLEAR);
    Tick(w, 5);
    EXPECT_FLOAT_EQ(X(w.m_pos), 100.0f);  // the running one finished; 500 was dropped
    Tick(w, 11);
    EXPECT_FLOAT_EQ(X(w.m_pos), -100.0f);

    w.SetPos(v4(100, 0, 0, 1), Frames(10));
    Tick(w, 5);
    float mid = X(w.m_pos);
    w.SetPos(v4(500, 40, 0, 1), Frames(4), Widget::ANIM_MOVE, Widget::TIMER_QUEUE_CLEARALL);
    Tick(w, 1);  // the new one runs at once, from where the old one stopped
    EXPECT_NEAR(X(w.m_pos), mid + (500 - mid) / 4, 1e-3f);
    EXPECT_NEAR(w.m_pos.extract_y(), 10.0f, 1e-3f);
    Tick(w, 4);
    EXPECT_FLOAT_EQ(X(w.m_pos), 500.0f);
}

TEST(WidgetAnim, CurveSegmentsInheritTangents) {
    Widget w;
    const int curve = Widget::TIMER_SLOT_CURVE;
    w.SetPos(v4(100, 0, 0, 1), Frames(5), Widget::ANIM_MOVE, curve);
    w.SetPos(v4(100, 100, 0, 1), Frames(5), Widget::ANIM_MOVE, curve);
    w.SetPos(v4(0, 100, 0, 1), Frames(5), Widget::ANIM_MOVE, curve);
    Tick(w, 6);  // the first segment ends; the second takes over
    AnimQueue* q = w.FindAnim(Widget::ANIM_MOVE);
    ASSERT_NE(q, nullptr);
    auto* second =
        static_cast<quv::ui::AnimListenerV4*>(q->m_queue[AnimQueue::SLOT_HERMETE]->GetFront());
    v4 p0, m0, p1, m1;
    second->GetHermete(p0, m0, p1, m1);
    // 0.85 x the first segment's whole run (it had no tangents) + 0.3 x the rest to go.
    EXPECT_NEAR(X(m0), 0.85f * 100, 1e-3f);
    EXPECT_NEAR(m0.extract_y(), 0.3f * 100, 1e-3f);
    EXPECT_NEAR(X(m1), 100 - (100 + 85), 1e-3f);
    Tick(w, 20);
    EXPECT_NEAR(X(w.m_pos), 0.0f, 1e-3f);
    EXPECT_NEAR(w.m_pos.extract_y(), 100.0f, 1e-3f);
}

TEST(WidgetAnim, LoopingQueuesAreNeverRemoved) {
    Widget w;
    const int loop = static_cast<int>(Widget::ANIM_OPTION_LOOP | Widget::ANIM_MOVE);
    w.SetPos(v4(10, 0, 0, 1), Frames(2), loop);
    w.SetPos(v4(0, 0, 0, 1), Frames(2), loop);
    for (int i = 0; i < 40; ++i) w.UpdateAnim();
    EXPECT_NE(w.FindAnim(Widget::ANIM_MOVE), nullptr);
    EXPECT_EQ(w.KillAnim(Widget::ANIM_MOVE), 0);  // found through the low 24 bits
    EXPECT_EQ(w.KillAnim(Widget::ANIM_MOVE), -1);
}

TEST(WidgetAnim, KeysRefusalsAndKills) {
    Widget w;
    w.SetPos(v4(1, 0, 0, 1), Frames(5), 7);  // no type byte: an application key
    EXPECT_NE(w.m_map_a_listener.find(7), w.m_map_a_listener.end());
    EXPECT_FLOAT_EQ(X(w.GetPos(Widget::GET_ANIMTARGET, nullptr, v4(0, 0, 0, 0))), 0.0f);
    w.SetPos(v4(1, 0, 0, 1), Frames(5),
             static_cast<int>(Widget::ANIM_OPTION_LOOP | Widget::ANIM_SCALE));
    EXPECT_NE(
        w.m_map_a_listener.find(static_cast<int>(Widget::ANIM_OPTION_LOOP | Widget::ANIM_MOVE)),
        w.m_map_a_listener.end());
    w.SetSize(v4(5, 5, 0, 0), Frames(5));
    w.SetSize(v4(6, 6, 0, 0), Frames(5));
    EXPECT_EQ(w.KillAnimType(Widget::ANIM_SIZE), 2);
    EXPECT_EQ(w.FindAnim(Widget::ANIM_SIZE), nullptr);
    EXPECT_NE(w.m_map_a_listener.find(7), w.m_map_a_listener.end());

    w.m_dragged = 0;
    w.m_drag_mode = Widget::DRAG_MOVE;
    EXPECT_EQ(w.SetPos(v4(9, 9, 0, 1), Frames(5)), -1);   // the timer is deleted (ASan checks)
    EXPECT_EQ(w.SetColor(v4(1, 0, 0, 1), Frames(5)), 0);  // colours are not refused
    w.m_drag_mode = Widget::DRAG_MANUAL;
    EXPECT_EQ(w.SetPos(v4(9, 9, 0, 1), Frames(5)), 0);
}

TEST(WidgetAnim, ColoursPausesAndEulerTurns) {
    Widget w;
    w.SetColor32(0xFF0000FFu);
    EXPECT_EQ(w.GetColor32(), 0xFF0000FFu);
    w.SetColor(v4(1, 0.5f, 0, 1));
    EXPECT_EQ(w.GetColor32(), 0xFF007FFFu);  // 127.5 truncates to 127
    w.SetColor(v4(2, -1, 0.5f, 1));
    EXPECT_EQ(w.m_color.extract_x(), 1.0f);
    EXPECT_EQ(w.m_color.extract_y(), 0.0f);

    w.SetMetaAlpha(0.0f, Frames(4));
    w.PauseAnim(false);
    w.PauseAnim(false);
    w.StartAnim(false);
    Tick(w, 10);
    EXPECT_EQ(w.m_meta_alpha, 1.0f);  // still paused
    w.StartAnim(false);
    w.StartAnim(false);  // below zero changes nothing
    Tick(w, 10);
    EXPECT_EQ(w.m_meta_alpha, 0.0f);

    v4 src(6.0f, 0, 0, 0), dst(0.3f, 0, 0, 0);
    quv::ui::normalize_euler_rot(&src, &dst);
    EXPECT_NEAR(X(dst), 0.3f + 6.2831855f, 1e-5f);
}

void SetPosAtOnce(Timer*, quv::ui::AnimListener*, void* widget, void*, void*) {
    static_cast<Widget*>(widget)->SetPos(v4(-7, 0, 0, 1), nullptr);
}
void KillAll(Timer*, quv::ui::AnimListener*, void* widget, void*, void*) {
    static_cast<Widget*>(widget)->KillAnim(Widget::ANIM_MOVE);
    static_cast<Widget*>(widget)->SetPos(v4(50, 0, 0, 1), Frames(2), Widget::ANIM_MOVE,
                                         Widget::TIMER_QUEUE_CLEARALL);
}

TEST(WidgetAnim, FinishCallbacksMayEndTheirOwnAnimations) {
    Widget w;
    w.SetPos(v4(100, 0, 0, 1), Frames(3), Widget::ANIM_MOVE, 0, 0.0f, &SetPosAtOnce, nullptr);
    w.SetPos(v4(200, 0, 0, 1), Frames(3));
    Tick(w, 4);
    EXPECT_FLOAT_EQ(X(w.m_pos), -7.0f);  // the callback's value stays; the queued move is gone
    Tick(w, 5);
    EXPECT_FLOAT_EQ(X(w.m_pos), -7.0f);
    EXPECT_EQ(w.FindAnim(Widget::ANIM_MOVE), nullptr);

    w.SetPos(v4(10, 0, 0, 1), Frames(2), Widget::ANIM_MOVE, 0, 0.0f, &KillAll, nullptr);
    Tick(w, 3);
    Tick(w, 4);
    EXPECT_FLOAT_EQ(X(w.m_pos), 50.0f);  // the replacement queued from the callback ran
}

TEST(WidgetAnim, ShowHideActivateTheSubtree) {
    Widget root;
    auto* child = new Widget(&root);
    root.Hide(nullptr, true);
    EXPECT_FALSE(child->m_activated);
    EXPECT_EQ(root.m_show_alpha, 0.0f);
    EXPECT_EQ(child->m_show_a_sum, 0.0f);
    root.Show(Frames(4), true);
    EXPECT_TRUE(child->m_activated);
    Tick(root, 6);
    EXPECT_EQ(root.m_show_alpha, 1.0f);
}

}  // namespace
