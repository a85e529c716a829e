// Text layout attributes, setters and their returned state bits, caret and selection following
// replacements, the rasteriser overrides of a busy layout, and state changed from two threads.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "graphics/text/text_graphics_arl.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::TextGraphics;
using quv::graph::TextGraphicsArl;
using quv::graph::TextLayout;
using quv::graph::TextResult_InvalidArg;
using quv::graph::TextResult_NotReady;
using quv::math::v2;
using L = quv::graph::TextLayoutAttribute;

// Checks a text layout through its state bits and text positions, without running a layout pass. A
// setter returns the bits of the work it makes necessary and sets the same bits in the layout,
// which State reads back; a refused value gives an error code instead. Fixture ties a layout to
// real text graphics, and Settle clears both so that the bits of one write can be seen alone. The
// later tests look at caret and selection after edits, at setters refused while the layout is
// queued, and at bits set from two threads.
int State(const TextLayout& layout) {
    int state = 0;
    layout.GetState(state);
    return state;
}

// The layout's shared pointer owns the graphics; graph is a plain pointer for looking at them. It
// has to be declared before layout, because members are initialised in that order and layout is
// built from it.
struct Fixture {
    Fixture() : graph(new TextGraphicsArl), layout(SharedPtr<TextGraphics>(graph)) {}
    // A layout that is up to date, its graphics with nothing to refresh.
    void Settle() {
        // A new layout starts with 7, which would otherwise hide whether a setter set a bit.
        layout.ClearState(0xFFFF);
        graph->Update();
    }
    TextGraphicsArl* graph;
    TextLayout layout;
};

TEST(TextLayoutTest, SettersReturnTheBitsOfWhatMustBeRedone) {
    struct Case {
        const char* name;
        std::function<void(TextLayout&)> before;  // on the fresh layout, before settling
        std::function<int(TextLayout&)> set;
        // This is 0 when nothing has to be redone, such as writing the value already held. A new
        // Size gives 6, but 7 with WordWrap on, because the line breaks then depend on the width;
        // with both directions adjusted it gives 0.
        int result;
        // Position and size of the visible area reach the graphics inside the setter, giving the
        // same 0x72 and 0x74 as ApplyPos and ApplySize; the other cases leave the graphics at 0.
        uint8_t graphState;  // what the text graphics got at once
    } cases[] = {
        {"same AlignX",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_AlignX, 0); },
         0,
         0},
        {"AlignX",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_AlignX, 1); },
         6,
         0},
        {"LineSpace as int",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_LineSpace, 2); },
         TextResult_InvalidArg,
         0},
        {"LineSpace",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_LineSpace, 2.0f); },
         7,
         0},
        {"AlignX as float",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_AlignX, 2.0f); },
         TextResult_InvalidArg,
         0},
        {"Size",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_Size, v2(300, 100)); },
         6,
         0},
        {"Size with WordWrap",
         [](auto& l) { l.SetLayoutAttribute(L::TextLayoutAttribute_WordWrap, true); },
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_Size, v2(300, 100)); }, 7,
         0},
        {"Size adjusted both ways",
         [](auto& l) {
             l.SetLayoutAttribute(L::TextLayoutAttribute_AdjustX, true);
             l.SetLayoutAttribute(L::TextLayoutAttribute_AdjustY, true);
         },
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_Size, v2(300, 100)); }, 0,
         0},
        {"VisiblePos",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_VisiblePos, v2(5, 6)); },
         4,
         0x72},
        {"VisibleSize with a zero box",
         {},
         [](auto& l) {
             // With a zero box this gives the same 6 as a change of Size, while inside a 300 × 100
             // box the same write gives 4.
             return l.SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, v2(50, 20));
         },
         6,
         0x74},
        {"VisibleSize with a zero box and Ellipsis",
         [](auto& l) { l.SetLayoutAttribute(L::TextLayoutAttribute_Ellipsis, true); },
         [](auto& l) {
             return l.SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, v2(50, 20));
         },
         7, 0x74},
        {"VisibleSize inside a box",
         [](auto& l) { l.SetLayoutAttribute(L::TextLayoutAttribute_Size, v2(300, 100)); },
         [](auto& l) {
             return l.SetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, v2(50, 20));
         },
         4, 0x74},
        {"LayoutOnly on",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_LayoutOnly, true); },
         0,
         0},
        {"LayoutOnly off",
         [](auto& l) { l.SetLayoutAttribute(L::TextLayoutAttribute_LayoutOnly, true); },
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_LayoutOnly, false); }, 4,
         0},
        {"Kinsoku already on",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_Kinsoku, true); },
         0,
         0},
        {"CondenseX",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_CondenseX, true); },
         4,
         0},
        {"flag as bool of AlignY",
         {},
         [](auto& l) { return l.SetLayoutAttribute(L::TextLayoutAttribute_AlignY, true); },
         TextResult_InvalidArg,
         0},
        {"style", [](auto& l) { l.SetString(u"abc"); },
         [](auto& l) {
             return l.SetStyleAttribute(quv::graph::TextStyleAttribute_Bold, 0, 2, true);
         },
         7, 0},
        {"same style", [](auto& l) { l.SetString(u"abc"); },
         [](auto& l) {
             return l.SetStyleAttribute(quv::graph::TextStyleAttribute_Bold, 0, 2, false);
         },
         0, 0},
        {"style past the end", [](auto& l) { l.SetString(u"abc"); },
         [](auto& l) {
             // Start 2 and length 5 reach position 7 in a text of three characters, so the call is
             // refused.
             return l.SetStyleAttribute(quv::graph::TextStyleAttribute_Bold, 2, 5, true);
         },
         TextResult_InvalidArg, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        EXPECT_EQ(State(f.layout), 7);
        // This runs ahead of Settle so that the bits of the preparing writes are not counted with
        // those of the setter under test.
        if (c.before) c.before(f.layout);
        f.Settle();
        EXPECT_EQ(c.set(f.layout), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(State(f.layout), c.result);
        }
        EXPECT_EQ(f.graph->m_state, c.graphState);
    }
}

TEST(TextLayoutTest, CaretAndSelectionFollowTheText) {
    struct Case {
        const char* name;
        uint32_t caret, selectIndex, selectLen, moveIndex, moveLen;
        std::function<int(TextLayout&)> edit;
        int result;
        // With 3 characters at 2 replaced by two, a caret at 10 moves to 10 - 3 + 2 = 9, one at 3
        // inside the range goes to the end of the new text at 2 + 2 = 4, and one at 1 stays. A
        // selection at 6, behind 2 characters replaced by one, moves to 5 and keeps its length.
        uint32_t caretAfter, selectIndexAfter, selectLenAfter;
    } cases[] = {
        {"same text", 3, 1, 2, 0, 0, [](auto& l) { return l.SetString(u"0123456789ab"); }, 0, 3, 1,
         2},
        {"new text", 3, 1, 2, 0, 0, [](auto& l) { return l.SetString(u"abcde"); }, 7, 5, 0, 0},
        {"new text, movable range", 3, 1, 2, 1, 3, [](auto& l) { return l.SetString(u"abcde"); }, 7,
         3, 0, 0},
        {"caret after the range", 10, 0, 0, 0, 0,
         [](auto& l) { return l.ReplaceString(2, 3, u"xy"); }, 7, 9, 0, 0},
        {"caret inside the range", 3, 0, 0, 0, 0,
         [](auto& l) { return l.ReplaceString(2, 3, u"xy"); }, 7, 4, 0, 0},
        {"caret before the range", 1, 0, 0, 0, 0,
         [](auto& l) { return l.ReplaceString(2, 3, u"xy"); }, 7, 1, 0, 0},
        {"selection around the range", 0, 4, 4, 0, 0,
         [](auto& l) { return l.ReplaceString(5, 2, u"z"); }, 7, 0, 4, 2},
        {"selection after the range", 0, 6, 2, 0, 0,
         [](auto& l) { return l.ReplaceString(1, 2, u"z"); }, 7, 0, 5, 2},
        {"range past the end", 0, 0, 0, 0, 0, [](auto& l) { return l.ReplaceString(10, 5, u"z"); },
         TextResult_InvalidArg, 0, 0, 0},
        {"attributed string keeps them", 11, 10, 2, 0, 0,
         [](auto& l) { return l.SetAttributedString(quv::graph::AttributedString()); }, 7, 11, 10,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.layout.SetString(u"0123456789ab");
        f.Settle();
        // Written straight into the fields after SetString, which moves the caret itself, so the
        // case starts from exactly these positions.
        f.layout.m_caretIndex = c.caret;
        f.layout.m_selectIndex = c.selectIndex;
        f.layout.m_selectLen = c.selectLen;
        f.layout.m_caretMoveIndex = c.moveIndex;
        f.layout.m_caretMoveLen = c.moveLen;
        EXPECT_EQ(c.edit(f.layout), c.result);
        EXPECT_EQ(f.layout.m_caretIndex, c.caretAfter);
        EXPECT_EQ(f.layout.m_selectIndex, c.selectIndexAfter);
        EXPECT_EQ(f.layout.m_selectLen, c.selectLenAfter);
    }
}

TEST(TextLayoutTest, RasterisersAndCacheChangeOnlyWhileIdle) {
    Fixture f;
    SharedPtr<quv::graph::FontRasterizer> none;
    EXPECT_EQ(f.layout.SetFontRasterizer(none), 0);  // Invalid bits alone do not count
    // From here the layout counts as busy, and the three setters refuse until the bit is cleared
    // again.
    f.layout.SetState(quv::graph::TextLayoutState_Queuing);
    EXPECT_EQ(f.layout.SetFontRasterizer(none), TextResult_NotReady);
    EXPECT_EQ(f.layout.SetEmojiRasterizer(none), TextResult_NotReady);
    EXPECT_EQ(f.layout.SetSurfaceCache({}), TextResult_NotReady);
    f.layout.ClearState(quv::graph::TextLayoutState_Queuing);
    EXPECT_EQ(f.layout.SetSurfaceCache({}), 0);
}

// The owner's setters and the queue's state changes run on two threads under different locks:
// no bit may be lost.
TEST(TextLayoutTest, StateBitsAreNeverLostBetweenThreads) {
    Fixture f;
    for (int round = 0; round < 200; ++round) {
        // Starting from zero matters: bits left over from the round before would hide a lost one.
        f.layout.ClearState(0xFFFF);
        std::thread queue([&] {
            f.layout.SetState(quv::graph::TextLayoutState_Queuing);
            f.layout.SetState(quv::graph::TextLayoutState_Waiting);
        });
        f.layout.Invalidate();
        // Both threads must be done before the state is read. The join also has to precede
        // ASSERT_EQ, which returns on failure: destroying a thread that is still joinable ends the
        // program.
        queue.join();
        // The queue's two bits are 256 and 512, and 7 comes from Invalidate, 775 together. A read
        // and write back that were not atomic could drop the bits of either side.
        ASSERT_EQ(State(f.layout), 7 | 256 | 512);
    }
}

}  // namespace
