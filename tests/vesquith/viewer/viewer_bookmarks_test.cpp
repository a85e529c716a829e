// The bookmark screens' view of the program's bookmark store and covers, over a real store with
// bookmarks of the sample comics: groups, texts, positions, ordering, removal, the resume
// bookmark, the load callback, and covers and previews from the archive worker.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "App/BookmarkManager.h"
#include "App/LocaleManager.h"
#include "App/ViewerBookmarkCovers.h"
#include "App/ViewerBookmarks.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

namespace fs = std::filesystem;

class ViewerBookmarksTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        for (const char* name : {"ltr.lodex", "rtl.lodex"})
            fs::copy_file(fs::path(KIV_SAMPLE_COMICS) / name, folder.Host() / name);
        textures = std::make_unique<TextureManager>();
        locales = std::make_unique<LocaleManager>();
        store = std::make_unique<BookmarkManager>();
        store->SetSduData(nullptr, ResourcePtr(), ResourcePtr());
    }
    void TearDown() override {
        covers.reset();
        view.reset();
        store.reset();
        locales.reset();
        textures.reset();
        ArchiveFixture::TearDown();
        // The engine's memory manager took the allocation entry; the other suites of this
        // program allocate through the plain heap.
        FwMem::Initialise(nullptr, true);
    }
    static Bookmark Record(const std::string& path, const std::string& archive, uint32_t spread,
                           uint32_t launchDataId = 0) {
        MediaPosition position;
        position.ClearData();
        position.kind = MediaPosition::kSpreadOnly;
        position.spreadIndex = spread;
        position.animIndex = 3;
        position.animMode = 1;
        Bookmark bookmark;
        bookmark.Init(path.c_str(), archive.c_str(), ArchiveInfo::kFormatComic, 0, launchDataId,
                      position, spread == 0, spread + 1, 2);
        return bookmark;
    }
    void Add(const std::string& archive, uint32_t spread, uint32_t launchDataId = 0) {
        ASSERT_GE(store->Add(Record(folder.Name() + "/" + archive, archive, spread, launchDataId)),
                  0);
    }
    // The store's data as a load from save data leaves it.
    BookmarkManager::Data& Stored() {
        return const_cast<BookmarkManager::Data&>(*store->GetData());
    }
    void Load() {
        BookmarkManager::LoadCb(int(BookmarkManager::kDataSize), intptr_t(store.get()));
        store->Update();
    }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<BookmarkManager> store;
    std::unique_ptr<ViewerBookmarks> view;
    std::unique_ptr<ViewerBookmarkCovers> covers;
};

TEST_F(ViewerBookmarksTest, TheScreensSeeTheStoresGroupsInTheirOwnForm) {
    view = std::make_unique<ViewerBookmarks>(store.get());
    EXPECT_EQ(FrontendBookmarks::ms_pSingleton, view.get());
    EXPECT_EQ(view->TrawlBookmarks(-1), 0);
    EXPECT_EQ(view->GetLastAccessed(nullptr), -1);
    Add("rtl.lodex", 1);
    Add("ltr.lodex", 2, 77);
    Add("ltr.lodex", 5);
    EXPECT_EQ(view->GetCount(), 3);
    EXPECT_EQ(view->TrawlBookmarks(-1), 2);
    EXPECT_EQ(view->TrawlBookmarks(1), 2);
    EXPECT_EQ(view->GetNumBookmarksForMediaItem(0), 2);
    EXPECT_EQ(view->GetNumBookmarksForMediaItem(1), 1);

    // Newest first within a group; by page once the screens ask for it.
    const struct {
        bool byPage;
        int index;
        unsigned spread;
        uint32_t launchDataId;
    } rows[] = {{false, 0, 5, 0}, {false, 1, 2, 77}, {true, 0, 2, 77}, {true, 1, 5, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.byPage) + " " + std::to_string(row.index));
        view->SetOrderedByPage(row.byPage);
        EXPECT_EQ(store->IsSortByPosition(), row.byPage);
        const FrontendBookmark* shown = view->GetBookmark(0, row.index);
        ASSERT_NE(shown, nullptr);
        const Bookmark* stored = store->GetBookmark(0, row.index);
        EXPECT_STREQ(shown->archive, "ltr.lodex");
        EXPECT_EQ(std::string(shown->title), folder.Name() + "/ltr.lodex");
        EXPECT_EQ(shown->position.index, row.spread);
        EXPECT_EQ(shown->position.detail[0], unsigned(MediaPosition::kSpreadOnly));
        EXPECT_EQ(shown->position.detail[1], 3u);
        EXPECT_EQ(shown->position.detail[2], 1u);
        EXPECT_EQ(shown->launchDataId, row.launchDataId);
        bool cover = true;
        int first = 0, count = 0;
        shown->GetSpreadPageNumbers(&cover, &first, &count);
        EXPECT_FALSE(cover);
        EXPECT_EQ(first, int(row.spread) + 1);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(shown->date.year, uint16_t(stored->created.m_year));
        EXPECT_EQ(shown->date.minute, uint16_t(stored->created.m_minute));
        EXPECT_EQ(shown->date.second, uint16_t(stored->created.m_second));
    }
    EXPECT_EQ(view->GetBookmark(0, 2), nullptr);
    EXPECT_EQ(view->GetBookmark(2, 0), nullptr);
    EXPECT_EQ(view->GetBookmark(-1, 0), nullptr);
    EXPECT_STREQ(view->GetBookmark(1, 0)->archive, "rtl.lodex");
}

// Stored texts need not end in a zero byte and are longer than the screens' fields: titles are
// cut, but a cut archive name would name another archive, so it is left empty.
TEST_F(ViewerBookmarksTest, TextsAreCutToTheScreensFieldsAndALongArchiveNameIsDropped) {
    const std::string fits(FrontendBookmark::kTextSize - 1, 'a');
    const std::string tooLong(FrontendBookmark::kTextSize, 'b');
    const struct {
        const char* name;
        std::string archive;
        bool unterminated;
        std::string expectedArchive;
    } rows[] = {{"plain", "ltr.lodex", false, "ltr.lodex"},
                {"longest that fits", fits, false, fits},
                {"one byte too long", tooLong, false, ""},
                {"unterminated fields", "", true, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bookmark record = Record("comics/" + row.archive, row.archive, 0);
        if (row.unterminated) {
            std::memset(record.path, 'p', sizeof record.path);
            std::memset(record.archiveName, 'q', sizeof record.archiveName);
        }
        FrontendBookmark shown;
        std::memset(static_cast<void*>(&shown), 0x55, sizeof shown.title + sizeof shown.archive);
        ViewerBookmarks::Convert(record, shown);
        EXPECT_EQ(std::string(shown.archive), row.expectedArchive);
        const std::string title(shown.title);
        EXPECT_LT(title.size(), size_t(FrontendBookmark::kTextSize));
        const std::string path =
            row.unterminated ? std::string(sizeof record.path, 'p') : "comics/" + row.archive;
        EXPECT_EQ(title, path.substr(0, FrontendBookmark::kTextSize - 1));
        EXPECT_EQ(shown.isCover, true);
    }
}

// The screens remove by the index they show; the last of a group moves the last access to
// the first group.
TEST_F(ViewerBookmarksTest, RemovalTakesTheBookmarkTheScreensShow) {
    view = std::make_unique<ViewerBookmarks>(store.get());
    Add("ltr.lodex", 2);
    Add("ltr.lodex", 5);
    Add("rtl.lodex", 1);
    store->SetLastAccessed(1, 0);
    int index = -1;
    EXPECT_EQ(view->GetLastAccessed(&index), 1);
    EXPECT_EQ(index, 0);

    view->SetOrderedByPage(true);
    ASSERT_TRUE(view->RemoveBookmark(0, 0));  // page order: the bookmark of spread 2
    ASSERT_EQ(view->GetNumBookmarksForMediaItem(0), 1);
    EXPECT_EQ(view->GetBookmark(0, 0)->position.index, 5u);
    EXPECT_FALSE(view->RemoveBookmark(0, 1));
    EXPECT_FALSE(view->RemoveBookmark(2, 0));

    ASSERT_TRUE(view->RemoveBookmark(1, 0));
    EXPECT_EQ(view->TrawlBookmarks(-1), 1);
    EXPECT_EQ(view->GetLastAccessed(&index), 0);
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(view->RemoveBookmark(0, 0));
    EXPECT_EQ(view->GetCount(), 0);
    EXPECT_EQ(view->GetLastAccessed(&index), -1);
}

// The screens' load callbacks run once the store's load has ended, with the resume bookmark
// taken from the loaded file; a view that came before does not hear of it.
TEST_F(ViewerBookmarksTest, ALoadGivesTheResumeBookmarkAndReachesTheCurrentViewOnly) {
    auto earlier = std::make_unique<ViewerBookmarks>(store.get());
    earlier.reset();
    view = std::make_unique<ViewerBookmarks>(store.get());
    EXPECT_EQ(view->GetResumeBookmark().archive[0], '\0');
    struct Heard {
        int calls = 0;
        unsigned count = 0;
    } heard;
    view->RegisterLoadCb(
        [](unsigned count, void* user) {
            auto* h = static_cast<Heard*>(user);
            ++h->calls;
            h->count = count;
        },
        &heard);
    Add("ltr.lodex", 4);
    Add("rtl.lodex", 1);
    Stored().lastViewed = Record(folder.Name() + "/rtl.lodex", "rtl.lodex", 6, 9);
    Load();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.count, 2u);
    const FrontendBookmark& resume = view->GetResumeBookmark();
    EXPECT_STREQ(resume.archive, "rtl.lodex");
    EXPECT_EQ(resume.position.index, 6u);
    EXPECT_EQ(resume.launchDataId, 9u);

    view->GetResumeBookmark().Clear();  // as the home screen does when nothing is left to resume
    EXPECT_EQ(view->GetResumeBookmark().archive[0], '\0');
    store->Update();  // no new load: nothing more is heard
    EXPECT_EQ(heard.calls, 1);
}

TEST_F(ViewerBookmarksTest, WithoutAStoreThereIsNothing) {
    view = std::make_unique<ViewerBookmarks>(nullptr);
    EXPECT_EQ(view->TrawlBookmarks(-1), 0);
    EXPECT_EQ(view->TrawlBookmarks(0), -1);
    EXPECT_EQ(view->GetCount(), 0);
    EXPECT_EQ(view->GetBookmark(0, 0), nullptr);
    EXPECT_FALSE(view->RemoveBookmark(0, 0));
    EXPECT_EQ(view->GetLastAccessed(nullptr), -1);
    EXPECT_TRUE(view->IsSaveComplete());
    view->SetOrderedByPage(true);
    EXPECT_FALSE(view->IsOrderedByPage());
}

// Asks until the worker has the group's entry, as the carousel does every frame.
BookmarkCoverSource::Entry* WaitForEntry(BookmarkCoverSource& covers, int group) {
    BookmarkCoverSource::Entry* entry = nullptr;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (covers.GetItem(group, &entry) != 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return entry;
}

TEST_F(ViewerBookmarksTest, CoversComeForPresentArchivesAndPreviewsFromTheWorker) {
    Add("gone.lodex", 0);
    Add("ltr.lodex", 1);
    covers = std::make_unique<ViewerBookmarkCovers>();
    EXPECT_EQ(BookmarkCoverSource::ms_pSingleton, covers.get());
    std::string dir = folder.Name();
    covers->SetMediaDir(dir.c_str());
    dir.assign(dir.size(), 'x');  // the source keeps its own copy of the folder
    covers->Initialise(7, 1);
    EXPECT_EQ(covers->GetCurrentPreviewer(), nullptr);

    BookmarkCoverSource::Entry* missing = WaitForEntry(*covers, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->archivePresent);
    EXPECT_FALSE(missing->cover);
    BookmarkCoverSource::Entry* present = WaitForEntry(*covers, 1);
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->archivePresent);
    ASSERT_TRUE(present->cover);
    EXPECT_TRUE(present->cover->IsReady());
    EXPECT_GT(present->width, 0u);
    EXPECT_GT(present->height, 0u);
    BookmarkCoverSource::Entry* outside = nullptr;
    EXPECT_EQ(covers->GetItem(5, &outside), 0);
    EXPECT_EQ(outside, nullptr);

    covers->SetPreviewPosition(10, 20, 200, 120);
    ASSERT_TRUE(covers->FetchPreview(1, 0, 1));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (covers->IsPreviewRequestPending() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    IComicPreviewView* preview = covers->GetCurrentPreviewer();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsReady());
    EXPECT_FALSE(preview->IsLoading());

    // A refresh empties the window; asked again, the cover comes back.
    covers->CancelAllRequests(true);
    covers->Refresh(LoadedSetManager::kUnchanged, true);
    present = WaitForEntry(*covers, 1);
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->cover);
}

}  // namespace
