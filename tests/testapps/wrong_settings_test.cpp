// Settings that are wrong, given to a program as a person may: each is reported with what is
// wrong, where, and what the program does instead, and a run that cannot be what was asked
// for stops at once instead of running without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scripted_run.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the program at KIV_FLORIN_C with settings that are wrong and checks how it ends and what it
// prints. The tests write any files they need into a folder of their own, describe their runs as a
// list of cases, and hand both to one helper, which starts the program once per case and compares
// exit status and output. Settings that make the run pointless must end it with status 2. The
// others must be reported while the run still finishes with status 0.
struct Case {
    std::string what;
    // Shell text placed ahead of the command. An assignment here can be replaced by one the run
    // makes itself, so a value that must win belongs in the overrides.
    std::string settings;   // before the run's own
    std::string overrides;  // after them
    std::string script;
    int frames;
    int status;
    // Fragments that must appear somewhere in the output. Their order is not checked, and neither
    // is other text around them.
    std::vector<std::string> messages;
};

void RunCases(const kivtest::TestFolder& dir, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -1, so a status that is never filled in fails the comparison.
        int status = -1;
        // Standard error joins the output, where the messages are looked for.
        const std::string out =
            kivtest::RunScripted(KIV_FLORIN_C, dir.path(), c.script, c.frames, &status,
                                 "exec 2>&1; " + c.settings, c.overrides);
        // An EXPECT rather than an ASSERT, so the messages are still looked for after a wrong
        // status and the later cases still run.
        EXPECT_EQ(status, c.status) << out;
        for (const std::string& message : c.messages)
            EXPECT_NE(out.find(message), std::string::npos) << message << "\n" << out;
    }
}

// Without the refusal the script's quit ends the run normally, so no run goes on for ever.
TEST(WrongSettings, ARunThatCannotBeWhatWasAskedStopsAndSaysWhy) {
    kivtest::TestFolder dir{"testapps_wrong_run"};
    // Frame 200 comes before the 250 frames that the folder cases pass, and a normal end differs
    // from the refusal's status 2.
    const std::string quit = "200 quit\n";
    const std::string folder = dir.path().string();
    RunCases(dir, {
                      {"a frame limit that is a word",
                       "",
                       "KIV_FRAMES=abc ",
                       quit,
                       0,
                       2,
                       {"KIV_FRAMES=abc: not a number of frames (0 or more); the run stops"}},
                      {"a negative frame limit",
                       "",
                       "KIV_FRAMES=-5 ",
                       quit,
                       0,
                       2,
                       {"KIV_FRAMES=-5: not a number of frames (0 or more); the run stops"}},
                      {"an input script that is a folder",
                       "",
                       "KIV_INPUT='" + folder + "' ",
                       quit,
                       250,
                       2,
                       {"KIV_INPUT " + folder + ": is a folder, not a file"}},
                      {"a run root that is not there",
                       "KIV_ROOT='" + folder + "/none' ",
                       "",
                       quit,
                       250,
                       2,
                       {"KIV_ROOT=" + folder + "/none: no such folder; the run stops"}},
                  });
}

TEST(WrongSettings, ABadSystemParameterIsReportedWithItsLineAndZeroIsUsed) {
    kivtest::TestFolder dir{"testapps_wrong_params"};
    const fs::path params = dir / "system_params.txt";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the program starts. Binary mode keeps the bytes 0x01 and 0xFF as they are; the message must
    // show them as the readable text \x01\xFF.
    std::ofstream(params, std::ios::binary) << "lang=abc\ndatefmt=1 \ntimefmt=\x01\xFF\n";
    const std::string where = "KIV_SYSTEM_PARAMS " + params.string();
    const std::string none = (dir / "none.txt").string();
    const std::string zero = ": not a whole number of an int; 0 is used";
    RunCases(dir, {
                      {"a word, a trailing blank, binary bytes",
                       "KIV_SYSTEM_PARAMS='" + params.string() + "' ",
                       "",
                       "",
                       30,
                       0,
                       {where + ": line 1: lang=\"abc\"" + zero,
                        where + ": line 2: datefmt=\"1 \"" + zero,
                        where + ": line 3: timefmt=\"\\x01\\xFF\"" + zero}},
                      {"a settings file that is not there",
                       "KIV_SYSTEM_PARAMS='" + none + "' ",
                       "",
                       "",
                       30,
                       0,
                       {"KIV_SYSTEM_PARAMS " + none +
                        ": cannot open: No such file or directory: the system parameters are "
                        "not read from it"}},
                  });
}

// The first launch button asks for "IntermittentApp"; the table names a program that cannot
// run, and the message names the table's line and why.
TEST(WrongSettings, AProgramInTheApplicationTableThatCannotRunIsReported) {
    kivtest::TestFolder dir{"testapps_wrong_apps"};
    // Down at frame 10 and up at frame 12, well inside the 30 frames of each run, so the launch is
    // attempted before the run ends.
    const std::string tap = "10 touch 0 down 1 105 452\n12 touch 0 up 1\n";
    std::ofstream(dir / "plain.txt") << "echo not a program\n";
    std::ofstream(dir / "no_hash_bang") << "echo no interpreter\n";
    // With execute permission set, the missing #! line is the reason left to report. plain.txt
    // gets no such permission and so fails one check earlier.
    fs::permissions(dir / "no_hash_bang", fs::perms::owner_all);
    fs::create_directory(dir / "folder");
    struct Program {
        const char* name;
        const char* why;
    };
    // "missing" is deliberately never created in the folder; the other three names are made above.
    const Program programs[] = {
        {"missing", "no such program"},
        {"plain.txt", "not executable"},
        {"folder", "a folder, not a program"},
        {"no_hash_bang", "neither a program nor a script starting with #!"}};
    std::vector<Case> cases;
    for (const Program& p : programs) {
        // One table per program, such as apps_folder.txt, so every table holds a single entry and
        // a message can be tied to its case.
        const fs::path table = dir / (std::string("apps_") + p.name + ".txt");
        std::ofstream(table) << "# the launcher's programs\nIntermittentApp=" << p.name << "\n";
        cases.push_back({p.name,
                         "KIV_APPS='" + table.string() + "' ",
                         "",
                         tap,
                         30,
                         0,
                         {"KIV_APPS " + table.string() + ": line 2: IntermittentApp=" +
                          (dir / p.name).string() + ": " + p.why + "; the launch fails"}});
    }
    const std::string none = (dir / "none.txt").string();
    cases.push_back({"a table that is not there",
                     "KIV_APPS='" + none + "' ",
                     "",
                     tap,
                     30,
                     0,
                     {"KIV_APPS " + none +
                      ": cannot open: No such file or directory: only the built-in programs are "
                      "known"}});
    RunCases(dir, cases);
}

}  // namespace
