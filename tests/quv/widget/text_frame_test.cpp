// End to end: two labels of different point sizes, placed by their top baseline on one point
// and sized to their text, laid out by the text thread with the run root's fonts and drawn
// through their draw objects, share one baseline on the display as the golden frame shows
// (remade with KIV_GXM_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>
#include <kiv/gxm.h>
#include <kiv/testing.h>

#include <chrono>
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
using quv::math::v4;
using quv::ui::Text;
using quv::ui::Widget;
using S = quv::graph::TextStyleAttribute;

constexpr int kWidth = 480, kHeight = 272;

// The baseline's height in the world: the text area's top less the first line's baseline depth.
float WorldBaseline(Text* t) {
    quv::graph::TextLayoutLineInfo line{};
    EXPECT_EQ(t->GetLineInfo(0, line), 0);
    const float top = t->GetWorldPos().extract_y() + t->m_size.extract_y() * 0.5f;
    return top - (line.frame.extract_y() + line.ascender);
}

TEST(TextFrameTest, LabelsOfTwoSizesShareTheirBaseline) {
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    quv::GraphMem::Init(32 << 20, 16 << 20);
    arl::ArlInstance::Initialize({0x200000});
    std::vector<unsigned char> pool_memory(4 << 20);
    quv::gutil::InitParam gparam;
    gparam.surf_def_pool_addr = pool_memory.data();
    gparam.surf_def_pool_size = int32_t(pool_memory.size());
    gparam.text_pool_size = 2 << 20;
    ASSERT_EQ(quv::gutil::Init(gparam), 0);
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    {
        arl::ArlInstance& gl = arl::Gl();
        quv::graph::SurfacePtr display(new quv::graph::DisplaySurface(
            kWidth, kHeight, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear, quv::gutil::FrameBuffer_Normal));
        ASSERT_EQ(display->InitRenderTarget(), 0);

        // The shared point: the scene's centre, a little below the middle of the screen.
        quv::inputdevice::InitParam input;
        ASSERT_EQ(quv::inputdevice::Init(input), 0);
        auto* env = new quv::ui::Environment(nullptr, 0, 0);
        auto* root = new quv::ui::Scene(env, 10, nullptr);
        root->SetPos_core(v4(kWidth / 2, kHeight / 2 - 20, 0, 1), 0);
        root->SetSize_core(v4(kWidth, kHeight, 0, 0), 0);
        struct Label {
            const char16_t* text;
            float point, x;
            v4 color;
        } const specs[] = {
            {u"Big Baseline", 14, -60, v4(1, 0.9f, 0.5f, 1)},
            {u"small text", 6, 150, v4(0.6f, 0.9f, 1, 1)},
        };
        std::vector<Text*> labels;
        for (const Label& spec : specs) {
            auto* t = new Text(root, nullptr);
            t->SetStyleAttribute(S::TextStyleAttribute_Point, 0, 0, spec.point);
            t->SetStyleAttribute(S::TextStyleAttribute_Color, 0, 0, spec.color);
            t->SetString(spec.text);
            t->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_CONTENT, Widget::ADJUST_NONE);
            t->SetAlign(Widget::ALIGN_NONE, Text::ALIGN_TOP_BASELINE, Widget::ALIGN_NONE);
            t->SetPos_core(v4(spec.x, 0, 0, 1), 0);
            labels.push_back(t);
        }
        bool ready = false;
        for (int i = 0; i < 5000 && !ready; ++i) {
            root->OnUpdate();
            root->OnUpdatePost();
            ready = true;
            for (Text* t : labels)
                ready = ready && t->m_state == Widget::STATE_READY && t->IsTextSettled();
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(ready);
        root->OnUpdatePost();
        // Different sizes, one baseline, on the shared point.
        EXPECT_GT(labels[0]->m_size.extract_y(), labels[1]->m_size.extract_y() + 4);
        EXPECT_NEAR(WorldBaseline(labels[0]), WorldBaseline(labels[1]), 0.01f);
        EXPECT_NEAR(WorldBaseline(labels[0]), kHeight / 2 - 20, 0.01f);

        gl._projection.Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
        gl.SetSceneData(display);
        auto* stage = quv::graph::DrawCalls()->CreateStage(0, 16 * 1024);
        quv::graph::g_renderstage = stage;
        quv::graph::DrawInfo info;
        for (Text* t : labels) t->OnDraw(info);
        quv::graph::g_renderstage = nullptr;
        gl.ClearColor({0.1f, 0.1f, 0.2f, 1});
        gl.BeginScene();
        gl.Clear(4);
        quv::graph::DrawCalls()->DrawAll();
        gl.EndScene(nullptr);
        display->Swap();
        uint32_t w = 0, h = 0;
        ASSERT_EQ(kivTestCopyShownFrame(frame.data(), frame.size(), &w, &h), 0);
        gl.m_begin_data.clear();
        env->Term();
        delete env;
        quv::inputdevice::End();
    }
    quv::gutil::Term();
    arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    kivGxmTerminate();
    EXPECT_TRUE(
        kivtest::MatchesGoldenFrame(std::string(KIV_WIDGET_TEST_DATA) + "/text_baseline.png",
                                    frame.data(), kWidth, kHeight, 6));
    if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
}

}  // namespace
