// Text widgets in a 960 x 544 scene with a camera over the host's touch panel, laid out by the
// text thread with a rasteriser of fixed metrics (every character 10 wide, lines 20 high with
// the baseline 16 below their top, items without pictures), stepped frame by frame.
#pragma once

#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/testing.h>

#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/text/font_rasterizer.h"
#include "misc/inputdevice/inputdevice.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "widget/core/environment.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"
#include "widget/w_text.h"

namespace quv_widget_test {

class FixedRasterizer : public quv::graph::FontRasterizer {
public:
    static constexpr float kAdvance = 10, kHeight = 20, kAscender = 16;
    FixedRasterizer() : FontRasterizer("fixed") {}
    int SetStyle(const quv::common::SharedPtr<quv::graph::TextStyle>&) override { return 0; }
    int ClearStyle() override { return 0; }
    int GetInfo(quv::graph::FontInfo& info) override {
        info = quv::graph::FontInfo(kHeight, kAscender, 1);
        return 0;
    }
    int GetMetrics(char16_t, quv::graph::FontMetrics& m) override {
        m.ascender = kAscender;
        m.leftBearing = 0;
        m.rightBearing = m.advance = kAdvance;
        m.info = quv::graph::FontInfo(kHeight, kAscender, 1);
        return 0;
    }
    int GetSurface(quv::graph::TextSurfaceCache*, int, int, const char16_t*, uint32_t, uint32_t,
                   quv::intrusive_ptr<quv::graph::Surface>&, bool&) override {
        return 0;  // items without pictures: laid out and placed, never drawn
    }
};

// Reaches the protected steps of the widget.
struct TextProbe : quv::ui::Text {
    using Text::AdjustSize;
    using Text::GetLayoutSize;
    using Text::GetVisibleSize;
    using Text::m_charAnimType;
    using Text::m_ellipsis;
    using Text::m_pCharAnimListener;
    using Text::m_scrollType;
    using Text::m_touching;
    using Text::Relayout;
    using Text::SetAlpha;
    using Text::SetVisiblePos;
    using Text::Text;
    // Counts the ready-transition steps.
    int32_t AdjustSize() override {
        ++adjusts;
        return Text::AdjustSize();
    }
    int adjusts = 0;
};

// A text widget whose text object could not be had.
struct NoTextObj : TextProbe {
    explicit NoTextObj(quv::ui::Widget* parent) : TextProbe(parent, nullptr) {
        m_draw_parts.clear();
        m_pTextObj = nullptr;
    }
};

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
        quv::GraphMem::Init(16 * 1024 * 1024, 0);
        quv::graph::arl::ArlInstance::Initialize({0x200000});
        quv::gutil::InitParam gparam;
        gparam.text_pool_addr = m_text_pool.data();
        gparam.text_pool_size = int32_t(m_text_pool.size());
        AddGraphicsParams(gparam);
        ASSERT_EQ(quv::gutil::Init(gparam), 0);
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
        env = new quv::ui::Environment(nullptr, 0, 0);
        scene = new quv::ui::Scene(env, 10, nullptr);
        auto* screen = new quv::ui::Screen();
        screen->SetViewport(0, 0, 960, 544);
        screen->SetScissor(0, 0, 960, 544);
        scene->SetScreen(screen);
        camera = new quv::ui::Camera(scene, nullptr);
        rasterizer = quv::graph::FontRasterizerPtr(new FixedRasterizer);
    }
    // What a fixture adds to the graphics start-up (more pools).
    virtual void AddGraphicsParams(quv::gutil::InitParam&) {}
    void TearDown() override {
        env->Term();
        delete env;
        quv::inputdevice::End();
        quv::gutil::Term();
        quv::graph::arl::ArlInstance::Finalize();
        quv::GraphMem::Exit();
        kivGxmTerminate();
        kivTestReset();
    }
    // A label of `size` at `pos` (scene units; a touch at screen (480 + x, 272 - y) lands on
    // (x, y)) with the fixed rasteriser and `text`.
    template <class T = TextProbe>
    T* Make(const char16_t* text, quv::math::v4 size, quv::math::v4 pos = {0, 0, 0, 1},
            quv::ui::Widget* parent = nullptr) {
        T* t = new T(parent ? parent : scene, nullptr);
        t->SetFontRasterizer(rasterizer);
        t->SetSize_core(size, 0);
        t->SetPos_core(pos, 0);
        t->SetString(text);
        return t;
    }
    // One frame: the host's samples of `commands`, the event loop and the update passes.
    void Frame(std::initializer_list<const char*> commands = {}) {
        for (const char* c : commands) ASSERT_EQ(kivTestInput(c), 0) << c;
        kivTestStepVblanks(1);
        quv::inputdevice::Update(0.0f);
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until every listed widget is ready with its text laid out (the text thread works
    // meanwhile); false after ten seconds.
    bool Settle(std::initializer_list<quv::ui::Text*> texts) {
        for (int i = 0; i < 5000; ++i) {
            Frame();
            bool all = true;
            for (quv::ui::Text* t : texts)
                all = all && t->m_state == quv::ui::Widget::STATE_READY && t->IsTextSettled();
            if (all) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::vector<unsigned char> m_text_pool = std::vector<unsigned char>(512 * 1024);
    quv::ui::Environment* env = nullptr;
    quv::ui::Scene* scene = nullptr;
    quv::ui::Camera* camera = nullptr;
    quv::graph::FontRasterizerPtr rasterizer;
};

}  // namespace quv_widget_test
