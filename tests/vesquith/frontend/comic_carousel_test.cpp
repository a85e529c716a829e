// The comic carousel: series in and out, version refusal, tag jumps at the ends, dragging,
// database updates and the delete dialog with its texts.
#include "Frontend/DialogGadget.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// The carousel and the delete dialog meet only in the sockets: the carousel plugs into the same
// two text sockets that the dialog names as hdgplug and bodyplug, so a renamed socket has to
// change in both places and in the tests that read it.
std::string Description() {
    std::string xml = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
      <socket id="selectorindex" type="int"/><socket id="targetselectorindex" type="int"/>
      <socket id="bglastactivecomic" type="int"/>
      <socket id="text_dialogArchiveDelete_hdg" type="string"/>
      <socket id="text_dialogArchiveDelete_body" type="string"/><socket id="legend" type="string"/>
      </sockets><gadgets><gadget id="root" type="group"><gadget id="screenMainCarousel" type="group">
      <gadget id="browserCarousel" type="comiccarousel" items="6" coverspacing="0.017"
        coverfocusscaling="0.35" focusitem="1" xaxis="0.5575">
        <plug socket="selectorindex" value="-1" subscribe="yes"/>
        <plug socket="targetselectorindex" value="-1" subscribe="yes"/>
        <plug socket="bglastactivecomic" value="-1" subscribe="yes"/>
        <plug socket="text_dialogArchiveDelete_hdg" value=" " subscribe="yes"/>
        <plug socket="text_dialogArchiveDelete_body" value=" " subscribe="yes"/></gadget>
      </gadget></gadget><gadget id="dialogView" type="group">
        <gadget id="dialogArchiveDelete" type="dialog" hdgplug="text_dialogArchiveDelete_hdg"
          bodyplug="text_dialogArchiveDelete_body" legendplug="legend"/></gadget>
      </gadgets><renderers><renderer id="mainCarouselView" type="view" gadgetid="browserCarousel">
      <init x="0" y="0.1" w="1" h="0.5"/>)";
    // One cover renderer, c0 to c5, for each of the six places that items="6" declares; the two
    // counts have to change together.
    for (int i = 0; i < 6; ++i)
        xml += R"(<renderer id="c)" + std::to_string(i) +
               R"(" type="comiccover" gadgetid="browserCarousel"><init/></renderer>)";
    return xml + "</renderer></renderers></uisystem>";
}

// Fixture with a carousel that is already shown over twelve comics. The tests lean on this layout:
// rows 0 to 3 are Alpha, 4 to 7 Bravo and 8 to 11 Cobalt.
class ComicCarouselTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // 12 comics of 3 series: 4 of "Alpha", 4 of "Bravo", 4 of "Cobalt".
        const char* series[] = {"Alpha", "Bravo", "Cobalt"};
        for (int i = 0; i < 12; ++i) {
            FakeMetadata metadata;
            // Element 8 holds the series name, and 8 is also the filter key the tests use for
            // series. Row 6, for example, gets series[1], "Bravo", and issue 6 % 4 + 1 = 3.
            metadata.elements[8] = series[i / 4];
            metadata.issue = i % 4 + 1;
            loadedSet.items.emplace(i, metadata);
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests use the carousel
        // without checking it for null.
        ASSERT_EQ(Parse(Description()), 0);
        carousel = As<MediaItemCarouselGadget>("browserCarousel");
        ASSERT_NE(carousel, nullptr);
        carousel->SetDatasource(&loadedSet);
        carousel->SetViewer(&viewer);
        carousel->HandoffEvent(nullptr, kShow);
        carousel->Reset();
        carousel->Update();
        manager.texts["delete_series"] = "Delete Series";
        manager.texts["delete_item"] = "Delete Item";
        manager.texts["delete_num_items"] = "(%d items)";
    }
    // Brings a row into focus without input. The scroll value stands one below the focused row,
    // because focusitem is 1: row 7 needs the value 6, and row 0 needs -1. Value and focus row are
    // set separately here, so both must follow the same rule.
    void Select(int row) {
        carousel->GetScroll().ForceCurrentFocusValue(static_cast<float>(row - 1));
        carousel->OnFocusChange(row);
        carousel->Update();
        carousel->Update();
    }
    // Taps where the focused cover was placed. Counted from 0, the renderers of browserCarousel
    // are the view, c0 and then c1, so index 2 is the cover at focusitem 1.
    void TapFocused() {
        ui_fakes::PlacedRenderer* focus = Placed("browserCarousel", 2);
        Tap(carousel, focus->GetX(), focus->GetY());
    }
    std::string Text(const char* socket) {
        // A socket's string may have no characters to point at; a std::string must not be built
        // from null, so that case reads as empty.
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    MediaItemCarouselGadget* carousel = nullptr;
    FakeViewer viewer;
};

TEST_F(ComicCarouselTest, SeriesInAndOutKeepsTheSeriesRow) {
    carousel->SetSeriesMode(true);
    carousel->HandoffEvent(nullptr, kFocus);
    Select(4);
    // The tap is not expected to leave a crumb of its own behind: this one is pushed by hand, and
    // the count of 0 further down shows that leaving the series pops it.
    manager.breadcrumbs.Push("Series");
    TapFocused();
    EXPECT_TRUE(carousel->IsInSeries());
    EXPECT_EQ(loadedSet.filters.back(), "8:4");
    EXPECT_EQ(carousel->GetSeriesRow(), 4);
    // Code 7 is cancel, which undoes the series filter instead of leaving the carousel.
    Input(carousel, {{7, 1.0f}});
    EXPECT_FALSE(carousel->IsInSeries());
    EXPECT_EQ(loadedSet.filters.back(), "pop");
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 0);
    // The selection comes back to series row 4 with the refresh event, whose data points to an
    // int, here 1.
    int reset = 1;
    carousel->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventRefreshed, &reset);
    EXPECT_EQ(carousel->GetSelection(), 4);
}

TEST_F(ComicCarouselTest, AComicWithoutVersionAsksForTheNewVersionDialog) {
    loadedSet.items[3].version = false;
    carousel->HandoffEvent(nullptr, kFocus);
    Select(3);
    ui_test::RecordingListener listener("carousel");
    carousel->AddListener(&listener);
    // Log and sounds are emptied after Select, so that what is checked below comes from the tap
    // alone.
    ui_test::Log().clear();
    manager.sounds.clear();
    TapFocused();
    EXPECT_EQ(viewer.Calls(), "dialog 0");
    EXPECT_EQ(ui_test::Joined(), "");
    EXPECT_EQ(manager.Sounds(), "CarouselScroll");
    // The counterpart: row 4 keeps its version, so the same tap reaches the listener as the
    // primary action.
    Select(4);
    TapFocused();
    EXPECT_EQ(ui_test::Joined(), "carousel:kActionPrimary") << "a comic with version opens";
    // The listener is local to this test while the carousel belongs to the fixture, so it is taken
    // off before it goes out of scope.
    carousel->RemoveListener(&listener);
}

// Code 19 jumps to the next tag and 18 to the previous one, a tag being the initial of the series.
// From row 9 in Cobalt the previous tag lands on row 4, the first Bravo row, not on row 7, the
// nearest one. At the ends the selection stays put, yet at row 0 the target tag still wraps round
// to C.
TEST_F(ComicCarouselTest, TagJumpsAndTheirEnds) {
    const struct {
        const char* name;
        int row, code;
        int selection, direction;
        unsigned target;
    } cases[] = {
        {"next tag", 1, 19, 4, 3, 'B'},
        {"previous tag", 9, 18, 4, 4, 'B'},
        {"next at the last row", 11, 19, 11, 5, 0},
        {"previous at row 0", 0, 18, 0, 7, 'C'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.row);
        carousel->RefreshDisplay();
        Input(carousel, {{c.code, 1.0f}});
        EXPECT_EQ(left, 1u) << "handled, still passed on";
        EXPECT_EQ(carousel->GetSelection(), c.selection);
        EXPECT_EQ(carousel->GetDirection(), c.direction);
        // A target of 0 in the table means that the tag is not checked.
        if (c.target) {
            EXPECT_EQ(carousel->GetTargetTag(), c.target);
        }
    }
}

TEST_F(ComicCarouselTest, DragMovesTheValueAtOnceAndAStopFreezesIt) {
    Select(5);
    Input(carousel, {{20, 48.0f}});
    // Row 5 starts at the value 4; the slide of 48 takes it to 2.95 with no Update in between.
    EXPECT_NEAR(carousel->GetScroll().GetValue(), 4.0f - 1.05f, 1e-5f);
    // A velocity is set by hand so that the stops have something to freeze. The first stop after a
    // slide leaves it alone, and only the second brings it to 0.
    carousel->GetScroll().SetVelocity(0.5f);
    Input(carousel, {{21, 0.0f}});
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0.5f) << "right after a slide";
    Input(carousel, {{21, 0.0f}});
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0.0f);
}

TEST_F(ComicCarouselTest, DatabaseUpdateKeepsTheSelection) {
    Select(7);
    // The ejected card makes the carousel remember row 7; Reset then loses the selection, and the
    // finished change brings back both the row and its scroll value, 7 - 1 = 6.
    carousel->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventCardEjected, nullptr);
    carousel->Reset();
    EXPECT_EQ(carousel->GetSelection(), 0);
    carousel->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventChangeDone, nullptr);
    EXPECT_EQ(carousel->GetSelection(), 7);
    EXPECT_FLOAT_EQ(carousel->GetScroll().GetValue(), 6.0f);
    carousel->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventChangeDone, nullptr);
    EXPECT_EQ(carousel->GetSelection(), 7) << "restored once";
}

TEST_F(ComicCarouselTest, DeleteDialogTexts) {
    const struct {
        const char* name;
        bool series;
        int count;
        const char* countText;
        const char* heading;
        // The count line appears only for more than one item. The text comes from the locale, so
        // one without %d is copied as it stands and not run as a format. The long text would be 26
        // characters with the 3 filled in, and is left out whole rather than cut.
        const char* body;
    } cases[] = {
        {"a series of 3", true, 3, "(%d items)", "Delete Series", "Alpha\n(3 items)"},
        {"a series of 1", true, 1, "(%d items)", "Delete Series", "Alpha"},
        {"a locale with %s%n", true, 3, "%s%n", "Delete Series", "Alpha\n%s%n"},
        {"a count text too long", true, 3, "(%d items in this series!!)", "Delete Series", "Alpha"},
        {"a comic", false, 1, "(%d items)", "Delete Item", "Alpha #2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadedSet.filterType = c.series ? 2 : 0;
        loadedSet.filterKey = 8;
        // Index 1 is the row selected below. That row is also the second Alpha comic, hence "Alpha
        // #2" when no series is shown.
        loadedSet.groupSizes[1] = c.count;
        manager.texts["delete_num_items"] = c.countText;
        Select(1);
        carousel->HandoffEvent(nullptr, kActionSecondary);
        ASSERT_TRUE(ui.IsStacked(carousel->GetDeleteContext()));
        EXPECT_EQ(Text("text_dialogArchiveDelete_hdg"), c.heading);
        EXPECT_EQ(Text("text_dialogArchiveDelete_body"), c.body);
        // Cancel takes the dialog off the stack, so the next case opens it afresh.
        G("dialogArchiveDelete")->HandoffEvent(nullptr, kActionCancel);
        EXPECT_FALSE(ui.IsStacked(carousel->GetDeleteContext()));
    }
    EXPECT_TRUE(loadedSet.calls.empty()) << "cancel deletes nothing";
}

TEST_F(ComicCarouselTest, ConfirmedDeleteRemovesTheFocusedComic) {
    Select(11);
    carousel->HandoffEvent(nullptr, kActionSecondary);
    // Added once the dialog is open. Other events may still reach it, so the log is searched for
    // the primary action alone instead of being expected empty.
    ui_test::RecordingListener later("later");
    G("dialogArchiveDelete")->AddListener(&later);
    ui_test::Log().clear();
    EXPECT_TRUE(G("dialogArchiveDelete")->HandoffEvent(nullptr, kActionPrimary));
    for (const std::string& line : ui_test::Log())
        EXPECT_NE(line, "later:kActionPrimary") << "the confirmation goes no further";
    EXPECT_EQ(loadedSet.calls, std::vector<std::string>{"delete 11"});
    EXPECT_FALSE(ui.IsStacked(carousel->GetDeleteContext()));
    EXPECT_EQ(carousel->GetSelection(), 10) << "the last row is gone";
    G("dialogArchiveDelete")->RemoveListener(&later);
}

TEST_F(ComicCarouselTest, OneRowPassesInputOnButCancelPlaysBack) {
    for (int i = 1; i < 12; ++i) loadedSet.items.erase(i);
    // The rows were erased without any database event, so Reset makes the carousel start over with
    // the single row left.
    carousel->Reset();
    manager.sounds.clear();
    Input(carousel, {{kActionCodeNavigateRight, 0}, {20, 30}, {0, 1}, {7, 1}});
    // Of the four inputs only cancel, code 7, is used up.
    EXPECT_EQ(left, 3u) << "navigation, slide and primary pass on";
    EXPECT_EQ(carousel->GetScroll().GetVelocity(), 0.0f);
    EXPECT_EQ(manager.Sounds(), "Back CarouselScroll");
}

}  // namespace
