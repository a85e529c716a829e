// The launch buttons end to end: each prints its message and asks for "IntermittentApp" with
// its flags; the started program gets them and is reaped; a launch the host refuses still
// prints the message. The application table (KIV_APPS) names the program started.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "florin/florin.h"
#include "florin_b/florin_b.h"
#include "florin_c/florin_c.h"
#include "program_run.h"
#include "test_folder.h"

namespace testapps::test {
namespace {

constexpr int kFlags[6] = {0, 0x100, 0x10, 0x110, 1, 0x101};

class Launch : public ProgramRun {
protected:
    void TearDown() override {
        ProgramRun::TearDown();
        unsetenv("KIV_APPS");
        unsetenv("KIV_INPUT_INTERMITTENTAPP");
    }
    // "IntermittentApp" starts `program` from now on.
    void StartsProgram(const std::string& program) {
        const std::filesystem::path table = dir_ / "apps.txt";
        std::ofstream(table) << "IntermittentApp=" << program << "\n";
        setenv("KIV_APPS", table.c_str(), 1);
    }
    kivtest::TestFolder dir_{"testapps_launch"};
};

std::string LaunchCall(int flags, unsigned result) {
    char text[96];
    std::snprintf(text, sizeof text, "kivAppMgrLaunchAppByName(0x%x, \"IntermittentApp\") = 0x%08x",
                  unsigned(flags), result);
    return text;
}

TEST_F(Launch, EachButtonLaunchesWithItsFlagsAndTheChildIsReaped) {
    // The stand-in program ends with the low byte of the flags it was given.
    StartsProgram(KIV_LAUNCHED_APP);
    const struct {
        const char* name;
        Entry entry;
    } programs[] = {{"florin_c", FlorinCMain}, {"florin", FlorinMain}, {"florin_b", FlorinBMain}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        ProgramRun::TearDown();
        ProgramRun::SetUp();
        console.clear();
        std::string script;
        for (int i = 0; i < 6; ++i) script += Tap(10 + 20 * i, LaunchButtonCentre(i));
        script += "130 event quit\n";
        // Each launch ends before the next button is tapped.
        std::vector<int> statuses;
        FrameActions actions;
        for (int i = 0; i < 6; ++i)
            actions.At(20 + 20 * i, [&] {
                KivInt32 status = -1;
                EXPECT_EQ(kivTestWaitApp("IntermittentApp", 5000, &status), 0);
                statuses.push_back(status);
            });
        EXPECT_EQ(Run(p.entry, script, &actions), 0);
        std::vector<std::string> launches, messages;
        for (const std::string& line : Lines(calls))
            if (line.starts_with("kivAppMgrLaunchAppByName")) launches.push_back(line);
        for (const std::string& line : Lines(console))
            if (line.starts_with("handler_button")) messages.push_back(line);
        ASSERT_EQ(launches.size(), 6u);
        ASSERT_EQ(messages.size(), 6u);
        ASSERT_EQ(statuses.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(messages[i], "handler_button" + std::to_string(i));
            EXPECT_EQ(launches[i], LaunchCall(kFlags[i], 0));
            EXPECT_EQ(statuses[i], kFlags[i] & 0xFF);
        }
    }
}

TEST_F(Launch, ARefusedLaunchStillPrintsItsMessage) {
    StartsProgram((dir_ / "no-such-program").string());
    EXPECT_EQ(Run(FlorinMain, Tap(10, LaunchButtonCentre(3)) + "30 event quit\n"), 0);
    EXPECT_NE(console.find("handler_button3\n"), std::string::npos);
    EXPECT_NE(calls.find(LaunchCall(0x110, 0x80800003)), std::string::npos) << calls;
}

TEST_F(Launch, TheIntermittentProgramRunsItsOwnScriptAndEndsCleanly) {
    // Without a table the host starts florin_intermittent from beside the caller.
    const std::filesystem::path child_script = dir_ / "child.txt";
    std::ofstream(child_script) << "1 quit\n";
    setenv("KIV_INPUT_INTERMITTENTAPP", child_script.c_str(), 1);
    KivInt32 status = -1;
    KivInt32 waited = -1;
    FrameActions actions;
    actions.At(20, [&] { waited = kivTestWaitApp("IntermittentApp", 20000, &status); });
    EXPECT_EQ(Run(FlorinMain, Tap(10, LaunchButtonCentre(4)) + "40 event quit\n", &actions), 0);
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(status, 0);
    EXPECT_NE(calls.find(LaunchCall(1, 0)), std::string::npos) << calls;
}

}  // namespace
}  // namespace testapps::test
