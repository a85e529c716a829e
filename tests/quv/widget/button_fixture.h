// A scene with a camera over the host's touch panel, for the button tests: widgets placed in
// scene units, frames driven by input script lines, and a log of the callback codes raised.
#pragma once

#include <gtest/gtest.h>

#include <kiv/testing.h>

#include <initializer_list>
#include <vector>

#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"

namespace quv_widget_test {

// One callback raised: its code and the event's four values.
struct Raised {
    int32_t code;
    int32_t d[4];
};

class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
        env = new quv::ui::Environment(Rows(), 1, 1);
        scene = new quv::ui::Scene(env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        camera = new quv::ui::Camera(scene, nullptr);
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
    // One frame: script lines, the host's samples, the event loop (which runs the queued
    // callbacks), then the update passes.
    void RunFrame(std::initializer_list<const char*> commands = {}) {
        for (const char* c : commands) ASSERT_EQ(kivTestInput(c), 0) << c;
        kivTestStepVblanks(1);
        quv::inputdevice::Update(0.0f);
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    // Hands `w` a touch of `type` on (port, slot), or a single gesture, then runs the
    // callbacks it queued.
    void SendTouch(quv::ui::Widget* w, uint32_t type, uint32_t port = 0, uint32_t slot = 0) {
        quv::ui::Event e(type, w, quv::ui::Event::ROUTE_FORWARD, (port << 20) | slot, 0, 0, 0, 0);
        w->HandleTouchEvent(&e);
        RunCallbacks();
    }
    void SendGesture(quv::ui::Widget* w, uint32_t type) {
        quv::ui::Event e(type, w, quv::ui::Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        EXPECT_EQ(w->HandleGestureSingleEvent(&e), 0);
        EXPECT_TRUE(e.IsConsume());
        RunCallbacks();
    }
    // A button of the scene, updated until it stands ready.
    template <class W>
    W* MakeReady(quv::ui::Widget* parent = nullptr) {
        W* w = new W(parent ? parent : scene, nullptr);
        for (int i = 0; i < 4 && w->m_state != quv::ui::Widget::STATE_READY; ++i) RunFrame();
        EXPECT_EQ(w->m_state, quv::ui::Widget::STATE_READY);
        return w;
    }
    // Runs the callbacks queued so far.
    void RunCallbacks() { env->EventLoop(); }
    // Logs every code of [first, last] that `w` raises.
    void Listen(quv::ui::Widget* w, int32_t first, int32_t last) {
        for (int32_t code = first; code <= last; ++code) w->AddEventCallback(code, Record, &log);
    }
    std::vector<int32_t> Codes() {
        std::vector<int32_t> out;
        for (const Raised& r : log) out.push_back(r.code);
        log.clear();
        return out;
    }
    static void Record(int32_t id, quv::ui::Handler*, quv::ui::Event* e, void* data) {
        static_cast<std::vector<Raised>*>(data)->push_back(
            {id, {e->GetValue(0), e->GetValue(1), e->GetValue(2), e->GetValue(3)}});
    }

    std::vector<Raised> log;
    quv::ui::Environment* env = nullptr;
    quv::ui::Scene* scene = nullptr;
    quv::ui::Camera* camera = nullptr;
};

}  // namespace quv_widget_test
