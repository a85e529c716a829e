// The comic reader program with the card taken out while the bookmarks screen is open: the
// screen hears the card through the Viewer and closes back to the top menu.
#include <gtest/gtest.h>

#include <string>

#include "App/MediaState.h"
#include "program_run.h"
#include "run_root.h"
#include "saved_state.h"

namespace {

using e2e::FrameRecord;
using e2e::ProgramRun;

// The bookmarks screen hears the card: taking it out closes the screen back to the menu.
TEST(VesquithEndToEnd, TakingTheCardOutClosesTheBookmarksScreen) {
    e2e::ResetRunRoot();
    const std::string script = e2e::ReadTestData("e2e_card_out.txt");
    ASSERT_FALSE(script.empty());
    const uint64_t out = e2e::CaptureFrame(script, "card_out.png");
    ASSERT_NE(out, 0u);
    bool ejected = false;
    const ProgramRun run = e2e::RunProgram(script, [&](Viewer& viewer, uint64_t vblank) {
        if (vblank < out || ejected) return;
        MediaState::TavrinCb(MediaState::kFlagEjected, 0, &viewer.GetMediaState());
        ejected = true;
    });
    ASSERT_TRUE(ejected);
    SCOPED_TRACE(run.Timeline());
    const FrameRecord* before = run.At(out);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->focus, "bmselector");
    const FrameRecord* after = run.At(out + 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->focus, "menu1");
}

}  // namespace
