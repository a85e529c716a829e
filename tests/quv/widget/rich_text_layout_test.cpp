// The rich-text layouter over fixed text metrics (a character half its point wide, lines 1.25
// points high, baseline one point down): stretches on one or three sub-layouters, words kept
// whole, no-break runs, baselines and line advances, images sized from their real size, tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rich_text_fixed_metrics.h"
#include "widget/w_rich_text_layouter.h"
#include "widget/w_rich_text_parser.h"

namespace quv_widget_test {
namespace {

using quv::ui::RichText;
using Parser = RichText::HtmlParser;
using Layouter = RichText::Layouter;

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out += *s < 0x80 ? char(*s) : '#';  // wide characters show as '#'
    return out;
}

std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

struct Laid {
    std::vector<std::string> items;  // "text@x,y wxh" or "[src]@x,y wxh"
    float content_height = 0.0f;
    int frames = 0;
    bool done = false;
};

class RichTextLayout : public ::testing::Test {
protected:
    // Every font size is 10, so a character is 5 wide and a line advances 13.
    Laid Layout(const std::string& markup, uint32_t subs = 3, float ratio = 1.0f,
                float top_margin = 0.0f, int max_frames = 2000) {
        Parser parser(markup.data(), markup.data() + markup.size(),
                      quv::math::v4(host.LayoutWidth(), 300, 0, 0));
        for (int i = 1; i < Parser::NUM_FONT_SIZE; ++i) parser.font_size(i) = 10.0f;
        parser.parse();
        Parser::ImageList images;
        elems.clear();
        parser.get(elems, images);
        Layouter layouter;
        layouter.rich_text(&host);
        layouter.num_sub_layouters(subs);
        layouter.line_space_ratio(ratio);
        layouter.top_margin(top_margin);
        RichText::Layouter::ItemList items;
        layouter.layout(&elems, &items);
        Laid out;
        while (layouter.layouting() && out.frames < max_frames) {
            host.DeliverAll();
            layouter.layout_next_elem();
            ++out.frames;
        }
        out.done = layouter.done();
        out.content_height = layouter.content_height();
        int index = 0;
        for (RichText::ItemBase* item : items) {
            EXPECT_EQ(item->kiv_quv_index, index++);
            std::string s = item->type == RichText::ITEM_TEXT
                                ? Narrow(static_cast<RichText::ItemText*>(item)->str)
                                : "[" + static_cast<RichText::ItemImage*>(item)->src + "]";
            s += "@" + Num(item->pos.extract_x()) + "," + Num(item->pos.extract_y()) + " " +
                 Num(item->size.extract_x()) + "x" + Num(item->size.extract_y());
            EXPECT_EQ(item->boundary_box.bottom, item->pos.extract_y()) << s;
            EXPECT_EQ(item->boundary_box.top, item->pos.extract_y() + item->size.extract_y()) << s;
            out.items.push_back(s);
            delete item;
        }
        for (RichText::ElemBase* e : elems) delete e;
        elems.clear();
        return out;
    }

    kivtest::FixedMetricsHost host{100.0f};
    Parser::ElemList elems;
};

using Items = std::vector<std::string>;

TEST_F(RichTextLayout, ParagraphsStackInOrderOnOneOrThreeSubLayouters) {
    const std::string markup = "first<br>second line that wraps<br><br>third<p>fourth</p>";
    const Laid one = Layout(markup, 1);
    const Laid three = Layout(markup, 3);
    ASSERT_TRUE(one.done);
    ASSERT_TRUE(three.done);
    EXPECT_EQ(one.items, three.items);
    EXPECT_EQ(one.content_height, three.content_height);
    EXPECT_EQ(three.items,
              (Items{"first@0,-12.5 25x12.5", "second line that @0,-25.5 85x12.5",
                     "wraps@0,-38.5 25x12.5", "third@0,-61.5 25x12.5", "fourth@0,-74.5 30x12.5"}));
    // Five lines of 13 and the empty line between the two breaks, as high as the font: 10.
    EXPECT_EQ(three.content_height, 5 * 13 + 10);
}

TEST_F(RichTextLayout, WordsMoveWholeAndWideScriptsBreakAnywhere) {
    // A Latin word that does not fit on the rest of a line moves whole to the next.
    EXPECT_EQ(Layout("<b>xxxxxxxxxxxxxxxx</b>yyyyyy").items,
              (Items{"xxxxxxxxxxxxxxxx@0,-12.5 80x12.5", "yyyyyy@0,-25.5 30x12.5"}));
    // Cyrillic counts as a word script too.
    EXPECT_EQ(Layout("<b>xxxxxxxxxxxxxxxx</b>\xD0\xB4\xD0\xB4\xD0\xB4\xD0\xB4\xD0\xB4").items,
              (Items{"xxxxxxxxxxxxxxxx@0,-12.5 80x12.5", "#####@0,-25.5 25x12.5"}));
    // Wide characters fill the rest of the line and go on below.
    EXPECT_EQ(
        Layout("<b>xxxxxxxxxxxxxxxx</b>\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97").items,
        (Items{"xxxxxxxxxxxxxxxx@0,-12.5 80x12.5", "##@80,-12.5 20x12.5", "##@0,-25.5 20x12.5"}));
    // A line ending after a delimiter (here a space) keeps its piece on the started line.
    EXPECT_EQ(Layout("<b>xxxxxxxxxxxxxxxx</b>yy yyyyyy").items,
              (Items{"xxxxxxxxxxxxxxxx@0,-12.5 80x12.5", "yy @80,-12.5 15x12.5",
                     "yyyyyy@0,-25.5 30x12.5"}));
}

TEST_F(RichTextLayout, NoBreakRunsMoveToTheNextLineThenWrap) {
    // Fits on a fresh line: moved whole, without the space that led it.
    EXPECT_EQ(Layout("aaaaaaaaaaaaaaa <nobr>bbbbbbbbbb</nobr>").items,
              (Items{"aaaaaaaaaaaaaaa@0,-12.5 75x12.5", "bbbbbbbbbb@0,-25.5 50x12.5"}));
    // Wider than a whole line: moved, then wrapped.
    const Laid wide = Layout("aaaaaaaaaaaaaaa <nobr>" + std::string(30, 'b') + "</nobr>");
    EXPECT_EQ(wide.items,
              (Items{"aaaaaaaaaaaaaaa@0,-12.5 75x12.5", std::string(20, 'b') + "@0,-25.5 100x12.5",
                     std::string(10, 'b') + "@0,-38.5 50x12.5"}));
}

TEST_F(RichTextLayout, LinesAlignOnTheirBaselines) {
    host.images[0] = quv::math::v4(30, 40, 0, 0);
    // A 40-high image beside text of ascender 10 and height 12.5: the line is 42.5 high, the
    // image's bottom 40 below its top, the text's 42.5.
    const Laid mixed = Layout("ab<img src=i>cd<br>ef");
    EXPECT_EQ(mixed.items, (Items{"ab@0,-42.5 10x12.5", "[image0]@10,-40 30x40",
                                  "cd@40,-42.5 10x12.5", "ef@0,-55.5 10x12.5"}));
    EXPECT_EQ(mixed.content_height, 43 + 13);
}

TEST_F(RichTextLayout, LineSpaceRatioWidensTheAdvance) {
    const struct {
        float ratio;
        float second_line_y;
    } rows[] = {{1.0f, -25.5f}, {1.5f, -31.5f}, {2.0f, -37.5f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ratio);
        const Laid laid = Layout("a<br>b", 1, row.ratio);
        ASSERT_EQ(laid.items.size(), 2u);
        EXPECT_EQ(laid.items[1], "b@0," + Num(row.second_line_y) + " 5x12.5");
    }
}

TEST_F(RichTextLayout, ImagesTakeTheMissingDimensionFromTheirRealSize) {
    host.images[0] = quv::math::v4(200, 50, 0, 0);
    const struct {
        const char* markup;
        const char* item;
    } rows[] = {
        {"<img src=a width=100>", "[image0]@0,-25 100x25"},
        {"<img src=a height=10>", "[image0]@0,-10 40x10"},
        {"<img src=a width=30 height=20>", "[image0]@0,-20 30x20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.markup);
        const Laid laid = Layout(row.markup);
        ASSERT_FALSE(laid.items.empty());
        EXPECT_EQ(laid.items.back(), row.item);
    }
    // The first image of a line wider than the line is preceded by an empty line as high as
    // the font and sticks out on the right.
    const Laid wide = Layout("<img src=a>");
    EXPECT_EQ(wide.items, (Items{"[image0]@0,-60 200x50"}));
}

TEST_F(RichTextLayout, ImagesWaitForTheirRealSize) {
    const Laid waiting = Layout("a<img src=x width=20>b", 3, 1.0f, 0.0f, 50);
    EXPECT_FALSE(waiting.done) << "the owner never gave the size: the layout waits";
    // A failed image answers a zero size: the missing dimension is 0, no division by zero.
    host.images[0] = host.images[1] = quv::math::v4(0, 0, 0, 0);
    const Laid failed = Layout("<img src=x width=20><img src=x height=20>");
    ASSERT_TRUE(failed.done);
    EXPECT_EQ(failed.items, (Items{"[image0]@0,-20 20x0", "[image1]@20,-20 0x20"}));
}

TEST_F(RichTextLayout, TablesSizeColumnsFromTheirWidestCell) {
    // Column 0 holds contents 50 and 80 wide: it becomes 80 wide; the last column is laid out
    // in what remains (20) and wraps there.
    const Laid table = Layout(
        "<table><tr><td>aaaaaaaaaa</td><td>cccccccc</td></tr>"
        "<tr><td>bbbbbbbbbbbbbbbb</td><td>d</td></tr></table>after");
    ASSERT_TRUE(table.done);
    EXPECT_EQ(table.items, (Items{"aaaaaaaaaa@0,-12.5 50x12.5", "cccc@80,-12.5 20x12.5",
                                  "cccc@80,-25.5 20x12.5", "bbbbbbbbbbbbbbbb@0,-38.5 80x12.5",
                                  "d@80,-38.5 5x12.5", "after@0,-51.5 25x12.5"}));
    // A cell's width attribute widens its column.
    const Laid wide = Layout("<table><tr><td width=60>a</td><td>b</td></tr></table>");
    EXPECT_EQ(wide.items, (Items{"a@0,-12.5 5x12.5", "b@60,-12.5 5x12.5"}));
}

TEST_F(RichTextLayout, CellsOutsideTheCountedTableStillPlace) {
    // A last row without its end and more cells than counted reach past the counted rows and
    // columns: the edges grow to hold them.
    const Laid laid =
        Layout("<table><tr><td>a</td></tr><tr><td>b</td><td>c</td><td>d</td></table>");
    ASSERT_TRUE(laid.done);
    EXPECT_EQ(laid.items.size(), 4u);
    // A table that never ends consumes the rest and lays out nothing of it.
    const Laid open = Layout("x<table><tr><td>a</td></tr>y");
    EXPECT_EQ(open.items, (Items{"x@0,-12.5 5x12.5"}));
}

TEST_F(RichTextLayout, TopMarginShiftsEveryItemDown) {
    const Laid laid = Layout("a", 3, 1.0f, 7.0f);
    EXPECT_EQ(laid.items, (Items{"a@0,-19.5 5x12.5"}));
    EXPECT_EQ(laid.content_height, 7 + 13);
}

TEST_F(RichTextLayout, MeasurersAreReusedAndReleasedWhenIdle) {
    const Laid laid = Layout("a<br>b<br>c<br>d<br>e<br>f", 2);
    ASSERT_TRUE(laid.done);
    EXPECT_LE(host.measurers_made, 4);
    host.DeliverAll();
    EXPECT_EQ(host.LiveMeasurers(), 0u);
    // Without measurers the text runs are skipped; images still place.
    host.refuse_measurers = true;
    host.images[0] = quv::math::v4(10, 10, 0, 0);
    const Laid none = Layout("text<img src=a>");
    ASSERT_TRUE(none.done);
    EXPECT_EQ(none.items, (Items{"[image0]@0,-10 10x10"}));
}

TEST_F(RichTextLayout, EmptyInputIsDoneAtOnce) {
    const Laid laid = Layout("");
    EXPECT_TRUE(laid.done);
    EXPECT_EQ(laid.frames, 0);
    EXPECT_EQ(laid.content_height, 0.0f);
}

}  // namespace
}  // namespace quv_widget_test
