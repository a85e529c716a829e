// What uirender reads of the host input script itself: how many frames it spans and which
// frames it captures.
#pragma once

#include <string>
#include <vector>

namespace uirender {

struct ScriptSummary {
    int lastFrame = 0;                  // the highest frame number of a line
    std::vector<std::string> captures;  // the names of its "capture NAME.png" lines
};

// Lines "<frame> <what> ..."; empty lines and lines starting with '#' are skipped. The host
// reads (and rejects) the script itself; this only looks at frame numbers and captures.
ScriptSummary SummariseScript(const std::string& text);

// False, naming them, when captures of the script are missing from the folder.
bool CapturesWritten(const std::vector<std::string>& captures, const std::string& captureDir);

// Each capture compared with its golden frame: every channel within `tolerance`. False with
// the reasons printed when a frame is missing or differs.
bool MatchGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                       const std::string& goldenDir, int tolerance);

// The captures copied over the golden frames; false when one cannot be written.
bool UpdateGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                        const std::string& goldenDir);

}  // namespace uirender
