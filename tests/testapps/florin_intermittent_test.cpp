// florin_intermittent's decide button: one tap, and another before the shutdown is through,
// end the run in order; the program destroys its application after the framework is gone
// and says so after the call.
#include "florin_intermittent/florin_intermittent.h"
#include "program_run.h"

namespace testapps::test {
namespace {

class FlorinIntermittent : public ProgramRun {};

TEST_F(FlorinIntermittent, TheDecideButtonEndsTheRunOnceEvenWhenTappedTwice) {
    EXPECT_EQ(Run(FlorinIntermittentMain, Tap(10, kQuitCentre) + Tap(15, kQuitCentre)), 0);
    const std::vector<std::string> lines = Lines(console);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "--- KIV_APP_EVENT_ON_ACTIVATE");
    EXPECT_EQ(lines[1], "plugin_start");
    EXPECT_EQ(lines[2], "--- decideExec RequestShutdown");
    EXPECT_EQ(lines.back(), "app:kivAppMgrDestroyApp( KIV_APP_ID_THIS )");
    // A second decide may still reach the page before it goes; it changes nothing.
    for (size_t i = 3; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], lines[2]);
    EXPECT_EQ(calls, "kivAppMgrInfoBarClose(0)\nkivAppMgrDestroyApp(0)\n");
    EXPECT_EQ(quv::Plugin::Find("florin_b"), nullptr);
}

}  // namespace
}  // namespace testapps::test
