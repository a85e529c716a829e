// The media manager over a stored database of the sample comics: lists and counts under the
// filters, items built from records, the next issue per language, reading positions, deletes,
// busy answers, and the check and rebuild tasks it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/MediaItem.h"
#include "App/MediaManager.h"
#include "App/TagOrderTable.h"
#include "App/TaskMediaItemLoad.h"
#include "App/ViewerMediaLibrary.h"
#include "Textures/TextureDecoder.h"
#include "library_run_fixture.h"

namespace {

using librarytest::kDbFolder;
using librarytest::kMediaFolder;
using librarytest::ReadHost;

// Runs a media manager against stored database images and the sample comics. The fixture builds
// the manager; a test then either calls Load, which puts an image into the store and refreshes the
// lists, or starts from LoadDb with nothing stored and lets the check and rebuild tasks fill the
// database. Lists follow the filters pushed before they are updated, and items are asked for by
// their position in the current list. While a task or the test itself holds the database, counts
// answer -2 and lookups fail, so a test must pump or release before it reads again.
class MediaManagerTest : public librarytest::LibraryRunFixture {
protected:
    void SetUp() override {
        LibraryRunFixture::SetUp();
        // Made after the base SetUp and dropped before the base TearDown, so the manager lives
        // only while the library run around it is up.
        media = std::make_unique<MediaManager>(kMediaFolder, nullptr);
        media->Initialise(kDbFolder, nullptr, ResourcePtr(), ResourcePtr());
        ASSERT_EQ(media->GetStore().GetCapacity(), 1000u);
    }
    void TearDown() override {
        media.reset();
        LibraryRunFixture::TearDown();
    }
    // The image as the save-data load delivers it, then the lists the browse model asks for.
    void Load(const char* image) {
        // The order matters: the load is started, the image is put into the store's buffer, and
        // the callback then reports how many bytes came. The refresh follows, or the lists would
        // be made from what the store held before.
        media->LoadDb();
        DatabaseStoreSdu& target = media->GetStore();
        const std::string bytes = ReadHost(Variant("dbid") / image);
        // An image of another size is not copied, as a longer one would run past the buffer. The
        // callback still gets the image's real size, not the buffer's.
        if (bytes.size() == target.GetBufferSize())
            std::memcpy(target.GetBuffer(), bytes.data(), bytes.size());
        // The callback is static, so the store it has to finish travels as an integer argument.
        DatabaseStoreSdu::LoadCb(int(bytes.size()), reinterpret_cast<intptr_t>(&target));
        media->DoRefresh();
        media->PushFilterType(MetadataInfo::kTypeAll, true);
        media->UpdateCurrentList();
    }
    // The list position of a file name in the current list, or -1.
    int Position(const std::string& file) {
        // Walks the list by building an item for each position, so the answer holds until the list
        // next changes. While the database is held the count is -2, the loop does not run and the
        // answer is -1.
        for (int i = 0; i < media->GetNumItems(); ++i) {
            MediaItem item;
            if (media->GetMedia(unsigned(i), item, nullptr) &&
                std::string(item.GetArchiveName()) == file)
                return i;
        }
        return -1;
    }
    // Gives an item a series, issue and language by hand, with no archive behind it, so a lookup
    // can only go by these three. It returns the caller's own item, which lets the call stand
    // inside an argument list.
    static MediaItem* Catalogued(MediaItem& item, const char* series, int issue,
                                 const char* language) {
        item.SetSeries(series, unsigned(issue));
        item.SetLanguage(language);
        return &item;
    }

    std::unique_ptr<MediaManager> media;
};

TEST_F(MediaManagerTest, CountsAndListsOfAStoredDatabase) {
    Load("DBID.DAT");
    EXPECT_EQ(media->GetTotalNumItems(), 5);
    // With the database free this is 5, not the capacity of 1000 that the same call answers while
    // the database is held.
    EXPECT_EQ(media->GetMaxNumItems(), 5);
    EXPECT_EQ(media->GetNumItems(), 5);
    EXPECT_EQ(media->GetNumUnreadItems(), 2);
    EXPECT_EQ(media->GetNumRecentItems(), 1);
    // Counts the types without the all-types record, which is why the type list below has 4
    // entries and not 3.
    EXPECT_EQ(media->GetNumTypes(), 3);

    // Types: the all-types record first, then by name (the tags stand for their texts here).
    const std::vector<std::pair<std::string, int>> types = {{"metadata_doctype_All", 5},
                                                            {"metadata_doctype_Comics", 3},
                                                            {"metadata_doctype_Graphic novels", 1},
                                                            {"metadata_doctype_Manga", 1}};
    ASSERT_EQ(media->GetTypeListCount(), 4);
    for (unsigned i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(media->GetTypeTag(i), types[i].first);
        EXPECT_EQ(media->GetTypeCount(i), types[i].second);
    }
    EXPECT_STREQ(media->GetFirstTypeTag(), "metadata_doctype_Comics");
    // A position past the list still yields a tag, so the tag alone does not show that the entry
    // exists; the count of -2 does.
    EXPECT_STREQ(media->GetTypeTag(9), "metadata_doctype_Previews");
    EXPECT_EQ(media->GetTypeCount(9), -2);

    const std::vector<std::pair<std::string, int>> genres = {{"metadata_genre_Crime", 2},
                                                             {"metadata_genre_Drama", 1},
                                                             {"metadata_genre_Fantasy", 1},
                                                             {"metadata_genre_Horror", 4}};
    // The genre counts add up to 2 + 1 + 1 + 4 = 8 over five records, so one record can count
    // under several genres.
    ASSERT_EQ(media->GetNumGenres(), 4);
    for (unsigned i = 0; i < genres.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(media->GetGenreTag(i), genres[i].first);
        EXPECT_EQ(media->GetGenreCount(i), genres[i].second);
    }
    EXPECT_STREQ(media->GetGenreTag(60), "metadata_genre_Unclassified");

    media->UpdateSeriesList();
    ASSERT_EQ(media->GetNumSeries(), 3);  // both languages of an issue make one series
    // The three are night_01, night_02 and night_01_fr: the count is of records, not of distinct
    // issues.
    EXPECT_EQ(media->GetSeriesCount(1), 3);
    media->UpdatePublisherList();
    ASSERT_EQ(media->GetNumPublishers(), 2);
    EXPECT_STREQ(media->GetPublisherName(0), "Harbour Press");
    EXPECT_EQ(media->GetPublisherCount(0), 3);
    EXPECT_STREQ(media->GetPublisherName(1), "Quay Books");
    // Unlike types and genres, a publisher past the list gives an empty name.
    EXPECT_STREQ(media->GetPublisherName(2), "");
}

TEST_F(MediaManagerTest, FiltersNarrowTheCurrentList) {
    Load("DBID.DAT");
    media->UpdatePublisherList();
    // These pointers are used through the whole loop below, which updates the series list but does
    // not update the publisher list again.
    const char* const publishers[] = {media->GetPublisherName(0), media->GetPublisherName(1)};
    const struct Row {
        MetadataInfo::TypeFlags type;
        MetadataInfo::GenreFlags genre;
        int publisher;  // index into the publisher list, -1 none
        int series;     // index into the series list, -1 none
        int count;
    } rows[] = {
        {MetadataInfo::kTypeAll, MetadataInfo::kGenreAll, -1, -1, 5},
        {MetadataInfo::kTypeComics, MetadataInfo::kGenreAll, -1, -1, 3},
        {MetadataInfo::kTypeComics, MetadataInfo::kGenreUnread, -1, -1, 2},
        {MetadataInfo::kTypeAll, MetadataInfo::GenreFlags(15), -1, -1, 2},  // crime
        {MetadataInfo::kTypeAll, MetadataInfo::kGenreAll, 1, -1, 2},        // Quay Books
        {MetadataInfo::kTypeAll, MetadataInfo::kGenreAll, -1, 1, 3},        // Night Harbour
        {MetadataInfo::kTypeAll, MetadataInfo::kGenreAll, -1, 3, 0},        // past the list
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.type << "/" << row.genre << "/" << row.publisher << "/" << row.series);
        // Each row sets all four filters, because a filter stays in force until it is replaced:
        // the crime genre of one row would otherwise narrow the rows after it.
        media->PushFilterType(row.type, false);
        media->PushFilterGenre(row.genre, false);
        media->PushPublisher(row.publisher < 0 ? nullptr : publishers[row.publisher]);
        // A series is chosen by its index in this list, so the list is brought up to date under
        // the new type, genre and publisher before the index is pushed.
        media->UpdateSeriesList();
        // -1 lifts the series filter, while an index past the list matches nothing: with three
        // series, index 3 gives 0 items and not all 5.
        media->PushSeries(row.series);
        EXPECT_EQ(media->GetNumItems(), row.count);
        // Room for the longest list there can be, since the number of entries is known only from
        // the call's result.
        unsigned short fetched[MediaManager::kMaxListEntries];
        EXPECT_EQ(int(media->FetchCurrentList(fetched)), row.count);
    }
}

TEST_F(MediaManagerTest, ItemsFromRecordsShowTheirLanguageWhenTheIssueHasAnother) {
    Load("DBID.DAT");
    // The list keeps a language together within a series: the French issue 1 comes after the
    // English issue 2. Both copies of issue 1 are flagged because each has a counterpart in the
    // other language; night_02 exists in one language and is not.
    const std::vector<std::pair<std::string, bool>> expected = {{"harbour_01.lodex", false},
                                                                {"night_01.lodex", true},
                                                                {"night_02.lodex", false},
                                                                {"night_01_fr.lodex", true},
                                                                {"tides.mnb", false}};
    for (unsigned i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        MediaItem item;
        ASSERT_TRUE(media->GetMedia(i, item, nullptr));
        EXPECT_EQ(std::string(item.GetArchivePath()), "comics/" + expected[i].first);
        EXPECT_EQ(bool(item.GetMetadata().m_showLanguage), expected[i].second);
    }
    MediaItem outside;
    // Positions run from 0 to 4 here, so 5 is the first one outside.
    EXPECT_FALSE(media->GetMedia(5, outside, nullptr));
    media->UpdateSeriesList();
    MediaItem series;
    // A series is shown by one of its items: of the three records of Night Harbour it is the
    // English first issue.
    ASSERT_TRUE(media->GetSeries(1, series, nullptr));
    EXPECT_STREQ(series.GetArchiveName(), "night_01.lodex");

    // The items' metadata comes from their archives, which the records name.
    MediaItem night;
    ASSERT_TRUE(media->GetMedia(1, night, nullptr));
    ASSERT_TRUE(night.LoadMetadata());
    EXPECT_EQ(night.GetMetadata().m_seriesNumber, 1);

    TagOrderTable letters;
    EXPECT_TRUE(media->GetTagOrderTable(&letters));
    EXPECT_FALSE(media->GetTagOrderTable(nullptr));
}

TEST_F(MediaManagerTest, TheNextIssueIsOfTheSameSeriesAndLanguage) {
    Load("DBID.DAT");
    // Issue 1 in French has no successor although an English issue 2 exists. Letter case makes no
    // difference in series or language, and an empty language finds the book, which has none:
    // Tides 2 leads to Tides 3.
    const struct Row {
        const char* series;
        int issue;
        const char* language;
        const char* next;  // null: none
    } rows[] = {{"Night Harbour", 1, "en-GB", "night_02.lodex"},
                {"Night Harbour", 1, "fr-FR", nullptr},
                {"Night Harbour", 2, "en-GB", nullptr},
                {"night harbour", 1, "EN-GB", "night_02.lodex"},
                {"Tides", 2, "", "tides.mnb"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.series << " " << row.issue << " " << row.language);
        // Fresh items for each row, so that a result left by one row cannot pass for the next
        // row's.
        MediaItem item, next;
        EXPECT_EQ(media->HasNextIssue(*Catalogued(item, row.series, row.issue, row.language), next,
                                      nullptr),
                  row.next != nullptr);
        if (row.next) {
            EXPECT_STREQ(next.GetArchivePath(), row.next);
        }  // without the folder
    }
}

TEST_F(MediaManagerTest, PositionsNeedTheLaunchTextOfTheItemTheyWereStoredFor) {
    Load("DBID.DAT");
    MediaItem night;
    ASSERT_TRUE(media->GetMedia(1, night, nullptr));
    ASSERT_TRUE(night.LoadMetadata());
    // The pointer comes from night's metadata, so night is neither reset nor loaded again while
    // launch is in use.
    const char* launch = night.GetMetadata().m_launchData;
    ASSERT_STREQ(launch, "comic:night_01.lodex/media1.bin");
    MediaPosition stored;
    // Cleared first, so that the fields not set here hold defined values when the position is
    // stored.
    stored.ClearData();
    stored.spreadIndex = 7;

    media->SetLastPositionInfo(night, nullptr, stored);  // no launch text: nothing stored
    // The launch text goes both ways: null asks for whatever position the item has, and a
    // successful call sets the pointer to the stored text.
    const char* asked = nullptr;
    MediaPosition out;
    EXPECT_FALSE(media->GetLastPositionInfo(night, asked, out));

    media->SetLastPositionInfo(night, launch, stored);
    EXPECT_TRUE(media->GetRegistry().IsDirty());
    // Back to null, so that the text compared below can only have come from the call.
    asked = nullptr;
    ASSERT_TRUE(media->GetLastPositionInfo(night, asked, out));
    EXPECT_STREQ(asked, launch);
    EXPECT_EQ(out.spreadIndex, 7u);
    // The item has a stored position, but a launch text that differs from the stored one is
    // refused.
    asked = "comic:night_01.lodex/other.bin";  // another chapter
    EXPECT_FALSE(media->GetLastPositionInfo(night, asked, out));
    asked = launch;
    EXPECT_TRUE(media->GetLastPositionInfo(night, asked, out));

    // The last-read mark moved from the book to this comic.
    MediaItem last;
    // Storing a position also makes its item the last one read; no separate call is made for the
    // mark.
    ASSERT_TRUE(media->GetLastReadMedia(last, nullptr));
    EXPECT_STREQ(last.GetArchivePath(), "comics/night_01.lodex");
}

// The screens reach stored positions through the front-end manager (opening a comic from the
// library goes on where it was left): it answers from the program's library, under the media
// manager's launch text rules, and with none while the database is not available or no library
// is given.
TEST_F(MediaManagerTest, TheFrontEndManagerAnswersTheStoredPositionsOfTheLibrary) {
    FrontendManager frontend;
    ViewerMediaLibrary library;
    MediaItem night;
    const char* asked = nullptr;
    FrontendReader::Position out;
    frontend.SetLibrary(&library);
    // The library is already set at this point, so the refusal comes from the database, which is
    // not loaded until the next step.
    EXPECT_FALSE(frontend.GetLastPositionInfo(night, asked, out));  // no database yet

    Load("DBID.DAT");
    ASSERT_TRUE(media->GetMedia(1, night, nullptr));
    ASSERT_TRUE(night.LoadMetadata());
    const char* launch = night.GetMetadata().m_launchData;
    // Shows that the image brings no position for this comic, so what the rows find below is the
    // one stored here.
    EXPECT_FALSE(frontend.GetLastPositionInfo(night, launch, out));  // nothing stored yet
    MediaPosition stored;
    stored.ClearData();
    // Three different values, so a mix-up would show: the spread index comes back as index, the
    // kind as detail[0] and the animation index as detail[1].
    stored.kind = MediaPosition::kSpreadOnly;
    stored.spreadIndex = 1;
    stored.animIndex = 3;
    media->SetLastPositionInfo(night, launch, stored);

    struct Row {
        const char* what;
        const char* launch;
        bool found;
    };
    const Row rows[] = {{"the item's own launch text", launch, true},
                        {"no launch text: the stored one", nullptr, true},
                        {"another chapter", "comic:night_01.lodex/other.bin", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set anew for each row, because the call may change the pointer.
        asked = row.launch;
        // Emptied for each row, or the values of an earlier hit could satisfy the checks after a
        // call that filled in nothing.
        out = FrontendReader::Position();
        ASSERT_EQ(frontend.GetLastPositionInfo(night, asked, out), row.found);
        if (!row.found) continue;
        EXPECT_STREQ(asked, launch);
        EXPECT_EQ(out.index, 1u);
        EXPECT_EQ(out.detail[0], unsigned(MediaPosition::kSpreadOnly));
        EXPECT_EQ(out.detail[1], 3u);
    }
    // The same request succeeded in the first row, so the refusal that follows is due to the
    // missing library alone.
    frontend.SetLibrary(nullptr);
    asked = launch;
    EXPECT_FALSE(frontend.GetLastPositionInfo(night, asked, out));
}

TEST_F(MediaManagerTest, ClearingTheLastReadMarkAloneIsNotSaved) {
    Load("DBID.DAT");
    ASSERT_TRUE(media->HasLastReadMedia());
    media->ClearLastReadMedia();
    EXPECT_FALSE(media->HasLastReadMedia());
    // Dropping the mark changes what is shown but does not mark the registry as needing a save;
    // clearing a position, below, does.
    EXPECT_FALSE(media->GetRegistry().IsDirty());
    MediaItem book;
    // The item is described only by series, issue and an empty language, which are those of the
    // stored book.
    media->ClearLastPositionInfo(*Catalogued(book, "Tides", 3, ""));
    EXPECT_TRUE(media->GetRegistry().IsDirty());
    MediaItem none;
    EXPECT_FALSE(media->GetLastReadMedia(none, nullptr));
}

TEST_F(MediaManagerTest, DeletesRemoveFileAndRecordAndRefuseWhatTheyCannotReach) {
    Load("DBID.DAT");
    // Looked up by name for each delete, as positions move up once a record is gone.
    const int night2 = Position("night_02.lodex");
    ASSERT_GE(night2, 0);
    ASSERT_TRUE(media->DeleteMedia(unsigned(night2)));
    EXPECT_FALSE(librarytest::fs::exists(Comics() / "night_02.lodex"));
    EXPECT_EQ(media->GetNumItems(), 4);
    EXPECT_EQ(media->GetTypeListCount(), 3);  // the types themselves until the next refresh
    EXPECT_TRUE(media->IsRefreshPending());
    // The delete only asks for a refresh, and Update carries it out. Three types still have
    // records, so the list returns to 3 + 1 = 4 entries.
    media->Update();
    EXPECT_EQ(media->GetTypeListCount(), 4);

    // A record whose file is gone keeps its record.
    librarytest::fs::remove(Comics() / "harbour_01.lodex");
    EXPECT_FALSE(media->DeleteMedia(unsigned(Position("harbour_01.lodex"))));
    EXPECT_EQ(media->GetNumItems(), 4);
    EXPECT_FALSE(media->DeleteMedia(99));

    // DeleteSeries takes an index into the series list, so the list is updated after the deletes
    // above.
    media->UpdateSeriesList();
    ASSERT_TRUE(media->DeleteSeries(1));  // what is left of Night Harbour
    EXPECT_FALSE(librarytest::fs::exists(Comics() / "night_01.lodex"));
    EXPECT_FALSE(librarytest::fs::exists(Comics() / "night_01_fr.lodex"));
    // Harbour Lights and Tides remain. The first still counts although its file is gone, since its
    // record was kept.
    EXPECT_EQ(media->GetNumSeries(), 2);
    EXPECT_TRUE(librarytest::fs::exists(Comics() / "tides.mnb"));
}

TEST_F(MediaManagerTest, RecordsNamingAnotherFolderAreNeverDeleted) {
    // Outside the comics folder, where "../harbour_01.lodex" would point.
    std::ofstream(host / "harbour_01.lodex") << "keep";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before anything is loaded.
    Load("parent-names.DAT");
    EXPECT_EQ(media->GetTotalNumItems(), 3);
    for (unsigned record = 0; record < 2; ++record) EXPECT_FALSE(media->DeleteDbEntry(record));
    for (int i = 0; i < media->GetNumItems(); ++i) {
        MediaItem item;
        ASSERT_TRUE(media->GetMedia(unsigned(i), item, nullptr));
        EXPECT_EQ(std::string(item.GetArchiveName()).find('/'), std::string::npos);
    }
    // Compares the content and not just the presence, so a file that was replaced would be noticed
    // too.
    EXPECT_EQ(ReadHost(host / "harbour_01.lodex"), "keep");
    librarytest::fs::remove(host / "harbour_01.lodex");
}

TEST_F(MediaManagerTest, APathThatDoesNotFitNamesNoItemAndDeletesNothing) {
    // A media folder so long that "%s/%s" with a record's name would be cut to another file.
    const std::string folder(1015, 'c');
    // Reset first, because a plain assignment would build the new manager while the old one still
    // exists.
    media.reset();
    media = std::make_unique<MediaManager>(folder.c_str(), nullptr);
    media->Initialise(kDbFolder, nullptr, ResourcePtr(), ResourcePtr());
    Load("DBID.DAT");
    // The records themselves load and are listed as usual; it is the building of a path from one
    // that fails below.
    ASSERT_EQ(media->GetNumItems(), 5);
    MediaItem item;
    EXPECT_FALSE(media->GetMedia(0, item, nullptr));
    EXPECT_FALSE(media->GetLastReadMedia(item, nullptr));
    EXPECT_FALSE(media->DeleteMedia(0));
    EXPECT_EQ(media->GetTotalNumItems(), 5);
}

TEST_F(MediaManagerTest, DamagedImagesLeaveAnEmptyOrMendedDatabase) {
    const std::pair<const char*, int> rows[] = {
        {"DBID.DAT", 5}, {"other-capacity.DAT", 0}, {"wrong-version.DAT", 0}, {"count-over.DAT", 0},
        {"cut.DAT", 0},  {"unterminated.DAT", 5},   {"parent-names.DAT", 3}};
    for (const auto& [image, valid] : rows) {
        SCOPED_TRACE(image);
        // One manager takes all the images in turn, so a 0 after the first row's 5 also shows that
        // a refused image does not leave the former records in place.
        Load(image);
        EXPECT_EQ(media->GetTotalNumItems(), valid);
        for (int i = 0; i < media->GetNumItems(); ++i) {
            MediaItem item;
            ASSERT_TRUE(media->GetMedia(unsigned(i), item, nullptr));
            // The length can only be taken if the name is terminated, which is the point for the
            // unterminated image: at most 79 characters and the end.
            EXPECT_LT(std::strlen(item.GetArchiveName()), 80u);
        }
    }
}

TEST_F(MediaManagerTest, ABusyDatabaseAnswersAtOnceAndWaitingCallsFailFast) {
    Load("DBID.DAT");
    // Done while the database is free, so that the series list is already there when DeleteSeries
    // is tried under the lock.
    media->UpdateSeriesList();
    media->AcquireDb();
    EXPECT_FALSE(media->IsDbAvailable());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(media->GetNumItems(), -2);
    EXPECT_EQ(media->GetTotalNumItems(), -2);
    EXPECT_EQ(media->GetNumUnreadItems(), -2);
    // The one count here that does not answer -2: it falls back to the capacity.
    EXPECT_EQ(media->GetMaxNumItems(), 1000);
    EXPECT_EQ(media->GetTypeCount(0), -2);
    EXPECT_STREQ(media->GetTypeTag(0), "");
    EXPECT_STREQ(media->GetGenreTag(0), "");
    EXPECT_STREQ(media->GetPublisherName(0), "");
    MediaItem item, next;
    EXPECT_FALSE(media->GetMedia(0, item, nullptr));
    EXPECT_FALSE(media->HasLastReadMedia());
    EXPECT_FALSE(media->DeleteMedia(0));
    EXPECT_FALSE(media->DeleteSeries(0));
    TagOrderTable letters;
    EXPECT_FALSE(media->GetSeriesTagOrderTable(&letters));
    // The lock is this thread's own: the calls that would wait give up instead.
    EXPECT_FALSE(
        media->HasNextIssue(*Catalogued(item, "Night Harbour", 1, "en-GB"), next, nullptr));
    // The item still carries Night Harbour 1 in en-GB from the call before, an issue the database
    // has, so the refusal comes from the lock and not from a missing record.
    EXPECT_FALSE(media->FindMedia(item));
    // This call returns nothing; whether it left the record alone is seen from the unread count
    // after the release.
    media->RemoveFromUnreadList(item);
    EXPECT_EQ(media->RequestCheckDb(nullptr), 0u);
    EXPECT_EQ(media->RequestUpdateDb(5, nullptr, false, false), nullptr);
    // One limit for all the calls since the lock was taken, so none of them may sit out a long
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    media->ReleaseDb();
    EXPECT_EQ(media->GetNumItems(), 5);
    EXPECT_EQ(media->GetNumUnreadItems(), 2);  // the unread mark was not cleared while busy
}

// Serves both task kinds through one object, with the overload chosen by the task's type.
// Availability is read inside the callback, since after Pump returns it would no longer tell
// whether the manager was told before the observer. The result starts at -9 so that it cannot be
// taken for the 0 of a successful run.
class RecordingObserver : public Task<TaskDbCheck>::Observer, public Task<TaskDbUpdate>::Observer {
public:
    explicit RecordingObserver(MediaManager& media) : m_media(media) {}
    void OnComplete(const TaskDbCheck& task) override {
        availableWhenTold = m_media.IsDbAvailable();
        changed = task.GetChangedCount();
        found = task.GetFoundCount();
        ++checks;
    }
    void OnComplete(const TaskDbUpdate& task) override {
        availableWhenTold = m_media.IsDbAvailable();
        result = task.GetResult();
        ++updates;
    }
    bool availableWhenTold = false;
    unsigned changed = 0, found = 0;
    int result = -9, checks = 0, updates = 0;

private:
    MediaManager& m_media;
};

TEST_F(MediaManagerTest, TasksHoldTheDatabaseFromRequestToCompletion) {
    media->LoadDb();  // nothing stored: an empty database
    RecordingObserver observer(*media);
    ASSERT_NE(media->RequestCheckDb(&observer), 0u);
    // The request alone takes the database, before the task has done any work, so readers are
    // turned away from here on.
    EXPECT_EQ(media->GetNumItems(), -2);  // until the main loop completes the task
    ASSERT_TRUE(Pump([&] { return observer.checks == 1; }));
    EXPECT_TRUE(observer.availableWhenTold);  // the manager heard it first
    EXPECT_EQ(observer.found, 5u);
    // Found and changed are equal because the database is empty and each of the five files is new
    // to it.
    EXPECT_EQ(observer.changed, 5u);
    EXPECT_EQ(media->GetTaskPending(), 0u);

    // The check must have completed first: its count is handed to the rebuild, and the database is
    // free again only then.
    TaskDbUpdate* rebuild = media->RequestUpdateDb(observer.found, &observer, false, false);
    ASSERT_NE(rebuild, nullptr);
    EXPECT_EQ(media->GetTotalNumItems(), -2);
    ASSERT_TRUE(Pump([&] { return observer.updates == 1; }));
    EXPECT_EQ(observer.result, 0);
    EXPECT_EQ(media->GetTotalNumItems(), 5);
    EXPECT_EQ(media->GetReport().m_corruptedCount, 0u);
    // Three types and the all-types record, without a refresh being asked for by the test.
    EXPECT_EQ(media->GetTypeListCount(), 4);  // refreshed on completion
    EXPECT_NE(media->GetDbId(), 0u);          // the save made the run's id
}

TEST_F(MediaManagerTest, ItemsOfARebuiltLibraryLoadTheirCoversAndNames) {
    media->LoadDb();
    RecordingObserver observer(*media);
    ASSERT_NE(media->RequestUpdateDb(5, &observer, false, false), nullptr);
    ASSERT_TRUE(Pump([&] { return observer.updates == 1; }));
    // The rebuild fills the database, but the current list has not been asked for in this test
    // yet, so a filter is pushed and the list updated before positions are used.
    media->PushFilterType(MetadataInfo::kTypeAll, true);
    media->UpdateCurrentList();
    TextureDecoder decoder;  // the book's covers are PNG pictures
    // Has to be up before the items load and is shut down only after the loop, as the book's cover
    // needs it in the last round.
    ASSERT_TRUE(decoder.Initialise());
    // The issue that exists in two languages shows its language.
    const char* const names[] = {"Harbour Lights #1 : The Quay",
                                 "Night Harbour #1 : Low Tide [en-GB]",
                                 "Night Harbour #2 : High Water",
                                 "Night Harbour #1 : Mar\xC3\xA9"
                                 "e basse [fr-FR]",
                                 "Tides #3"};
    // The book has neither title nor second language, so its name ends at the number. The French
    // title is split into two literals because the e after \xA9 would otherwise be read as a
    // further hex digit.
    ASSERT_EQ(media->GetNumItems(), int(std::size(names)));
    for (unsigned i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(i);
        MediaItem item;
        ASSERT_TRUE(media->GetMedia(i, item, nullptr));
        TaskMediaItemLoad load;
        // The task is given the item's address, so the item is declared before it and outlives it.
        load.Initialise(&item, TaskMediaItemLoad::kLoadAll);
        // Run is called directly and not through a queue, so the outcome can be checked on the
        // next line without pumping.
        load.Run();
        EXPECT_TRUE(load.HasSucceeded());
        EXPECT_TRUE(item.HasCover());
        char buffer[256] = {};
        // The string writes into the buffer it is given, which is why the buffer is what gets
        // compared.
        String name(buffer, sizeof buffer);
        item.GetMetadata().MakeDisplayName(name);
        EXPECT_STREQ(buffer, names[i]);
    }
    decoder.Terminate();
}

}  // namespace
