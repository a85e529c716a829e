// Page layout debug tools: the focus settings handed over and back, the cube around the focus
// and the handle that resizes it.
#include "scene_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Scene;
using quv::ui::Widget;

TEST_F(SceneFixture, DebugFocusHandsItsSettingsOverAndBack) {
    Scene* s = MakeScene();
    Widget* a = new Widget(s, nullptr);
    Widget* b = new Widget(s, nullptr);
    a->SetDragMode(Widget::DRAG_OFF);
    b->SetDragMode(Widget::DRAG_OFF);
    s->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    ASSERT_NE(s->GetDebugCube(), nullptr);
    s->SetDebugFocus(a);
    EXPECT_EQ(a->m_drag_mode, Widget::DRAG_MOVE_PLANE_PARENT_XY);
    s->SetDebugFocus(b);
    EXPECT_EQ(a->m_drag_mode, Widget::DRAG_OFF);
    EXPECT_EQ(b->m_drag_mode, Widget::DRAG_MOVE_PLANE_PARENT_XY);
    EXPECT_EQ(b->m_drag_quantize_x, 1);
    s->SetDebugMode(Scene::DEBUG_OFF);
    EXPECT_EQ(b->m_drag_mode, Widget::DRAG_OFF);
    EXPECT_EQ(b->m_drag_quantize_x, 0);
    EXPECT_EQ(s->GetDebugCube(), nullptr);
    EXPECT_EQ(s->GetDebugFocus(), nullptr);

    // A widget of another scene is not taken.
    Scene other(env, 3, nullptr);
    Widget* foreign = new Widget(&other, nullptr);
    s->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    s->SetDebugFocus(foreign);
    EXPECT_EQ(s->GetDebugFocus(), nullptr);
}

TEST_F(SceneFixture, CubeFramesTheFocusAndTheHandleResizesIt) {
    struct Row {
        uint32_t align_x;
        v4 resized;
    } rows[] = {{Widget::ALIGN_NONE, v4(220, 120, 0, 0)}, {Widget::ALIGN_LEFT, v4(210, 120, 0, 0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.align_x);
        Scene* s = MakeScene();
        Widget* focus = new Widget(s, nullptr);
        focus->SetSize(v4(200, 100, 0, 0));
        focus->SetAlign(r.align_x, Widget::ALIGN_NONE, Widget::ALIGN_NONE);
        s->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
        s->SetDebugFocus(focus);
        s->UpdateDebugCube();
        Widget* cube = s->GetDebugCube();
        Widget* handle = s->GetDebugCubeHandle();
        EXPECT_EQ(cube->GetSize(Widget::GET_CURRENT), v4(204, 104, 4, 0));
        EXPECT_EQ(cube->m_show_alpha, 1.0f);
        const v4 hp = handle->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
        EXPECT_EQ(hp.at(0), 100.0f);
        EXPECT_EQ(hp.at(1), -50.0f);
        handle->SetPos(v4(110, -60, 0, 1));
        handle->m_dragged = 0;  // the handle is being dragged
        s->UpdateDebugCube();
        EXPECT_EQ(focus->GetSize(Widget::GET_CURRENT), r.resized);
        handle->m_dragged = -1;
        s->SetDebugFocus(nullptr);
        s->UpdateDebugCube();
        EXPECT_EQ(cube->m_show_alpha, 0.0f);
    }
}

TEST_F(SceneFixture, LeavingLayoutModeDropsTheCubesQueuedReorders) {
    Scene* s = MakeScene();
    Widget* focus = new Widget(s, nullptr);
    s->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    s->SetDebugFocus(focus);  // queues the cube in front of the focus
    s->SetDebugMode(Scene::DEBUG_OFF);
    Widget::UpdateRestruct();             // must not reach the destroyed cube
    EXPECT_EQ(s->m_children.size(), 2u);  // the camera and the focus
}

TEST_F(SceneFixture, LeavingLayoutModeDropsTheCubesQueuedEvents) {
    Scene* s = MakeScene();
    Widget* focus = new Widget(s, nullptr);
    env->EventLoop();  // what the scene and the focus queued
    s->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    s->SetDebugFocus(focus);
    Widget* cube = s->GetDebugCube();
    ASSERT_NE(cube, nullptr);
    quv::ui::Event e;
    e.Do(quv::ui::Handler::CB_POINT_PRESS, cube);
    env->EventDoPushBack(e);                     // a listener call the cube has not had yet
    ASSERT_GT(env->GetEventQueue()->Size(), 0);  // its state change to ready
    s->SetDebugMode(Scene::DEBUG_OFF);
    EXPECT_EQ(env->GetEventQueue()->Size(), 0);
    EXPECT_EQ(env->EventDoNum(), 0);
    env->EventLoop();  // must not reach the deleted cube
}

}  // namespace
}  // namespace quv_widget_test
