// The library from one run to the next: a rebuild over the sample comics saves "DBID.DAT" as save
// data, the next run loads it and its check finds nothing changed; a cancelled rebuild and a
// save cut short leave the stored file as it was; a stored file with bytes changed fails to
// load, and Cancel starts an empty library that the check rebuilds.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "App/MediaManager.h"
#include "App/MediaState.h"
#include "App/SduHandler.h"
#include "Fp/FwMem.h"
#include "SaveData/SaveDataMgr.h"
#include "library_run_fixture.h"

namespace {

using librarytest::kDbFolder;
using librarytest::kMediaFolder;
using librarytest::ReadHost;

// Keeps the task worker busy until it is let go, so that a task issued behind it stays queued.
class GateTask : public Task<GateTask> {
public:
    explicit GateTask(std::atomic<bool>& open) : m_open(open) {}
    void Execute() override {
        while (!m_open) Thread::Delay(100);
    }

private:
    std::atomic<bool>& m_open;
};

class Completions : public Task<TaskDbCheck>::Observer, public Task<TaskDbUpdate>::Observer {
public:
    void OnComplete(const TaskDbCheck& task) override {
        found = task.GetFoundCount();
        changed = task.GetChangedCount();
        stale = task.GetStaleCount();
        ++checks;
    }
    void OnComplete(const TaskDbUpdate& task) override {
        state = task.GetState();
        ++updates;
    }
    unsigned found = 0, changed = 0, stale = 0;
    int checks = 0, updates = 0, state = -1;
};

class LibrarySaveTest : public librarytest::LibraryRunFixture {
protected:
    void SetUp() override {
        LibraryRunFixture::SetUp();
        kivTestReset();
        ASSERT_TRUE(saveData.Initialise());
        ASSERT_TRUE(saveData.SetProductCode(SduHandler::kTitleId));
        const uint8_t secure[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        ASSERT_TRUE(saveData.SetSecureFileId(secure));
        static const char kIcon[] = "a database icon";
        char* block = static_cast<char*>(FwMem::CallAllocCallback(sizeof kIcon, 16, nullptr, 0));
        std::memcpy(block, kIcon, sizeof kIcon);
        icon = resources.Request(block, sizeof kIcon, true, nullptr);
        mediaState.Initialise();
        handler = std::make_unique<SduHandler>();
        handler->Init(&mediaState, nullptr, nullptr);
    }
    void TearDown() override {
        media.reset();
        handler.reset();
        saveData.Terminate();
        icon = ResourcePtr();
        librarytest::fs::remove_all(Stored().parent_path().parent_path());
        kivTestReset();
        LibraryRunFixture::TearDown();
    }
    static librarytest::fs::path Stored() {
        return librarytest::fs::path(std::getenv("KIV_ROOT")) / "savedata0" / SduHandler::kTitleId /
               DatabaseStoreSdu::kUserId / DatabaseStoreSdu::kSduFileName;
    }
    bool Run(const std::function<bool()>& done) {
        return Pump(done, [this] {
            saveData.Update();
            handler->Update();
        });
    }
    // A run's start: the manager made and its stored database loaded.
    void StartRun() {
        media.reset();
        media = std::make_unique<MediaManager>(kMediaFolder, nullptr);
        media->Initialise(kDbFolder, handler.get(), icon, ResourcePtr());
        media->LoadDb();
        ASSERT_TRUE(Run([&] { return media->GetStore().IsLoadComplete(); }));
    }
    void CheckThenRebuild(Completions& done) {
        ASSERT_NE(media->RequestCheckDb(&done), 0u);
        ASSERT_TRUE(Run([&] { return done.checks == 1; }));
        ASSERT_NE(media->RequestUpdateDb(done.found, &done, false, false), nullptr);
        ASSERT_TRUE(Run([&] { return done.updates == 1; }));
        ASSERT_TRUE(
            Run([&] { return media->GetStore().IsSaveComplete() && !handler->HasClient(); }));
    }

    ResourcePtr icon;
    SaveDataMgr saveData;
    MediaState mediaState;
    std::unique_ptr<SduHandler> handler;
    std::unique_ptr<MediaManager> media;
};

TEST_F(LibrarySaveTest, ARebuildSavesTheDatabaseAndTheNextRunsCheckFindsNothingChanged) {
    StartRun();
    Completions first;
    CheckThenRebuild(first);
    EXPECT_EQ(first.changed, 5u);
    const std::string saved = ReadHost(Stored());
    ASSERT_EQ(saved.size(), 560012u);
    uint32_t count = 0;
    std::memcpy(&count, saved.data() + 8, sizeof count);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(saved.substr(4, 4), std::string("0.3\0", 4));

    StartRun();
    EXPECT_EQ(media->GetTotalNumItems(), 5);
    Completions second;
    ASSERT_NE(media->RequestCheckDb(&second), 0u);
    ASSERT_TRUE(Run([&] { return second.checks == 1; }));
    EXPECT_EQ(second.found, 5u);
    EXPECT_EQ(second.changed, 0u);
    EXPECT_EQ(second.stale, 0u);
    uint32_t storedId = 0;
    std::memcpy(&storedId, saved.data(), sizeof storedId);
    EXPECT_NE(storedId, 0u);
    EXPECT_EQ(media->GetDbId(), storedId);  // this run stamps the id it found
}

TEST_F(LibrarySaveTest, ACancelledRebuildLeavesTheStoredDatabaseByteForByte) {
    StartRun();
    Completions first;
    CheckThenRebuild(first);
    const std::string before = ReadHost(Stored());

    // A change waits in the registry while a rebuild is queued and then cancelled.
    media->GetHandler().ClearEntryGenre(0, MetadataInfo::kGenreUnread);
    ASSERT_TRUE(media->GetRegistry().IsDirty());
    std::atomic<bool> open{false};
    ASSERT_NE(tasks->IssueTask(TaskAllocator::New<GateTask>(open), 0), 0u);
    Completions cancelled;
    ASSERT_NE(media->RequestUpdateDb(5, &cancelled, false, false), nullptr);
    unsigned id = media->GetTaskPending();
    ASSERT_TRUE(tasks->CancelTask(id));
    EXPECT_EQ(cancelled.updates, 1);
    EXPECT_EQ(cancelled.state, TaskDbUpdate::kStateCancelled);
    open = true;
    // What the browse model does after a cancelled rebuild: the database is emptied, not saved.
    media->ClearDb();
    EXPECT_TRUE(media->SaveDb(false));
    ASSERT_TRUE(Run([&] { return !tasks->HasTaskInProgress() && !handler->HasClient(); }));
    EXPECT_EQ(ReadHost(Stored()), before);
}

TEST_F(LibrarySaveTest, ASaveCutShortKeepsTheOldFile) {
    StartRun();
    Completions first;
    CheckThenRebuild(first);
    const std::string before = ReadHost(Stored());
    media->GetHandler().ClearEntryGenre(0, MetadataInfo::kGenreUnread);
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 1000), 0);
    media->SaveDb(false);
    ASSERT_TRUE(Run([&] { return media->GetStore().IsSaveComplete() && !handler->HasClient(); }));
    kivTestFailWritesAfter("savedata0", -1);
    EXPECT_EQ(ReadHost(Stored()), before);
    // The change itself is written once the card takes it.
    media->GetRegistry().SetDirty();
    EXPECT_TRUE(media->SaveDb(false));
    ASSERT_TRUE(Run([&] { return media->GetStore().IsSaveComplete() && !handler->HasClient(); }));
    EXPECT_NE(ReadHost(Stored()), before);
}

TEST_F(LibrarySaveTest, ChangedBytesInTheStoredDatabaseFailToLoadAndTheCheckRebuildsIt) {
    StartRun();
    Completions first;
    CheckThenRebuild(first);
    std::string stored = ReadHost(Stored());
    ASSERT_EQ(stored.size(), 560012u);
    for (size_t i = 0; i < 12; ++i) stored[stored.size() / 2 + i] ^= 0x5A;
    std::ofstream(Stored(), std::ios::binary | std::ios::trunc) << stored;

    // The changed bytes lie in records the library does not use, so only the seal tells. The
    // load fails; the handler here has no screens, so its question whether to try again is
    // answered Cancel at once, which leaves the library empty.
    StartRun();
    EXPECT_EQ(media->GetTotalNumItems(), 0);
    Completions rebuilt;
    CheckThenRebuild(rebuilt);
    EXPECT_EQ(rebuilt.changed, 5u);

    // The rebuilt file loads without asking, and the next check finds nothing changed.
    StartRun();
    EXPECT_EQ(media->GetTotalNumItems(), 5);
    Completions next;
    ASSERT_NE(media->RequestCheckDb(&next), 0u);
    ASSERT_TRUE(Run([&] { return next.checks == 1; }));
    EXPECT_EQ(next.changed, 0u);
}

}  // namespace
