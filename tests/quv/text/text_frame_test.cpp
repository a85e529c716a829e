// End to end: mixed Latin, Japanese and emoji text with wrap, ellipsis, a selection and a caret,
// laid out by the text system's thread with the run root's fonts and drawn headless through the
// basic shader, matches its golden frame, also after a locale change (remade with
// KIV_GXM_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../../common/golden_frame.h"
#include "../graphics/gpu_fixture.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/surface/display_surface.h"
#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_queue.h"
#include "graphics/text/text_util.h"
#include "settled.h"

namespace {

namespace arl = quv::graph::arl;
using quv::common::SharedPtr;
using quv::math::v2;
using quv::math::v4;
using L = quv::graph::TextLayoutAttribute;

// Renders one styled text twice through the whole drawing path and holds both frames against the
// same golden picture. The systems come up in the order graphics driver, graphics memory, arl
// instance, gutil, and go down in reverse. In between, the layout gets its text and attributes, is
// queued for the text thread and awaited, and then receives its selection and caret. The lambda
// draws the graphics and copies the shown frame out; a locale change and a second pass through the
// queue must lead to the same picture.
constexpr int kWidth = 480, kHeight = 272;

TEST(TextFrameTest, LaidOutTextIsDrawnAsTheGoldenFrameShowsIt) {
    ASSERT_EQ(kivGxmInitialize(0x1000000), 0);
    quv::GraphMem::Init(32 << 20, 16 << 20);
    arl::ArlInstance::Initialize({0x200000});
    // Handed over by address, so it has to outlive gutil; as a local of the test it lasts beyond
    // Term.
    std::vector<unsigned char> pool_memory(4 << 20);
    quv::gutil::InitParam gparam;
    gparam.surf_def_pool_addr = pool_memory.data();
    gparam.surf_def_pool_size = int32_t(pool_memory.size());
    gparam.text_pool_size = 2 << 20;
    ASSERT_EQ(quv::gutil::Init(gparam), 0);  // brings the text system up too
    // Declared outside the block below because the pixels are compared after everything else has
    // been shut down.
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4), again(frame.size());
    {
        arl::ArlInstance& gl = arl::Gl();
        // The display and the layout live in this inner block, so their references are gone before
        // Term and the calls after it take the systems down.
        quv::graph::SurfacePtr display(new quv::graph::DisplaySurface(
            kWidth, kHeight, ImageMode_RGBA8888, ImageOrder_Linear, 2, ImageMode_depth32,
            ImageOrder_Linear, quv::gutil::FrameBuffer_Normal));
        ASSERT_EQ(display->InitRenderTarget(), 0);

        // Owned by the layout through the shared pointer made below; this plain pointer is for
        // calls the layout has no part in.
        auto* graph = new quv::graph::TextGraphicsArl;
        quv::graph::TextStyle style;
        style.m_point = 5;
        style.m_color = v4(1, 1, 0.8f, 1);
        SharedPtr<quv::graph::TextLayout> layout(
            new quv::graph::TextLayout(style, SharedPtr<quv::graph::TextGraphics>(graph)));
        layout->SetString(
            u"Hello, W\u00f6rld! \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9"
            u"\u30c8\uF000 wraps onto the next line and ends in an ellipsis "
            u"when it is far too long for its box");
        // Start and length: 0 and 5 colour "Hello", while 7 and 6 underline "Wörld!", the same
        // characters that are selected later.
        layout->SetStyleAttribute(quv::graph::TextStyleAttribute_Color, 0, 5, v4(1, 0.5f, 0.3f, 1));
        layout->SetStyleAttribute(quv::graph::TextStyleAttribute_Underline, 7, 6, true);
        layout->SetLayoutAttribute(L::TextLayoutAttribute_WordWrap, true);
        layout->SetLayoutAttribute(L::TextLayoutAttribute_Ellipsis, true);
        // Too narrow for the text in one line and too low for all of its lines, so both the wrap
        // and the ellipsis come into play.
        layout->SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, v2(400, 80));
        quv::graph::textutil::GetQueue()->AddLayout(layout);
        // The selection and caret need finished geometry and would return NotReady while the text
        // thread is still at work.
        ASSERT_TRUE(texttest::Settled(*layout));
        ASSERT_EQ(layout->SetSelectionRange(7, 6), 0);
        ASSERT_EQ(layout->SetCaretIndex(16), 0);
        graph->SetCaretVisible(true);
        graph->SetSelectionColor(v4(0.2f, 0.4f, 1, 0.6f));
        graph->Update();
        uint32_t lines = 0;
        ASSERT_EQ(layout->GetLineCount(lines), 0);
        EXPECT_GE(lines, 2u);

        // One frame of the text graphics, drawn as the text draw object would.
        auto drawFrame = [&](std::vector<uint8_t>& out) {
            gl._projection.Load(quv::math::matrix::Ortho(0, kWidth, 0, kHeight, -1, 1));
            gl.SetSceneData(display);
            gl.ClearColor({0.1f, 0.1f, 0.2f, 1});
            gl.BeginScene();
            gl.Clear(4);
            // The draw object's blending: alpha over what is there.
            arl::cached_states& c = gl.m_cached;
            c.m_blend_enabled = true;
            // A reference into the instance's cached states, so the factors set here apply to the
            // draw below.
            KivGxmBlendInfo& b = c.m_blend_info.m_raw;
            b.colorFunc = b.alphaFunc = KIV_GXM_BLEND_FUNC_ADD;
            b.colorSrc = KIV_GXM_BLEND_FACTOR_SRC_ALPHA;
            b.colorDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
            // One rather than the source's alpha keeps the target opaque: the selection's 0.6 over
            // 1 gives 0.6 + 1 × 0.4 = 1, where the colour's factor would give 0.36 + 0.4 = 0.76.
            b.alphaSrc = KIV_GXM_BLEND_FACTOR_ONE;
            b.alphaDst = KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
            // The projection counts in pixels, so this puts the text's origin at the middle of the
            // frame, (240, 136).
            graph->Draw(quv::math::matrix::Translation(quv::math::v3(kWidth / 2, kHeight / 2, 0)),
                        v4(1), nullptr, nullptr, quv::gutil::GetDefaultShader().get());
            gl.EndScene(nullptr);
            // Comes before the copy, which reads the frame being shown and not the one being
            // drawn.
            display->Swap();
            uint32_t w = 0, h = 0;
            return kivTestCopyShownFrame(out.data(), out.size(), &w, &h);
        };
        ASSERT_EQ(drawFrame(frame), 0);

        // After a locale change the thread restarts and the cache is empty: laid out and drawn
        // again, the text looks the same.
        EXPECT_EQ(quv::graph::textutil::SetLocale(quv::Locale_JP), 0);
        // Marks the finished layout as out of date, so that it is worked through again and not
        // taken as settled from the first pass.
        layout->Invalidate();
        quv::graph::textutil::GetQueue()->AddLayout(layout);
        ASSERT_TRUE(texttest::Settled(*layout));
        graph->Update();
        ASSERT_EQ(drawFrame(again), 0);
        gl.m_begin_data.clear();
        // Gives up the layout while the text system is still running; graph belongs to it and must
        // not be used after this.
        layout = SharedPtr<quv::graph::TextLayout>();
    }
    quv::gutil::Term();
    arl::ArlInstance::Finalize();
    quv::GraphMem::Exit();
    kivGxmTerminate();
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(std::string(KIV_TEXT_TEST_DATA) + "/text_frame.png",
                                            frame.data(), kWidth, kHeight, 6));
    // When golden frames are being written, the test ends here, so the second frame never replaces
    // the first as the reference.
    if (kivtest::UpdatingGoldenFrames()) GTEST_SKIP() << "golden frame written";
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(std::string(KIV_TEXT_TEST_DATA) + "/text_frame.png",
                                            again.data(), kWidth, kHeight, 6));
}

}  // namespace
