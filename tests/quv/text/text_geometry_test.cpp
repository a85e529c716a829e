// The geometry pass (alignments, line spacing), the graphics pass (pictures for the items in
// the widened visible frame, kept while visible, masked and cut texts) and the queries, over
// records laid out by hand and a stand-in rasteriser with pictures from a real surface cache.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"
#include "hand_layout.h"

namespace {

using quv::intrusive_ptr;
using quv::common::SharedPtr;
using quv::graph::TextGraphics;
using quv::graph::TextGraphicsArl;
using quv::graph::TextLayout;
using quv::graph::TextStyle;
using quv::math::v2;
using quv::math::v4;

// Records the text of every picture asked for.
class StandInRasterizer : public quv::graph::FontRasterizer {
public:
    StandInRasterizer() : FontRasterizer("stand-in") {}
    // The calls up to GetSurface just report success and fill nothing in: sizes and positions come
    // from the records laid out by hand, and the passes are tested on those.
    int SetStyle(const SharedPtr<TextStyle>&) override { return 0; }
    int ClearStyle() override { return 0; }
    int GetInfo(quv::graph::FontInfo&) override { return 0; }
    int GetMetrics(char16_t, quv::graph::FontMetrics&) override { return 0; }
    int GetSurface(quv::graph::TextSurfaceCache* cache, int width, int height,
                   const char16_t* chars, uint32_t len, uint32_t key,
                   intrusive_ptr<quv::graph::Surface>& out, bool& gray) override {
        // Noted before the surface is created, so the list counts requests, including one the
        // cache might fail to serve.
        texts.emplace_back(chars, len);
        gray = true;
        return cache->CreateSurface(width, height, ImageMode_A8, 1, m_name, {}, chars, len, key,
                                    out);
    }
    std::vector<std::u16string> texts;
};

// A style that hides its text: the graphics pass asks for one asterisk for each character instead
// of the character itself.
SharedPtr<TextStyle> Masked() {
    auto* style = new TextStyle;
    style->m_flag = TextStyle::AttributeFlag_Mask;
    return SharedPtr<TextStyle>(style);
}

// Puts a layout into the state that a finished layout pass leaves and fills an UpdateArg pointing
// at the fixture's own rasteriser, cache and string. The tests can then call the geometry and
// graphics passes directly, on their own thread, and change single attributes between calls.
class GeometryTest : public ::testing::Test {
public:
    GeometryTest() : graph_(new TextGraphicsArl), layout_(SharedPtr<TextGraphics>(graph_)) {
        layout_.SetString(u"ab\ncd\nef");
        // Three lines: "ab\n" 20 wide, "cd\n" 10 wide (masked), "ef" far below the frame.
        texttest::LayOutByHand(layout_, {0, 10, 20, 0, 5, 10, 0, 10, 20},
                               {0, 0, 0, 1, 1, 1, 2, 2, 2},
                               {{v4(0, 0, 20, 20), {{0, 3, 20, 20}}},
                                {v4(0, 0, 10, 20), {{3, 3, 10, 20, Masked()}}},
                                {v4(0, 0, 20, 20), {{6, 3, 20, 20}}}});
        // LayOutByHand leaves the total size alone, so it is set here: the widest line is 20, and
        // three lines of 20 make 60. The alignments work from these totals.
        layout_.m_width = 20;
        layout_.m_height = 60;
        layout_.ClearState(0xFFFF);
        arg_.pFontRas = &ras_;
        arg_.pSurfCache = &cache_;
        arg_.pAttrStr = &layout_.m_attrStr;
        arg_.attr.width = 100;
        arg_.attr.height = 100;
        arg_.attr.visibleFrame = v4(0, 0, 100, 50);
    }
    float LineX(int i) const { return layout_.m_lineInfos[size_t(i)]->m_frame.extract_x(); }
    float LineY(int i) const { return layout_.m_lineInfos[size_t(i)]->m_frame.extract_y(); }

    TextGraphicsArl* graph_;
    TextLayout layout_;
    StandInRasterizer ras_;
    quv::graph::TextSurfaceCache cache_{nullptr, 256 * 1024, "KivQuvTextSurfaceCache"};
    TextLayout::UpdateArg arg_;
};

TEST_F(GeometryTest, LinesArePlacedByTheAlignments) {
    struct Case {
        // 0, 1 and 2 mean start, middle and end. alignX and alignY place the whole text in the 100
        // × 100 area: in the middle, x is (100 - 20) / 2 = 40 and y is (100 - 60) / 2 = 20.
        // textAlign then shifts a line within the text's width of 20, so at the end the 10 wide
        // line moves on by 10, from 80 to 90.
        int alignX, alignY, textAlign;
        // The space is added to each line's height, 20 + 5 = 25 from top to top. A pitch other
        // than 0 replaces both, so the last row steps by 30 and ignores its space of 5.
        float lineSpace, linePitch;
        float x[3], y[3];
    } cases[] = {
        {0, 0, 0, 0, 0, {0, 0, 0}, {0, 20, 40}},     {1, 1, 0, 0, 0, {40, 40, 40}, {20, 40, 60}},
        {2, 2, 2, 0, 0, {80, 90, 80}, {40, 60, 80}}, {0, 0, 1, 5, 0, {0, 5, 0}, {0, 25, 50}},
        {0, 0, 0, 5, 30, {0, 0, 0}, {0, 30, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignX << c.alignY << c.textAlign << " " << c.lineSpace
                                        << " " << c.linePitch);
        arg_.attr.alignX = int8_t(c.alignX);
        arg_.attr.alignY = int8_t(c.alignY);
        arg_.attr.textAlign = int8_t(c.textAlign);
        arg_.attr.lineSpace = c.lineSpace;
        arg_.attr.linePitch = c.linePitch;
        // Runs on the same layout for each row, so positions must be worked out anew and not added
        // to those of the row before.
        ASSERT_EQ(layout_.UpdateGeometry(arg_), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(LineX(i), c.x[i]);
            EXPECT_EQ(LineY(i), c.y[i]);
        }
    }
}

TEST_F(GeometryTest, VisibleItemsGetPicturesOnceAndLoseThemWhenTheyLeave) {
    arg_.attr.linePitch = 100;  // lines at 0, 100 and 200
    // Has to run before the graphics pass, which picks the visible items by the line positions:
    // the records start with all three lines at y 0.
    ASSERT_EQ(layout_.UpdateGeometry(arg_), 0);
    // Each item spans three characters, but the break or the end position is dropped, which leaves
    // two to draw.
    ASSERT_EQ(layout_.UpdateGraphics(arg_), 0);
    // The frame reaches 64 below its 50: only the first two lines; no line breaks drawn.
    EXPECT_EQ(ras_.texts, (std::vector<std::u16string>{u"ab", u"**"}));
    graph_->Update();
    EXPECT_EQ(graph_->m_graphItems.size(), 2u);
    EXPECT_EQ(graph_->m_graphFrame.extract_z(), 100.0f);

    ASSERT_EQ(layout_.UpdateGraphics(arg_), 0);  // kept while visible
    // No new request: the second pass found the pictures still attached to their items.
    EXPECT_EQ(ras_.texts.size(), 2u);

    arg_.attr.visibleFrame = v4(0, 150, 100, 50);  // the first line leaves, the last comes in
    // Widened by 64 on both sides, the frame now covers 86 to 264. The line at 100 keeps its
    // picture, the one at 200 needs a new one, and the one at 0 is out.
    ASSERT_EQ(layout_.UpdateGraphics(arg_), 0);
    EXPECT_EQ(ras_.texts.back(), u"ef");
    graph_->Update();
    EXPECT_EQ(graph_->m_graphItems.size(), 2u);
    // Leaving the frame also clears the item's pointer, so a later return has to ask for a picture
    // again.
    EXPECT_EQ(layout_.m_lineInfos[0]->m_itemInfos[0]->pGraphItem, nullptr);
}

// The scale is the visible width over the layout's width, 50 / 100 = 0.5. The frame handed to the
// graphics keeps its unscaled width of 100, and y stays at 1 although the visible height is
// smaller too, because the flag covers x alone.
TEST_F(GeometryTest, CondensedFramesScaleTheDrawing) {
    arg_.attr.flag = TextLayout::AttributeFlag_CondenseX;
    arg_.attr.visibleFrame = v4(0, 0, 50, 50);
    ASSERT_EQ(layout_.UpdateGraphics(arg_), 0);
    graph_->Update();
    EXPECT_EQ(graph_->m_graphScaleX, 0.5f);
    EXPECT_EQ(graph_->m_graphScaleY, 1.0f);
    EXPECT_EQ(graph_->m_graphFrame.extract_z(), 100.0f);
}

TEST_F(GeometryTest, QueriesWaitForTheirDataAndAbortStopsThePasses) {
    ASSERT_EQ(layout_.UpdateGeometry(arg_), 0);
    v2 bounds;
    ASSERT_EQ(layout_.GetBounds(bounds), 0);
    EXPECT_EQ(bounds.extract_y(), 60.0f);
    quv::graph::TextLayoutCharInfo info;
    ASSERT_EQ(layout_.GetCharInfo(4, info), 0);
    // Index 4 is d, the second character of the second line, at x 5.
    EXPECT_EQ(info.line, 1u);
    EXPECT_EQ(info.x, 5.0f);
    // Eight characters and the end of the text make records 0 to 8, so 9 is the first index
    // refused.
    EXPECT_EQ(layout_.GetCharInfo(9, info), quv::graph::TextResult_InvalidArg);
    EXPECT_EQ(layout_.SetCharPos(1, v2(1, 1)),
              quv::graph::TextResult_NotReady);  // no CharPrimitive

    // While the layout itself is being computed, even the line count is withheld, as the line
    // records may be changing.
    layout_.SetState(quv::graph::TextLayoutState_UpdatingLayout);
    uint32_t count = 0;
    EXPECT_EQ(layout_.GetLineCount(count), quv::graph::TextResult_NotReady);
    EXPECT_EQ(layout_.GetBounds(bounds), quv::graph::TextResult_NotReady);
    layout_.ClearState(0xFFFF);
    // A pending geometry update is enough to hold back a character's position, even when no pass
    // is running.
    layout_.SetState(quv::graph::TextLayoutState_InvalidGeometry);
    EXPECT_EQ(layout_.GetCharInfo(4, info), quv::graph::TextResult_NotReady);

    layout_.ClearState(0xFFFF);
    layout_.SetState(quv::graph::TextLayoutState_Abort);
    EXPECT_EQ(layout_.UpdateGeometry(arg_), quv::graph::TextResult_Aborted);
    int state = 0;
    layout_.GetState(state);
    EXPECT_EQ(state, 0x400 | 6);
    // The state is not cleared after the first abort, so the graphics pass stops as well, before
    // it asks for a single picture.
    EXPECT_EQ(layout_.UpdateGraphics(arg_), quv::graph::TextResult_Aborted);
    EXPECT_TRUE(ras_.texts.empty());
}

// Lines cut by a wrap keep their last character; a break, the end position and the other
// control characters are left out of the length.
TEST(GeometryLineInfoTest, LineInfoGivesTheLinesTextWithoutItsEnd) {
    struct Row {
        const char* name;
        std::u16string text;
        std::vector<texttest::HandItem> items;  // of the queried line
        uint32_t index, len;
    };
    // The length is the sum over the line's items, less a final control character or end position.
    // For "several items" that is 2 + 3 = 5 with the break, so 4, and the index is that of the
    // first item, 1. In "cut by a wrap" the last character is ordinary text and both count.
    const std::vector<Row> rows = {
        {"ends with a break", u"ab\ncd", {{0, 3, 30, 20}}, 0, 2},
        {"the last line with the end position", u"ab", {{0, 3, 30, 20}}, 0, 2},
        {"cut by a wrap", u"abcd", {{0, 2, 20, 20}}, 0, 2},
        {"several items", u"xabcd\n", {{1, 2, 20, 20}, {3, 3, 20, 20}}, 1, 4},
        {"a C1 control at the end", u"ab\u0085c", {{0, 3, 30, 20}}, 0, 2},
        {"DEL is not the line's text", u"a\u007F", {{0, 2, 10, 20}}, 0, 1},
        {"a character after C1 is text", u"a\u00A0", {{0, 2, 10, 20}}, 0, 2},
        {"only the end position", u"", {{0, 1, 0, 20}}, 0, 0},
        {"no items", u"ab", {}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Line information comes from the records alone, so the layout can do without graphics
        // here.
        TextLayout layout{SharedPtr<TextGraphics>()};
        layout.SetString(row.text);
        // One more than the characters, since the end of the text has a record too; for the empty
        // text it is the only one.
        const std::vector<float> xs(row.text.size() + 1, 0.0f);
        const std::vector<uint32_t> lines(row.text.size() + 1, 1);
        texttest::LayOutByHand(layout, xs, lines,
                               {{v4(0, 0, 5, 5), {}}, {v4(3, 20, 30, 24), row.items}});
        layout.ClearState(0xFFFF);
        quv::graph::TextLayoutLineInfo info;
        ASSERT_EQ(layout.GetLineInfo(1, info), 0);
        EXPECT_EQ(info.kiv_quv_index, row.index);
        EXPECT_EQ(info.len, row.len);
        EXPECT_EQ(info.frame.extract_x(), 3.0f);
        EXPECT_EQ(info.frame.extract_y(), 20.0f);
        EXPECT_EQ(info.frame.extract_z(), 30.0f);
        // LayOutByHand copies the frame's height into the ascender, hence 24.
        EXPECT_EQ(info.ascender, 24.0f);
    }
}

TEST_F(GeometryTest, LineInfoWaitsForTheGeometryAndChecksTheLine) {
    quv::graph::TextLayoutLineInfo info;
    EXPECT_EQ(layout_.GetLineInfo(3, info), quv::graph::TextResult_InvalidArg);
    for (int bit : {quv::graph::TextLayoutState_InvalidGeometry,
                    quv::graph::TextLayoutState_UpdatingGeometry}) {
        SCOPED_TRACE(bit);
        // Clears the bit of the round before, so each of the two has to block the query by itself.
        layout_.ClearState(0xFFFF);
        layout_.SetState(bit);
        EXPECT_EQ(layout_.GetLineInfo(0, info), quv::graph::TextResult_NotReady);
    }
    layout_.ClearState(0xFFFF);
    ASSERT_EQ(layout_.UpdateGeometry(arg_), 0);
    ASSERT_EQ(layout_.GetLineInfo(2, info), 0);
    EXPECT_EQ(info.kiv_quv_index, 6u);
    // The item spans three positions, e, f and the end of the text, and the last is not counted.
    EXPECT_EQ(info.len, 2u);
    // Two lines of 20 above it; the record itself was laid out at 0, so this value comes from the
    // geometry pass.
    EXPECT_EQ(info.frame.extract_y(), 40.0f);
}

}  // namespace
