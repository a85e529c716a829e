// Runs the comic reader program in this process, as its main does, on the process's own run
// root with an input script, and records what the Viewer went through frame by frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "App/Viewer.h"

namespace e2e {

// What one frame ended with.
struct FrameRecord {
    uint64_t vblank = 0;  // the script's frame number
    int state = 0;
    bool saveDataDialogUp = false;   // the save-data handler's dialog is the current context
    std::string saveDataDialogText;  // what that dialog says
    uint32_t readerPathHash = 0;
    int spread = -1;    // the open comic's spread, -1 without one
    std::string focus;  // the focused gadget among those the runs look at, "" for others
};

// What the Viewer held when the program was asked to end (at the start of Shutdown).
struct EndRecord {
    int state = 0;
    uint32_t readerPathHash = 0;
    int spread = -1;
    int bookmarkCount = -1;
    bool dbSavePending = false;  // the database holds changes that are to be saved yet
};

struct ProgramRun {
    std::vector<FrameRecord> frames;
    EndRecord end;
    // The first frame at or after the script's frame `vblank`; null when the run ended before.
    const FrameRecord* At(uint64_t vblank) const;
    bool AnyFrame(const std::function<bool(const FrameRecord&)>& test) const;
    // The frames where the state, the focus or the spread changed, one a line, for failures.
    std::string Timeline() const;
};

// Runs the program over the script text until it quits. `everyFrame`, when given, runs after
// each frame with the Viewer (for what no script can do, such as taking the card out).
ProgramRun RunProgram(const std::string& script,
                      const std::function<void(Viewer&, uint64_t vblank)>& everyFrame = {});

}  // namespace e2e
