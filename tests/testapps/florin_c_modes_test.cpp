// florin_c's modes: vexmo events, deactivation and the toggle move it between mode A
// (shared frame buffer) and mode B (off screen), telling the shell only where it must, and
// its two texts follow the mode every frame, also when the shared frame buffer is missing.
#include <kiv/appmgr.h>

#include "florin_c/florin_c.h"
#include "program_run.h"
#include "toplevel/framework.h"

namespace testapps::test {
namespace {

constexpr uint32_t kTextA = 0x30ba32b9, kTextB = 0xcf19e913;

struct Check {
    int frame;
    char text;
    int32_t framework_mode;  // GetMode_ApplicationC: 2 shared, 3 off screen, -1 not switchable
};

class FlorinCModes : public ProgramRun {
protected:
    // The start-up activate is taken before the program looks: its first activate is then
    // the script's.
    static void DropStartUpActivate() {
        KivAppMgrEvent event{};
        ASSERT_EQ(kivAppMgrReceiveEvent(&event), 0);
        ASSERT_EQ(event.event, KIV_APP_EVENT_ON_ACTIVATE);
    }
    // 'A' or 'B' for the text shown alone, '?' otherwise.
    static char ShownText() {
        quv::ui::Widget* a = PageWidget(kTextA);
        quv::ui::Widget* b = PageWidget(kTextB);
        if (!a || !b) return '?';
        if (a->m_show_alpha == 1.0f && b->m_show_alpha == 0.0f) return 'A';
        if (a->m_show_alpha == 0.0f && b->m_show_alpha == 1.0f) return 'B';
        return '?';
    }
    // Runs florin_c and compares the text shown and the mode at each check's frame.
    void RunAndCheck(const std::string& script, const std::vector<Check>& checks) {
        std::vector<Check> seen;
        FrameActions actions;
        for (const Check& c : checks)
            actions.At(c.frame, [&seen, c] {
                seen.push_back(
                    {c.frame, ShownText(), quv::Framework::Instance()->GetMode_ApplicationC()});
            });
        EXPECT_EQ(Run(FlorinCMain, script, &actions), 0);
        ASSERT_EQ(seen.size(), checks.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(checks[i].frame);
            EXPECT_EQ(seen[i].text, checks[i].text);
            EXPECT_EQ(seen[i].framework_mode, checks[i].framework_mode);
        }
    }
};

TEST_F(FlorinCModes, EventsAndToggleSwitchModesAndTextsFollow) {
    DropStartUpActivate();
    const std::string script = Tap(5, kToggleCentre) +  // before the first activate: nothing
                               "15 event activate\n" + Tap(20, kToggleCentre) +  // to mode A
                               Tap(35, kToggleCentre) +  // in mode A: nothing
                               "50 event vexmo_a\n"      // already mode A
                               "60 event deactivate\n"   // back to B, the shell told
                               "70 event activate\n"
                               "75 event vexmo_a\n77 event vexmo_a\n"  // switches once
                               "85 event vexmo_b\n87 event vexmo_b\n"  // the shell not told
                               "95 event deactivate\n"                 // in mode B: no switch
                               "105 event quit\n";
    RunAndCheck(script, {{12, 'B', 3},
                         {30, 'A', 2},
                         {45, 'A', 2},
                         {55, 'A', 2},
                         {65, 'B', 3},
                         {82, 'A', 2},
                         {92, 'B', 3},
                         {100, 'B', 3}});
    const std::vector<std::string> expected = {
        "plugin_start",
        "--- KIV_APP_EVENT_ON_ACTIVATE",
        "SetMode:Mode_Application !!",
        "--- KIV_APP_EVENT_ON_VEXMO_A",
        "--- KIV_APP_EVENT_ON_DEACTIVATE",
        "SetMode:Mode_ApplicationB!!",
        "--- KIV_APP_EVENT_ON_ACTIVATE",
        "--- KIV_APP_EVENT_ON_VEXMO_A",
        "--- KIV_APP_EVENT_ON_VEXMO_A",
        "--- KIV_APP_EVENT_ON_VEXMO_B",
        "--- KIV_APP_EVENT_ON_VEXMO_B",
        "--- KIV_APP_EVENT_ON_DEACTIVATE",
        "--- KIV_APP_EVENT_REQUEST_QUIT",
    };
    EXPECT_EQ(Lines(console), expected);
    EXPECT_EQ(calls,
              "kivAppMgrSendVexmoMode(0)\nkivAppMgrInfoBarClose(0)\nkivAppMgrSendVexmoMode(1)\n");
}

TEST_F(FlorinCModes, WithoutTheSharedFrameBufferTheTextsStillFollowTheEvents) {
    kivTestHideSharedFb(1);
    RunAndCheck("10 event vexmo_a\n20 event deactivate\n30 event quit\n",
                {{5, 'B', -1}, {15, 'A', -1}, {25, 'B', -1}});
    EXPECT_NE(console.find("SetMode:Mode_ApplicationB!!"), std::string::npos);
}

}  // namespace
}  // namespace testapps::test
