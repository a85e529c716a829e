// A scene with a stand-in camera, a widget that records its grabs, and an environment whose
// touch records the tests set directly: the set-up of the grab, drag and pinch tests.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "env_fixture.h"
#include "test_scene.h"
#include "widget/core/environment_records.h"
#include "widget/core/widget.h"

namespace quv_ui_test {

using quv::math::v4;
using quv::ui::Event;
using quv::ui::GrabInfo;
using quv::ui::HitInfo;
using quv::ui::TouchInfo;
using quv::ui::Widget;

// A widget that records its grab starts and ends.
struct GrabWidget : Widget {
    using Widget::Widget;
    void UpdateGrab(bool abort) override { grab_calls.push_back(abort); }
    std::vector<bool> grab_calls;
};

// A scene in a chosen debug mode whose camera, when it has one, looks along +z from 1000 in front
// of the plane z = 0.
struct CameraScene : TestScene {
    bool GetCameraPosition(v4* out) override {
        if (has_camera) *out = v4(0, 0, -1000, 1);
        return has_camera;
    }
    uint32_t GetSceneDebugMode() override { return debug_mode; }
    bool has_camera = true;
    uint32_t debug_mode = Widget::DEBUG_OFF;
};

inline void ExpectEvents(std::vector<Event> got, std::vector<std::pair<uint32_t, uint32_t>> want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].GetType(), want[i].first);
        EXPECT_EQ(got[i].detail & 0xFF, want[i].second);
    }
}

class GrabTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        scene = new CameraScene;
        env->RegisterScene(0, scene, nullptr);
        w = new GrabWidget(scene);
        w->SetSize_core(v4(100, 50, 10, 0), 0);
        w->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
        w->SetPinchMode(Widget::PINCH_RESIZE);
        Drain();  // state events of the set-up
    }
    void TearDown() override {
        env->Term();
        EnvFixture::TearDown();
    }
    // A finger of slot `id` at (x, y) on the plane z = 0, and its hit on the widget.
    TouchInfo* Touch(int id, float x, float y) {
        TouchInfo t;
        t.m_pos_camera = v4(x, y, -1000, 1);
        t.m_pos_world = v4(x, y, 0, 1);
        env->SetTouchInfo(id, &t);
        return env->GetTouchInfo(id);
    }
    HitInfo HitAt(float x, float y) {
        HitInfo h;
        w->CalcHitBoxToLine(w->GetHitBoxSize(0), v4(x, y, -1000, 1), v4(x, y, 0, 1), &h);
        return h;
    }
    int32_t Press(int id, float x, float y) {
        HitInfo h = HitAt(x, y);
        return w->Grab_core(id, Touch(id, x, y), &h);
    }
    int32_t SecondFinger(int id, float x, float y) {
        HitInfo h;
        return w->Drag_core(id, Touch(id, x, y), &h, nullptr);
    }
    std::vector<Event> Drain() {
        std::vector<Event> out;
        Event e;
        while (env->GetEventQueue()->PopFront(e) == 0) out.push_back(e);
        return out;
    }
    GrabInfo* Record() { return env->GetGrabInfo(w); }
    CameraScene* scene = nullptr;
    GrabWidget* w = nullptr;
};

}  // namespace quv_ui_test
