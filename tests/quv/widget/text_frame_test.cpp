// End to end: labels laid out by the text thread with the run root's fonts and drawn through
// their draw objects onto the display match their golden frames (remade with
// KIV_GXM_UPDATE_GOLDEN=1): two point sizes placed on one top baseline; a margined label on its
// background plane, a waving label and a label scrolled part of the way through its window.
#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/testing.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../common/golden_frame.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/display_surface.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/core/environment.h"
#include "widget/w_scene.h"
#include "widget/w_text.h"

namespace {

namespace arl = quv::graph::arl;
using quv::math::v2;
using quv::math::v4;
using quv::ui::Text;
using quv::ui::Widget;
using S = quv::graph::TextStyleAttribute;

constexpr int kWidth = 480, kHeight = 272;

// Reaches the character-animation listener before the queue takes it.
struct WaveText : Text {
    using Text::Text;
    quv::ui::TextCharAnimListener* Listener() { return m_pCharAnimListener; }
};

class TextFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
        quv::GraphMem::Init(32 << 20, 16 << 20);
        arl::ArlInstance::Initialize({0x200000});
        quv::gutil::InitParam gparam;
        gparam.surf_def_pool_addr = m_pool.data();
        gparam.surf_def_pool_size = int32_t(m_pool.size());
        gparam.text_pool_size = 2 << 20;
        ASSERT_EQ(quv::gutil::Init(gparam), 0);
        m_display = quv::graph::SurfacePtr(new quv::graph::DisplaySurface(
            kWidth, kHeight, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear, quv::gutil::FrameBuffer_Normal));
        ASSERT_EQ(m_display->InitRenderTarget(), 0);
        quv::inputdevice::InitParam input;
        ASSERT_EQ(quv::inputdevice::Init(input), 0);
        m_env = new quv::ui::Environment(nullptr, 0, 0);
        // Labels are placed relative to the scene's centre.
        m_root = new quv::ui::Scene(m_env, 10, nullptr);
        m_root->SetPos_core(v4(kWidth / 2, kHeight / 2, 0, 1), 0);
        m_root->SetSize_core(v4(kWidth, kHeight, 0, 0), 0);
    }
    void TearDown() override {
        arl::Gl().m_begin_data.clear();
        m_env->Term();
        delete m_env;
        quv::inputdevice::End();
        m_display = quv::graph::SurfacePtr();
        quv::gutil::Term();
        arl::ArlInstance::Finalize();
        quv::GraphMem::Exit();
        kivGxmTerminate();
        kivTestReset();
    }
    template <class T = Text>
    T* Label(const char16_t* text, float point, v4 color, v4 pos) {
        auto* t = new T(m_root, nullptr);
        t->SetStyleAttribute(S::TextStyleAttribute_Point, 0, 0, point);
        t->SetStyleAttribute(S::TextStyleAttribute_Color, 0, 0, color);
        t->SetString(text);
        t->SetPos_core(pos, 0);
        m_labels.push_back(t);
        return t;
    }
    void Frame() {
        m_root->OnUpdate();
        m_root->OnUpdatePost();
    }
    // Frames until every label is ready with its text laid out.
    bool Settle() {
        for (int i = 0; i < 5000; ++i) {
            Frame();
            bool ready = true;
            for (Text* t : m_labels)
                ready = ready && t->m_state == Widget::STATE_READY && t->IsTextSettled();
            if (ready) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Draws every label through its draw objects and compares the shown frame.
    ::testing::AssertionResult Capture(const char* golden) {
        arl::ArlInstance& gl = arl::Gl();
        gl._projection.Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
        gl.SetSceneData(m_display);
        quv::graph::g_renderstage = quv::graph::DrawCalls()->CreateStage(0, 16 * 1024);
        quv::graph::DrawInfo info;
        for (Text* t : m_labels) t->OnDraw(info);
        quv::graph::g_renderstage = nullptr;
        gl.ClearColor({0.1f, 0.1f, 0.2f, 1});
        gl.BeginScene();
        gl.Clear(4);
        quv::graph::DrawCalls()->DrawAll();
        gl.EndScene(nullptr);
        m_display->Swap();
        std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
        uint32_t w = 0, h = 0;
        if (kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h) != 0)
            return ::testing::AssertionFailure() << "no shown frame";
        return kivtest::MatchesGoldenFrame(std::string(KIV_WIDGET_TEST_DATA) + "/" + golden,
                                           frame.data(), kWidth, kHeight, 6);
    }

    std::vector<unsigned char> m_pool = std::vector<unsigned char>(4 << 20);
    quv::graph::SurfacePtr m_display;
    quv::ui::Environment* m_env = nullptr;
    quv::ui::Scene* m_root = nullptr;
    std::vector<Text*> m_labels;
};

// The baseline's height in the world: the text area's top less the first line's baseline depth.
float WorldBaseline(Text* t) {
    quv::graph::TextLayoutLineInfo line{};
    EXPECT_EQ(t->GetLineInfo(0, line), 0);
    const float top = t->GetWorldPos().extract_y() + t->m_size.extract_y() * 0.5f;
    return top - (line.frame.extract_y() + line.ascender);
}

TEST_F(TextFrameTest, LabelsOfTwoSizesShareTheirBaseline) {
    // The shared point lies 20 below the screen's middle.
    Text* big = Label(u"Big Baseline", 14, v4(1, 0.9f, 0.5f, 1), v4(-60, -20, 0, 1));
    Text* small = Label(u"small text", 6, v4(0.6f, 0.9f, 1, 1), v4(150, -20, 0, 1));
    for (Text* t : m_labels) {
        t->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
        t->SetAlign(Widget::ALIGN_NONE, Text::ALIGN_TOP_BASELINE, Widget::ALIGN_NONE);
    }
    ASSERT_TRUE(Settle());
    m_root->OnUpdatePost();
    EXPECT_GT(big->m_size.extract_y(), small->m_size.extract_y() + 4);
    EXPECT_NEAR(WorldBaseline(big), WorldBaseline(small), 0.01f);
    EXPECT_NEAR(WorldBaseline(big), kHeight / 2 - 20, 0.01f);
    EXPECT_TRUE(Capture("text_baseline.png"));
    if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
}

TEST_F(TextFrameTest, AMarginedAWavingAndAScrolledLabel) {
    Text* framed = Label(u"Margins on a plane", 8, v4(1, 1, 1, 1), v4(0, 80, 0, 1));
    framed->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
    framed->SetStyleVars({8, 8, 24, 24});
    ASSERT_EQ(framed->CreatePlaneObj(), 0);
    framed->GetPlaneObj()->SetColor(v4(0.3f, 0.4f, 0.7f, 1));
    WaveText* wave = Label<WaveText>(u"Waving letters", 10, v4(1, 0.8f, 0.4f, 1), v4(0, 0, 0, 1));
    wave->SetSize_core(v4(300, 50, 0, 0), 0);
    wave->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AlignX, 1);
    wave->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AlignY, 1);
    Text* scroll = Label(u"This label scrolls through its narrow window", 8, v4(0.6f, 1, 0.6f, 1),
                         v4(0, -80, 0, 1));
    scroll->SetSize_core(v4(160, 40, 0, 0), 0);
    ASSERT_TRUE(Settle());

    // Scrolled for one second after its first second at rest.
    ASSERT_EQ(scroll->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL), 0);
    for (int i = 0; i < 120; ++i) Frame();
    v2 visible;
    scroll->GetLayoutAttribute(quv::graph::TextLayoutAttribute_VisiblePos, visible);
    EXPECT_GT(visible.extract_x(), 0.0f);

    // The wave at its time 0, laid out with character primitives and not yet handed over.
    ASSERT_EQ(wave->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_WAVE, nullptr), 0);
    m_root->OnUpdatePost();  // queues the new layout
    for (int i = 0; i < 2000 && wave->SetCharPos(0, v2(0, 0)) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Every label's layout is done: the glyph lists take their last pictures.
    for (Text* t : m_labels) t->GetTextObj()->Update();
    ASSERT_NE(wave->Listener(), nullptr);
    wave->Listener()->OnTick(nullptr, nullptr);
    EXPECT_TRUE(Capture("text_labels.png"));
    if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
}

}  // namespace
