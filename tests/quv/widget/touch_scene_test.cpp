// Touches from the host's touch panel through the environment's frame into a scene with a
// camera: the forward and back passes, a drag that stops at its limits, a two-finger pinch,
// the roll of a turned screen, and the page layout mode's debug focus with its write-back.
#include <gtest/gtest.h>

#include <kiv/testing.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "misc/inputdevice/gesture_listener.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace {

using quv::inputdevice::GestureListener;
using quv::inputdevice::InputGestureListener;
using quv::math::v4;
using quv::ui::Camera;
using quv::ui::Event;
using quv::ui::Scene;
using quv::ui::Widget;

using Log = std::vector<std::string>;

// Records every addressed event it executes as "name route code".
template <class Base>
struct Logged : Base {
    template <class... Args>
    Logged(Log* log, const char* name, Args... args) : Base(args...), m_log(log), m_name(name) {}
    int32_t EventExecDirect(Event* e) override {
        char buf[48];
        snprintf(buf, sizeof buf, "%s %c %x", m_name,
                 e->IsForward() ? 'f'
                 : e->IsBack()  ? 'b'
                                : 't',
                 e->GetType());
        m_log->push_back(buf);
        return Base::EventExecDirect(e);
    }
    Log* m_log;
    const char* m_name;
};

float FloatBits(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class TouchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
        env = new quv::ui::Environment(Rows(), 1, 1);
        scene = new Logged<Scene>(&log, "S", env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        camera = new Camera(scene, nullptr);
        ASSERT_EQ(scene->GetCamera(), camera);
    }
    void TearDown() override {
        env->Term();
        delete env;
        quv::inputdevice::End();
        kivTestReset();
    }
    static const quv::ui::ResolutionInfo* Rows() {
        static quv::ui::ResolutionInfo rows[1] = {};
        rows[0].m_id = 1;
        rows[0].m_rolled_w = 960;
        rows[0].m_rolled_h = 544;
        return rows;
    }
    // One frame: the host's samples of `commands` are polled into events, which the loop
    // routes; then the update passes.
    void RunFrame(std::initializer_list<const char*> commands = {}) {
        for (const char* c : commands) ASSERT_EQ(kivTestInput(c), 0) << c;
        kivTestStepVblanks(1);
        quv::inputdevice::Update(0.0f);
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    // `w` made a widget that takes touches on its box, of `size` at `pos` (scene units: a touch
    // at screen (480 + x, 272 - y) lands on (x, y)).
    static Widget* Place(Widget* w, v4 pos, v4 size) {
        w->SetSize_core(size, 0);
        w->SetPos_core(pos, 0);
        w->EnableEvent(quv::ui::EV_TOUCH);
        w->m_hit_detect_mode = w->m_hit_detect_b_mode = Widget::HIT_DETECT_BOX;
        return w;
    }
    static Widget* Make(Widget* parent, v4 pos, v4 size) {
        return Place(new Widget(parent), pos, size);
    }
    Log Take() { return std::move(log); }

    Log log;
    quv::ui::Environment* env = nullptr;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
};

TEST_F(TouchSceneTest, APressRunsForwardDownAndBackUpThroughTheCameraRay) {
    Widget* a = Place(new Logged<Widget>(&log, "A", scene, nullptr), v4(100, 50, 0, 1),
                      v4(400, 200, 10, 0));
    Place(new Logged<Widget>(&log, "B", a, nullptr), v4(-100, 0, 0, 1), v4(100, 100, 10, 0));
    RunFrame();
    Take();

    RunFrame({"touch 0 down 0 490 202"});  // (10, 70): inside B at A's left
    EXPECT_EQ(Take(), (Log{"A f 81", "B f 81", "B b 81", "A b 81"}));
    const quv::ui::TouchInfo* t = env->GetTouchInfo(0);
    EXPECT_NEAR(t->m_pos_world.extract_x(), 10.0f, 1e-3);
    EXPECT_NEAR(t->m_pos_world.extract_y(), 70.0f, 1e-3);
    EXPECT_NEAR(t->m_pos_world.extract_z(), 0.0f, 1e-3);
    EXPECT_NEAR(t->m_scr_normal.extract_z(), -1.0f, 1e-6);

    // Sliding onto A alone: B's out before A's over, then the move's own passes.
    RunFrame({"touch 0 move 0 680 202"});  // (200, 70)
    EXPECT_EQ(Take(), (Log{"A f 83", "B t 85", "A t 84", "A b 83"}));
    // Off every widget: the hover ends through the queue's front.
    RunFrame({"touch 0 move 0 950 10"});
    EXPECT_EQ(Take(), (Log{"A t 85"}));
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, nullptr);
    RunFrame({"touch 0 up 0"});
    EXPECT_TRUE(Take().empty());
}

TEST_F(TouchSceneTest, ADragFollowsTheFingerAndLeaksPastItsLimits) {
    Widget* d = Make(scene, v4(-200, 0, 0, 1), v4(100, 100, 0, 0));
    d->m_grab_mode = Widget::GRAB_AUTO_WITH_PRESS;
    d->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
    d->SetDragMin(-300, -50, 0);
    d->SetDragMax(-100, 50, 0);
    RunFrame();
    Take();

    RunFrame({"touch 0 down 0 280 272"});  // (-200, 0), the centre
    ASSERT_TRUE(d->IsGrabbed());
    RunFrame({"touch 0 move 0 310 252"});  // (-170, 20)
    EXPECT_NEAR(d->m_pos.extract_x(), -170.0f, 0.01f);
    EXPECT_NEAR(d->m_pos.extract_y(), 20.0f, 0.01f);
    Take();

    RunFrame({"touch 0 move 0 430 252"});  // (-50, 20): 50 past the limit
    EXPECT_NEAR(d->m_pos.extract_x(), -100.0f, 0.01f);
    Log got = Take();
    EXPECT_EQ(got, (Log{"S t 205"}));  // the scene, d's only ancestor, learns of the rest
    RunFrame({"touch 0 up 0"});
    EXPECT_FALSE(d->IsGrabbed());
}

// A widget deleted with delete in the middle of a press, itself or with its parent, instead of
// through DestroyWidget: its gesture listeners, grab and hit records let it go, the finger's
// later moves and release reach nothing of it, and the next tap goes to the widget beside it.
TEST_F(TouchSceneTest, AWidgetDeletedDuringAPressIsOutOfTheTouchRouting) {
    const uint32_t gestures =
        Widget::GESTURE_TYPE_TAP | Widget::GESTURE_TYPE_LONG_PRESS | Widget::GESTURE_TYPE_DRAG;
    for (bool with_parent : {false, true}) {
        SCOPED_TRACE(with_parent ? "its parent deleted" : "deleted itself");
        Widget* holder = Make(scene, v4(-200, 0, 0, 1), v4(200, 200, 0, 0));
        Widget* gone = Make(holder, v4(0, 0, 0, 1), v4(100, 100, 0, 0));
        gone->m_gesture_enable = gestures;
        gone->m_grab_mode = Widget::GRAB_AUTO_WITH_PRESS;
        gone->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
        Widget* beside = Place(new Logged<Widget>(&log, "B", scene, nullptr), v4(200, 0, 0, 1),
                               v4(100, 100, 0, 0));
        beside->m_gesture_enable = gestures;
        beside->EnableEvent(quv::ui::EV_GESTURE_SINGLE);
        RunFrame();

        RunFrame({"touch 0 down 0 280 272"});  // (-200, 0), gone's centre
        ASSERT_TRUE(gone->IsGrabbed());
        ASSERT_TRUE(GestureListener::IsValidUserData(gone));
        delete (with_parent ? holder : gone);
        EXPECT_FALSE(GestureListener::IsValidUserData(gone));
        for (int slot = 0; slot < quv::ui::Environment::MAX_TOUCH; ++slot) {
            EXPECT_NE(env->GetGrabbedWidget(slot), gone) << slot;
            EXPECT_NE(env->GetHitInfo(slot)->m_widget, gone) << slot;
        }
        auto* front = static_cast<InputGestureListener*>(env->m_touch_front_listener.get());
        for (int32_t prio :
             {quv::ui::Environment::GESTURE_PRIO_TAP, quv::ui::Environment::GESTURE_PRIO_LONG_PRESS,
              quv::ui::Environment::GESTURE_PRIO_DRAG_PINCH})
            EXPECT_FALSE(front->GetGestureListener(0, prio, gone)) << prio;

        RunFrame({"touch 0 move 0 300 262"});
        for (int frame = 0; frame < 40; ++frame) RunFrame();  // past a long press
        RunFrame({"touch 0 up 0"});
        Take();
        RunFrame({"touch 0 down 0 680 272"});  // (200, 0), beside's centre
        RunFrame({"touch 0 up 0"});
        const Log got = Take();
        EXPECT_NE(std::find(got.begin(), got.end(), "B t 104"), got.end())  // its tap
            << ::testing::PrintToString(got);
        if (!with_parent) delete holder;
        delete beside;
        RunFrame();
    }
}

TEST_F(TouchSceneTest, TheLeakCarriesTheRestOfTheMovement) {
    struct LeakScene : Scene {
        using Scene::Scene;
        int32_t EventExecDirect(Event* e) override {
            if (e->GetType() == quv::ui::EV_GESTURE_DRAG_LEAK)
                rest.push_back(FloatBits(e->data[0]));
            return Scene::EventExecDirect(e);
        }
        std::vector<float> rest;
    };
    auto* s = new LeakScene(env, 20, nullptr);
    s->SetScreen(new quv::ui::Screen());
    s->GetScreen()->SetViewport(0, 0, 960, 544);
    new Camera(s, nullptr);
    Widget* d = Make(s, v4(0, 0, 0, 1), v4(100, 100, 0, 0));
    d->m_grab_mode = Widget::GRAB_AUTO_WITH_PRESS;
    d->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
    d->SetDragMax(30, 30, 0);
    RunFrame();
    RunFrame({"touch 0 down 0 480 272"});
    RunFrame({"touch 0 move 0 520 272"});  // 40 to the right, 10 past the limit
    ASSERT_EQ(s->rest.size(), 1u);
    EXPECT_NEAR(s->rest[0], -10.0f, 0.01f);  // clamped minus wanted
    RunFrame({"touch 0 up 0"});
}

TEST_F(TouchSceneTest, TwoFingersPinchAWidgetToTwiceItsSize) {
    Widget* p = Make(scene, v4(0, 0, 0, 1), v4(100, 50, 10, 0));
    p->m_grab_mode = Widget::GRAB_AUTO_WITH_PRESS;
    p->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
    p->SetPinchMode(Widget::PINCH_RESIZE);
    RunFrame();
    RunFrame({"touch 0 down 0 440 292"});  // (-40, -20)
    RunFrame({"touch 0 down 1 520 252"});  // (40, 20): the second finger on the box
    ASSERT_TRUE(p->IsPinched());
    RunFrame({"touch 0 move 0 400 312", "touch 0 move 1 560 232"});  // (-80, -40), (80, 40)
    const v4 size = p->GetSize(Widget::GET_CURRENT);
    EXPECT_NEAR(size.extract_x(), 200.0f, 0.5f);
    EXPECT_NEAR(size.extract_y(), 100.0f, 0.5f);
    RunFrame({"touch 0 up 0", "touch 0 up 1"});
    EXPECT_FALSE(p->IsGrabbed());
}

TEST_F(TouchSceneTest, ATurnedScreenTurnsTheTouchIntoTheCamerasFrame) {
    struct RollProbe : Scene {
        using Scene::Scene;
        int32_t EventExecBroadcast(Event* e) override {
            seen = {e->data[0], e->data[1]};
            return 1;
        }
        std::pair<int32_t, int32_t> seen;
    };
    auto* probe = new RollProbe(env, 5, nullptr);  // in front of the fixture's scene
    probe->SetScreen(new quv::ui::Screen());
    auto* cam = new Camera(probe, nullptr);
    RunFrame();
    struct Case {
        float roll;
        std::pair<int32_t, int32_t> seen;
    };
    const Case cases[] = {{1.5707964f, {0, 100}}, {0.0005f, {100, 0}}, {0.0f, {100, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        cam->SetRollScreen_core(c.roll);
        env->EventPushBack(
            Event(quv::ui::EV_TOUCH_PRESS, Event::MODE_BROADCAST, 0, 0, 100, 0, 0, 0));
        env->EventLoop();
        EXPECT_EQ(probe->seen, c.seen);
    }
}

TEST_F(TouchSceneTest, LayoutModeFocusesThePressedWidgetAndWritesItsDragBack) {
    Widget* w = Make(scene, v4(0, 0, 0, 1), v4(100, 100, 10, 0));
    const quv::ui::ResolutionData rows[] = {{1, {0, 0, 0}}};
    ASSERT_EQ(w->SetPos(rows, 1, nullptr, Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr), 0);
    scene->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    RunFrame();
    RunFrame({"touch 0 down 0 480 272"});
    EXPECT_EQ(scene->GetDebugFocus(), w);
    RunFrame({"touch 0 move 0 520 252"});  // (40, 20)
    EXPECT_NEAR(w->m_pos.extract_x(), 40.0f, 0.01f);
    ASSERT_NE(w->m_pos_array, nullptr);
    EXPECT_NEAR(w->m_pos_array[0].m_data[0], 40.0f, 0.01f);
    EXPECT_NEAR(w->m_pos_array[0].m_data[1], 20.0f, 0.01f);
    RunFrame({"touch 0 up 0"});
    // The destroyed focus is dropped at once, not at the next mode change.
    w->DestroyWidget();
    EXPECT_EQ(scene->GetDebugFocus(), nullptr);
    RunFrame();
}

}  // namespace
