// The layout pass on a rasteriser of fixed metrics (advance 10, height 20, ascender 16; "M" 600
// wide, "*" 7, emoji 32 high): lines, items, wrapping, kinsoku, style-change breaks, ellipsis,
// mask, emoji and single-character items, as the text thread's update runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_layout.h"
#include "graphics/text/text_result.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::FontInfo;
using quv::graph::FontMetrics;
using quv::graph::TextLayout;
using quv::graph::TextStyle;
using L = quv::graph::TextLayoutAttribute;

// Runs the layout pass on the calling thread with made-up metrics, so that line breaks and widths
// can be worked out by hand. FixedRasterizer gives every character but two the same advance, and
// EmojiStandIn returns an error below 0xF000, which leaves those characters to the text font. A
// case sets text, styles and attributes and then calls Update; Lines turns the resulting line and
// item records back into strings to compare. No text graphics are attached, so the checks read the
// layout's own records, bounds and state.
class FixedRasterizer : public quv::graph::FontRasterizer {
public:
    FixedRasterizer() : FontRasterizer("fixed") {}
    int SetStyle(const SharedPtr<TextStyle>&) override { return 0; }
    int ClearStyle() override { return 0; }
    int GetInfo(FontInfo& info) override {
        info = FontInfo(20, 16, 1);
        return 0;
    }
    int GetMetrics(char16_t code, FontMetrics& m) override {
        // M is wider than any box used here, so it cannot fit a wrapped line. The 7 of the
        // asterisk makes masked text measurable: three of them give 21 where three letters give
        // 30.
        const float w = code == u'M' ? 600 : code == u'*' ? 7 : 10;
        m.ascender = 16;
        m.leftBearing = 0;
        m.rightBearing = m.advance = w;
        m.info = FontInfo(20, 16, 1);
        return 0;
    }
    int GetSurface(quv::graph::TextSurfaceCache*, int, int, const char16_t*, uint32_t, uint32_t,
                   quv::intrusive_ptr<quv::graph::Surface>&, bool&) override {
        return quv::graph::TextResult_NotSupported;
    }
};

class EmojiStandIn : public FixedRasterizer {
public:
    int GetMetrics(char16_t code, FontMetrics& m) override {
        if (code < 0xF000) return quv::graph::TextResult_Error;
        m.ascender = 32;
        m.leftBearing = 0;
        // In the emoji case the line is 36 wide, 10 + 16 + 10, so this 32 counts as 16 beside the
        // text.
        m.rightBearing = m.advance = 32;
        m.info = FontInfo(32, 32, 1);
        return 0;
    }
};

// Each line as its items' texts joined by "|"; an item cut by an ellipsis ends in "...".
std::vector<std::u16string> Lines(const TextLayout& layout) {
    std::u16string text;
    layout.GetString(text);
    // The end of the text is a position of its own that an item can cover. The added null gives it
    // a character, so a last line that was not cut by an ellipsis ends in a null here.
    text.push_back(u'\0');
    std::vector<std::u16string> lines;
    for (const TextLayout::LineInfo* line : layout.m_lineInfos) {
        std::u16string s;
        for (const auto* item : line->m_itemInfos) {
            if (!s.empty()) s += u"|";
            s += text.substr(item->kiv_quv_index, item->len);
            if (item->flag & TextLayout::LineInfo::ItemInfo::ItemInfoFlag_Ellipsis) s += u"...";
        }
        lines.push_back(s);
    }
    return lines;
}

TEST(TextLayoutPassTest, LinesAndItemsOfEachCase) {
    auto styleB = [] {
        TextStyle style;
        style.m_family = 1;
        return style;
    };
    TextStyle masked;
    masked.m_flag = TextStyle::AttributeFlag_Mask;
    struct Case {
        const char* name;
        std::u16string text;
        // The widths decide the breaks. In 35, three characters take 30 and a fourth would need
        // 40, so a long word is cut after three. In 45 four would fit, yet the line breaks after
        // three when the style changes there.
        float width, height;
        // Switched on before the pass. With Ellipsis, three dots of 10 each count against the
        // width: in 55, two letters and the dots take 50, and a third letter would need 60. In 45
        // one letter remains, 10 + 30 = 40.
        std::vector<L> flags;
        // Kinsoku is on unless a case turns it off. In a box of 35 three kana fit, but the full
        // stop would then open the next line, so the third kana moves down with it. With the rule
        // off it stays, and the first line is 30 wide instead of 20.
        bool kinsokuOff;
        std::function<void(TextLayout&)> style;
        std::vector<std::u16string> lines;
        // The width of the widest line, not of the box. A space that ends a line counts, as in the
        // 30 of the first wrapped case, while a line break and the end position add nothing.
        // Without wrapping, a, M and b add up to 10 + 600 + 10 = 620.
        float measuredWidth;
    } cases[] = {
        {"empty text", u"", 100, 100, {}, false, {}, {std::u16string(1, u'\0')}, 0},
        {"trailing break",
         u"ab\n",
         100,
         100,
         {},
         false,
         {},
         {u"ab\n", std::u16string(1, u'\0')},
         20},
        {"no wrap",
         u"ab cd ef",
         30,
         100,
         {},
         false,
         {},
         {u"ab cd ef" + std::u16string(1, u'\0')},
         80},
        {"wrap after a space",
         u"ab cd",
         40,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         {},
         {u"ab ", u"cd" + std::u16string(1, u'\0')},
         30},
        {"a long word is cut",
         u"abcdef",
         35,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         {},
         {u"abc", u"def" + std::u16string(1, u'\0')},
         30},
        {"a lone over-wide character",
         u"aMb",
         100,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         {},
         {u"a", u"M", u"b" + std::u16string(1, u'\0')},
         600},
        {"over-wide without wrap",
         u"aMb",
         100,
         100,
         {},
         false,
         {},
         {u"a|M|b" + std::u16string(1, u'\0')},
         620},
        {"kinsoku keeps a full stop off the line head",
         u"\u3042\u3044\u3046\u3002",
         35,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         {},
         {u"\u3042\u3044", u"\u3046\u3002" + std::u16string(1, u'\0')},
         20},
        {"kinsoku off",
         u"\u3042\u3044\u3046\u3002",
         35,
         100,
         {L::TextLayoutAttribute_WordWrap},
         true,
         {},
         {u"\u3042\u3044\u3046", u"\u3002" + std::u16string(1, u'\0')},
         30},
        {"kinsoku keeps an opening bracket off the line end",
         u"\u3042\u300C\u3044",
         25,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         {},
         {u"\u3042", u"\u300C\u3044" + std::u16string(1, u'\0')},
         20},
        {"style change as the last resort",
         u"abcdef",
         45,
         100,
         {L::TextLayoutAttribute_WordWrap},
         false,
         [&](TextLayout& l) { l.SetStyle(3, 3, styleB()); },
         {u"abc", u"def" + std::u16string(1, u'\0')},
         30},
        {"ellipsis in a one-line box",
         u"abcdefgh",
         55,
         20,
         {L::TextLayoutAttribute_WordWrap, L::TextLayoutAttribute_Ellipsis},
         false,
         {},
         {u"ab..."},
         50},
        {"ellipsis per line",
         u"abcdef\nab",
         45,
         100,
         {L::TextLayoutAttribute_Ellipsis},
         false,
         {},
         {u"a...", u"ab" + std::u16string(1, u'\0')},
         40},
        {"mask",
         u"abc",
         100,
         100,
         {},
         false,
         [&](TextLayout& l) { l.SetStyle(0, 3, masked); },
         {u"abc" + std::u16string(1, u'\0')},
         21},
        {"emoji",
         u"a\uF000b",
         100,
         100,
         {},
         false,
         {},
         {u"a|\uF000|b" + std::u16string(1, u'\0')},
         36},
        {"one item per character",
         u"ab\n",
         100,
         100,
         {L::TextLayoutAttribute_CharPrimitive},
         false,
         {},
         {u"a|b|\n", std::u16string(1, u'\0')},
         20},
    };
    FixedRasterizer font;
    EmojiStandIn emoji;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout{SharedPtr<quv::graph::TextGraphics>()};
        layout.SetString(c.text);
        if (c.style) c.style(layout);
        layout.SetLayoutAttribute(L::TextLayoutAttribute_Size, quv::math::v2(c.width, c.height));
        for (L flag : c.flags) layout.SetLayoutAttribute(flag, true);
        if (c.kinsokuOff) layout.SetLayoutAttribute(L::TextLayoutAttribute_Kinsoku, false);
        ASSERT_EQ(layout.Update(&font, &emoji, nullptr), 0);
        EXPECT_EQ(Lines(layout), c.lines);
        quv::math::v2 bounds;
        ASSERT_EQ(layout.GetBounds(bounds), 0);
        EXPECT_EQ(bounds.extract_x(), c.measuredWidth);
        int state = 0;
        // The pass must have used up the invalid bits that a fresh layout starts with.
        layout.GetState(state);
        EXPECT_EQ(state, 0);
    }
}

TEST(TextLayoutPassTest, SizesCaretAndTheEndPosition) {
    FixedRasterizer font;
    TextLayout layout{SharedPtr<quv::graph::TextGraphics>()};
    layout.SetString(u"ab\n");
    ASSERT_EQ(layout.Update(&font, nullptr, nullptr), 0);
    quv::math::v2 bounds;
    layout.GetBounds(bounds);
    EXPECT_EQ(bounds.extract_y(), 40.0f);  // the empty last line counts
    quv::graph::TextLayoutCharInfo end;
    ASSERT_EQ(layout.GetCharInfo(3, end), 0);
    EXPECT_EQ(end.line, 1u);
    EXPECT_EQ(end.x, 0.0f);
    // SetString put the caret at the end of the text, and the pass kept it there.
    EXPECT_EQ(layout.m_caretIndex, 3u);
}

TEST(TextLayoutPassTest, UpdatesStopForAbortedLayoutsAndNeedARasteriser) {
    FixedRasterizer font;
    TextLayout layout{SharedPtr<quv::graph::TextGraphics>()};
    layout.SetString(u"abc");
    EXPECT_EQ(layout.Update(nullptr, nullptr, nullptr), quv::graph::TextResult_InvalidArg);
    layout.SetState(quv::graph::TextLayoutState_Abort);
    EXPECT_EQ(layout.Update(&font, nullptr, nullptr), quv::graph::TextResult_Aborted);
    int state = 0;
    layout.GetState(state);
    // The 7 is all three invalid bits, so the abandoned pass has not marked any of its work as
    // done.
    EXPECT_EQ(state, 0x400 | 7);  // invalid again, nothing updating
    TextLayout idle{SharedPtr<quv::graph::TextGraphics>()};
    ASSERT_EQ(idle.Update(&font, nullptr, nullptr), 0);
    EXPECT_EQ(idle.Update(&font, nullptr, nullptr), 0);  // nothing invalid: nothing to do
}

}  // namespace
