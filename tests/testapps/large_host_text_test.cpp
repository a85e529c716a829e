// The host's own text files far beyond their sizes, given to a program as a person may: an
// input script of comment lines, a huge line in the application table or in the settings
// file. Each is refused with a message that names the file (and the line), and never crashes
// the program: a block its heap cannot serve is never written into.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scripted_run.h"
#include "test_folder.h"

namespace {

TEST(LargeHostText, IsRefusedWithItsFileAndLineNamedAndNeverCrashes) {
    kivtest::TestFolder dir{"testapps_large_text"};
    const std::string huge_line(5u << 20, 'y');
    std::string comments;
    while (comments.size() < (4u << 20)) comments += "# " + std::string(60, 'x') + "\n";
    std::ofstream(dir / "apps.txt") << "IntermittentApp=" << huge_line << "\n";
    std::ofstream(dir / "system_params.txt") << "lang=1\ndatefmt=" << huge_line << "\n";
    std::ofstream(dir / "long_line.txt") << "lang=1\ndatefmt=" << std::string(100000, '1') << "\n";
    struct Case {
        const char* what;
        std::string settings;  // put before the program
        std::string script;    // the program's input script
        int status;
        std::string message;
    };
    // Standard error joins the output, where the messages are looked for.
    const std::string errors = "exec 2>&1; ";
    // The first launch button, once the program has drawn its first frames.
    const std::string tap = "10 touch 0 down 1 105 452\n12 touch 0 up 1\n";
    const Case cases[] = {
        {"an input script of 4 MiB of comment lines", errors, comments + "30 quit\n", 2,
         (dir / "input.txt").string() + ": larger than 1048576 bytes"},
        {"a 5 MiB line in the application table",
         errors + "KIV_APPS='" + (dir / "apps.txt").string() + "' ", tap, 0,
         (dir / "apps.txt").string() + ": larger than 1048576 bytes"},
        {"a 5 MiB line in the settings file",
         errors + "KIV_SYSTEM_PARAMS='" + (dir / "system_params.txt").string() + "' ", "", 0,
         (dir / "system_params.txt").string() + ": larger than 1048576 bytes"},
        {"a line of 100000 bytes in the settings file",
         errors + "KIV_SYSTEM_PARAMS='" + (dir / "long_line.txt").string() + "' ", "", 0,
         (dir / "long_line.txt").string() + ": line 2: longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        const std::string out =
            kivtest::RunScripted(KIV_FLORIN_C, dir.path(), c.script, 30, &status, c.settings);
        EXPECT_EQ(status, c.status) << out.substr(0, 2000);
        EXPECT_NE(out.find(c.message), std::string::npos) << out.substr(0, 2000);
    }
}

}  // namespace
