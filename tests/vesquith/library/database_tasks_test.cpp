// The database tasks over the sample comics folder: what a check finds without opening an
// archive, what a rebuild reads, lists and converts, and what a cancelled rebuild leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "App/CorruptedList.h"
#include "App/ListHandler.h"
#include "App/MediaFileHelpers.h"
#include "App/MediaItem.h"
#include "App/TaskDbCheck.h"
#include "App/TaskDbUpdate.h"
#include "App/TaskMediaItemLoad.h"
#include "library_fixture.h"
#include "library_run_fixture.h"
#include "save_database.h"

namespace {

using librarytest::kDbFolder;
using librarytest::kMediaFolder;
using librarytest::ReadHost;
using librarytest::fs::path;

// KeepOnly cuts the comics folder down to these, so a test can state exact counts: 3 records after
// a rebuild, 2 once one file is deleted.
const std::vector<std::string> kThree = {"harbour_01.lodex", "night_01.lodex", "night_02.lodex"};

// Copies the state inside the callback, so it can be checked after the task has moved on. A state
// of -1 means no completion arrived.
template <class T>
class CountingObserver : public Task<T>::Observer {
public:
    void OnComplete(const T& task) override {
        ++calls;
        state = task.GetState();
    }
    int calls = 0;
    int state = -1;
};

// The tasks here run on the test's own thread instead of being issued to the task manager, so
// counts and records can be read as soon as the call returns.
class DatabaseTasksTest : public librarytest::LibraryRunFixture {
protected:
    void SetUp() override {
        LibraryRunFixture::SetUp();
        InitialiseRegistry();
        // 1000 records keep the full-database case out of runs on this registry; the test of that
        // case brings its own store of 2.
        ASSERT_EQ(store.GetCapacity(), 1000u);
    }
    // The task is local to Check, so its numbers are copied out before it goes.
    struct CheckResult {
        int result;
        unsigned found, changed, stale;
        bool needUpdate;
    };
    // Runs a check on this thread as the worker would.
    CheckResult Check() {
        TaskDbCheck task;
        task.Initialise(&registry, 0, kMediaFolder, FwHashedString::FromKey(registry.GetDbId()));
        task.Run();
        return {task.GetResult(), task.GetFoundCount(), task.GetChangedCount(),
                task.GetStaleCount(), task.DbNeedUpdate()};
    }
    // Reads every archive that is new or changed since the registry's last rebuild, so a test
    // calls it once for a baseline and again after altering the folder.
    void Rebuild(DbUpdateReport& report, bool cancelled = false) {
        TaskDbUpdate task;
        // The report is optional: the test of the unlistable folder runs its rebuild without one.
        task.SetReport(&report);
        task.Initialise(&registry, 0, kMediaFolder, kDbFolder, nullptr);
        task.InitialiseProgress(10);
        if (cancelled) {
            // Cancelling before the work starts makes the outcome repeatable; a cancel from
            // another thread would land at an unpredictable entry.
            task.Cancel();
            task.Execute();  // the scan sees the cancel at its first entry
        } else {
            task.Run();
            EXPECT_EQ(task.GetResult(), 0);
            // The 10 files announced above rarely match the folder, yet the progress must still
            // end exactly at its total, whether the scan met fewer files or more.
            EXPECT_EQ(task.GetProgress().GetCurrent(), task.GetProgress().GetTotal());
        }
    }
    // A missing record answers with all bits set, so an expectation that a bit is clear fails for
    // it. One that bits are set would pass, so there the record's presence has to be shown
    // separately.
    uint64_t Genres(const char* name) const {
        const DatabaseEntry* entry = Record(name);
        return entry ? entry->genres : ~uint64_t(0);
    }
    // Marks and genres share one 64-bit word, a bit for each: these masks are 2 and 4, while the
    // genres tested below sit at bits 15, 17, 19 and 24.
    static constexpr uint64_t kUnread = 1u << 1, kRecent = 1u << 2;
};

TEST_F(DatabaseTasksTest, CheckFindsChangedAndStaleRecordsWithoutOpeningAnArchive) {
    KeepOnly(kThree);
    DbUpdateReport report;
    Rebuild(report);
    ASSERT_EQ(RecordNames().size(), 3u);
    const CheckResult unchanged = Check();
    EXPECT_EQ(unchanged.result, 0);
    EXPECT_EQ(unchanged.found, 3u);
    EXPECT_FALSE(unchanged.needUpdate);

    // The variant overwrites night_02.lodex instead of adding a name, so found stays 3 while
    // changed becomes 1.
    CopyIn("replaced", Comics());
    const CheckResult replaced = Check();
    EXPECT_EQ(replaced.found, 3u);
    EXPECT_EQ(replaced.changed, 1u);
    EXPECT_TRUE(replaced.needUpdate);
    EXPECT_EQ(replaced.stale, 0u);
    EXPECT_EQ(RecordNames().size(), 3u);  // a changed file keeps its record until the rebuild

    librarytest::fs::remove(Comics() / "harbour_01.lodex");
    const CheckResult deleted = Check();
    EXPECT_EQ(deleted.found, 2u);
    EXPECT_EQ(deleted.stale, 1u);
    // The check itself drops the stale record; no rebuild ran since the deletion.
    EXPECT_EQ(Record("harbour_01.lodex"), nullptr);
    EXPECT_TRUE(registry.IsDirty());  // saved without a rebuild
}

TEST_F(DatabaseTasksTest, ACancelledCheckRemovesNoRecord) {
    KeepOnly(kThree);
    DbUpdateReport report;
    Rebuild(report);
    // With this file gone, a check that ran to its end would count one stale record, as in the
    // test above. The 0 and the 3 expected below therefore come from the cancel.
    librarytest::fs::remove(Comics() / "harbour_01.lodex");
    TaskDbCheck task;
    task.Initialise(&registry, 0, kMediaFolder, FwHashedString::FromKey(0));
    task.Cancel();
    task.Execute();
    EXPECT_EQ(task.GetStaleCount(), 0u);
    EXPECT_EQ(RecordNames().size(), 3u);  // not compacted: the browse model empties it
}

TEST_F(DatabaseTasksTest, CheckOfAMissingFolderAnswersMinusTwoAndStillCompletes) {
    librarytest::fs::remove_all(Comics());
    TaskDbCheck task;
    CountingObserver<TaskDbCheck> observer;
    task.Initialise(&registry, 0, kMediaFolder, FwHashedString::FromKey(0));
    ASSERT_TRUE(task.AttachObserver(&observer));
    ASSERT_TRUE(task.AttachObserver(&observer));  // once only
    task.Run();
    // Nothing else ends a task that was not issued to the manager, so the test does it before
    // reading the observer.
    task.Terminate();
    EXPECT_EQ(task.GetResult(), -2);
    EXPECT_EQ(observer.calls, 1);
    // A folder error still ends as finished, so a caller has to read GetResult to learn of it.
    EXPECT_EQ(observer.state, TaskDbCheck::kStateFinished);
    EXPECT_FALSE(task.AttachObserver(&observer));  // ended
}

// A comics folder that is there but cannot be listed is told apart from a card without one, by
// the check and by a rebuild alike; the records stay as they were.
TEST_F(DatabaseTasksTest, AFolderThatCannotBeListedIsToldFromAMissingOne) {
    KeepOnly(kThree);
    DbUpdateReport report;
    Rebuild(report);
    const struct {
        const char* name;
        bool fileInItsPlace;
        int result;
    } rows[] = {{"no folder", false, MediaFileHelpers::kNoFolder},
                {"a file in its place", true, MediaFileHelpers::kUnreadableFolder}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        librarytest::fs::remove_all(Comics());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the check looks at it.
        if (row.fileInItsPlace) std::ofstream(Comics()) << "not a folder";
        EXPECT_EQ(Check().result, row.result);
        // Rebuild() expects a result of 0, so the failing run is made by hand.
        TaskDbUpdate task;
        task.Initialise(&registry, 0, kMediaFolder, kDbFolder, nullptr);
        task.Run();
        EXPECT_EQ(task.GetResult(), row.result);
        // A folder that fails to list must not be taken for an empty one, or all three records
        // would count as stale and be lost.
        EXPECT_EQ(RecordNames().size(), 3u);
    }
}

TEST_F(DatabaseTasksTest, RebuildReadsOnlyNewOrChangedArchivesAndMarksThemNew) {
    KeepOnly(kThree);
    DbUpdateReport report;
    Rebuild(report);
    for (const std::string& name : kThree) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Genres(name.c_str()) & (kUnread | kRecent), kUnread | kRecent);
    }
    // An unchanged archive is never opened: one made unreadable with its size and time kept
    // stays listed.
    const path harbour = Comics() / "harbour_01.lodex";
    // Read before the junk is written, since writing moves the file's time; putting it back
    // afterwards leaves size and time equal to the record's.
    const auto time = librarytest::fs::last_write_time(harbour);
    const std::string junk(size_t(librarytest::fs::file_size(harbour)), 'J');
    std::ofstream(harbour, std::ios::binary) << junk;
    librarytest::fs::last_write_time(harbour, time);
    CopyIn("replaced", Comics());

    Rebuild(report);
    // Had the junk been opened, it would have counted as one corrupted archive.
    EXPECT_EQ(report.m_corruptedCount, 0u);
    EXPECT_EQ(RecordNames(),
              (std::vector<std::string>{"harbour_01.lodex", "night_01.lodex", "night_02.lodex"}));
    EXPECT_EQ(Genres("night_02.lodex") & (kUnread | kRecent), kUnread | kRecent);
    EXPECT_NE(Genres("night_02.lodex") & (uint64_t(1) << 17), 0u);  // the new copy's genre
    // The first rebuild set this bit on all three records. The second clears it on those it found
    // unchanged, so it marks only what the latest rebuild read.
    EXPECT_EQ(Genres("night_01.lodex") & kRecent, 0u);
    EXPECT_EQ(Genres("harbour_01.lodex") & kRecent, 0u);
    EXPECT_FALSE(librarytest::fs::exists(DbFolder() / "CORRUPT.TXT"));
}

TEST_F(DatabaseTasksTest, ABookIsListedUnderItsTitleAndItsThreeGenres) {
    KeepOnly({"tides.mnb"});
    DbUpdateReport report;
    Rebuild(report);
    const DatabaseEntry* book = Record("tides.mnb");
    ASSERT_NE(book, nullptr);
    EXPECT_STREQ(book->series, "Tides");
    EXPECT_EQ(book->issue, 3);
    EXPECT_EQ(book->type, uint32_t(MetadataInfo::kTypeGraphicNovels));
    // A new record also carries the unread and recent marks. Masking them off lets the rest be
    // compared exactly, so a fourth genre would fail too.
    EXPECT_EQ(book->genres & ~(kUnread | kRecent),
              (uint64_t(1) << 15) | (uint64_t(1) << 19) | (uint64_t(1) << 24));
    EXPECT_TRUE(report.m_foundUnsupportedMedia);  // a book carries no internal version
}

TEST_F(DatabaseTasksTest, AFullDatabaseStopsTheScanAndSaysSo) {
    KeepOnly(kThree);
    librarytest::BlockStore small(2);
    DatabaseRegistry full;
    full.Initialise(&small);
    DbUpdateReport report;
    TaskDbUpdate task;
    task.SetReport(&report);
    task.Initialise(&full, 0, kMediaFolder, kDbFolder, nullptr);
    task.Run();
    // Running out of room is no error: the result stays 0 and only the report's flag tells. The
    // third archive is not counted as corrupted either.
    EXPECT_EQ(task.GetResult(), 0);
    EXPECT_TRUE(report.m_reachedMaxCapacity);
    EXPECT_EQ(report.m_corruptedCount, 0u);
    EXPECT_EQ(full.GetNumEntries(), 2u);
}

TEST_F(DatabaseTasksTest, UnreadableArchivesAreCountedAndTheFirstFiftyListed) {
    KeepOnly({"night_01.lodex"});
    CopyIn("broken", Comics());
    DbUpdateReport report;
    Rebuild(report);
    EXPECT_EQ(report.m_corruptedCount, 51u);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"night_01.lodex"});
    const std::string list = ReadHost(DbFolder() / "CORRUPT.TXT");
    // 50 slots of 50 bytes each: the 51st archive is counted in the report but gets no slot.
    ASSERT_EQ(list.size(), 2500u);
    bool saw48 = false, saw49 = false;
    for (size_t at = 0; at < list.size(); at += 50) {
        const std::string slot = list.substr(at, 50);
        // The explicit count of 2 puts the zero byte into the search set; without it the literal
        // would end at that byte and only the carriage return would be sought.
        const size_t length = slot.find_first_of("\r\0", 0, 2);
        SCOPED_TRACE(slot.substr(0, length));
        // A 48-character name leaves two bytes, 48 and 49. The last is kept for the terminator, so
        // only the carriage return fits.
        if (length == 48) {
            saw48 = true;
            EXPECT_EQ(slot.substr(48, 2), std::string("\r\0", 2));
        } else if (length == std::string::npos || length == 49) {
            saw49 = true;
            EXPECT_EQ(slot[49], '\0');
            EXPECT_EQ(slot.find('\r'), std::string::npos);
        } else {
            EXPECT_EQ(slot.substr(length, 2), "\r\n");
        }
    }
    // Which 50 of the 51 are listed follows the folder's order; at least one long name is in.
    EXPECT_TRUE(saw48 || saw49);
}

TEST_F(DatabaseTasksTest, CorruptedSlotsEndWithWhatFitsOfTheLineBreak) {
    struct Row {
        size_t length;
        std::string end;
    } rows[] = {{10, std::string("\r\n", 2)},
                {47, std::string("\r\n", 2)},
                {48, std::string("\r\0", 2)},
                {49, std::string(1, '\0')},
                {60, std::string(1, '\0')}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        // Left unset on purpose of the comparison: each byte checked below must have been written
        // by FillSlot.
        char slot[CorruptedList::kSlotSize];
        CorruptedList::FillSlot(slot, std::string(row.length, 'a').c_str());
        // At most 49 characters are kept. Length 47 puts the line break at 47 and 48 with the zero
        // at 49; length 60 is cut to 49, leaving just the zero.
        const size_t kept = std::min<size_t>(row.length, 49);
        EXPECT_EQ(std::string(slot + kept, row.end.size()), row.end);
        EXPECT_EQ(slot[49], '\0');
    }
}

TEST_F(DatabaseTasksTest, OldListsMarkUnreadAndRecentThenTheirFilesGo) {
    KeepOnly(kThree);
    CopyIn("oldlists", DbFolder());
    ASSERT_TRUE(librarytest::fs::exists(DbFolder() / "00000001.UN"));
    DbUpdateReport report;
    Rebuild(report);
    // Without old lists a new record gets both marks. Here the lists decide instead, so each file
    // carries only the mark its list gives it.
    EXPECT_EQ(Genres("night_01.lodex") & (kUnread | kRecent), kUnread);  // first block
    EXPECT_EQ(Genres("night_02.lodex") & (kUnread | kRecent), kUnread);  // second block
    EXPECT_EQ(Genres("harbour_01.lodex") & (kUnread | kRecent), kRecent);
    std::vector<std::string> left;
    for (const auto& entry : librarytest::fs::directory_iterator(DbFolder()))
        left.push_back(entry.path().filename().string());
    // Extensions compare ignoring case: "00000000.ml" and "00000007.un" go too.
    EXPECT_EQ(left, std::vector<std::string>{"keep.txt"});
    EXPECT_TRUE(registry.IsDirty());
}

TEST_F(DatabaseTasksTest, DamagedOldBlocksEndTheWalkAndKeepWhatWasConverted) {
    KeepOnly(kThree);
    struct Row {
        const char* damage;
        bool firstMarked;
    } rows[] = {
        {"used-over", false}, {"crossing", true}, {"zero-length", true}, {"long-length", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damage);
        // The registry carries over between rows, and each rebuild deletes the old block, as the
        // last expectation shows, so the next variant starts without leftovers.
        CopyIn(std::string("oldlists-damaged/") + row.damage, DbFolder());
        DbUpdateReport report;
        Rebuild(report);
        EXPECT_EQ((Genres("night_01.lodex") & kUnread) != 0, row.firstMarked);
        EXPECT_EQ(Genres("night_02.lodex") & kUnread, 0u);
        EXPECT_FALSE(librarytest::fs::exists(DbFolder() / "00000000.UN"));
    }
}

TEST_F(DatabaseTasksTest, ACancelledRebuildStopsAfterTheScanAndKeepsTheOldFiles) {
    KeepOnly(kThree);
    DbUpdateReport report;
    Rebuild(report);
    std::ofstream(DbFolder() / "CORRUPT.TXT", std::ios::binary) << "old list";
    CopyIn("oldlists", DbFolder());
    // A scan that went on would count these as corrupted; the count of 0 below shows that none was
    // read.
    CopyIn("broken", Comics());
    Rebuild(report, true);
    // Nothing compacted or converted: the records stay, marked for the browse model to empty.
    EXPECT_EQ(RecordNames().size(), 3u);
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
        EXPECT_FALSE(DatabaseRecord(registry.GetEntry(i)).IsValid());
    EXPECT_EQ(Genres("night_01.lodex") & kUnread, kUnread);
    EXPECT_EQ(report.m_corruptedCount, 0u);
    EXPECT_EQ(ReadHost(DbFolder() / "CORRUPT.TXT"), "old list");
    EXPECT_TRUE(librarytest::fs::exists(DbFolder() / "00000000.UN"));
    EXPECT_FALSE(librarytest::fs::exists(DbFolder() / "~CORRUPT.TXT"));
}

TEST_F(DatabaseTasksTest, ProgressLeavesRoomForTheFinalSteps) {
    // One step is added below 100 files and four more for each full hundred in these rows: 250
    // files give 250 + 1 + 2 x 4 = 259.
    const std::pair<unsigned, unsigned> rows[] = {{0, 1}, {99, 100}, {100, 105}, {250, 259}};
    for (const auto& [files, total] : rows) {
        SCOPED_TRACE(files);
        TaskDbUpdate task;
        task.InitialiseProgress(files);
        EXPECT_EQ(task.GetProgress().GetTotal(), total);
        EXPECT_EQ(task.GetProgress().GetCurrent(), 0u);
    }
}

TEST_F(DatabaseTasksTest, NamesLongerThanARecordHoldsAreSkipped) {
    KeepOnly({"night_01.lodex"});
    const std::string longName = std::string(80, 'x') + ".lodex";
    // A copy of a readable archive, so only its 86-character name can keep it out. It is skipped
    // silently, not counted as corrupted.
    librarytest::fs::copy_file(Comics() / "night_01.lodex", Comics() / longName);
    EXPECT_EQ(Check().found, 1u);
    DbUpdateReport report;
    Rebuild(report);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"night_01.lodex"});
    EXPECT_EQ(report.m_corruptedCount, 0u);
}

TEST_F(DatabaseTasksTest, ItemLoadsRunTheirTypeAndRefuseOthers) {
    const struct Row {
        int type;
        bool succeeds;
        bool populated;
        bool covered;
    } rows[] = {{0, true, true, true},
                {1, true, true, false},
                {2, true, false, true},
                {3, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // A fresh item for each row, so what one load fills in cannot pass for the work of the
        // next.
        MediaItem item;
        item.Initialise("comics/night_01.lodex", nullptr);
        TaskMediaItemLoad task;
        task.Initialise(&item, TaskMediaItemLoad::LoadType(row.type));
        task.Run();
        EXPECT_EQ(task.HasSucceeded(), row.succeeds);
        EXPECT_EQ(item.IsPopulated(), row.populated);
        EXPECT_EQ(item.HasCover(), row.covered);
    }
    // A task run without Initialise has no item and must simply report failure.
    TaskMediaItemLoad empty;
    empty.Run();
    EXPECT_FALSE(empty.HasSucceeded());
}

TEST_F(DatabaseTasksTest, ListHandlerWritesTheBlocksTheOldFormatReads) {
    std::vector<std::string> names;
    // The names alone come to 10 x 18 + 90 x 19 + 800 x 20 = 17890 characters, too many for one
    // block, so the writer has to cross into a second.
    for (int i = 0; i < 900; ++i) names.push_back("list_entry_" + std::to_string(i) + ".lodex");
    const path folder = host / "lists";
    librarytest::fs::create_directories(folder);
    ListHandler writer("lists", "UN");
    for (const std::string& name : names) ASSERT_TRUE(writer.Write(name.data(), int(name.size())));
    // The second block is only partly filled, so it has to be flushed before the files are
    // compared.
    ASSERT_TRUE(writer.Flush());
    // The literal holds two bytes, so the refusal has to rest on the length, before any of the
    // text is read.
    EXPECT_FALSE(writer.Write("x", 16375));  // can never fit a block
    const std::vector<kivsave::Bytes> expected = kivsave::BuildListBlocks(names);
    ASSERT_EQ(expected.size(), 2u);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string written = ReadHost(folder / ("0000000" + std::to_string(i) + ".UN"));
        EXPECT_EQ(written, std::string(expected[i].begin(), expected[i].end()));
        SimplelistBlock block;
        EXPECT_EQ(block.Load("lists", "UN", int(i)), SimplelistBlock::kBlockSize);
    }
    SimplelistBlock missing;
    // Blocks 0 and 1 exist, so index 2 is the first past the end; a load answers 0 there, which is
    // how a walk can tell where to stop.
    EXPECT_EQ(missing.Load("lists", "UN", 2), 0u);
    std::ofstream(folder / "00000000.RA", std::ios::binary) << "short";
    EXPECT_EQ(missing.Load("lists", "RA", 0), 0u);  // a block that cannot be read whole
    // LibraryRunFixture's TearDown does not name this folder, so the test removes it itself.
    librarytest::fs::remove_all(folder);
}

}  // namespace
