// The bookmark list: grouping by path, lookups by group and in position order, removal and
// the last access, bookmarks of a reader's position, and "BKMKDATA.DAT" through save data:
// round trip, the checks of a loaded file and a save cut short.
#include <kiv/testing.h>

#include <thread>

#include "App/BookmarkManager.h"
#include "App/SaveDataSerialiser.h"
#include "Comic/Reader.h"
#include "app_fixture.h"
#include "save_bookmarks.h"

namespace {

using apptest::SaveFixture;

// Clears the whole position before setting the two fields by which the tests tell positions apart.
MediaPosition At(uint32_t spread, int32_t anim = 0) {
    MediaPosition position;
    position.ClearData();
    position.spreadIndex = spread;
    position.animIndex = anim;
    return position;
}

// The archive name is the same for each bookmark, so tests tell them apart by path, spread and
// animation step. The spread goes in twice, inside the position and as a page argument.
Bookmark Make(const char* path, uint32_t spread = 0, int32_t anim = 0) {
    Bookmark bookmark;
    bookmark.Init(path, "c.lodex", 1, 0, 0, At(spread, anim), false, spread, 1);
    return bookmark;
}

// A manager with its data block but no save data behind it.
class BookmarkTest : public ::testing::Test {
protected:
    void SetUp() override { manager.SetSduData(nullptr, ResourcePtr(), ResourcePtr()); }
    // Turns a missing bookmark into "(none)", so a wrong lookup fails a comparison instead of
    // reading through null.
    std::string PathOf(int media, int index) {
        const Bookmark* bookmark = manager.GetBookmark(media, index);
        return bookmark ? bookmark->path : "(none)";
    }
    BookmarkManager manager;
};

TEST_F(BookmarkTest, GroupsArePathOrderedAndTheNewestBookmarkOfAGroupComesFirst) {
    // With -1 TrawlBookmarks counts the groups; with a group number it gives the index of that
    // group's first record, or -1 if there is no such group.
    EXPECT_EQ(manager.TrawlBookmarks(-1), 0);
    EXPECT_EQ(manager.TrawlBookmarks(0), -1);
    // B, then a (case-insensitive: a < B) in front of it, then B again: its group's first.
    EXPECT_EQ(manager.Add(Make("comics/B", 1)), 0);
    // Add returns the bookmark's group, not its record: "a" goes in front and becomes group 0,
    // which moves B to group 1.
    EXPECT_EQ(manager.Add(Make("comics/a", 2)), 0);
    EXPECT_EQ(manager.Add(Make("comics/B", 3)), 1);
    // Adding also makes the new bookmark's group the last accessed one.
    EXPECT_EQ(manager.GetLastAccessed(), 1);
    EXPECT_EQ(manager.TrawlBookmarks(-1), 2);
    // The records now read a(2), B(3), B(1), so group 1 starts at record 1.
    EXPECT_EQ(manager.TrawlBookmarks(1), 1);
    EXPECT_EQ(manager.TrawlBookmarks(2), -1);
    EXPECT_EQ(manager.GetNumBookmarksForMediaItem(0), 1);
    EXPECT_EQ(manager.GetNumBookmarksForMediaItem(5), 0);
    EXPECT_EQ(manager.GetBookmark(0, 1), nullptr);  // a later group is not this group's
    ASSERT_EQ(manager.GetNumBookmarksForMediaItem(1), 2);
    EXPECT_EQ(manager.GetBookmark(1, 0)->position.spreadIndex, 3u);
    EXPECT_EQ(manager.GetBookmark(1, 1)->position.spreadIndex, 1u);
    EXPECT_EQ(manager.GetBookmark(1, 2), nullptr);
    int media = -1;
    // The lookup goes by the hash of the path. The group is written through the optional second
    // argument, which the next lookup leaves out.
    EXPECT_TRUE(manager.BookmarkExistsForMediaItem(FwHashedString("comics/B").GetHash(), &media));
    EXPECT_EQ(media, 1);
    EXPECT_FALSE(manager.BookmarkExistsForMediaItem(FwHashedString("comics/C").GetHash()));
    // A path after every group starts a new last group.
    EXPECT_EQ(manager.Add(Make("comics/C")), 2);
    // The -1 that means "count" to TrawlBookmarks is no group here and finds nothing.
    EXPECT_EQ(manager.GetBookmark(-1, 0), nullptr);
}

TEST_F(BookmarkTest, ThePositionOrderSortsBySpreadThenAnimationStep) {
    // Added in an order that is neither sorted nor reversed, with two bookmarks on spread 1, so
    // that the animation step has to decide between them.
    for (auto [spread, anim] : {std::pair{4u, 0}, {1u, 7}, {1u, 2}, {9u, 0}})
        manager.Add(Make("comics/X", spread, anim));
    std::vector<std::pair<uint32_t, int32_t>> ordered;
    for (int i = 0; i < 4; ++i) {
        const Bookmark* bookmark = manager.GetOrderedBookmark(0, i);
        ASSERT_NE(bookmark, nullptr);
        ordered.emplace_back(bookmark->position.spreadIndex, bookmark->position.animIndex);
    }
    EXPECT_EQ(ordered, (std::vector<std::pair<uint32_t, int32_t>>{{1, 2}, {1, 7}, {4, 0}, {9, 0}}));
    EXPECT_EQ(manager.GetOrderedBookmark(0, 4), nullptr);
    // The switch changes how GetBookmark reads its index, not the records: index 0 is now spread
    // 1, step 2, and after switching back it is spread 9 again, the last one added.
    manager.SetSortByPosition(true);
    EXPECT_EQ(manager.GetBookmark(0, 0)->position.animIndex, 2);
    manager.SetSortByPosition(false);
    EXPECT_EQ(manager.GetBookmark(0, 0)->position.spreadIndex, 9u);  // stored: newest first
}

TEST_F(BookmarkTest, RemovalOverwriteAndTheLastAccess) {
    // The records become A, B(2), B(1), C, in three groups.
    manager.Add(Make("comics/A"));
    manager.Add(Make("comics/B", 1));
    manager.Add(Make("comics/B", 2));
    manager.Add(Make("comics/C"));
    // Index 1 of group 1 is the older B, spread 1. Overwrite keeps its place, returns the group
    // and makes this bookmark the last accessed.
    EXPECT_EQ(manager.Overwrite(1, 1, Make("comics/B", 5)), 1);
    EXPECT_EQ(manager.GetBookmark(1, 1)->position.spreadIndex, 5u);
    int last = -1;
    EXPECT_EQ(manager.GetLastAccessed(&last), 1);
    EXPECT_EQ(last, 1);
    // There are groups 0 to 2 only; Overwrite doesn't append a new one.
    EXPECT_EQ(manager.Overwrite(3, 0, Make("comics/D")), -1);

    // Not the group's last: the last access stays; the group's last or only one: 0, 0.
    manager.SetLastAccessed(2, 0);
    // Takes B(2) out of a group of two, so the group stays, no group number shifts and the last
    // access to group 2 still holds.
    EXPECT_TRUE(manager.RemoveBookmark(1, 0));
    EXPECT_EQ(manager.GetLastAccessed(), 2);
    manager.SetLastAccessed(2, 0);
    // A was its group's only bookmark, so the group vanishes and the numbers behind it shift; the
    // last access goes back to 0, 0 although it pointed at C.
    EXPECT_TRUE(manager.RemoveBookmark(0, 0));
    EXPECT_EQ(manager.GetLastAccessed(&last), 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(PathOf(0, 0), "comics/B");  // the later groups move down
    EXPECT_EQ(PathOf(1, 0), "comics/C");
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetData()->records[2].format, -1);  // the freed record is cleared

    EXPECT_FALSE(manager.RemoveBookmark(5, 0));
    // Group 0 holds just one B. Record 1 exists but belongs to C, so the index must be checked
    // against the group and not the list.
    EXPECT_FALSE(manager.RemoveBookmark(0, 1));
    EXPECT_FALSE(manager.RemoveBookmark(2));
    EXPECT_FALSE(manager.RemoveBookmark(-1));
}

TEST_F(BookmarkTest, TheTwoHundredAndFirstBookmarkIsRefusedAndLongTextsAreCut) {
    // Each path is different, so the limit is reached with 200 groups of one bookmark.
    for (int i = 0; i < BookmarkManager::kMaxBookmarks; ++i)
        ASSERT_GE(manager.Add(Make(("comics/" + std::to_string(i)).c_str())), 0);
    EXPECT_EQ(manager.Add(Make("comics/more")), -1);
    EXPECT_EQ(manager.GetCount(), 200);

    Bookmark bookmark;
    // Both texts are longer than their fields: 700 characters are cut to 599 and 100 to 79, which
    // leaves room for the terminator in 600 and 80 bytes.
    const std::string path(700, 'p'), name(100, 'n');
    bookmark.Init(path.c_str(), name.c_str(), 2, 18, 7, At(3), true, 4, 2);
    EXPECT_EQ(std::string(bookmark.path), path.substr(0, 599));
    EXPECT_EQ(std::string(bookmark.archiveName), name.substr(0, 79));
    // The key is the hash of the path as stored, after the cut, so it agrees with a key computed
    // again from the record.
    EXPECT_EQ(bookmark.mediaKey, FwHashedString(path.substr(0, 599).c_str()).GetHash());
    EXPECT_NE(bookmark.created.m_year, 0);
}

// A reader that reports a fixed position and page information.
class PositionReader : public Reader {
public:
    // Without positions the reader reports no capability at all, which is how the test gets a
    // reader that can't be bookmarked.
    PositionReader(MediaItem& item, bool positions, bool cover, unsigned first, unsigned count)
        : Reader(positions ? static_cast<unsigned>(kPositions) : 0u, item, nullptr, nullptr),
          m_cover(cover),
          m_first(first),
          m_count(count) {
        // Set by hand because the test never runs the reader's initialisation.
        SetInitialised(true);
    }

protected:
    int DoInitialise(char const*, MediaPosition const*) override { return 0; }
    bool DoTerminate() override { return true; }
    int DoUpdate() override { return 0; }
    int DoHandleInput() override { return 0; }
    int DoRender() override { return 0; }
    // The fixed animation step 3 lets the test see that the whole position is taken over, not just
    // the spread.
    bool DoGetCurrentPosition(MediaPosition& position) const override {
        position = At(m_first, 3);
        return true;
    }
    unsigned DoGetMaxPositionIndex() const override { return 10; }
    unsigned DoGetNumPages() const override { return 10; }
    void DoGetCurrentPositionPageInfo(bool& isCover, unsigned& first,
                                      unsigned& count) const override {
        isCover = m_cover;
        first = m_first;
        count = m_count;
    }
    unsigned DoGetNumCovers() const override { return 1; }
    int DoCountCurrentCoverIndex() const override { return m_cover ? 0 : -1; }

private:
    bool m_cover;
    unsigned m_first, m_count;
};

TEST_F(BookmarkTest, ABookmarkOfTheReadersPositionStoresItsPagesAndReplacesTheAddressedOne) {
    // Declared before the readers, which are built on it, so it outlives them.
    MediaItem item;
    PositionReader spread(item, true, false, 6, 2), cover(item, true, true, 1, 1),
        noPositions(item, false, false, 0, 1);
    // The final pair addresses the bookmark to replace; -1, -1 addresses none, so a new one is
    // added and its group 0 returned.
    EXPECT_EQ(
        manager.AddBookmarkToListForCurrentState("comics/A", "A.lodex", 9, &spread, 1, 12, -1, -1),
        0);
    const Bookmark* made = manager.GetBookmark(0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->archiveName, "A.lodex");
    EXPECT_EQ(made->launchDataId, 9u);
    EXPECT_EQ(made->ageRating, 12u);
    EXPECT_EQ(made->format, 1);
    EXPECT_EQ(made->position.animIndex, 3);
    // Starts with values that differ from the expected false, 6, 2, so an output left unwritten
    // would show.
    bool isCover = true;
    uint32_t first = 0, count = 0;
    made->GetSpreadPageNumbers(isCover, first, count);
    EXPECT_EQ(std::tuple(isCover, first, count), std::tuple(false, 6u, 2u));

    // Addresses bookmark 0 of group 0: the cover takes the place of the spread and the count stays
    // 1.
    EXPECT_EQ(
        manager.AddBookmarkToListForCurrentState("comics/A", "A.lodex", 9, &cover, 1, 12, 0, 0), 0);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetBookmark(0, 0)->isCover, 1);
    EXPECT_EQ(manager.GetBookmark(0, 0)->firstPage, 1u);
    // Group 0 has no bookmark 1, and an address that isn't found is refused rather than added.
    EXPECT_EQ(
        manager.AddBookmarkToListForCurrentState("comics/A", "A.lodex", 9, &cover, 1, 12, 0, 1),
        -1);
    EXPECT_EQ(manager.AddBookmarkToListForCurrentState("comics/A", "A.lodex", 9, &noPositions, 1,
                                                       12, -1, -1),
              -1);
    EXPECT_EQ(
        manager.AddBookmarkToListForCurrentState("comics/A", "A.lodex", 9, nullptr, 1, 12, -1, -1),
        -1);
    // None of the three refusals, for the address, the reader without positions and the null
    // reader, has touched the list.
    EXPECT_EQ(manager.GetCount(), 1);
}

// The bookmark file through the save-data handler on this test's run root.
class BookmarkFileTest : public SaveFixture {
protected:
    // The base set-up has to run first, as the handler and the icon come from it.
    void SetUp() override {
        SaveFixture::SetUp();
        manager = std::make_unique<BookmarkManager>();
        manager->SetSduData(handler, icon, ResourcePtr());
        manager->RegisterLoadCb(Heard, this);
    }
    void TearDown() override {
        // The manager was bound to the base fixture's handler, so it goes before the base tears
        // down.
        manager.reset();
        SaveFixture::TearDown();
    }
    // A plain function pointer with the fixture as its context. heardOnMain stays false once a
    // call has come from another thread, so one wrong call can't be hidden by later good ones.
    static void Heard(int count, void* self) {
        auto* test = static_cast<BookmarkFileTest*>(self);
        test->heard.push_back(count);
        test->heardOnMain = test->heardOnMain && std::this_thread::get_id() == test->mainThread;
    }
    // Loads the stored file as the Viewer does at start; a load-error dialog is cancelled.
    bool LoadStored() {
        // Forgets earlier reports, so what a test reads afterwards comes from this load.
        heard.clear();
        manager->Load();
        // Each round first cancels an open dialog, which would otherwise hold up a failed load,
        // and then lets Update move the manager on.
        return Pump([&] {
            CancelDialog();
            manager->Update();
            return manager->IsLoadComplete();
        });
    }
    void StoreFile(const kivsave::Bytes& bytes) {
        WriteStore(BookmarkManager::kUserId, BookmarkManager::kFileName,
                   std::string(bytes.begin(), bytes.end()));
    }
    // Does nothing while no dialog waits, so a pump can call it every round.
    void CancelDialog() {
        if (handler->IsDialogAwaitingAnswer())
            G(SduHandler::kDialogRoot)->HandoffEvent(nullptr, UiSystem::kActionCancel);
    }
    // Save only starts the work. If it is refused the pump is skipped and the result is false at
    // once.
    bool SaveNow() {
        return manager->Save(false) && Pump([&] { return manager->IsSaveComplete(); });
    }

    std::unique_ptr<BookmarkManager> manager;
    std::vector<int> heard;
    // Taken when the fixture is built, on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();
    bool heardOnMain = true;
};

TEST_F(BookmarkFileTest, SavedBookmarksComeBackWithTheExactLayoutAndTheCallbacksOnTheMainThread) {
    // Added against path order, so that the byte checks below also prove the file holds the
    // records sorted.
    manager->Add(Make("comics/B", 4));
    manager->Add(Make("comics/A", 2));
    ASSERT_TRUE(SaveNow());
    const std::string stored = ReadStore("BKMK", "BKMKDATA.DAT");
    // The records start at byte 8, and 200 of 768 bytes end at 8 + 153600 = 153608, where the
    // count stands. The count and what follows it fill the last 780 bytes, which makes 154388.
    ASSERT_EQ(stored.size(), 154388u);
    EXPECT_EQ(stored.substr(0, 4), "BKMK");
    EXPECT_EQ(kivsave::ReadWord(reinterpret_cast<const uint8_t*>(stored.data()) + 4), 0x3F333333u);
    EXPECT_EQ(kivsave::ReadWord(reinterpret_cast<const uint8_t*>(stored.data()) + 153608), 2u);
    // Nine characters, to take in the terminator after "comics/A". The path is the record's first
    // field, so the next path lies 768 bytes on.
    EXPECT_EQ(stored.substr(8, 9), std::string("comics/A", 9));
    EXPECT_EQ(stored.substr(8 + 768, 9), std::string("comics/B", 9));

    // A fresh manager has nothing left in memory from the save, so what it returns must have come
    // from the file.
    manager = std::make_unique<BookmarkManager>();
    manager->SetSduData(handler, icon, ResourcePtr());
    manager->RegisterLoadCb(Heard, this);
    ASSERT_TRUE(LoadStored());
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_TRUE(heardOnMain);
    EXPECT_STREQ(manager->GetBookmark(0, 0)->path, "comics/A");
    EXPECT_EQ(manager->GetBookmark(1, 0)->position.spreadIndex, 4u);
}

TEST_F(BookmarkFileTest, ALoadedFileIsCheckedBeforeItsBookmarksAreUsed) {
    using kivsave::BookmarkRecord;
    const std::vector<BookmarkRecord> two = {{"comics/A", "A.lodex"}, {"comics/B", "B.lodex"}};
    // Exactly as long as the archive name field, so it leaves no room for a terminator; the 600
    // characters of the path do the same to theirs.
    const std::string longName(80, 'n');
    struct Case {
        const char* what;
        kivsave::Bytes bytes;
        std::vector<std::string> archives;  // the bookmarks in use afterwards
    };
    // Two kinds of outcome: a wrong version, magic, count or size empties the whole list, while an
    // archive name with a folder part, a device, a dot name or a backslash drops its own record
    // and keeps the others.
    const std::vector<Case> cases = {
        {"as written", kivsave::BuildBookmarks(two), {"A.lodex", "B.lodex"}},
        {"version 0.75", kivsave::BuildBookmarks(two, 0x3F400000), {}},
        {"foreign magic",
         kivsave::BuildBookmarks(two, kivsave::kBookmarkVersion07, -1, "BKMX"),
         {}},
        {"count 250", kivsave::BuildBookmarks(two, kivsave::kBookmarkVersion07, 250), {}},
        {"count -1",
         kivsave::BuildBookmarks(two, kivsave::kBookmarkVersion07, -1 & 0xFFFFFFFF),
         {}},
        {"one byte short",
         [&] {
             // The size must match exactly: a file lacking just its last byte is refused whole,
             // although both records in it are intact.
             auto b = kivsave::BuildBookmarks(two);
             b.pop_back();
             return b;
         }(),
         {}},
        {"a folder part",
         kivsave::BuildBookmarks({{"comics/A", "../A.lodex"}, {"comics/B", "B.lodex"}}),
         {"B.lodex"}},
        {"a device", kivsave::BuildBookmarks({{"comics/A", "host0:A.lodex"}}), {}},
        {"a dot", kivsave::BuildBookmarks({{"comics/A", ".."}, {"comics/B", "x\\y"}}), {}},
        {"unterminated",
         kivsave::BuildBookmarks({{std::string(600, 'p'), longName}}),
         {longName.substr(0, 79)}},
    };
    // The same manager runs through the cases, so a refused file must also clear what the case
    // before it loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFile(c.bytes);
        ASSERT_TRUE(LoadStored());
        // The callback comes once per load, also for a refused file, and reports the bookmarks
        // left after the checks.
        EXPECT_EQ(heard, std::vector<int>{int(c.archives.size())});
        std::vector<std::string> archives;
        for (int i = 0; i < manager->GetCount(); ++i)
            archives.emplace_back(manager->GetData()->records[i].archiveName);
        EXPECT_EQ(archives, c.archives);
        // Holds after a refused file too: the block in memory goes back to the right magic and
        // version, so a later save doesn't write the bad ones out.
        EXPECT_EQ(std::string(manager->GetData()->header, 4), "BKMK");
        EXPECT_EQ(manager->GetData()->version, BookmarkManager::kVersion);
        // Shows that the loaded path was given a terminator inside its 600 bytes; strnlen would
        // return 600 without one.
        if (manager->GetCount() > 0) {
            EXPECT_LT(strnlen(manager->GetData()->records[0].path, 600), 600u);
        }
    }
    // A missing file is an empty list too.
    std::filesystem::remove(Store() / "BKMK" / "BKMKDATA.DAT");
    // The load still completes and still calls back, with a count of 0.
    ASSERT_TRUE(LoadStored());
    EXPECT_EQ(heard, std::vector<int>{0});
}

TEST_F(BookmarkFileTest, ASaveCutShortKeepsTheFileOfTheLastSave) {
    manager->Add(Make("comics/A"));
    ASSERT_TRUE(SaveNow());
    const std::string before = ReadStore("BKMK", "BKMKDATA.DAT");
    manager->Add(Make("comics/B"));
    // Set after the first save, so that one reaches the store whole and only the second meets the
    // failure.
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 1000), 0);
    // Returns true because the save has merely started; the failure shows up while pumping, where
    // its dialog has to be cancelled before the save can end.
    ASSERT_TRUE(manager->Save(false));
    EXPECT_TRUE(Pump([&] {
        CancelDialog();
        return manager->IsSaveComplete();
    }));
    // Lifts the write failure, which the save below would otherwise run into as well.
    kivTestFailWritesAfter("savedata0", -1);
    EXPECT_EQ(ReadStore("BKMK", "BKMKDATA.DAT"), before);
    // A busy handler refuses a second save at once.
    ASSERT_TRUE(manager->Save(false));
    // Asked with no pump in between, so the first save is still running.
    EXPECT_FALSE(manager->Save(false));
    // Lets the accepted save finish before the fixture takes the manager and the handler down.
    EXPECT_TRUE(Pump([&] { return manager->IsSaveComplete(); }));
}

// The other binding: the bookmarks as the "BKMK" block of the combined save file.
TEST_F(BookmarkFileTest, BookmarksTravelAsABlockOfTheCombinedSaveFile) {
    // The manager is bound before the serialiser is initialised, and gets its data block by the
    // Update after that. Binding alone loads nothing, hence the count of 0. A failed ASSERT leaves
    // just this lambda, not the test.
    auto bind = [&](SaveDataSerialiser& serialiser, BookmarkManager& bookmarks) {
        bookmarks.SetSduData(&serialiser);
        bookmarks.RegisterLoadCb(Heard, this);
        ASSERT_TRUE(serialiser.Initialise(handler, icon, ResourcePtr()));
        bookmarks.Update();
        ASSERT_NE(bookmarks.GetData(), nullptr);
        EXPECT_EQ(bookmarks.GetCount(), 0);
    };
    {
        // The inner scope destroys this pair before the second is made, so the bookmark can reach
        // the second only through the save file.
        SaveDataSerialiser serialiser;
        BookmarkManager bookmarks;
        bind(serialiser, bookmarks);
        EXPECT_EQ(bookmarks.Add(Make("comics/A", 3)), 0);
        ASSERT_TRUE(bookmarks.Save(false));
        ASSERT_TRUE(Pump([&] { return bookmarks.IsSaveComplete(); }));
    }
    heard.clear();
    SaveDataSerialiser serialiser;
    // Declared after the serialiser it is bound to, so it is destroyed first.
    BookmarkManager bookmarks;
    bind(serialiser, bookmarks);
    // Cleared again after binding, so that the single report expected below is the one from Load.
    heard.clear();
    ASSERT_TRUE(bookmarks.Load());
    ASSERT_TRUE(Pump([&] {
        CancelDialog();
        bookmarks.Update();
        return bookmarks.IsLoadComplete();
    }));
    EXPECT_EQ(heard, std::vector<int>{1});
    ASSERT_NE(bookmarks.GetBookmark(0, 0), nullptr);
    EXPECT_EQ(bookmarks.GetBookmark(0, 0)->position.spreadIndex, 3u);
}

}  // namespace
