// The comic reader asked to end while a comic is open on a card with no room left: the exit's
// save of the reading position cannot be written, the program knows it as unsaved, and the
// card keeps the position saved before, which the next start offers.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <filesystem>
#include <string>

#include "App/DatabaseEntry.h"
#include "Fp/FwCrc.h"
#include "program_run.h"
#include "run_root.h"
#include "saved_state.h"

namespace {

using e2e::FrameRecord;
using e2e::ProgramRun;

constexpr const char* kComic = "ltr.lodex";

int StoredSpread() {
    DatabaseEntry entry;
    if (!e2e::ReadDatabaseEntry(kComic, &entry) ||
        !(entry.flags & DatabaseEntry::kFlagHasLastPosition))
        return -1;
    return int(entry.lastPosition.position.spreadIndex);
}

TEST(VesquithEndToEnd, AFullCardAtTheEndKeepsThePositionSavedBefore) {
    e2e::ResetRunRoot({kComic});
    const std::string script = e2e::ReadTestData("e2e_full_card_at_quit.txt");
    const uint64_t full = e2e::CaptureFrame(script, "full.png");
    ASSERT_NE(full, 0u);
    int storedBeforeFull = -2;
    const ProgramRun run = e2e::RunProgram(script, [&](Viewer&, uint64_t vblank) {
        if (vblank != full) return;
        storedBeforeFull = StoredSpread();
        kivTestFailWritesAfter("savedata0", 0);
    });
    kivTestFailWritesAfter("savedata0", -1);
    SCOPED_TRACE(run.Timeline());
    const FrameRecord* reading = run.At(full);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->spread, 2) << "reading a page past the spread it was left on";
    EXPECT_EQ(storedBeforeFull, 1) << "leaving the comic saved its spread";
    // The exit left the comic; the database's save it made is known to be unsaved.
    EXPECT_EQ(run.end.readerPathHash, 0u);
    EXPECT_TRUE(run.end.dbSavePending);
    EXPECT_EQ(StoredSpread(), 1) << "the card keeps the database it had";
    for (const auto& file : std::filesystem::directory_iterator(e2e::SaveFolder("DTBS")))
        EXPECT_NE(file.path().filename().string()[0], '~') << "a cut save left " << file.path();

    // The next start reads that database whole and reopens the comic where it was saved.
    const ProgramRun next =
        e2e::RunProgram("60 press triangle\n62 release triangle\n120 event quit\n");
    SCOPED_TRACE(next.Timeline());
    const FrameRecord* resumed = next.At(110);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->readerPathHash,
              FwHashedString((std::string("comics/") + kComic).c_str()).GetHash());
    EXPECT_EQ(resumed->spread, 1);
}

}  // namespace
