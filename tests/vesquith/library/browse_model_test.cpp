// The browse model over the media manager and the sample comics: the database check and rebuild
// after a card change, the window of loaded items, reloads and retries, letter jumps, deletes,
// and the filters it pushes into the media manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/Filter.h"
#include "App/FilterStack.h"
#include "App/MediaItem.h"
#include "App/MediaLoadedSet.h"
#include "App/MediaManager.h"
#include "Frontend/CoverDataSources.h"
#include "Memory/MemManager.h"
#include "library_run_fixture.h"

namespace {

using librarytest::kDbFolder;
using librarytest::kMediaFolder;

// The sample comics sort before the book in the list of all types; their display names (the
// issue in two languages shows its language).
constexpr int kComics = 4;
// Rows 0 to 3 of the unfiltered-by-type list, in list order: issue 2 stands before the French
// issue 1. The book is row 4 and has no entry, so loops over names stop at kComics, not at the
// item count of five.
const char* const kShelf[kComics] = {
    "Harbour Lights #1 : The Quay", "Night Harbour #1 : Low Tide [en-GB]",
    "Night Harbour #2 : High Water", "Night Harbour #1 : Marée basse [fr-FR]"};

// Keeps each event as text: its number, then a colon and the argument read as an integer if it is
// not null. Event 3 with argument 5 becomes "3:5", event 6 with a null argument "6", so an
// argument of zero looks the same as none.
class EventLog : public MediaLoadedSetObserver {
public:
    void OnDatabaseStatusUpdate(Event event, void* argument) override {
        events.push_back(std::to_string(int(event)) +
                         (argument ? ":" + std::to_string(reinterpret_cast<uintptr_t>(argument))
                                   : std::string()));
    }
    // Puts single spaces between the entries, so that a whole sequence of events is compared as
    // one string and a wrong order fails as clearly as a missing event.
    std::string Joined() const {
        std::string all;
        for (const std::string& e : events) all += (all.empty() ? "" : " ") + e;
        return all;
    }
    std::vector<std::string> events;
};

// Builds a media manager and a browse model over the sample folders for each test. The model
// starts without a card: a test calls Insert first, then pushes a filter, since rows are loaded
// only under a filter.
class BrowseModelTest : public librarytest::LibraryRunFixture {
protected:
    // The observer is attached before the first Refresh, so the log also holds the events of the
    // card insertion; tests that look at later events clear it first.
    void SetUp() override {
        LibraryRunFixture::SetUp();
        media = std::make_unique<MediaManager>(kMediaFolder, nullptr);
        media->Initialise(kDbFolder, nullptr, ResourcePtr(), ResourcePtr());
        set = std::make_unique<MediaLoadedSet>();
        set->AttachObserver(&log);
        set->SetKxStatus(true);
    }
    // Load tasks are cancelled while the model they report to still exists, then the rest of the
    // queue. The model goes before the media manager and both before the base fixture. The null
    // check covers a SetUp that stopped before the model was made.
    void TearDown() override {
        if (set) set->CancelLoadTasks();
        tasks->CancelAllTasks();
        set.reset();
        media.reset();
        LibraryRunFixture::TearDown();
    }
    // Inserting the card: the check finds the five sample comics, the rebuild records them.
    void Insert() {
        set->Refresh(MediaLoadedSet::kMediaAvailable, true, false);
        // The media manager is updated in each round of the pump as well, because the check and
        // the rebuild need it to make progress. A fatal failure here ends only this helper, and
        // the calling test goes on.
        ASSERT_TRUE(Pump([&] { return !set->IsDbTaskPending(); }, [&] { media->Update(); }));
        media->Update();
    }
    // Runs completions until the row is ready (its load answers 2).
    int WaitForItem(int index, const MetadataInfo** record = nullptr, TexturePtr* cover = nullptr) {
        // State 1 means still loading, so the wait ends on 0 (no such item) as well as on 2. If
        // the pump gives up, 1 is returned; callers therefore compare the result with 2. Each
        // round calls GetItem again, which can itself move the window and start loads.
        int state = 0;
        Pump([&] { return (state = set->GetItem(index, record, cover)) != 1; });
        return state;
    }
    // Completions run as soon as they come (at most ten seconds).
    bool FastPump(const std::function<bool()>& done) {
        // 2000 rounds of 5000 microseconds make the ten seconds. The condition is evaluated once
        // more on return, after it may already have been true, so a condition that answers true
        // only once has to remember its answer.
        for (int i = 0; i < 2000 && !done(); ++i) {
            tasks->Update();
            Thread::Delay(5000);
        }
        return done();
    }
    // The worker has run every queued task; their completions wait for Update.
    void WaitUntilIdle() {
        // Asks for three idle looks in a row, 10 ms apart, and starts counting again when the
        // worker is busy, so a short gap between two tasks does not pass for the end. There is no
        // time limit.
        for (int quiet = 0; quiet < 3;) {
            Thread::Delay(10000);
            quiet = tasks->IsWorkerBusy() ? 0 : quiet + 1;
        }
    }
    // The String writes into the local buffer, and the return makes a std::string of it, so the
    // result outlives both the buffer and the record.
    std::string DisplayName(const MetadataInfo& record) {
        char text[256];
        String name(text, sizeof text);
        record.MakeDisplayName(name);
        return text;
    }
    // The browse indexes the window holds, lowest first.
    std::vector<int> Window(int count) const {
        // An index counts as held once a slot is assigned to it, even if its load is still running
        // or has failed. That is why window positions can be checked right after GetItem, without
        // pumping.
        std::vector<int> held;
        for (int i = 0; i < count; ++i)
            if (set->GetSlotFromIndex(unsigned(i)) >= 0) held.push_back(i);
        return held;
    }
    // Both ends are included: Range(20, 49) has 30 values, as many as the window has slots. It is
    // empty if first is above last.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> all;
        for (int i = first; i <= last; ++i) all.push_back(i);
        return all;
    }
    // Records for archives that are not in the comics folder: their loads fail.
    void AddMissingComics(int n, const char* series = "Zz Missing",
                          const char* type = "metadata_doctype_Comics") {
        // Static, so archive names stay distinct over several calls and over the tests of one run.
        // The series number instead starts again at 1 in each call.
        static int made = 0;
        for (int i = 0; i < n; ++i) {
            MetadataInfo metadata;
            char name[32];
            std::snprintf(name, sizeof name, "missing_%03d.lodex", made++);
            std::snprintf(metadata.m_seriesName, sizeof metadata.m_seriesName, "%s", series);
            std::snprintf(metadata.m_typeTag, sizeof metadata.m_typeTag, "%s", type);
            metadata.m_seriesNumber = i + 1;
            ArchiveInfo info;
            ASSERT_TRUE(media->GetRegistry().Add(name, 1, 2, 3, info, metadata));
        }
        // The records went straight into the registry without a card check, so the manager's list
        // is brought up to date here, before a test counts or filters.
        media->DoRefresh();
        media->UpdateCurrentList();
    }

    // The model keeps a pointer to the log as its observer; the log is declared first and so
    // outlives it.
    EventLog log;
    // Receives the cover width where a test must pass a variable but has no interest in the value.
    unsigned width = 0;
    std::unique_ptr<MediaManager> media;
    std::unique_ptr<MediaLoadedSet> set;
};

// Follows the first insertion by its events, then repeats the check on an unchanged card. The
// counts have to tell "not known yet" from "none" while the database task is pending.
TEST_F(BrowseModelTest, ACardInsertionChecksThenRebuildsAndCountsAreBusyMeanwhile) {
    set->Refresh(MediaLoadedSet::kMediaAvailable, true, false);
    EXPECT_TRUE(set->IsDbTaskPending());
    // -2 is the answer while the check or rebuild runs. It differs from 0, which would read as an
    // empty library.
    EXPECT_EQ(set->GetNumRepositoryItems(), -2);
    EXPECT_EQ(set->GetNumUnreadItems(), -2);
    ASSERT_TRUE(Pump([&] { return !set->IsDbTaskPending(); }, [&] { media->Update(); }));
    // Check requested, window refreshed (views reset), check done, update of the 5 found
    // archives, update done.
    EXPECT_EQ(log.Joined(), "5 0:1 6 3:5 4");
    EXPECT_EQ(set->GetNumRepositoryItems(), 5);
    EXPECT_EQ(set->GetNumFilteredItems(), 5) << "no filter: the whole library";

    log.events.clear();
    // The second check finds the same five archives, so only its request (5) and its end (6) are
    // logged: no window refresh and no update events.
    set->CheckOnMediaStateChange(MediaLoadedSet::kMediaAvailable);
    ASSERT_TRUE(Pump([&] { return !set->IsDbTaskPending(); }, [&] { media->Update(); }));
    EXPECT_EQ(log.Joined(), "5 6") << "nothing changed: no update";
}

TEST_F(BrowseModelTest, WithoutMediaEveryCountIsZeroAndNothingLoads) {
    Insert();
    // The last argument, true, holds back the refresh that a push otherwise makes. With a filter
    // in place, the zeros below come from the missing card and not from an empty filter stack.
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", true);
    set->Refresh(MediaLoadedSet::kNoMedia, true, true);
    EXPECT_EQ(set->GetNumFilteredItems(), 0);
    const MediaItem* item = nullptr;
    EXPECT_EQ(set->GetMediaItem(0, &item), 0);
    EXPECT_FALSE(tasks->HasTaskInProgress());
}

TEST_F(BrowseModelTest, ItemsLoadInTheBackgroundWithCoversAndNames) {
    Insert();
    const MetadataInfo* record = nullptr;
    // The count alone does not open the window: without a filter GetNumFilteredItems answers 5,
    // yet GetItem answers 0 for row 0.
    EXPECT_EQ(set->GetItem(0, &record), 0) << "without a filter the window is never filled";
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", false);
    ASSERT_EQ(set->GetNumFilteredItems(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < kComics; ++i) {
        SCOPED_TRACE(i);
        TexturePtr cover;
        ASSERT_EQ(WaitForItem(i, &record, &cover), 2);
        ASSERT_TRUE(cover && cover->IsReady());
        names.push_back(DisplayName(*record));
        const char* archive = nullptr;
        // The list has five items, so index i + 5 comes round to row i again.
        EXPECT_TRUE(set->GetArchiveName(i + 5, &archive)) << "indexes wrap";
        unsigned width = 0;
        TexturePtr shown;
        // The record pointer may be null when only the picture is wanted. The texture must be the
        // very one GetItem gave, not a second copy, and the width must match the record's.
        EXPECT_EQ(set->GetDisplayItem(false, i, nullptr, &shown, width), 2);
        EXPECT_EQ(shown.Get(), cover.Get());
        EXPECT_EQ(width, record->GetThumbImageWidth("cover_sd.dxt3"));
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kShelf), std::end(kShelf)));
    EXPECT_EQ(Window(5), Range(0, 4)) << "fewer items than the window: all of them";
}

// The screens reset on the refresh event and ask for their rows at once: those rows must come
// from the new filter's list. Here the type filter is pushed without a refresh, as the criteria
// menu does, and the refresh of "All" follows with an observer asking for every row.
TEST_F(BrowseModelTest, RowsAskedForOnTheRefreshEventAreThoseOfTheNewFilter) {
    Insert();
    struct AsksOnRefresh : MediaLoadedSetObserver {
        void OnDatabaseStatusUpdate(Event event, void*) override {
            if (event != kEventRefreshed) return;
            // The return values are ignored: asking is what assigns the slots and starts the
            // loads. This runs inside the refresh event, so a list still built from the old filter
            // would put wrong items into the window.
            for (int i = 0; i < set->GetNumFilteredItems(); ++i) set->GetItem(i, nullptr);
        }
        MediaLoadedSet* set = nullptr;
    } screen;
    screen.set = set.get();
    set->AttachObserver(&screen);
    // Pushed with the refresh held back, so the observer is not called until the explicit Refresh
    // on the next line.
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", true);
    set->Refresh(MediaLoadedSet::kUnchanged, true, true);
    std::vector<std::string> names;
    for (int i = 0; i < kComics; ++i) {
        const MetadataInfo* record = nullptr;
        ASSERT_EQ(WaitForItem(i, &record), 2) << i;
        names.push_back(DisplayName(*record));
    }
    set->DetachObserver(&screen);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kShelf), std::end(kShelf)));
}

// Five sample items and 95 missing ones make 100, enough to move a 30-slot window freely. A jump
// to 34 starts at 34 - 14 = 20 and ends at 49; 46 is within five of that end, so 50 to 54 come in
// and 20 to 24 go out. The missing archives serve as well as real ones, since only the slots are
// looked at.
TEST_F(BrowseModelTest, TheWindowMovesAtItsEdgesAndIsRebuiltAroundJumps) {
    Insert();
    AddMissingComics(95);
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", false);
    ASSERT_EQ(set->GetNumFilteredItems(), 100);
    const struct {
        const char* name;
        std::vector<int> asks;
        std::vector<int> window;
    } rows[] = {
        {"a jump rebuilds from 14 before", {34}, Range(20, 49)},
        {"near the right edge: five more, the left five reused", {34, 46}, Range(25, 54)},
        {"near the left edge: five more on the left", {34, 24}, Range(15, 44)},
        {"a jump past the window", {14, 80}, Range(66, 95)},
        {"inside the window, away from the edges", {34, 30}, Range(20, 49)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the window so that each row starts afresh. Otherwise the third row would begin
        // with 25..54 left by the second: 34 would lie inside, 24 outside, and the result would be
        // a rebuild at 10..39 instead of 15..44.
        set->Refresh(MediaLoadedSet::kUnchanged, false, false);
        for (int ask : row.asks) set->GetItem(ask, nullptr);
        EXPECT_EQ(Window(100), row.window);
    }
}

// A slot can be given a new index while its old load has run but not yet been handed over. The
// slot then goes on answering with the old item, and the new load starts only from that
// completion.
TEST_F(BrowseModelTest, ASlotWhoseLoadIsRunningKeepsItsItemThenLoadsTheNewIndex) {
    Insert();
    AddMissingComics(95);
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", false);
    // 0 - 14 would be negative, so the window is held at the start of the list.
    set->GetItem(0, nullptr);  // the window 0..29
    const int slot = set->GetSlotFromIndex(0);
    ASSERT_GE(slot, 0);
    // The worker runs every load, but no completion is handed over: none can be cancelled.
    WaitUntilIdle();
    set->GetItem(34, nullptr);  // rebuild 20..49: the far left slot, row 0's, is reused for 20
    ASSERT_EQ(set->GetSlotFromIndex(20), slot);
    const char* name = nullptr;
    EXPECT_TRUE(set->GetArchiveName(20, &name)) << "the old item stays until its load completes";
    // Row 0 is a sample comic, whose archive name has no "missing_" in it; finding none shows that
    // the slot still answers with the old item under its new index.
    EXPECT_EQ(std::string(name).find("missing_"), std::string::npos) << name;
    tasks->Update();  // the completion starts the load of the new index
    EXPECT_FALSE(set->GetArchiveName(20, &name));
    EXPECT_STREQ(name, "NOT READY");
    EXPECT_TRUE(tasks->HasTaskInProgress());
}

TEST_F(BrowseModelTest, AnItemThatNeverLoadsIsTriedTenTimesThenReported) {
    Insert();
    AddMissingComics(1);
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_Comics", false);
    ASSERT_EQ(set->GetNumFilteredItems(), 4);
    // Four items fit into the window, so asking for one row starts the loads of all of them, the
    // missing archive included.
    set->GetItem(0, nullptr);  // three sample comics and the missing one in the window
    bool reported = false;
    // CheckStatus answers true a single time, and FastPump evaluates its condition again on
    // return; the flag keeps the answer and the short circuit spares a second call.
    ASSERT_TRUE(FastPump([&] { return reported = reported || set->CheckStatus(); }));
    EXPECT_FALSE(set->CheckStatus()) << "reported once";
    ASSERT_TRUE(FastPump([&] { return !tasks->HasTaskInProgress(); })) << "no eleventh load";
    // State 1 is loading. An item given up after its tries stays in that state and gets no error
    // state of its own, so exactly one of the four rows must still show 1.
    int loading = 0;
    for (int i = 0; i < 4; ++i)
        loading += set->GetDisplayItem(false, i, nullptr, nullptr, width) == 1;
    EXPECT_EQ(loading, 1) << "only the missing archive stays unloaded";
}

TEST_F(BrowseModelTest, LetterJumpsFollowTheTagTable) {
    Insert();
    // Gives the rows Alpha 0, Beta 1 and 2, Gamma 3. The count of 4 below proves that no sample
    // item has this type, so these row numbers hold.
    for (const char* series : {"Alpha", "Beta", "Beta", "Gamma"})
        AddMissingComics(1, series, "metadata_doctype_Fumetti");
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_Fumetti", false);
    ASSERT_EQ(set->GetNumFilteredItems(), 4);
    const unsigned b = TagOrderTable::ExtractTag("B"), g = TagOrderTable::ExtractTag("G");
    // Next goes to the first row of the following group: from 1, inside Beta, to 3. Previous goes
    // to the last row of the group before: from 2 to 0. Its tag is still B, because Beta starts at
    // row 1, before row 2. From row 0 it wraps round to row 3.
    const struct {
        const char* name;
        bool next;
        unsigned from, to, tag;
    } rows[] = {
        {"next from the first letter", true, 0, 1, b},
        {"next from inside a group", true, 1, 3, g},
        // The row moves to the end of the group before; the tag answered is the last one
        // starting before the row asked from.
        {"previous from inside a group", false, 2, 0, b},
        {"previous from a group's start", false, 3, 2, b},
        {"previous from the first row: the last row and letter", false, 0, 3, g},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned index = row.from;
        // The index is passed by reference and changed by the jump. The second argument is the tag
        // to answer if there is no table to look in, as the check with 77 below shows.
        const unsigned tag = row.next ? set->JumpToNextTag(index, 0) : set->JumpToPrevTag(index, 0);
        EXPECT_EQ(index, row.to);
        EXPECT_EQ(tag, row.tag);
    }
    set->Initialise(kMediaFolder, "");  // forgets the table
    unsigned index = 2;
    EXPECT_EQ(set->JumpToNextTag(index, 77u), 77u);
    EXPECT_EQ(index, 2u) << "without a table the index stays";
}

TEST_F(BrowseModelTest, SeriesListsShowSeriesAndDeleteWholeSeries) {
    Insert();
    // An empty value lists the series themselves, one row for each, instead of the items of one
    // series. The counts, and DeleteMedia below, then work on whole series.
    set->PushFilter(MetadataInfo::kElementSeries, "", false);
    EXPECT_TRUE(set->IsFilteredBySeries());
    EXPECT_EQ(set->GetFilterType(), Filter::kKindEmptyValue);
    const int series = set->GetNumFilteredItems();
    ASSERT_GT(series, 1);
    EXPECT_EQ(set->GetFilterItem(0, nullptr), nullptr) << "series have no text of their own";
    // Looks for the series with the most items; on a tie the first stays. It needs more than one
    // member, otherwise deleting the series would look the same as deleting one item.
    int largest = 0;
    for (int i = 0; i < series; ++i)
        if (set->GetFilterItemCount(unsigned(i)) > set->GetFilterItemCount(unsigned(largest)))
            largest = i;
    const int members = set->GetFilterItemCount(unsigned(largest));
    ASSERT_GT(members, 1);
    // One row disappears from the series list, but all members leave the library: with m members
    // the repository count falls from 5 to 5 - m, checked once the filter is cleared.
    EXPECT_TRUE(set->DeleteMedia(unsigned(largest)));
    EXPECT_EQ(set->GetNumFilteredItems(), series - 1);
    set->ClearFilter(true);
    EXPECT_EQ(set->GetNumRepositoryItems(), 5 - members);
    EXPECT_FALSE(set->DeleteMedia(99)) << "outside the list";
}

// Two pops on an empty stack leave one event, 0:1, from the call with false; the call with true
// holds the refresh back. With no filter the key element is none and the value counts as empty.
TEST_F(BrowseModelTest, PoppingAnEmptyStackStillRefreshesUnlessTold) {
    Insert();
    log.events.clear();
    set->PopFilter(false);
    set->PopFilter(true);
    EXPECT_EQ(log.Joined(), "0:1");
    EXPECT_EQ(set->GetFilterKeyElement(), MetadataInfo::kElementNone);
    EXPECT_TRUE(set->HasEmptyFilterValue());
}

TEST_F(BrowseModelTest, CoversLeavingTheWindowGoToTheVault) {
    Insert();
    set->AcquireVault();
    if (!set->IsVaultAcquired()) GTEST_SKIP() << "no media-cache pool in this run";
    set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", false);
    ASSERT_EQ(WaitForItem(0), 2);
    const MediaItem* item = nullptr;
    ASSERT_EQ(set->GetMediaItem(0, &item), 2);
    // Copied into a string, because the refresh on the next line takes the item out of the window
    // and its own text can no longer be relied on.
    const std::string path = item->GetArchivePath();
    // A refresh with an unchanged card still empties the window, and the loaded cover passes to
    // the vault under its archive path. Releasing the vault drops the entry again.
    set->Refresh(MediaLoadedSet::kUnchanged, false, false);
    EXPECT_TRUE(set->GetVault().HasEntry(path.c_str()));
    set->ReleaseVault();
    EXPECT_FALSE(set->GetVault().HasEntry(path.c_str()));
}

TEST_F(BrowseModelTest, TheCarouselsCoverRowsAreTheLoadedComicsCoversWithTheirNames) {
    Insert();
    // The pool is static and shared with the rest of the process, so the old value is kept here
    // and put back after the block below.
    const Memory::MemoryPoolID kept = UiSystem::UiPoolFinder::s_pool;
    Memory::MemoryPoolID rows;  // the UI's pool: the rows come from the system pool here
    ASSERT_TRUE(MemManager::ms_pSingleton &&
                rows.SetPool(MemManager::ms_pSingleton->GetSystemPool()));
    UiSystem::UiPoolFinder::s_pool = rows;
    {
        // Lives only within this block, so it is destroyed while the substitute pool is still set.
        MediaItemCoverDataSource covers;
        covers.Init();
        set->PushFilter(MetadataInfo::kElementType, "metadata_doctype_All", false);
        // The row count comes from the list, not from what is loaded: it is five before the first
        // cover has arrived.
        EXPECT_EQ(covers.GetNumRows(), 5);
        for (int row = 0; row < kComics; ++row) {
            SCOPED_TRACE(row);
            TexturePtr cover;
            const MetadataInfo* record = nullptr;
            ASSERT_EQ(WaitForItem(row, &record, &cover), 2);
            // Read only after the wait: the row must show the same texture object as the model's
            // item, which exists once the load has completed. The data source hands out untyped
            // rows, hence the cast.
            const auto* shown = static_cast<const CoverDataRow*>(covers.GetRowDataVoid(row));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->texture.Get(), cover.Get());
            EXPECT_EQ(unsigned(shown->sdWidth), record->GetThumbImageWidth("cover_sd"));
            EXPECT_GT(shown->sdWidth, 0);
            EXPECT_EQ(shown->sdHeight, 256);
            EXPECT_EQ(DisplayName(*record), kShelf[row]) << "the name the carousel labels show";
        }
    }
    UiSystem::UiPoolFinder::s_pool = kept;
}

// The filters over the media manager's own filter state.
class FilterTest : public BrowseModelTest {
protected:
    void SetUp() override {
        BrowseModelTest::SetUp();
        Insert();
    }
    // The filters take their conditions back and free their pool while the engine still runs.
    void TearDown() override {
        owned.reset();
        BrowseModelTest::TearDown();
    }
    // Created with the fixture, before SetUp has made the media manager, and released in TearDown
    // while the manager still exists. It must stay above the reference that is bound to it.
    std::unique_ptr<FilterStack> owned = std::make_unique<FilterStack>();
    // Valid only in test bodies: TearDown destroys the stack it refers to.
    FilterStack& stack = *owned;
};

// -99 marks a count that was not written. Ten pushes report the number of items, the eleventh
// leaves -99, and ten pops then empty the stack, which shows that the eleventh was not stored
// either. An empty stack counts -1, so it cannot be mistaken for a filter that matches nothing.
TEST_F(FilterTest, TenFiltersAtMostAndAnEmptyStackCountsMinusOne) {
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        int count = -99;
        stack.PushFilter(MetadataInfo::kElementUnread, "UN", &count);
        EXPECT_EQ(count, i < 10 ? media->GetNumItems() : -99) << "the eleventh is ignored";
    }
    for (int i = 0; i < 10; ++i) stack.PopFilter();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetNumFilteredItems(), -1);
    stack.PopFilter();
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(FilterTest, EachElementPushesAndTakesBackItsCondition) {
    const unsigned comics = MetadataInfo::GetTypeFlagByTag("metadata_doctype_Comics");
    const unsigned horror = MetadataInfo::GetGenreFlagByTag("metadata_genre_Horror");
    // No series filter is -1, since 0 is a usable series number: "2" gives 2, and "x7", which does
    // not start with a digit, gives 0. Unread has an empty value and is still of the virtual kind,
    // so the element decides before the value does.
    const struct {
        const char* name;
        MetadataInfo::Element element;
        const char* value;
        unsigned type, genre;  // the media manager's filters while pushed
        int series;
        bool publisher;
        int kind;
    } rows[] = {
        {"recently added", MetadataInfo::kElementRecentlyAdded, "RA", 0,
         MetadataInfo::kGenreRecentlyAdded, -1, false, Filter::kKindVirtual},
        {"unread", MetadataInfo::kElementUnread, "", 0, MetadataInfo::kGenreUnread, -1, false,
         Filter::kKindVirtual},
        {"types listed", MetadataInfo::kElementType, "", 0, 0, -1, false, Filter::kKindEmptyValue},
        {"a type", MetadataInfo::kElementType, "metadata_doctype_Comics", comics, 0, -1, false,
         Filter::kKindValue},
        {"a genre", MetadataInfo::kElementGenre, "metadata_genre_Horror", 0, horror, -1, false,
         Filter::kKindValue},
        {"a series", MetadataInfo::kElementSeries, "2", 0, 0, 2, false, Filter::kKindValue},
        {"a series that is no number", MetadataInfo::kElementSeries, "x7", 0, 0, 0, false,
         Filter::kKindValue},
        {"a publisher", MetadataInfo::kElementPublisher, "Harbour Press", 0, 0, -1, true,
         Filter::kKindValue},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.element == MetadataInfo::kElementSeries) media->UpdateSeriesList();
        stack.PushFilter(row.element, row.value, nullptr);
        ASSERT_NE(stack.GetTop(), nullptr);
        EXPECT_EQ(int(stack.GetTop()->GetKind()), row.kind);
        EXPECT_EQ(media->GetFilterType(), row.type);
        EXPECT_EQ(media->GetFilterGenre(), row.genre);
        EXPECT_EQ(media->GetFilterSeries(), row.series);
        EXPECT_EQ(media->GetFilterPublisher() != nullptr, row.publisher);
        // Each row depends on this pop: a condition left behind in the media manager would show up
        // in the next row's checks.
        stack.PopFilter();
        EXPECT_EQ(media->GetFilterType(), 0u) << "taken back";
        EXPECT_EQ(media->GetFilterGenre(), 0u);
        EXPECT_EQ(media->GetFilterSeries(), -1);
        EXPECT_EQ(media->GetFilterPublisher(), nullptr);
    }
}

TEST_F(FilterTest, EmptyValuesCountTheValuesAndCopiesPushAgain) {
    // The table is filled before any push, when the publisher and series counts cannot be relied
    // on yet. -3 marks those two rows, and the loop asks the media manager for their counts after
    // the push.
    const struct {
        MetadataInfo::Element element;
        int expected;
    } rows[] = {{MetadataInfo::kElementType, media->GetNumTypes()},
                {MetadataInfo::kElementGenre, media->GetNumGenres()},
                {MetadataInfo::kElementPublisher, -3},
                {MetadataInfo::kElementSeries, -3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.element));
        int count = -99;
        stack.PushFilter(row.element, "", &count);
        const int expected = row.expected != -3 ? row.expected
                             : row.element == MetadataInfo::kElementSeries
                                 ? media->GetNumSeries()
                                 : media->GetNumPublishers();
        EXPECT_EQ(count, expected);
        // Keeps two zeros from passing as agreement.
        EXPECT_GT(count, 0);
        stack.ClearFilter();
    }
    stack.PushFilter(MetadataInfo::kElementType, "metadata_doctype_Comics", nullptr);
    stack.PushFilter(MetadataInfo::kElementGenre, "metadata_genre_Horror", nullptr);
    // A copy made by assignment must hold the same filters in the same order, so the genre is on
    // top again and the count is equal. It is released before the stack it was copied from.
    auto copy = std::make_unique<FilterStack>();
    *copy = stack;
    ASSERT_NE(copy->GetTop(), nullptr);
    EXPECT_EQ(copy->GetTop()->GetElement(), MetadataInfo::kElementGenre);
    EXPECT_EQ(copy->GetNumFilteredItems(), stack.GetNumFilteredItems());
    copy.reset();
}

}  // namespace
