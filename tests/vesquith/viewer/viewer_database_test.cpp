// The Viewer's dialogs and database status through the browse model's events: the activity
// icon and rebuild popup, the dialogs after a rebuild, a card ejected during one, the corrupt
// database recovery, changed media and the one pending dialog.
#include <gtest/gtest.h>

#include <cstdint>

#include "viewer_fixture.h"

namespace {

using viewer_test::ViewerFixture;

void* Count(unsigned value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

class ViewerDatabaseTest : public ViewerFixture {
protected:
    void Event(int event, unsigned value = 0) {
        ASSERT_NE(library.observer, nullptr);
        library.observer->OnDatabaseStatusUpdate(MediaLoadedSetObserver::Event(event),
                                                 Count(value));
    }
    void SetUp() override {
        ViewerFixture::SetUp();
        viewer->SetState(Viewer::STATE_FRONTEND_UI);
        observer.Initialise(viewer.get(), &library);
    }
    void TearDown() override {
        observer.Terminate();
        ViewerFixture::TearDown();
    }
    DbObserver observer;
};

// The popup comes for more than 30 items; the icon for every update and check, counted.
TEST_F(ViewerDatabaseTest, UpdatesShowTheActivityIconAndLargeOnesThePopup) {
    for (unsigned items : {30u, 31u}) {
        SCOPED_TRACE(items);
        frontend->GetUiManager()->SwitchContext(core);
        Event(DbObserver::kUpdateStarted, items);
        EXPECT_TRUE(viewer->IsDbRebuilding());
        EXPECT_TRUE(viewer->IsDbChecking());
        EXPECT_EQ(frontend->GetActivityCount(), 1);
        EXPECT_EQ(Current() != core, items > 30);
        Event(DbObserver::kUpdateFinished);
        EXPECT_FALSE(viewer->IsDbRebuilding());
        EXPECT_FALSE(viewer->IsDbChecking());
        EXPECT_EQ(frontend->GetActivityCount(), 0);
        EXPECT_FALSE(viewer->IsDialogPending());
        if (Current() != core) frontend->GetUiManager()->CancelContext(Current());
    }
    Event(DbObserver::kCheckStarted);
    EXPECT_EQ(frontend->GetActivityCount(), 1);
    EXPECT_FALSE(viewer->CanTakeInput());  // a check without a rebuild holds the input
    Event(DbObserver::kCheckFinished);
    Event(DbObserver::kCheckFinished);  // once only
    EXPECT_EQ(frontend->GetActivityCount(), 0);
    EXPECT_TRUE(viewer->CanTakeInput());
}

TEST_F(ViewerDatabaseTest, TheEndOfARebuildAsksForTheDialogOfWhatItFound) {
    struct Row {
        const char* what;
        ViewerLibrary::UpdateReport report;
        bool ejected;
        bool dialog;
        ViewerDialogs::DialogId shown;  // the dialog shown on the next frame
    };
    const ViewerDialogs::DialogId kNone = ViewerDialogs::kNotSetUp;
    const Row rows[] = {
        {"capacity and unsupported", {true, true, 0}, false, true, ViewerDialogs::kDbMaxCapacity},
        {"unsupported only", {true, false, 0}, false, true, ViewerDialogs::kUnsupportedVersion},
        {"corrupted only", {false, false, 1}, false, true, ViewerDialogs::kDbCorruptedMedia},
        {"corrupted and unsupported",
         {true, false, 2},
         false,
         true,
         ViewerDialogs::kDbCorruptedMedia},
        {"nothing", {false, false, 0}, false, false, kNone},
        {"card ejected meanwhile", {true, true, 0}, true, false, kNone},
        {"the next rebuild reports again",
         {true, true, 0},
         false,
         true,
         ViewerDialogs::kDbMaxCapacity},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        library.report = row.report;
        Event(DbObserver::kUpdateStarted, 5);
        if (row.ejected) {
            Card(false);
            Card(true);
        }
        Event(DbObserver::kUpdateFinished);
        EXPECT_EQ(viewer->IsDialogPending(), row.dialog);
        viewer->DoShowDialog();
        EXPECT_FALSE(viewer->IsDialogPending());
        if (row.dialog) {
            ASSERT_NE(Current(), nullptr);
            EXPECT_EQ(Current(), viewer->GetDialogs().Get(row.shown).GetContext());
            frontend->GetUiManager()->CancelContext(Current());
        }
        viewer->SetPendingFlags({});
    }
}

// Without the card the recovery drops to the top menu each frame and waits; with the card
// back it starts the rebuild once and asks for the corrupt-database dialog.
TEST_F(ViewerDatabaseTest, ACorruptDatabaseIsRebuiltOnceTheCardIsThere) {
    Card(false);
    Event(DbObserver::kCorrupt);
    for (int frame = 0; frame < 3; ++frame) {
        viewer->CheckDatabaseStatus();
        EXPECT_TRUE(viewer->IsCorruptDbPending());
        EXPECT_FALSE(library.Called("RebuildDb"));
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    }
    EXPECT_TRUE(Logged("menu1:kFocus"));
    Card(true);
    viewer->CheckDatabaseStatus();
    EXPECT_FALSE(viewer->IsCorruptDbPending());
    EXPECT_TRUE(library.Called("RebuildDb"));
    EXPECT_TRUE(viewer->IsDialogPending());
    EXPECT_TRUE(Logged("thumbResume:kHide"));

    // A window item that keeps failing to load with the card present means the same.
    library.calls.clear();
    library.damaged = true;
    viewer->CheckDatabaseStatus();
    EXPECT_TRUE(library.Called("RebuildDb"));
}

TEST_F(ViewerDatabaseTest, ChangedMediaDropsTheComicAndOnlyTheLastDialogRequestShows) {
    Event(DbObserver::kMediaChanged);
    EXPECT_TRUE(viewer->IsDropReaderPending());
    viewer->ShowDialog(ViewerDialogs::kDbMaxCapacity, nullptr, nullptr);
    viewer->ShowDialog(ViewerDialogs::kUnsupportedVersion, nullptr, nullptr);
    viewer->DoShowDialog();
    EXPECT_EQ(Current(), viewer->GetDialogs().Get(ViewerDialogs::kUnsupportedVersion).GetContext());
    frontend->GetUiManager()->CancelContext(Current());
    viewer->ShowDialog(ViewerDialogs::kNotSetUp, nullptr, nullptr);  // no context: nothing
    UiSystem::UiContext* before = Current();
    viewer->DoShowDialog();
    EXPECT_EQ(Current(), before);
    EXPECT_FALSE(viewer->IsDialogPending());
}

}  // namespace
