// The library search listener: entering the collection with 4, 1 or 0 media types, the cancel
// walk back up the menus, busy sets, the home-menu counts and resuming the last comic.
#include <memory>

#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/SearchListener.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeMetadata;
using ui_fakes::FakeViewer;
using ui_fakes::FrontendFixture;

// The menus form the path from home through media types, criteria and genres to the carousel. The
// tests name these gadgets as the source of events and check which of them gets the focus. The
// sockets receive the home counts, the breadcrumb and the prompts.
const char kLibrary[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="m1opt1numItems" type="int"/><socket id="m1opt2numItems" type="int"/>
  <socket id="m1opt3numItems" type="int"/><socket id="numbookmarks" type="int"/>
  <socket id="breadcrumb" type="string"/><socket id="vwmenu1opt1" type="string"/>
  <socket id="text_promptLeave" type="string"/><socket id="crit1" type="string"/>
  <socket id="typeindex" type="int"/><socket id="tertindex" type="int"/>
  <socket id="critindex" type="int"/></sockets><gadgets>
  <gadget id="menu1" type="group"><gadget id="menu1opt1" type="button"/>
    <gadget id="menu1opt2" type="button"/><gadget id="tap_resume" type="button"/></gadget>
  <gadget id="menu2" type="filtermenu" indexplug="typeindex"><plug socket="typeindex" value="0"/>
    <gadget id="type1" type="listitem"/></gadget>
  <gadget id="criteriagroup" type="criteriamenu" indexplug="critindex">
    <plug socket="critindex" value="0"/><gadget id="crit_label1" type="listitem"/>
    <gadget id="crit_label2" type="listitem"/><gadget id="crit_label3" type="listitem"/></gadget>
  <gadget id="tertiarygroup" type="filtermenu" indexplug="tertindex">
    <plug socket="tertindex" value="0"/><gadget id="genre1" type="listitem"/></gadget>
  <gadget id="browserCarousel" type="comiccarousel"/>
  <gadget id="browserStoreCarousel" type="carouselbase"/>
  <gadget id="bmselector" type="bookmarkselector"><plug socket="numbookmarks" value="0"/></gadget>
  <gadget id="dialogBkmkArcMissing" type="dialog"/>
  </gadgets></uisystem>)";

class SearchListenerTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // classify_all is a pattern. Filled with the text of the single media type, it gives the
        // "All Comics" expected in the first criteria row.
        manager.texts = {{"classify_all", "All %s"}, {"metadata_doctype_Comics", "Comics"}};
        ASSERT_EQ(Parse(kLibrary), 0);
        listener = std::make_unique<SearchListener>();
        // The layout is parsed first, so the gadgets and sockets exist by the time the listener is
        // given the ui.
        listener->Init(&viewer, &ui);
        carousel = As<MediaItemCarouselGadget>("browserCarousel");
        ASSERT_NE(carousel, nullptr);
    }
    void TearDown() override {
        // The listener was given the viewer and the ui, so it is destroyed before the base fixture
        // is torn down.
        listener.reset();
        FrontendFixture::TearDown();
    }
    std::string Text(const char* socket) {
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    int Number(const char* socket) { return SocketValue<int>(ui.GetDataBag().Find(socket)); }
    // Calls the listener directly and returns its answer. True means it consumed the event. False
    // leaves the event to others, such as the layout rules that move the focus.
    bool Event(const char* id, EventType event) { return listener->OnEvent(G(id), event); }
    // Joins the recorded filter changes with spaces, so one string comparison checks their number,
    // their content and their order.
    std::string Filters() {
        std::string all;
        for (const std::string& f : loadedSet.filters) all += (all.empty() ? "" : " ") + f;
        return all;
    }

    FakeViewer viewer;
    std::unique_ptr<SearchListener> listener;
    MediaItemCarouselGadget* carousel = nullptr;
};

TEST_F(SearchListenerTest, CollectionDependsOnTheNumberOfMediaTypes) {
    // With several types the listener pushes an open filter and leaves the focus to the rules. A
    // single type is chosen on the user's behalf: its filter is pushed too and the criteria get
    // the focus. With no type at all, the carousel is focused at once.
    const struct {
        int types;
        bool consumed;
        const char* filters;
        const char* focused;
    } cases[] = {{4, false, "4:", nullptr},
                 {1, true, "4: 4:metadata_doctype_Comics", "criteriagroup"},
                 {0, true, "-1:", "browserCarousel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types);
        viewer.mediaTypes = c.types;
        // The same set serves all cases, so its records are emptied first. The front call checked
        // below is then the first of this round: the set is cleared before it is filtered.
        loadedSet.filters.clear();
        loadedSet.calls.clear();
        EXPECT_EQ(Event("menu1opt1", kActionPrimary), c.consumed);
        EXPECT_EQ(Filters(), c.filters);
        EXPECT_EQ(loadedSet.calls.front(), "clear");
        if (c.focused) {
            EXPECT_TRUE(G(c.focused)->IsFocused());
        }
        EXPECT_EQ(Text("vwmenu1opt1"), "reading_return");
        EXPECT_EQ(Text("text_promptLeave"), "prompts_return_to_collection");
    }
    // Only the round with a single type names that type in the first criteria row, and the round
    // with none leaves the text in place.
    EXPECT_EQ(Text("crit1"), "All Comics");
}

TEST_F(SearchListenerTest, CancelOnTheCriteriaOfASingleTypeReturnsHome) {
    viewer.mediaTypes = 1;
    // These two breadcrumbs stand for the collection and its only type. As the type menu was
    // skipped on the way in, one cancel must skip it on the way back and remove both.
    manager.breadcrumbs.Push("Collection");
    manager.breadcrumbs.Push("Comics");
    Event("menu1opt1", kActionPrimary);
    EXPECT_TRUE(Event("criteriagroup", kActionCancel));
    EXPECT_TRUE(G("menu1")->IsFocused());
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 0);
    EXPECT_EQ(loadedSet.calls.back(), "clear");
}

TEST_F(SearchListenerTest, CancelAfterAGenreReturnsToTheGenresThenTheCriteria) {
    manager.breadcrumbs.Push("Comics");
    manager.breadcrumbs.Push("By Genre");
    manager.breadcrumbs.Push("Horror");
    // The item keeps the list from being empty, so this cancel goes back one menu and does not
    // unwind all the way home.
    loadedSet.items.emplace(0, FakeMetadata());
    loadedSet.filterKey = 7;
    loadedSet.filterType = 3;
    // Series mode adds a level of its own on top of the genre filter, which is why a single cancel
    // has to pop twice.
    carousel->SetSeriesMode(true);
    EXPECT_FALSE(Event("browserCarousel", kActionCancel));
    EXPECT_EQ(Filters(), "pop pop") << "the series level, then the genre";
    EXPECT_TRUE(G("tertiarygroup")->IsFocused());
    EXPECT_EQ(Text("breadcrumb"), "By Genre");
    // The second cancel comes from the genre menu. The listener only updates the breadcrumb from
    // "By Genre" to "Comics" and returns false.
    EXPECT_FALSE(Event("tertiarygroup", kActionCancel)) << "the rules focus the criteria";
    EXPECT_EQ(Text("breadcrumb"), "Comics");
}

TEST_F(SearchListenerTest, CancelInAnEmptyGroupedListUnwindsEveryEmptyLevel) {
    manager.breadcrumbs.Push("Comics");
    manager.breadcrumbs.Push("By Genre");
    loadedSet.filterType = 2;
    // The filtered count is forced to 0, so each level counts as empty and cancel has to keep
    // popping.
    loadedSet.filteredOverride = 0;
    int levels = 2;
    // The fake set does not end its grouping by itself, so this callback does. After the second
    // pop it sets the filter type to 0, which gives the unwinding its end and makes "pop pop" the
    // exact expected record.
    loadedSet.onPop = [&] {
        if (--levels == 0) loadedSet.filterType = 0;
    };
    EXPECT_TRUE(Event("browserCarousel", kActionCancel));
    EXPECT_EQ(Filters(), "pop pop");
    EXPECT_TRUE(G("menu1")->IsFocused());
    EXPECT_EQ(manager.breadcrumbs.GetNumItems(), 0);
}

TEST_F(SearchListenerTest, ABusySetSwallowsFilterChanges) {
    // While the set is busy, the listener returns true but changes nothing. The press is
    // swallowed, so it neither alters the filters in the middle of other work nor reaches the
    // layout rules.
    loadedSet.busy = true;
    for (const char* id : {"menu1opt1", "crit_label1", "crit_label2"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Event(id, kActionPrimary));
    }
    EXPECT_TRUE(loadedSet.filters.empty());
    EXPECT_TRUE(loadedSet.calls.empty());
}

TEST_F(SearchListenerTest, GroupingChoicesPushTheirFilters) {
    // An empty filter string means that nothing is pushed, and an empty call means that the set is
    // not refreshed. crit_label3 pushes its filter without a refresh, while a choice in
    // tertiarygroup pushes one and refreshes the media.
    const struct {
        const char* id;
        const char* filters;
        const char* call;
    } cases[] = {{"crit_label1", "", "refresh media"},
                 {"crit_label2", "8:", "refresh media"},
                 {"crit_label3", "7:", ""},
                 {"tertiarygroup", "8:", "refresh media"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        loadedSet.filters.clear();
        loadedSet.calls.clear();
        EXPECT_FALSE(Event(c.id, kActionPrimary));
        EXPECT_EQ(Filters(), c.filters);
        // The size is tested first because back() on an empty vector is undefined, and the
        // crit_label3 case records no call.
        EXPECT_EQ(loadedSet.calls.empty() ? "" : loadedSet.calls.back(), c.call);
        // The first choice lists everything ungrouped. It is the only one that starts with
        // "refresh 2" and the only one that leaves series mode off.
        if (std::string(c.id) == "crit_label1") {
            EXPECT_EQ(loadedSet.calls.front(), "refresh 2");
        }
        EXPECT_EQ(carousel->IsSeriesMode(), std::string(c.id) != "crit_label1");
    }
}

TEST_F(SearchListenerTest, HomeCountsFollowTheDatabase) {
    ui_fakes::FakeBookmarks bookmarks;
    bookmarks.groups = {{ui_fakes::FakeBookmarks::Make("a.mnb", 3)}};
    // The counts must still be 0 after this event. That way the numbers checked later can only
    // come from the refreshed event.
    listener->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventCardEjected, nullptr);
    EXPECT_EQ(Number("m1opt1numItems"), 0) << "event 1 is ignored";
    listener->OnDatabaseStatusUpdate(MediaLoadedSetObserver::kEventRefreshed, nullptr);
    EXPECT_EQ(Number("m1opt1numItems"), 12);
    EXPECT_EQ(Number("m1opt2numItems"), 3);
    EXPECT_EQ(Number("m1opt3numItems"), 5);
    EXPECT_EQ(Number("numbookmarks"), 1);
}

TEST_F(SearchListenerTest, ResumeOpensTheLastComicOrTellsItIsGone) {
    // The stored position names "extra2", the second entry of the extras list. The listener has to
    // turn that name into index 1 and then into its launch id, and pass it on with page 7.
    FakeMetadata metadata;
    metadata.lists[MetadataInfo::kElementExtra] = {{"ex1", "extra1"}, {"ex2", "extra2"}};
    MediaItem item;
    ui_fakes::FillMediaItem(item, metadata, "last.mnb");
    manager.lastPositions["last.mnb"] = {"extra2", 7};
    viewer.hasLastRead = true;
    viewer.lastRead = &item;
    EXPECT_TRUE(Event("tap_resume", kActionTertiary));
    EXPECT_EQ(viewer.Calls(),
              "open last.mnb " + std::to_string(ui_fakes::ExtraLaunchId(1)) + " at 7");
    // The gadget to return to and the prompts are set only because the comic opened. The
    // missing-archive dialog has a context by now but must not be on the stack.
    EXPECT_EQ(manager.returnGadget, G("menu1"));
    EXPECT_EQ(Text("vwmenu1opt1"), "reading_return_to_top");
    auto* selector = As<BookmarkSelectorGadget>("bmselector");
    ASSERT_NE(selector->GetArcMissingContext(), nullptr);
    EXPECT_FALSE(ui.IsStacked(selector->GetArcMissingContext()));

    // The first case has an item whose opening fails with -2. The second has no item, although the
    // viewer still reports a last read comic. Both must end in the same dialog.
    const struct {
        const char* name;
        int openResult;
        bool fetched;
    } gone[] = {{"archive missing", -2, true}, {"comic unreadable", 0, false}};
    for (const auto& c : gone) {
        SCOPED_TRACE(c.name);
        viewer.openResult = c.openResult;
        viewer.lastRead = c.fetched ? &item : nullptr;
        // The successful resume above left menu1 here. It is reset so that the check below proves
        // a failed resume does not set it.
        manager.returnGadget = nullptr;
        Event("tap_resume", kActionTertiary);
        EXPECT_TRUE(ui.IsStacked(selector->GetArcMissingContext()));
        EXPECT_EQ(manager.returnGadget, nullptr);
        // The dialog is taken off the stack after each case, otherwise the next check could pass
        // on the one left over.
        ui.CancelContext(selector->GetArcMissingContext());
    }
    viewer.calls.clear();
    // A pending card insertion takes precedence over resuming. The recorded calls are emptied
    // first, so the check covers this press alone.
    viewer.mediaInsertion = true;
    Event("tap_resume", kActionTertiary);
    EXPECT_TRUE(viewer.calls.empty()) << "a card insertion waits to be processed first";
}

}  // namespace
