// The front-end gadgets as the renderers see them: each offers the views its renderers ask
// for, once (no view reached twice through two bases), answering from the gadget's own state.
#include <cstring>

#include "Fonts/FontManager.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/OptionsGroupGadget.h"
#include "Frontend/PasswordDialogGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Frontend/TabSetGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FrontendFixture;

// Parses one interface with the gadget kinds under test and questions them through the view
// interfaces that renderers use. State goes in through plug values in the layout, through methods
// of the concrete gadgets reached with As, or through static counters and the fixture's fakes; the
// answers are then read mostly through ViewOf, which casts a gadget found by id to the wanted
// view. ShownOption and ShownOptions feed the options group two fixed rows, so that its row data
// can be compared exactly.
const char kViews[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="hdg" type="string"/><socket id="body" type="string"/><socket id="legend" type="string"/>
  <socket id="d0" type="string"/><socket id="d1" type="string"/><socket id="d2" type="string"/>
  <socket id="d3" type="string"/><socket id="count" type="int"/><socket id="visible" type="int"/>
  <socket id="current" type="int"/><socket id="marker" type="int"/><socket id="lines" type="int"/>
  <socket id="shown" type="int"/><socket id="line" type="int"/><socket id="menuindex" type="int"/>
  <socket id="selectorindex" type="int"/><socket id="optsindex" type="int"/>
  <socket id="textoptsopt1" type="string"/><socket id="textoptsopt2" type="string"/>
  </sockets><gadgets><gadget id="root" type="group">
  <gadget id="dialog" type="dialog" hdgplug="hdg" bodyplug="body" legendplug="legend" idconfirm="ok"/>
  <gadget id="ok" type="button"/>
  <gadget id="password" type="passworddialog" hdgplug="hdg" bodyplug="body" legendplug="legend"
    digit0plug="d0" digit1plug="d1" digit2plug="d2" digit3plug="d3"/>
  <gadget id="menu" type="listmenu" indexplug="menuindex"><plug socket="menuindex" value="0"/>
    <gadget id="menurow1" type="listitem"/><gadget id="menurow2" type="listitem"/></gadget>
  <gadget id="scrollbar" type="scrollbar"><plug socket="count" value="20"/>
    <plug socket="visible" value="9"/><plug socket="current" value="3"/></gadget>
  <gadget id="jumpbar" type="jumpbar"><plug socket="count" value="12"/>
    <plug socket="current" value="2"/><plug socket="marker" value="7"/></gadget>
  <gadget id="pagebar" type="comicpagejumpbar"><plug socket="count" value="0"/>
    <plug socket="current" value="0"/><plug socket="marker" value="0"/></gadget>
  <gadget id="monitor" type="scrolltextmon"><plug socket="lines" value="0"/>
    <plug socket="shown" value="0"/><plug socket="line" value="0"/></gadget>
  <gadget id="tabs" type="tabset" tabs="2" active="0" key1="details_summary" key2="details_credits">
    <plug socket="selectorindex" value="1"/>
    <gadget id="detailsTab1" type="button"/><gadget id="detailsTab2" type="button"/></gadget>
  <gadget id="options" type="optionsgroup" indexplug="optsindex" idprefix="opts">
    <plug socket="optsindex" value="0"/>
    <gadget id="optsrow1" type="listitem"/><gadget id="optsrow2" type="listitem"/></gadget>
  <gadget id="media" type="media"/>
  <gadget id="carousel" type="comiccarousel"/>
  <gadget id="bmselector" type="bookmarkselector"/>
  </gadget></gadgets></uisystem>)";

// Two rows: a combo showing its localised choice and a slider with its range.
class ShownOption : public FrontendOption {
public:
    ShownOption(Kind kind, int value) : m_kind(kind), m_value(value) {}
    // The tag follows from the kind, so one class can serve as both rows.
    const char* GetTag() const override {
        return m_kind == kCombo ? "options_page" : "options_sfx";
    }
    int GetForward() const override { return -1; }
    int GetBack() const override { return -1; }
    Kind GetKind() const override { return m_kind; }
    bool GetValue(int& value) const override {
        value = m_value;
        return true;
    }
    // Stores the number as given. The limits 0 and 10 show up in the arrow checks and in the
    // slider's range, not here.
    bool SetValue(int value) override {
        m_value = value;
        return true;
    }
    // Together with CanDecrement this gives the arrows within 0 to 10: the combo at 0 can go up
    // but not down, the slider at 10 down but not up.
    bool CanIncrement() const override { return m_value < 10; }
    bool CanDecrement() const override { return m_value > 0; }
    bool GetRange(int& minimum, int& maximum) const override {
        // Returns before writing, so after a false result the caller's minimum and maximum are
        // whatever they were before.
        if (m_kind != kSlider) return false;
        minimum = 0;
        maximum = 10;
        return true;
    }
    bool GetCurrentText(char* out, unsigned size) const override {
        // A slider leaves out unwritten. The caller has to provide the empty text itself, which
        // the option row test checks.
        if (m_kind != kCombo) return false;
        // Cuts the text to size and terminates it, provided size is not zero.
        std::snprintf(out, size, "%s", "Double page");
        return true;
    }

private:
    Kind m_kind;
    int m_value;
};

class ShownOptions : public OptionsSource {
public:
    // The ignored argument means that these two options are given whichever group is asked for.
    int GetNumOptions(int) const override { return 2; }
    // Any index but 0 and 1 gives null, negative ones included. The pointers lead into this
    // object, so they hold only as long as it lives.
    FrontendOption* GetOptionAt(int, int index) override {
        return index == 0 ? &combo : index == 1 ? &slider : nullptr;
    }
    // Finds nothing by tag, so the rows in these tests can come only from GetOptionAt.
    FrontendOption* GetOption(int, const char*) override { return nullptr; }
    void Store() override {}
    bool EqualToStored() const override { return true; }
    bool Save() override { return true; }
    ShownOption combo{FrontendOption::kCombo, 0};
    ShownOption slider{FrontendOption::kSlider, 10};
};

class GadgetViewsTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kViews), 0);
    }
    template <class View>
    View* ViewOf(const char* id) {
        // Casts sideways from GadgetBase to an interface, which is decided at run time by the
        // gadget's real class. The result points into the gadget, so it must not be deleted or
        // used once the interface is gone.
        return dynamic_cast<View*>(G(id));
    }
};

TEST_F(GadgetViewsTest, EachGadgetOffersTheViewsItsRenderersAskForOnce) {
    // A view reached through two bases would make the cast fail: the renderer would draw nothing.
    const struct {
        const char* id;
        // A lambda without captures converts to a plain function pointer, which lets every row
        // bring its own combination of casts.
        bool (*offers)(GadgetBase*);
    } cases[] = {
        {"dialog", [](GadgetBase* g) { return dynamic_cast<IDialogView*>(g) != nullptr; }},
        {"password",
         [](GadgetBase* g) {
             return dynamic_cast<IDialogView*>(g) && dynamic_cast<IPasswordDialogView*>(g);
         }},
        {"menu", [](GadgetBase* g) { return dynamic_cast<IListMenuView*>(g) != nullptr; }},
        {"options",
         [](GadgetBase* g) {
             return dynamic_cast<IOptionsGroupView*>(g) && dynamic_cast<IListMenuView*>(g);
         }},
        {"scrollbar",
         [](GadgetBase* g) {
             // The negated cast sets the upper limit: a plain scrollbar must not pass for a
             // jumpbar, just as a jumpbar must not pass for a page bar further down.
             return dynamic_cast<IScrollbarView*>(g) && dynamic_cast<ITextScrollView*>(g) &&
                    !dynamic_cast<IJumpbarView*>(g);
         }},
        {"jumpbar",
         [](GadgetBase* g) {
             return dynamic_cast<IScrollbarView*>(g) && dynamic_cast<IJumpbarView*>(g) &&
                    !dynamic_cast<IPageJumpbarView*>(g);
         }},
        {"pagebar",
         [](GadgetBase* g) {
             // This gadget has to answer to four views at once. If one of them were inherited
             // along two paths without virtual inheritance, its cast would give null and the whole
             // expression would be false.
             return dynamic_cast<ITextScrollView*>(g) && dynamic_cast<IScrollbarView*>(g) &&
                    dynamic_cast<IJumpbarView*>(g) && dynamic_cast<IPageJumpbarView*>(g);
         }},
        {"monitor",
         [](GadgetBase* g) {
             // The monitor follows scrolling text but has no bar, so the scrollbar view must be
             // absent.
             return dynamic_cast<ITextScrollView*>(g) && !dynamic_cast<IScrollbarView*>(g);
         }},
        {"tabs", [](GadgetBase* g) { return dynamic_cast<ITabSetView*>(g) != nullptr; }},
        {"media", [](GadgetBase* g) { return dynamic_cast<IMediaItemView*>(g) != nullptr; }},
        {"carousel", [](GadgetBase* g) { return dynamic_cast<ICarouselTagView*>(g) != nullptr; }},
        {"bmselector",
         [](GadgetBase* g) { return dynamic_cast<IBookmarkSelectorView*>(g) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Checked apart from the views, since dynamic_cast on a null pointer just gives null and a
        // mistyped id would look like a missing view.
        ASSERT_NE(G(c.id), nullptr);
        EXPECT_TRUE(c.offers(G(c.id)));
    }
}

TEST_F(GadgetViewsTest, BarsAnswerFromTheirPlugsAndThePageBarShowsThePageReached) {
    // Both bars plug into count and current with different values, yet each must report its own:
    // 20 and 3 against 12 and 2. The jumpbar has no visible plug and answers 0. A selector of -1
    // marks a bar that has none.
    const struct {
        const char* id;
        int items, visible, current, selector;
    } cases[] = {
        {"scrollbar", 20, 9, 3, -1},
        {"jumpbar", 12, 0, 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* bar = ViewOf<IScrollbarView>(c.id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMaxItems(), c.items);
        EXPECT_EQ(bar->GetVisibleItems(), c.visible);
        EXPECT_EQ(bar->GetCurrentItem(), c.current);
        // The scrollbar does not offer IJumpbarView, so the cast would be null; the -1 in its row
        // keeps it out of this branch.
        if (c.selector >= 0) {
            EXPECT_EQ(ViewOf<IJumpbarView>(c.id)->GetSelectorIdx(), c.selector);
        }
    }
    auto* gadget = As<ComicPageJumpbarGadget>("pagebar");
    // Replaces the layout's count of 0 with 30 pages and turns the reading order round, both of
    // which the view must report.
    gadget->Initialize(30, true);
    gadget->SetPage(5);
    auto* page = ViewOf<IPageJumpbarView>("pagebar");
    EXPECT_TRUE(page->IsReversed());
    EXPECT_EQ(page->GetMaxItems(), 30);
    // SetPage alone must not move the marker, which the layout starts at 0. It reaches 5 only when
    // the view is told to catch up through UpdateCurrPage.
    EXPECT_NE(page->GetSelectorIdx(), 5);
    page->UpdateCurrPage();
    EXPECT_EQ(page->GetSelectorIdx(), 5) << "the marker follows the page reached";
}

TEST_F(GadgetViewsTest, TextScrollersTakeTheLastWrappedPrintsLineCounts) {
    // These counters are static members, so setting them stands in for a real print, and Refresh
    // can pick them up without an argument.
    FontManager::ms_numWrappedLinesLastPrinted = 4;
    FontManager::ms_numTotalWrappedLinesInLastPrint = 11;
    for (const char* id : {"scrollbar", "monitor"}) {
        SCOPED_TRACE(id);
        ViewOf<ITextScrollView>(id)->Refresh();
    }
    auto* bar = ViewOf<IScrollbarView>("scrollbar");
    // The lines last printed become the visible count and the total becomes the maximum, so 4 and
    // 11 replace the 9 and 20 of the layout.
    EXPECT_EQ(bar->GetVisibleItems(), 4);
    EXPECT_EQ(bar->GetMaxItems(), 11);
    // The monitor has no scrollbar view to ask, so its result is read from the sockets it is
    // plugged into.
    EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("lines")), 11);
    EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("shown")), 4);
}

TEST_F(GadgetViewsTest, DialogsTellTheirConfirmButtonProgressPlaceCursorAndState) {
    auto* dialog = ViewOf<IDialogView>("dialog");
    EXPECT_STREQ(dialog->GetConfirmId(), "ok");
    dialog->SetProgressBarY(96.5f);
    // Written through the view, then read from the gadget's field and through the view again,
    // which shows that both use one value.
    EXPECT_FLOAT_EQ(As<DialogGadget>("dialog")->progressBarY, 96.5f);
    EXPECT_FLOAT_EQ(dialog->GetProgressBarY(), 96.5f);

    auto* gadget = As<PasswordDialogGadget>("password");
    auto* password = ViewOf<IPasswordDialogView>("password");
    // The layout gives this gadget no idconfirm. The answer must then be an empty string and not
    // null, because EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(ViewOf<IDialogView>("password")->GetConfirmId(), "") << "no confirm button";
    // Gives the cursor a known start, so that two steps to the right end at 2, the third of the
    // four digits.
    gadget->Reset();
    gadget->NavigateRight();
    gadget->NavigateRight();
    EXPECT_EQ(password->GetCursor(), 2u);
    EXPECT_EQ(password->GetInvalid(), 0);
    gadget->SetInvalidState();
    EXPECT_EQ(password->GetInvalid(), 1);
}

TEST_F(GadgetViewsTest, OptionRowsCarryTheirKindArrowsRangeAndShownChoice) {
    ShownOptions options;
    auto* group = As<OptionsGroupGadget>("options");
    group->SetOptionsSource(&options);
    group->GetIndexPlug()->SetValue(1);  // the second row is the chosen one
    group->GetIndexPlug()->Commit();
    auto* view = ViewOf<IOptionsGroupView>("options");
    OptionRowView row;
    // Starts as true so that the false expected after the first call must have been written by
    // that call.
    bool focused = true;
    ASSERT_TRUE(view->GetOptionRow(0, row, focused));
    EXPECT_EQ(row.kind, OptionRowView::kCombo);
    EXPECT_STREQ(row.text, "Double page");
    EXPECT_FALSE(row.canDecrement);
    EXPECT_TRUE(row.canIncrement);
    EXPECT_FALSE(focused);
    // The same row object is reused and still holds "Double page" from the combo, so the empty
    // text expected for the slider shows that the old choice is cleared.
    ASSERT_TRUE(view->GetOptionRow(1, row, focused));
    EXPECT_EQ(row.kind, OptionRowView::kSlider);
    EXPECT_EQ(row.current, 10);
    EXPECT_EQ(row.minimum, 0);
    EXPECT_EQ(row.maximum, 10);
    EXPECT_STREQ(row.text, "") << "a slider row has no choice text";
    EXPECT_TRUE(focused) << "the index plug's row";
    // Valid indices are 0 and 1; both the first one past the end and a negative one must be
    // refused with false.
    EXPECT_FALSE(view->GetOptionRow(2, row, focused)) << "no third row";
    EXPECT_FALSE(view->GetOptionRow(-1, row, focused));
}

TEST_F(GadgetViewsTest, TabLabelsFillTheRenderersBufferWithinItsSize) {
    manager.texts = {{"details_summary", "Summary"}, {"details_credits", "Credits"}};
    // The loaded comic is placed on row 1 because the layout sets the tab set's selectorindex to
    // 1.
    loadedSet.items.emplace(1, FakeMetadata{true});
    auto* tabs = ViewOf<ITabSetView>("tabs");
    char label[32];
    // Tabs count from zero, so index 1 takes key2, details_credits, and gives its text from the
    // table above.
    ASSERT_TRUE(tabs->GetVisualTabLabel(1, label, sizeof label));
    EXPECT_STREQ(label, "Credits");
    // Four bytes hold three characters and the terminator: "Summary" is cut to "Sum", and the call
    // still reports success.
    char small[4];
    ASSERT_TRUE(tabs->GetVisualTabLabel(0, small, sizeof small));
    EXPECT_STREQ(small, "Sum");
    EXPECT_FALSE(tabs->GetVisualTabLabel(2, label, sizeof label)) << "no third tab";
}

TEST_F(GadgetViewsTest, AnEmptyMediaItemAndABookmarkSelectorWithoutPreviewsAnswerNothing) {
    auto* media = ViewOf<IMediaItemView>("media");
    char text[16] = "x";
    // Nothing has been assigned to this gadget, so its state is 0, its cover is empty and the name
    // is refused with false.
    EXPECT_EQ(media->GetMediaState(), 0);
    EXPECT_FALSE(media->GetCover().Get());
    EXPECT_FALSE(media->GetDisplayName(text, sizeof text));

    auto* selector = ViewOf<IBookmarkSelectorView>("bmselector");
    EXPECT_EQ(selector->GetCurrentPreviewer(), nullptr);
    EXPECT_FALSE(selector->IsPreviewRequestPending());
    // With no previewer and no request pending the selector counts as settled, so having nothing
    // to show is not treated as still waiting.
    EXPECT_TRUE(selector->IsSettled());
    // A real size cannot be negative, so finding -1 in width afterwards shows that the failed call
    // did not write to it.
    float width = -1, height = -1;
    // Success would be 0 here, the reverse of the bool results used elsewhere in this test.
    EXPECT_NE(selector->GetBookmarkMediaItemSize(0, width, height), 0) << "no cover source";
    EXPECT_FLOAT_EQ(width, -1);
}

}  // namespace
