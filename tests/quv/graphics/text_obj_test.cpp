// Text objects: the pending-layout rule of the setters, the safety phase, Update waiting for
// the text thread, the answers without a layout or glyph list, and text drawn from a stage.
#include <gtest/gtest.h>

#include <vector>

#include "../text/settled.h"
#include "gpu_fixture.h"
#include "graphics/drawobj/text_obj.h"
#include "graphics/gutils/hux/gutil.h"
#include "graphics/text/text_util.h"

namespace quv_graphics_test {
namespace {

using quv::graph::DrawInfo;
using quv::graph::DrawObj;
using quv::graph::TextObj;
using quv::math::matrix;
using quv::math::v2;
using quv::math::v3;
using quv::math::v4;
using L = quv::graph::TextLayoutAttribute;
using S = quv::graph::TextStyleAttribute;

// Sets the eleven low bits; Settle passes it to ClearState so that no state bit in that range
// stays set.
constexpr int kAll = 0x7FF;

// Reaches the layout and glyph list, and counts the dirty frames down without the text queue.
class ProbeText : public TextObj {
public:
    quv::graph::TextLayout& Layout() { return *m_pLayout; }
    quv::graph::TextGraphics& Graph() { return *m_pGraph; }
    // Brings a new object to rest: layout bits cleared, dirty counter at zero. The call is
    // qualified with DrawObj:: so the base version runs and not the text override, which would
    // queue the layout for the text thread. It needs a layout, so it must not be called after
    // DropLayout.
    void Settle() {
        m_pLayout->ClearState(kAll);
        while (IsDirty()) DrawObj::UpdatePost(matrix::Identity());
    }
    void DropLayout() { m_pLayout.reset(); }
    void DropGraph() { m_pGraph.reset(); }
};

// Starts the text library on top of the device set up by GpuTest and takes both down in reverse
// order. The tests change static state of DrawObj and the global render stage, so TearDown has to
// put those back as well.
class TextObjTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        quv::gutil::InitParam param;
        // The library works in this memory from Init until Term. The fixture owns it, so it is
        // still there when TearDown calls Term.
        param.text_pool_addr = m_text_pool.data();
        param.text_pool_size = int32_t(m_text_pool.size());
        quv::gutil::Init(param);
    }
    void TearDown() override {
        // Some tests point this global at a stage they created. Clearing it first keeps the next
        // test from drawing into an old stage.
        quv::graph::g_renderstage = nullptr;
        // The safety phase and the dirty count are set through static calls and would otherwise
        // carry over into the next test.
        DrawObj::FinishSafety();
        DrawObj::SetDirtyCount(1);
        quv::gutil::Term();
        GpuTest::TearDown();
    }
    // googletest builds a new fixture object for each test, so each one gets its own zeroed 512
    // KiB pool.
    std::vector<unsigned char> m_text_pool = std::vector<unsigned char>(512 * 1024);
};

// Every case runs on a new, settled object, so the flags seen afterwards come from that single
// change. Pending layout and dirtiness must agree here: a change that needs no new geometry sets
// neither.
TEST_F(TextObjTest, OnlyAGeometryChangeMarksTheLayoutPending) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        int32_t (*change)(TextObj&);
        bool pending;
    } cases[] = {
        {"string", [](TextObj& t) { return t.SetString(u"abc"); }, true},
        {"point",
         [](TextObj& t) { return t.SetStyleAttribute(S::TextStyleAttribute_Point, 0, 0, 12.0f); },
         true},
        {"line space",
         [](TextObj& t) { return t.SetLayoutAttribute(L::TextLayoutAttribute_LineSpace, 3.0f); },
         true},
        {"visible pos (graphics only)",
         [](TextObj& t) {
             return t.SetLayoutAttribute(L::TextLayoutAttribute_VisiblePos, v2(5, 5));
         },
         false},
        {"same string", [](TextObj& t) { return t.SetString(u""); }, false},
        {"wrong attribute type",
         [](TextObj& t) { return t.SetLayoutAttribute(L::TextLayoutAttribute_AlignX, 1.0f); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeText text;
        text.Settle();
        const int32_t result = c.change(text);
        // The setter's return value is not checked, just printed on failure, which helps to tell a
        // refused change from one that was accepted without touching the layout.
        EXPECT_EQ(text.IsPrepare(), c.pending) << result;
        EXPECT_EQ(text.IsDirty(), c.pending);
    }
}

// The pending flag and the dirty counter are separate. The first change sets both; a change made
// while one is pending, or during the safety phase, leaves the counter where it was.
TEST_F(TextObjTest, APendingOrSafeChangeLeavesTheDirtyCounterAlone) {
    ProbeText text;
    text.Settle();
    EXPECT_GT(text.SetString(u"one"), 0);
    // The loop below runs the counter down through the base class, so the layout stays pending
    // while the object stops being dirty. That is the state the second SetString needs.
    EXPECT_TRUE(text.IsPrepare());
    while (text.IsDirty()) text.DrawObj::UpdatePost(matrix::Identity());
    text.SetString(u"two");  // already pending: not dirtied again
    EXPECT_FALSE(text.IsDirty());

    ProbeText safe;
    safe.Settle();
    // The new string must still be recorded as pending during the phase; what is held back is the
    // dirty mark. Both are checked after the phase has ended.
    DrawObj::EnterSafety();
    safe.SetString(u"three");
    DrawObj::FinishSafety();
    EXPECT_TRUE(safe.IsPrepare());
    EXPECT_FALSE(safe.IsDirty());

    // SetSize restarts the counter even for the same size.
    ProbeText sized;
    sized.SetSize(v3(100, 20, 0));
    sized.Settle();
    sized.SetSize(v3(100, 20, 0));
    EXPECT_TRUE(sized.IsDirty());
    v2 visible;
    // The size given to SetSize is also the visible size of the layout: x and y come back as 100
    // and 20, and a return value of 0 means the read succeeded.
    EXPECT_EQ(sized.GetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, visible), 0);
    EXPECT_EQ(visible.extract_x(), 100.0f);
    EXPECT_EQ(visible.extract_y(), 20.0f);
}

// Follows one string through the whole cycle: the setters mark it pending, UpdatePost queues it,
// the text thread lays it out, and the next Update notices the result. An Update before the thread
// is done must leave the flag set.
TEST_F(TextObjTest, UpdateClearsThePendingFlagOnceTheThreadHasLaidTheTextOut) {
    ProbeText text;
    text.SetStyleAttribute(S::TextStyleAttribute_Point, 0, 0, 16.0f);
    text.SetSize(v3(120, 30, 0));
    text.SetString(u"Hi");
    ASSERT_TRUE(text.IsPrepare());
    text.Update();  // geometry still invalid
    EXPECT_TRUE(text.IsPrepare());
    text.UpdatePost(matrix::Identity());  // queued for the text thread
    // The thread runs on its own time, so the test has to wait here. Without the wait the Update
    // below could come too early and the flag would still be set.
    ASSERT_TRUE(texttest::Settled(text.Layout()));
    text.Update();
    EXPECT_FALSE(text.IsPrepare());
    uint32_t lines = 0;
    EXPECT_EQ(text.GetLineCount(lines), 0);
    EXPECT_EQ(lines, 1u);
}

// An object can lose its layout or its glyph list separately. Calls that need the lost part return
// kNoTextObject, while calls served by the other part go on working.
TEST_F(TextObjTest, MissingPartsAnswerTheirCodeAndDrawNothing) {
    ProbeText no_layout;
    no_layout.DropLayout();
    EXPECT_EQ(no_layout.SetString(u"x"), TextObj::kNoTextObject);
    uint32_t n = 0;
    EXPECT_EQ(no_layout.GetLength(n), TextObj::kNoTextObject);
    EXPECT_FALSE(no_layout.IsPrepare());
    no_layout.SetSize(v3(1, 1, 0));  // no layout to forward to
    // Update and UpdatePost have no expectation of their own; they pass by returning without
    // touching the missing layout.
    no_layout.Update();
    no_layout.UpdatePost(matrix::Identity());
    EXPECT_EQ(no_layout.SetCaretVisible(true), 0);  // the glyph list is still there

    ProbeText no_graph;
    no_graph.DropGraph();
    EXPECT_EQ(no_graph.SetCaretColor(v4(1)), TextObj::kNoTextObject);
    v4 colour;
    EXPECT_EQ(no_graph.GetSelectionColor(colour), TextObj::kNoTextObject);
    // Still registered; its Draw does nothing.
    auto* stage = quv::graph::DrawCalls()->CreateStage(0, 4096);
    quv::graph::g_renderstage = stage;
    DrawInfo info;
    const matrix world = matrix::Identity();
    // OnDraw does not look for the glyph list: the stage still gets one draw call and the depth
    // counter still advances from 0 to 1. The missing list matters later, when DrawAll runs the
    // call.
    no_graph.OnDraw(world, v4(1), info);
    EXPECT_EQ(stage->draw_calls().size(), 1u);
    EXPECT_EQ(info.m_depth_obj, 1);
    arl::Gl().BeginScene();
    quv::graph::DrawCalls()->DrawAll();
    arl::Gl().EndScene(nullptr);
}

// Takes text all the way to pixels. The order matters: layout must be finished and picked up by
// Update before OnDraw, and the recorded calls reach the target when DrawAll runs inside a scene.
TEST_F(TextObjTest, TextDrawnFromAStageReachesTheTarget) {
    OffscreenTarget target(128, 64);
    arl::ArlInstance& gl = arl::Gl();
    // One unit equals one pixel of the 128 by 64 target, so position (64, 32) is its centre.
    gl._projection.Load(matrix::Ortho(0, 128, 0, 64, -1, 1));
    ProbeText text;
    text.SetStyleAttribute(S::TextStyleAttribute_Point, 0, 0, 20.0f);
    text.SetStyleAttribute(S::TextStyleAttribute_Color, 0, 0, v4(1, 1, 0, 1));
    text.SetPos(v3(64, 32, 0));  // the text is centred on the object's position
    text.SetSize(v3(128, 64, 0));
    text.SetString(u"WWW");
    text.UpdatePost(matrix::Identity());
    ASSERT_TRUE(texttest::Settled(text.Layout()));
    text.Update();
    // Stops here if no glyphs were produced, which separates a layout failure from a drawing
    // failure.
    ASSERT_FALSE(text.Graph().m_items.empty());
    auto* stage = quv::graph::DrawCalls()->CreateStage(0, 4096);
    quv::graph::g_renderstage = stage;
    DrawInfo info;
    const matrix world = matrix::Identity();
    text.OnDraw(world, v4(1), info);
    gl.ClearColor({0, 0, 0, 1});
    gl.BeginScene();
    gl.Clear(4);
    quv::graph::DrawCalls()->DrawAll();
    gl.EndScene(nullptr);
    int yellow = 0, other = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = target.At(x, y);
            // Strong red and green with little blue counts as yellow. A dim edge pixel such as
            // (100, 100, 0) falls into the other group, and the black background into neither.
            if (p[0] > 128 && p[1] > 128 && p[2] < 64)
                ++yellow;
            else if (p[0] > 64 || p[1] > 64 || p[2] > 64)
                ++other;
        }
    }
    // The bounds are loose because the exact coverage depends on the glyph shapes. Blended edge
    // pixels are allowed as long as they stay fewer than the yellow ones.
    EXPECT_GT(yellow, 60);
    EXPECT_LT(other, yellow);
}

}  // namespace
}  // namespace quv_graphics_test
