// Text graphics: the state bits of the layout's writes, the clipped drawing copy, and the draw
// order and colours of every rectangle, recorded by a stand-in shader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "../graphics/gpu_fixture.h"
#include "graphics/drawobj/basic_shader.h"
#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_surface.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/thread_id_cache.h"

namespace {

using quv::intrusive_ptr;
using quv::common::SharedPtr;
using quv::graph::Surface;
using quv::graph::TextGraphics;
using quv::graph::TextGraphicsArl;
using quv::graph::TextGraphicsArlItem;
using quv::graph::TextGraphicsItem;
using quv::graph::TextStyle;
using quv::math::v2;
using quv::math::v4;

// Checks which state bits text graphics set and what they draw, without reading pixels back.
// Writes are checked through m_state, which Update brings back to 0; drawing is checked with a
// shader that turns the model matrix and current colour of a draw into Rects. Rect compares floats
// exactly, so the cases use whole numbers and halves, which floats hold without rounding. In the
// drawing tests Update comes before Draw, and the graphics go before the pool that holds their
// pictures. The last test follows the shared quad and its count across threads.
struct Rect {
    float x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
// Also used for colours and texture regions; a colour then has red, green, blue and alpha in x, y,
// w and h.
Rect R(const v4& v) {
    return {v.extract_x(), v.extract_y(), v.extract_z(), v.extract_w()};
}

// One recorded draw: the rectangle in layout units (for the frame the test draws with), the
// colour, whether it was textured and the texture region.
struct DrawCall {
    Rect rect;
    Rect color;
    bool textured;
    Rect region;
};

// Turns draws into data: nothing is rendered, and the results stay in calls in the order drawn.
// The frame given here must be the one the graphics were sized with, or the recorded positions
// shift.
class RecordingShader : public quv::graph::Shader {
public:
    explicit RecordingShader(const v4& frame) : frame_(frame) {}
    int32_t Draw(const quv::graph::ShaderDrawArg& arg) override {
        auto& gl = quv::graph::arl::Gl();
        const quv::math::matrix& m = gl._model.Top();
        // The quad's unit corners are (0, 0) and (1, -1), with y pointing up and the origin at the
        // frame's centre, while layout units start at the top left with y down. For the 100 × 50
        // frame the centre is (50, 25): corners at (-40, 15) and (-20, -5) become the rectangle
        // (10, 10, 20, 20).
        const v4 tl = m * v4(0, 0, 0, 1), br = m * v4(1, -1, 0, 1);
        const float cx = frame_.extract_x() + frame_.extract_z() * 0.5f;
        const float cy = frame_.extract_y() + frame_.extract_w() * 0.5f;
        DrawCall call{{tl.extract_x() + cx, cy - tl.extract_y(), br.extract_x() - tl.extract_x(),
                       tl.extract_y() - br.extract_y()},
                      R(gl.m_cached.m_current_color),
                      arg.textureCount == 1 && arg.pTextures && *arg.pTextures,
                      arg.pTextureRegion ? R(*arg.pTextureRegion) : Rect{0, 0, 0, 0}};
        calls.push_back(call);
        EXPECT_EQ(arg.vertexCount, 4u);
        EXPECT_EQ(arg.arrayCount, 1u);
        return 0;
    }
    std::vector<DrawCall> calls;

private:
    v4 frame_;
};

SharedPtr<TextStyle> Style(const v4& color, const v4& back = v4(0, 0, 0, 0), int flags = 0) {
    auto* style = new TextStyle;
    style->m_color = color;
    style->m_backColor = back;
    style->m_flag = static_cast<int8_t>(flags);
    return SharedPtr<TextStyle>(style);
}

TEST(TextGraphicsStateTest, WritesSetTheBitsOfWhatChanged) {
    // One object serves all cases, so their order matters: a row marked same repeats the value
    // that the row before it wrote and expects no bits.
    TextGraphicsArl g;
    struct Case {
        const char* name;
        std::function<void()> write;
        uint8_t state;
    } cases[] = {
        {"pos", [&] { g.ApplyPos(v2(3, 4)); }, 0x72},
        {"same pos", [&] { g.ApplyPos(v2(3, 4)); }, 0},
        {"size", [&] { g.ApplySize(v2(10, 20)); }, 0x74},
        {"same size", [&] { g.ApplySize(v2(10, 20)); }, 0},
        {"scale", [&] { g.ApplyScale(v2(2, 2)); }, TextGraphics::State_InvalidScale},
        {"caret", [&] { g.ApplyCaret(v2(1, 1), 5); }, TextGraphics::State_InvalidCaret},
        {"same caret", [&] { g.ApplyCaret(v2(1, 1), 5); }, 0},
        {"selection", [&] { g.ApplySelection({v4(0, 0, 1, 1)}); },
         TextGraphics::State_InvalidSelection},
        {"same selection", [&] { g.ApplySelection({v4(0, 0, 1, 1)}); }, 0},
        {"other selection", [&] { g.ApplySelection({v4(0, 0, 1, 2)}); },
         TextGraphics::State_InvalidSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(g.m_state, c.state);
        g.Update();
        EXPECT_EQ(g.m_state, 0);
    }
}

TEST(TextGraphicsStateTest, RemovedItemsGoAtTheNextUpdate) {
    TextGraphicsArl g;
    TextGraphicsItem *a = nullptr, *b = nullptr;
    ASSERT_EQ(g.AddItem(v4(0, 0, 10, 10), 0, 10, Style(v4(1, 1, 1, 1)), {}, true, a), 0);
    ASSERT_EQ(g.AddItem(v4(10, 0, 10, 10), 0, 10, Style(v4(1, 1, 1, 1)), {}, true, b), 0);
    EXPECT_EQ(g.m_state, 0x11);
    g.Update();
    EXPECT_EQ(g.m_graphItems.size(), 2u);
    g.RemoveItem(a);
    EXPECT_EQ(g.m_state, 0x11);
    // Zeroed by hand so that a bit set by the second removal would show. The item can still be
    // passed again, because removal waits for Update.
    g.m_state = 0;
    g.RemoveItem(a);  // already removed: nothing changes
    EXPECT_EQ(g.m_state, 0);
    // Puts back the bits the first removal had set, so that Update sees the pending removal.
    g.m_state = 0x11;
    g.Update();
    EXPECT_EQ(g.m_items, std::list<TextGraphicsItem*>{b});
    EXPECT_EQ(g.m_graphItems, std::list<TextGraphicsItem*>{b});
}

class TextGraphicsDrawTest : public quv_graphics_test::GpuTest {
public:
    // A 100 × 50 frame at (0, 0); pictures are 4 × 4 A8 surfaces in their own pool.
    void SetUp() override {
        GpuTest::SetUp();
        g_.ApplyPos(v2(0, 0));
        g_.ApplySize(v2(100, 50));
    }
    intrusive_ptr<Surface> Picture() {
        return intrusive_ptr<Surface>(
            new quv::graph::TextSurface(&pool_, 4, 4, ImageMode_A8, ImageOrder_Linear, 1, 1));
    }
    TextGraphicsItem* Add(const v4& frame, const SharedPtr<TextStyle>& style, bool gray = true,
                          float leftBearing = 0) {
        TextGraphicsItem* item = nullptr;
        EXPECT_EQ(g_.AddItem(frame, leftBearing, frame.extract_z() - leftBearing, style, Picture(),
                             gray, item),
                  0);
        return item;
    }
    // Update has to run first so that pending writes and removals are applied; a fresh recorder
    // then holds the draws of this call alone. The calls are returned by value because the
    // recorder ends here.
    std::vector<DrawCall> DrawAll(const v4& color = v4(1, 1, 1, 1)) {
        g_.Update();
        RecordingShader shader(v4(0, 0, 100, 50));
        g_.Draw(quv::math::matrix::Identity(), color, nullptr, nullptr, &shader);
        return shader.calls;
    }
    // The shared quad goes with the last text graphics, before the GPU layer stops.
    void TearDown() override {
        owner_.reset();
        GpuTest::TearDown();
    }
    // The pool takes its pictures from this block, so block_ is declared before pool_, and owner_,
    // whose items hold pictures, after both. g_ refers to the object of owner_ and must not be
    // used once TearDown has reset it.
    alignas(16) uint8_t block_[64 * 1024];
    quv::graph::SurfacePool pool_{block_, sizeof(block_), "pictures"};
    std::unique_ptr<TextGraphicsArl> owner_{new TextGraphicsArl};
    TextGraphicsArl& g_ = *owner_;
};

TEST_F(TextGraphicsDrawTest, BackgroundsThenSelectionThenTextAndLinesThenTheCaret) {
    Add(v4(10, 10, 20, 20),
        Style(v4(1, 0, 0, 1), v4(0, 1, 0, 1),
              TextStyle::AttributeFlag_Underline | TextStyle::AttributeFlag_Strike));
    g_.ApplySelection({v4(10, 10, 5, 20)});
    g_.ApplyCaret(v2(30, 10), 20);
    g_.SetCaretVisible(true);
    // The draw colour's alpha of 0.5 multiplies the opaque colours, which is why the expected ones
    // end in 0.5. For the item spanning y 10 to 30, the underline is 2 high at 30 - 2 = 28, and
    // the strike is centred on 20, so it starts at 19.
    const std::vector<DrawCall> calls = DrawAll(v4(1, 1, 1, 0.5f));
    const std::vector<DrawCall> expected = {
        {{10, 10, 20, 20}, {0, 1, 0, 0.5f}, false, {0, 0, 0, 0}},  // background
        {{10, 10, 5, 20}, {0, 0, 1, 0.5f}, false, {0, 0, 0, 0}},   // selection
        {{10, 10, 20, 20}, {1, 0, 0, 0.5f}, true, {0, 0, 1, 1}},   // text
        {{10, 28, 20, 2}, {1, 0, 0, 0.5f}, false, {0, 0, 0, 0}},   // underline
        {{10, 19, 20, 2}, {1, 0, 0, 0.5f}, false, {0, 0, 0, 0}},   // strike
        {{30, 10, 2, 20}, {1, 1, 1, 0.5f}, false, {0, 0, 0, 0}},   // caret
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].rect, expected[i].rect);
        EXPECT_EQ(calls[i].color, expected[i].color);
        EXPECT_EQ(calls[i].textured, expected[i].textured);
        if (expected[i].textured) {
            EXPECT_EQ(calls[i].region, expected[i].region);
        }
    }
}

TEST_F(TextGraphicsDrawTest, ClippingAndColoursDecideWhatIsDrawn) {
    // Half alpha shows that a picture with its own colours still takes the style's alpha: it is
    // drawn as (1, 1, 1, 0.5), a gray one as (1, 0, 0, 0.5).
    const v4 red(1, 0, 0, 0.5f);
    struct Case {
        const char* name;
        std::function<void(TextGraphicsDrawTest&)> setUp;
        std::vector<Rect> rects;  // drawn, in order
        std::vector<Rect> colors;
        Rect region;  // of the first textured draw
    } cases[] = {
        {"emoji keeps its colours",
         [&](auto& t) { t.Add(v4(0, 0, 10, 10), Style(red), false); },
         {{0, 0, 10, 10}},
         {{1, 1, 1, 0.5f}},
         {0, 0, 1, 1}},
        {"glyphs are tinted",
         [&](auto& t) { t.Add(v4(0, 0, 10, 10), Style(red), true); },
         {{0, 0, 10, 10}},
         {{1, 0, 0, 0.5f}},
         {0, 0, 1, 1}},
        {"transparent text keeps its background",
         [](auto& t) {
             // Text alpha 0 drops both the text and its underline, while the background has its
             // own alpha of 1 and stays.
             t.Add(v4(0, 0, 10, 10),
                   Style(v4(1, 1, 1, 0), v4(0, 0, 1, 1), TextStyle::AttributeFlag_Underline));
         },
         {{0, 0, 10, 10}},
         {{0, 0, 1, 1}},
         {0, 0, 0, 0}},
        {"half left of the frame",
         [](auto& t) { t.Add(v4(-10, 0, 20, 10), Style(v4(1, 1, 1, 1)), true); },
         {{0, 0, 10, 10}},
         {{1, 1, 1, 1}},
         {0.5f, 0, 0.5f, 1}},
        {"underline below the frame",
         [](auto& t) {
             // The item spans y 40 to 60 and the frame ends at 50, so 10 of 20 rows remain and the
             // region's height is 0.5. The underline would lie at 58 and is dropped.
             t.Add(v4(0, 40, 10, 20),
                   Style(v4(1, 1, 1, 1), v4(0, 0, 0, 0), TextStyle::AttributeFlag_Underline));
         },
         {{0, 40, 10, 10}},
         {{1, 1, 1, 1}},
         {0, 0, 1, 0.5f}},
        {"caret outside the frame",
         [](auto& t) {
             t.g_.ApplyCaret(v2(150, 0), 10);
             t.g_.SetCaretVisible(true);
         },
         {},
         {},
         {0, 0, 0, 0}},
        {"hidden caret", [](auto& t) { t.g_.ApplyCaret(v2(5, 0), 10); }, {}, {}, {0, 0, 0, 0}},
        {"transparent selection colour",
         [](auto& t) {
             t.g_.ApplySelection({v4(0, 0, 10, 10)});
             t.g_.SetSelectionColor(v4(0, 0, 1, 0));
         },
         {},
         {},
         {0, 0, 0, 0}},
        {"selection outside the frame",
         [](auto& t) {
             // The first rectangle starts at y 60, below the 50 high frame, and is skipped; the
             // second is still drawn.
             t.g_.ApplySelection({v4(0, 60, 10, 10), v4(0, 0, 10, 10)});
         },
         {{0, 0, 10, 10}},
         {{0, 0, 1, 1}},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one graphics object, so items, selection, colour and caret are put back
        // before each one. Without the colour reset, the case with a transparent selection would
        // hide the selection of the case after it.
        g_.RemoveAllItems();
        g_.ApplySelection({});
        g_.SetSelectionColor(v4(0, 0, 1, 1));
        g_.SetCaretVisible(false);
        g_.ApplyCaret(v2(0, 0), 0);
        c.setUp(*this);
        const std::vector<DrawCall> calls = DrawAll();
        ASSERT_EQ(calls.size(), c.rects.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].rect, c.rects[i]);
            EXPECT_EQ(calls[i].color, c.colors[i]);
            if (calls[i].textured) {
                EXPECT_EQ(calls[i].region, c.region);
            }
        }
    }
}

TEST_F(TextGraphicsDrawTest, AnimatedPicturesTurnTheirPagesWhenDrawn) {
    intrusive_ptr<quv::graph::TextSurfaceFlip> flip(
        new quv::graph::TextSurfaceFlip(&pool_, 4, 4, ImageMode_A8, ImageOrder_Linear, 2, 1));
    TextGraphicsItem* item = nullptr;
    // The item and flip hold references to one surface, which lets the test watch the page after
    // handing the picture over.
    ASSERT_EQ(g_.AddItem(v4(0, 0, 4, 4), 0, 4, Style(v4(1, 1, 1, 1)),
                         intrusive_ptr<Surface>(flip.get()), false, item),
              0);
    DrawAll();  // the first update starts the clock of page 0; times are 0
    EXPECT_EQ(flip->GetActivePage(), 0);
    DrawAll();
    EXPECT_EQ(flip->GetActivePage(), 1);
}

using TextGraphicsLifeTest = quv_graphics_test::GpuTest;

TEST_F(TextGraphicsLifeTest, TheSharedQuadIsReleasedOnTheMainThread) {
    quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
    quv::TimerListenerList::Init();
    RecordingShader shader(v4(0, 0, 0, 0));
    auto* first = new TextGraphicsArl;
    first->Draw(quv::math::matrix::Identity(), v4(1, 1, 1, 1), nullptr, nullptr, &shader);
    ASSERT_NE(TextGraphicsArl::s_pVertexArray, nullptr);
    std::thread([first] { delete first; }).join();  // the last one dies on another thread
    EXPECT_NE(TextGraphicsArl::s_pVertexArray, nullptr);
    auto* second = new TextGraphicsArl;  // made before the main thread's tick: keeps the quad
    // The release put off by the other thread is decided here: second has raised the count again,
    // so the quad stays.
    quv::TimerListenerList::s_default_list->Update();
    EXPECT_NE(TextGraphicsArl::s_pVertexArray, nullptr);
    // With no new object made this time, the next tick finds a count of 0 and releases the quad.
    std::thread([second] { delete second; }).join();
    quv::TimerListenerList::s_default_list->Update();
    EXPECT_EQ(TextGraphicsArl::s_pVertexArray, nullptr);
    EXPECT_EQ(TextGraphicsArl::s_refCount.load(), 0u);
    quv::TimerListenerList::Exit();
}

}  // namespace
