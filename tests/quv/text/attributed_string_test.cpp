// Text styles and attributed strings: equality tests, typed attributes, and the runs after
// every split, merge, insertion and replacement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/text/attributed_string.h"
#include "graphics/text/text_result.h"

namespace {

using quv::graph::AttributedString;
using quv::graph::TextStyle;
using namespace quv::graph;

// Styles by letter: A the default, B A with Bold, C point 12, D red.
TextStyle Style(char name) {
    // A letter outside B, C and D gives the default style, the same as A. The four styles must
    // differ under operator==, because NameOf finds the letter by comparison and returns the first
    // match.
    TextStyle s;
    if (name == 'B') s.m_flag = TextStyle::AttributeFlag_Bold;
    if (name == 'C') s.m_point = 12;
    if (name == 'D') s.m_color = quv::math::v4(1, 0, 0, 1);
    return s;
}

char NameOf(const TextStyle& s) {
    for (char c : {'A', 'B', 'C', 'D'})
        if (Style(c) == s) return c;
    // A style that equals none of the four, such as bold at point 12, shows as "?" in the run text
    // and so fails the comparison.
    return '?';
}

// Runs written as "A2 B4".
std::string Runs(const AttributedString& a) {
    std::string out;
    // Each run is printed as stored, so neighbours of equal style that were not merged appear as
    // "A2 A4" and not as "A6".
    for (const TextStyleRun* run : a.m_styleRuns)
        out += (out.empty() ? "" : " ") + std::string(1, NameOf(run->style)) +
               std::to_string(run->len);
    return out;
}

AttributedString Make(const std::u16string& text, const std::string& runs) {
    AttributedString a;
    // The members are filled directly and not through the setters, so a case can start from
    // exactly the runs it names. ClearStyleRuns first removes whatever runs the constructor made.
    a.m_str = text;
    a.ClearStyleRuns();
    // Each run takes three characters, a letter, one digit and a space, so lengths are limited to
    // 9. In "A2 C4" the loop reads at 0 and 3.
    for (size_t i = 0; i < runs.size(); i += 3)
        a.m_styleRuns.push_back(new TextStyleRun(Style(runs[i]), runs[i + 1] - '0'));
    return a;
}

TEST(TextStyleTest, EqualityTestsCompareWhatTheyNeed) {
    TextStyle a, b;
    EXPECT_TRUE(a == b);
    b.m_color = quv::math::v4(1, 1, 1, 0.5f);
    EXPECT_TRUE(a != b);
    // EqualFontStyle ignores colour, and by the next check the underline and mask bits too. Point
    // size counts for it but not for EqualFontType, while the oblique bit makes even the font type
    // differ.
    EXPECT_TRUE(a.EqualFontStyle(b));
    b.m_flag = TextStyle::AttributeFlag_Underline | TextStyle::AttributeFlag_Mask;
    EXPECT_TRUE(a.EqualFontStyle(b));
    b.m_point = 10;
    EXPECT_FALSE(a.EqualFontStyle(b));
    EXPECT_TRUE(a.EqualFontType(b));
    b.m_flag = TextStyle::AttributeFlag_Oblique;
    EXPECT_FALSE(a.EqualFontType(b));
    TextStyle c;
    c.Assign(b);
    EXPECT_TRUE(c == b);
}

TEST(TextStyleTest, AttributesAreTypedAndBoolsAreBits) {
    TextStyle s;
    int family;
    float point;
    bool bold;
    quv::math::v4 color;
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Family, -3), 0);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_Family, family), 0);
    EXPECT_EQ(family, -3);
    // The C++ type of the value must match the attribute: Family takes an int, so a float is
    // refused. The getters apply the same rule to the type of the output variable.
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Family, 2.5f), TextResult_InvalidArg);
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Point, 2.5f), 0);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_Point, point), 0);
    EXPECT_EQ(point, 2.5f);
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Strike, true), 0);
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Mask, true), 0);
    // Clearing Strike must leave the Mask bit alone, since the boolean attributes share m_flag.
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_Strike, false), 0);
    EXPECT_EQ(s.m_flag, TextStyle::AttributeFlag_Mask);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_Bold, bold), 0);
    EXPECT_FALSE(bold);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_Point, bold), TextResult_InvalidArg);
    EXPECT_EQ(s.SetStyleAttribute(TextStyleAttribute_BackColor, quv::math::v4(0, 1, 0, 1)), 0);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_BackColor, color), 0);
    EXPECT_EQ(color.mVec[1], 1.0f);
    EXPECT_EQ(s.GetStyleAttribute(TextStyleAttribute_Mask, color), TextResult_InvalidArg);
}

TEST(AttributedStringTest, RangeSettersSplitAndMerge) {
    // The range arguments are a start and a length, and the text is "abcdef" in every row. Length
    // 0 at start 0 stands for the whole text, but length 0 at 3 changes nothing. `after` lists the
    // runs once equal neighbours have been merged.
    struct Case {
        const char* name;
        std::string before;
        std::function<int(AttributedString&)> call;
        int result;
        std::string after;
    } cases[] = {
        {"split in the middle", "A6", [](auto& a) { return a.SetStyle(2, 2, Style('C')); }, 0,
         "A2 C2 A2"},
        {"the same again changes nothing", "A2 C2 A2",
         [](auto& a) { return a.SetStyle(2, 2, Style('C')); }, TextResult_NoChange, "A2 C2 A2"},
        {"the whole text merges", "A2 C2 A2", [](auto& a) { return a.SetStyle(0, 0, Style('A')); },
         0, "A6"},
        {"bold over the first run merges with bold", "A2 B4",
         [](auto& a) { return a.SetStyleAttribute(TextStyleAttribute_Bold, 0, 3, true); }, 0, "B6"},
        {"wrong type changes nothing", "A2 C4",
         [](auto& a) { return a.SetStyleAttribute(TextStyleAttribute_Family, 0, 3, 1.0f); },
         TextResult_InvalidArg, "A2 C4"},
        {"range past the end", "A6", [](auto& a) { return a.SetStyle(4, 3, Style('C')); },
         TextResult_InvalidArg, "A6"},
        {"range ending inside a run", "A6", [](auto& a) { return a.SetStyle(0, 4, Style('D')); }, 0,
         "D4 A2"},
        {"range across runs", "A2 D2 A2",
         [](auto& a) {
             // Red on an A character makes it a D. Characters 1 to 4 therefore all become D and
             // join the run already there, which leaves one A at each end.
             return a.SetStyleAttribute(TextStyleAttribute_Color, 1, 4, quv::math::v4(1, 0, 0, 1));
         },
         0, "A1 D4 A1"},
        {"empty range inside the text", "A6", [](auto& a) { return a.SetStyle(3, 0, Style('C')); },
         TextResult_NoChange, "A6"},
        {"insert at a boundary takes the following run", "A2 B4",
         [](auto& a) { return a.ReplaceString(2, 0, u"xy"); }, 0, "A2 B6"},
        {"insert at the end lengthens the last run", "A2 B4",
         [](auto& a) { return a.ReplaceString(6, 0, u"xy"); }, 0, "A2 B6"},
        {"replacing a whole run removes it", "A2 B4",
         [](auto& a) { return a.ReplaceString(2, 4, u""); }, 0, "A2"},
        {"replacing everything keeps the last run", "A2 B4",
         [](auto& a) { return a.ReplaceString(0, 6, u""); }, 0, "B0"},
        {"replacing inside a run", "A2 B4", [](auto& a) { return a.ReplaceString(3, 2, u"z"); }, 0,
         "A2 B3"},
        {"replacing across runs", "A2 B4", [](auto& a) { return a.ReplaceString(1, 3, u"zz"); }, 0,
         "A3 B2"},
        {"replacing with the same text", "A2 B4",
         [](auto& a) { return a.ReplaceString(0, 2, u"ab"); }, TextResult_NoChange, "A2 B4"},
        {"replacing past the end", "A2 B4", [](auto& a) { return a.ReplaceString(5, 3, u"q"); },
         TextResult_InvalidArg, "A2 B4"},
        {"a new text takes the first style", "B2 A4",
         [](auto& a) { return a.SetString(u"hello world"); }, 0, "B11"},
        {"the same text changes nothing", "B2 A4", [](auto& a) { return a.SetString(u"abcdef"); },
         TextResult_NoChange, "B2 A4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh string, so no row depends on the one before it.
        AttributedString a = Make(u"abcdef", c.before);
        EXPECT_EQ(c.call(a), c.result);
        EXPECT_EQ(Runs(a), c.after);
        // The run lengths must add up to the text length after every call, refused ones included.
        // For "replacing across runs", one character leaves A2 and two leave B4, then the two new
        // ones join the A run: 3 + 2 = 5, the new length.
        uint32_t total = 0;
        for (const TextStyleRun* run : a.m_styleRuns) total += run->len;
        EXPECT_EQ(total, a.m_str.size());
    }
}

TEST(AttributedStringTest, NewStringsGettersAndCopies) {
    AttributedString empty(Style('C'));
    // Starts at 9 so that the 0 must come from GetLength.
    uint32_t len = 9;
    EXPECT_EQ(empty.GetLength(len), 0);
    EXPECT_EQ(len, 0u);
    TextStyle s;
    // An empty string still owns one zero-length run that carries its style, so index 0 is valid
    // here although there is no character.
    EXPECT_EQ(empty.GetStyle(0, s), 0);
    EXPECT_TRUE(s == Style('C'));
    EXPECT_EQ(empty.GetStyle(1, s), TextResult_InvalidArg);
    EXPECT_EQ(empty.SetStyle(0, 0, Style('D')), 0);  // reaches the zero-length run
    EXPECT_EQ(Runs(empty), "D0");

    AttributedString a = Make(u"abcdef", "A2 C4");
    float point;
    EXPECT_EQ(a.GetStyleAttribute(TextStyleAttribute_Point, 2, point), 0);
    EXPECT_EQ(point, 12.0f);
    EXPECT_EQ(a.GetStyleAttribute(TextStyleAttribute_Point, 1, point), 0);
    EXPECT_EQ(point, 0.0f);
    // With text present the last valid index is 5; the length itself is refused.
    EXPECT_EQ(a.GetStyleAttribute(TextStyleAttribute_Point, 6, point), TextResult_InvalidArg);
    const char16_t* buffer;
    EXPECT_EQ(a.GetStringBuffer(buffer, len), 0);
    // This constructor scans for a terminator, so the buffer must end with a zero character.
    EXPECT_EQ(std::u16string(buffer), u"abcdef");
    AttributedString copy(a);
    // Self-assignment must not release the runs before they have been copied.
    copy = copy;
    EXPECT_EQ(Runs(copy), "A2 C4");
    EXPECT_EQ(copy.m_str, u"abcdef");
    copy.SetStyle(0, 0, Style('B'));
    EXPECT_EQ(Runs(a), "A2 C4");  // a deep copy
    AttributedString::RunList::const_iterator begin, end;
    a.GetStyleRuns(begin, end);
    EXPECT_EQ(std::distance(begin, end), 2);
    // Resets the runs to a single default one of length 0 but keeps the text, so the lengths no
    // longer add up to the six characters.
    a.InitStyleRuns(nullptr);
    EXPECT_EQ(Runs(a), "A0");
    EXPECT_EQ(a.m_str, u"abcdef");
}

}  // namespace
