// A UI environment with a 960 x 544 screen, for the scene and camera tests; optional
// resolution rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "kiv/testing.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace quv_widget_test {

// A widget that records what the camera hands it.
struct Probe : quv::ui::Widget {
    explicit Probe(quv::ui::Widget* parent, std::vector<Probe*>* log = nullptr)
        : Widget(parent, nullptr), m_log(log) {
        // SIBLINGS_FIRST fixes when a probe draws relative to its siblings, so tests that share a
        // log can compare the order of entries.
        m_draw_order = DRAW_ORDER_SIBLINGS_FIRST;
    }
    void OnDraw(quv::graph::DrawInfo& info) override {
        ++m_draws;
        m_info = info;
        // With an empty clip stack m_scissor keeps its old value, so -1 in all four fields means
        // that no clip was in force at any draw.
        if (!quv::ui::Camera::ClipStack().empty()) m_scissor = quv::ui::Camera::ClipStack().back();
        if (m_log) m_log->push_back(this);
    }
    int m_draws = 0;
    quv::graph::DrawInfo m_info;
    quv::ui::ClipRect m_scissor{-1, -1, -1, -1};
    std::vector<Probe*>* m_log;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
        MakeEnv(nullptr, 0, 0);
    }
    // The scene goes before the environment it was built on, and both go before the input device
    // ends.
    void TearDown() override {
        delete m_scene;
        delete env;
        quv::inputdevice::End();
        kivTestReset();
    }
    // Replaces the environment. The scene refers to the old one, so it is deleted first and its
    // pointer nulled, which keeps MakeScene and TearDown from deleting it twice. The camera
    // pointer is stale until MakeScene runs again.
    void MakeEnv(const quv::ui::ResolutionInfo* rows, int num, uint32_t current) {
        delete m_scene;
        m_scene = nullptr;
        delete env;
        env = new quv::ui::Environment(rows, num, current);
    }
    // A scene on layer `entry` with a 960 x 544 screen and a fitted camera.
    quv::ui::Scene* MakeScene(int entry = 10) {
        delete m_scene;
        m_scene = new quv::ui::Scene(env, entry, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        m_scene->SetScreen(screen);
        // The camera hangs on the scene and the fixture never deletes it, so the pointer is good
        // only while this scene lives.
        camera = new quv::ui::Camera(m_scene, nullptr);
        return m_scene;
    }
    quv::ui::Environment* env = nullptr;
    quv::ui::Scene* m_scene = nullptr;
    quv::ui::Camera* camera = nullptr;
};

}  // namespace quv_widget_test
