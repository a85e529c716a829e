// Page root scene: layers, resolution actions and camera roll, key and system callbacks, and
// the balance of the target stack while drawing.
#include <cmath>

#include "scene_fixture.h"

namespace quv_widget_test {
namespace {

using quv::ui::Event;
using quv::ui::ResolutionAct;
using quv::ui::ResolutionInfo;
using quv::ui::Scene;

// Layers are held within 0 to 0xFFFF: 70000 becomes 65535, -5 becomes 0 and 300 stays. Layer 0
// then counts two scenes, this one and the environment's.
TEST_F(SceneFixture, LayerIsClampedAndAMoveLeavesTheOldLayer) {
    struct Row {
        int entry, layer, scenes;
    } rows[] = {{70000, 0xFFFF, 1}, {-5, 0, 2}, {300, 300, 1}};  // layer 0 holds the env's own
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        Scene* s = MakeScene(r.entry);
        EXPECT_EQ(s->GetEnvEntry(), r.layer);
        EXPECT_EQ(env->GetSceneNum(r.layer), r.scenes);
        // The render stage takes the clamped layer as its priority, not the number passed in.
        EXPECT_EQ(s->GetRenderStage()->_priority, static_cast<uint32_t>(r.layer));
    }
    Scene* s = MakeScene(5);
    EXPECT_EQ(s->SetEnvEntry_core(env, 6), 0);
    EXPECT_EQ(env->GetSceneNum(5), 0);
    EXPECT_EQ(env->GetSceneNum(6), 1);
    // A null environment detaches the scene: layer 6 empties, and the scene still answers as its
    // own GetScene().
    EXPECT_EQ(s->SetEnvEntry_core(nullptr, 6), 0);
    EXPECT_EQ(env->GetSceneNum(6), 0);
    EXPECT_EQ(s->GetEnvironment(), nullptr);
    EXPECT_EQ(s->GetScene(), s);
    EXPECT_TRUE(s->IsInherit(Scene::TypeName()));
    EXPECT_TRUE(s->IsInherit(quv::ui::Widget::TypeName()));
}

TEST_F(SceneFixture, ResolutionActionRows) {
    Scene* s = MakeScene();
    // Without any rows both roll and morph are allowed, whatever the id.
    EXPECT_TRUE(s->IsResolutionActRoll(7));
    EXPECT_TRUE(s->IsResolutionActMorph(7));
    // Id 1 appears twice with opposite flags, which shows that the lookup stops at the first
    // match. Id 3 has no row and falls back to the default, allowed.
    const ResolutionAct acts[] = {{1, Scene::ROLL_DISABLE, Scene::MORPH_ENABLE},
                                  {2, Scene::ROLL_ENABLE, Scene::MORPH_DISABLE},
                                  {1, Scene::ROLL_ENABLE, Scene::MORPH_DISABLE}};
    ASSERT_EQ(s->SetResolutionActArray(acts, 3), 0);
    EXPECT_FALSE(s->IsResolutionActRoll(1));  // the first row for an id wins
    EXPECT_TRUE(s->IsResolutionActMorph(1));
    EXPECT_TRUE(s->IsResolutionActRoll(2));
    EXPECT_FALSE(s->IsResolutionActMorph(2));
    EXPECT_TRUE(s->IsResolutionActRoll(3));

    ResolutionAct out[2] = {};
    ResolutionAct* p = out;
    // The rows are written into the caller's array through p. Asking for two of the three stored
    // rows is accepted, while a count of 0 gives -1.
    EXPECT_EQ(s->GetResolutionActArray(&p, 2), 0);
    EXPECT_EQ(out[1].m_id, 2u);
    EXPECT_EQ(s->GetResolutionActArray(&p, 0), -1);

    // The -1 does not mean that the old rows were kept. Id 1 had roll disabled before this call
    // and reads as enabled after it, so the table is now empty.
    EXPECT_EQ(s->SetResolutionActArray(acts, 0), -1);
    EXPECT_TRUE(s->IsResolutionActRoll(1));
    EXPECT_EQ(s->SetResolutionActArray(nullptr, 2), -1);
    EXPECT_TRUE(s->IsResolutionActMorph(2));
}

TEST_F(SceneFixture, CameraRollFollowsRollModeAndAction) {
    ResolutionInfo rows[2] = {};
    rows[0].m_id = 1;
    rows[0].m_roll = 1.5f;
    rows[0].m_vp_w = 960, rows[0].m_vp_h = 544, rows[0].m_rolled_w = 544, rows[0].m_rolled_h = 960;
    rows[1].m_id = 2;
    rows[1].m_roll = 3.0f;
    const ResolutionAct acts[] = {{1, Scene::ROLL_DISABLE, Scene::MORPH_ENABLE}};
    // The camera gets the negated m_roll of the current resolution. Id 1 with its ROLL_DISABLE row
    // gives 0, id 2 has no action row and gives -3, and id 1 without actions gives -1.5.
    struct Row {
        uint32_t resolution;
        bool with_acts;
        float roll;
    } cases[] = {{1, true, 0.0f}, {2, true, -3.0f}, {1, false, -1.5f}};
    for (const Row& c : cases) {
        SCOPED_TRACE(c.resolution * 10 + c.with_acts);
        // The environment must come first: MakeEnv deletes the current scene, and MakeScene binds
        // the new scene and camera to the environment it finds.
        MakeEnv(rows, 2, c.resolution);
        Scene* s = MakeScene();
        if (c.with_acts) s->SetResolutionActArray(acts, 1);
        EXPECT_EQ(s->ResetCameraRoll(0), 0);
        EXPECT_FLOAT_EQ(camera->GetRollScreen(0), c.roll);
    }
    MakeEnv(rows, 2, 1);
    Scene* s = MakeScene();
    int w = 0, h = 0;
    // With roll allowed the size is the rolled one, 544 x 960. Once the action disables roll for
    // id 1, the same call gives the viewport size, 960 x 544.
    EXPECT_EQ(s->GetResolutionSize(w, h), 0);
    EXPECT_EQ(w, 544);
    s->SetResolutionActArray(acts, 1);
    EXPECT_EQ(s->GetResolutionSize(w, h), 0);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 544);
}

TEST_F(SceneFixture, RollWithoutRecordOrCameraFails) {
    Scene* s = MakeScene();
    // ResetCameraRoll has a camera here, so the -1 comes from the absent resolution record alone.
    EXPECT_EQ(s->ResetCameraRoll(0), -1);  // the environment has no resolution rows
    int w, h;
    EXPECT_EQ(s->GetResolutionSize(w, h), -1);
}

// The user data must point to an int that outlives the registration's use; each call adds one to
// it.
void Count(int32_t, quv::ui::Handler*, Event*, void* data) {
    ++*static_cast<int*>(data);
}

TEST_F(SceneFixture, EscapeAndMenuPressesRaiseSceneCallbacks) {
    Scene* s = MakeScene();
    int cancels = 0, menus = 0, system = 0, locale = 0;
    s->AddEventCallback(Scene::CB_SCENE_ONCANCEL, &Count, &cancels);
    s->AddEventCallback(Scene::CB_SCENE_CONTEXTMENU, &Count, &menus);
    s->AddEventCallback(Scene::CB_SCENE_SYSTEM, &Count, &system);
    s->AddEventCallback(quv::ui::Handler::CB_SYSTEM_LOCALE_CHANGED, &Count, &locale);
    // The counters are not reset between rows, so the expected columns are running totals. The
    // release leaves both at 0, and the menu press leaves cancels at the 1 that the escape press
    // gave.
    struct Row {
        uint32_t type, key;
        int cancels, menus;
    } rows[] = {{quv::ui::EV_KEYCODE_RELEASE, quv::ui::EV_KEYCODE_ESCAPE, 0, 0},
                {quv::ui::EV_KEYCODE_PRESS, quv::ui::EV_KEYCODE_ESCAPE, 1, 0},
                {quv::ui::EV_KEYCODE_PRESS, quv::ui::EV_KEYCODE_MENU, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type * 100 + r.key);
        Event e(r.type, s, Event::ROUTE_FORWARD, r.key, 0, 0, 0, 0);
        s->HandleKeycodeEvent(&e);
        // The loop runs before the counts are read, so callbacks that wait in the queue are
        // counted too.
        env->EventLoop();
        EXPECT_EQ(cancels, r.cancels);
        EXPECT_EQ(menus, r.menus);
    }
    // Two system events go in and each counter ends at one, so neither callback may answer to both
    // events.
    Event sys(quv::ui::EV_SYSTEM_LOCALE_CHANGED, s, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    s->HandleSystemEvent(&sys);
    Event other(0x2009, s, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    s->HandleSystemEvent(&other);
    env->EventLoop();
    EXPECT_EQ(locale, 1);
    EXPECT_EQ(system, 1);
}

// A surface whose scenes cannot begin.
struct RefusingSurface : quv::graph::Surface {
    explicit RefusingSurface(void* bytes)
        : Surface(4, 4, ImageMode_RGBA8888, ImageOrder_Linear, 1, bytes, 16, 1) {}
    // Any non-zero result serves as the failure; EndScene succeeds, so it cannot be the cause.
    int32_t BeginScene() override { return -7; }
    int32_t EndScene() override { return 0; }
};

TEST_F(SceneFixture, FailedTargetLeavesTheTargetStackBalanced) {
    Scene* s = MakeScene();
    // Room for 4 x 4 pixels of four bytes. It is static because the screen that holds the surface
    // lives until TearDown, after this function's locals are gone.
    alignas(16) static unsigned char bytes[4 * 4 * 4];
    quv::graph::SurfacePtr refusing(new RefusingSurface(bytes));
    auto* screen = new quv::ui::Screen(refusing);
    screen->SetViewport(0, 0, 960, 544);
    delete s->GetScreen();
    s->SetScreen(screen);
    quv::ui::Screen outer;
    // An entry already on the stack makes a surplus pop visible. If DrawScene popped after its own
    // push had failed, it would remove this entry and the depth would fall to 0.
    ASSERT_EQ(quv::ui::Screen::PushTarget(&outer), 0);
    // A target that cannot begin is not reported to the caller: DrawScene still returns 0.
    EXPECT_EQ(s->DrawScene(false), 0);
    EXPECT_EQ(quv::ui::Screen::TargetDepth(), 1u);  // the outer screen's entry survives
    // The stack is shared by all screens, so the local screen must be off it before it goes out of
    // scope.
    EXPECT_EQ(quv::ui::Screen::PopTarget(&outer), 0);
    EXPECT_EQ(quv::ui::Screen::TargetDepth(), 0u);
}

TEST_F(SceneFixture, SceneWithoutCameraOrHiddenDrawsNothing) {
    Scene* s = MakeScene();
    Probe* p = new Probe(s);
    p->SetSize(quv::math::v4(10, 10, 0, 0));
    EXPECT_EQ(s->DrawScene(true), -1);
    EXPECT_EQ(p->m_draws, 0);
    EXPECT_EQ(s->DrawScene(false), 0);
    EXPECT_EQ(p->m_draws, 1);
    EXPECT_EQ(quv::ui::Screen::TargetDepth(), 0u);
    // Deleting the camera also clears the scene's pointer to it, so the next DrawScene fails with
    // -1 instead of using a dead camera.
    delete camera;
    EXPECT_EQ(s->GetCamera(), nullptr);
    EXPECT_EQ(s->DrawScene(false), -1);
    EXPECT_EQ(p->m_draws, 1);
}

TEST_F(SceneFixture, HideAllSavesAndRestoresShowAlpha) {
    Scene* s = MakeScene();
    s->SetShowAlpha(0.5f, true);
    s->SetDebugMode(Scene::DEBUG_AUTH_HIDEALL);
    EXPECT_EQ(s->m_show_alpha, 0.0f);
    // Hiding a second time must not save the alpha again: that would store the 0 now in force over
    // the 0.5, and DEBUG_OFF would restore 0.
    s->SetDebugMode(Scene::DEBUG_AUTH_HIDEALL);
    s->SetDebugMode(Scene::DEBUG_OFF);
    EXPECT_EQ(s->m_show_alpha, 0.5f);
}

}  // namespace
}  // namespace quv_widget_test
