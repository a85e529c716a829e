// What a headless UI run reads of its host input script itself: how many frames it spans,
// which frames it captures and the lines meant for the run rather than the host; and the
// captures checked against (or written as) golden frames.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace uirender {

// A line the run handles itself ("<frame> <verb> <words...>"), kept out of the host's script.
struct RunLine {
    int frame = 0;
    int number = 0;  // the line's number in the script, for messages
    std::string verb;
    std::vector<std::string> words;  // after the verb; "quoted text" is one word
};

struct ScriptSummary {
    int lastFrame = 0;                  // the highest frame number of a line
    std::vector<std::string> captures;  // the names of its "capture NAME.png" lines
    std::vector<RunLine> runLines;      // lines whose verb is one of the run's own
    std::string hostText;               // the script without those lines
};

// Lines "<frame> <what> ..."; empty lines and lines starting with '#' are skipped. The host
// reads (and rejects) the host lines itself; this looks at frame numbers and captures and takes
// out the lines whose verb is in `runVerbs`. An unterminated quote ends its word at the line end.
ScriptSummary SummariseScript(const std::string& text, const std::set<std::string>& runVerbs = {});

// The name that starts every message ("uirender: ...").
void SetReportName(const std::string& name);

// False, naming them, when captures of the script are missing from the folder.
bool CapturesWritten(const std::vector<std::string>& captures, const std::string& captureDir);

// A part of a frame left out of the comparison (pixels, y downwards).
struct FrameArea {
    uint32_t x, y, width, height;
    bool Holds(uint32_t px, uint32_t py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// A frame against its golden frame (PNG files): "" when every channel is within `tolerance`
// outside `ignored`, otherwise what is wrong with the frame ("differs from its golden frame by
// 40 at (12, 3)").
std::string GoldenFrameDifference(const std::string& framePath, const std::string& goldenPath,
                                  int tolerance, const std::vector<FrameArea>& ignored = {});

// Each capture compared with its golden frame: every channel within `tolerance`, outside
// `ignored`. False with the reasons printed when a frame is missing or differs; `writeHint`
// says how goldens are made.
bool MatchGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                       const std::string& goldenDir, int tolerance,
                       const std::string& writeHint = "--update-golden",
                       const std::vector<FrameArea>& ignored = {});

// The captures copied over the golden frames; false when one cannot be written.
bool UpdateGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                        const std::string& goldenDir);

// A run's ending: the captures written, then written as golden frames (`update`) or compared
// with them (when `goldenDir` is given). The exit status: 0 good, 1 failed.
int FinishCaptures(const std::vector<std::string>& captures, const std::string& captureDir,
                   const std::string& goldenDir, bool update, int tolerance,
                   const std::string& writeHint, const std::vector<FrameArea>& ignored = {});

}  // namespace uirender
