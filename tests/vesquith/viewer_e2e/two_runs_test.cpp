// The comic reader program end to end, driven by input scripts on a run root of its own: the
// first run answers the notice about automatic saving, opens the library's comic, turns a page
// with the pad, drags across the front panel, opens and leaves the leave prompt, opens the
// reader menu and its bookmark entry, and is asked to end; the second run on the same root
// shows no notice, offers the comic read last and reopens it at the spread it was left on,
// lists the bookmark and plays the credits page. Captured frames are
// checked against goldens, and what the runs must leave (the database file, the Viewer's
// states) is checked besides, so that the runs catch faults the frames do not show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "App/DatabaseEntry.h"
#include "Fp/FwCrc.h"
#include "program_run.h"
#include "run_root.h"
#include "saved_state.h"

namespace {

using e2e::FrameRecord;
using e2e::ProgramRun;

// The library's one comic and the spread the first run leaves it on (one page turned).
constexpr const char* kComic = "ltr.lodex";
constexpr int kLeftSpread = 1;

uint32_t PathKey(const std::string& archive) {
    return FwHashedString(("comics/" + archive).c_str()).GetHash();
}

bool NoticeShown(const ProgramRun& run) {
    return run.AnyFrame([](const FrameRecord& frame) { return frame.saveDataDialogUp; });
}

// The frame a script's capture was taken in.
const FrameRecord* Captured(const ProgramRun& run, const std::string& script,
                            const std::string& name) {
    const uint64_t frame = e2e::CaptureFrame(script, name);
    EXPECT_NE(frame, 0u) << name << " is not captured by the script";
    return frame ? run.At(frame) : nullptr;
}

// A capture's frame with the state and focus it must show.
struct Expected {
    const char* capture;
    int state;
    const char* focus;
    int spread;  // -1: no comic open
};

void ExpectCaptures(const ProgramRun& run, const std::string& script,
                    std::initializer_list<Expected> rows) {
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.capture);
        const FrameRecord* frame = Captured(run, script, row.capture);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->state, row.state);
        EXPECT_EQ(frame->focus, row.focus);
        EXPECT_EQ(frame->spread, row.spread);
        EXPECT_EQ(frame->readerPathHash, row.spread < 0 ? 0u : PathKey(kComic));
    }
}

// The save-data activity icon in the lower right corner turns while a save runs on the
// save-data worker, which runs in real time beside the unpaced frames: whether it shows in a
// frame, and at which angle, differs between runs. Its corner is left out.
const std::vector<e2e::FrameArea> kActivityIcon = {{440, 222, 40, 40}};
// The bookmark screen's arrows pulse, and where in its pulse a capture meets them moves by a
// frame between runs: colours are compared within this much per channel.
constexpr int kTolerance = 24;

TEST(VesquithEndToEnd, AComicReadInTheFirstRunIsOfferedInTheSecond) {
    e2e::ResetRunRoot({kComic});
    const std::string first = e2e::ReadTestData("e2e_first_run.txt");
    const std::string second = e2e::ReadTestData("e2e_second_run.txt");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    const ProgramRun one = e2e::RunProgram(first);
    {
        SCOPED_TRACE("first run:\n" + one.Timeline());
        EXPECT_TRUE(NoticeShown(one));
        ExpectCaptures(
            one, first,
            {
                {"library.png", Viewer::STATE_FRONTEND_UI, "menu1", -1},
                {"details.png", Viewer::STATE_FRONTEND_UI, "tabs", -1},
                {"help.png", Viewer::STATE_VIEW_COMIC, "focusHolderEntryHelp", 0},
                {"turned.png", Viewer::STATE_VIEW_COMIC, "inputViewerFacilitator", kLeftSpread},
                {"dragged.png", Viewer::STATE_VIEW_COMIC, "inputViewerFacilitator", kLeftSpread},
                {"leave.png", Viewer::STATE_COMIC_UI, "alertInputhandlerLeave", kLeftSpread},
                {"menu.png", Viewer::STATE_COMIC_UI, "vwmenu1", kLeftSpread},
                {"bookmark.png", Viewer::STATE_COMIC_UI_FULLSCREEN, "bmselector", kLeftSpread},
                {"saved.png", Viewer::STATE_COMIC_UI, "vwmenu1", kLeftSpread},
            });
        // The bookmark screen's add mode has kept the spread as a bookmark and saved it; the
        // exit request leaves the comic, saving its position, and goes back to the top menu.
        EXPECT_EQ(one.end.bookmarkCount, 1);
        EXPECT_EQ(one.end.state, Viewer::STATE_FRONTEND_UI);
        EXPECT_EQ(one.end.readerPathHash, 0u);
        EXPECT_TRUE(e2e::CapturesMatchGoldens(first, kTolerance, kActivityIcon));
    }
    std::vector<Bookmark> bookmarks;
    ASSERT_TRUE(e2e::ReadBookmarks(&bookmarks));
    ASSERT_EQ(bookmarks.size(), 1u);
    const Bookmark& kept = bookmarks[0];
    EXPECT_EQ(std::string(kept.archiveName, strnlen(kept.archiveName, sizeof kept.archiveName)),
              kComic);
    // The database records the comic as read last, at the spread it was left on.
    DatabaseEntry entry;
    ASSERT_TRUE(e2e::ReadDatabaseEntry(kComic, &entry));
    EXPECT_TRUE(entry.flags & DatabaseEntry::kFlagHasLastPosition);
    EXPECT_TRUE(entry.flags & DatabaseEntry::kFlagLastRead);
    EXPECT_EQ(int(entry.lastPosition.position.spreadIndex), kLeftSpread);

    const uint64_t top = e2e::CaptureFrame(second, "top.png");
    bool offered = false;
    const ProgramRun two = e2e::RunProgram(second, [&](Viewer& viewer, uint64_t vblank) {
        if (vblank == top) offered = viewer.HasLastReadMedia();
    });
    {
        SCOPED_TRACE("second run:\n" + two.Timeline());
        EXPECT_FALSE(NoticeShown(two));
        EXPECT_TRUE(offered);
        ExpectCaptures(
            two, second,
            {
                {"top.png", Viewer::STATE_FRONTEND_UI, "menu1", -1},
                {"resumed.png", Viewer::STATE_VIEW_COMIC, "focusHolderEntryHelp", kLeftSpread},
                {"bookmarks.png", Viewer::STATE_FRONTEND_UI, "bmselector", -1},
                {"credits.png", Viewer::STATE_RUN_SMV, "emptyFocuser", -1},
            });
        // The bookmark card's date is the virtual clock's at the first run: the same each time.
        EXPECT_TRUE(e2e::CapturesMatchGoldens(second, kTolerance, kActivityIcon));
    }
}

}  // namespace
