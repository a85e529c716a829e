// The rich-text markup parser: markup in, the element list (every field) and image list out,
// for white space, UTF-8, references, tags and attributes, styles, lists, tables and hiding.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "widget/w_rich_text_parser.h"

namespace quv_widget_test {
namespace {

using quv::ui::RichText;
using Parser = RichText::HtmlParser;

// Encodes each 16-bit unit by itself, in one to three bytes: U+6F22 gives E6 BC A2. Surrogate
// pairs are not joined, so a pair would come out as two three-byte sequences. The input must be
// non-null and end in a zero unit.
std::string Utf8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        const unsigned c = *s;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// %g keeps up to six significant digits and drops trailing zeros, so 200.0f prints as "200" and
// 10.125f as "10.125". The expected strings depend on this form.
std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

// Needs components from 0 to 1; adding 0.5 before the cast rounds instead of truncating, so a
// channel stored as 18/255 prints as 12 again. Alpha is left out, so no expected string checks it.
std::string Rgb(const quv::math::v4& c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", unsigned(c.extract_x() * 255.0f + 0.5f),
                  unsigned(c.extract_y() * 255.0f + 0.5f), unsigned(c.extract_z() * 255.0f + 0.5f));
    return buffer;
}

// One element in a short form; style fields only where they differ from the defaults
// (not bold, white, size 3, no indent, no bullet, no no-break run).
std::string Describe(const RichText::ElemBase& e) {
    // The type tag alone picks the downcast, so it has to agree with the real class of the
    // element.
    switch (e.type) {
        case RichText::ElemBase::ELEM_TEXT: {
            const auto& t = static_cast<const RichText::ElemText&>(e);
            std::string s = "T(" + Utf8(t.str);
            if (t.bold) s += "|b";
            if (Rgb(t.color) != "ffffff") s += "|c=" + Rgb(t.color);
            // 6.75 is the point size of plain text. A list item mark or a run carries p= only when
            // its size differs, as with 9 for size 5 or 4.5 for size 1.
            if (t.point != 6.75f) s += "|p=" + Num(t.point);
            if (t.indent != 0.0f) s += "|i=" + Num(t.indent);
            if (t.list_item_mark) s += "|m";
            // Zero stands for text outside a no-break run. Runs are numbered from 1, and text and
            // images in the same run share the number.
            if (t.nobr_id) s += "|n=" + std::to_string(t.nobr_id);
            return s + ")";
        }
        case RichText::ElemBase::ELEM_BREAK:
            return "BR";
        case RichText::ElemBase::ELEM_IMAGE: {
            const auto& i = static_cast<const RichText::ElemImage&>(e);
            std::string s = "IMG(" + std::to_string(i.image_index) + " " + Num(i.size.extract_x()) +
                            "x" + Num(i.size.extract_y());
            if (i.indent != 0.0f) s += "|i=" + Num(i.indent);
            if (i.nobr_id) s += "|n=" + std::to_string(i.nobr_id);
            return s + ")";
        }
        case RichText::ElemBase::ELEM_TABLE_BEGIN: {
            const auto& t = static_cast<const RichText::ElemTableBegin&>(e);
            return "TABLE(" + std::to_string(t.rows) + "x" + std::to_string(t.columns) + ")";
        }
        case RichText::ElemBase::ELEM_TABLE_END:
            return "/TABLE";
        case RichText::ElemBase::ELEM_TABLE_DATA_BEGIN: {
            const auto& d = static_cast<const RichText::ElemTableDataBegin&>(e);
            std::string s = "TD(" + std::to_string(d.row) + "," + std::to_string(d.column);
            if (d.width != 0.0f) s += "|w=" + Num(d.width);
            if (d.colspan != 1) s += "|span=" + std::to_string(d.colspan);
            return s + ")";
        }
        case RichText::ElemBase::ELEM_TABLE_DATA_END:
            return "/TD";
    }
    // Reached when the type matches no case, so an unexpected element shows up in the comparison
    // instead of vanishing.
    return "?";
}

struct Parsed {
    std::string elements;  // described elements separated by spaces
    std::string images;    // "url WxH" entries separated by ", "
};

// Percentages resolve against the 400 by 300 size given here: width=50% becomes 200. The image
// size switch is set before parse() so that it is in force while tags are read.
Parsed Parse(const std::string& markup, bool ignore_image_size = false) {
    Parser parser(markup.data(), markup.data() + markup.size(), quv::math::v4(400, 300, 0, 0));
    parser.ignore_html_image_size() = ignore_image_size;
    parser.parse();
    Parser::ElemList elems;
    Parser::ImageList images;
    parser.get(elems, images);
    Parsed out;
    // The elements belong to the caller once get() has filled the list, so each is deleted here,
    // after its description has been taken.
    for (RichText::ElemBase* e : elems) {
        out.elements += (out.elements.empty() ? "" : " ") + Describe(*e);
        delete e;
    }
    for (const Parser::Image& i : images)
        out.images += (out.images.empty() ? "" : ", ") + i.url + " " + Num(i.size.extract_x()) +
                      "x" + Num(i.size.extract_y());
    return out;
}

// Leaving out images does not skip that check: the empty default asserts that the markup lists no
// image at all.
struct Row {
    const char* markup;
    const char* elements;
    const char* images = "";
};

// The trace names the markup of a failing row, and EXPECT rather than ASSERT lets the remaining
// rows run.
void Check(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(rows[i].markup);
        const Parsed p = Parse(rows[i].markup);
        EXPECT_EQ(p.elements, rows[i].elements);
        EXPECT_EQ(p.images, rows[i].images);
    }
}

TEST(RichTextParser, WhiteSpaceFoldsAsTheMarkupReads) {
    // A single line feed between two Han characters disappears, while two of them, or one between
    // Latin letters, fold to a space. Space at the start or after a break is dropped. Space before
    // a tag is held back and opens the next run, hence " y" in bold.
    const Row rows[] = {
        {"a  b", "T(a b)"},
        {"a\n b", "T(a b)"},
        {"a\tb\r\nc", "T(a b c)"},
        {"\xE6\xBC\xA2\n\xE5\xAD\x97", "T(\xE6\xBC\xA2\xE5\xAD\x97)"},
        {"\xE6\xBC\xA2\n\n\xE5\xAD\x97", "T(\xE6\xBC\xA2 \xE5\xAD\x97)"},
        {"a\n\nb", "T(a b)"},
        {"a\n \nb", "T(a b)"},
        {"   lead", "T(lead)"},
        {"x<br>  y", "T(x) BR T(y)"},
        {"x <b>y</b>", "T(x) T( y|b)"},
        {"", ""},
        {" \n\t ", ""},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, Utf8AndCharacterReferences) {
    // The closing semicolon is optional, but names are case-sensitive and must match whole, so
    // &AMP; and &ampere; stay as written. A reference without digits also stays literal, whereas a
    // number too large for the 16-bit text becomes one '?'.
    const Row rows[] = {
        {"x &amp y", "T(x & y)"},
        {"x &amp; y", "T(x & y)"},
        {"x &#38; y", "T(x & y)"},
        {"&#x41;&#X42;&#67", "T(ABC)"},
        {"&bogus;", "T(&bogus;)"},
        {"&#x110000;", "T(?)"},
        {"&#65536;", "T(?)"},
        {"&#;&#xg;&;&", "T(&#;&#xg;&;&)"},
        {"&lt;&gt;&quot;&apos;", "T(<>\"')"},
        {"&nbsp;&copy;&reg;&trade;", "T(\xC2\xA0\xC2\xA9\xC2\xAE\xE2\x84\xA2)"},
        {"&AMP;", "T(&AMP;)"},
        {"&ampere;", "T(&ampere;)"},
        // Lead bytes 0x80-0xC1 and above 0xF4, a cut sequence, a code point above U+FFFD.
        {"a\x80z", "T(a?z)"},
        {"a\xC1z", "T(a?z)"},
        {"a\xF5z", "T(a?z)"},
        {"a\xE6\xBC", "T(a?)"},
        {"\xEF\xBF\xBE", "T(?)"},
        {"\xF0\x9F\x98\x80", "T(?)"},
        {"\xC3\xA9", "T(\xC3\xA9)"},
        {"1 < 2 <3", "T(1 < 2 <3)"},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, TagsAndAttributes) {
    // Unquoted values are lower-cased and quoted ones are not, so Red matches a colour name only
    // without quotes. A # colour needs six characters and is read as a number up to the first bad
    // digit: 12zzzz gives 000012. Size 0 acts as size 1, +1 changes nothing, and a repeated
    // attribute takes its last value.
    const Row rows[] = {
        {"<B>x</b>", "T(x|b)"},
        {"<strong>x</strong>y", "T(x|b) T(y)"},
        {"< b>x", "T(< b>x)"},
        {"a<br/>b", "T(a) BR T(b)"},
        // Tags without an effect do not even end the run.
        {"a</br>b", "T(ab)"},
        {"a<br\r>b", "T(ab)"},
        {"a<unknown x=1>b", "T(ab)"},
        {"<!DOCTYPE html>a", "T(a)"},
        // A text ending right after a dropped name and one character still applies the tag.
        {"a<br x y", "T(a) BR"},
        {"a<br x", "T(a)"},
        {"a<br x=", "T(a)"},
        {"<font color=red>a</font>", "T(a|c=ff0000)"},
        {"<font color=\"Red\">a", "T(a)"},
        {"<font color=Red>a", "T(a|c=ff0000)"},
        {"<font color=#12ab3f>a", "T(a|c=12ab3f)"},
        {"<font color=\"#12zzzz\">a", "T(a|c=000012)"},
        {"<font color=#abc>a", "T(a)"},
        {"<font size=7>a</font><font size=+1>b</font><font size=0>c",
         "T(a|p=11.25) T(b) T(c|p=4.5)"},
        {"<font color = blue size=1>a", "T(a|c=0000ff|p=4.5)"},
        {"<font size=1 size=5>a", "T(a|p=9)"},
        {"<b", ""},
        {"x<b", "T(x)"},
        {"<b>a<", "T(a<|b)"},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, AttributeTokens) {
    // Percentages stop at 100, so height=150% gives 300, and pixel sizes stop at 2048. Digits are
    // read up to the first other character: 20px is 20 and x is 0. An image without src produces
    // nothing, but an empty src still produces an element. After nowrap the w of width is lost, so
    // the 50% has no effect.
    const Row rows[] = {
        // An unquoted value ends at '/' and is lower-cased; quoted values keep everything.
        {"<img src=pics/A.png>", "IMG(0 0x0)", "pics 0x0"},
        {"<img src=\"pics/A.png\">", "IMG(0 0x0)", "pics/A.png 0x0"},
        {"<img src='A'>", "IMG(0 0x0)", "'a' 0x0"},
        {"<img width=50% src=a.png>", "IMG(0 200x0)", "a.png 200x0"},
        {"<img height=150% src=a>", "IMG(0 0x300)", "a 0x300"},
        {"<img width=5000 src=a>", "IMG(0 2048x0)", "a 2048x0"},
        {"<img width=20px height=x src=a>", "IMG(0 20x0)", "a 20x0"},
        {"<img width=10>", ""},
        {"<img src>", "IMG(0 0x0)", " 0x0"},
        // A bare name before another character is dropped together with that character.
        {"<img nowrap width=50% src=a>", "IMG(0 0x0)", "a 0x0"},
        // Nine attributes: the ninth is not read.
        {"<img a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 src=x>", ""},
        {"<img a=1 b=2 c=3 d=4 e=5 f=6 g=7 src=x>", "IMG(0 0x0)", "x 0x0"},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, StylesNestStrictly) {
    // An end tag takes effect only when it matches the innermost open style. In the first row </b>
    // meets an open font and is ignored, so y stays bold and red; </font> then restores the bold
    // style that z keeps. Headings and paragraphs break before themselves only when something
    // precedes them.
    const Row rows[] = {
        {"<b><font color=red>x</b>y</font>z", "T(x|b|c=ff0000) T(y|b|c=ff0000) T(z|b)"},
        {"<h1>T</h1>x", "T(T|p=10.125) BR T(x)"},
        {"a<h6>T</h6>", "T(a) BR T(T|p=4.5) BR"},
        {"<p>a</p><p>b</p>", "T(a) BR BR T(b) BR"},
        {"<nobr>a<img src=i>b</nobr>c<nobr>d</nobr>",
         "T(a|n=1) IMG(0 0x0|n=1) T(b|n=1) T(c) T(d|n=2)", "i 0x0"},
    };
    Check(rows, std::size(rows));

    // Seventeen nested <b>: the seventeenth saves nothing, so the sixteenth end tag already
    // restores the plain style and the seventeenth finds the stack empty.
    std::string deep;
    for (int i = 0; i < 17; ++i) deep += "<b>";
    deep += "x";
    for (int i = 0; i < 17; ++i) deep += "</b>";
    deep += "y";
    EXPECT_EQ(Parse(deep).elements, "T(x|b) T(y)");
}

TEST(RichTextParser, ListsIndentAndMarkItems) {
    // Each list level indents by 30, and ol uses the same mark as ul, U+30FB and a space. An item
    // adds a break only if the line already has content, so one following </li> or <ul> does not
    // add a second. The mark comes before the item's own tags, so <b> does not reach it.
    const Row rows[] = {
        {"<ul><li>a</li><li>b</li></ul>c",
         "BR T(\xE3\x83\xBB |i=30|m) T(a|i=30) BR T(\xE3\x83\xBB |i=30|m) T(b|i=30) BR BR T(c)"},
        {"<ol><ol><li><b>x", "BR BR T(\xE3\x83\xBB |i=60|m) T(x|b|i=60)"},
        {"a<li>b", "T(a) BR T(\xE3\x83\xBB |m) T(b)"},
        // An item after one whose last run an end tag flushed still starts a line.
        {"<ul><li>a <b>b</b><li>c</ul>",
         "BR T(\xE3\x83\xBB |i=30|m) T(a|i=30) T( b|b|i=30) BR T(\xE3\x83\xBB |i=30|m) T(c|i=30) "
         "BR"},
        {"<ul><img src=i></ul>", "BR IMG(0 0x0|i=30) BR", "i 0x0"},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, TablesFlattenAndCountCells) {
    // The size in TABLE counts rows closed by </tr>, although that element comes first in the
    // list. In the span row, 14 cells fill columns 0 to 13; a span of 4 at column 14 would end at
    // 18, so it falls back to 1, as does the span of 2 at column 15. A nested <table> is ignored,
    // so the first </table> closes the outer one and z is plain text.
    const Row rows[] = {
        {"<table><tr><td>a</td><td width=50%>b</td></tr><tr><td colspan=2>c</td></tr></table>",
         "TABLE(2x2) TD(0,0) T(a) /TD TD(0,1|w=200) T(b) /TD TD(1,0|span=2) T(c) /TD /TABLE"},
        // A span may not carry a cell past column 16.
        {"<table><tr><td colspan=14></td><td colspan=4></td><td colspan=2></td></tr></table>",
         "TABLE(1x16) TD(0,0|span=14) /TD TD(0,14) /TD TD(0,15) /TD /TABLE"},
        {"<table><tr><td colspan=1>x</td></tr><table><td>y</td></table>z</table>w",
         "TABLE(1x1) TD(0,0) T(x) /TD TD(1,0) T(y) /TD /TABLE T(z) T(w)"},
        // A last row without </tr> is not counted.
        {"<table><tr><td>a</td><td>b</td></table>",
         "TABLE(0x0) TD(0,0) T(a) /TD TD(0,1) T(b) /TD /TABLE"},
        {"<td>a</td><tr>b</tr>", "T(a) T(b)"},
        {"<table><td>  a</td>", "TABLE(0x0) TD(0,0) T(a) /TD"},
        {"<td width=9999 colspan=99999999999999999999>", ""},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, HiddenSectionsDropTextButListImages) {
    // Markers match in any letter case, but must follow <!-- directly and end at white space or
    // the comment's close. Strict nesting applies here too: the open <b> keeps </head> from
    // matching, so y stays hidden. Hidden images get a list entry without an element.
    const Row rows[] = {
        {"<head>title</head>text", "T(text)"},
        {"<!--qel_nd_start-->hidden<!--qel_nd_end-->shown", "T(shown)"},
        {"<!--QEL_ND_START x-->hidden<!--Qel_Nd_End-->shown", "T(shown)"},
        {"<!-- qel_nd_start-->shown", "T(shown)"},
        {"<!--qel_nd_startx-->shown", "T(shown)"},
        {"<head><b>x</head>y", ""},
        {"abc<!--xyz", "T(abc)"},
        {"a<!-- <b> -->b", "T(ab)"},
        {"<head><img src=h width=10><table><td>c</td></table></head>d", "T(d)", "h 10x0"},
        {"<head><p>x</p></head>y", "T(y)"},
    };
    Check(rows, std::size(rows));
}

TEST(RichTextParser, IgnoredImageSizesKeepTheListedSize) {
    const Parsed p = Parse("<img src=a width=30 height=40>", true);
    EXPECT_EQ(p.elements, "IMG(0 0x0)");
    EXPECT_EQ(p.images, "a 30x40");
}

TEST(RichTextParser, SettingsScaleSizesAndIndents) {
    const std::string markup = "<ul><li><font size=5>x</font><img src=a width=10>";
    // The settings below are changed through references and have to be in place before parse(),
    // which builds the elements from them.
    Parser parser(markup.data(), markup.data() + markup.size(), quv::math::v4(400, 300, 0, 0));
    parser.item_scale() = 2.0f;
    parser.font_size(0) = 10.0f;
    parser.default_color() = quv::math::v4(0, 0, 0, 1);
    parser.parse();
    Parser::ElemList elems;
    Parser::ImageList images;
    parser.get(elems, images);
    std::string described;
    for (RichText::ElemBase* e : elems) {
        described += Describe(*e) + " ";
        delete e;
    }
    // The scale of 2 doubles points and image width: 6.75 to 13.5, 9 to 18 and 10 to 20. The
    // indent of 20 is the 10 set through font_size(0) times the scale, in place of the default 30.
    EXPECT_EQ(described,
              "BR T(\xE3\x83\xBB |c=000000|p=13.5|i=20|m) T(x|c=000000|p=18|i=20) "
              "IMG(0 20x0|i=20) ");
}

// Runs longer than the first buffer grow it in steps and come out whole; the next run starts
// from a fresh first-size buffer.
TEST(RichTextParser, LongRunsComeOutWhole) {
    const std::string run(5000, 'q');
    const Parsed p = Parse(run + "<br>" + run);
    EXPECT_EQ(p.elements, "T(" + run + ") BR T(" + run + ")");
}

// Nothing past the end of the range is read: a tag it cuts off is dropped.
TEST(RichTextParser, ReadsOnlyItsRange) {
    // The range of four characters stops after "ab<b", with the closing '>' just outside. Reading
    // on would complete the tag and add a bold "cd".
    const char text[] = "ab<b>cd";
    Parser parser(text, text + 4, quv::math::v4(400, 300, 0, 0));
    parser.parse();
    Parser::ElemList elems;
    Parser::ImageList images;
    parser.get(elems, images);
    // ASSERT stops here on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(elems.size(), 1u);
    EXPECT_EQ(Describe(*elems.front()), "T(ab)");
    for (RichText::ElemBase* e : elems) delete e;
}

}  // namespace
}  // namespace quv_widget_test
