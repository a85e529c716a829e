// The flick stage of the list benchmarks: a 960 x 544 scene over the virtual host, and the
// scripted flicks of each frame (three up into the list, then one down into a bounce).
#pragma once

#include <kiv/testing.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"
#include "widget/w_scroll_view_manager.h"

namespace kiv_bench {

// Runs before main in every program that includes the stage.
__attribute__((constructor(101))) static void UseVirtualHost() {
    setenv("KIV_CLOCK", "virtual", 1);
    setenv("KIV_VBLANK", "virtual", 1);
    setenv("KIV_DISPLAY", "headless", 1);
}

inline constexpr int kFrames = 600;
inline constexpr int kCycle = 60;

// A flick of four fast moves every cycle: three up into the list, then one down that ends in
// a bounce at the start.
inline std::string LineAt(int f) {
    const int c = f % kCycle, cycle = f / kCycle;
    const bool up = cycle % 4 != 3;
    const int from = up ? 450 : 100, step = up ? -70 : 70;
    char line[64];
    if (c == 0) {
        std::snprintf(line, sizeof line, "touch 0 down 0 480 %d", from);
        return line;
    }
    if (c <= 4) {
        std::snprintf(line, sizeof line, "touch 0 move 0 480 %d", from + step * c);
        return line;
    }
    if (c == 5) return "touch 0 up 0";
    return "";
}

class Stage {
public:
    Stage() {
        kivTestReset();
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        quv::inputdevice::Init(param);
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        new quv::ui::Camera(scene, nullptr);
    }
    ~Stage() {
        quv::ui::ScrollViewManager::GetInstance().DoTrackEnd();
        env->Term();
        delete env;
        quv::inputdevice::End();
        kivTestReset();
    }
    void Frame(int f, bool touch = true) {
        const std::string line = touch ? LineAt(f) : std::string();
        if (!line.empty()) kivTestInput(line.c_str());
        kivTestStepVblanks(1);
        quv::inputdevice::Update(0.0f);
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    quv::ui::Environment* env;
    quv::ui::Scene* scene;
};

}  // namespace kiv_bench
