// The comic reader with a FIFO named like a comic in its comics folder: the FIFO holds no
// archive and is passed over as a damaged file is, so the library fills with the real comic and
// the run ends when asked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "App/DatabaseEntry.h"
#include "program_run.h"
#include "run_root.h"
#include "saved_state.h"
#include "special_files.h"

namespace {

TEST(VesquithEndToEnd, AFifoInTheComicsFolderNeitherStopsTheLibraryNorTheEnd) {
    e2e::ResetRunRoot({"ltr.lodex"});
    const std::string fifo = (e2e::RunRoot() / "host0" / "comics" / "stuck.lodex").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Should an open wait for a writer, the watchdog opens the other end after a minute, so
    // that the run ends and the test fails instead of hanging.
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false, waited = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, std::chrono::minutes(1), [&] { return ended; })) return;
        waited = true;
        while (!ended) {
            close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            changed.wait_for(hold, std::chrono::milliseconds(100), [&] { return ended; });
        }
    });
    // The notice about automatic saving answered, the top menu shown, then the end asked for.
    const e2e::ProgramRun run = e2e::RunProgram("8 press cross\n10 release cross\n150 quit\n");
    {
        std::lock_guard<std::mutex> hold(lock);
        ended = true;
    }
    changed.notify_all();
    watchdog.join();
    EXPECT_FALSE(waited) << "an open of the FIFO waited for a writer";
    SCOPED_TRACE(run.Timeline());
    EXPECT_EQ(run.end.state, Viewer::STATE_FRONTEND_UI);
    // The library's database was saved at the end with the real comic in it.
    DatabaseEntry entry;
    EXPECT_TRUE(e2e::ReadDatabaseEntry("ltr.lodex", &entry));
}

// Saves copied from elsewhere: a FIFO where the database's save writes the list of its seals
// afresh, and the options' list grown to 64 MiB. The run says at once that the options could not
// be loaded (and, later, saved), saves its database all the same and ends at its frame limit.
TEST(VesquithEndToEnd, AFifoOrAGiantInTheSavesNeitherStopsTheProgramNorGoesUnsaid) {
    namespace fs = std::filesystem;
    e2e::ResetRunRoot({"ltr.lodex"});
    // A first run answers the notice about automatic saving and leaves the saves; without its
    // database the next run fills and saves it again.
    e2e::RunProgram("8 press cross\n10 release cross\n150 quit\n");
    ASSERT_TRUE(fs::exists(e2e::SaveFolder("OPTS") / "PARAM.SFO"));
    fs::remove(e2e::SaveFolder("DTBS") / "DBID.DAT");
    const fs::path fifo = e2e::SaveFolder("DTBS") / "~PARAM.SFO";
    ASSERT_TRUE(kivtest::PlantSpecial(kivtest::Special::kFifo, fifo));
    ASSERT_TRUE(
        kivtest::PlantSpecial(kivtest::Special::kGiant, e2e::SaveFolder("OPTS") / "PARAM.SFO"));

    // Cancel for the failed load, then the notice (the options are not known) answered.
    constexpr uint64_t kFrameLimit = 150;
    setenv("KIV_FRAMES", std::to_string(kFrameLimit).c_str(), 1);
    e2e::ProgramRun run;
    EXPECT_TRUE(kivtest::RunsWithoutWaitingOnAFifo(
        [&] {
            run = e2e::RunProgram(
                "20 press circle\n22 release circle\n40 press cross\n42 release cross\n");
        },
        {fifo}));
    unsetenv("KIV_FRAMES");
    SCOPED_TRACE(run.Timeline());
    const e2e::FrameRecord* start = run.At(10);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->saveDataDialogText, "kx_loadFailed");
    EXPECT_TRUE(run.AnyFrame(
        [](const e2e::FrameRecord& frame) { return frame.saveDataDialogText == "kx_saveFailed"; }));
    ASSERT_FALSE(run.frames.empty());
    EXPECT_GE(run.frames.back().vblank, kFrameLimit);
    DatabaseEntry entry;
    EXPECT_TRUE(e2e::ReadDatabaseEntry("ltr.lodex", &entry));
}

}  // namespace
