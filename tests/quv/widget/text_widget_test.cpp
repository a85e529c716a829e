// The text widget: the forwarding shapes, a widget without its text object, the ready
// transition's steps, margins and content sizing, the background plane and placement by text
// lines.
#include <gtest/gtest.h>

#include "graphics/text/text_result.h"
#include "text_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::Text;
using quv::ui::Widget;
using L = quv::graph::TextLayoutAttribute;

using TextWidgetTest = TextFixture;

// Relayout turns a text object's answer into the widget's answer. Codes 6 and 2 mean the layout is
// out of date, so the widget goes to preparing and the caller sees plain success. Code 1 is
// positive too but comes back unchanged and leaves the widget ready, so a test for "greater than
// zero" would be wrong here.
TEST_F(TextWidgetTest, ARelayoutResultSendsTheWidgetToPreparingAndBecomesZero) {
    struct Case {
        int32_t from_text_obj;
        int32_t result;
        bool prepares;
    } cases[] = {
        {6, 0, true}, {2, 0, true}, {1, 1, false}, {0, 0, false}, {-5, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from_text_obj);
        // A fresh label for each row, settled first, because a row that prepares leaves its label
        // in STATE_PREPARE and the next row could not tell whether its own code caused that.
        TextProbe* t = Make(u"abc", v4(100, 20, 0, 0));
        ASSERT_TRUE(Settle({t}));
        EXPECT_EQ(t->Relayout(c.from_text_obj), c.result);
        EXPECT_EQ(t->m_state, c.prepares ? Widget::STATE_PREPARE : Widget::STATE_READY);
        t->DestroyWidget();
    }
    // Through the text object: a new string needs a layout, the same one does not; a plain
    // forward passes the text object's answer on.
    TextProbe* t = Make(u"abc", v4(100, 20, 0, 0));
    ASSERT_TRUE(Settle({t}));
    // Both SetString calls return 0, so the return value cannot tell a caller whether a layout is
    // pending; only m_state shows it.
    EXPECT_EQ(t->SetString(u"abc"), 0);
    EXPECT_EQ(t->m_state, Widget::STATE_READY);
    EXPECT_EQ(t->SetString(u"abcd"), 0);
    EXPECT_EQ(t->m_state, Widget::STATE_PREPARE);
    uint32_t len = 0;
    EXPECT_EQ(t->GetLength(len), 0);
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(t->SetLayoutAttribute(L::TextLayoutAttribute_AlignX, 1.5f),
              quv::graph::TextResult_InvalidArg);
}

TEST_F(TextWidgetTest, WithoutItsTextObjectEveryPathAnswersTheCodeAndNothingCrashes) {
    auto* t = new NoTextObj(scene);
    t->SetSize_core(v4(100, 20, 0, 0), 0);
    const int32_t none = Text::kNoTextObject;
    uint32_t n = 0;
    v2 out;
    Text::StyleVars margins{1, 2, 3, 4};
    // The calls run in the order written while this array is being built, and the loop below only
    // compares the stored results. A crash in one of them therefore happens here, outside the
    // SCOPED_TRACE that names the row.
    struct Case {
        const char* name;
        int32_t result;
    } cases[] = {
        {"SetString", t->SetString(u"x")},
        {"GetLength", t->GetLength(n)},
        {"SetLayoutAttribute", t->SetLayoutAttribute(L::TextLayoutAttribute_WordWrap, true)},
        {"SetSelectionPos", t->SetSelectionPos(v2(0, 0), v2(1, 1))},
        {"SetStyleVars", t->SetStyleVars(margins)},
        {"StartAutoScroll", t->StartAutoScroll(Text::SCROLL_TYPE_HORIZONTAL)},
        {"StopAutoScroll", t->StopAutoScroll()},
        {"StartCharAnim", t->StartCharAnim(0, 0, Text::CHAR_ANIM_TYPE_WAVE, nullptr)},
        {"StopCharAnim", t->StopCharAnim()},
        {"GetVisibleSize", t->GetVisibleSize(out)},
        {"GetLayoutSize", t->GetLayoutSize(out)},
        {"SetAlpha", t->SetAlpha(0.5f)},
        {"SetVisiblePos", t->SetVisiblePos(v2(1, 1))},
        {"AdjustSize", t->AdjustSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, none);
    }
    // Selection mode and content sizing are switched on so that the frames below take the paths
    // that would normally ask the text object for its size or state.
    t->SetSelectionMode(true);
    t->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_CONTENT, 0);
    EXPECT_EQ(t->CreatePlaneObj(), 0);  // the plane does not need the text object
    Frames(3);  // the ready transition and the size passes leave the missing object alone
    // With no text object, asking for OBJ_TEXT gives the plane created above, so a result from
    // that lookup does not prove that the widget has text.
    EXPECT_EQ(t->GetDrawObj(Text::OBJ_TEXT), t->GetPlaneObj());
}

// Counts the size adjustments through the probe's adjusts counter. The label starts 50 wide and
// must grow to its content on x, while ADJUST_NONE on y keeps the height of 10 even though a line
// of text is 20 high.
TEST_F(TextWidgetTest, TheReadyTransitionRunsItsStepsOncePerLayout) {
    TextProbe* t = Make(u"sized on its first layout", v4(50, 10, 0, 0));
    t->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, 0);
    ASSERT_TRUE(Settle({t}));
    EXPECT_FLOAT_EQ(t->m_size.extract_x(), 250.0f);  // 25 characters of 10
    EXPECT_FLOAT_EQ(t->m_size.extract_y(), 10.0f);
    // The first layout may adjust more than once, so only a lower bound is checked and the later
    // steps are measured against this count.
    const int after_first = t->adjusts;
    EXPECT_GE(after_first, 1);

    t->ChangeState(Widget::STATE_READY, -1);  // ready to ready: nothing
    Frames(2);
    EXPECT_EQ(t->adjusts, after_first);

    // The text is unchanged, so the extra adjustment comes from the transition alone: preparing to
    // ready must add exactly one.
    t->ChangeState(Widget::STATE_PREPARE, -1);  // back to preparing and ready: once more
    ASSERT_TRUE(Settle({t}));
    EXPECT_EQ(t->adjusts, after_first + 1);

    // Content sizing shrinks as well as grows: 5 characters of 10 bring the width from 250 down to
    // 50.
    ASSERT_EQ(t->SetString(u"short"), 0);
    ASSERT_TRUE(Settle({t}));
    EXPECT_FLOAT_EQ(t->m_size.extract_x(), 50.0f);
}

// Margins are taken from the widget's size to give the text area, and the text object is moved to
// the centre of what remains. One label serves all rows, so each row also replaces the margins of
// the row before.
TEST_F(TextWidgetTest, MarginsShrinkTheTextAreaAndMoveTheTextObject) {
    TextProbe* t = Make(u"abc", v4(200, 60, 0, 0));
    ASSERT_TRUE(Settle({t}));
    auto area = [&] {
        v2 size;
        t->GetLayoutAttribute(L::TextLayoutAttribute_VisibleSize, size);
        return size;
    };
    const int adjusts = t->adjusts;
    // c_initStyleVars equals the margins a new label already has. Setting equal margins must
    // return before any size adjustment or layout, which the unchanged counter and the ready state
    // show.
    EXPECT_EQ(t->SetStyleVars(Text::c_initStyleVars), 0);  // equal margins: nothing
    EXPECT_EQ(t->adjusts, adjusts);
    EXPECT_EQ(t->m_state, Widget::STATE_READY);

    // First row: the area is 200 - 20 - 6 = 174 by 60 - 10 - 4 = 46. Its centre moves by half the
    // difference of opposite margins, (20 - 6) / 2 = 7 on x and (4 - 10) / 2 = -3 on y, since y
    // points up. In the last row the side margins add up to 300 against a width of 200, so the
    // area stops at 0 instead of reaching -100.
    struct Case {
        Text::StyleVars margins;
        v2 area;
        v4 widget;
        quv::math::v3 text_pos;
    } cases[] = {
        // top, bottom, left, right
        {{10, 4, 20, 6}, v2(174, 46), v4(200, 60, 0, 0), {7, -3, 0}},
        {{0, 0, 0, 30}, v2(170, 60), v4(200, 60, 0, 0), {-15, 0, 0}},
        // Wider and taller than the widget: an empty text area, the widget keeps its size.
        {{50, 50, 150, 150}, v2(0, 0), v4(300, 100, 0, 0), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.extract_x());
        t->SetSize_core(v4(200, 60, 0, 0), 0);
        ASSERT_EQ(t->SetStyleVars(c.margins), 0);
        // The area is read before the label settles, so SetStyleVars must update the layout
        // attribute at once. The position of the text object is checked only after the widget is
        // ready again.
        EXPECT_FLOAT_EQ(area().extract_x(), c.area.extract_x());
        EXPECT_FLOAT_EQ(area().extract_y(), c.area.extract_y());
        EXPECT_GE(t->GetTextObj()->GetSize().extract_x(), 0.0f);
        EXPECT_GE(t->GetTextObj()->GetSize().extract_y(), 0.0f);
        ASSERT_TRUE(Settle({t}));
        Text::StyleVars back{};
        t->GetStyleVars(back);
        EXPECT_EQ(back.left_margin, c.margins.left_margin);
        EXPECT_FLOAT_EQ(t->GetTextObj()->GetPos().extract_x(), c.text_pos.extract_x());
        EXPECT_FLOAT_EQ(t->GetTextObj()->GetPos().extract_y(), c.text_pos.extract_y());
    }
}

TEST_F(TextWidgetTest, ContentSizingOnXAddsTheSideMargins) {
    TextProbe* t = Make(u"0123456789", v4(10, 30, 0, 0));
    t->SetAdjust(Widget::ADJUST_CONTENT, Widget::ADJUST_NONE, 0);
    // Top 2, bottom 3, left 7, right 5. Only x follows the content, giving 10 characters of 10
    // plus 7 and 5, or 112; the height stays 30 and the top and bottom margins are not added to
    // it.
    ASSERT_EQ(t->SetStyleVars({2, 3, 7, 5}), 0);
    ASSERT_TRUE(Settle({t}));
    EXPECT_FLOAT_EQ(t->m_size.extract_x(), 100.0f + 7 + 5);
    EXPECT_FLOAT_EQ(t->m_size.extract_y(), 30.0f);
}

TEST_F(TextWidgetTest, ThePlaneIsMadeOnceAndOnlyForASurfaceOrOnRequest) {
    TextProbe* t = Make(u"abc", v4(100, 40, 0, 0));
    // A null surface counts as success but creates nothing, so a return of 0 from SetTexture does
    // not mean that GetPlaneObj has a plane to give. The single draw part is the text object.
    EXPECT_EQ(t->SetTexture(quv::graph::SurfacePtr(), 0, 0), 0);  // null surface: no plane
    EXPECT_EQ(t->GetPlaneObj(), nullptr);
    EXPECT_EQ(t->m_draw_parts.size(), 1u);

    quv::graph::SurfacePtr surface(new quv::graph::Surface(
        quv::gutil::GetDefaultSurfacePool(), 8, 8, ImageMode_RGBA8888, ImageOrder_Linear, 1, 1));
    EXPECT_EQ(t->SetTexture(surface, 5, 0), 0);
    quv::graph::PlaneObj* plane = t->GetPlaneObj();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(t->SetTexture(surface, 0, 0), 0);  // the same plane takes it again
    EXPECT_EQ(t->GetPlaneObj(), plane);
    EXPECT_EQ(t->GetDrawObj(Text::OBJ_PLANE), plane);
    // A second request reports kNothingToDo rather than 0 and must not add a draw part: the list
    // stays at two, the text and the plane.
    EXPECT_EQ(t->CreatePlaneObj(), Text::kNothingToDo);
    EXPECT_EQ(t->m_draw_parts.size(), 2u);
    ASSERT_TRUE(Settle({t}));
    // No frame runs between the resize and the check, so the plane has to take the new size inside
    // SetSize_core.
    t->SetSize_core(v4(120, 50, 0, 0), 0);
    EXPECT_FLOAT_EQ(plane->GetSize().extract_x(), 120.0f);  // the plane covers the whole widget
    quv::graph::SurfacePtr back;
    plane->GetTexture(back, 0);
    EXPECT_EQ(back.get(), surface.get());

    TextProbe* bare = Make(u"abc", v4(100, 40, 0, 0));
    EXPECT_EQ(bare->CreatePlaneObj(), 0);
    EXPECT_EQ(bare->CreatePlaneObj(), Text::kNothingToDo);
}

// Lines of the fixed rasteriser: 20 high, baseline 16 below the top.
TEST_F(TextWidgetTest, PlacementByTextLinesUsesTheFirstAndLastBaselines) {
    // No line records yet (not laid out), one line, two lines; an empty text has one empty line.
    const char16_t* texts[] = {u"not laid out", u"one", u"one\ntwo"};
    const v4 size(100, 80, 0, 0), aoffs(3, 4, 5, 0);
    struct Mode {
        const char* name;
        // Offsets are measured from the centre of the 80 high widget, so a baseline b below the
        // top gives b - 40: 16 - 40 = -24 for the first line and 36 - 40 = -4 for the second. Text
        // centre uses the middle between the top of the first line and the last baseline, (0 + 36
        // - 80) / 2 = -22 for two lines. Without line records y is simply the 4 from aoffs.
        uint32_t align, origin, anchor;
        float y[3];  // for 0, 1 and 2 lines
    } modes[] = {
        {"text centre",
         Text::ALIGN_TEXT_CENTER,
         Text::ORIGIN_TEXT_CENTER,
         Text::ANCHOR_TEXT_CENTER,
         {4, (0 + 0 + 16 - 80) * 0.5f, (0 + 20 + 16 - 80) * 0.5f}},
        {"bottom baseline",
         Text::ALIGN_BOTTOM_BASELINE,
         Text::ORIGIN_BOTTOM_BASELINE,
         Text::ANCHOR_BOTTOM_BASELINE,
         {4, 16 - 40, 36 - 40}},
        {"top baseline",
         Text::ALIGN_TOP_BASELINE,
         Text::ORIGIN_TOP_BASELINE,
         Text::ANCHOR_TOP_BASELINE,
         {4, 16 - 40, 16 - 40}},
        {"text end keeps the widget's y",
         Text::ALIGN_TEXT_END,
         Text::ORIGIN_TEXT_END,
         Text::ANCHOR_TEXT_END,
         {4, 4, 4}},
    };
    // The using declarations make the three offset functions public in this struct so the test can
    // call them directly, and the inherited constructors let Make build it like a TextProbe.
    struct Probe : TextProbe {
        using Text::calc_align_offset;
        using Text::calc_anchor_offset;
        using Text::calc_origin_offset;
        using TextProbe::TextProbe;
    };
    for (int lines = 0; lines < 3; ++lines) {
        Probe* t = Make<Probe>(texts[lines], size);
        // The label for zero lines is deliberately not settled: a layout would give it a line
        // record and the fallback would go untested.
        if (lines > 0) {
            ASSERT_TRUE(Settle({t}));
        }
        uint32_t count = 0;
        t->GetLineCount(count);
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string(m.name) + " lines " + std::to_string(lines));
            const v4 a = t->calc_align_offset(size, aoffs, 1, m.align, 0);
            const v4 o = t->calc_origin_offset(size, aoffs, 1, m.origin, 0);
            const v4 n = t->calc_anchor_offset(size, aoffs, 1, m.anchor, 0);
            EXPECT_FLOAT_EQ(a.extract_y(), m.y[lines]) << count << " lines";
            // Align, origin and anchor must give the same y for matching modes, so a change to the
            // baseline arithmetic has to reach all three functions.
            EXPECT_FLOAT_EQ(o.extract_y(), a.extract_y());
            EXPECT_FLOAT_EQ(n.extract_y(), a.extract_y());
            EXPECT_FLOAT_EQ(a.extract_x(), 50.0f);  // x keeps the widget's result
            EXPECT_FLOAT_EQ(a.extract_z(), 0.0f);
        }
        // The widget's own modes are untouched.
        EXPECT_FLOAT_EQ(t->calc_align_offset(size, aoffs, 0, Widget::ALIGN_TOP, 0).extract_y(),
                        -40.0f);
    }
    // Once laid out, an empty text has a line with a baseline, so the result is -24 as for one
    // line, not the fallback used before a layout.
    Probe* empty = Make<Probe>(u"", size);
    ASSERT_TRUE(Settle({empty}));
    EXPECT_FLOAT_EQ(
        empty->calc_align_offset(size, aoffs, 0, Text::ALIGN_TOP_BASELINE, 0).extract_y(),
        16.0f - 40.0f);
}

}  // namespace
}  // namespace quv_widget_test
