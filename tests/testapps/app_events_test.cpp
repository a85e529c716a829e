// Application events end to end in each of the four programs: the start-up activate undoes
// nothing, a deactivate cuts drawing and locks the front panel until the next activate, two
// deactivates need two activates (a tap in between fires nothing), unknown codes are
// ignored and a quit request ends the run.
#include <kiv/appmgr.h>
#include <kiv/kernel.h>

#include "florin/florin.h"
#include "florin_b/florin_b.h"
#include "florin_c/florin_c.h"
#include "florin_intermittent/florin_intermittent.h"
#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "program_run.h"
#include "toplevel/framework.h"
#include "widget/core/environment.h"

namespace testapps::test {
namespace {

struct Program {
    const char* name;
    Entry entry;
    bool process_id;
    Point button;           // a button whose decide prints a line
    const char* calls;      // the shell calls of a run without launches
    const char* last_line;  // after the quit message, if any
};

const Program kPrograms[] = {
    {"florin_c", FlorinCMain, false, LaunchButtonCentre(0), "", nullptr},
    {"florin", FlorinMain, false, LaunchButtonCentre(0), "kivAppMgrInfoBarClose(0)\n", nullptr},
    {"florin_b", FlorinBMain, true, LaunchButtonCentre(0), "", nullptr},
    {"florin_intermittent", FlorinIntermittentMain, false, kQuitCentre,
     "kivAppMgrInfoBarClose(0)\nkivAppMgrDestroyApp(0)\n",
     "app:kivAppMgrDestroyApp( KIV_APP_ID_THIS )"},
};

class AppEvents : public ProgramRun {};

// What the program shows of drawing and touch after a frame's events.
struct Locks {
    bool cutoff;
    bool touch_locked;
};

Locks Now() {
    return {quv::Framework::Instance()->GetEnvironmentInstance()->IsDrawCutoff(),
            quv::inputdevice::touchscreen::IsLocked(0)};
}

TEST_F(AppEvents, DeactivateAndActivateNestAndTheRestIsIgnored) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        TearDown();
        SetUp();
        console.clear();
        std::vector<Locks> seen;
        FrameActions actions;
        for (int frame : {5, 15, 25, 38, 50}) actions.At(frame, [&] { seen.push_back(Now()); });
        actions.At(50, [] {
            kivTestPushAppEvent(0x10000999);
            kivTestPushAppEvent(KIV_APP_EVENT_ON_VEXMO_A + 0x1000);
        });
        const int result = Run(p.entry,
                               "10 event deactivate\n20 event activate\n"
                               "30 event deactivate\n31 event deactivate\n32 event activate\n" +
                                   Tap(40, p.button) + "70 event quit\n",
                               &actions);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(seen.size(), 5u);
        const struct {
            const char* when;
            Locks expected;
        } rows[] = {
            {"after the start-up activate", {false, false}},
            {"after a deactivate", {true, true}},
            {"after the activate that followed", {false, false}},
            {"after two deactivates and one activate", {false, true}},
            {"after the tap", {false, true}},
        };
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(rows[i].when);
            EXPECT_EQ(seen[i].cutoff, rows[i].expected.cutoff);
            EXPECT_EQ(seen[i].touch_locked, rows[i].expected.touch_locked);
        }

        std::string suffix;
        if (p.process_id) {
            char pid[32];
            std::snprintf(pid, sizeof pid, " 0x%x", unsigned(kivKernelGetProcessId()));
            suffix = pid;
        }
        std::vector<std::string> expected = {
            "--- KIV_APP_EVENT_ON_ACTIVATE" + suffix,   "plugin_start",
            "--- KIV_APP_EVENT_ON_DEACTIVATE" + suffix, "--- KIV_APP_EVENT_ON_ACTIVATE" + suffix,
            "--- KIV_APP_EVENT_ON_DEACTIVATE" + suffix, "--- KIV_APP_EVENT_ON_DEACTIVATE" + suffix,
            "--- KIV_APP_EVENT_ON_ACTIVATE" + suffix,   "--- KIV_APP_EVENT_REQUEST_QUIT" + suffix,
        };
        if (p.last_line) expected.push_back(p.last_line);
        EXPECT_EQ(Lines(console), expected);
        EXPECT_EQ(calls, p.calls);
    }
}

}  // namespace
}  // namespace testapps::test
