// Caret, selection and hit tests of a text layout over line records laid out by hand: "ab",
// a line break, "cd", characters 10 wide, lines 20 high.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"
#include "hand_layout.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::TextGraphics;
using quv::graph::TextGraphicsArl;
using quv::graph::TextLayout;
using quv::graph::TextResult_NotReady;
using quv::math::v2;
using quv::math::v4;

// Drives caret moves, selections and hit tests on a layout whose records are written directly, so
// neither the text thread nor a font takes part. The tests call TextLayout and then read either
// its caret index or the caret and selection frames that it passed on to the graphics. The layout
// shares ownership of the graphics, and graph_ is a plain pointer for looking at them, valid while
// layout_ lives. State bits decide whether calls are answered, so the fixture clears them once the
// records are in place.
class CaretTest : public ::testing::Test {
public:
    CaretTest() : graph_(new TextGraphicsArl), layout_(SharedPtr<TextGraphics>(graph_)) {
        layout_.SetString(u"ab\ncd");
        // Index: 0 a, 1 b, 2 break, 3 c, 4 d, 5 end of text; the end counts with the last item,
        // and the first line's frame reaches past the break.
        texttest::LayOutByHand(
            layout_, {0, 10, 20, 0, 10, 20}, {0, 0, 0, 1, 1, 1},
            {{v4(0, 0, 25, 20), {{0, 3, 25, 20}}}, {v4(0, 20, 20, 20), {{3, 3, 20, 20}}}});
        // The records are complete, so no state bit may remain: with a geometry bit set, the caret
        // and selection calls return NotReady instead of working.
        layout_.ClearState(0xFFFF);
        layout_.m_caretIndex = 0;
    }
    TextGraphicsArl* graph_;
    TextLayout layout_;
};

// Vertical moves look for the same x in the next line: d at x 10 goes up to b at x 10. The point
// (5, 25) falls into the second line, which spans y 20 to 40, exactly between c at 0 and d at 10,
// and the tie goes to the right, index 4.
TEST_F(CaretTest, MovesFollowLinesAndTheMovableRange) {
    struct Case {
        const char* name;
        uint32_t from;
        std::function<int(TextLayout&)> move;
        uint32_t to;
    } cases[] = {
        {"left at the start", 0, [](auto& l) { return l.MoveCaretLeft(); }, 0},
        {"left from the second line", 3, [](auto& l) { return l.MoveCaretLeft(); }, 2},
        {"right from the break", 2, [](auto& l) { return l.MoveCaretRight(); }, 3},
        {"right at the end", 5, [](auto& l) { return l.MoveCaretRight(); }, 5},
        {"up keeps x", 4, [](auto& l) { return l.MoveCaretUp(); }, 1},
        {"up on the first line", 1, [](auto& l) { return l.MoveCaretUp(); }, 1},
        {"down keeps x", 2, [](auto& l) { return l.MoveCaretDown(); }, 5},
        {"index halfway between two", 0, [](auto& l) { return l.SetCaretPos(v2(5, 25)); }, 4},
        {"point on the first line", 5, [](auto& l) { return l.SetCaretPos(v2(2, 3)); }, 0},
        {"index below the range", 6,
         [](auto& l) { return l.SetCaretMovableRange(5, 3), l.SetCaretIndex(2); }, 5},
        {"index above the range", 6,
         [](auto& l) { return l.SetCaretMovableRange(5, 3), l.SetCaretIndex(9); }, 7},
        {"range moves the caret", 9, [](auto& l) { return l.SetCaretMovableRange(5, 3); }, 7},
        {"range keeps the caret", 6, [](auto& l) { return l.SetCaretMovableRange(5, 3); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lifts the limit a former row has set. A movable range of (5, 3) allows 5 to 7, so 2
        // becomes 5 and 9 becomes 7, even though this text ends at 5.
        layout_.m_caretMoveIndex = layout_.m_caretMoveLen = 0;
        // Written directly, because some rows start at 6 or 9, past the end of the text, where the
        // setter might move the caret first.
        layout_.m_caretIndex = c.from;
        // A move with nowhere to go is still a success; the caret just stays.
        EXPECT_EQ(c.move(layout_), 0);
        EXPECT_EQ(layout_.m_caretIndex, c.to);
    }
}

TEST_F(CaretTest, TheCaretAndSelectionReachTheGraphics) {
    ASSERT_EQ(layout_.SetCaretIndex(4), 0);
    // Index 4 is d, at x 10 in the line whose top is 20 and whose height is 20.
    EXPECT_EQ(graph_->m_caretX, 10.0f);
    EXPECT_EQ(graph_->m_caretY, 20.0f);
    EXPECT_EQ(graph_->m_caretHeight, 20.0f);

    struct Case {
        const char* name;
        std::function<int(TextLayout&)> select;
        // Selecting 1 to 3 crosses the break. The first frame runs from b at 10 to the line
        // frame's end at 25, so it is 15 wide, and the second covers c, 10 wide.
        std::vector<v4> frames;
    } cases[] = {
        {"across the break",
         [](auto& l) { return l.SetSelectionRange(1, 3); },
         {v4(10, 0, 15, 20), v4(0, 20, 10, 20)}},
        {"within a line", [](auto& l) { return l.SetSelectionRange(3, 2); }, {v4(0, 20, 20, 20)}},
        {"empty", [](auto& l) { return l.SetSelectionRange(3, 0); }, {}},
        {"past the text", [](auto& l) { return l.SetSelectionRange(3, 9); }, {}},
        {"through the line end",
         [](auto& l) { return l.SetSelectionPos(v2(12, 5), v2(40, 5)); },
         {v4(10, 0, 15, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.select(layout_), 0);
        const std::vector<v4>& expected = c.frames;
        // Must hold before the frames are indexed. The rows without frames follow one that has
        // some, so they also show that a new selection replaces the old frames, even when its
        // range runs past the text.
        ASSERT_EQ(graph_->m_selectFrames.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(graph_->m_selectFrames[i].extract_x(), expected[i].extract_x());
            EXPECT_EQ(graph_->m_selectFrames[i].extract_y(), expected[i].extract_y());
            EXPECT_EQ(graph_->m_selectFrames[i].extract_z(), expected[i].extract_z());
        }
    }
    uint32_t index = 0, len = 0;
    // The last row selected by points, so this reads back how (12, 5) and (40, 5) were turned into
    // characters.
    layout_.GetSelectionRange(index, len);
    EXPECT_EQ(index, 1u);  // from b through the break
    EXPECT_EQ(len, 2u);
}

TEST_F(CaretTest, NothingNeedingGeometryRunsWhileItIsComputed) {
    layout_.SetState(quv::graph::TextLayoutState_UpdatingGeometry);
    EXPECT_EQ(layout_.SetCaretIndex(4), TextResult_NotReady);
    EXPECT_EQ(layout_.m_caretIndex, 4u);  // kept, shown when the update ends
    EXPECT_EQ(layout_.SetSelectionRange(1, 2), TextResult_NotReady);
    EXPECT_EQ(layout_.MoveCaretLeft(), TextResult_NotReady);
    EXPECT_EQ(layout_.SetCaretPos(v2(0, 0)), TextResult_NotReady);
    EXPECT_EQ(layout_.SetSelectionPos(v2(0, 0), v2(1, 1)), TextResult_NotReady);
    uint32_t next = 0;
    // With the bits cleared, the refusal that follows can come from the argument alone: the
    // records cover 0 to 5, and 6 lies beyond them.
    layout_.ClearState(0xFFFF);
    EXPECT_EQ(layout_.GetNextLeftHit(6, next), quv::graph::TextResult_InvalidArg);
}

}  // namespace
