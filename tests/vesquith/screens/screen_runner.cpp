// vesquith_frontend_run: the reader's front-end screens as the program builds them, over test
// doubles of the application, run headless on the engine's kernel by a screen script, with the
// frames it captures compared with golden frames.
//   vesquith_frontend_run SCRIPT --archive UI.lodex --capture DIR [--golden DIR]
//                         [--write-golden]
// The script is the host's input script ("0 event activate", "20 press cross",
// "60 capture types.png", "80 touch 0 down 1 700 250", ...) with two more verbs the run reads
// itself: "setup ..." (the application's library, bookmarks and open comic; see
// ScreenApplication::Setup) and "check ..." (see screen_checks.h). --write-golden writes the
// captures as the golden frames (into "golden/" beside the script unless --golden names a
// folder); otherwise they are compared with them, each channel within 2. Exit status: 0 a good
// run, 1 a failed run or check, 2 bad arguments.
#include <kiv/types.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_run.h"
#include "run_script.h"
#include "screen_checks.h"
#include "screen_module.h"

// The program's heap, from which the engine's memory manager takes its pools.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr int kTolerance = 2;

struct Options {
    std::string script, archive, captureDir, goldenDir;
    bool writeGolden = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--archive" && hasValue)
            options.archive = argv[++i];
        else if (arg == "--capture" && hasValue)
            options.captureDir = argv[++i];
        else if (arg == "--golden" && hasValue)
            options.goldenDir = argv[++i];
        else if (arg == "--write-golden")
            options.writeGolden = true;
        else if (!arg.empty() && arg[0] != '-' && options.script.empty())
            options.script = arg;
        else
            return false;
    }
    if (options.goldenDir.empty() && !options.script.empty()) {
        const size_t slash = options.script.find_last_of('/');
        options.goldenDir =
            (slash == std::string::npos ? "." : options.script.substr(0, slash)) + "/golden";
    }
    return !options.script.empty() && !options.archive.empty() && !options.captureDir.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: vesquith_frontend_run SCRIPT --archive UI.lodex --capture DIR\n"
                     "                             [--golden DIR] [--write-golden]\n");
        return 2;
    }
    uirender::SetReportName("vesquith_frontend_run");
    std::ifstream in(options.script);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        std::fprintf(stderr, "vesquith_frontend_run: cannot read %s\n", options.script.c_str());
        return 1;
    }
    uirender::ScriptSummary script = uirender::SummariseScript(text.str(), {"setup", "check"});
    for (const uirender::RunLine& line : script.runLines) {
        std::string error;
        if (line.verb == "check" && !screens::IsCheck(line.words, error)) {
            std::fprintf(stderr, "vesquith_frontend_run: %s line %d: %s\n", options.script.c_str(),
                         line.number, error.c_str());
            return 1;
        }
    }
    // The host reads the rest of the script when its session starts: it is written beside the
    // captures first.
    const std::string hostScript = options.captureDir + "/host_input.txt";
    std::error_code code;
    std::filesystem::create_directories(options.captureDir, code);
    if (!(std::ofstream(hostScript) << script.hostText)) {
        std::fprintf(stderr, "vesquith_frontend_run: cannot write %s\n", hostScript.c_str());
        return 1;
    }
    bool ok = false;
    {
        uirender::HeadlessSession session(options.captureDir, hostScript, script.captures);
        screens::ScreenModule module(options.archive, script.runLines,
                                     std::max(script.lastFrame, 1));
        uirender::HeadlessSession::Run(module);
        ok = module.Succeeded();
    }
    if (!ok) return 1;
    // Only now: a run that failed leaves the golden frames as they were.
    return uirender::FinishCaptures(script.captures, options.captureDir, options.goldenDir,
                                    options.writeGolden, kTolerance, "--write-golden");
}
