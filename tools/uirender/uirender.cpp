// uirender: runs a UI description with the reader's renderers on the real graphics, headless,
// driven by a host input script, and writes the frames the script captures.
//   uirender DESC.xml [--archive A] [--input SCRIPT] --capture DIR [--check [--manifest F]]
//            [--golden DIR] [--update-golden] [--focus ID] [--frames N]
// --update-golden writes the captures as the golden frames (into "golden/" beside the
// description unless --golden names a folder); --golden alone compares with them.
// Texts come from "strings.txt" beside the description ("key=text" lines). Exit status: 0 a
// good run, 1 a failed run or check, 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics/GraphicsPlatform.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppMain.h"
#include "render_module.h"
#include "run_script.h"

// The program's heap, from which the engine's memory manager takes its pools.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// Each flip is shown before the next frame begins: the display queue is drained after every
// entry, so a captured frame is always the frame drawn for that vertical blank and the frame
// time is one virtual blank.
const GraphicsPlatform* g_host = nullptr;

int AddAndShow(KivGxmDisplayQueue* queue, KivGxmSyncObject* oldBuffer, KivGxmSyncObject* newBuffer,
               const void* data) {
    const int result = g_host->kivGxmDisplayQueueAddEntry(queue, oldBuffer, newBuffer, data);
    if (result == 0) g_host->kivGxmDisplayQueueFinish(queue);
    return result;
}

GraphicsPlatform ShowEachFrame() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivGxmDisplayQueueAddEntry = AddAndShow;
    return table;
}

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
    std::error_code code;
    std::filesystem::create_directories(options.captureDir, code);
    for (const std::string& name : script.captures)
        std::filesystem::remove(options.captureDir + "/" + name, code);

    // The host reads these when its session starts, at the first device call.
    setenv("KIV_DISPLAY", "headless", 1);
    setenv("KIV_VBLANK", "virtual", 1);
    setenv("KIV_CLOCK", "virtual", 1);
    setenv("KIV_CAPTURE_DIR", options.captureDir.c_str(), 1);
    if (!options.input.empty()) setenv("KIV_INPUT", options.input.c_str(), 1);
    unsetenv("KIV_FRAMES");

    const int frames = options.frames ? options.frames : std::max(script.lastFrame, 1);
    g_host = &GraphicsPlatform::kHost;
    static const GraphicsPlatform table = ShowEachFrame();
    GraphicsPlatform::Set(&table);
    AppMain::PreMain();
    bool ok;
    {
        uirender::RenderModule module(options, frames);
        { AppKernel kernel(&module); }
        ok = module.Succeeded();
    }
    AppMain::PostMain();
    GraphicsPlatform::Set(nullptr);
    if (!ok || !uirender::CapturesWritten(script.captures, options.captureDir)) return 1;
    if (options.updateGolden)
        return uirender::UpdateGoldenFrames(script.captures, options.captureDir, options.goldenDir)
                   ? 0
                   : 1;
    if (!options.goldenDir.empty() &&
        !uirender::MatchGoldenFrames(script.captures, options.captureDir, options.goldenDir, 2))
        return 1;
    return 0;
}
