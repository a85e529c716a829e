// The widget system started on a 960 x 544 display with one page scene and its camera, drawn
// end to end through an environment's draw pass to the display and compared with golden frames.
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <vector>

#include "golden_frame.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"
#include "widget/wutil.h"

namespace quv_widget_test {

namespace wutil = quv::ui::wutil;

constexpr int kWidth = 960, kHeight = 544;
constexpr int kFrames = 6;  // boxes show once their layout has settled

// The widget system started on a 960 x 544 display, with one page scene and its camera.
class FrameTest : public ::testing::Test {
protected:
    using v4 = quv::math::v4;
    using Plane = quv::ui::Plane;
    using Widget = quv::ui::Widget;

    void SetUp() override {
        kivTestReset();
        wutil::DevInitParam dev = wutil::debug::DevInit(kWidth, kHeight, nullptr, 0, 0);
        dev.graph_heap_size_on_main_memory = 16 << 20;
        ASSERT_GE(wutil::DevInit(dev), 0);
        param.whandle = {kWidth, kHeight, nullptr};
        ASSERT_EQ(wutil::Init(param), 0);
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 10, nullptr);
        scene->SetScreen(new quv::ui::Screen());
        scene->GetScreen()->clear_color = v4(0.1f, 0.1f, 0.2f, 1);
        new quv::ui::Camera(scene, nullptr);
    }
    void TearDown() override {
        env->Term();
        delete env;
        wutil::Term();
        wutil::debug::Term(param);
        wutil::DevTerm();
        kivTestReset();
    }
    Plane* Colour(Widget* parent, v4 pos, v4 size, v4 colour) {
        auto* p = new Plane(parent, nullptr);
        p->SetSize(size);
        p->SetPos(pos);
        p->SetColor(colour);
        return p;
    }
    // Frames through the environment until the layouts settle, the last captured from the
    // display.
    std::vector<uint8_t> Draw() {
        std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
        for (int i = 0; i < kFrames; ++i) {
            env->EventLoop();
            env->OnUpdatePre();
            env->OnUpdatePost();
            env->OnDraw();
            wutil::Swap();
        }
        uint32_t w = 0, h = 0;
        EXPECT_EQ(kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h), 0);
        EXPECT_EQ(w, uint32_t(kWidth));
        EXPECT_EQ(h, uint32_t(kHeight));
        return frame;
    }
    void ExpectGolden(const std::vector<uint8_t>& frame, const char* name) {
        EXPECT_TRUE(kivtest::MatchesGoldenFrame(std::string(KIV_WIDGET_TEST_DATA) + "/" + name,
                                                frame.data(), kWidth, kHeight, 6));
        if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
    }
    wutil::InitParam param;
    quv::ui::Environment* env = nullptr;
    quv::ui::Scene* scene = nullptr;
};

}  // namespace quv_widget_test
