// The environment's scene side: queued layer entries, stage priorities in drawing order,
// hidden layers, the screen it owns, the draw pass and its stage order, resolution switches of
// the scenes, and termination with an entry still queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/frame_count.h"

#include "scene_fixture.h"

namespace {

using quv::math::v4;
using quv::ui::Scene;
using quv::ui::Screen;
using quv::ui::Widget;
using quv_widget_test::Probe;
using quv_widget_test::SceneFixture;

// A scene drawn through a 960 x 544 screen by a fitted camera, with one probe widget.
struct DrawnScene {
    DrawnScene(quv::ui::Environment* env, int entry) {
        scene = new Scene(env, entry, nullptr);
        auto* screen = new Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        new quv::ui::Camera(scene, nullptr);
        probe = new Probe(scene);
        probe->SetSize(v4(10, 10, 0, 0));
    }
    Scene* scene;
    Probe* probe;
};

TEST_F(SceneFixture, QueuedEntriesJoinTheirLayersAtThePreUpdate) {
    auto* s = new Scene(nullptr, 0, nullptr);
    EXPECT_EQ(env->SetSceneEntry(0x10000, s), -1);
    EXPECT_EQ(env->GetSceneNum(0x10000), -1);
    ASSERT_EQ(env->SetSceneEntry(3, s), 0);
    EXPECT_EQ(env->GetSceneNum(3), 0);  // the root is made at once
    env->OnUpdatePre();
    EXPECT_EQ(env->GetSceneNum(3), 1);
    EXPECT_EQ(s->GetEnvEntry(), 3);
    quv::ui::Environment::SceneIterator top, end;
    ASSERT_EQ(env->GetSceneTop(3, top), 0);
    ASSERT_EQ(env->GetSceneEnd(3, end), 0);
    EXPECT_EQ(*top, s);
    EXPECT_EQ(++top, end);
    EXPECT_EQ(env->GetSceneTop(4, top), -1);
    delete s;
}

TEST_F(SceneFixture, StagesAreNumberedFromTenInDrawingOrder) {
    auto* front = new Scene(env, 2, nullptr);
    auto* back = new Scene(env, 5, nullptr);
    auto* back2 = new Scene(env, 5, nullptr);
    env->UpdateRestructScene();
    EXPECT_EQ(back->GetRenderStage()->_priority, 10u);
    EXPECT_EQ(back2->GetRenderStage()->_priority, 11u);
    EXPECT_EQ(front->GetRenderStage()->_priority, 12u);
    // The environment's own scene on layer 0 is drawn last.
    EXPECT_EQ(env->GetScenes().back(), env->GetEnvScene());
    EXPECT_EQ(env->GetEnvScene()->GetRenderStage()->_priority, 13u);
    delete front;
    delete back;
    delete back2;
}

TEST_F(SceneFixture, TheDrawPassSkipsHiddenLayersAndLeavesTheStackEmpty) {
    DrawnScene shown(env, 4), hidden(env, 6);
    EXPECT_EQ(env->HideSceneEntry(6), 0);
    EXPECT_EQ(env->HideSceneEntry(7), -1);
    env->OnUpdatePre();
    env->OnUpdatePost();
    EXPECT_EQ(env->OnDraw(), 0);
    EXPECT_EQ(shown.probe->m_draws, 1);
    EXPECT_EQ(hidden.probe->m_draws, 0);
    EXPECT_EQ(Screen::TargetDepth(), 0u);
    EXPECT_EQ(env->ShowSceneEntry(6), 0);
    env->OnUpdatePre();
    env->OnUpdatePost();
    env->OnDraw();
    EXPECT_EQ(hidden.probe->m_draws, 1);
    // Cut off, the frame is only cleared.
    env->SetDrawCutoff(true);
    env->OnDraw();
    EXPECT_EQ(shown.probe->m_draws, 2);
    EXPECT_EQ(Screen::TargetDepth(), 0u);
    delete shown.scene;
    delete hidden.scene;
}

TEST_F(SceneFixture, TheEnvironmentOwnsItsScreen) {
    struct Noting : Screen {
        explicit Noting(bool* gone) : m_gone(gone) {}
        ~Noting() override { *m_gone = true; }
        bool* m_gone;
    };
    bool first_gone = false, second_gone = false, kept_gone = false;
    auto* first = new Noting(&first_gone);
    EXPECT_EQ(env->SetScreen(first), 0);
    EXPECT_FALSE(first->IsAutoDelete());  // the mark is cleared on arrival
    auto* second = new Noting(&second_gone);
    env->SetScreen(second);
    EXPECT_TRUE(first_gone);  // owned, and freed when replaced
    delete env;
    env = nullptr;
    EXPECT_TRUE(second_gone);
    // A screen that was not auto-delete stays its caller's.
    MakeEnv(nullptr, 0, 0);
    Noting kept(&kept_gone);
    kept.AutoDelete(false);
    env->SetScreen(&kept);
    env->SetScreen(nullptr);
    EXPECT_FALSE(kept_gone);
}

TEST_F(SceneFixture, AResolutionChangeSwitchesEveryScene) {
    static quv::ui::ResolutionInfo rows[2] = {};
    rows[0].m_id = 1;
    rows[0].m_virtual_w = 960;
    rows[0].m_virtual_h = 544;
    rows[1].m_id = 2;
    rows[1].m_virtual_w = 544;
    rows[1].m_virtual_h = 960;
    struct Row {
        unsigned act_mode;
        bool morphs;
    } table[] = {{2, true}, {3, false}};  // morph only; neither
    for (const Row& r : table) {
        SCOPED_TRACE(r.act_mode);
        MakeEnv(rows, 2, 1);
        EXPECT_EQ(env->GetScreen()->vp_w, 960);  // the current row's virtual size
        Scene* s = MakeScene();
        s->SetResolutionActMode(r.act_mode);
        auto* w = new quv::ui::Widget(s);
        const quv::ui::ResolutionData pos[] = {{1, {10, 0, 0}}, {2, {30, 0, 0}}};
        ASSERT_EQ(w->SetPos(pos, 2, nullptr, quv::ui::Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr),
                  0);
        env->ChangeResolution(2, 0);
        env->OnUpdatePre();
        uint32_t next = 0, pre = 0;
        float time = 0, value = 0;
        EXPECT_EQ(w->IsMorphResolution(next, pre, time, value), r.morphs);
        if (!r.morphs) {
            EXPECT_EQ(w->m_resolution_id, 2);
        }
        EXPECT_LT(w->m_pos.extract_x(), 11.0f);  // a morph moves it over its timer
        for (int frame = 0; frame < 40; ++frame) env->OnUpdatePre();
        EXPECT_FLOAT_EQ(w->m_pos.extract_x(), r.morphs ? 30.0f : 10.0f);
    }
}

TEST_F(SceneFixture, InitForgetsTheRecordsAndPendingEvents) {
    quv::ui::HitInfo hit;
    hit.clear();
    hit.m_is_hit = 1;
    env->SetHitInfo(3, &hit);
    env->EventPushBack(
        quv::ui::Event(quv::ui::EV_TOUCH_PRESS, quv::ui::Event::MODE_BROADCAST, 0, 0, 0, 0, 0, 0));
    env->EventSubPushBack(quv::ui::Event());
    env->Init();
    EXPECT_EQ(env->GetHitInfo(3)->m_is_hit, 0u);
    EXPECT_EQ(env->GetHitInfo(3)->m_quat_widget.tov4().extract_w(),
              0.0f);  // zeroed, quaternion included
    EXPECT_EQ(env->EventSubNum(), 0);
    quv::ui::Event e;
    EXPECT_EQ(env->GetEventQueue()->PopFront(e), -1);
}

TEST_F(SceneFixture, TheFocusHighlightFollowsTheFocusedWidgetAndFades) {
    Scene* s = MakeScene();
    auto* w = new quv::ui::Widget(s);
    w->SetSize(v4(40, 20, 0, 0));
    w->SetPos(v4(100, 50, 0, 1));
    Widget* view = env->GetFocusView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParent(), env->GetEnvScene());
    EXPECT_EQ(view->m_hit_detect_mode, Widget::HIT_DETECT_PASSTHROUGH);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            env->EventLoop();
            env->OnUpdatePre();
            env->OnUpdatePost();
        }
    };
    frames(1);
    EXPECT_LT(view->m_show_a_sum, 0.02f);  // hidden until shown
    env->ShowFocus(0);
    env->RegisterFocusedWidget(w, 0);
    frames(10);  // the fade in takes 100 ms
    EXPECT_GT(view->m_show_a_sum, 0.9f);
    EXPECT_FLOAT_EQ(view->m_pos.extract_x(), 100.0f);
    EXPECT_FLOAT_EQ(view->GetSize(Widget::GET_CURRENT).extract_x(), 40.0f);
    // The highlight follows a moved widget at once.
    w->SetPos(v4(-30, 0, 0, 1));
    frames(1);
    EXPECT_FLOAT_EQ(view->m_pos.extract_x(), -30.0f);
    env->HideFocus(0);
    frames(10);
    EXPECT_LT(view->m_show_a_sum, 0.02f);
    // A scene taking the focus hides it as well.
    env->ShowFocus(0);
    env->RegisterFocusedWidget(w, 0);
    frames(10);
    env->RegisterFocusedWidget(s, 0);
    frames(30);  // each frame starts the fade anew: it decays rather than ends in 100 ms
    EXPECT_LT(view->m_show_a_sum, 0.02f);
}

TEST_F(SceneFixture, TermEndsWithASceneEntryStillQueued) {
    auto* s = new Scene(nullptr, 0, nullptr);
    ASSERT_EQ(env->SetSceneEntry(2, s), 0);
    EXPECT_TRUE(env->Term());  // the queued scene joins its layer and is destroyed with it
    EXPECT_TRUE(env->IsTermAvailable());
}

// A widget whose draw adds one call to the collecting stage, noting its name when it runs.
struct Noting : Widget {
    Noting(Widget* parent, char name, std::string* ran)
        : Widget(parent, nullptr), m_arg{ran, name} {
        SetSize(v4(10, 10, 0, 0));
    }
    struct Arg {
        std::string* ran;
        char name;
    };
    static void Run(Arg* a) { a->ran->push_back(a->name); }
    void OnDraw(quv::graph::DrawInfo&) override {
        if (quv::graph::g_renderstage)
            quv::graph::g_renderstage->Add(quv::graph::SortKey(), &Noting::Run, m_arg);
    }
    Arg m_arg;
};

TEST_F(SceneFixture, TheDrawPassRunsTheStagesInThisFramesDrawingOrder) {
    // Made front first, the stages start in the wrong order; the draw pass renumbers them and
    // the frame's start puts them back into order before any scene renders.
    std::string ran;
    DrawnScene front(env, 2), back(env, 5);
    new Noting(front.scene, 'f', &ran);
    new Noting(back.scene, 'b', &ran);
    const auto& calls = quv::graph::DrawCalls();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ran.clear();
        env->OnUpdatePre();
        env->OnUpdatePost();
        env->OnDraw();
        EXPECT_EQ(ran, "bf");
        EXPECT_EQ(calls->start_frame(), quv::common::FrameCount());
        EXPECT_TRUE(std::is_sorted(
            calls->Stages().begin(), calls->Stages().end(),
            [](const auto& x, const auto& y) { return quv::graph::RenderStage::Less(*x, *y); }));
        for (Scene* s : {front.scene, back.scene})
            EXPECT_EQ(s->GetRenderStage()->_last_sort_and_call_frame, quv::common::FrameCount());
        quv::common::internal::IncrFrameCount();
    }
    delete front.scene;
    delete back.scene;
}

}  // namespace
