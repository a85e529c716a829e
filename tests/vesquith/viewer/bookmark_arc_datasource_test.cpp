// The bookmark screen's data source over the sample comics: covers filled by its worker, paths
// that do not fit, the page previews and their supersession, a refresh during a load, and the
// bookmark list changed by the main thread while the worker runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "App/BookmarkArcDatasource.h"
#include "App/BookmarkManager.h"
#include "App/LocaleManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

namespace fs = std::filesystem;

Bookmark MakeBookmark(const std::string& folder, const std::string& archive, uint32_t spread = 0,
                      int32_t format = ArchiveInfo::kFormatComic) {
    MediaPosition position;
    position.ClearData();
    position.spreadIndex = spread;
    Bookmark bookmark;
    bookmark.Init((folder + "/" + archive).c_str(), archive.c_str(), format, 0, 0, position, false,
                  spread, 1);
    return bookmark;
}

class BookmarkArcDatasourceTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        for (const char* name : {"ltr.lodex", "rtl.lodex"})
            fs::copy_file(fs::path(KIV_SAMPLE_COMICS) / name, folder.Host() / name);
        // A second comic of the same make.
        fs::copy_file(folder.Host() / "ltr.lodex", folder.Host() / "more.lodex");
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
        bookmarks = std::make_unique<BookmarkManager>();
        bookmarks->SetSduData(nullptr, ResourcePtr(), ResourcePtr());
        source = std::make_unique<BookmarkArcDatasource>();
        source->SetMediaFolder(folder.Name().c_str());
    }
    void TearDown() override {
        source.reset();
        bookmarks.reset();
        locales.reset();
        textures.reset();
        ArchiveFixture::TearDown();
        // The engine's memory manager took the allocation entry; the other suites of this
        // program allocate through the plain heap.
        FwMem::Initialise(nullptr, true);
    }
    void Add(const std::string& archive, uint32_t spread = 0,
             int32_t format = ArchiveInfo::kFormatComic) {
        ASSERT_GE(bookmarks->Add(MakeBookmark(folder.Name(), archive, spread, format)), 0);
    }
    // Asks until the item is ready, as the carousel does every frame.
    BookmarkArcEntry* WaitForItem(int index) {
        BookmarkArcEntry* entry = nullptr;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (source->GetItem(index, &entry) != 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return entry;
    }
    void WaitForWorker() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!source->IsWorkerIdle() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_TRUE(source->IsWorkerIdle());
    }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<BookmarkManager> bookmarks;
    std::unique_ptr<BookmarkArcDatasource> source;
};

TEST_F(BookmarkArcDatasourceTest, WithoutBookmarksThereIsNothingToShow) {
    source->Initialise(7, 1);
    EXPECT_EQ(source->GetEntryCount(), 10);
    EXPECT_EQ(source->GetNumItems(), 0);
    BookmarkArcEntry* entry = nullptr;
    EXPECT_EQ(source->GetItem(0, &entry), 0);
    EXPECT_EQ(entry, nullptr);
}

// Groups are ordered by path; an archive that is missing, or whose path does not fit the
// buffer, is ready without a cover. The long name is cut exactly to "ltr…lodex"'s path, which
// exists: a cut path must not open that other archive.
TEST_F(BookmarkArcDatasourceTest, EveryGroupGetsItsCoverOrIsReadyWithoutOne) {
    const std::string prefix = folder.Name() + "/";
    const std::string longName =
        "long" + std::string(BookmarkArcDatasource::kPathSize - 1 - prefix.size() - 10, 'a') +
        ".lodex";
    ASSERT_EQ(prefix.size() + longName.size(), BookmarkArcDatasource::kPathSize - 1);
    fs::copy_file(folder.Host() / "ltr.lodex", folder.Host() / longName);
    Add("gone.lodex");
    Add(longName + "x");
    Add("ltr.lodex", 2);
    Add("ltr.lodex", 3);
    Add("rtl.lodex");
    source->Initialise(7, 1);
    ASSERT_EQ(source->GetNumItems(), 4);
    const struct {
        int index;
        bool cover;
    } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        BookmarkArcEntry* entry = WaitForItem(row.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->index.load(), row.index);
        EXPECT_EQ(entry->hasCover.load(), row.cover);
        EXPECT_EQ(bool(entry->cover), row.cover);
        if (row.cover) {
            EXPECT_GT(entry->coverWidth, 0u);
            EXPECT_TRUE(entry->cover->IsReady());
        }
    }
    EXPECT_EQ(source->GetSlotFromIndex(7), -1);
    unsigned low = 0, high = 0;
    source->GetLowHighIndices(low, high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 3u);
}

TEST_F(BookmarkArcDatasourceTest, RefreshDuringALoadWaitsAndEmptiesEverySlot) {
    Add("ltr.lodex");
    Add("rtl.lodex");
    source->Initialise(7, 1);
    BookmarkArcEntry* entry = nullptr;
    source->GetItem(0, &entry);  // starts the window's load
    source->Refresh(LoadedSetManager::kUnchanged, true);
    EXPECT_TRUE(source->IsWorkerIdle());
    EXPECT_EQ(source->GetSlotFromIndex(0), -1);
    EXPECT_EQ(source->GetSlotFromIndex(1), -1);
    ASSERT_NE(WaitForItem(1), nullptr);  // and loads again when asked
}

// The worker works from copies taken when the job was handed over: the main thread empties and
// refills the bookmark list while the covers and the preview load.
TEST_F(BookmarkArcDatasourceTest, TheWorkerUsesTheJobsCopiesWhileTheListChanges) {
    Add("ltr.lodex", 1);
    Add("more.lodex", 1);
    source->Initialise(7, 1);
    BookmarkArcEntry* entry = nullptr;
    source->GetItem(0, &entry);
    for (int i = 0; i < 50; ++i) {
        bookmarks->Clear();
        Add(i % 2 ? "gone.lodex" : "other.lodex");
    }
    WaitForWorker();
    bookmarks->Clear();
    Add("ltr.lodex", 1);
    Add("more.lodex", 1);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        entry = WaitForItem(index);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->hasCover.load());
    }
    ASSERT_TRUE(source->FetchPreview(1, 0, 1));
    for (int i = 0; i < 50; ++i) {
        bookmarks->Clear();
        Add("gone.lodex", 0, 7);
    }
    WaitForWorker();
    ASSERT_NE(source->GetPreviewer(), nullptr);
    EXPECT_EQ(source->GetPreviewMedia(), 1);
    EXPECT_TRUE(source->GetPreviewer()->IsReady());
}

// The preview reads the page where the reader reads it: at the archive's top, or in the inner
// archive that the right-to-left sample's launch text names.
TEST_F(BookmarkArcDatasourceTest, EverySamplesBookmarkShowsItsPage) {
    Add("ltr.lodex", 2);
    Add("rtl.lodex", 2);
    source->Initialise(7, 1);
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        ASSERT_TRUE(source->FetchPreview(group, 0, 2));
        WaitForWorker();
        ASSERT_NE(source->GetPreviewer(), nullptr);
        EXPECT_EQ(source->GetPreviewMedia(), group);
        EXPECT_TRUE(source->GetPreviewer()->IsReady());
    }
}

TEST_F(BookmarkArcDatasourceTest, PreviewsLoadOnceAndASupersededOneIsInvalidated) {
    Add("ltr.lodex", 1);
    Add("more.lodex");
    source->Initialise(7, 1);
    source->SetPreviewPosition(10, 20, 200, 120);
    ASSERT_TRUE(source->FetchPreview(0, 0, 1));
    WaitForWorker();
    ComicPreviewer* previewer = source->GetPreviewer();
    ASSERT_NE(previewer, nullptr);
    EXPECT_TRUE(previewer->IsReady());
    EXPECT_EQ(source->GetPreviewMedia(), 0);
    EXPECT_FALSE(source->FetchPreview(0, 0, 1));  // the page already shown

    // The worker's opening of the other comic waits on the archive lock held here, so the
    // second request surely comes while the first is still loading.
    manager->Acquire();
    ASSERT_TRUE(source->FetchPreview(1, 0, 0));
    EXPECT_FALSE(source->FetchPreview(0, 0, 1));  // while the first loads: it is superseded
    manager->Release();
    WaitForWorker();
    EXPECT_EQ(source->GetPreviewMedia(), -1);
    EXPECT_TRUE(previewer->IsInvalid());
    ASSERT_TRUE(source->FetchPreview(0, 0, 1));  // asked again, it loads
    WaitForWorker();
    EXPECT_TRUE(previewer->IsReady());

    // A bookmark of a format without a previewer, and one that is gone, give no preview (the
    // screen refreshes its source whenever the bookmarks change).
    bookmarks->Clear();
    Add("ltr.lodex", 1, ArchiveInfo::kFormatXmdf);
    source->Refresh(LoadedSetManager::kUnchanged, true);
    ASSERT_TRUE(source->FetchPreview(0, 0, 2));
    WaitForWorker();
    EXPECT_EQ(source->GetPreviewer(), nullptr);
    EXPECT_EQ(source->GetPreviewMedia(), -1);
    ASSERT_TRUE(source->FetchPreview(4, 0, 0));
    WaitForWorker();
    EXPECT_EQ(source->GetPreviewMedia(), -1);
    EXPECT_FALSE(source->CancelFetchPreview());
}

}  // namespace
