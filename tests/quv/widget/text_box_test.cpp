// The text box over an edit listener of the test's own: the maximum length, edits and their
// refusals, touches that begin an edit, move the caret or drag the text, the caret's blink and
// scroll, and the scroll bars' layout, feedback and lifetime.
#include <gtest/gtest.h>

#include "text_box_fixture.h"
#include "widget/w_scroll_bar_touch.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::ScrollBar;
using quv::ui::ScrollBarTouch;
using quv::ui::Text;
using quv::ui::TextBox;
using quv::ui::Widget;
using L = quv::graph::TextLayoutAttribute;

// The codes are written out instead of taken from the class, so a changed value there fails these
// tests. With the top bit set, both are negative as int32_t.
constexpr int32_t kNotEditable = int32_t(0x80AF0004);
constexpr int32_t kOutOfRange = int32_t(0x80AF008F);

class TextBoxTest : public TextFixture {
protected:
    BoxProbe* MakeBox(const char16_t* text, v4 size, v4 pos = {0, 0, 0, 1}) {
        BoxProbe* box = Make<BoxProbe>(text, size, pos);
        box->SetEditListener(&listener);
        log.Watch(box);
        return box;
    }
    // Blinking changes only the alpha of the caret's colour, which is kept in w.
    float CaretAlpha(TextBox* box) {
        v4 color(0, 0, 0, 0);
        box->GetCaretColor(color);
        return color.extract_w();
    }
    uint32_t Caret(TextBox* box) {
        uint32_t index = 0;
        box->GetCaretIndex(index);
        return index;
    }
    // The callbacks raised so far: they reach their listeners in the frame's event loop.
    Names Raised() {
        // This costs a frame, so blinking, scrolling and the listener's updates move on as well.
        Frame();
        return log.Take();
    }
    v2 VisiblePos(TextBox* box) {
        v2 pos(0, 0);
        box->GetLayoutAttribute(L::TextLayoutAttribute_VisiblePos, pos);
        return pos;
    }
    // A touch at the text area's character `n` of a box whose left edge is at scene x `left`.
    static std::string At(float left, int n) {
        // The screen's centre is 480, 272 and a character is 10 wide. For left -100 and n 6 this
        // gives 480 - 100 + 60 + 3 = 443. The extra 3 stays in the left half of the character, so
        // the caret lands before it, at index n. The fixed 272 fits boxes at scene height 0.
        return std::to_string(int(480 + left + 10 * n + 3)) + " 272";
    }

    // Boxes keep pointers to both of these. As fixture members they live until after TearDown,
    // which takes the boxes down with the scene.
    FakeListener listener;
    CallbackLog log;
};

// What is removed makes room first, and the insertion is then cut to the space left under the
// limit. An index or range beyond the text is refused as a whole and leaves the string alone.
TEST_F(TextBoxTest, TheMaximumLengthCutsWhatIsSetOrInsertedAndAWildIndexIsRefused) {
    BoxProbe* box = MakeBox(u"", v4(200, 20, 0, 0));
    ASSERT_EQ(box->SetMaxLength(5), 0);
    // Drops whatever the setup raised, so the next comparison sees only SetString's callback.
    Raised();
    EXPECT_EQ(box->SetString(u"abcdefg"), 0);
    EXPECT_EQ(StringOf(box), u"abcde");
    EXPECT_EQ(Raised(), Names{"string"});

    struct Row {
        uint32_t index, len;
        const char16_t* insert;
        int32_t result;
        const char16_t* after;
    } const rows[] = {
        {1, 1, u"XYZ", 0, u"aXcde"},  // 5 - 1 + 3 > 5: only the first character goes in
        {4, 2, u"", kOutOfRange, u"aXcde"},
        {0xFFFFFFFF, 2, u"Q", kOutOfRange, u"aXcde"},  // index + len wraps to 1
        {6, 0, u"Q", kOutOfRange, u"aXcde"},
        {5, 0, u"Q", 0, u"aXcde"},  // full: nothing is inserted, yet the call succeeds
        {0, 5, u"123456", 0, u"12345"},
    };
    // The rows build on each other's text. Index 5 is the end of five characters and is allowed,
    // while 6 is refused even with nothing to remove, and so is 4 with length 2, since 6 > 5.
    // Replacing all 5 leaves room for 5 of the 6 new characters.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(box->ReplaceString(row.index, row.len, row.insert), row.result);
        EXPECT_EQ(StringOf(box), row.after);
        // Success raises the callback even when the full box took nothing and the text is
        // unchanged; a refusal raises none.
        EXPECT_EQ(Raised(), row.result == 0 ? Names{"string"} : Names{});
    }

    // Lowering the limit cuts the text already there and reports it. Setting the same limit again
    // is silent.
    EXPECT_EQ(box->SetMaxLength(3), 0);
    EXPECT_EQ(StringOf(box), u"123");
    EXPECT_EQ(Raised(), Names{"string"});
    EXPECT_EQ(box->SetMaxLength(3), 0);
    EXPECT_EQ(Raised(), Names{});
    EXPECT_EQ(box->SetMaxLength(0), 0);  // lifted: nothing cut comes back
    EXPECT_EQ(StringOf(box), u"123");
    EXPECT_EQ(box->ReplaceString(3, 0, u"4567"), 0);
    EXPECT_EQ(StringOf(box), u"1234567");
}

// The mask is a style on the characters, so turning it on or off must not touch the stored string.
// Index 3 serves as a sample character.
TEST_F(TextBoxTest, ThePasswordMaskHidesTheTextButNotTheString) {
    BoxProbe* box = MakeBox(u"secret", v4(200, 20, 0, 0));
    ASSERT_TRUE(Settle({box}));
    EXPECT_EQ(box->SetPasswordMode(true), 0);
    bool masked = false;
    box->GetStyleAttribute(quv::graph::TextStyleAttribute_Mask, 3, masked);
    EXPECT_TRUE(masked);
    EXPECT_EQ(StringOf(box), u"secret");
    EXPECT_EQ(box->SetPasswordMode(false), 0);
    box->GetStyleAttribute(quv::graph::TextStyleAttribute_Mask, 3, masked);
    EXPECT_FALSE(masked);
}

// The listener's answer decides: a nonzero result is handed back to the caller unchanged, and the
// box keeps the state it was in, with no callback raised.
TEST_F(TextBoxTest, EditsBeginAndEndThroughTheListenerWhichMayRefuseEither) {
    BoxProbe* box = MakeBox(u"abc", v4(200, 20, 0, 0));
    ASSERT_TRUE(Settle({box}));
    EXPECT_EQ(box->BeginEdit(), kNotEditable);  // edit mode off
    EXPECT_TRUE(listener.calls.empty());
    box->SetEditMode(true);

    // Any value the box would not produce itself will do; -7 shows that the code comes from the
    // listener.
    listener.begin = -7;
    EXPECT_EQ(box->BeginEdit(), -7);
    EXPECT_FALSE(box->IsEditing());
    EXPECT_EQ(Raised(), Names{});
    listener.begin = 0;

    ASSERT_EQ(box->BeginEdit(), 0);
    EXPECT_TRUE(box->IsEditing());
    bool visible = false;
    box->GetCaretVisible(visible);
    EXPECT_TRUE(visible);
    EXPECT_EQ(box->BeginEdit(), kNotEditable);  // already editing
    EXPECT_EQ(Raised(), Names{"edit_begin"});

    // The count is taken after the edit has begun, so the difference is one update for each of the
    // three frames.
    const int updates = listener.updates;
    Frames(3);
    EXPECT_EQ(listener.updates, updates + 3);

    listener.end = -9;
    EXPECT_EQ(box->EndEdit(), -9);
    EXPECT_TRUE(box->IsEditing());
    // Turning the mode off asks for the end too; refused, the edit goes on under the new mode.
    EXPECT_EQ(box->SetEditMode(false), 0);
    EXPECT_TRUE(box->IsEditing());
    listener.end = 0;
    // SetEditMode(false) returned 0 although the edit went on, so the mode is now off during an
    // edit. It is turned on again before the edit is ended normally.
    box->SetEditMode(true);
    EXPECT_EQ(box->EndEdit(), 0);
    EXPECT_FALSE(box->IsEditing());
    box->GetCaretVisible(visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(Raised(), Names{"edit_end"});
    EXPECT_EQ(box->EndEdit(), kNotEditable);
    // Two begins were asked, one refused and one granted. The three ends are the refused EndEdit,
    // the refused one from SetEditMode and the granted one. Calls the box turned down itself never
    // got this far.
    EXPECT_EQ(listener.calls, (Names{"begin", "begin", "end", "end", "end"}));

    // A new listener ends the edit through the old one.
    ASSERT_EQ(box->BeginEdit(), 0);
    FakeListener other;
    box->SetEditListener(&other);
    EXPECT_FALSE(box->IsEditing());
    EXPECT_EQ(listener.calls.back(), "end");
    EXPECT_TRUE(other.calls.empty());
    // The local listener has to be removed before it goes out of scope, because the box lives on.
    // Without a listener an edit is refused even with edit mode on.
    box->SetEditListener(nullptr);
    EXPECT_EQ(box->BeginEdit(), kNotEditable);
}

// Edit mode and listener are both in place, so the missing text object is the only reason left to
// refuse. EndEdit gives the same code although no edit runs, so this check comes before the one
// for editing.
TEST_F(TextBoxTest, ABoxWithoutTextObjectRefusesWhatWouldReachIt) {
    NoTextBox* box = new NoTextBox(scene);
    box->SetEditMode(true);
    box->SetEditListener(&listener);
    auto* bar = new ScrollBar(scene, nullptr);
    EXPECT_EQ(box->BeginEdit(), Text::kNoTextObject);
    EXPECT_EQ(box->EndEdit(), Text::kNoTextObject);
    EXPECT_EQ(box->AttachHScrollBar(bar), Text::kNoTextObject);
    EXPECT_EQ(box->AttachVScrollBar(bar), Text::kNoTextObject);
    EXPECT_EQ(box->MoveCaretLeft(), Text::kNoTextObject);
    EXPECT_EQ(box->SetMaxLength(4), Text::kNoTextObject);
    EXPECT_EQ(box->ReplaceString(0, 0, u"x"), Text::kNoTextObject);
    EXPECT_EQ(box->SetVisiblePos(v2(1, 1)), Text::kNoTextObject);
    EXPECT_TRUE(listener.calls.empty());
    // The ordinary frame work must get by without the text object too.
    Frames(2);
}

// The press that starts the edit is not tracked: moving that finger places no caret. Only a press
// made during the edit sets m_touching and drags the caret along.
TEST_F(TextBoxTest, APressBeginsTheEditUntrackedAndDuringItTheCaretFollowsTheFinger) {
    BoxProbe* box = MakeBox(u"abcdefghijklmnop", v4(200, 40, 0, 0));
    box->SetEditMode(true);
    ASSERT_TRUE(Settle({box}));
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // is valid for the whole Frame call.
    Frame({("touch 0 down 1 " + At(-100, 6)).c_str()});
    EXPECT_TRUE(box->IsEditing());
    EXPECT_FALSE(box->m_touching);
    EXPECT_EQ(Raised(), Names{"edit_begin"});
    Frame({("touch 0 move 1 " + At(-100, 9)).c_str()});
    Frame({"touch 0 up 1"});
    EXPECT_EQ(Raised(), Names{});

    // A held finger goes on placing the caret, and the listener hears of each placing.
    Frame({("touch 0 down 1 " + At(-100, 4)).c_str()});
    EXPECT_TRUE(box->m_touching);
    EXPECT_EQ(Caret(box), 4u);
    Frame({("touch 0 move 1 " + At(-100, 11)).c_str()});
    EXPECT_EQ(Caret(box), 11u);
    Frame({"touch 0 up 1"});
    EXPECT_FALSE(box->m_touching);
    const Names raised = Raised();
    // A resting finger may place the caret again in later frames, so the count has only a lower
    // bound: one for the press and one for the move.
    ASSERT_GE(raised.size(), 2u);
    for (const std::string& name : raised) EXPECT_EQ(name, "caret_pos");
    // Each caret_pos callback must have a matching "caret" call to the listener; the one extra
    // entry is the "begin" of the edit.
    ASSERT_EQ(listener.calls.size(), raised.size() + 1);
    EXPECT_EQ(listener.calls[0], "begin");
    EXPECT_EQ(listener.calls[1], "caret");
}

// The offset is the distance from the press point, held to 0..200: at 380 it is 480 - 380 = 100,
// at 500 it would be -20 and becomes 0, at 180 it would be 300 and becomes 200. It is not summed
// up from move to move, so coming back from 100 to 470 gives 10 at once.
TEST_F(TextBoxTest, OnAReadOnlyBoxADragScrollsTheTextWithinItsRange) {
    // 300 pixels of text in a 100-pixel window: 200 to scroll.
    BoxProbe* box = MakeBox(u"abcdefghijklmnopqrstuvwxyz0123", v4(100, 20, 0, 0));
    ASSERT_TRUE(Settle({box}));
    EXPECT_EQ(box->m_scrollSize, v2(200, 0));
    Frame({"touch 0 down 1 480 272"});
    EXPECT_TRUE(box->m_touching);
    struct Row {
        int screen_x;
        float visible_x;
    } const rows[] = {{380, 100}, {500, 0}, {180, 200}, {100, 200}, {470, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen_x);
        Frame({("touch 0 move 1 " + std::to_string(row.screen_x) + " 272").c_str()});
        EXPECT_EQ(VisiblePos(box), v2(row.visible_x, 0));
    }
    Frame({"touch 0 up 1"});
    // Edit mode was never turned on, so the touch scrolled without starting an edit.
    EXPECT_FALSE(box->IsEditing());
}

// The phases are measured in frames from the caret's alpha. A cycle is 30 + 6 + 30 + 6 = 72
// frames, so 150 samples reach well into the next cycle's fade, near frame 102.
TEST_F(TextBoxTest, TheCaretBlinksInACycleThatEveryCaretMoveRestarts) {
    BoxProbe* box = MakeBox(u"abcdef", v4(200, 20, 0, 0));
    box->SetEditMode(true);
    ASSERT_TRUE(Settle({box}));
    ASSERT_EQ(box->BeginEdit(), 0);
    std::vector<float> alpha;
    for (int i = 0; i < 150; ++i) {
        Frame();
        alpha.push_back(CaretAlpha(box));
    }
    auto first = [&](int from, auto pred) {
        for (int i = from; i < int(alpha.size()); ++i)
            if (pred(alpha[i])) return i;
        return -1;
    };
    // 500 shown, 100 fading out, 500 hidden, 100 fading in: 30, 6, 30 and 6 frames.
    const int fading = first(0, [](float a) { return a < 1.0f; });
    // Each search starts where the previous one ended, so the phases must follow one another in
    // this order.
    const int hidden = first(fading, [](float a) { return a == 0.0f; });
    const int rising = first(hidden, [](float a) { return a > 0.0f; });
    const int shown = first(rising, [](float a) { return a == 1.0f; });
    const int again = first(shown, [](float a) { return a < 1.0f; });
    EXPECT_NEAR(fading, 30, 2);
    EXPECT_NEAR(hidden - fading, 6, 2);
    EXPECT_NEAR(rising - hidden, 30, 2);
    EXPECT_NEAR(shown - rising, 6, 2);
    // From one fade to the next is a full cycle, whichever frame the first one started on.
    EXPECT_NEAR(again - fading, 72, 2);

    // In the hidden phase a move shows the caret at once and starts the cycle again.
    while (CaretAlpha(box) != 0.0f) Frame();
    ASSERT_EQ(box->MoveCaretLeft(), 0);
    EXPECT_EQ(CaretAlpha(box), 1.0f);
    // 25 frames stay inside the 30 of the shown phase, so the caret must still be fully opaque if
    // the cycle really began again at the move.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_EQ(CaretAlpha(box), 1.0f);
}

// Caret 50 is at 500, and its target 302 lies 2 beyond the 500 - 200 = 300 that the text alone
// would allow, so the far end is not clamped. Caret 39 is at 390, and 290 puts it in the middle of
// the window. For caret 5 the target stops at 0.
TEST_F(TextBoxTest, TheCaretScrollFollowsTheCaretAndClampsAtTheStartOnly) {
    // A line of 500 pixels in a 200-pixel window.
    BoxProbe* box = MakeBox(std::u16string(50, u'w').c_str(), v4(200, 20, 0, 0));
    ASSERT_TRUE(Settle({box}));
    struct Row {
        uint32_t caret;
        float x;
    } const rows[] = {{50, 302}, {39, 290}, {5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caret);
        ASSERT_EQ(box->SetCaretIndex(row.caret), 0);
        // The target is set by SetCaretIndex itself, while the visible position reaches it only
        // through the animation. That is why this check comes before the frames and the next one
        // after them.
        EXPECT_EQ(box->m_scrollDstPos, v2(row.x, 0));
        Frames(8);  // 100 milliseconds
        EXPECT_EQ(VisiblePos(box), v2(row.x, 0));
        EXPECT_EQ(box->FindAnim(Text::ANIM_CARET_SCROLL), nullptr);
    }
    // A caret inside the window moves nothing, and nothing is queued.
    ASSERT_EQ(box->SetCaretIndex(1), 0);
    EXPECT_EQ(box->FindAnim(Text::ANIM_CARET_SCROLL), nullptr);
    EXPECT_EQ(Raised(), Names{});  // SetCaretIndex raises nothing

    // Vertically: four lines of 20 in a window of 40.
    BoxProbe* lines = MakeBox(u"a\nb\nc\nd", v4(200, 40, 0, 100));
    ASSERT_TRUE(Settle({lines}));
    // Index 6 is the "d" on the fourth line. The text is 80 high, so showing that line in full
    // takes 80 - 40 = 40.
    ASSERT_EQ(lines->SetCaretIndex(6), 0);
    Frames(8);
    EXPECT_EQ(VisiblePos(lines), v2(0, 40));
    ASSERT_EQ(lines->SetCaretIndex(0), 0);
    Frames(8);
    EXPECT_EQ(VisiblePos(lines), v2(0, 0));
}

// Each row starts from the caret the one before it left. From 5, the second column of "def", up
// gives 1, down returns to 5, right gives 6 and left 5 again, so the rows cannot be reordered
// freely.
TEST_F(TextBoxTest, EachCaretWrapperRaisesItsOwnCallback) {
    BoxProbe* box = MakeBox(u"abc\ndef\nghi", v4(200, 80, 0, 0));
    ASSERT_TRUE(Settle({box}));
    box->SetCaretIndex(5);
    struct Row {
        int32_t (TextBox::*op)();
        const char* callback;
        uint32_t caret;
    } const rows[] = {
        {&TextBox::MoveCaretUp, "caret_up", 1},
        {&TextBox::MoveCaretDown, "caret_down", 5},
        {&TextBox::MoveCaretRight, "caret_right", 6},
        {&TextBox::MoveCaretLeft, "caret_left", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.callback);
        EXPECT_EQ((box->*row.op)(), 0);
        EXPECT_EQ(Caret(box), row.caret);
        EXPECT_EQ(Raised(), Names{row.callback});
    }
    // Lines are 20 high, so y 50 is in the third, which starts at index 8. The boundary nearest to
    // x 22 is 20, two characters in: 8 + 2 = 10.
    EXPECT_EQ(box->SetCaretPos(v2(22, 50)), 0);  // the third line, between h and i
    EXPECT_EQ(Caret(box), 10u);
    EXPECT_EQ(Raised(), Names{"caret_pos"});
    EXPECT_TRUE(listener.calls.empty());  // told of caret moves only while editing
}

// A 200 x 60 box with a fitting text; bars of 10 across, children of the box.
class TextBoxBarsTest : public TextBoxTest {
protected:
    void SetUp() override {
        TextBoxTest::SetUp();
        box = MakeBox(u"abc", v4(200, 60, 0, 0));
        h = new ScrollBar(box, nullptr);
        h->SetSize_core(v4(200, 10, 0, 0), 0);
        v = new ScrollBar(box, nullptr);
        v->SetSize_core(v4(10, 60, 0, 0), 0);
    }
    // Reads the text object's own position, since attaching a bar shifts the text inside the box
    // and leaves the box's size alone.
    v2 TextPos() {
        const quv::math::v3 p = box->GetTextObj()->GetPos();
        return v2(p.extract_x(), p.extract_y());
    }
    static v2 XY(const v4& p) { return v2(p.extract_x(), p.extract_y()); }
    BoxProbe* box = nullptr;
    ScrollBar* h = nullptr;
    ScrollBar* v = nullptr;
};

// A bar sits inside the edge: -30 + 5 = -25 for the horizontal one, 100 - 5 = 95 for the vertical
// one. A single bar moves the text by half its thickness one way, not at all or the other way,
// depending on the alignment across it. With both bars each is 10 shorter and shifted by 5, which
// keeps the corner free.
TEST_F(TextBoxBarsTest, BarsKeepTheirRoomBesideTheTextShownOrHidden) {
    struct Row {
        bool with_h, with_v;
        int32_t align_x, align_y;
        v2 text, h_pos, v_pos;
    } const rows[] = {
        {false, false, 1, 1, {0, 0}, {0, 0}, {0, 0}},
        {true, false, 0, 0, {0, 5}, {0, -25}, {0, 0}},
        {true, false, 0, 1, {0, 0}, {0, -25}, {0, 0}},
        {true, false, 0, 2, {0, -5}, {0, -25}, {0, 0}},
        {false, true, 0, 0, {-5, 0}, {0, 0}, {95, 0}},
        {false, true, 1, 0, {0, 0}, {0, 0}, {95, 0}},
        {false, true, 2, 0, {5, 0}, {0, 0}, {95, 0}},
        {true, true, 1, 1, {-5, 5}, {-5, -25}, {95, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.with_h << row.with_v << row.align_x << row.align_y);
        // The same two bars serve every row, so whatever the previous row attached is removed
        // first. In the first row there is nothing to detach, and the result is ignored.
        box->DetachHScrollBar();
        box->DetachVScrollBar();
        box->SetLayoutAttribute(L::TextLayoutAttribute_AlignX, row.align_x);
        box->SetLayoutAttribute(L::TextLayoutAttribute_AlignY, row.align_y);
        if (row.with_h) {
            ASSERT_EQ(box->AttachHScrollBar(h), 0);
        }
        if (row.with_v) {
            ASSERT_EQ(box->AttachVScrollBar(v), 0);
        }
        ASSERT_TRUE(Settle({box}));
        EXPECT_EQ(box->GetSize(Widget::GET_CURRENT), v4(200, 60, 0, 0));
        EXPECT_EQ(TextPos(), row.text);
        const float across_v = row.with_v ? 190 : 200, down_h = row.with_h ? 50 : 60;
        if (row.with_h) {
            EXPECT_EQ(XY(h->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0))), row.h_pos);
            EXPECT_EQ(h->GetSize(Widget::GET_CURRENT), v4(across_v, 10, 0, 0));
            EXPECT_FALSE(h->m_activated);  // the text fits: hidden, its room kept
        }
        if (row.with_v) {
            EXPECT_EQ(XY(v->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0))), row.v_pos);
            EXPECT_EQ(v->GetSize(Widget::GET_CURRENT), v4(10, down_h, 0, 0));
            EXPECT_FALSE(v->m_activated);
        }
    }
    EXPECT_EQ(box->AttachHScrollBar(nullptr), kOutOfRange);
    // The last row left the horizontal bar attached, so this call removes it and only the next one
    // finds nothing to do.
    box->DetachHScrollBar();
    EXPECT_EQ(box->DetachHScrollBar(), Text::kNothingToDo);
}

// The vertical bar takes 10 of the width even while hidden, so 400 pixels meet 190 and the
// horizontal bar shows. One line of 20 fits the remaining height of 50, so the vertical one does
// not.
TEST_F(TextBoxBarsTest, AnOverflowingTextShowsItsBarAndScrollsMoveTheSliders) {
    box->SetString(std::u16string(40, u'm'));  // 400 pixels in 190
    ASSERT_EQ(box->AttachHScrollBar(h), 0);
    ASSERT_EQ(box->AttachVScrollBar(v), 0);
    ASSERT_TRUE(Settle({box}));
    EXPECT_TRUE(h->m_activated);
    EXPECT_FALSE(v->m_activated);
    EXPECT_EQ(h->GetScrollType(), ScrollBar::SCROLL_TYPE_HORIZONTAL);
    EXPECT_EQ(v->GetScrollType(), ScrollBar::SCROLL_TYPE_VERTICAL);
    ASSERT_EQ(box->SetVisiblePos(v2(120, 0)), 0);
    // A bar's value is the scroll offset in pixels, so it equals the visible position along its
    // axis.
    EXPECT_EQ(h->GetValue(), 120.0f);
    EXPECT_EQ(v->GetValue(), 0.0f);
    EXPECT_EQ(VisiblePos(box), v2(120, 0));
}

// Counts the values set on it from outside.
struct CountingBar : ScrollBarTouch {
    using ScrollBar::SetValue;
    using ScrollBarTouch::ScrollBarTouch;
    // Counts only calls that go through virtual dispatch. The test's own calls name
    // ScrollBar::SetValue explicitly and so bypass the counter.
    int32_t SetValue(float value, bool anim) override {
        ++sets;
        return ScrollBarTouch::SetValue(value, anim);
    }
    int sets = 0;
};

// When the bar is the source of a change, the box must follow it without setting the value on the
// bar again, which would interfere with the drag.
TEST_F(TextBoxBarsTest, ADraggedTouchBarScrollsTheTextWithoutHearingBackFromIt) {
    box->SetString(std::u16string(40, u'm'));
    auto* bar = new CountingBar(box, nullptr);
    bar->SetSize_core(v4(200, 10, 0, 0), 0);
    ASSERT_EQ(box->AttachHScrollBar(bar), 0);
    ASSERT_TRUE(Settle({box}));
    // As the bar's own drag does: its value, then its callback.
    bar->ScrollBar::SetValue(150.0f, false);
    // Attaching and laying out may already have set values, so only the difference from here on
    // counts.
    const int before = bar->sets;
    quv::ui::Event e(quv::ui::EV_COMMAND, quv::ui::Event::MODE_DISPATCH,
                     quv::ui::Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    bar->DoEvent(ScrollBarTouch::CB_SCROLLBAR_CHANGED, &e);
    Frame();
    EXPECT_EQ(VisiblePos(box), v2(150, 0));
    EXPECT_EQ(bar->sets, before);
    // Detached, the bar's changes no longer reach the box.
    ASSERT_EQ(box->DetachHScrollBar(), 0);
    bar->ScrollBar::SetValue(20.0f, false);
    bar->DoEvent(ScrollBarTouch::CB_SCROLLBAR_CHANGED, &e);
    Frame();
    EXPECT_EQ(VisiblePos(box), v2(150, 0));
}

// Neither widget owns the other here, since the bar is a child of the scene. Whichever dies first
// therefore has to be forgotten by the survivor: the box's listener leaves the bar, or the box's
// pointer to the bar becomes null.
TEST_F(TextBoxTest, ABarOutsideTheBoxSurvivesTheBoxAndTheBoxSurvivesIt) {
    // Bars beside the box, attached by code; each dies first once.
    for (bool box_first : {true, false}) {
        SCOPED_TRACE(box_first);
        BoxProbe* box = MakeBox(std::u16string(40, u'm').c_str(), v4(200, 60, 0, 0));
        auto* bar = new ScrollBarTouch(scene, nullptr);
        bar->SetSize_core(v4(200, 10, 0, 0), 0);
        ASSERT_EQ(box->AttachHScrollBar(bar), 0);
        ASSERT_TRUE(Settle({box}));
        if (box_first) {
            box->DestroyWidget();
            Frames(2);
            quv::ui::Event e(quv::ui::EV_COMMAND, quv::ui::Event::MODE_DISPATCH,
                             quv::ui::Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
            bar->DoEvent(ScrollBarTouch::CB_SCROLLBAR_CHANGED, &e);  // reaches no dead box
            bar->DestroyWidget();
        } else {
            bar->DestroyWidget();
            // Checked before any frame runs, so the box must have dropped its pointer during the
            // destruction itself.
            EXPECT_EQ(box->GetHScrollBar(), nullptr);
            Frames(2);
            // A new, still overflowing text forces another layout, the step that would use a
            // pointer to the dead bar.
            box->SetString(std::u16string(50, u'n'));
            ASSERT_TRUE(Settle({box}));  // relaid out without the dead bar
            box->DestroyWidget();
        }
        Frames(2);
    }
}

}  // namespace
}  // namespace quv_widget_test
