// The thumbnails' media item loader over the sample comics: a load runs on the task worker and
// is reported once on the main loop with names and cover; a missing archive fails cleanly; a
// cancelled queued load and a waited-for one are never reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "App/LocaleManager.h"
#include "App/MediaItem.h"
#include "App/ViewerMediaItemLoader.h"
#include "Task/TaskManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Completion {
    DisplayMediaItem* item;
    unsigned id;
};

class RecordingObserver : public MediaItemLoadObserver {
public:
    void OnComplete(DisplayMediaItem* item, unsigned id) override { seen.push_back({item, id}); }
    std::vector<Completion> seen;
};

// Deletes an item through the loader that made it.
struct ItemDeleter {
    MediaItemLoader* loader;
    void operator()(DisplayMediaItem* item) const { loader->DestroyItem(item); }
};
using ItemPtr = std::unique_ptr<DisplayMediaItem, ItemDeleter>;

class ViewerMediaItemLoaderTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        fs::copy_file(fs::path(KIV_SAMPLE_COMICS) / "ltr.lodex", folder.Host() / "ltr.lodex");
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
        tasks = std::make_unique<TaskManager>();
        loader = std::make_unique<ViewerMediaItemLoader>();
    }
    void TearDown() override {
        loader.reset();
        tasks.reset();
        locales.reset();
        textures.reset();
        ArchiveFixture::TearDown();
        // The engine's memory manager took the allocation entry; the other suites of this
        // program allocate through the plain heap.
        FwMem::Initialise(nullptr, true);
    }
    std::string PathOf(const std::string& name) const { return folder.Name() + "/" + name; }
    ItemPtr MakeItem(const std::string& name) {
        ItemPtr item(loader->CreateItem(), ItemDeleter{loader.get()});
        EXPECT_TRUE(item->Initialise(PathOf(name).c_str()));
        return item;
    }
    // Runs the main loop's task update until the observer has heard of `count` loads.
    void PumpUntil(const RecordingObserver& observer, size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (observer.seen.size() < count && std::chrono::steady_clock::now() < end) {
            tasks->Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Lets the worker finish everything queued, then delivers what is due.
    void Settle() {
        tasks->WaitForTaskCompletion();
        tasks->Update();
    }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<TaskManager> tasks;
    std::unique_ptr<ViewerMediaItemLoader> loader;
};

TEST_F(ViewerMediaItemLoaderTest, TheLoaderIsTheScreensWhileItLives) {
    EXPECT_EQ(MediaItemLoader::ms_pSingleton, loader.get());
    EXPECT_TRUE(loader->FileExists(PathOf("ltr.lodex").c_str()));
    for (const char* path : {"", "nowhere/gone.lodex"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader->FileExists(path));
    }
    EXPECT_FALSE(loader->FileExists(nullptr));
    loader.reset();
    EXPECT_EQ(MediaItemLoader::ms_pSingleton, nullptr);
}

TEST_F(ViewerMediaItemLoaderTest, AFullLoadIsReportedOnceWithNamesAndCover) {
    ItemPtr item = MakeItem("ltr.lodex");
    RecordingObserver observer;
    const unsigned id = loader->IssueLoad(item.get(), 0, &observer);
    ASSERT_NE(id, 0u);
    PumpUntil(observer, 1);
    Settle();
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0].item, item.get());
    EXPECT_EQ(observer.seen[0].id, id);
    EXPECT_STREQ(item->GetPath(), PathOf("ltr.lodex").c_str());
    char name[128] = {};
    EXPECT_TRUE(item->GetDisplayName(name, sizeof name));
    EXPECT_NE(name[0], '\0');
    char publisher[128], summary[512];
    EXPECT_TRUE(item->GetPublisherName(publisher, sizeof publisher));
    item->GetSummary(summary, sizeof summary);
    ASSERT_TRUE(item->HasCover());
    EXPECT_TRUE(item->GetCover() && item->GetCover()->IsReady());
    EXPECT_FALSE(item->IsLocked());
    item->ReleaseCover();
    EXPECT_FALSE(item->HasCover());
    // A one-byte buffer holds only the text's end.
    char tiny[1] = {'x'};
    EXPECT_TRUE(item->GetDisplayName(tiny, 1));
    EXPECT_EQ(tiny[0], '\0');
}

// The library lists every sample comic the build makes, and its carousels show their covers: a
// comic whose cover never loads is taken for a damaged library and rebuilt.
TEST_F(ViewerMediaItemLoaderTest, EverySampleComicOfTheBuildLoadsWithItsCover) {
    for (const char* name : {"ltr.lodex", "rtl.lodex", "panels.lodex", "panels.mnb",
                             "damaged.lodex", "missing-tile.lodex", "cut-tile.lodex"}) {
        SCOPED_TRACE(name);
        if (!fs::exists(folder.Host() / name))
            fs::copy_file(fs::path(KIV_SAMPLE_COMICS) / name, folder.Host() / name);
        ItemPtr item = MakeItem(name);
        RecordingObserver observer;
        ASSERT_NE(loader->IssueLoad(item.get(), 0, &observer), 0u);
        PumpUntil(observer, 1);
        ASSERT_EQ(observer.seen.size(), 1u);
        char title[128] = {};
        EXPECT_TRUE(item->GetDisplayName(title, sizeof title));
        ASSERT_TRUE(item->HasCover());
        EXPECT_TRUE(item->GetCover()->IsReady());
    }
}

TEST_F(ViewerMediaItemLoaderTest, BadPathsAndRequestsFailCleanly) {
    ItemPtr missing = MakeItem("gone.lodex");
    RecordingObserver observer;
    ASSERT_NE(loader->IssueLoad(missing.get(), 0, &observer), 0u);
    PumpUntil(observer, 1);
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_FALSE(missing->HasCover());
    char name[64] = {'x'};
    EXPECT_FALSE(missing->GetDisplayName(name, sizeof name));
    EXPECT_EQ(name[0], '\0');
    // An item without a path, or with one too long to hold, is refused before any load.
    ItemPtr empty(loader->CreateItem(), ItemDeleter{loader.get()});
    EXPECT_FALSE(empty->Initialise(""));
    EXPECT_FALSE(empty->Initialise(nullptr));
    EXPECT_FALSE(empty->Initialise(std::string(MediaItem::kPathSize, 'a').c_str()));
    // Load types outside the task's, and loads nobody would hear of, are not issued.
    for (int type : {-1, 3}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(loader->IssueLoad(missing.get(), type, &observer), 0u);
    }
    EXPECT_EQ(loader->IssueLoad(missing.get(), 2, nullptr), 0u);
    EXPECT_EQ(loader->IssueLoad(nullptr, 2, &observer), 0u);
    unsigned unknown = 12345;
    EXPECT_FALSE(loader->CancelLoad(unknown));
    loader->WaitForLoad(unknown);
}

TEST_F(ViewerMediaItemLoaderTest, CancelledAndWaitedForLoadsAreNotReported) {
    // Several loads queue behind the first; the last is still queued when cancelled.
    std::vector<ItemPtr> items;
    RecordingObserver observer;
    std::vector<unsigned> ids;
    for (int i = 0; i < 4; ++i) {
        items.push_back(MakeItem("ltr.lodex"));
        ids.push_back(loader->IssueLoad(items.back().get(), 0, &observer));
        ASSERT_NE(ids.back(), 0u);
    }
    unsigned last = ids.back();
    const bool cancelled = loader->CancelLoad(last);
    EXPECT_EQ(last, cancelled ? 0u : ids.back());
    // The first may have started: waiting for it means its completion is not delivered.
    loader->WaitForLoad(ids[0]);
    // The others complete in the worker's time; once they are reported nothing more comes.
    std::vector<unsigned> expected(ids.begin() + 1, ids.end() - (cancelled ? 1 : 0));
    PumpUntil(observer, expected.size());
    Settle();
    std::vector<unsigned> reported;
    for (const Completion& completion : observer.seen) reported.push_back(completion.id);
    std::sort(reported.begin(), reported.end());  // the order of completions is the manager's
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(items[0]->HasCover());
}

// A loader going away with loads outstanding cancels the queued ones, waits for the running
// one and reports none of them.
TEST_F(ViewerMediaItemLoaderTest, EndingTheLoaderReportsNothingMore) {
    // The screens free their items after the loader has ended their loads.
    std::vector<std::unique_ptr<DisplayMediaItem>> items;
    RecordingObserver observer;
    for (int i = 0; i < 3; ++i) {
        items.emplace_back(loader->CreateItem());
        ASSERT_TRUE(items.back()->Initialise(PathOf("ltr.lodex").c_str()));
        ASSERT_NE(loader->IssueLoad(items.back().get(), 0, &observer), 0u);
    }
    loader.reset();
    EXPECT_FALSE(tasks->HasTaskInProgress());
    Settle();
    EXPECT_TRUE(observer.seen.empty());
}

}  // namespace
