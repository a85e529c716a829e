// The comic reader program with the card taken out while the bookmarks screen is open: the
// screen hears the card through the Viewer and closes back to the top menu.
#include <gtest/gtest.h>

#include <string>

#include "App/FrontendManager.h"
#include "App/MediaState.h"
#include "UiSystem/source/UiManager.h"
#include "program_run.h"
#include "run_root.h"
#include "saved_state.h"

namespace {

using e2e::FrameRecord;
using e2e::ProgramRun;

// The bookmarks screen hears the card: taking it out closes the screen back to the menu.
TEST(VesquithEndToEnd, TakingTheCardOutClosesTheBookmarksScreen) {
    e2e::ResetRunRoot({"ltr.lodex"});
    const std::string script = e2e::ReadTestData("e2e_card_out.txt");
    ASSERT_FALSE(script.empty());
    const uint64_t in = e2e::CaptureFrame(script, "card_in.png");
    const uint64_t out = e2e::CaptureFrame(script, "card_out.png");
    ASSERT_NE(in, 0u);
    ASSERT_NE(out, 0u);
    uint64_t ejectedAfter = 0;  // the frame after which the card went
    bool opened = false;
    const ProgramRun run = e2e::RunProgram(script, [&](Viewer& viewer, uint64_t vblank) {
        // The screen as the top menu's "Bookmarks" opens it.
        if (vblank >= in && !opened) {
            if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
                if (UiSystem::GadgetBase* screen =
                        frontend->GetUiManager()->FindGadget("bmselector"))
                    screen->HandoffEvent(nullptr, UiSystem::kFocus);
            opened = true;
        }
        if (vblank < out || ejectedAfter) return;
        MediaState::TavrinCb(MediaState::kFlagEjected, 0, &viewer.GetMediaState());
        ejectedAfter = vblank;
    });
    ASSERT_NE(ejectedAfter, 0u);
    SCOPED_TRACE(run.Timeline());
    const FrameRecord* before = run.At(ejectedAfter);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->focus, "bmselector");
    const FrameRecord* after = run.At(ejectedAfter + 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->focus, "menu1");
}

}  // namespace
