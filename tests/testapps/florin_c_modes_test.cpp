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
};

struct Check {
    int frame;
    char text;
    int32_t framework_mode;  // GetMode_ApplicationC: 2 shared, 3 off screen, -1 not switchable
};

TEST_F(FlorinCModes, EventsAndToggleSwitchModesAndTextsFollow) {
    DropStartUpActivate();
    const std::string script = Tap(5, kToggleCentre) +  // before the first activate: nothing
                               "15 event activate\n" + Tap(20, kToggleCentre) +  // to mode A
                               Tap(30, kToggleCentre) +  // in mode A: nothing
                               "40 event vexmo_a\n"      // already mode A
                               "50 event deactivate\n"   // back to B, the shell told
                               "55 event activate\n"
                               "60 event vexmo_a\n62 event vexmo_a\n"  // switches once
                               "70 event vexmo_b\n72 event vexmo_b\n"  // the shell not told
                               "80 event deactivate\n"                 // in mode B: no switch
                               "90 event quit\n";
    const Check checks[] = {{12, 'B', 3}, {25, 'A', 2}, {35, 'A', 2}, {45, 'A', 2},
                            {52, 'B', 3}, {65, 'A', 2}, {75, 'B', 3}, {85, 'B', 3}};
    std::vector<Check> seen;
    EXPECT_EQ(Run(FlorinCMain, script,
                  [&](int frame) {
                      for (const Check& c : checks)
                          if (c.frame == frame)
                              seen.push_back({frame, ShownText(),
                                              quv::Framework::Instance()->GetMode_ApplicationC()});
                  }),
              0);
    ASSERT_EQ(seen.size(), std::size(checks));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(checks[i].frame);
        EXPECT_EQ(seen[i].text, checks[i].text);
        EXPECT_EQ(seen[i].framework_mode, checks[i].framework_mode);
    }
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
    const Check checks[] = {{5, 'B', -1}, {15, 'A', -1}, {25, 'B', -1}};
    std::vector<Check> seen;
    EXPECT_EQ(Run(FlorinCMain, "10 event vexmo_a\n20 event deactivate\n30 event quit\n",
                  [&](int frame) {
                      for (const Check& c : checks)
                          if (c.frame == frame)
                              seen.push_back({frame, ShownText(),
                                              quv::Framework::Instance()->GetMode_ApplicationC()});
                  }),
              0);
    ASSERT_EQ(seen.size(), std::size(checks));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(checks[i].frame);
        EXPECT_EQ(seen[i].text, checks[i].text);
        EXPECT_EQ(seen[i].framework_mode, checks[i].framework_mode);
    }
    EXPECT_NE(console.find("SetMode:Mode_ApplicationB!!"), std::string::npos);
}

}  // namespace
}  // namespace testapps::test
