// The Viewer's reader session over the sample comics: opening, moving within the open comic,
// a name that does not fit, leaving with the read status, bookmarks, and the pool reset.
#include <gtest/gtest.h>
#include <kiv/appmgr.h>

#include <string>

#include "App/BookmarkManager.h"
#include "App/FrontendPositions.h"
#include "Comic/Reader.h"
#include "Memory/MemManager.h"
#include "viewer_fixture.h"

namespace {

using viewer_test::Calls;
using viewer_test::ViewerFixture;

const MediaPosition* NoStart() {
    return nullptr;
}

MediaPosition At(uint32_t spread) {
    MediaPosition position;
    position.ClearData();
    position.kind = MediaPosition::kSpreadOnly;
    position.spreadIndex = spread;
    return position;
}

class ViewerSessionTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        BookmarkManager::ms_pSingleton->SetSduData(nullptr, ResourcePtr(), ResourcePtr());
        library.calls.clear();
    }
};

TEST_F(ViewerSessionTest, OpeningTheOpenMediaWithAStartOnlyMoves) {
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    Reader* reader = viewer->GetReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(viewer->GetReaderPathHash(), FwHashedString("comics/ltr.lodex").GetHash());
    EXPECT_FALSE(viewer->IsReaderDropped());
    EXPECT_EQ(library.calls, (Calls{"CancelLoadTasks", "ReleaseVault"}));
    const MediaPosition third = At(2);
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, &third), ArchiveResult::kAllOk);
    EXPECT_EQ(viewer->GetReader(), reader);  // the same session
    MediaPosition now;
    ASSERT_TRUE(reader->GetCurrentPosition(now));
    EXPECT_EQ(now.spreadIndex, 2u);
    EXPECT_FALSE(library.Called("SaveDb"));
}

// The screens hand stored positions on in their own form (resume, a comic's details, bookmarks):
// the comic reopens with the view where it was left, and a position that names only a spread
// shows that spread whole.
TEST_F(ViewerSessionTest, AComicReopenedThroughTheScreensShowsTheViewItWasLeftWith) {
    MediaPosition left = At(3);
    left.kind = MediaPosition::kFreeNavigation;
    left.x = 0.25f;
    left.y = 0.6f;
    left.height = 0.5f;
    struct Row {
        const char* what;
        FrontendReader::Position position;
        float x, y, height;
    } rows[] = {{"a stored view", ToFrontendPosition(left), 0.25f, 0.6f, 0.5f},
                {"a spread alone", FrontendReader::Position{3, {}, {}, false}, 768.0f / 1088.0f / 2,
                 0.5f, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, &row.position), ArchiveResult::kAllOk);
        MediaPosition now;
        ASSERT_TRUE(viewer->GetReader()->GetCurrentPosition(now));
        EXPECT_EQ(now.spreadIndex, 3u);
        EXPECT_FLOAT_EQ(now.x, row.x);
        EXPECT_FLOAT_EQ(now.y, row.y);
        EXPECT_FLOAT_EQ(now.height, row.height);
        viewer->DropReader(false, false);
    }
}

// The path buffer holds 80 bytes: a longer name would be cut into another archive's name.
TEST_F(ViewerSessionTest, ANameCutByThePathBufferIsRefused) {
    const std::string cut = std::string(80 - 7 - 1 - 9, 'x') + "ltr.lodex";
    ASSERT_EQ(std::string("comics/").size() + cut.size(), 80u - 1);
    EXPECT_EQ(viewer->InitReader((cut + "z").c_str(), 0, NoStart()),
              ArchiveResult::kInvalidParameter);
    EXPECT_EQ(viewer->GetReader(), nullptr);
    EXPECT_EQ(viewer->GetReaderPathHash(), 0u);
    // A name that just fits is tried (and is missing).
    EXPECT_NE(viewer->InitReader(cut.c_str(), 0, NoStart()), ArchiveResult::kInvalidParameter);
    EXPECT_EQ(viewer->GetReader(), nullptr);
}

TEST_F(ViewerSessionTest, LeavingRecordsTheReadStatusAndFreesThePool) {
    struct Row {
        const char* what;
        int gotoLast;  // 1: the last position
        Calls saved;
    };
    const Row rows[] = {
        {"in the middle", 0, {"RemoveFromUnreadList ltr.lodex", "SetLastPositionInfo 0", "SaveDb"}},
        {"at the end",
         1,
         {"RemoveFromUnreadList ltr.lodex", "ClearLastPositionInfo", "ClearLastReadMedia",
          "SaveDb"}},
    };
    Memory::MemoryPool* pool = MemManager::ms_pSingleton->GetMediaCachePool();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
        Reader* reader = viewer->GetReader();
        if (row.gotoLast) {
            ASSERT_TRUE(reader->GotoPositionIndex(reader->GetMaxPositionIndex() - 1));
        }
        library.calls.clear();
        viewer->DropReader(false, true);
        EXPECT_EQ(library.calls, row.saved);
        EXPECT_EQ(viewer->GetReader(), nullptr);
        EXPECT_TRUE(viewer->IsReaderDropped());
        EXPECT_EQ(viewer->GetReaderPathHash(), 0u);
        EXPECT_STREQ(viewer->GetMediaTitle(), " ");
        EXPECT_EQ(pool->GetNetAllocatedSize(), 0u) << "the pool was reset";
    }
    // Nothing open: nothing to drop (the title stays).
    viewer->SetMediaTitle("kept");
    library.calls.clear();
    viewer->DropReader(true, true);
    EXPECT_STREQ(viewer->GetMediaTitle(), "kept");
    EXPECT_EQ(library.calls, Calls{});
}

TEST_F(ViewerSessionTest, AFailedDatabaseSaveIsRetriedAndAnExitWithoutTheCardDoesNotSave) {
    library.saveSucceeds = false;
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    viewer->DropReader(false, true);
    EXPECT_TRUE(viewer->GetPendingFlags().dbSave);

    viewer->SetPendingFlags({});
    library.saveSucceeds = true;
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    Card(false);
    library.calls.clear();
    // The system asks the program to end: the exit callback leaves the comic.
    kivTestPushAppEvent(KIV_APP_EVENT_REQUEST_QUIT);
    callbacks.Update();
    callbacks.Update();
    ASSERT_TRUE(callbacks.IsExitRequested());
    EXPECT_EQ(viewer->GetReader(), nullptr);
    EXPECT_TRUE(library.Called("RemoveFromUnreadList ltr.lodex"));  // recorded in memory
    EXPECT_FALSE(library.Called("SaveDb")) << "not saved";
    EXPECT_FALSE(library.Called("SaveDb sync")) << "not saved";
}

TEST_F(ViewerSessionTest, BookmarksOfTheOpenComic) {
    int index = -2;
    EXPECT_EQ(viewer->AddBookmark(-1, -1), -1);  // no comic open
    EXPECT_FALSE(viewer->BookmarkExists(&index));
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    EXPECT_FALSE(viewer->BookmarkExists(&index));
    EXPECT_GE(viewer->AddBookmark(-1, -1), 0);
    EXPECT_TRUE(viewer->BookmarkExists(&index));
    EXPECT_EQ(index, 0);
    const Bookmark* stored = BookmarkManager::ms_pSingleton->GetBookmark(0, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->archiveName, "ltr.lodex");
    EXPECT_EQ(stored->format, ArchiveInfo::kFormatComic);
}

// A damaged comic is not opened, and the user is told so instead of being left where he was.
TEST_F(ViewerSessionTest, AComicThatCannotOpenDropsToTheTopMenuAndSaysItIsDamaged) {
    viewer->SetState(Viewer::STATE_FRONTEND_UI);
    EXPECT_NE(viewer->InitReader("damaged.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    EXPECT_EQ(viewer->GetReader(), nullptr);
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    EXPECT_TRUE(library.Called("AcquireVault"));
    EXPECT_FALSE(library.Called("SaveDb"));
    ASSERT_TRUE(viewer->IsDialogPending());
    viewer->DoShowDialog();
    EXPECT_EQ(Current(), viewer->GetDialogs().Get(ViewerDialogs::kGeneric).GetContext());
    UiSystem::DataHeader* body =
        frontend->GetUiManager()->GetDataBag().Find("text_dialogGeneric_body");
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(UiSystem::SocketValue<String>(body).Begin(), "prompts_comic_damaged");
}

}  // namespace

namespace {

// A system exit with a comic open saves the position and the database once, at once; the
// drop of the shutdown that follows finds nothing left.
TEST_F(ViewerSessionTest, AnExitRequestSavesOnceInTheExitCallback) {
    ASSERT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kAllOk);
    library.calls.clear();
    kivTestPushAppEvent(KIV_APP_EVENT_REQUEST_QUIT);
    callbacks.Update();
    callbacks.Update();
    EXPECT_EQ(viewer->GetReader(), nullptr);
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    EXPECT_EQ(library.calls, (Calls{"RemoveFromUnreadList ltr.lodex", "SetLastPositionInfo 0",
                                    "SaveDb sync", "CancelLoadTasks"}));
    library.calls.clear();
    viewer->DropReader(true, true);
    EXPECT_EQ(library.calls, Calls{});
}

}  // namespace

namespace {

// A comic view that takes the binary for one of a version it cannot show.
class UnsupportedComic : public comic_test::RecordingComic {
public:
    bool Initialise(int, char const*, ComicHeader const*, unsigned, unsigned, unsigned, unsigned,
                    unsigned) override {
        return false;  // keeps no header: not valid for this view
    }
};

Comic* MakeUnsupportedComic(ReaderHelper*, Memory::MemoryPool* pool) {
    void* memory = pool->MemoryAllocate(sizeof(UnsupportedComic));
    return memory ? new (memory) UnsupportedComic : nullptr;
}

TEST_F(ViewerSessionTest, AnUnsupportedVersionShowsDialogZeroOnTheNextFrame) {
    Comic::SetMaker(MakeUnsupportedComic);
    viewer->SetState(Viewer::STATE_FRONTEND_UI);
    EXPECT_EQ(viewer->InitReader("ltr.lodex", 0, NoStart()), ArchiveResult::kNotSupported);
    EXPECT_EQ(viewer->GetReader(), nullptr);
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    EXPECT_TRUE(viewer->IsDialogPending());
    viewer->DoShowDialog();
    EXPECT_EQ(Current(), viewer->GetDialogs().Get(ViewerDialogs::kUnsupportedVersion).GetContext());
}

}  // namespace
