// uirender: runs a UI description with the reader's renderers on the real graphics, headless,
// driven by a host input script, and writes the frames the script captures.
//   uirender DESC.xml [--archive A] [--input SCRIPT] --capture DIR [--check [--manifest F]]
//            [--golden DIR] [--update-golden] [--focus ID] [--frames N]
// --update-golden writes the captures as the golden frames (into "golden/" beside the
// description unless --golden names a folder); --golden alone compares with them.
// Texts come from "strings.txt" beside the description ("key=text" lines). Exit status: 0 a
// good run, 1 a failed run or check, 2 bad arguments.
#include <kiv/types.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "headless_run.h"
#include "render_module.h"
#include "run_script.h"

// The program's heap, from which the engine's memory manager takes its pools.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

std::string ReadText(const std::string& path, bool* ok) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    *ok = bool(in) || in.eof();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    uirender::Options options;
    if (!uirender::ParseOptions(argc, argv, &options)) return 2;
    uirender::ScriptSummary script;
    if (!options.input.empty()) {
        bool ok = false;
        script = uirender::SummariseScript(ReadText(options.input, &ok));
        if (!ok) {
            std::fprintf(stderr, "uirender: cannot read %s\n", options.input.c_str());
            return 1;
        }
    }
    const int frames = options.frames ? options.frames : std::max(script.lastFrame, 1);
    bool ok;
    {
        uirender::HeadlessSession session(options.captureDir, options.input, script.captures);
        uirender::RenderModule module(options, frames);
        uirender::HeadlessSession::Run(module);
        ok = module.Succeeded();
    }
    if (!ok) return 1;
    return uirender::FinishCaptures(script.captures, options.captureDir, options.goldenDir,
                                    options.updateGolden, 2, "--update-golden");
}
