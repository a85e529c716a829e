// What widgets ask of their scene's camera: re-sorting after tree and visibility changes, the
// camera refresh, clip and hit rectangles projected by the focus distance, and the debug-focus
// marker leaving with a destroyed widget.
#include <gtest/gtest.h>

#include "env_fixture.h"
#include "test_scene.h"
#include "widget/core/widget.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace {

using quv::math::v4;
using quv::ui::Camera;
using quv::ui::Scene;
using quv::ui::Widget;

class WidgetCamera : public quv_ui_test::EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        scene = new Scene(env, 10, nullptr);
        camera = new Camera(scene, nullptr);
        camera->SetViewScreen(960, 544, 1000);
        camera->SetPos(v4(0, 0, 1000, 1));
    }
    void TearDown() override {
        delete scene;
        EnvFixture::TearDown();
    }
    Scene* scene = nullptr;
    Camera* camera = nullptr;
};

TEST_F(WidgetCamera, OnlyWidgetsOfASceneWithACameraHaveOne) {
    auto* w = new Widget(scene);
    EXPECT_EQ(w->GetCamera(), camera);
    EXPECT_EQ(scene->Widget::GetCamera(), camera);  // a scene is its own scene
    Widget loose;
    EXPECT_EQ(loose.GetCamera(), nullptr);
    quv_ui_test::TestScene not_a_scene;
    Widget under(&not_a_scene);
    EXPECT_EQ(under.GetCamera(), nullptr);
    loose.UpdateSortOrder();  // nothing to mark
    loose.UpdateCameraParams();

    delete camera;  // the scene forgets it
    EXPECT_EQ(w->GetCamera(), nullptr);
    w->UpdateSortOrder();
}

TEST_F(WidgetCamera, TreeAndVisibilityChangesAskForResorting) {
    auto* parent = new Widget(scene);
    auto* a = new Widget(parent);
    auto* b = new Widget(parent);
    parent->SetShowAlpha(0.03f, true);
    a->SetShowAlpha(0.5f, false);  // sum 0.015: invisible
    const struct {
        const char* name;
        void (*change)(Widget* parent, Widget* a, Widget* b);
        bool resorts;
    } rows[] = {
        {"child added", [](Widget* p, Widget*, Widget*) { new Widget(p); }, true},
        {"child reordered", [](Widget*, Widget* a, Widget*) { a->SetForwardMost_core(); }, true},
        {"child removed", [](Widget* p, Widget*, Widget* b) { delete b; }, true},
        {"sum rises over the threshold",
         [](Widget* p, Widget*, Widget*) { p->SetShowAlpha(0.04f, true); }, true},
        {"sum stays above it", [](Widget* p, Widget*, Widget*) { p->SetShowAlpha(0.9f, true); },
         false},
        {"sum falls under it", [](Widget* p, Widget*, Widget*) { p->SetShowAlpha(0.01f, true); },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        camera->m_update_zlist = false;
        row.change(parent, a, b);
        EXPECT_EQ(camera->m_update_zlist, row.resorts);
    }
    EXPECT_FLOAT_EQ(a->m_show_a_sum, 0.005f);
}

TEST_F(WidgetCamera, UpdateCameraParamsRefreshesTheScenesCamera) {
    auto* w = new Widget(scene);
    camera->m_focus_dist = 544;
    w->UpdateCameraParams();
    EXPECT_FLOAT_EQ(camera->GetFovTan(), 0.5f);  // half the screen height over the distance
}

TEST_F(WidgetCamera, RectanglesAreProjectedByFocusDistanceOverDepth) {
    const struct {
        const char* name;
        float z, scale;
        float cx, cy, w, h;  // clip rectangle
        float hit_w, hit_h;  // hit rectangle
    } rows[] = {
        {"on the screen plane", 0, 1, 100, 50, 40, 20, 40, 20},
        {"half-way to the camera", 500, 1, 200, 100, 80, 40, 80, 40},
        {"scaled twice: the hit box counts the scale twice", 0, 2, 100, 50, 80, 40, 160, 80},
        {"at the camera's depth", 1000, 1, -100, -50, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = new Widget(scene);
        w->SetPos(v4(100, 50, row.z, 1));
        w->SetSize(v4(40, 20, 0, 0));
        w->SetScale(v4(row.scale, row.scale, 1, 0));
        const quv::math::rect clip = w->CalcClipRect();
        EXPECT_FLOAT_EQ(clip.center_x(), row.cx);
        EXPECT_FLOAT_EQ(clip.center_y(), row.cy);
        EXPECT_FLOAT_EQ(clip.width(), row.w);
        EXPECT_FLOAT_EQ(clip.height(), row.h);
        const quv::math::rect hit = w->CalcHitRect();
        EXPECT_FLOAT_EQ(hit.center_x(), row.cx);
        EXPECT_FLOAT_EQ(hit.width(), row.hit_w);
        EXPECT_FLOAT_EQ(hit.height(), row.hit_h);
        delete w;
    }
    // Without a camera: size 0 at the world position.
    Widget loose;
    loose.SetPos(v4(7, 8, 9, 1));
    loose.SetSize(v4(40, 20, 0, 0));
    for (const quv::math::rect& r : {loose.CalcClipRect(), loose.CalcHitRect()}) {
        EXPECT_EQ(r.center_x(), 7.0f);
        EXPECT_EQ(r.center_y(), 8.0f);
        EXPECT_EQ(r.width(), 0.0f);
    }
}

TEST_F(WidgetCamera, ADestroyedDebugFocusTakesTheMarkerWithIt) {
    auto* kept = new Widget(scene);
    auto* focus = new Widget(scene);
    scene->SetDebugMode(Scene::DEBUG_AUTH_LAYOUT);
    scene->SetDebugFocus(kept);
    kept->DestroyWidget();
    EXPECT_EQ(scene->GetDebugFocus(), nullptr);
    scene->SetDebugFocus(focus);
    auto* other = new Widget(scene);
    other->DestroyWidget();  // not the focus: the marker stays
    EXPECT_EQ(scene->GetDebugFocus(), focus);
    scene->SetDebugMode(Scene::DEBUG_OFF);
}

}  // namespace
