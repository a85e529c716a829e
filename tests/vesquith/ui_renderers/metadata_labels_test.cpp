// The metadata labels: elements by filter type, refreshes while hidden or loading, character-
// safe cuts, bookmark titles, the summary's clipped scroll and line counts, the credits text.
#include "Fonts/FontManager.h"
#include "Ui/ComicLabelGadgetRenderer.h"
#include "Ui/RendererInputs.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

// LoadLabel has to run before Point, since Point calls into `label`, which stays null until the
// renderer has been found.
class MetadataLabelTest : public GadgetRendererTest {
protected:
    // `init` comes without its closing bracket, which is added here. `gadgetPlugs` goes in right
    // after the font resource, so it belongs to the gadget, while the selectorindex plug belongs
    // to the renderer. The sockets for the scroll lines are declared for all labels, used or not.
    void LoadLabel(char const* type, std::string const& init, char const* gadgetType = "view",
                   std::string const& gadgetPlugs = "") {
        AddFont("body", 16);
        Load(type, init + ">", R"(<resource id="fontBody" type="font" path="body"/>)" + gadgetPlugs,
             gadgetType, "", R"(<plug socket="selectorindex"/>)",
             R"(<socket id="selectorindex" type="int"/><socket id="textscrollsummarycurline"
                type="int"/><socket id="creditsscrollsummarycurline" type="int"/>
                <socket id="creditsscrollsummaryvislines" type="int"/>
                <socket id="creditsscrollsummarymaxlines" type="int"/>)");
        label = R<LabelGadgetRenderer>("g");
        // A fatal assertion returns from the function it stands in, so this helper has to be void
        // and hands its result over through the member.
        ASSERT_NE(label, nullptr);
    }
    // Writes the socket and then alerts the label directly, so a visible label with a ready record
    // has its new text at once, without a Frame(). The alert also goes out when the index is the
    // same as before, which lets a test change a record and point at it again.
    void Point(int index) {
        SetInt(ui, "selectorindex", index);
        label->OnAlert(ui.GetDataBag().Find("selectorindex"), false);
    }
    LabelGadgetRenderer* label = nullptr;
};

TEST_F(MetadataLabelTest, ComicLabelsShowTheirElementByFilterType) {
    Media().count = 5;
    Media().items[1].name = "Comic #1";
    Media().items[1].publisher = "Press";
    Media().items[1].filterValue = "Horror";
    Media().filterKeyElement = 7;
    // Element -1 leaves the choice to the filter type: 2 shows the filter value, 0 and 3 the name.
    // Element 3 is the publisher, and element 4 is the name even under filter type 2. Elements 0
    // and 5 give a single space, not an empty string.
    const struct {
        int element, filterType;
        char const* text;
    } rows[] = {{-1, 0, "Comic #1"}, {-1, 2, "Horror"}, {-1, 3, "Comic #1"}, {3, 0, "Press"},
                {4, 2, "Comic #1"},  {0, 0, " "},       {5, 0, " "}};
    for (auto const& r : rows) {
        SCOPED_TRACE(testing::Message() << r.element << " / " << r.filterType);
        // Each row gets a fixture of its own. Tearing down first keeps the calls paired with the
        // SetUp before the test body and the TearDown after it; the media data is then filled in
        // again.
        TearDown();
        SetUp();
        Media().count = 5;
        Media().items[1].name = "Comic #1";
        Media().items[1].publisher = "Press";
        Media().items[1].filterValue = "Horror";
        Media().filterKeyElement = 7;
        Media().filterType = r.filterType;
        LoadLabel("comiclabel",
                  "x=\"240\" y=\"40\" field=\"200\" element=\"" + std::to_string(r.element) + "\"");
        Point(1);
        EXPECT_STREQ(label->GetText(), r.text);
    }
}

TEST_F(MetadataLabelTest, ComicLabelsRefreshOnceVisibleAndReady) {
    Media().count = 5;
    Media().items[2] = {1, nullptr, 0, 0, "Later"};
    LoadLabel("comiclabel", R"(x="240" y="40" field="200" element="4")");
    auto* comic = dynamic_cast<ComicLabelGadgetRenderer*>(label);
    Hide("g");
    // Pointing at an item while the gadget is hidden only marks the refresh as pending. Showing it
    // is not enough either: the item's result must also become 2 before a frame fills in the text.
    Point(2);
    EXPECT_TRUE(comic->RefreshPending());
    Show("g");
    Frame();
    EXPECT_TRUE(comic->RefreshPending()) << "still loading";
    EXPECT_STREQ(label->GetText(), " ");
    Media().items[2].result = 2;
    Frame();
    EXPECT_FALSE(comic->RefreshPending());
    EXPECT_STREQ(label->GetText(), "Later");
    // A record keeps 163 bytes of a series name, cut inside a character; the label keeps whole
    // characters only.
    std::string name;
    // The euro sign takes three bytes in UTF-8, so the name is 1200 bytes long, far beyond what
    // the record keeps.
    for (int i = 0; i < 400; ++i) name += "\xE2\x82\xAC";
    Media().items[2].name = name;
    Point(2);
    const size_t kept = std::string(label->GetText()).size();
    // 163 bytes are 54 whole characters and one stray byte: 54 * 3 = 162.
    EXPECT_EQ(kept, 162u);
    EXPECT_EQ(kept % 3, 0u) << "whole characters only";
}

// The record keeps the comic's media path, shown until the selector has loaded the comic and
// knows its display title.
TEST_F(MetadataLabelTest, BookmarkLabelsShowTheComicsTitleOnceItIsLoaded) {
    AddBookmark("comics/ltr.lodex");
    LoadLabel("bkmklabel", R"(x="240" y="40" field="200")", "bookmarkselector");
    auto* selector = dynamic_cast<TestBookmarkSelector*>(G("g"));
    ASSERT_NE(selector, nullptr);
    const struct {
        int index;
        char const* before;  // the text until the title is loaded
        char const* after;
    } rows[] = {{0, "comics/ltr.lodex", "Samples #1 : Sample ltr"}, {1, " ", " "}, {-1, " ", " "}};
    // The title is set for bookmark 0 in each row, so the rows for 1 and -1 also show that a
    // missing bookmark does not borrow the first one's title.
    for (auto const& r : rows) {
        SCOPED_TRACE(r.index);
        selector->titles.clear();
        Point(r.index);
        Frame();
        EXPECT_STREQ(label->GetText(), r.before);
        selector->titles[0] = "Samples #1 : Sample ltr";
        Frame();
        EXPECT_STREQ(label->GetText(), r.after);
    }
}

TEST_F(MetadataLabelTest, TheSummaryIsClippedAndReportsItsVisibleLines) {
    Media().count = 5;
    LoadLabel("comicscrolllabel", R"(x="20" y="200" field="80" vislines="3" font="fontBody")",
              "scrollbar");
    auto* bar = dynamic_cast<TestScrollbar*>(G("g"));
    // The long summary has twelve words, two to a line at this field width, which makes six lines.
    // `vislines` lets three of them through, but the total still counts all six.
    const struct {
        char const* summary;
        int printed, total;
    } rows[] = {{"one two", 1, 1},
                {"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll", 3, 6}};
    for (auto const& r : rows) {
        SCOPED_TRACE(r.summary);
        Media().items[0].summary = r.summary;
        Point(0);
        // Read after Point and before Frame, so the one extra refresh counted below comes from
        // drawing.
        const int refreshes = bar->refreshes;
        Frame();
        EXPECT_EQ(FontManager::ms_numWrappedLinesLastPrinted, r.printed);
        EXPECT_EQ(FontManager::ms_numTotalWrappedLinesInLastPrint, r.total);
        EXPECT_EQ(bar->refreshes, refreshes + 1);
    }
    // The label is not pointed anywhere again: the frame itself has to notice that the item is
    // gone.
    Media().items.clear();
    Frame();
    EXPECT_TRUE(canvas.draws.empty()) << "no summary, no output";
}

TEST_F(MetadataLabelTest, CreditsJoinNamesOfOneRoleOnALine) {
    Media().count = 5;
    auto& item = Media().items[0];
    item.publisher = "Press";
    item.published.Set(int16_t(3), int16_t(2), int16_t(2001));  // day, month, year
    // Ann and Bob share a role and end up on one line, "Ann, Bob"; Cy's role starts a new block
    // after a blank line.
    item.credits = {{"Writer", "Ann"}, {"Writer", "Bob"}, {"Artist", "Cy"}};
    StringTable()["details_publisher"] = "Publisher";
    StringTable()["details_origpubdate"] = "First published";
    // The current line starts at 4, so that the 0 expected after Point can only come from a reset.
    LoadLabel("mediacredits", R"(x="20" y="200" field="300" vislines="8" font="fontBody")", "view",
              R"(<plug socket="creditsscrollsummarycurline" value="4"/>
                 <plug socket="creditsscrollsummaryvislines"/>
                 <plug socket="creditsscrollsummarymaxlines"/>)");
    auto* credits = dynamic_cast<MediaCreditsRenderer*>(label);
    Point(0);
    // Colour changes are inline escapes: compare the text without them.
    std::string plain;
    for (char const* c = credits->Credits(); *c; ++c) {
        if (static_cast<unsigned char>(*c) == 0x01) {
            // Together with the loop's own increment this skips five bytes: the 0x01 and the four
            // after it.
            c += 4;  // the escape and its colour
            continue;
        }
        plain += *c;
    }
    // The day is printed as it is, the month with two digits: 3 and 2 become "3/02".
    EXPECT_NE(plain.find("Publisher\nPress\n\nFirst published\n3/02/2001\n"), std::string::npos)
        << plain;
    EXPECT_NE(plain.find("\nWriter\nAnn, Bob\n\nArtist\nCy\n"), std::string::npos) << plain;
    EXPECT_EQ(PlugInt(G("g")->FindDataPlug(UiSystem::HashedString("creditsscrollsummarycurline"))),
              0)
        << "another comic starts at the top";
    Frame();
    EXPECT_TRUE(credits->Render());
    // Render has to turn false without another Point, from the state of the record alone.
    mediaSet.GetRecord(0).Clear(nullptr);  // as the library does when the item is reset
    EXPECT_FALSE(credits->Render());
}

}  // namespace
}  // namespace ui_render_test
