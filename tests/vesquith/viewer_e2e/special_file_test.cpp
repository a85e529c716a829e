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

}  // namespace
